/*
 * Holds the program-level routines: start-up and its parameters, the F9 search mode, the close
 * loop, the unloading of all windows, menu commands and opening windows by name. The close loop
 * runs on frmPrincipale's timer. AbortAvvio arms it, and each tick calls PassoChiusura. That step
 * either asks UtilClient to close everything or, when a check is requested, consults
 * Forms::Trattengono and tells the tick to wait. ScaricaTutteLeForm closes windows newest first
 * from a snapshot of Forms::Elenco(). EseguiComandoMenu intercepts "fine" and hands every command
 * it lets through to UtilClient::GestComandoMenu.
 */
#include "runtime/mainpakrel.h"

#include "order_header/frmorvtest.h"
#include "platform/menuclient.h"
#include "platform/utilglob.h"
#include "runtime/avvio.h"
#include "runtime/config.h"
#include "runtime/forms.h"
#include "runtime/frmprincipale.h"
#include "runtime/parazienda.h"
#include "runtime/stato.h"
#include "runtime/utilclient.h"
#include "services/frmmsgcom.h"

#include <QApplication>
#include <QTimer>
#include <QPointer>
#include <QWidget>

namespace mainPakrel {

Eventi* Eventi::istanza()
{
    static Eventi* e = new Eventi(); // lives as long as the process
    return e;
}

void Main()
{
    AziendaUtil::AvvioProgramma(CodiceProgramma, QString());
}

void ImpostaParProgramma()
{
    AziendaUtil::CaricaParAzienda();

    DefDocFatt::gsTabTesta = QStringLiteral("PakrelTest");
    DefDocFatt::gsTabDett = QStringLiteral("PakrelDett");
    DefDocFatt::gsTabLiv = QStringLiteral("PakrelLiv");
    DefDocFatt::gsTabSpese = QStringLiteral("PakrelSpese");
    DefDocFatt::gsTabDettApp = QStringLiteral("PakrelDettApp");
    DefDocFatt::gsTabLivApp = QStringLiteral("PakrelLivApp");
    DefDocFatt::gsTabNumer = QStringLiteral("NumerOrd");
    gsTipoDoc = QStringLiteral("O");
    gsDescDoc = QStringLiteral("L'Ordine");

    // ggMenuClient is dereferenced without a check, so the menu client must be set before this
    // runs.
    MenuClient& client = *ggMenuClient;
    AziendaUtil::giNumDecQta = UtilGlob::ValInt(client.LeggiConfig(QStringLiteral("Mag.NumDecQta"), QString()));
    // Both quantity formats use the decimal count read just above, so that count must be read
    // first.
    AziendaUtil::gsFmtQtaDec = UtilGlob::CreaFormato(0.0, AziendaUtil::giNumDecQta, QStringLiteral("#"), true,
                                                     QStringLiteral("#,##0"), 0, QString(), QStringLiteral("^"));
    AziendaUtil::gsFmtQta = UtilGlob::CreaFormato(0.0, AziendaUtil::giNumDecQta, QString(), true,
                                                  QStringLiteral("#,###"), 0, QString(), QStringLiteral("^"));
    // 0 selects search by code; any other value selects search by barcode (see DescRicercaF9).
    gbRicCodBarre = UtilGlob::ValInt(client.LeggiConfig(QStringLiteral("Mag.KeyRicDDT"), QString()));
    UtilMovim::gsGesArtFor = client.LeggiConfig(QStringLiteral("Mag.GesArtFor"), QString()).toString();
    gsGesTaglie = client.LeggiConfig(QStringLiteral("Mag.GesTaglie"), QString()).toString();
    gsPartitaTrubal = AziendaUtil::LeggiParPersTesto(QStringLiteral("Ordini"), QStringLiteral("PartitaTrubal"));
    gsDescPersTest1 = AziendaUtil::LeggiParPersTesto(QStringLiteral("Ordini"), QStringLiteral("DescPersTest1"));
    gsDescPersTest2 = AziendaUtil::LeggiParPersTesto(QStringLiteral("Ordini"), QStringLiteral("DescPersTest2"));
    gsDescPersTest3 = AziendaUtil::LeggiParPersTesto(QStringLiteral("Ordini"), QStringLiteral("DescPersTest3"));
    gsDescPersDet1 = AziendaUtil::LeggiParPersTesto(QStringLiteral("Ordini"), QStringLiteral("DescPersDet1"));
    gsDescPersDet2 = AziendaUtil::LeggiParPersTesto(QStringLiteral("Ordini"), QStringLiteral("DescPersDet2"));
    gsDescPersDet3 = AziendaUtil::LeggiParPersTesto(QStringLiteral("Ordini"), QStringLiteral("DescPersDet3"));
    gsDescPersDet4 = AziendaUtil::LeggiParPersTesto(QStringLiteral("Ordini"), QStringLiteral("DescPersDet4"));
    gsScoZona = AziendaUtil::LeggiParPersTesto(QStringLiteral("Ordini"), QStringLiteral("ScoZona"));
    // The stored text, "N" by default, is upper-cased and compared with "S". So "s" gives true and
    // an absent value gives false.
    gbArrUnitIntermedio = AziendaUtil::LeggiParPersTesto(QStringLiteral("Tutti"), QStringLiteral("ArrUnitIntermedio"),
                                                         QStringLiteral("N"))
                              .toUpper() == QLatin1String("S");
    AziendaUtil::gsParagLettFile = FunVarie::LeggiParIni(QStringLiteral("NomiParagLettFile"), QStringLiteral("Ordini"),
                                                         QStringLiteral("LettArtDafile"));
    PublicPwd::gsLogin = client.LeggiConfig(QStringLiteral("Login"), QString()).toString();
}

QString DescRicercaF9()
{
    return gbRicCodBarre == 0 ? QStringLiteral("Ricerca per Codice (F9)")
                              : QStringLiteral("Ricerca per Codice a Barre (F9)");
}

QString CambiaRicercaF9()
{
    // Any nonzero value becomes 0 and 0 becomes 1, so a stored 2 toggles to search by code.
    gbRicCodBarre = gbRicCodBarre == 0 ? 1 : 0;
    return DescRicercaF9();
}

// ---------------------------------------------------------------- close loop

bool AbortAvvio()
{
    frmPrincipale* principale = frmPrincipale::istanza();
    // Without a main window there is no close loop to run, so the close is signalled at once.
    if (!principale) {
        emit Eventi::istanza()->programmaChiuso();
        return true;
    }
    // oiChiudi 0 makes the next tick close without waiting for windows. Stopping first replaces an
    // already armed wait with a 1 ms tick.
    principale->oiChiudi = 0;
    principale->timChiudi->stop();
    principale->timChiudi->setInterval(1);
    principale->timChiudi->start();
    return true;
}

void RichiediChiusura(int flag)
{
    UtilClient::ChiudiProgramma(flag);
}

// richiesta is both input and output, and every path sets it to 0. True means the close was
// attempted; false means wait. The result of ProvaChiusura is ignored, so true is returned even
// when UtilClient::ChiudiTutto does not close.
bool PassoChiusura(int& richiesta)
{
    if (richiesta == 0) {
        ProvaChiusura();
        return true;
    }
    bool attendi = false;
    try {
        attendi = Forms::Trattengono(Forms::Elenco());
    } catch (...) {
        // A failing check is taken as permission to close.
        richiesta = 0;
        ProvaChiusura();
        return true;
    }
    // Reset before a wait too; timChiudi_Timer restores the value so the next tick checks again.
    richiesta = 0;
    if (attendi)
        return false;
    ProvaChiusura();
    return true;
}

bool ProvaChiusura()
{
    return UtilClient::ChiudiTutto();
}

bool ScaricaTutteLeForm(int& progresso, const QString& captionDaTenere)
{
    // progresso is 1 while the unloading runs and returns to 0 at the end, also after an
    // exception.
    progresso = 1;
    bool risposta = true;
    try {
        // A snapshot: windows unloaded along the way stay in it and are skipped by the Caricata
        // check.
        const QList<QWidget*> elenco = Forms::Elenco();
        bool fermato = false;
        bool aiutoSaltato = false;
        for (qsizetype i = elenco.size() - 1; i >= 0; --i) {
            QWidget* w = elenco[i];
            if (!Forms::Caricata(w))
                continue; // already gone with another window
            const QString titolo = w->windowTitle();
            if (!captionDaTenere.isEmpty() && titolo.compare(captionDaTenere, Qt::CaseInsensitive) == 0)
                continue;
            if (titolo.compare(QLatin1String("Aiuto"), Qt::CaseInsensitive) == 0) {
                aiutoSaltato = true;
                continue;
            }
            // Refusal is detected by the count. If Conta() has not dropped after the close, the
            // window stayed loaded and the whole unloading stops there.
            const int prima = Forms::Conta();
            try {
                Forms::Scarica(w);
            } catch (...) {
            }
            if (Forms::Conta() >= prima) {
                fermato = true; // the window refused to unload
                break;
            }
        }
        if (fermato) {
            const QList<QWidget*> rimaste = Forms::Elenco();
            // With at least two windows left, the newest one is shown and raised. Example: from
            // [main, order, lines], lines closes and order refuses, so [main, order] remains and
            // the order window comes forward.
            if (rimaste.size() >= 2) {
                rimaste.last()->show();
                rimaste.last()->raise();
            }
            risposta = false;
        } else if (aiutoSaltato) {
            for (QWidget* w : Forms::Elenco()) {
                if (w->windowTitle().compare(QLatin1String("Aiuto"), Qt::CaseInsensitive) != 0)
                    continue;
                QPointer<QWidget> vivo(w);
                Forms::Invoca(w, "ChiudiAiuto");
                if (vivo && Forms::Caricata(vivo.data())) {
                    vivo->show();
                    risposta = false;
                    break;
                }
            }
        }
    } catch (...) {
    }
    progresso = 0;
    return risposta;
}

void RilasciaOggetti()
{
    UtilClient::RilasciaConnessioni();
}

void RilasciaSeRichiesto(bool rilascia)
{
    if (!rilascia)
        return;
    try {
        RilasciaOggetti();
    } catch (...) {
    }
}

// Always returns an invalid QVariant, after an optional release of the connections whose
// exceptions are swallowed.
QVariant AzzeraErrore(bool rilascia)
{
    RilasciaSeRichiesto(rilascia);
    return QVariant();
}

// ------------------------------------------------------------- menu commands

void EseguiComandoMenu(const QString& psIdMenu, const QString& psKeySec, const QString& psCom,
                       const QVariant& pvParam, QVariant& pvRitComando)
{
    // The command is compared case-insensitively. Confirmation is asked only while frmOrvTest is
    // loaded and its oiInDett is valid and other than -1.
    if (psCom.toLower() == QLatin1String("fine")) {
        QWidget* ordine = Forms::Trova(QStringLiteral("frmOrvTest"));
        const QVariant inDett = Forms::LeggiMembro(ordine, "oiInDett");
        if (ordine && inDett.isValid() && inDett.toInt() != -1) {
            // Bring the open child window forward before asking.
            QWidget* figlia = nullptr;
            // The window brought forward follows oiInDett. For 1 it is frmOrvDett, or the level
            // window chosen by its oiInDeLiv (1 or 2). For 2 it is frmSpeseDoc. Any other value
            // picks FrmTrubalRic, or else FrmHarvikRic. Example: with oiInDett 1, oiInDeLiv 2 and
            // no frmGestLivelli loaded, frmOrvDett comes forward.
            const int n = inDett.toInt();
            if (n == 1) {
                QWidget* righe = Forms::Trova(QStringLiteral("frmOrvDett"));
                const int liv = Forms::LeggiMembro(righe, "oiInDeLiv").toInt();
                if (liv == 1)
                    figlia = Forms::Trova(QStringLiteral("frmOrvDeLiv"));
                else if (liv == 2)
                    figlia = Forms::Trova(QStringLiteral("frmGestLivelli"));
                if (!figlia)
                    figlia = righe;
            } else if (n == 2) {
                figlia = Forms::Trova(QStringLiteral("frmSpeseDoc"));
            } else {
                figlia = Forms::Trova(QStringLiteral("FrmTrubalRic"));
                if (!figlia)
                    figlia = Forms::Trova(QStringLiteral("FrmHarvikRic"));
            }
            if (figlia) {
                figlia->show();
                figlia->raise();
                figlia->activateWindow();
            }
            const int scelta =
                frmMsgCom::msgCom(QStringLiteral("Richiesta di chiusura del programma"), QStringLiteral("Conferma"),
                                  QStringLiteral("Annulla"), std::nullopt, std::nullopt, 80, false, 600, std::nullopt, 1);
            // Any answer other than 1 cancels. The command is not passed on, and the return value
            // carries UtilClient's reason, or "No Chiudi" when that reason is empty.
            if (scelta != 1) {
                pvRitComando = UtilClient::gsMotivoNonChiuso.isEmpty() ? QStringLiteral("No Chiudi")
                                                                       : UtilClient::gsMotivoNonChiuso;
                return;
            }
        }
    }
    // Every other command, and a confirmed "fine", goes to the generic handler.
    UtilClient::GestComandoMenu(psIdMenu, psKeySec, psCom, pvParam, pvRitComando);
}

// ------------------------------------------------------------------- windows

bool ApriFormRichiesta(const QString& nome, bool statoFinestra, const QString& keySec, const QString& keyLancia,
                       const QString& keySecLancia, const QString& paramLancia)
{
    // The name is trimmed and compared case-insensitively. frmOrvTest is the only window opened
    // here; any other name ends in a fatal message and false.
    const QString n = nome.trimmed();
    if (!n.isEmpty() && n.toLower() == QLatin1String("frmorvtest")) {
        FormLancio* finestra = frmOrvTest::Istanza();
        const bool aperta = UtilClient::ApriForm(finestra, QStringLiteral("frmOrvTest"), statoFinestra, keySec,
                                                 keyLancia, keySecLancia, paramLancia, true);
        return aperta;
    }
    UtilClient::MsgFatale(QStringLiteral("La form richiesta e' inesistente"), std::nullopt, -1);
    return false;
}

void TornaAlMenu()
{
    UtilClient::AttivaMenu();
}

int SetFocusSicuro(QWidget* controllo)
{
    // Returns 5 without touching the focus when the control is null, disabled, hidden, refuses
    // focus or sits in a disabled window. Returns 0 after setting the focus.
    if (!controllo || !controllo->isEnabled() || !controllo->isVisible() ||
        controllo->focusPolicy() == Qt::NoFocus || !controllo->window()->isEnabled())
        return 5;
    controllo->setFocus(Qt::OtherFocusReason);
    return 0;
}

bool PrepDecodDefault(const QString& keyBase, const QString& campo, QVariant& valore, QVariant& soloDecod,
                      QVariant& quinto, QVariant& sesto, QVariant& settimo)
{
    Q_UNUSED(keyBase);
    Q_UNUSED(campo);
    Q_UNUSED(valore);
    Q_UNUSED(soloDecod);
    Q_UNUSED(settimo);
    // Only the fifth and sixth values are filled, and only when the caller left them unset; the
    // function always returns true.
    if (!quinto.isValid())
        quinto = static_cast<qint32>(113); // F2
    if (!sesto.isValid())
        sesto = 1;
    return true;
}

} // namespace mainPakrel
