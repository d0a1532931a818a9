// The stand-in menu's own data: its INI, the Ctrl keys it answers, the
// running programs it reports, and the passwords it never writes down.
#include "platform/fileini.h"
#include "platform/menuserver.h"
#include "support/menu_prova.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// The INI is written key by key, loaded into the server and read back through a connected client.
// Configuration lookups ignore case. A name containing § splits into a section before it and a key
// after it, so "Personal.ordini.§qtadef" finds QtaDef under Personal.Ordini. Ctrl keys are looked
// up by their number, negative ones included, and an unmapped key or unknown function gives an
// empty string.
TEST(MenuStandIn, IniDelMenuLettoEScrittoSenzaPassword)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("menu.ini");
    ASSERT_TRUE(FileIni::scriviChiave(ini, "Generale", "Utente", "Mario Rossi"));
    ASSERT_TRUE(FileIni::scriviChiave(ini, "Generale", "Login", "mrossi"));
    ASSERT_TRUE(FileIni::scriviChiave(ini, "Generale", "DataLavoro", "2026-03-15"));
    ASSERT_TRUE(FileIni::scriviChiave(ini, "Configurazione", "Mag.NumDecQta", "3"));
    ASSERT_TRUE(FileIni::scriviChiave(ini, "Personal.Ordini", "QtaDef", "2"));
    ASSERT_TRUE(FileIni::scriviChiave(ini, "TastiCtrl", "70", "NFornitore di fiducia"));
    ASSERT_TRUE(FileIni::scriviChiave(ini, "TastiCtrl", "-70", "1"));

    testsupport::MenuDiProva menu;
    ServerMenu& s = menu.server();
    ASSERT_TRUE(s.caricaIni(ini));
    MenuClient* c = menu.collega("OrdVen", "", false);
    EXPECT_EQ(c->Utente(), "Mario Rossi");
    EXPECT_EQ(c->Login(), "mrossi");
    EXPECT_EQ(c->DataLavoro(), QDate(2026, 3, 15));
    EXPECT_EQ(c->LeggiConfig("MAG.NUMDECQTA").toString(), "3");
    EXPECT_EQ(c->LeggiConfig("Personal.Ordini.§QtaDef").toString(), "2");
    EXPECT_EQ(c->LeggiConfig("Personal.ordini.§qtadef").toString(), "2");
    EXPECT_EQ(c->EseguiFunzione("TastiCtrl", "Tutti", 70).toString(), "NFornitore di fiducia");
    EXPECT_EQ(c->EseguiFunzione("TastiCtrl", "Tutti", -70).toString(), "1");
    EXPECT_EQ(c->EseguiFunzione("TastiCtrl", "Tutti", 71).toString(), "") << "a key the menu does not map";
    EXPECT_EQ(c->EseguiFunzione("FunzioneIgnota", "Tutti").toString(), "");
    // No program has registered, so none is reported running.
    EXPECT_FALSE(c->PrgInEsecuzione("menuprginesec|StaOrd~SOrd", 12));
    EXPECT_GT(c->LeggiConfig("MenuProcId").toLongLong(), 0);

    // Passwords set in memory are left out of the saved file, while other keys set the same way
    // are written.
    s.impostaConfig("SqlPwd", "segreta");
    s.impostaConfig("PwdDbAzie", "anche-questa");
    s.impostaConfig("Fat.DocOrd", "ORD");
    const QString copia = dir.filePath("copia.ini");
    ASSERT_TRUE(s.salvaIni(copia));
    FileIni scritto(copia);
    EXPECT_EQ(scritto.leggi("Configurazione", "Fat.DocOrd"), "ORD");
    EXPECT_FALSE(scritto.esisteChiave("Configurazione", "SqlPwd"));
    EXPECT_FALSE(scritto.esisteChiave("Configurazione", "PwdDbAzie"));
    // The section written as Personal.Ordini is found under its lower-case spelling.
    EXPECT_EQ(scritto.leggi("Personal.ordini", "QtaDef"), "2");
    EXPECT_EQ(scritto.leggi("TastiCtrl", "70"), "NFornitore di fiducia");
}

// A second server cannot take the id of one already running, and it reports why. An id with path
// parts is refused too.
TEST(MenuStandIn, UnIdentificativoGiaInUsoNonVieneRubato)
{
    testsupport::MenuDiProva primo;
    ServerMenu secondo;
    QString errore;
    EXPECT_FALSE(secondo.avvia(primo.id(), &errore));
    EXPECT_FALSE(errore.isEmpty());
    EXPECT_FALSE(secondo.avvia("../non/valido", &errore));
    // The first menu still answers.
    MenuClient* c = primo.collega("OrdVen", "", false);
    EXPECT_TRUE(c->Connesso());
}

// Shown values hide passwords. Inside a connection string, the value after PWD= or Password=
// becomes ***, including a braced value that contains a semicolon. A password-named key shows ***
// unless it is empty. The stored value is still returned whole.
TEST(MenuStandIn, IValoriMostratiNonRivelanoPassword)
{
    ServerMenu s;
    struct Caso {
        const char* chiave;
        const char* valore;
        const char* mostrato;
    };
    const Caso casi[] = {
        {"ConnectDBAzie", "ODBC;DSN=Azienda;UID=sa;PWD=segreta", "ODBC;DSN=Azienda;UID=sa;PWD=***"},
        {"NomeDBAzie", "ODBC;DRIVER={PostgreSQL};Password={se;greta};UID=sa", "ODBC;DRIVER={PostgreSQL};Password=***;UID=sa"},
        {"SqlPwd", "segreta", "***"},
        {"AccMenuPassword", "segreta", "***"},
        {"PwdDbAzie", "", ""},
        {"Fat.DocOrd", "ORD", "ORD"},
    };
    for (const Caso& c : casi) {
        s.impostaConfig(c.chiave, QString::fromUtf8(c.valore));
        EXPECT_EQ(s.configDaMostrare(c.chiave), QString::fromUtf8(c.mostrato)) << c.chiave;
        EXPECT_EQ(s.config(c.chiave).toString(), QString::fromUtf8(c.valore)) << "the program still reads it whole";
    }
}
