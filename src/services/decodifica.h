#pragma once
// Decoding of the coded fields of every window: the code typed in a code
// control is looked up in its master table (through the look-up library,
// platform/aziaiutodecod.h) and its description shown in the description
// control; further fields of the record come back to the caller.
//
// Outcome of a decoding: -1 the code was found (an empty code counts as
// found); otherwise 0, with "** INESISTENTE **" in the description control
// and the error colour publicquelbo::glColErrore on the code control. When
// AziendaUtil::gsDecodHelpAbil allows it, a code that is not found opens the
// look-up window by itself (at most twice) and is decoded again; closing it
// without a choice puts the typed text back and gives 0.
//
// Arguments, as every window passes them:
//   psTabella     table key ("Conto", "Articolo", "ArticoloCod", "Iva", ...)
//   pvFiltro      handed to the library: the account kind ("3", "1", 0),
//                 [article, level number] for "Livello" (a control is put in
//                 a list as QVariant::fromValue<QObject*>(box)), the barcode
//                 switch for "ArticoloCod"; an invalid QVariant when none
//   pvCampi       in: a field name (QString) or a list of names
//                 (QStringList); out: the value, or a QVariantList of values
//                 in the same order (an empty text when there is none)
//   psCondizione  an extra SQL condition of the program (never user text)

#include <QString>
#include <QVariant>
#include <optional>

class QObject;
class QWidget;

namespace AziendaUtil {

// Personal "NoDecInattivi" of "Articoli": "S" keeps inactive articles out of
// article decodings and look-ups. Read whenever it is empty.
inline QString gsNoDecInattivi;

// The condition that keeps inactive articles out. An article whose Inattivo
// holds no value is active, as it reads in the article master.
QString CondizioneArticoliAttivi();
// The condition with the inactive-article term added when gsNoDecInattivi
// is "S": the term alone for an empty condition, else condition + " And " +
// term.
QString AggiungiCondInattivi(const QString& psCondizione);

int DecodCodice(const QString& psTabella, QWidget* pgCodice, QWidget* pgDescr, const QVariant& pvFiltro = QVariant(),
                int piSoloDecod = 0, int piExtra = 0, const QString& psExtra = QString(), QVariant* pvCampi = nullptr,
                const QString& psCondizione = QString(), int piDiretto = 0, int piNoAttesa = 0);

// The decode, automatic look-up and decode-again loop.
//   psCampiAiuto, piExtraAiuto, pvCondAiuto  the field list, extra Integer
//       and condition of the look-up (no condition: the decoding's own)
//   piKeyCode     key of the look-up (-1: chosen by gsDecodHelpAbil)
//   piAiutoAbil   0 keeps the look-up from opening
//   psCodicePiano the text put into the code control while the look-up is
//                 open ("" = the control keeps its text)
//   piAiutoAperto set to -1 when the look-up is about to open, 0 otherwise
//   piAttesa      not 0: pending events run once the look-up is decided
//   pgRecord      not used
//   piNoAttesa    0: pending events run before the look-up opens
int DecodLocale(const QString& psTabella, QWidget* pgCodice, QWidget* pgDescr, const QVariant& pvFiltro,
                int piSoloDecod, int piExtra, const QString& psExtra, QVariant* pvCampi,
                const QString& psCondizione, const QString& psCampiAiuto = QString(), int piExtraAiuto = 0,
                const std::optional<QString>& pvCondAiuto = std::nullopt, int piKeyCode = -1, int piAiutoAbil = -1,
                const QString& psCodicePiano = QString(), int* piAiutoAperto = nullptr, int piAttesa = 0,
                QObject* pgRecord = nullptr, int piNoAttesa = 0);

// Shows a typed account code in its display form ("01-02-123") and decodes
// it as an account of the given kind.
int DecodConto(QWidget* pgCodice, QWidget* pgDescr, int piSoloDecod = 0, int piTipoConto = 0,
               QVariant* pvCampi = nullptr, int piAiutoAbil = -1, const QString& psTesto = QString());

// The field psCampo ("" = the description) of the record of a code (a text,
// or a control as QVariant::fromValue<QObject*>) into psDestinazione;
// pvCampi names further fields.
int DecodArticolo(const QString& psTabella, const QVariant& pvCodice, QString& psDestinazione,
                  const QVariant& pvFiltro = QVariant(), int piFlag = 0, int piTipo = 8,
                  const QString& psCampo = QString(), int piExtra = 0, QVariant* pvCampi = nullptr,
                  const QString& psCondizione = QString());

// Decoding by table and key field ("BeniUsati", "BeneUsato"), showing the
// field psCampoMostra in the description control.
int DecodCodiceObj(const QString& psTabella, const QString& psCampoChiave, QWidget* pgCodice, QWidget* pgDescr,
                   int piOpz1 = 0, int piOpz2 = 0, int piTipo = 8, const QString& psCampoMostra = QString(),
                   QVariant* pvCampi = nullptr, const QVariant& pvOpz = QVariant(),
                   const QString& psCondizione = QString());

// The exchange rate of a currency at a date, written with the mask into the
// control; its date into pvData (1 January 100 when none). 0 (False) when
// no rate is found.
int DecodControllo(const QString& psCodice, const QVariant& pvRiferimento, QWidget* pgControllo, QVariant& pvData,
                   const QString& psMaschera, int piOpz1 = -1, int piOpz2 = 0);

// The three parts of an account code: two characters, two characters and
// the rest, taken at 1, 3, 5, or at 1, 4, 7 when the code holds "-".
void SplitConto(const QString& psConto, QString& psGruppo, QString& psMastro, QString& psContoParte);

} // namespace AziendaUtil
