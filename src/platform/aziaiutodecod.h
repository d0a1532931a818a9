#pragma once
// AziAiutoDecod: the look-up library. It decodes a typed code into its
// description (and further fields of its record) and opens the look-up
// window ("Aiuto") of a table, over the table keys of the registry
// (platform/aiutochiavi.h). One object serves the whole process
// (AziendaUtil::ggAziAiuti); the program's own layer over it is in
// services/decodifica.h and services/aiutoricerca.h.
//
// Results the callers rely on:
//   DecodTab, DecodArt, DecodObj, DecodControllo: -1 the code was found
//     (an empty code counts as found and clears the description); 0 not
//     found: the description control shows "** INESISTENTE **" and the code
//     control the error colour (a found code gets ParDecod()->olColBackOk).
//   DecodCampi: -1 NO record has the code; 0 found (the opposite sign, as
//     the expense grid expects).
//   ApriRicerca, CercaValore: 0 a row was chosen; 1 the list was empty and,
//     with the window option "RetZeroRec" at 1, the window was not shown;
//     2 the window was closed without a choice. The chosen flag is -1 when
//     a row was taken, 0 otherwise.
//
// Values handed back: a number read from the database is a number (double),
// never the SQL text a driver may give ("0.125"); a number written into a
// text (DecodArt's target, CercaValore's text) is in Italian form ("0,125").
//
// Key codes of a look-up: F2 (113) searches the code, F3 (114) the
// description by its beginning, F4 (115) words anywhere in the description;
// F5 to F12 open as F2 to F9 do (an article look-up opened with Shift); a
// negative code -1 opens as F2, -(n + 1) searches the n-th column of the
// list (1 the code, 2 the description, 3 and on the further columns).
// Inside the window F2, F3 and F4 change the search, Enter takes the
// current row, Esc closes without a choice.
//
// Column lists (the caller's ",DescLib1 as Chiuso" and the user's personal
// list) are never handed to the database as SQL: every item must be a plain
// column of a table of the key (strict "[table.]column [as alias]" form).
// A list that breaks this is refused as a whole, with a message in the
// window, and the look-up goes on with the columns that are sound.
//
// Errors of the database are not raised to the callers: a decoding that
// cannot read shows the error (frmMsgCom) and answers "not found" without
// marking the code as wrong; the look-up window shows it in its status line.

#include "platform/aiutochiavi.h"
#include "platform/aiutodati.h"

#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class AmbGlob;
class GestConn;
class MenuClient;
class QWidget;
class frmAiuto;

// A bag of named options, as the suite's objects expose them through
// ovLeggiPar(name); names compare without regard to case. An option never
// set reads as an invalid QVariant.
class AziOpzioni {
public:
    virtual ~AziOpzioni() = default;
    QVariant ovLeggiPar(const QString& psNome) const { return mOpzioni.value(psNome.toLower()); }
    void ovLeggiPar(const QString& psNome, const QVariant& pvValore) { mOpzioni[psNome.toLower()] = pvValore; }
    void Azzera() { mOpzioni.clear(); }

private:
    QHash<QString, QVariant> mOpzioni;
};

// The decoding options object (AziAiutoDecod::ParDecod). Options read by
// the library: "NomeCol1".."NomeCol4" / "DescCol1".."DescCol4" (captions of
// those columns in the next look-up); "CFHelpRic11", "CFHelpRic12" are
// kept for the suite's other programs.
class AziParDecod : public AziOpzioni {
public:
    long olColBackOk = 0xFFFFFF;  // back colour of a valid code
    long olColBackErr = 255;      // back colour of a code not found
};

// The list object of the look-up window (frmAiuto::ogComlin): "MargSopra",
// "MargSotto", "MargSin", "MargDestra" (twips around the list, the image
// goes into the margin of its side), "ForzaPassThrough" (accepted; no user
// text ever reaches the server as SQL, so it changes nothing).
class AziComlin : public AziOpzioni {
};

class AziAiutoDecod : public QObject {
    Q_OBJECT
public:
    static inline const QString Inesistente = QStringLiteral("** INESISTENTE **");

    explicit AziAiutoDecod(QObject* padre = nullptr);
    ~AziAiutoDecod() override;

    // The object that raises the events (this one).
    AziAiutoDecod* OggettoEventi() { return this; }

    // Links the library to the program: main window, menu client,
    // application-wide object, connection manager and name of the company
    // connection, company database (not used: the connection manager
    // serves), normal and error back colours, program kind and date format.
    // The main window and the application-wide object come back unchanged.
    void Inizializza(QWidget*& formPrincipale, MenuClient*& menuClient, AmbGlob*& ambGlob, GestConn*& connessione,
                     QString& nomeConn, const QVariant& db, long& colNormale, long& colErrore, QString& tipoPrg,
                     QString& formatoData);

    // The library's look-up window (created on first use, lives as long as
    // the library). FrmRicerca is the same window.
    frmAiuto* FormAiuto();
    frmAiuto* FrmRicerca() { return FormAiuto(); }
    AziParDecod* ParDecod() { return &mParDecod; }

    // A named option of the next look-ups ("MostraImg", "DoveMostraImg",
    // "NomeColImg", "DirImgArt", "ImgRapVertOriz", "ImgDimReali"); the kind
    // (12) is accepted.
    void ImpostaPar(const QString& psNome, int piTipo, const QVariant& pvValore);
    QVariant LeggiPar(const QString& psNome) const { return mPar.ovLeggiPar(psNome); }

    // --- look-ups ---
    QVariant ApriRicerca(const QString& psTabella, QWidget* pgCodice, QWidget* pgDescr, int piKeyCode,
                         QWidget* pgAttiva, const QVariant& pvFiltro, int& piScelto, int piExtra,
                         const QString& psCampi, const QString& psCondizione);
    // A look-up that hands back the chosen code and the value of one field
    // of its row (psCampoRit; "" = the description) in psTesto.
    QVariant CercaValore(const QString& psTabella, const QString& psCampoChiave, QVariant& pvCodice,
                         QString& psTesto, int piKeyCode, const QString& psCampoRit, int piOpz1 = 0,
                         int piOpz2 = 0, const QString& psTesto2 = QString(), const QVariant& pvOpz1 = QVariant(),
                         const QVariant& pvOpz2 = QVariant(), const QString& psCondizione = QString());

    // --- decodings ---
    // The code of a control into its description control. pvCampi: a field
    // name (QString) or a list of names (QStringList / QVariantList); on
    // return the value or the list of values, in the same order (an empty
    // text for an empty code, a code not found or a field the table lacks).
    int DecodTab(const QString& psTabella, QWidget* pgCodice, QWidget* pgDescr, const QVariant& pvFiltro,
                 int piSoloDecod, const QString& psExtra, int piExtra, QVariant* pvCampi,
                 const QString& psCondizione);
    // By table and key field, the code and description as values.
    int DecodCampi(const QString& psTabella, const QString& psCampoChiave, const QVariant& pvCodice,
                   QString& psDescrizione, int piOpz1, int piTipo, const QString& psExtra, int piExtra,
                   QVariant* pvCampi, const QString& psCondizione);
    // The field psCampo ("" = the description) of the record of a code
    // (text, or a control holding it) into psDestinazione.
    int DecodArt(const QString& psTabella, const QVariant& pvCodice, QString& psDestinazione,
                 const QVariant& pvFiltro, int piZero, int piFlag, int piTipo, const QString& psCampo, int piExtra,
                 QVariant* pvCampi, const QString& psCondizione);
    // Decoding by table and key field, showing psCampoMostra ("" = the
    // description) in the description control.
    int DecodObj(const QString& psTabella, const QString& psCampoChiave, QWidget* pgCodice, QWidget* pgDescr,
                 int piOpz1, int piOpz2, int piTipo, const QString& psCampoMostra, QVariant* pvCampi,
                 const QVariant& pvOpz, const QString& psCondizione);
    // The exchange rate of a currency valid at a date (table Cambi): the
    // rate written with the mask into the control, its date into pvData
    // (1 January 100 when none). -1 found, 0 (False) not found.
    int DecodControllo(const QString& psMoneta, const QVariant& pvRiferimento, QWidget* pgControllo,
                       QVariant& pvData, const QString& psMaschera, int piOpz1, int piOpz2);

    // For the menu program's "keyprgprim"/"keyprgsec": raises the events of
    // a program launched from a look-up.
    void LanciaProgramma(const QString& psKeyPrim, const QString& psKeySec);

    // The connection the library reads (null/empty before Inizializza).
    GestConn* Connessione() const { return mGestConn; }
    QString NomeConn() const { return mNomeConn; }
    long ColoreErrore() const { return mColErrore; }
    long ColoreNormale() const { return mColNormale; }

    // The source of a key on the company connection; nullopt for a key the
    // registry does not know.
    std::optional<AiutoDati::Sorgente> Sorgente(const QString& psTabella,
                                                const QString& psCampoChiave = QString()) const;
    // The filter argument of a call turned into values for a key.
    AiutoDati::Contesto Contesto(const AiutoChiavi::Chiave& chiave, const QVariant& pvFiltro,
                                 const QString& psCondizione, QWidget* pgCodice = nullptr) const;

signals:
    // The user asked the look-up window to bring the menu program forward.
    void ClsMainMenuFrm();
    // Raised before every decoding; a handler writes true (or -1) into
    // pvRitorno to let it go on (false stops it: the answer is "not
    // found" without marks). Connect with a direct connection.
    void ClsPrepDecod(const QString& psId, const QString& psKeyBase, const QString& psCampo, QVariant& pvValore,
                      QVariant& pvSoloDecod, QVariant& pvSqlNoFiltro, QVariant& pvRitorno);
    // The keys of a program launched through the library.
    void LanciaKeyPrim(const QString& psLanciaKeyPrim);
    void LanciaKeySec(const QString& psLanciaKeySec);

private:
    friend class frmAiuto;
    bool preparaDecod(const QString& tabella, const QString& campo, const QVariant& valore, int soloDecod);
    void segnalaErrore(const QString& testo);
    int decodifica(const AiutoDati::Sorgente& s, const QString& codice, const AiutoDati::Contesto& contesto,
                   QVariant* pvCampi, std::optional<AiutoDati::Record>* trovato, bool* errore);

    GestConn* mGestConn = nullptr;
    QString mNomeConn;
    long mColNormale = 0xFFFFFF;
    long mColErrore = 255;
    QString msTipoPrg;
    QString msFormatoData;
    AziParDecod mParDecod;
    AziOpzioni mPar; // options of ImpostaPar
    QPointer<frmAiuto> mFinestra;
};

// Text of a control (QLineEdit, QLabel, text edits, combo, button) and its
// replacement, for the controls the look-ups write into.
namespace AiutoControlli {
QString Testo(const QWidget* controllo);
void ImpostaTesto(QWidget* controllo, const QString& testo);
} // namespace AiutoControlli
