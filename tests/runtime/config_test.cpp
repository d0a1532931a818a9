// Configuration access: personal parameters with their fallback and default,
// INI keys read from the program INI then the database INI, and INI writes
// into the file that holds the key.
#include "platform/fileini.h"
#include "runtime/config.h"
#include "runtime/stato.h"
#include "support/menu_prova.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// LeggiParPers returns this value, both as the result and as the raw value, when a key is not
// found and nothing replaces it.
const QString Sentinella = QStringLiteral("§ç~$!^");
}

TEST(ParametriPersonali, LetturaConRipiegoEPredefinito)
{
    testsupport::MenuDiProva menu;
    // The values are set on the server before collega(), so every read below finds them.
    menu.server().impostaPersonale("Ordini", "QtaDef", "5");
    // A key stored with empty text differs from a missing key: it reads as "" even when a default
    // such as "X" is given.
    menu.server().impostaPersonale("Ordini", "Vuoto", "");
    menu.server().impostaPersonale("Tutti", "DataMinima", "01/01/2010");
    menu.collega();

    struct Caso {
        const char* nome;
        QString sezione, chiave;
        std::optional<QVariant> predefinito;
        std::optional<QString> sezione2, chiave2;
        QString atteso, grezzoAtteso;
    };
    // For "mancante con predefinito", the raw value stays Sentinella while the result becomes the
    // default "7". For "ripiego letto", a missing first key makes the call read Tutti/DataMinima,
    // and that value is both result and raw. A fallback with only the section or only the key is
    // not read, so the default applies, or Sentinella when there is no default.
    const Caso casi[] = {
        {"impostato", "Ordini", "QtaDef", QVariant("1"), {}, {}, "5", "5"},
        {"testo vuoto resta vuoto", "Ordini", "Vuoto", QVariant("X"), {}, {}, "", ""},
        {"mancante con predefinito", "Ordini", "Manca", QVariant("7"), {}, {}, "7", Sentinella},
        {"mancante senza predefinito", "Ordini", "Manca", std::nullopt, {}, {}, Sentinella, Sentinella},
        {"ripiego letto", "Ordini", "Manca", QVariant("0"), QString("Tutti"), QString("DataMinima"), "01/01/2010",
         "01/01/2010"},
        {"ripiego mancante anch'esso", "Ordini", "Manca", QVariant("0"), QString("Tutti"), QString("Niente"), "0",
         Sentinella},
        {"solo sezione di ripiego", "Ordini", "Manca", QVariant("0"), QString("Tutti"), std::nullopt, "0", Sentinella},
        {"solo chiave di ripiego", "Ordini", "Manca", std::nullopt, std::nullopt, QString("DataMinima"), Sentinella,
         Sentinella},
        {"ripiego non usato quando il primo c'è", "Ordini", "QtaDef", QVariant("0"), QString("Tutti"),
         QString("DataMinima"), "5", "5"},
    };
    for (const auto& c : casi) {
        QVariant grezzo;
        // grezzo receives the value as read, before any default replaces it.
        const QVariant v = AziendaUtil::LeggiParPers(c.sezione, c.chiave, c.predefinito, &grezzo, c.sezione2, c.chiave2);
        EXPECT_EQ(v.toString(), c.atteso) << c.nome;
        EXPECT_EQ(grezzo.toString(), c.grezzoAtteso) << c.nome;
    }
    // The key read is "Personal." + section + ".§" + key.
    const auto letture = menu.server().chiamate("LeggiConfig");
    ASSERT_FALSE(letture.isEmpty());
    EXPECT_EQ(letture.first().args.value(0).toString(), QStringLiteral("Personal.Ordini.§QtaDef"));
}

TEST(ParametriPersonali, SenzaMenuLErroreArrivaAlChiamante)
{
    MenuClient* prima = mainPakrel::ggMenuClient;
    mainPakrel::ggMenuClient = nullptr;
    // With no menu client the call throws ErroreMenu instead of falling back to the default.
    EXPECT_THROW(AziendaUtil::LeggiParPers("Ordini", "QtaDef", QVariant("1")), ErroreMenu);
    mainPakrel::ggMenuClient = prima;
}

// Each test gets a program INI and a database INI in a temporary folder. InEntrambi is in both
// files, and one key is in each file alone.
class IniDoppi : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        programma = dir.filePath("tolvek.ini");
        database = dir.filePath("dbase.ini");
        ASSERT_TRUE(FileIni::scriviChiave(programma, "Sez", "InEntrambi", "da programma"));
        ASSERT_TRUE(FileIni::scriviChiave(programma, "Sez", "SoloProgramma", "p"));
        ASSERT_TRUE(FileIni::scriviChiave(database, "Sez", "InEntrambi", "da database"));
        ASSERT_TRUE(FileIni::scriviChiave(database, "Sez", "SoloDatabase", "d"));
        // The INI paths are process-wide globals, so the previous paths are saved here and
        // restored in TearDown.
        precProgramma = FunVarie::gsFileIni;
        precDatabase = FunVarie::gsFileIniDb;
        FunVarie::gsFileIni = programma;
        FunVarie::gsFileIniDb = database;
    }
    void TearDown() override
    {
        FunVarie::gsFileIni = precProgramma;
        FunVarie::gsFileIniDb = precDatabase;
    }
    static QString leggi(const QString& file, const QString& chiave)
    {
        // "<assente>" marks a key that is missing from the file, so it cannot be confused with any
        // value the tests write.
        return FileIni::leggiChiave(file, "Sez", chiave).value_or("<assente>");
    }

    QTemporaryDir dir;
    QString programma, database, precProgramma, precDatabase;
};

TEST_F(IniDoppi, LetturaDalProgrammaPoiDalDatabase)
{
    struct Caso {
        const char* chiave;
        QString valore, stato;
    };
    // The returned state is "1" when the program INI has the key, "2" when only the database INI
    // has it, and "0" when neither does, with the default as the value.
    const Caso casi[] = {
        {"InEntrambi", "da programma", "1"},
        {"SoloProgramma", "p", "1"},
        {"SoloDatabase", "d", "2"},
        {"Nessuno", "predefinito", "0"},
    };
    for (const auto& c : casi) {
        QString valore;
        EXPECT_EQ(FunVarie::LeggiParIni("Sez", c.chiave, "predefinito", valore), c.stato) << c.chiave;
        EXPECT_EQ(valore, c.valore) << c.chiave;
    }
}

TEST_F(IniDoppi, ScritturaNelFileCheTieneLaChiave)
{
    // A key present in both files is written only in the program INI.
    EXPECT_TRUE(mainPakrel::ScriviParIni("Sez", "InEntrambi", "nuovo"));
    EXPECT_EQ(leggi(programma, "InEntrambi"), "nuovo");
    EXPECT_EQ(leggi(database, "InEntrambi"), "da database");

    // A key found only in the database INI is rewritten there and is not added to the program INI.
    EXPECT_TRUE(mainPakrel::ScriviParIni("Sez", "SoloDatabase", "nuovo d"));
    EXPECT_EQ(leggi(database, "SoloDatabase"), "nuovo d");
    EXPECT_EQ(leggi(programma, "SoloDatabase"), "<assente>");

    // By default, a new key is created in the program INI.
    EXPECT_TRUE(mainPakrel::ScriviParIni("Sez", "Nuova", "n"));
    EXPECT_EQ(leggi(programma, "Nuova"), "n");
    EXPECT_EQ(leggi(database, "Nuova"), "<assente>");

    // A new key goes to the database INI only when asked so.
    mainPakrel::OpzioniScriviIni comune;
    // A destination of 2 selects the database INI for the new key.
    comune.destinazione = 2;
    EXPECT_TRUE(mainPakrel::ScriviParIni("Sez", "Comune", "c", comune));
    EXPECT_EQ(leggi(database, "Comune"), "c");
    mainPakrel::OpzioniScriviIni senzaCreare;
    // With creaSeManca off, a missing key is not created and the write returns false.
    senzaCreare.creaSeManca = false;
    EXPECT_FALSE(mainPakrel::ScriviParIni("Sez", "MaiVista", "x", senzaCreare));
    EXPECT_EQ(leggi(programma, "MaiVista"), "<assente>");

    // Deleting a key and a section where they are.
    EXPECT_TRUE(mainPakrel::ScriviParIni("Sez", "SoloDatabase", "", false, true));
    // The fifth argument deletes the key in the file that holds it, here the database INI.
    EXPECT_EQ(leggi(database, "SoloDatabase"), "<assente>");
    // The fourth argument deletes the whole section, but only in the file that holds the key: the
    // program INI loses Sez and the database INI keeps its own.
    EXPECT_TRUE(mainPakrel::ScriviParIni("Sez", "SoloProgramma", "", true, false));
    EXPECT_FALSE(FileIni(programma).esisteSezione("Sez"));
    EXPECT_TRUE(FileIni(database).esisteSezione("Sez"));
}

TEST_F(IniDoppi, DatabaseUgualeAlProgrammaSalvoMaiuscoleSiCercaSoloNelProgramma)
{
    // Database and program paths that differ only in case count as one file, so the key is written
    // into the program INI and the real database INI still reads "d".
    FunVarie::gsFileIniDb = programma.toUpper();
    EXPECT_TRUE(mainPakrel::ScriviParIni("Sez", "SoloDatabase", "x"));
    EXPECT_EQ(leggi(programma, "SoloDatabase"), "x");
    EXPECT_EQ(leggi(database, "SoloDatabase"), "d");
}

TEST_F(IniDoppi, ScritturaRifiutataDaFalsoSenzaMessaggi)
{
    // The folder does not exist, so the write cannot be made and returns false; the explicit file
    // path in the next call fails the same way.
    FunVarie::gsFileIni = dir.filePath("cartella/che/non/esiste/tolvek.ini");
    FunVarie::gsFileIniDb.clear();
    EXPECT_FALSE(mainPakrel::ScriviParIni("Sez", "Chiave", "v"));
    EXPECT_FALSE(mainPakrel::ScriviParIni("Sez", "Chiave", "v", false, false, dir.filePath("manca/x.ini")));
}
