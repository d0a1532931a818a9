/*
 * Starts the program as a child of the running menu, step by step, and supplies the splash and
 * screen-scale helpers that the start-up uses. AvvioProgramma reads the switches M, P and F of the
 * command line, then registers the main form and holds back the menu's commands until it returns.
 * It then runs three guarded zones: the menu link, the launch data, and the rest. The rest covers
 * the company database, the program parameters, the video factors, the look-up object, the menu
 * segment and the requested form. Any failure shows one message and ends through
 * mainPakrel::AbortAvvio.
 */
#include "runtime/avvio.h"

#include "platform/aziaiutodecod.h"
#include "platform/menuclient.h"
#include "platform/utilglob.h"
#include "printing/risvid.h"
#include "runtime/ambglob.h"
#include "runtime/apridb.h"
#include "runtime/config.h"
#include "runtime/errori.h"
#include "runtime/forms.h"
#include "runtime/frmconn.h"
#include "runtime/frmprincipale.h"
#include "runtime/mainpakrel.h"
#include "runtime/messaggi.h"
#include "runtime/scaziutilprg.h"
#include "runtime/scmenucomandiclie.h"
#include "runtime/stato.h"
#include "services/finestra.h"
#include "services/frmaiuto.h"
#include "services/frmmsgcom.h"
#include "services/funvarie.h"
#include "services/modhtmlhelp.h"

#include <QLabel>
#include <QLineEdit>
#include <QVariantList>

namespace AziendaUtil {

namespace {

// Shows the two lines as one message with a single Ok button; zones A and B use it, before the
// company database or its settings exist.
void messaggioZona(const QString& riga1, const QString& riga2)
{
    frmMsgCom::msgCom(riga1 + QStringLiteral("\n") + riga2, QStringLiteral("&Ok"), std::nullopt, std::nullopt,
                      std::nullopt, 80, false, 600, std::nullopt, 1);
}

// A name from LoginSql means failure when it is empty (the user gave up) or starts with "Err:" in
// any case, as in "Err: 3" or "err: 3".
bool nomeConnFallito(const QString& nome)
{
    return nome.isEmpty() || nome.left(4).compare(QLatin1String("Err:"), Qt::CaseInsensitive) == 0;
}

} // namespace

void CollegaSplash()
{
    // Errors while preparing the version text are swallowed, so that loading a window still shows
    // the splash with its caption and text.
    AziendaUtil::gfMostraSplash = [](const QString& testo) {
        // The splash left by the database opening carries that caption and
        // the database picture: a window load shows its own.
        try {
            MostraVersione(true, false);
        } catch (...) {
        }
        frmConn* s = frmConn::istanza();
        s->setWindowTitle(QStringLiteral("Caricamento maschera"));
        s->txtNomeDb->setText(testo);
        s->show();
        s->repaint();
    };
    AziendaUtil::gfChiudiSplash = []() { frmConn::Scarica(); };
}

// Example: with Generale "-2" and PersBase "1.2", StaVid absent reads as "-2" and resolves to 1.2.
// With Generale "0", an absent key gives -2, then 0, then fattoreSchermo. A key explicitly set to
// 0 also falls back to fattoreSchermo.
FattoriVideo CalcolaFattoriVideo(const std::function<QString(const QString&, const QString&)>& leggi,
                                 double fattoreSchermo)
{
    FattoriVideo f;
    f.gen = UtilGlob::ValNum(leggi(QStringLiteral("Generale"), QStringLiteral("0")));
    f.pers = f.gen == -2 ? UtilGlob::ValNum(leggi(QStringLiteral("PersBase"), QStringLiteral("0"))) : f.gen;
    const auto risolvi = [&](const QString& chiave) {
        double v = UtilGlob::ValNum(leggi(chiave, QStringLiteral("-2")));
        if (v == -2)
            v = f.gen == -2 ? f.pers : f.gen;
        if (v == -2 || v == 0)
            v = fattoreSchermo;
        return v;
    };
    f.sta = risolvi(QStringLiteral("StaVid"));
    f.help = risolvi(QStringLiteral("Help"));
    f.msgCom = risolvi(QStringLiteral("MsgCom"));
    return f;
}

void MostraVersione(bool caricamento, bool immagineDb)
{
    // Only loads the splash when caricamento is set; otherwise it works on the splash only if it
    // is already loaded, and returns silently when there is none.
    frmConn* splash = caricamento ? frmConn::istanza() : frmConn::seCaricata();
    if (!splash)
        return;
    MenuClient& client = *mainPakrel::ggMenuClient;
    splash->labTitolo->setVisible(true);
    splash->labVersione->setText(QStringLiteral("Versione ") +
                                 client.LeggiConfig(QStringLiteral("Versione"), QString()).toString());
    splash->LabDataVer->setText(QStringLiteral("del ") +
                                client.LeggiConfig(QStringLiteral("DataVersione"), QString()).toString());
    splash->labVersione->setVisible(true);
    splash->LabDataVer->setVisible(true);
    splash->imgLogo->setVisible(true);
    splash->imgAccess->setVisible(immagineDb);
}

void AvvioProgramma(int codicePrg, const QString& nomePrg)
{
    // 1
    mainPakrel::gsTipoPrg = QStringLiteral("p");
    UtilClient::gsMotivoNonChiuso.clear();
    // The command line is read once; the switches M and P are taken from it here, and F is taken
    // from it in step 18.
    const QString riga = UtilGlob::RigaComando();
    // 2
    mainPakrel::gsIdMenu = UtilGlob::ValSwitch(riga, QStringLiteral("M")).trimmed();
    // 3: P is split at its first blank; what follows keeps its blanks
    const QString p = UtilGlob::ValSwitch(riga, QStringLiteral("P")).trimmed();
    // Example: a P value "ABC 12 34" gives gsParamPrg "ABC" and gsKeySecAvvio "12 34"; a P value
    // without a blank leaves the secondary key empty.
    const qsizetype spazio = p.indexOf(QLatin1Char(' '));
    if (spazio < 0) {
        mainPakrel::gsParamPrg = p;
        AziendaUtil::gsKeySecAvvio.clear();
    } else {
        mainPakrel::gsParamPrg = p.left(spazio).trimmed();
        AziendaUtil::gsKeySecAvvio = p.mid(spazio + 1);
    }
    // 4
    auto* principale = new frmPrincipale();
    // The main form is registered and published as ggFormPrincipale before automatic registration
    // is switched on.
    Forms::Registra(principale);
    publicquelbo::ggFormPrincipale = principale;
    Forms::AttivaRegistrazioneAutomatica();

    // The menu's commands wait until the start-up is over: a "fine" handled
    // half-way (while the splash repaints or a message waits) would release
    // the very objects the next steps use.
    struct TrattieniComandi {
        // Runs on every way out of AvvioProgramma, the aborts included, releasing the held
        // commands; ggMenuClient is tested because zone A can fail before it is set.
        ~TrattieniComandi()
        {
            if (mainPakrel::ggMenuClient)
                mainPakrel::ggMenuClient->TrattieniComandi(false);
        }
    } trattieni;

    // Zone A: the menu link
    try {
        mainPakrel::ggMenuComandi = new scMenuComandiClie();
        mainPakrel::ggMenuClient = mainPakrel::ggMenuComandi->ogMenuClient();
        // Commands are held from the moment the client exists, before Connetti, so that none
        // arrives during the rest of the start-up.
        mainPakrel::ggMenuClient->TrattieniComandi(true);
        mainPakrel::ggMenuClient->Connetti(mainPakrel::gsIdMenu, mainPakrel::gsParamPrg, AziendaUtil::gsKeySecAvvio);
        // The segment text obtained here is handed back to the menu with AddSeg in step 19 when
        // the menu version allows it.
        AziendaUtil::gsProcCorr =
            mainPakrel::ggMenuClient->EseguiFunzione(QStringLiteral("PrepProcCorr"), QStringLiteral("Tutti")).toString();
    } catch (...) {
        messaggioZona(QStringLiteral("Il menu principale non è in esecuzione"),
                      QStringLiteral("Questo programma non può essere eseguito autonomamente"));
        mainPakrel::AbortAvvio();
        return;
    }

    // Zone B: the launch data
    DatiLancio lancio;
    try {
        // The launch data are kept for step 21, which passes who launched the program and its keys
        // and parameters to the requested form.
        lancio = mainPakrel::ggMenuClient->InfoLancio();
        modHTMLHelp::gsFileHelpApp = UtilGlob::ValSwitch(lancio.osParam, QStringLiteral("H")).trimmed();
    } catch (...) {
        messaggioZona(QStringLiteral("Problemi col collegamento col menù"),
                      QStringLiteral("Forse questo programma non è stato lanciato correttamente"));
        mainPakrel::AbortAvvio();
        return;
    }

    // Zone C: everything else
    try {
        MenuClient& client = *mainPakrel::ggMenuClient;
        // 8
        FunVarie::gsFileIni = client.FileIni();
        // 9
        MostraVersione(true, true);
        CollegaSplash();
        // 10
        mainPakrel::gsNomeDbAzie = client.LeggiConfig(QStringLiteral("NomeDBAzie"), QString()).toString();
        mainPakrel::gsConnectDbAzie = client.LeggiConfig(QStringLiteral("ConnectDBAzie"), QString()).toString();
        // 11
        const int esito = utilprg::ApriDbAzienda(QStringLiteral("tolvek.ini"), mainPakrel::ggConnessione,
                                                 mainPakrel::gsNomeConn, utilprg::IniInstallatore());
        // Both outcomes stop the start-up: -1 from ApriDbAzienda (its message is already shown),
        // or a connection name that is empty or carries "Err:".
        if (esito != 0 || nomeConnFallito(mainPakrel::gsNomeConn)) {
            mainPakrel::AbortAvvio();
            return;
        }
        // 12
        mainPakrel::ImpostaParProgramma();
        // 13
        int larghezza = 0;
        int altezza = 0;
        // The screen factor is the fallback in CalcolaFattoriVideo for every key that is absent,
        // -2 or 0.
        const double schermo = FunVarie::FattoreRisoluzione(larghezza, altezza);
        const FattoriVideo fattori = CalcolaFattoriVideo(
            [](const QString& chiave, const QString& predefinito) {
                return FunVarie::LeggiParIni(QStringLiteral("Risoluzione Video"), chiave, predefinito);
            },
            schermo);
        // The Help factor is not stored in RisVid; step 15 writes it into the look-up form
        // instead.
        RisVid::gdRisVidGen = fattori.gen;
        RisVid::gdRisVidPers = fattori.pers;
        RisVid::gdRisVidSta = fattori.sta;
        RisVid::gdRisVidMsgCom = fattori.msgCom;
        // 14
        scAziUtilPrg* collegamento = scAziUtilPrg::istanza();
        AziendaUtil::ggAziAiuti = collegamento->ogAziAiuti();
        // 15 (errors ignored)
        try {
            Forms::ScriviMembro(AziendaUtil::ggAziAiuti->FormAiuto(), "odRisVid", fattori.help);
        } catch (...) {
        }
        // 16
        {
            QWidget* formPrincipale = publicquelbo::ggFormPrincipale;
            MenuClient* menuClient = mainPakrel::ggMenuClient;
            // AmbGlob is created only when no earlier code has set it.
            if (!mainPakrel::ggAmbGlob)
                mainPakrel::ggAmbGlob = AmbGlob::istanza();
            AmbGlob* ambGlob = mainPakrel::ggAmbGlob;
            GestConn* connessione = mainPakrel::ggConnessione;
            long colNormale = publicquelbo::glColNormale;
            long colErrore = publicquelbo::glColErrore;
            // The company database object travels as an untyped pointer inside a QVariant.
            QVariant db = QVariant::fromValue(static_cast<void*>(mainPakrel::ggDb));
            AziendaUtil::ggAziAiuti->Inizializza(formPrincipale, menuClient, ambGlob, connessione,
                                                 mainPakrel::gsNomeConn, db, colNormale, colErrore,
                                                 mainPakrel::gsTipoPrg, mainPakrel::gsFormatoData);
            // The globals are written back from the locals after Inizializza, so they hold
            // whatever values the locals have once it returns.
            publicquelbo::ggFormPrincipale = formPrincipale;
            mainPakrel::ggAmbGlob = ambGlob;
            AziendaUtil::ggFormAiuto = AziendaUtil::ggAziAiuti->FormAiuto();
        }
        // 17
        const QString spost = AziendaUtil::LeggiParPersTesto(QStringLiteral("Help"), QStringLiteral("HlpSpost"));
        // The cursor shift is set only when HlpSpost has a value; ValInt turns it into the number
        // stored in oiSpostaCurs.
        if (!spost.isEmpty()) {
            Forms::ScriviMembro(AziendaUtil::ggFormAiuto, "obLockSpostaCurs", true);
            Forms::ScriviMembro(AziendaUtil::ggFormAiuto, "oiSpostaCurs", UtilGlob::ValInt(spost));
        }
        // 18
        const QString nomeForm = UtilGlob::ValSwitch(riga, QStringLiteral("F")).trimmed();
        // 19
        const double versioneMenu = UtilGlob::ValNum(client.LeggiConfig(QStringLiteral("VersMenu"), QString()));
        // A code of -1 means that the program is identified to the menu by its name instead of its
        // number.
        const QVariant codice = codicePrg == -1 ? QVariant(nomePrg) : QVariant(codicePrg);
        // Example: VersMenu "1.07" sends the list {code, gsProcCorr} and stores the reply in
        // gsProcCorr. "1.06" or an empty value (0) sends only the code and ignores the reply.
        if (versioneMenu >= 1.07) {
            AziendaUtil::gsProcCorr =
                client.EseguiFunzione(QStringLiteral("AddSeg"), QStringLiteral("Tutti"),
                                      QVariantList{codice, AziendaUtil::gsProcCorr})
                    .toString();
        } else {
            client.EseguiFunzione(QStringLiteral("AddSeg"), QStringLiteral("Tutti"), codice);
        }
        // 20
        publicquelbo::gsBeepCome = FunVarie::LeggiParIni(QStringLiteral("Parametri Generali"), QStringLiteral("BeepCome"));
        // These flags are true only for the value "S" in any case; an absent key reads as "N".
        AziendaUtil::gbLisSpostaCurs =
            FunVarie::LeggiParIni(QStringLiteral("Config"), QStringLiteral("LisSpostaCurs"), QStringLiteral("N"))
                .toUpper() == QLatin1String("S");
        AziendaUtil::gbLisClickNoSel =
            FunVarie::LeggiParIni(QStringLiteral("Config"), QStringLiteral("LisClickNoSel"), QStringLiteral("N"))
                .toUpper() == QLatin1String("S");
        publicquelbo::gsDataMinima =
            AziendaUtil::LeggiParPersTesto(QStringLiteral("Tutti"), QStringLiteral("DataMinima"),
                                           QStringLiteral("01/01/1900"));
        // 21
        mainPakrel::ApriFormRichiesta(nomeForm, true, AziendaUtil::gsKeySecAvvio, lancio.osChiLancia,
                                      lancio.osKeySecLancia, lancio.osParamLancia);
    } catch (...) {
        const Errori::Info e = Errori::Corrente();
        const long numero = UtilGlob::NumErrore(e.numero);
        // Error numbers are compared after UtilGlob::NumErrore on both sides, so the two known
        // errors are recognised in whatever form the number was raised.
        if (numero == UtilGlob::NumErrore(Errori::MenuNonInEsecuzione)) {
            Messaggi::MsgBox(QStringLiteral("Il menu principale non è in esecuzione") + QStringLiteral("\n") +
                                 QStringLiteral("Questo programma non può essere eseguito autonomamente"),
                             Messaggi::vbCritical);
        } else if (numero == UtilGlob::NumErrore(Errori::MemoriaEsaurita)) {
            Messaggi::MsgBox(QStringLiteral("Memoria esaurita") + QStringLiteral("\n") +
                                 QStringLiteral("Chiudere qualche programma e riprovare"),
                             Messaggi::vbCritical);
        } else {
            // The description goes through MascheraSegreti because a database error can carry the
            // connect string and its password.
            Messaggi::MsgBox(QStringLiteral("Errore (") + QString::number(numero) + QStringLiteral("): ") +
                                 utilprg::MascheraSegreti(e.descrizione) + QStringLiteral("\n") +
                                 QStringLiteral("Probabilmente il menù non è stato avviato correttamente"),
                             Messaggi::vbOKOnly);
        }
        // After the message the start-up ends; the destructor of trattieni then releases the held
        // menu commands.
        mainPakrel::AbortAvvio();
    }
}

} // namespace AziendaUtil
