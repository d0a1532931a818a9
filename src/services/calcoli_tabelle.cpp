// The table reads and personal parameters behind the business arithmetic:
// the price-rounding bands, the currency records, the commission-reduction
// table and the personal settings of the commission and payment-discount
// rules. Each read is thin: rows into the structures the arithmetic takes.

#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "platform/recdat.h"
#include "platform/utilglob.h"
#include "runtime/config.h"
#include "runtime/stato.h"
#include "services/calcoli_provvigioni.h"
#include "services/calcoli_sconti.h"
#include "services/calcoli_valute.h"
#include "services/frmmsgcom.h"

#include <stdexcept>

namespace AziendaUtil {

namespace {

GestConn* connessione()
{
    if (!mainPakrel::ggConnessione || mainPakrel::gsNomeConn.isEmpty()
        || mainPakrel::gsNomeConn.startsWith(QLatin1String("Err:")))
        throw ErroreDb(ErroriDb::OggettoNonValido, QString(),
                       QStringLiteral("Il database dell'azienda non e' aperto"));
    return mainPakrel::ggConnessione;
}

// A read-only recordset of its own, closed whatever happens.
class Lettura {
public:
    explicit Lettura(const QString& sql)
    {
        m_rs.ApriRs(connessione(), mainPakrel::gsNomeConn, m_chiave, sql, false, RecDat::TipoSolaLettura);
    }
    ~Lettura() { m_rs.ChiudiRs(m_chiave); }
    Lettura(const Lettura&) = delete;
    Lettura& operator=(const Lettura&) = delete;

    bool vuoto() const { return m_rs.RsVuoto(m_chiave); }
    bool fine() const { return m_rs.FineRs(m_chiave); }
    void avanti() { m_rs.VaiSucc(m_chiave); }
    QVariant campo(const char* nome, int tipo = 0) const
    {
        return m_rs.LeggiCampo(m_chiave, QString::fromLatin1(nome), tipo);
    }

private:
    RecDat m_rs;
    QString m_chiave;
};

bool lettereLire(const QString& lettera)
{
    return lettera.trimmed().compare(QLatin1String("L"), Qt::CaseInsensitive) == 0;
}

// The decimals setting of the commission reduction: RidPercAgenti of
// section Tutti, -1 when not set. A value that is not a whole number is an
// error the caller reports.
int impostazioneRidProvv()
{
    const QString testo = LeggiParPers(QStringLiteral("Tutti"), QStringLiteral("RidPercAgenti"), QVariant(-1))
                              .toString()
                              .trimmed();
    const std::optional<double> n = UtilGlob::NumeroDaTesto(testo);
    if (!n || *n != static_cast<double>(static_cast<int>(*n)))
        throw std::runtime_error(
            QStringLiteral("Il parametro personale RidPercAgenti (sezione Tutti) non e' un numero intero: \"%1\"")
                .arg(testo)
                .toStdString());
    return static_cast<int>(*n);
}

} // namespace

BandeArrot LeggiBandeArrot(const QString& lettera)
{
    const QString sql = QStringLiteral("Select * from") + QLatin1String(lettereLire(lettera) ? " ArrotLire" : " ArrotEuro")
        + QStringLiteral(" Order By FinoA");
    Lettura rs(sql);
    BandeArrot bande;
    if (rs.vuoto()) {
        bande.tipoArrot = {QStringLiteral("Nessuno")};
        return bande;
    }
    while (!rs.fine()) {
        bande.finoA.append(rs.campo("FinoA", RecDat::HintDoppio).toDouble());
        bande.valArrot.append(rs.campo("ValArrot", RecDat::HintDoppio).toDouble());
        bande.tipoArrot.append(rs.campo("TipoArrot", RecDat::HintTesto).toString().trimmed());
        rs.avanti();
    }
    return bande;
}

int LeggiMoneta(const QString& moneta, int* decPrezzi, int* decImporti, QString& operatore, QString& cee)
{
    Lettura rs(QStringLiteral("Select * from Monete") + QStringLiteral(" where moneta = ")
               + UtilGlob::ValSql(moneta, UtilGlob::TipoTesto));
    int numDec = 2;
    int numDecGest = 2;
    operatore = QStringLiteral("/");
    cee = QStringLiteral("N");
    if (!rs.vuoto()) {
        numDec = UtilGlob::ValInt(rs.campo("NumDec", RecDat::HintLungo));
        numDecGest = UtilGlob::ValInt(rs.campo("NumDecGest", RecDat::HintLungo));
        operatore = rs.campo("Operatore", RecDat::HintTesto).toString();
        cee = rs.campo("Cee", RecDat::HintTesto).toString();
    }
    if (decImporti) {
        *decImporti = numDec;
        if (decPrezzi)
            *decPrezzi = numDecGest;
        return numDec;
    }
    if (decPrezzi) {
        *decPrezzi = numDecGest;
        return numDecGest;
    }
    return numDec;
}

std::optional<double> LeggiRidScontiProvv(double scontoEquiv)
{
    // The first row in descending order is the greatest threshold not above
    // the discount.
    Lettura rs(QStringLiteral("Select * from ScontiProvv") + QStringLiteral(" Where APartireDa <= ")
               + UtilGlob::ValSql(scontoEquiv, UtilGlob::TipoDouble) + QStringLiteral(" Order by APartireDa Desc"));
    if (rs.vuoto())
        return std::nullopt;
    return rs.campo("PercRidProvv", RecDat::HintDoppio).toDouble();
}

std::optional<double> RiduzProvvAgente(const QString& catenaSconti, std::optional<double> provvigione,
                                       std::optional<int> impostazione, double ridTab, double ridQta,
                                       const QString& modoQta, QString* errore)
{
    if (errore)
        errore->clear();
    try {
        const int decimali = impostazione ? *impostazione : impostazioneRidProvv();
        const double a = RiduzioneProvvEffettiva(ridTab, ridQta, modoQta);
        if (decimali < 0 || !provvigione || a == RidProvvNessuna)
            return provvigione;
        if (a > 0)
            return ProvvRidotta(*provvigione, a, decimali);
        const double e = CalcScontoEquiv(catenaSconti, nullptr, 0.0, 6);
        const std::optional<double> p = LeggiRidScontiProvv(e);
        if (!p)
            return provvigione;
        return ProvvRidotta(*provvigione, *p, decimali);
    } catch (...) {
        // Any failure leaves the commission as it is; the error is shown
        // (or handed to the caller) the way every error report reads.
        if (errore) {
            const frmMsgCom::ErroreCorrente e = frmMsgCom::LeggiErroreCorrente();
            QString descrizione = e.descrizione;
            if (!e.origine.isEmpty())
                descrizione += QStringLiteral(" - ") + e.origine;
            *errore = frmMsgCom::TestoErrore(descrizione, e.numero, QString(), QString());
        } else {
            frmMsgCom::MsgErrfrm();
        }
    }
    return provvigione;
}

bool ScontoPagInDettaglio(const QString& tipoDoc, const QString& sezione)
{
    return TipoDocInLista(tipoDoc, LeggiParPersTesto(sezione, QStringLiteral("ScontoPagInDet"), QString()));
}

} // namespace AziendaUtil
