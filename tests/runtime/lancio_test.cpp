// Opening a window by name, re-activating it for a launcher, and handing
// control back when it closes.
#include "order_header/frmorvtest.h"
#include "runtime/avvio.h"
#include "runtime/frmconn.h"
#include "services/finestra.h"
#include "runtime/messaggi.h"
#include "runtime/utilclient.h"
#include "runtime_prova.h"
#include "services/frmmsgcom.h"

#include <QLabel>
#include <QLineEdit>

namespace {

// A window whose load fails.
class FinestraCheRifiuta : public QWidget, public FormLancio {
public:
    // The object name matches the name passed to ApriForm, so the window is found under it.
    FinestraCheRifiuta() { setObjectName("frmRifiuta"); }
    QWidget* Finestra() override { return this; }
    // A load result of -1 marks a failed load, and ApriForm then unloads the window.
    void Load() override { oiLoadOk = -1; }
};

} // namespace

using LancioFinestre = RuntimeInProva;

TEST_F(LancioFinestre, IlNomeInMaiuscoloApreLaFinestraDegliOrdiniUnAltroNomeChiude)
{
    Messaggi::RisposteAutomatiche box;
    // Spaces around the name and its case are ignored.
    ASSERT_TRUE(mainPakrel::ApriFormRichiesta("  FRMORVTEST ", true, "K1", "", "", ""));
    frmOrvTest* ordine = frmOrvTest::SeEsiste();
    ASSERT_TRUE(ordine);
    EXPECT_TRUE(Forms::Caricata(ordine));
    EXPECT_TRUE(ordine->isVisible());
    EXPECT_EQ(ordine->oiLoadOk, 1);
    EXPECT_EQ(ordine->osKeySec, "K1");
    EXPECT_TRUE(box.testi().isEmpty());

    // An empty name, a name that is not the order window and a near-match all fail, and each one
    // shows the same message.
    for (const QString& nome : {QString(), QStringLiteral("frmOrvDett"), QStringLiteral("frmOrvTestX")}) {
        EXPECT_FALSE(mainPakrel::ApriFormRichiesta(nome, true, "", "", "", ""));
    }
    EXPECT_EQ(box.testi(), QStringList(3, "La form richiesta e' inesistente"));
    // A failed open arms the close loop, but the program stays open while the order window is
    // loaded.
    EXPECT_EQ(principale->oiChiudi, 1) << "the close loop is armed";
    gira(300);
    EXPECT_EQ(chiusure, 0) << "the open order window keeps the program alive";
    // Closing the last window lets the armed loop end the program.
    ordine->close();
    EXPECT_TRUE(gira(3000, [&] { return chiusure > 0; }));
}

TEST_F(LancioFinestre, LaFinestraCheRifiutaDiCaricarsiVieneScaricataEIlProgrammaChiude)
{
    auto* w = new FinestraCheRifiuta();
    // The guard becomes null if the failed window is deleted.
    QPointer<QWidget> guardia(w);
    FormLancio* f = w;
    EXPECT_FALSE(UtilClient::ApriForm(f, "frmRifiuta", true, "K1", "", "", "", true));
    EXPECT_FALSE(guardia && Forms::Caricata(guardia));
    // The program closes at once, with no wait on the loop, because nothing else is open.
    EXPECT_EQ(chiusure, 1) << "one close step at once, nothing else open";
}

TEST_F(LancioFinestre, RiattivazioneConESenzaChiaveDelLanciatore)
{
    ASSERT_TRUE(mainPakrel::ApriFormRichiesta("frmOrvTest", true, "K1", "", "", ""));
    frmOrvTest* ordine = frmOrvTest::SeEsiste();
    // The window is activated and events are run, so the focus has settled before the window is
    // re-opened.
    ordine->activateWindow();
    gira(50);
    // Without a launcher key: only the focus.
    ASSERT_TRUE(mainPakrel::ApriFormRichiesta("frmOrvTest", false, "K2", "", "", ""));
    EXPECT_EQ(ordine->osKeySec, "K1");
    // With a launcher key: the five members are rewritten.
    ASSERT_TRUE(mainPakrel::ApriFormRichiesta("frmOrvTest", false, "K3", "PrgFat", "F7", "/X"));
    EXPECT_EQ(frmOrvTest::SeEsiste(), ordine) << "the same window, not a second one";
    EXPECT_EQ(ordine->osKeySec, "K3");
    EXPECT_EQ(ordine->osKeyLancia, "PrgFat");
    EXPECT_EQ(ordine->osKeySecLancia, "F7");
    EXPECT_EQ(ordine->osParamLancia, "/X");
    EXPECT_EQ(Forms::Indice("frmOrvTest"), 1);
}

TEST_F(LancioFinestre, ChiusaDaUnAltroProgrammaIlControlloTornaALuiEAltrimentiAlMenu)
{
    // Because the window was opened with a launcher (PrgFat, F7, /X), closing it hands control
    // back to that launcher with these three values instead of showing the menu.
    ASSERT_TRUE(mainPakrel::ApriFormRichiesta("frmOrvTest", true, "K1", "PrgFat", "F7", "/X"));
    frmOrvTest::SeEsiste()->close();
    auto torna = menu->server().chiamate("TornaAChiLancia");
    ASSERT_EQ(torna.size(), 1);
    EXPECT_EQ(torna[0].args, (QVariantList{"PrgFat", "F7", "/X"}));
    EXPECT_TRUE(menu->server().chiamate("MostraMenu").isEmpty());
    ASSERT_EQ(menu->server().chiamate("LiberaKeySec").size(), 1);
    EXPECT_EQ(menu->server().chiamate("LiberaKeySec")[0].args.value(0).toString(), "K1");
    EXPECT_TRUE(gira(3000, [&] { return chiusure > 0; }));
}

TEST_F(LancioFinestre, ChiusaQuandoLaLanciaIlMenuTornaAlMenu)
{
    // Without a launcher, control goes back to the menu, and with an empty key nothing is freed.
    ASSERT_TRUE(mainPakrel::ApriFormRichiesta("frmOrvTest", true, "", "", "", ""));
    frmOrvTest::SeEsiste()->close();
    EXPECT_EQ(menu->server().chiamate("MostraMenu").size(), 1);
    EXPECT_TRUE(menu->server().chiamate("LiberaKeySec").isEmpty()) << "no key to free";
}

TEST_F(LancioFinestre, PreppassaaEAttivaDalMenu)
{
    ASSERT_TRUE(mainPakrel::ApriFormRichiesta("frmOrvTest", true, "K1", "", "", ""));
    // Only the order window is offered, because a window that lacks PassaA is left out of the
    // list.
    finestra("frmSenzaPassaA"); // a window without PassaA is skipped
    ASSERT_TRUE(menu->comando(sessione, "preppassaa").ok);
    const auto passa = menu->server().passaA();
    ASSERT_EQ(passa.size(), 1);
    EXPECT_EQ(passa[0].titolo, "Gestione Ordini Vendite");
    EXPECT_EQ(passa[0].nomeForm, "frmOrVTest");
    EXPECT_EQ(passa[0].keySec, "K1");

    // The "/F:frmOrvTest" part of the parameter selects the window that Attiva re-activates and
    // rewrites.
    DatiLancio dati;
    dati.osParam = "/F:frmOrvTest /RO";
    dati.osChiLancia = "PrgDdt";
    dati.osKeySecLancia = "D3";
    dati.osParamLancia = "/P";
    bool fatto = false;
    // attiva is called on the server's own thread and blocks until it is queued. Its callback sets
    // fatto, and gira then runs the event loop until that happens.
    QMetaObject::invokeMethod(&menu->server(), [&] {
        menu->server().attiva(sessione, "K9", dati, [&](bool ok, const QVariant&) { fatto = ok; });
    }, Qt::BlockingQueuedConnection);
    EXPECT_TRUE(gira(5000, [&] { return fatto; }));
    frmOrvTest* ordine = frmOrvTest::SeEsiste();
    EXPECT_EQ(ordine->osKeySec, "K9");
    EXPECT_EQ(ordine->osKeyLancia, "PrgDdt");
    EXPECT_EQ(ordine->osParam, "/F:frmOrvTest /RO");
    EXPECT_EQ(menu->server().chiamate("Attiva").size(), 1);
}

TEST_F(LancioFinestre, SetFocusSicuroNonSollevaErrori)
{
    QWidget* w = finestra("frmProva");
    auto* campo = new QLabel(w);
    campo->setFocusPolicy(Qt::StrongFocus);
    campo->show();
    // SetFocusSicuro returns 0 on success and a non-zero code for a disabled or null widget,
    // instead of raising an error.
    EXPECT_EQ(mainPakrel::SetFocusSicuro(campo), 0);
    campo->setEnabled(false);
    EXPECT_NE(mainPakrel::SetFocusSicuro(campo), 0);
    EXPECT_NE(mainPakrel::SetFocusSicuro(nullptr), 0);
}

// A window that loads shows the splash as a loading splash, not as the
// database opening left it (its caption and its database picture).
TEST_F(LancioFinestre, LaSchermataDiCaricamentoNonRestaQuellaDellApertura)
{
    // The version and its date set here appear on the splash's version labels.
    menu->server().impostaConfig(QStringLiteral("Versione"), QStringLiteral("2.5"));
    menu->server().impostaConfig(QStringLiteral("DataVersione"), QStringLiteral("01/02/2026"));
    AziendaUtil::MostraVersione(true, true);
    frmConn::istanza()->setWindowTitle(QStringLiteral("Connessione primaria al database"));
    AziendaUtil::CollegaSplash();

    // The loading text replaces the opening caption with "Caricamento maschera" and hides the
    // database picture, while the version labels stay visible.
    AziendaUtil::gfMostraSplash(QStringLiteral("Caricamento maschera Gestione Ordini Vendite"));
    frmConn* s = frmConn::seCaricata();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->windowTitle(), QStringLiteral("Caricamento maschera"));
    EXPECT_EQ(s->txtNomeDb->text(), QStringLiteral("Caricamento maschera Gestione Ordini Vendite"));
    EXPECT_TRUE(s->imgAccess->isHidden());
    EXPECT_FALSE(s->labVersione->isHidden());
    EXPECT_EQ(s->labVersione->text(), QStringLiteral("Versione 2.5"));
    EXPECT_EQ(s->LabDataVer->text(), QStringLiteral("del 01/02/2026"));

    AziendaUtil::gfChiudiSplash();
    EXPECT_EQ(frmConn::seCaricata(), nullptr);
    // The splash hooks are reset so that later tests do not show or close the splash.
    AziendaUtil::gfMostraSplash = nullptr;
    AziendaUtil::gfChiudiSplash = nullptr;
}
