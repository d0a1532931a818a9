// Company parameters and the order program's settings, loaded from the menu
// configuration, the personal parameters, the INI files and the demo
// company's Monete rows.
#include "platform/fileini.h"
#include "platform/gestconn.h"
#include "platform/utilglob.h"
#include "runtime/apridb.h"
#include "runtime/loginterminali.h"
#include "runtime/mainpakrel.h"
#include "runtime/parazienda.h"
#include "runtime/stato.h"
#include "support/db_fixture.h"
#include "support/menu_prova.h"

#include <QSqlDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Puts back the module state these tests change.
struct StatoSalvato {
    // The default member initialisers capture the globals when the fixture is built. The
    // destructor writes them back.
    QString moneta = AziendaUtil::gsMonetaDitta, lira = AziendaUtil::gsCodLira, euro = AziendaUtil::gsCodEuro;
    QString oper = AziendaUtil::gsOperCambio, cambio = AziendaUtil::gsCambioLiraEuro;
    int decLire = AziendaUtil::giNumDecLire, decLirePrz = AziendaUtil::giNumDecLirePrz;
    int decEuro = AziendaUtil::giNumDecEuro, decEuroPrz = AziendaUtil::giNumDecEuroPrz;
    int decMon = AziendaUtil::giNumDecMon, decMonPrz = AziendaUtil::giNumDecMonPrz;
    QString fileIni = FunVarie::gsFileIni, fileIniDb = FunVarie::gsFileIniDb, nomeDb = mainPakrel::gsNomeDbAzie;
    QString stato = UtilClient::gsStatoFinestra, formato = mainPakrel::gsFormatoData;
    ~StatoSalvato()
    {
        AziendaUtil::gsMonetaDitta = moneta;
        AziendaUtil::gsCodLira = lira;
        AziendaUtil::gsCodEuro = euro;
        AziendaUtil::gsOperCambio = oper;
        AziendaUtil::gsCambioLiraEuro = cambio;
        AziendaUtil::giNumDecLire = decLire;
        AziendaUtil::giNumDecLirePrz = decLirePrz;
        AziendaUtil::giNumDecEuro = decEuro;
        AziendaUtil::giNumDecEuroPrz = decEuroPrz;
        AziendaUtil::giNumDecMon = decMon;
        AziendaUtil::giNumDecMonPrz = decMonPrz;
        FunVarie::gsFileIni = fileIni;
        FunVarie::gsFileIniDb = fileIniDb;
        mainPakrel::gsNomeDbAzie = nomeDb;
        UtilClient::gsStatoFinestra = stato;
        mainPakrel::gsFormatoData = formato;
        // This also closes the database that CaricaParAzienda opens, which the first test checks
        // is open.
        utilprg::ChiudiDatabase(mainPakrel::ggDb);
    }
};

} // namespace

class ParametriAzienda : public ::testing::Test {
protected:
    // SetUp connects the fake menu and points the company database at the fixture's own database.
    // It places the INI file in the temporary folder and sets the user and working date that the
    // loaders read.
    void SetUp() override
    {
        menu.collega();
        mainPakrel::gsNomeDbAzie = db.nomeDb();
        FunVarie::gsFileIni = dir.filePath("tolvek.ini");
        FunVarie::gsFileIniDb.clear();
        menu.server().impostaUtente("Anna Verdi", "ana");
        menu.server().impostaDataLavoro(QDate(2026, 3, 15));
    }
    // Declared first, this member is destroyed last, after dir, menu and db. The globals are
    // therefore restored once those objects are gone.
    StatoSalvato salvato;
    testsupport::DbAzienda db;
    testsupport::MenuDiProva menu;
    QTemporaryDir dir;
};

TEST_F(ParametriAzienda, ValoriVuotiPrendonoIPredefiniti)
{
    AziendaUtil::CaricaParAzienda();
    EXPECT_EQ(AziendaUtil::gsMonetaDitta, "Euro");
    EXPECT_EQ(AziendaUtil::gsCodLira, "L.");
    EXPECT_EQ(AziendaUtil::gsCodEuro, "Euro");
    EXPECT_EQ(AziendaUtil::gsOperCambio, "/");
    EXPECT_EQ(AziendaUtil::gsCambioLiraEuro, "1936,27");
    // The date comes from the working date that SetUp set on the menu.
    EXPECT_EQ(mainPakrel::gdDataOggi, QDate(2026, 3, 15));
    // Monete of the demo company: lira 0/0, euro 2/2.
    EXPECT_EQ(AziendaUtil::giNumDecLire, 0);
    EXPECT_EQ(AziendaUtil::giNumDecEuro, 2);
    // With no currency set, the company currency is Euro, so money amounts use the euro's decimals
    // and format.
    EXPECT_EQ(AziendaUtil::giNumDecMon, 2) << "company currency: the euro set";
    EXPECT_EQ(AziendaUtil::gsFmtMon, AziendaUtil::gsFmtEuro);
    EXPECT_EQ(AziendaUtil::gsFmtEuroZero, UtilGlob::CreaFormato(0.0, 2, QString(), true, "#,##0", 0, QString(), "0"));
    EXPECT_EQ(CostAzienda::glColBackGotFocus, 16777088L);
    EXPECT_EQ(CostAzienda::glColBackLostFocus, publicquelbo::glColNormale);
    EXPECT_EQ(CostAzienda::glColBackForm, 0L);
    EXPECT_EQ(AziendaUtil::gsArrotIvaEuro, "A");
    EXPECT_EQ(AziendaUtil::gsDecodHelpAbil, "N");
    EXPECT_FALSE(AziendaUtil::gbDecodHelpPersKey);
    EXPECT_EQ(UtilClient::gsStatoFinestra, "");
    EXPECT_EQ(mainPakrel::gsFormatoData, "dd/mm/yyyy");
    ASSERT_NE(mainPakrel::ggDb, nullptr);
    EXPECT_TRUE(mainPakrel::ggDb->isOpen());
    EXPECT_TRUE(mainPakrel::ggAmbGlob != nullptr);
    EXPECT_EQ(AziendaUtil::gsPrefBarCode[0], QStringLiteral("§ç°@^"));
}

TEST_F(ParametriAzienda, ValoriImpostati)
{
    ServerMenu& s = menu.server();
    // "l." matches the lira code "L." without regard to case, so money amounts take the lira's
    // decimals and format.
    s.impostaConfig("Ditta.Moneta", "l.");
    s.impostaConfig("Ditta.CodEuro", "EUR-SENZA-RIGA");
    s.impostaConfig("ColBackGotFocus", "255");
    s.impostaConfig("ColBacklostFocus", "16777215");
    // The value "12abc" is read as 12, taking the leading digits.
    s.impostaPersonale("Tutti", "ColBackForm", "12abc");
    // The list names the current login, "ana", which is what sets the window state to "2".
    s.impostaPersonale("Tutti", "Massimizzato", "mario,ana");
    // The lower-case "s" is accepted as yes.
    s.impostaPersonale("Tutti", "DecodHelpPersKey", "s");
    s.impostaPersonale("Tutti", "ArrotIvaEuro", "S");
    // FormatData in the INI file replaces the default date format "dd/mm/yyyy".
    ASSERT_TRUE(FileIni::scriviChiave(FunVarie::gsFileIni, "Configurazioni", "FormatData", "yyyy-mm-dd"));
    AziendaUtil::CaricaParAzienda();
    EXPECT_EQ(AziendaUtil::giNumDecMon, AziendaUtil::giNumDecLire) << "'l.' is the lira in another case";
    EXPECT_EQ(AziendaUtil::gsFmtMon, AziendaUtil::gsFmtLire);
    EXPECT_EQ(AziendaUtil::giNumDecEuro, 2) << "a currency without its Monete row";
    EXPECT_EQ(AziendaUtil::giNumDecEuroPrz, 2);
    EXPECT_EQ(CostAzienda::glColBackGotFocus, 255L);
    EXPECT_EQ(CostAzienda::glColBackLostFocus, 16777215L);
    EXPECT_EQ(CostAzienda::glColBackForm, 12L);
    EXPECT_EQ(UtilClient::gsStatoFinestra, "2");
    EXPECT_TRUE(AziendaUtil::gbDecodHelpPersKey);
    EXPECT_EQ(AziendaUtil::gsArrotIvaEuro, "S");
    EXPECT_EQ(mainPakrel::gsFormatoData, "yyyy-mm-dd");
}

TEST_F(ParametriAzienda, ImpostazioniDelProgrammaOrdini)
{
    ServerMenu& s = menu.server();
    s.impostaConfig("Mag.NumDecQta", "3");
    s.impostaConfig("Mag.KeyRicDDT", "1");
    s.impostaConfig("Mag.GesTaglie", "S");
    s.impostaConfig("Mag.GesArtFor", "N");
    s.impostaConfig("Login", "ana");
    s.impostaPersonale("Ordini", "ScoZona", "S");
    s.impostaPersonale("Ordini", "DescPersDet2", "Colore");
    s.impostaPersonale("Tutti", "ArrUnitIntermedio", "s");
    // The entry in NomiParagLettFile for the program name "Ordini" supplies gsParagLettFile.
    ASSERT_TRUE(FileIni::scriviChiave(FunVarie::gsFileIni, "NomiParagLettFile", "Ordini", "TerminaleA"));
    mainPakrel::ImpostaParProgramma();
    EXPECT_EQ(DefDocFatt::gsTabTesta, "PakrelTest");
    EXPECT_EQ(DefDocFatt::gsTabLivApp, "PakrelLivApp");
    EXPECT_EQ(DefDocFatt::gsTabNumer, "NumerOrd");
    EXPECT_EQ(mainPakrel::gsTipoDoc, "O");
    EXPECT_EQ(mainPakrel::gsDescDoc, "L'Ordine");
    // One value, NumDecQta = 3, sets both the quantity decimals and the quantity rounding
    // decimals.
    EXPECT_EQ(AziendaUtil::giNumDecQta, 3);
    EXPECT_EQ(AziendaUtil::giNumDecQtaArr, 3);
    EXPECT_EQ(AziendaUtil::gsFmtQta, UtilGlob::CreaFormato(0.0, 3, QString(), true, "#,###", 0, QString(), "^"));
    EXPECT_EQ(AziendaUtil::gsFmtQtaDec, UtilGlob::CreaFormato(0.0, 3, "#", true, "#,##0", 0, QString(), "^"));
    // KeyRicDDT "1" becomes gbRicCodBarre 1. StatoSalvato does not restore this global, so the
    // test resets it at its end.
    EXPECT_EQ(mainPakrel::gbRicCodBarre, 1);
    EXPECT_EQ(mainPakrel::gsGesTaglie, "S");
    EXPECT_EQ(mainPakrel::gsScoZona, "S");
    EXPECT_EQ(mainPakrel::gsDescPersDet2, "Colore");
    EXPECT_EQ(mainPakrel::gsDescPersDet1, "");
    EXPECT_TRUE(mainPakrel::gbArrUnitIntermedio);
    EXPECT_EQ(AziendaUtil::gsParagLettFile, "TerminaleA");
    EXPECT_EQ(PublicPwd::gsLogin, "ana");
    mainPakrel::gbRicCodBarre = 0;
}

TEST_F(ParametriAzienda, ListeDiDivietoDelLoginCorrente)
{
    ServerMenu& s = menu.server();
    struct Caso {
        const char* prezzi;
        const char* vediPrezzi;
        bool disabPrz, disabVisPrz;
    };
    // Each list is split on ";" and matched against the login "ana" as a whole name, without
    // regard to case. "mario;ana" matches, "mariana;" does not, "ANA" matches and "anastasia" does
    // not.
    const Caso casi[] = {
        {"", "", false, false},
        {"mario;ana", "", true, false},
        {"mariana;", "ana", false, true},
        {"ANA", "anastasia", true, false},
    };
    for (const auto& c : casi) {
        s.impostaPersonale("Ordini", "DisabTermPrz", c.prezzi);
        s.impostaPersonale("Ordini", "DisabTermVisPrz", c.vediPrezzi);
        LoginTerminali::ImpostaDisabTerminali();
        EXPECT_EQ(mainPakrel::gbDisabTermPrz, c.disabPrz) << c.prezzi;
        EXPECT_EQ(mainPakrel::gbDisabTermVisPrz, c.disabVisPrz) << c.vediPrezzi;
    }
    // StatoSalvato does not restore these two flags, so they are reset here.
    mainPakrel::gbDisabTermPrz = mainPakrel::gbDisabTermVisPrz = false;
}
