/*
 * Reads stock sums and article-level data from the company database and builds level conditions
 * for queries. Every query goes through connessione, which throws ErroreDb before any SQL runs
 * when no company connection is open. LeggiProgressivi assembles one parameterised sum query with
 * optional warehouse and level conditions, then derives the on-hand, availability and ordered
 * figures from the same sums. FiltroLivelli and DescLivelliArticolo both depend on the
 * Mag.GesTaglie setting read through gestisceLivelli. PrefissoBarCode keeps a per-type cache in
 * gsPrefBarCode, indexed in step with gsTipiBarCode.
 */
#include "services/progressivi.h"

#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "platform/utilglob.h"
#include "runtime/config.h"
#include "runtime/stato.h"

#include <QLabel>
#include <QSqlQuery>
#include <QVariantList>

namespace AziendaUtil {

namespace {

// Sentinel for a prefix not read yet; any value read, an empty one included, replaces it, so each
// type is read from the settings at most once.
const QString NonLetto = QStringLiteral("§ç°@^"); // cached value not read yet

GestConn& connessione()
{
    if (!mainPakrel::ggConnessione)
        throw ErroreDb(ErroriDb::OggettoNonValido, QStringLiteral("Database dell'azienda non aperto"));
    return *mainPakrel::ggConnessione;
}

// The setting is trimmed and compared without regard to case, so " s" also turns level management
// on.
bool gestisceLivelli()
{
    return LeggiParMenu(QStringLiteral("Mag.GesTaglie")).toString().trimmed().compare(QLatin1String("S"),
                                                                                      Qt::CaseInsensitive) == 0;
}

// An invalid QVariant and a null one both count as missing.
bool nullo(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// A sum read from the driver: Null (no row) is zero; numeric texts (exact
// decimals from a server) are read with "." as decimal point.
double quantita(const QVariant& v)
{
    return nullo(v) ? 0.0 : v.toDouble();
}

} // namespace

double LeggiProgressivi(const QString& psArticolo, int piAnno, const std::optional<QString>& pvMagazzino,
                        const QVariant& pvLivello1, const QVariant& pvLivello2, double* pdDisponibilita,
                        double* pdGiacenza, double* pdOrdinato, const std::optional<QString>& psTipo)
{
    // Without psTipo, passing a place for the availability makes "D" the returned figure;
    // otherwise the on-hand quantity is returned.
    const QString tipo = psTipo ? *psTipo : (pdDisponibilita ? QStringLiteral("D") : QStringLiteral("G"));

    QString sql = QStringLiteral("Select sum(QtaIniziale) As SumQtaIniziale"
                                 ", sum(QtaCarico) As SumQtaCarico"
                                 ", sum(QtaSCarico) As SumQtaSCarico"
                                 ", sum(QtaOrdFor) As SumQtaOrdFor"
                                 ", sum(QtaImpCli) As SumQtaImpCli"
                                 " from ArticoliProg"
                                 " Where Anno = ? and Articolo = ?");
    // The bound values must stay in the same order as the "?" placeholders the conditions below
    // append.
    QVariantList valori{piAnno, psArticolo};
    // A warehouse that is missing or empty (by UtilGlob::Vuoto) adds no condition, so all
    // warehouses are summed.
    if (pvMagazzino && !UtilGlob::Vuoto(*pvMagazzino)) {
        sql += QStringLiteral(" and Magazzino = ?");
        valori << *pvMagazzino;
    }
    // Any non-null level is bound as text, so an empty text matches rows whose level code is "".
    if (!nullo(pvLivello1)) {
        sql += QStringLiteral(" and Livello1 = ?");
        valori << pvLivello1.toString();
    }
    if (!nullo(pvLivello2)) {
        sql += QStringLiteral(" and Livello2 = ?");
        valori << pvLivello2.toString();
    }

    GestConn& g = connessione();
    QSqlQuery q = g.Esegui(mainPakrel::gsNomeConn, sql, valori, QStringLiteral("Lettura dei progressivi di magazzino"));
    double iniziale = 0, carico = 0, scarico = 0, ordFor = 0, impCli = 0;
    // An aggregate with no GROUP BY yields one row; when nothing matches, its sums are Null and
    // quantita turns them into 0.
    if (q.next()) {
        iniziale = quantita(q.value(0));
        carico = quantita(q.value(1));
        scarico = quantita(q.value(2));
        ordFor = quantita(q.value(3));
        impCli = quantita(q.value(4));
    }

    // Both the on-hand and the availability figures start from the exact on-hand sum, not the
    // rounded one: opening 10, in 5, out 3.5, ordered 2.4, committed 1 give 11.5 and 12.9 before
    // rounding.
    const double giacenzaEsatta = iniziale + carico - scarico;
    const double giacenza = UtilGlob::Arrotonda(giacenzaEsatta, QStringLiteral("A"), 1, -giNumDecQtaArr);
    const double disponibilita =
        UtilGlob::Arrotonda(giacenzaEsatta + ordFor - impCli, QStringLiteral("A"), 1, -giNumDecQtaArr);
    const double ordinato = UtilGlob::Arrotonda(ordFor, QStringLiteral("A"), 1);

    if (pdDisponibilita)
        *pdDisponibilita = disponibilita;
    if (pdGiacenza)
        *pdGiacenza = giacenza;
    if (pdOrdinato)
        *pdOrdinato = ordinato;
    // Only "D", in either case, selects the availability; any other type returns the on-hand
    // quantity.
    return tipo.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0 ? disponibilita : giacenza;
}

QString FiltroLivelli(int piNumLiv, const std::optional<QString>& pvLivello1,
                      const std::optional<QString>& pvLivello2, int piNoLivelli, int piForzaLivelli)
{
    const bool livelli = gestisceLivelli();
    // Example: levels managed, both codes given, piNumLiv 1, no forcing and piNoLivelli 0 give the
    // first code and "~ç~" for the second.
    const bool usaPrimo = livelli && pvLivello1 && (piNumLiv >= 1 || piForzaLivelli != 0) && piNoLivelli == 0;
    const bool usaSecondo = livelli && pvLivello2 && (piNumLiv >= 2 || piForzaLivelli != 0) && piNoLivelli == 0;
    const QString livello1 = usaPrimo ? *pvLivello1 : LivelloAssente;
    const QString livello2 = usaSecondo ? *pvLivello2 : LivelloAssente;
    // Values are quoted into the text by ValSql, because the condition is appended to queries
    // built elsewhere.
    return QStringLiteral(" And Livello1 = ") + UtilGlob::ValSql(livello1, UtilGlob::TipoTesto) +
           QStringLiteral(" And Livello2 = ") + UtilGlob::ValSql(livello2, UtilGlob::TipoTesto);
}

void DescLivelliArticolo(QString& psArticolo, QString& psCaption1, QString& psCaption2, int& piNumLiv)
{
    // The defaults are set before the early returns, so the captions are always filled.
    psCaption1 = QStringLiteral("Livello 1:");
    psCaption2 = QStringLiteral("Livello 2:");
    if (!gestisceLivelli())
        return;
    // The caller's code is trimmed in place even when the query then finds no article.
    psArticolo = TrimDx(psArticolo);
    if (psArticolo.isEmpty())
        return;

    GestConn& g = connessione();
    QSqlQuery q = g.Esegui(mainPakrel::gsNomeConn,
                           QStringLiteral("SELECT Articoli.Articolo, Articoli.LivGruppo1, Articoli.LivGruppo2,"
                                          " LivGruppi_1.Descrizione, LivGruppi_2.Descrizione"
                                          " FROM (Articoli"
                                          " LEFT JOIN LivGruppi AS LivGruppi_1"
                                          " ON Articoli.LivGruppo1 = LivGruppi_1.LivGruppo)"
                                          " LEFT JOIN LivGruppi AS LivGruppi_2"
                                          " ON Articoli.LivGruppo2 = LivGruppi_2.LivGruppo"
                                          " WHERE Articoli.Articolo = ?"),
                           {psArticolo}, QStringLiteral("Lettura dei livelli dell'articolo"));
    if (!q.next())
        return;
    // Columns 1 and 2 are the two group codes; a second group alone gives 2 even with the first
    // empty.
    if (!UtilGlob::Vuoto(q.value(2)))
        piNumLiv = 2;
    else if (!UtilGlob::Vuoto(q.value(1)))
        piNumLiv = 1;
    else
        piNumLiv = 0;
    // A group with no matching LivGruppi row gets a Null description from the left join and keeps
    // its default caption.
    if (!UtilGlob::Vuoto(q.value(3)))
        psCaption1 = q.value(3).toString() + QStringLiteral(":");
    if (!UtilGlob::Vuoto(q.value(4)))
        psCaption2 = q.value(4).toString() + QStringLiteral(":");
}

// Label form: the labels receive the captions, and a null label is skipped.
void DescLivelliArticolo(QString& psArticolo, QLabel* lab1, QLabel* lab2, int& piNumLiv)
{
    QString caption1, caption2;
    DescLivelliArticolo(psArticolo, caption1, caption2, piNumLiv);
    if (lab1)
        lab1->setText(caption1);
    if (lab2)
        lab2->setText(caption2);
}

QString TrimDx(const QString& valore)
{
    // Only trailing spaces go; tabs and leading blanks stay.
    qsizetype fine = valore.size();
    while (fine > 0 && valore.at(fine - 1) == QLatin1Char(' '))
        --fine;
    return valore.left(fine);
}

QVariant TrimDx(const QVariant& valore)
{
    // Null and invalid values are returned unchanged rather than turned into "".
    if (nullo(valore))
        return valore;
    return QVariant(TrimDx(valore.toString()));
}

QString PrefissoBarCode(const QString& psTipo)
{
    // The first type that matches without regard to case wins, and its prefix is kept in the slot
    // with the same index.
    for (std::size_t i = 0; i < gsTipiBarCode.size(); ++i) {
        if (gsTipiBarCode[i].compare(psTipo, Qt::CaseInsensitive) != 0)
            continue;
        if (gsPrefBarCode[i] == NonLetto)
            gsPrefBarCode[i] = LeggiParPers(QStringLiteral("BarCode"), QStringLiteral("CodIniLiv") + gsTipiBarCode[i],
                                            QVariant(QString()))
                                   .toString();
        return gsPrefBarCode[i];
    }
    return QString();
}

} // namespace AziendaUtil
