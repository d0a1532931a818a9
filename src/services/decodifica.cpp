/*
 * Wraps the look-up library held in ggAziAiuti. Each entry point adds the inactive-article term
 * for article tables, makes sure the field holder is a text and hands the call to the library;
 * when no library is loaded it answers 0. DecodCodice decodes directly when the code is empty or a
 * direct or decode-only call is asked for; otherwise it goes through DecodLocale. DecodLocale
 * decodes once, opens the automatic look-up when the code is not found, and decodes again with the
 * chosen code. The look-up window's RetZeroRec parameter is set to 1 while the look-up is open and
 * put back afterwards.
 */
#include "services/decodifica.h"

#include "platform/aziaiutodecod.h"
#include "platform/utilglob.h"
#include "runtime/config.h"
#include "runtime/stato.h"
#include "services/aiutoricerca.h"
#include "services/frmaiuto.h"
#include "services/frmmsgcom.h"

#include <QCoreApplication>
#include <QWidget>

namespace AziendaUtil {

namespace {

bool uguale(const QString& a, const char* b)
{
    // Case-insensitive comparison with a Latin-1 literal, used for every table key and setting
    // letter here.
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The setting is read whenever it is still empty; a read that fails (no
// menu) counts as "N" without being kept.
bool escludiInattivi()
{
    // gsNoDecInattivi is a shared global, so setting it back to empty makes the next call read the
    // setting again.
    if (gsNoDecInattivi.isEmpty()) {
        try {
            gsNoDecInattivi = LeggiParPers(QStringLiteral("Articoli"), QStringLiteral("NoDecInattivi"),
                                           QVariant(QStringLiteral("N")))
                                  .toString();
        } catch (...) {
            // A failed read returns before anything is stored, so the next call tries again.
            return false;
        }
    }
    return gsNoDecInattivi.compare(QStringLiteral("S"), Qt::CaseInsensitive) == 0;
}

// The key code of an automatic look-up (step 5.4 of the loop).
int tastoAutomatico(const QString& tabellaAiuto, int piKeyCode)
{
    // With personal keys enabled, a nonzero personal Hlp plus table setting n picks key 111 + n (n
    // = 2 gives 113) ahead of piKeyCode.
    if (gbDecodHelpPersKey) {
        int n = 0;
        try {
            n = UtilGlob::ValInt(LeggiParPers(QStringLiteral("Tutti"), QStringLiteral("Hlp") + tabellaAiuto,
                                              QVariant(QStringLiteral("0"))));
        } catch (...) {
            n = 0;
        }
        if (n != 0)
            return 111 + n;
    }
    int tasto = piKeyCode;
    // Only -1 takes the key from gsDecodHelpAbil: C gives 113, D gives 114, a number n of at least
    // 1 gives -(n + 1) (3 gives -4), and anything else stays -1.
    if (tasto == -1) {
        const QString a = gsDecodHelpAbil.trimmed();
        bool numero = false;
        const int n = a.toInt(&numero);
        if (uguale(a, "C"))
            tasto = 113;
        else if (uguale(a, "D"))
            tasto = 114;
        else if (numero && n >= 1)
            tasto = -(n + 1);
        else
            tasto = -1;
    }
    return tasto;
}

} // namespace

QString CondizioneArticoliAttivi()
{
    // COALESCE makes a NULL Inattivo count as active, and the surrounding spaces let the text be
    // joined to other SQL.
    return QStringLiteral(" (COALESCE(UPPER(Inattivo),'')<>'S') ");
}

QString AggiungiCondInattivi(const QString& psCondizione)
{
    if (!escludiInattivi())
        return psCondizione;
    if (psCondizione.isEmpty())
        return CondizioneArticoliAttivi();
    return psCondizione + QStringLiteral(" And ") + CondizioneArticoliAttivi();
}

int DecodCodice(const QString& psTabella, QWidget* pgCodice, QWidget* pgDescr, const QVariant& pvFiltro,
                int piSoloDecod, int piExtra, const QString& psExtra, QVariant* pvCampi,
                const QString& psCondizione, int piDiretto, int piNoAttesa)
{
    // A local empty text stands in for a missing pvCampi so the library always receives a holder,
    // and an invalid QVariant is replaced by an empty text.
    QVariant vuoto = QString();
    QVariant* campi = pvCampi ? pvCampi : &vuoto;
    if (!campi->isValid())
        *campi = QString();
    QString condizione = psCondizione;
    if (uguale(psTabella, "Articolo"))
        condizione = AggiungiCondInattivi(condizione);
    AziAiutoDecod* lib = ggAziAiuti;
    if (!lib)
        return 0;
    // An empty code, piDiretto -1 or piSoloDecod -1 skip the automatic look-up: a single library
    // decode decides the result.
    if (UtilGlob::Vuoto(AiutoControlli::Testo(pgCodice)) || piDiretto == -1 || piSoloDecod == -1)
        return lib->DecodTab(psTabella, pgCodice, pgDescr, pvFiltro, piSoloDecod, psExtra, piExtra, campi,
                             condizione);
    // For Conto, the code text passed through TogliFormato becomes psCodicePiano, the text the
    // control shows while the look-up is open; other tables pass an empty text, so the control
    // keeps its own.
    const QString piano =
        uguale(psTabella, "Conto") ? UtilGlob::TogliFormato(AiutoControlli::Testo(pgCodice), QStringLiteral("Conto"))
                                   : QString();
    return DecodLocale(psTabella, pgCodice, pgDescr, pvFiltro, piSoloDecod, piExtra, psExtra, campi, condizione,
                       QString(), 0, std::nullopt, -1, -1, piano, nullptr, 0, nullptr, piNoAttesa);
}

int DecodLocale(const QString& psTabella, QWidget* pgCodice, QWidget* pgDescr, const QVariant& pvFiltro,
                int piSoloDecod, int piExtra, const QString& psExtra, QVariant* pvCampi,
                const QString& psCondizione, const QString& psCampiAiuto, int piExtraAiuto,
                const std::optional<QString>& pvCondAiuto, int piKeyCode, int piAiutoAbil,
                const QString& psCodicePiano, int* piAiutoAperto, int piAttesa, QObject* pgRecord, int piNoAttesa)
{
    Q_UNUSED(pgRecord);
    if (piAiutoAperto)
        *piAiutoAperto = 0;
    AziAiutoDecod* lib = ggAziAiuti;
    if (!lib)
        return 0;
    // The requested names are kept apart because the library overwrites the holder with values,
    // and each pass must start from the names again.
    const QVariant campiRichiesti = (pvCampi && pvCampi->isValid()) ? *pvCampi : QVariant(QString());
    QString condizione = psCondizione;
    if (uguale(psTabella, "Articolo") || uguale(psTabella, "ArticoloCod"))
        condizione = AggiungiCondInattivi(condizione);

    frmAiuto* finestra = lib->FrmRicerca();
    // The window's own RetZeroRec value is saved here so it can be restored after each look-up.
    const QVariant retZeroRec = finestra->ovLeggiPar(QStringLiteral("RetZeroRec"));
    // ArticoloCod opens the Articolo look-up, and after the look-up the second decode also uses
    // that table.
    const QString tabellaAiuto = uguale(psTabella, "ArticoloCod") ? QStringLiteral("Articolo") : psTabella;

    QString tabella = psTabella;
    QVariant primi; // the fields as the first pass left them
    // Pass 1 decodes the typed code. Pass 2 decodes the code chosen in the look-up and always
    // returns, so each call opens at most one look-up round.
    for (int passo = 1;; ++passo) {
        QVariant copia = campiRichiesti;
        const int esito = lib->DecodTab(tabella, pgCodice, pgDescr, pvFiltro, piSoloDecod, psExtra, piExtra, &copia,
                                        condizione);
        // The first pass's fields are kept so they can be returned when the look-up ends without a
        // choice.
        if (passo == 1)
            primi = copia;
        // Returns without a look-up when the code was found (-1), the control is empty, this is
        // the second pass, the help setting is N, piAiutoAbil is 0 or a common message window is
        // open.
        if (esito == -1 || UtilGlob::Vuoto(AiutoControlli::Testo(pgCodice)) || passo == 2
            || uguale(gsDecodHelpAbil.trimmed(), "N") || piAiutoAbil == 0 || frmMsgCom::Aperto()) {
            if (pvCampi)
                *pvCampi = copia;
            return esito;
        }

        // Automatic look-up.
        if (piNoAttesa == 0)
            QCoreApplication::processEvents();
        // Without its own condition the look-up uses the caller's psCondizione, which does not
        // carry the inactive-article term added above.
        const QString condAiuto = pvCondAiuto ? *pvCondAiuto : psCondizione;
        tabella = tabellaAiuto;
        const int tasto = tastoAutomatico(tabellaAiuto, piKeyCode);
        QString salvato;
        const bool piano = !psCodicePiano.isEmpty();
        if (piano) {
            salvato = AiutoControlli::Testo(pgCodice);
            AiutoControlli::ImpostaTesto(pgCodice, psCodicePiano);
        }
        if (piAiutoAperto)
            *piAiutoAperto = -1;
        if (piAttesa != 0)
            QCoreApplication::processEvents();
        finestra->ovLeggiPar(QStringLiteral("RetZeroRec"), 1);

        int scelto = 0;
        QVariant r = HelpRicerca(tabellaAiuto, pgCodice, pgDescr, tasto, pvFiltro, &scelto, psCampiAiuto,
                                 piExtraAiuto, condAiuto);
        // When nothing was chosen, the description shows the not-found marker and the look-up
        // answered 1, it is tried once more with the other key: 113 becomes 114, and any other key
        // becomes 113.
        if (scelto == 0 && AiutoControlli::Testo(pgDescr).compare(AziAiutoDecod::Inesistente, Qt::CaseInsensitive) == 0
            && r.isValid() && r.toInt() == 1) {
            const int altro = tasto == 113 ? 114 : 113;
            r = HelpRicerca(tabellaAiuto, pgCodice, pgDescr, altro, pvFiltro, &scelto, psCampiAiuto, piExtraAiuto,
                            condAiuto);
        }
        finestra->ovLeggiPar(QStringLiteral("RetZeroRec"), retZeroRec);

        // No choice: the control's text is put back and the first pass's fields are returned with
        // 0.
        if (scelto == 0) {
            if (piano)
                AiutoControlli::ImpostaTesto(pgCodice, salvato);
            if (pvCampi)
                *pvCampi = primi;
            return 0;
        }
        // A chosen account is put into display form before the second decode.
        if (uguale(psTabella, "Conto") && piano)
            AiutoControlli::ImpostaTesto(pgCodice,
                                         UtilGlob::Formatta(AiutoControlli::Testo(pgCodice), QStringLiteral("conto")));
    }
}

int DecodConto(QWidget* pgCodice, QWidget* pgDescr, int piSoloDecod, int piTipoConto, QVariant* pvCampi,
               int piAiutoAbil, const QString& psTesto)
{
    Q_UNUSED(psTesto);
    // The typed text becomes psCodicePiano, so the control goes back to the unformatted text while
    // the look-up is open.
    const QString digitato = AiutoControlli::Testo(pgCodice);
    AiutoControlli::ImpostaTesto(pgCodice, UtilGlob::Formatta(digitato, QStringLiteral("conto")));
    QVariant vuoto;
    int aperto = 0;
    // The account kind travels to the library as the filter.
    return DecodLocale(QStringLiteral("Conto"), pgCodice, pgDescr, QVariant(piTipoConto), piSoloDecod, 0, QString(),
                       pvCampi ? pvCampi : &vuoto, QString(), QString(), 0, std::nullopt, -1, piAiutoAbil, digitato,
                       &aperto, 0, nullptr, 0);
}

int DecodArticolo(const QString& psTabella, const QVariant& pvCodice, QString& psDestinazione,
                  const QVariant& pvFiltro, int piFlag, int piTipo, const QString& psCampo, int piExtra,
                  QVariant* pvCampi, const QString& psCondizione)
{
    QVariant vuoto = QString();
    QVariant* campi = pvCampi ? pvCampi : &vuoto;
    if (!campi->isValid())
        *campi = QString();
    // Only the Articolo table gets the inactive-article term here.
    const QString condizione = uguale(psTabella, "Articolo") ? AggiungiCondInattivi(psCondizione) : psCondizione;
    AziAiutoDecod* lib = ggAziAiuti;
    if (!lib)
        return 0;
    return lib->DecodArt(psTabella, pvCodice, psDestinazione, pvFiltro, 0, piFlag, piTipo, psCampo, piExtra, campi,
                         condizione);
}

int DecodCodiceObj(const QString& psTabella, const QString& psCampoChiave, QWidget* pgCodice, QWidget* pgDescr,
                   int piOpz1, int piOpz2, int piTipo, const QString& psCampoMostra, QVariant* pvCampi,
                   const QVariant& pvOpz, const QString& psCondizione)
{
    QVariant vuoto = QString();
    QVariant* campi = pvCampi ? pvCampi : &vuoto;
    if (!campi->isValid())
        *campi = QString();
    // Here the key field, not the table, decides whether the inactive-article term is added.
    const QString condizione =
        uguale(psCampoChiave, "Articolo") ? AggiungiCondInattivi(psCondizione) : psCondizione;
    AziAiutoDecod* lib = ggAziAiuti;
    if (!lib)
        return 0;
    return lib->DecodObj(psTabella, psCampoChiave, pgCodice, pgDescr, piOpz1, piOpz2, piTipo, psCampoMostra, campi,
                         pvOpz, condizione);
}

int DecodControllo(const QString& psCodice, const QVariant& pvRiferimento, QWidget* pgControllo, QVariant& pvData,
                   const QString& psMaschera, int piOpz1, int piOpz2)
{
    AziAiutoDecod* lib = ggAziAiuti;
    if (!lib)
        return 0;
    return lib->DecodControllo(psCodice, pvRiferimento, pgControllo, pvData, psMaschera, piOpz1, piOpz2);
}

void SplitConto(const QString& psConto, QString& psGruppo, QString& psMastro, QString& psContoParte)
{
    // 01-02-123 gives 01, 02 and 123 (taken from positions 3 and 6), and 0102123 gives the same
    // parts (from 2 and 4); a short code leaves the later parts empty.
    psGruppo = psConto.left(2);
    if (psConto.contains(QLatin1Char('-'))) {
        psMastro = psConto.mid(3, 2);
        psContoParte = psConto.mid(6);
    } else {
        psMastro = psConto.mid(2, 2);
        psContoParte = psConto.mid(4);
    }
}

} // namespace AziendaUtil
