// Opening the company database: where the program INI is looked for, how the
// database INI is chosen, and the connect text of the database object.
#include "platform/fileini.h"
#include "runtime/apridb.h"
#include "runtime/messaggi.h"
#include "runtime/stato.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Creates the file holding only a section header, so the lookups see an existing INI.
void tocca(const QString& file)
{
    // mkpath creates every missing folder above the file, so that opening it for writing can
    // succeed.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Parametri Generali]\r\n");
}

} // namespace

TEST(DatabaseAzienda, TestoDiConnessioneDelDatabase)
{
    struct Caso {
        const char* nome;
        const char* utente;
        const char* password;
        const char* atteso;
    };
    // Full ODBC strings pass through unchanged whatever the credentials. A name ending in .DSN, in
    // any case, becomes a FIleDSN entry and a plain name becomes a DSN entry. A password given
    // without a user is dropped, and with no user the DSN entry ends in ';'. A file that is not
    // ODBC gives an empty string.
    const Caso casi[] = {
        {"ODBC;DSN=Vendite;Database=az1", "sa", "x", "ODBC;DSN=Vendite;Database=az1"},
        {"odbc;DSN=Vendite", "", "", "odbc;DSN=Vendite"},
        {"/etc/velmaris/azienda.dsn", "mario", "", "ODBC;FIleDSN=/etc/velmaris/azienda.dsn;UID=mario"},
        {"AZIENDA.DSN", "mario", "pw", "ODBC;FIleDSN=AZIENDA.DSN;UID=mario;PWD=pw"},
        {"Vendite", "", "", "ODBC;DSN=Vendite;"},
        {"Vendite", "", "pw", "ODBC;DSN=Vendite;"},
        {"Vendite", "mario", "pw", "ODBC;DSN=Vendite;UID=mario;PWD=pw"},
        {"/dati/azienda.sqlite", "mario", "pw", ""},
        // A value holding ";" or braces stays one value: it cannot add keys.
        {"Vendite", "mario", "ab;DSN=altro", "ODBC;DSN=Vendite;UID=mario;PWD={ab;DSN=altro}"},
        {"Vendite", "ma;rio", "p}w", "ODBC;DSN=Vendite;UID={ma;rio};PWD={p}}w}"},
        {"Vendite", "mario", " pw", "ODBC;DSN=Vendite;UID=mario;PWD={ pw}"},
    };
    // Braces are also used for a value with a leading space, and a '}' inside is doubled, so 'p}w'
    // becomes '{p}}w}'.
    for (const auto& c : casi)
        EXPECT_EQ(utilprg::ConnectDatabase(c.nome, c.utente, c.password), QString(c.atteso)) << c.nome;

    struct CasoOdbc {
        const char* nome;
        bool odbc;
    };
    // Connect strings, .DSN files and bare names count as ODBC; paths to other files do not.
    const CasoOdbc tipi[] = {{"ODBC;DSN=x", true}, {"x.DSN", true}, {"Vendite", true},
                             {"/dati/azienda.sqlite", false}, {"azienda.mdb", false}};
    for (const auto& t : tipi)
        EXPECT_EQ(utilprg::EOdbc(t.nome), t.odbc) << t.nome;

    // Masking hides the password value but leaves the other keys readable.
    const QString mascherato = utilprg::MascheraSegreti("ODBC;DSN=Vendite;UID=mario;PWD=segreto;Port=5432");
    EXPECT_FALSE(mascherato.contains("segreto")) << mascherato.toStdString();
    EXPECT_TRUE(mascherato.contains("UID=mario"));
}

TEST(DatabaseAzienda, IniDelProgrammaSoloDaLuoghiDellAmministratore)
{
    QTemporaryDir dir;
    const QString sistema = dir.filePath("sistema");
    // The old value is saved for restoring at the end. The variable points the machine-wide folder
    // into the temporary directory.
    const QString precedente = qEnvironmentVariable("PAKREL_DIR_SISTEMA");
    qputenv("PAKREL_DIR_SISTEMA", sistema.toLocal8Bit());
    const QString installatore = dir.filePath("sistema/TolvekInst.ini");
    const QString daSwitch = dir.filePath("scelto/tolvek.ini");
    const QString daInstallatore = dir.filePath("installato/tolvek.ini");
    tocca(daSwitch);
    tocca(daInstallatore);
    QDir().mkpath(sistema);

    // The /I: switch, among other switches, names the INI directly and wins when that file exists.
    EXPECT_EQ(utilprg::CercaIniProgramma("tolvek.ini", installatore, "/M:m1 /I:" + daSwitch + " /F:frmOrvTest"),
              daSwitch);
    // A missing file of switch I is ignored; the installer INI comes next.
    ASSERT_TRUE(FileIni::scriviChiave(installatore, "Setup", "IniPrincipale", daInstallatore));
    EXPECT_EQ(utilprg::CercaIniProgramma("tolvek.ini", installatore, "/I:" + dir.filePath("manca.ini")),
              daInstallatore);
    // Then the machine-wide folder.
    QFile::remove(installatore);
    tocca(sistema + "/tolvek.ini");
    // With no switch and no installer INI, the folder named by PAKREL_DIR_SISTEMA is used.
    EXPECT_EQ(utilprg::CercaIniProgramma("tolvek.ini", installatore, ""), QDir(sistema).filePath("tolvek.ini"));
    // A file in the current folder never chooses the company database.
    QFile::remove(sistema + "/tolvek.ini");
    const QString corrente = QDir::currentPath();
    QDir().mkpath(dir.filePath("lavoro"));
    QDir::setCurrent(dir.filePath("lavoro"));
    tocca(dir.filePath("lavoro/tolvek.ini"));
    // With none of the administrator places holding the file, the result is empty.
    EXPECT_EQ(utilprg::CercaIniProgramma("tolvek.ini", installatore, ""), QString());
    // The working folder is restored, so later tests run from where they started.
    QDir::setCurrent(corrente);

    if (precedente.isEmpty())
        qunsetenv("PAKREL_DIR_SISTEMA");
    else
        qputenv("PAKREL_DIR_SISTEMA", precedente.toLocal8Bit());
}

// Points the program INI into a temporary folder and saves the four globals that ScegliIniDatabase
// writes. TearDown puts them back after each test.
class SceltaIniDatabase : public ::testing::Test {
protected:
    void SetUp() override
    {
        programma = dir.filePath("tolvek.ini");
        precedenti = {FunVarie::gsFileIni, FunVarie::gsFileIniDb, mainPakrel::gsNomeDbAzie,
                      mainPakrel::gsConnectDbAzie};
        FunVarie::gsFileIni = programma;
        // No case expects this placeholder, so each assertion proves the function stored its own
        // choice.
        FunVarie::gsFileIniDb = "<non scelto>";
    }
    void TearDown() override
    {
        FunVarie::gsFileIni = precedenti[0];
        FunVarie::gsFileIniDb = precedenti[1];
        mainPakrel::gsNomeDbAzie = precedenti[2];
        mainPakrel::gsConnectDbAzie = precedenti[3];
    }
    // Writes one key into the program INI and fails the test if the write does not succeed.
    void scrivi(const QString& sezione, const QString& chiave, const QString& valore)
    {
        ASSERT_TRUE(FileIni::scriviChiave(programma, sezione, chiave, valore));
    }
    QTemporaryDir dir;
    QString programma;
    QStringList precedenti;
};

TEST_F(SceltaIniDatabase, SenzaElencoSiUsaOrdIniDBase)
{
    scrivi("Parametri Generali", "OrdIniDBase", "/srv/az1/dbase.ini");
    // The automatic answers object records every text shown; without a list nothing should be
    // asked.
    Messaggi::RisposteAutomatiche r;
    EXPECT_EQ(utilprg::ScegliIniDatabase(), 0);
    EXPECT_EQ(FunVarie::gsFileIniDb, "/srv/az1/dbase.ini");
    EXPECT_TRUE(r.testi().isEmpty()) << "no question";

    scrivi("Parametri Generali", "NumIni", "0");
    scrivi("Parametri Generali", "OrdIniDBase", "");
    EXPECT_EQ(utilprg::ScegliIniDatabase(), 0);
    EXPECT_EQ(FunVarie::gsFileIniDb, "") << "present but empty: no database INI, no error";
}

TEST_F(SceltaIniDatabase, RisposteAllaDomandaDellElenco)
{
    scrivi("Parametri Generali", "NumIni", "3");
    scrivi("Parametri Generali", "OrdIniDBase", "/srv/base.ini");
    scrivi("Lista File Ini", "OrdIniDBase1", "/srv/az1.ini");
    scrivi("Lista File Ini", "OrdIniDBase2", "/srv/az2.ini");
    struct Caso {
        const char* risposta;
        const char* scelto;
    };
    // Answers 1 and 2 pick the listed files. The answers 0, blank, text and 3 all fall back to
    // OrdIniDBase: 3 has no list entry, so it shows as '3 -> ' with nothing after it.
    const Caso casi[] = {{"2", "/srv/az2.ini"}, {"1", "/srv/az1.ini"}, {"0", "/srv/base.ini"},
                         {"", "/srv/base.ini"}, {"3", "/srv/base.ini"}, {"abc", "/srv/base.ini"}};
    for (const auto& c : casi) {
        Messaggi::RisposteAutomatiche r;
        r.accodaInput(c.risposta);
        EXPECT_EQ(utilprg::ScegliIniDatabase(), 0) << c.risposta;
        EXPECT_EQ(FunVarie::gsFileIniDb, c.scelto) << c.risposta;
        ASSERT_EQ(r.testi().size(), 1);
        // The question gives the range 0 to NumIni and lists entries 1 to NumIni as 'n -> path',
        // separated by CRLF.
        EXPECT_EQ(r.testi()[0], "Numero di ini scelto\r\n(da 0 a 3)\r\n1 -> /srv/az1.ini\r\n2 -> /srv/az2.ini\r\n3 -> ");
    }
}

TEST_F(SceltaIniDatabase, OrdIniDBaseMancanteFermaLAvvio)
{
    scrivi("Parametri Generali", "NumIni", "0");
    Messaggi::RisposteAutomatiche r;
    // With no list and no OrdIniDBase key, the error is shown and -1 stops the start.
    EXPECT_EQ(utilprg::ScegliIniDatabase(), -1);
    ASSERT_EQ(r.testi().size(), 1);
    EXPECT_EQ(r.testi()[0], "File di inizializzazione non trovato\no con informazioni non corrette.\n"
                            "Correggere e rieseguire il programma.");
}

TEST_F(SceltaIniDatabase, VisParamMostraIParametriENoRipeteLaScelta)
{
    scrivi("Parametri Generali", "NumIni", "1");
    scrivi("Parametri Generali", "OrdIniDBase", "/srv/base.ini");
    // With VisParam set, each choice is followed by a box showing the parameters read, which must
    // be confirmed.
    scrivi("Parametri Generali", "VisParam", "tutto");
    scrivi("Lista File Ini", "OrdIniDBase1", "/srv/az1.ini");
    mainPakrel::gsNomeDbAzie = "Vendite";
    mainPakrel::gsConnectDbAzie = "ODBC;UID=mario;PWD=segreto";
    {
        Messaggi::RisposteAutomatiche r;
        r.accodaInput("1");
        // Answering No to the parameters repeats the question.
        r.accodaMsgBox(Messaggi::vbNo);
        r.accodaInput("0");
        r.accodaMsgBox(Messaggi::vbYes);
        EXPECT_EQ(utilprg::ScegliIniDatabase(), 0);
        EXPECT_EQ(FunVarie::gsFileIniDb, "/srv/base.ini") << "the second choice holds";
        ASSERT_EQ(r.testi().size(), 4) << "question, parameters, question again, parameters again";
        // The box names the chosen file and the database, and shows the connection without its
        // password.
        EXPECT_TRUE(r.testi()[1].startsWith("Parametri letti:\r\nFile dei parametri: /srv/az1.ini\r\n"
                                            "Database: Vendite\r\nTipo Connessione: "));
        EXPECT_FALSE(r.testi()[1].contains("segreto")) << "no password shown";
    }
    {
        Messaggi::RisposteAutomatiche r;
        r.accodaInput("1");
        // Cancel on the parameters box ends the choice with -1.
        r.accodaMsgBox(Messaggi::vbCancel);
        EXPECT_EQ(utilprg::ScegliIniDatabase(), -1);
    }
    // With no list there is no question, so only the parameters box appears.
    scrivi("Parametri Generali", "VisParam", "DB1");
    scrivi("Parametri Generali", "NumIni", "0");
    Messaggi::RisposteAutomatiche r;
    EXPECT_EQ(utilprg::ScegliIniDatabase(), 0); // the box answers its first button, Yes
    EXPECT_EQ(r.testi().size(), 1);
}
