/*
 * Client side of the menu link. GestComandoMenu answers the commands the menu program sends.
 * ApriForm opens or re-focuses a launched window and hands it the launcher's keys, while
 * ChiusuraForm and RitornaAChiHaLanciato hand control back. ChiudiProgramma, ChiudiTutto and
 * RilasciaConnessioni take the program down. Every call to the menu goes through client(), which
 * throws ErroreMenu while mainPakrel::ggMenuClient is null, so most calls are wrapped in try
 * blocks. State such as gsMotivoNonChiuso, which ChiudiTutto sets and the "fine" command reports,
 * lives in the module globals.
 */
#include "runtime/utilclient.h"

#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "platform/menuclient.h"
#include "platform/utilglob.h"
#include "platform/utilglob_ui.h"
#include "runtime/apridb.h"
#include "runtime/errori.h"
#include "runtime/forms.h"
#include "runtime/frmconn.h"
#include "runtime/frmprincipale.h"
#include "runtime/mainpakrel.h"
#include "runtime/messaggi.h"
#include "runtime/scmenucomandiclie.h"
#include "runtime/stato.h"
#include "services/frmmsgcom.h"
#include "services/funvarie.h"

#include <QApplication>
#include <QTimer>
#include <QPointer>
#include <QWidget>

namespace UtilClient {

namespace {

MenuClient& client()
{
    // Null until the menu is linked and after RilasciaConnessioni clears it; callers that must
    // survive a missing menu catch the ErroreMenu.
    if (!mainPakrel::ggMenuClient)
        throw ErroreMenu(ErroreMenu::MenuNonDisponibile, QStringLiteral("Il menu non è collegato"));
    return *mainPakrel::ggMenuClient;
}

// The message dialog with the settings every command message uses.
void messaggio(const QString& testo)
{
    frmMsgCom::msgCom(testo, QStringLiteral("&Ok"), std::nullopt, std::nullopt, std::nullopt, 80, false, 600,
                      std::nullopt, 1);
}

// SetFocus on a window: refused when it is hidden or disabled (for instance
// under its own child window).
bool daiFocus(QWidget* w)
{
    // Returns false without touching the window; ApriForm uses this to detect a window it cannot
    // focus.
    if (!w || !w->isVisible() || !w->isEnabled())
        return false;
    w->raise();
    w->activateWindow();
    // The window itself gets the focus only when no child widget holds it, so a previously focused
    // field keeps it.
    if (!w->focusWidget())
        w->setFocus(Qt::OtherFocusReason);
    return true;
}

QWidget* finestraAiuto()
{
    return AziendaUtil::ggFormAiuto;
}

bool aiutoVisibile()
{
    QWidget* a = finestraAiuto();
    return a && a->isVisible();
}

void nascondiAiuto()
{
    QWidget* a = finestraAiuto();
    if (!a)
        return;
    // The window's own HideFrm is preferred; a plain hide is the fallback when Invoca returns
    // false.
    if (!Forms::Invoca(a, "HideFrm"))
        a->hide();
    QCoreApplication::processEvents();
}

QString listaVoce(const QVariant& lista, int indice)
{
    // A non-list value or an index past the end yields an empty string, e.g. a two-element list at
    // index 3 gives "".
    return lista.toList().value(indice).toString();
}

} // namespace

QWidget* FinestraAttiva()
{
    // Falls back to the focused widget's top-level window when Qt reports no active window.
    if (QWidget* w = QApplication::activeWindow())
        return w;
    if (QWidget* f = QApplication::focusWidget())
        return f->window();
    return nullptr;
}

// ------------------------------------------------------------ the commands

void GestComandoMenu(const QString& psIdMenu, const QString& psKeySec, const QString& psCom,
                     const QVariant& pvParam, QVariant& pvRitComando)
{
    Q_UNUSED(psIdMenu);
    // Cleared first so that branches that set no answer, such as ritornoa or attiva, reply with an
    // empty string.
    pvRitComando = QString();
    // Command names are matched case-insensitively: "Fine" and "FINE" both reach the first branch.
    const QString comando = psCom.toLower();

    if (comando == QLatin1String("fine")) {
        // The flag is raised around ProvaChiusura so that any ChiusuraForm run during it skips the
        // hand-back to the menu; it is lowered again afterwards whatever windows remain.
        mainPakrel::gbInChiusura = true;
        mainPakrel::ProvaChiusura();
        mainPakrel::gbInChiusura = false;
        // An empty reply means every window is gone; otherwise the recorded refusal reason, or "No
        // Chiudi" when none was recorded, tells the menu the close did not happen.
        if (Forms::Conta() == 0)
            pvRitComando = QString();
        else
            pvRitComando = gsMotivoNonChiuso.isEmpty() ? QStringLiteral("No Chiudi") : gsMotivoNonChiuso;
    } else if (comando == QLatin1String("esiste")) {
        // A boolean true answers the menu's existence check.
        pvRitComando = true;
    } else if (comando == QLatin1String("ritornoa")) {
        const QString nome = pvParam.toString();
        // An empty or unknown window name only refreshes a visible look-up window and refocuses
        // the active window; errors there are swallowed because the reply is empty either way.
        if (UtilGlob::Vuoto(nome) || !Forms::Trova(nome)) {
            try {
                if (aiutoVisibile())
                    Forms::Invoca(finestraAiuto(), "ButtonComando", QStringLiteral("Aggiorna"));
                daiFocus(FinestraAttiva());
            } catch (...) {
            }
        } else {
            mainPakrel::ApriFormRichiesta(nome, false, QString(), QString(), QString(), QString());
        }
    } else if (comando == QLatin1String("attiva")) {
        client().Attiva(psKeySec);
        const DatiLancio dati = client().InfoLancio();
        // The window to open is the trimmed value of switch F in the launch parameters.
        const QString nome = UtilGlob::ValSwitch(dati.osParam, QStringLiteral("F")).trimmed();
        mainPakrel::ApriFormRichiesta(nome, true, psKeySec, dati.osChiLancia, dati.osKeySecLancia,
                                      dati.osParamLancia);
    } else if (comando == QLatin1String("preppassaa")) {
        // Every loaded window is asked to run PassaA, directly for FormLancio windows and through
        // Invoca otherwise; one failure does not stop the rest.
        for (QWidget* w : Forms::Elenco()) {
            try {
                if (auto* f = dynamic_cast<FormLancio*>(w))
                    f->PassaA();
                else
                    Forms::Invoca(w, "PassaA");
            } catch (...) {
                // a window that cannot announce itself is skipped
            }
        }
    } else if (comando == QLatin1String("passaa")) {
        const DatiLancio dati = client().InfoLancio();
        mainPakrel::ApriFormRichiesta(pvParam.toString(), false, psKeySec, dati.osChiLancia, dati.osKeySecLancia,
                                      dati.osParamLancia);
    } else if (comando == QLatin1String("keyprgprim")) {
        pvRitComando = gsKeyPrgPrim;
    } else if (comando == QLatin1String("keyprgsec")) {
        pvRitComando = gsKeyPrgSec;
    } else if (comando == QLatin1String("paramprgclie")) {
        pvRitComando = QStringLiteral("$Default$");
    } else if (comando == QLatin1String("comandoprgclie")) {
        pvRitComando = gsComandoPrgClie;
    } else if (comando == QLatin1String("feinvio")) {
        // Parameter list layout read here: index 2 is the result code, 3 the detail, 6 the number
        // of invoices sent; a result of 0 is success.
        const QString esito = listaVoce(pvParam, 2);
        const QString dettaglio = listaVoce(pvParam, 3);
        if (UtilGlob::ValNum(esito) == 0) {
            QString testo = QStringLiteral("Inviate ") +
                            UtilGlob::Formatta(UtilGlob::ValNum(pvParam.toList().value(6)), QStringLiteral("#,##0"))
                                .trimmed() +
                            QStringLiteral(" fatture");
            if (!UtilGlob::Vuoto(dettaglio))
                testo += QStringLiteral("\n") + QStringLiteral("Fatture non inviate per errori") + dettaglio;
            messaggio(testo);
        } else {
            messaggio(QStringLiteral("Errore nell'invio delle fatture") + QStringLiteral("\n") +
                      QStringLiteral("Err: ") + esito + QStringLiteral(" - ") + dettaglio);
        }
    } else if (comando == QLatin1String("feattesa")) {
        const QString esito = listaVoce(pvParam, 2);
        const QString dettaglio = listaVoce(pvParam, 3);
        if (UtilGlob::ValNum(esito) == 0) {
            // Waiting invoices are reported only when the detail, read as a number, is above zero;
            // a success with none waiting shows nothing.
            if (UtilGlob::ValNum(dettaglio) > 0)
                messaggio(QStringLiteral("Ci sono ") + dettaglio + QStringLiteral(" fatture in attesa"));
        } else {
            messaggio(QStringLiteral("Errore nella richiesta di fatture in attesa") + QStringLiteral("\n") +
                      QStringLiteral("Err: ") + esito + QStringLiteral(" - ") + dettaglio);
        }
    }
    // any other command: nothing, empty reply
}

void ErroreAlMenu(const std::optional<QString>& descrizione, const std::optional<long>& numero, const QString& pri,
                  const QString& dop)
{
    const Errori::Info corrente = Errori::Corrente();
    // Missing arguments are taken from the current error, e.g. pri "A: ", number 5 and description
    // "x" give "A: Errore(5): x".
    const QString descr = descrizione ? *descrizione : corrente.descrizione;
    const long num = numero ? *numero : UtilGlob::NumErrore(corrente.numero);
    const QString testo =
        pri + QStringLiteral("Errore(") + QString::number(num) + QStringLiteral("): ") + descr + dop;
    // When the menu is unlinked client() throws here, before the splash is unloaded, so callers
    // wrap this call in try.
    client().EseguiFunzione(QStringLiteral("MsgBox"), QStringLiteral("Tutti"), testo);
    try {
        frmConn::Scarica();
    } catch (...) {
    }
}

// ---------------------------------------------------------------- launching

bool ApriForm(FormLancio*& W, const QString& N, bool S, const QString& keySec, const QString& keyLancia,
              const QString& keySecLancia, const QString& paramLancia, bool M, const std::optional<QString>& C)
{
    bool H = false; // the look-up window was hidden by this call
    const QString parte = C ? *C : QString();

    // Key hand-over to the window that has just been given the focus (the
    // active window), only for a launcher key.
    const auto consegnaChiavi = [&](QWidget* attivata) {
        if (keyLancia.isEmpty())
            return;
        try {
            auto* f = dynamic_cast<FormLancio*>(attivata);
            if (!f)
                return;
            f->osKeySec = keySec;
            f->osKeyLancia = keyLancia;
            f->osKeySecLancia = keySecLancia;
            f->osParamLancia = paramLancia;
            f->osParam = client().InfoLancio().osParam;
            // AttivatoDaAltri runs after all keys are set so it sees the new launch data; failures
            // are swallowed because the window is already focused.
            f->AttivatoDaAltri();
        } catch (...) {
        }
    };

    try {
        // An index of 1 or more means window N, with caption part C if given, is already loaded;
        // anything lower goes straight to opening.
        const int i = Forms::Indice(N, parte);
        if (i >= 1) {
            QWidget* wi = Forms::Elenco().value(i);
            bool errore = false;
            try {
                if (!wi->isVisible())
                    wi->show();
            } catch (...) {
                errore = true;
            }
            QWidget* attiva = FinestraAttiva();
            // If the loaded window is already the active one, a visible look-up window takes the
            // focus instead and no keys are handed over.
            if (!errore && attiva && Forms::Nome(attiva).compare(N, Qt::CaseInsensitive) == 0 &&
                (parte.isEmpty() || attiva->windowTitle().contains(parte, Qt::CaseInsensitive))) {
                if (aiutoVisibile()) {
                    if (daiFocus(finestraAiuto()))
                        return true;
                } else if (daiFocus(attiva)) {
                    consegnaChiavi(attiva);
                    return true;
                }
            }
            // Otherwise the loaded window itself is focused; daiFocus fails when it is hidden or
            // disabled.
            if (daiFocus(wi)) {
                consegnaChiavi(wi);
                return true;
            }
            // The window cannot take the focus (typically disabled under a
            // child window). A look-up window serving another window is
            // hidden and the window goes through the opening road again.
            bool servitaAltra = true;
            if (aiutoVisibile()) {
                const QVariant servita = Forms::LeggiMembro(finestraAiuto(), "ofrmAttiva");
                auto* ws = servita.value<QWidget*>();
                // The look-up window counts as serving another window when its ofrmAttiva member
                // is missing or names a different window.
                servitaAltra = !ws || Forms::Nome(ws).compare(N, Qt::CaseInsensitive) != 0;
            }
            if (aiutoVisibile() && servitaAltra) {
                nascondiAiuto();
                H = true;
            } else {
                // No look-up window is visible, or it serves this very window: the currently
                // active window is refocused and given the keys, and the call succeeds without
                // reopening.
                QWidget* attivaOra = FinestraAttiva();
                daiFocus(attivaOra);
                consegnaChiavi(attivaOra);
                return true;
            }
        }

        // Opening.
        if (aiutoVisibile()) {
            nascondiAiuto();
            H = true;
        }
        int stato = 0;
        bool numerico = false;
        // gsStatoFinestra wins when it is numeric (e.g. "2" for maximized); otherwise the menu's
        // osTipoForm gives the window state.
        gsStatoFinestra.trimmed().toInt(&numerico);
        const DatiLancio dati = client().InfoLancio();
        stato = numerico ? UtilGlob::ValInt(gsStatoFinestra) : UtilGlob::ValInt(dati.osTipoForm);

        // The launch keys are set before Load so that the load can read them.
        W->osKeySec = keySec;
        W->osKeyLancia = keyLancia;
        W->osKeySecLancia = keySecLancia;
        W->osParamLancia = paramLancia;
        W->osParam = dati.osParam;
        QPointer<QWidget> finestra(W->Finestra());
        // The window is registered before Load; the QPointer then shows whether Load itself
        // destroyed it, in which case W is cleared.
        Forms::Registra(finestra.data());
        W->Load();
        if (!finestra) {
            W = nullptr;
            return false;
        }
        // A load result of -1 is treated as refused: the window is unloaded and a close is
        // requested with -1.
        if (W->oiLoadOk == -1) {
            Forms::Scarica(finestra.data());
            if (!finestra)
                W = nullptr;
            mainPakrel::RichiediChiusura(-1);
            return false;
        }
        if (M) {
            // A negative error number makes the open fail; the menu gets it negated and shifted by
            // 100, e.g. -105 becomes 5.
            const long esito = UtilGlob::MostraForm(finestra.data(), S ? stato : -1, 0, -1);
            if (UtilGlob::NumErrore(esito) < 0) {
                try {
                    ErroreAlMenu(QStringLiteral("Impossibile aprire il programma richiesto"),
                                 -(UtilGlob::NumErrore(esito) + 100));
                } catch (...) {
                }
                Forms::Scarica(finestra.data());
                if (!finestra)
                    W = nullptr;
                return false;
            }
        }
        if (H) {
            // When this call hid the look-up window, flag 1 and the window name are handed to the
            // main window and its TimVarie timer is started, leaving that step to the event loop.
            if (frmPrincipale* p = frmPrincipale::istanza()) {
                p->oiFlagVarie = 1;
                p->osNomeForm = N;
                p->TimVarie->start();
            }
        }
        return true;
    } catch (...) {
        try {
            // Any failure is reported to the menu if it can be, and the program then asks to
            // close.
            ErroreAlMenu();
        } catch (...) {
            // the menu program is gone as well: the close still goes on
        }
        mainPakrel::RichiediChiusura(0);
        return false;
    }
}

void ChiusuraForm(FormLancio* W, bool R)
{
    // The hand-back runs only on request and never during a whole-program close; without a
    // launcher key, control goes back to the menu itself.
    if (R && !mainPakrel::gbInChiusura) {
        try {
            if (UtilGlob::Vuoto(W->osKeyLancia))
                mainPakrel::TornaAlMenu();
            else
                RitornaAChiHaLanciato(W->osKeyLancia, W->osKeySecLancia, W->osParamLancia);
        } catch (...) {
            Messaggi::MsgBox(QStringLiteral("Il menu non è più disponibile"));
        }
    }
    // Cleared after each window's close so that a later single close hands back normally.
    mainPakrel::gbInChiusura = false;
    mainPakrel::RichiediChiusura(0);
    try {
        const QString chiave = W->osKeySec;
        // The secondary key is freed in the menu even when the hand-back failed; an empty key
        // skips the call.
        if (!chiave.isEmpty())
            client().LiberaKeySec(chiave);
    } catch (...) {
    }
}

void RitornaAChiHaLanciato(const QString& key, const QString& keySec, const QString& param)
{
    // The link's own client is preferred; the global client() is the fallback when no link or
    // client is held.
    if (!mainPakrel::ggMenuComandi || !mainPakrel::ggMenuComandi->ogMenuClient())
        client().TornaAChiLancia(key, keySec, param);
    else
        mainPakrel::ggMenuComandi->ogMenuClient()->TornaAChiLancia(key, keySec, param);
}

void AttivaMenu()
{
    try {
        client().MostraMenu(QStringLiteral("Tutti"));
    } catch (...) {
        Messaggi::MsgBox(QStringLiteral("Il menu non è più disponibile"));
        return;
    }
    // Bringing another process's window to the front is the window
    // manager's decision here: the menu program raises itself on MostraMenu.
    try {
        // The result of this read is not used here; a failure is ignored because MostraMenu has
        // already succeeded.
        client().LeggiConfig(QStringLiteral("MenuProcId"), QString());
    } catch (...) {
    }
}

void MsgFatale(const QString& P, const std::optional<int>& B, int F)
{
    try {
        frmConn::Scarica();
    } catch (...) {
    }
    frmPrincipale* principale = frmPrincipale::istanza();
    try {
        const QList<QWidget*> elenco = Forms::Elenco();
        // Before the box, the third listed window (index 2) is shown, or the main window when the
        // list holds two or fewer.
        QWidget* sostegno = elenco.size() > 2 ? elenco[2] : principale;
        if (sostegno)
            sostegno->show();
        Messaggi::MsgBox(P, B ? *B : Messaggi::vbOKOnly);
        if (principale)
            principale->hide();
        if (F == -1)
            mainPakrel::RichiediChiusura(0);
    } catch (...) {
        // If the box cannot be shown the message goes to the menu instead, and the close is
        // requested whatever F is.
        try {
            ErroreAlMenu(P, UtilGlob::NumErrore(Errori::Corrente().numero));
        } catch (...) {
        }
        mainPakrel::RichiediChiusura(0);
    }
}

// ------------------------------------------------------------------- closing

void ChiudiProgramma(int flag)
{
    if (flag == -1) {
        // Flag -1 runs a single close step at once with request 1, and no timer is involved.
        int richiesta = 1;
        mainPakrel::PassoChiusura(richiesta);
        return;
    }
    frmPrincipale* principale = frmPrincipale::istanza();
    if (!principale) {
        Messaggi::MsgBox(QStringLiteral("Non riesco a chiudere il programma"));
        return;
    }
    // Other flags arm the main window's close timer to fire after 1 ms; stopping it first restarts
    // a timer that was already running.
    principale->oiChiudi = 1;
    principale->oiTmpAttesa = 100;
    principale->timChiudi->stop();
    principale->timChiudi->setInterval(1);
    principale->timChiudi->start();
}

bool ChiudiTutto()
{
    QCoreApplication::processEvents();
    QPointer<frmPrincipale> principale = frmPrincipale::istanza();
    // A modal window is open: nothing may close under it.
    if (QApplication::activeModalWidget()) {
        gsMotivoNonChiuso = QStringLiteral("Maschera Modal");
        return false;
    }
    if (principale) {
        principale->show();
        principale->raise();
    }
    const QString titolo = principale ? principale->windowTitle() : QString();
    // A false result stops the close, with the remaining windows and objects left as they are.
    if (!mainPakrel::ScaricaTutteLeForm(publicquelbo::giScaricaForm, titolo))
        return false;
    try {
        mainPakrel::RilasciaOggetti();
        if (principale)
            Forms::Scarica(principale.data());
    } catch (...) {
        const Errori::Info e = Errori::Corrente();
        FunVarie::MsgErrore(e.descrizione, e.numero);
        return false;
    }
    // programmaChiuso is emitted only after the windows are unloaded and the objects released
    // without error.
    emit mainPakrel::Eventi::istanza()->programmaChiuso();
    return true;
}

void RilasciaConnessioni()
{
    try {
        utilprg::ChiudiDatabase(mainPakrel::ggDb);
    } catch (...) {
    }
    try {
        // The connection manager is deleted and the global is nulled right after, so later code
        // sees null rather than a freed object.
        delete mainPakrel::ggConnessione;
    } catch (...) {
    }
    mainPakrel::ggConnessione = nullptr;
    try {
        if (mainPakrel::ggMenuClient)
            mainPakrel::ggMenuClient->Disconnetti();
    } catch (...) {
    }
    try {
        if (mainPakrel::ggMenuComandi) {
            // A command of the menu may be running on this very link: it is
            // deleted once that is over.
            mainPakrel::ggMenuComandi->deleteLater();
            // Both globals are cleared together, so later menu calls through client() throw
            // ErroreMenu.
            mainPakrel::ggMenuComandi = nullptr;
            mainPakrel::ggMenuClient = nullptr;
        }
    } catch (...) {
    }
}

} // namespace UtilClient
