// The menu's commands as the program answers them through the menu link.
#include "order_header/frmorvtest.h"
#include "runtime/messaggi.h"
#include "runtime/scaziutilprg.h"
#include "runtime/utilclient.h"
#include "runtime_prova.h"
#include "services/frmmsgcom.h"

using ComandiMenu = RuntimeInProva;

// Each command name is matched without regard to case ("esiste" and "ESISTE" give the same
// answer), and an unknown or empty name still counts as a success that answers an empty string.
TEST_F(ComandiMenu, RisposteSempliciEComandoSconosciuto)
{
    // The menu reads these two globals back for "keyprgprim" and "keyprgsec". They stay set across
    // tests, which is why the test clears them at its end.
    UtilClient::gsKeyPrgPrim = "StaOrd";
    UtilClient::gsKeyPrgSec = "SOrd";
    struct Caso {
        const char* comando;
        QVariant atteso;
    };
    const Caso casi[] = {
        {"esiste", true},          {"ESISTE", true},           {"paramprgclie", "$Default$"},
        {"ParamPrgClie", "$Default$"}, {"comandoprgclie", ""}, {"keyprgprim", "StaOrd"},
        {"keyprgsec", "SOrd"},     {"nessuno", ""},            {"", ""},
    };
    for (const auto& c : casi) {
        const auto e = menu->comando(sessione, c.comando);
        ASSERT_TRUE(e.ok) << c.comando;
        EXPECT_EQ(e.risposta, c.atteso) << c.comando;
    }
    // None of these queries is recorded as the last command: UltCom stays empty after all nine.
    EXPECT_EQ(mainPakrel::ggMenuComandi->UltCom(), "");
    UtilClient::gsKeyPrgPrim.clear();
    UtilClient::gsKeyPrgSec.clear();
}

TEST_F(ComandiMenu, LeChiaviDiUnProgrammaLanciatoDallAiutoTornanoAlMenu)
{
    // The help object's signals store the keys in the same globals the menu reads, so a program
    // started from help reports its keys as if the menu had launched it.
    scAziUtilPrg collegamento;
    emit collegamento.ogAziAiuti()->LanciaKeyPrim("ArtGest");
    emit collegamento.ogAziAiuti()->LanciaKeySec("A42");
    EXPECT_EQ(menu->comando(sessione, "keyprgprim").risposta.toString(), "ArtGest");
    EXPECT_EQ(menu->comando(sessione, "keyprgsec").risposta.toString(), "A42");
    // The decoding preparation always lets the decoding go on, and fills a
    // missing fifth argument with the key code of F2.
    QVariant valore = "X", soloDecod = 0, sqlNoFiltro, ritorno;
    // The output arguments are QVariants passed by reference, so the test reads them after the
    // emit; an invalid QVariant counts as a missing argument.
    emit collegamento.ogAziAiuti()->ClsPrepDecod("id", "Articolo", "Articolo", valore, soloDecod, sqlNoFiltro, ritorno);
    EXPECT_TRUE(ritorno.toBool());
    EXPECT_EQ(sqlNoFiltro.toInt(), 113);
    // A fifth argument that already holds a value is left unchanged, so 7 stays 7.
    QVariant dato = 7;
    emit collegamento.ogAziAiuti()->ClsPrepDecod("id", "Articolo", "Articolo", valore, soloDecod, dato, ritorno);
    EXPECT_EQ(dato.toInt(), 7);
    // The signals above wrote the key globals, so they are cleared for later tests.
    UtilClient::gsKeyPrgPrim.clear();
    UtilClient::gsKeyPrgSec.clear();
}

TEST_F(ComandiMenu, FatturazioneElettronicaMostraIRisultati)
{
    struct Caso {
        const char* comando;
        QVariantList param;
        QStringList testi;
    };
    // In the parameter list, index 2 is the error code and index 3 is the text or the count;
    // FEInvio takes its count from index 6. With code 0 and count 1234, the box reads "Inviate
    // 1.234 fatture". A non-zero code such as 17 gives the error text with "Err: 17 - ". An
    // FEAttesa count of 0 shows no box at all.
    const Caso casi[] = {
        {"FEInvio", {"", "", 0, "", "", "", 1234}, {"Inviate 1.234 fatture"}},
        {"FEInvio", {"", "", 0, "n. 12, 15", "", "", 3}, {"Inviate 3 fatture\nFatture non inviate per errorin. 12, 15"}},
        {"FEInvio", {"", "", 17, "server SdI non raggiungibile", "", "", 0},
         {"Errore nell'invio delle fatture\nErr: 17 - server SdI non raggiungibile"}},
        {"FEAttesa", {"", "", 0, 0}, {}},
        {"feattesa", {"", "", 0, 5}, {"Ci sono 5 fatture in attesa"}},
        {"FEAttesa", {"", "", 9, "timeout"}, {"Errore nella richiesta di fatture in attesa\nErr: 9 - timeout"}},
    };
    for (const auto& c : casi) {
        // This is created for each case, so it answers the next box with choice 1 and holds only
        // that case's texts.
        frmMsgCom::RispostaAutomatica risposta(1);
        const auto e = menu->comando(sessione, c.comando, "", c.param);
        ASSERT_TRUE(e.ok) << c.comando;
        // The menu's answer stays empty; the results reach the user only as message boxes.
        EXPECT_EQ(e.risposta.toString(), "") << c.comando;
        EXPECT_EQ(risposta.Testi(), c.testi) << c.comando;
    }
}

TEST_F(ComandiMenu, UnParametroInattesoNonFermaIlProgrammaELaRispostaRestaVuota)
{
    Messaggi::RisposteAutomatiche box;
    frmMsgCom::RispostaAutomatica ok(1);
    QWidget* ordine = finestra("frmOrvTest");
    // "ritornoa" with two integers neither closes the program nor unloads the order window.
    auto e = menu->comando(sessione, "ritornoa", "", QVariantList{1, 2});
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.risposta.toString(), "");
    EXPECT_TRUE(Forms::Caricata(ordine));
    e = menu->comando(sessione, "FEInvio", "", QStringLiteral("non una lista"));
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.risposta.toString(), "");
    // Neither malformed call shows any message box.
    EXPECT_TRUE(box.testi().isEmpty());
}

TEST_F(ComandiMenu, FineConUnaFinestraFigliaApertaChiedeConfermaEAnnullaNonChiude)
{
    Messaggi::RisposteAutomatiche box;
    // The order window is opened with key K1, so closing the program later must free K1 through
    // LiberaKeySec.
    ASSERT_TRUE(mainPakrel::ApriFormRichiesta("frmOrvTest", true, "K1", "", "", ""));
    QPointer<frmOrvTest> ordine = frmOrvTest::SeEsiste();
    ASSERT_TRUE(ordine);
    // oiInDett set to 1, together with a hidden detail window, is what makes "FINE" ask before
    // closing.
    ordine->oiInDett = 1;
    QPointer<QWidget> righe = finestra("frmOrvDett");
    righe->hide();
    {
        // Choice 2 cancels: the command answers "No Chiudi" and the hidden child window is shown
        // again.
        frmMsgCom::RispostaAutomatica annulla(2);
        const auto e = menu->comando(sessione, "FINE");
        ASSERT_TRUE(e.ok);
        EXPECT_EQ(e.risposta.toString(), "No Chiudi");
        EXPECT_EQ(annulla.Testi(), QStringList{"Richiesta di chiusura del programma"});
    }
    EXPECT_TRUE(righe && righe->isVisible()) << "the open child window is brought forward";
    EXPECT_TRUE(ordine && Forms::Caricata(ordine));
    {
        // When the close does not happen, "fine" returns this preset reason. It is cleared
        // afterwards so later commands do not return it.
        UtilClient::gsMotivoNonChiuso = "Maschera Modal";
        frmMsgCom::RispostaAutomatica annulla(0); // closed without a choice: not a confirmation
        EXPECT_EQ(menu->comando(sessione, "fine").risposta.toString(), "Maschera Modal");
        UtilClient::gsMotivoNonChiuso.clear();
    }
    EXPECT_EQ(chiusure, 0);
    {
        // Choice 1 confirms, and the whole close runs inside the command, so chiusure is already 1
        // when the command returns.
        frmMsgCom::RispostaAutomatica conferma(1);
        const auto e = menu->comando(sessione, "Fine");
        ASSERT_TRUE(e.ok);
        EXPECT_EQ(e.risposta.toString(), "") << "everything closed";
    }
    EXPECT_EQ(chiusure, 1);
    EXPECT_FALSE(mainPakrel::gbInChiusura);
    // Closing during "fine" hands control back to nobody, and frees the key.
    const QStringList ops = operazioni();
    EXPECT_FALSE(ops.contains("MostraMenu"));
    EXPECT_FALSE(ops.contains("TornaAChiLancia"));
    ASSERT_EQ(menu->server().chiamate("LiberaKeySec").size(), 1);
    EXPECT_EQ(menu->server().chiamate("LiberaKeySec")[0].args.value(0).toString(), "K1");
    EXPECT_TRUE(ops.contains("Disconnetti"));
}

// Here choice 2 would cancel if a box appeared; the close happening and the empty texts together
// prove that no question was asked.
TEST_F(ComandiMenu, FineSenzaFigliVaDirettamenteAllaChiusura)
{
    Messaggi::RisposteAutomatiche box;
    // The lowercase name opens the same order window, because the name is matched without regard
    // to case.
    ASSERT_TRUE(mainPakrel::ApriFormRichiesta("frmorvtest", true, "K1", "", "", ""));
    frmMsgCom::RispostaAutomatica nessuna(2);
    const auto e = menu->comando(sessione, "fine");
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.risposta.toString(), "");
    EXPECT_TRUE(nessuna.Testi().isEmpty()) << "no question without a child window";
    EXPECT_EQ(chiusure, 1);
}

TEST_F(ComandiMenu, IlMenuAvviaIlProgrammaChiestoConLeChiaviDelProgramma)
{
    // The command registered for StaOrd exits at once, so the start can complete during the test.
    menu->server().registraProgramma("StaOrd", "/bin/true");
    UtilClient::gsKeyPrgPrim = "StaOrd";
    UtilClient::gsKeyPrgSec = "SOrd";
    MenuClient* c = mainPakrel::ggMenuClient;
    c->ScriviValRun("StaOrdProgramma", 12, true, "OrdVenS1");
    c->InviaComando("Tutti", "SelezioneDaFile");
    // An empty RisUltPrgLanc means the menu accepted the start request.
    EXPECT_EQ(c->LeggiValRun("RisUltPrgLanc", {}, "", {}).toString(), "") << "the request was accepted";
    EXPECT_EQ(c->EseguiFunzione("Partito", "Tutti", "StaOrd").toInt(), 1) << "starting until the keys are known";
    // The menu asks the program for the keys (through the event loop) and
    // starts the program registered under the first one.
    EXPECT_TRUE(gira(10000, [&] { return c->EseguiFunzione("Partito", "Tutti", "StaOrd").toInt() != 1; }));
    // Once the keys are known and the program has started, Partito reports 3.
    EXPECT_EQ(c->EseguiFunzione("Partito", "Tutti", "StaOrd").toInt(), 3);

    // No program is registered under this key, so Partito ends at 2 and RisUltPrgLanc holds a
    // non-empty result.
    UtilClient::gsKeyPrgPrim = "Sconosciuto";
    c->InviaComando("Tutti", "SelezioneDaFile");
    EXPECT_TRUE(gira(10000, [&] { return c->EseguiFunzione("Partito", "Tutti", "Sconosciuto").toInt() == 2; }));
    EXPECT_FALSE(c->LeggiValRun("RisUltPrgLanc", {}, "", {}).toString().isEmpty());
    UtilClient::gsKeyPrgPrim.clear();
    UtilClient::gsKeyPrgSec.clear();
}
