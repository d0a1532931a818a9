// The company database as a whole: every table of the schema on both
// engines, the demo company loaded, the keys the program relies on, and the
// connection manager's refusals (missing or damaged file, wrong password).
#include "db/aziendademo.h"
#include "db/schema.h"
#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "platform/recdat.h"
#include "runtime/stato.h"
#include "support/db_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using testsupport::DbTest;

namespace {

// Fixture with no members of its own: every TEST_P below uses DbTest's gc() and conn(), and the
// macro at the end of the file instantiates them.
class SchemaTest : public DbTest {};

TEST_P(SchemaTest, EveryTableExistsAndTheDemoCompanyIsLoaded)
{
    const QStringList tabelle = SchemaDb::Tabelle();
    // A floor rather than an exact count, so adding a table keeps the test passing while a list
    // that lost entries fails.
    EXPECT_GE(tabelle.size(), 62);
    for (const QString& t : tabelle)
        EXPECT_TRUE(gc()->EsisteTabella(conn(), t)) << t.toStdString();
    // Each demo table's row count in the database must equal the number of rows the demo data
    // holds for it, so a table that is only partly loaded fails under its own name.
    for (const AziendaDemo::Tabella& t : AziendaDemo::Dati()) {
        const int righe = gc()->LeggiValore(conn(), QStringLiteral("Select count(*) from %1").arg(t.nome)).toInt();
        EXPECT_EQ(righe, t.righe.size()) << t.nome.toStdString();
    }
    EXPECT_TRUE(gc()->EsisteCampo(conn(), "PakrelTest", "pdcdicintenti"));
    EXPECT_TRUE(gc()->EsisteCampo(conn(), "ScoQua", "PercRidProvv"));
    // Negative lookups guard against an answer that is true for any name.
    EXPECT_FALSE(gc()->EsisteCampo(conn(), "PakrelTest", "NonEsiste"));
    EXPECT_FALSE(gc()->EsisteTabella(conn(), "NonEsiste"));
    // Compared with ==, so the two tables' column lists must be equal as returned, not merely
    // overlap.
    EXPECT_EQ(gc()->ColonneTabella(conn(), "PakrelDett"), gc()->ColonneTabella(conn(), "PakrelDettApp"))
        << "lines are copied whole between the two tables";
    EXPECT_EQ(gc()->ColonneTabella(conn(), "PakrelLiv"), gc()->ColonneTabella(conn(), "PakrelLivApp"));
    // Lowercased after joining, so the engines' different name casing does not matter, but column
    // order does: tipo, then anno, then numreg.
    EXPECT_EQ(gc()->ChiavePrimaria(conn(), "LockGest").join(",").toLower(), "tipo,anno,numreg");
    EXPECT_EQ(gc()->ChiavePrimaria(conn(), "PakrelTest").join(",").toLower(), "anno,numrif");
}

TEST_P(SchemaTest, ColumnsTheProgramTestsForNullAcceptNull)
{
    const char* colonne[][2] = {{"PakrelTest", "Stato"},      {"PakrelTest", "ScontoPag"},  {"PakrelLiv", "StatoRiga"},
                                {"PakrelLiv", "QtaEvasa"},    {"Articoli", "LivGruppo1"},   {"Scadenze", "NumRegPag"},
                                {"Scadenze", "DataRegPag"},   {"PakrelDett", "AnnoRifProv"}, {"PakrelDett", "NumRifProv"},
                                {"PakrelDett", "RigaRifProv"}, {"PakrelDett", "StatoRiga"},  {"DdtTest", "ScontoPag"},
                                {"DdtTest", "Stato"},         {"FatTest", "ScontoPag"}};
    for (const auto& c : colonne) {
        // Every row takes Null, and the condition finds them all; undone after.
        const int righe = gc()->LeggiValore(conn(), QStringLiteral("Select count(*) from %1").arg(c[0])).toInt();
        EXPECT_GT(righe, 0) << c[0] << ": the demo company fills it";
        // The Update runs inside a transaction and AnnullaTrans rolls it back, so each later pair
        // and the final check still see the demo rows.
        gc()->IniziaTrans(conn());
        EXPECT_NO_THROW(gc()->EseguiSql(conn(), QStringLiteral("Update %1 set %2 = Null").arg(c[0], c[1])))
            << c[0] << "." << c[1];
        EXPECT_EQ(gc()->LeggiValore(conn(), QStringLiteral("Select count(*) from %1 where %2 Is Null").arg(c[0], c[1]))
                      .toInt(),
                  righe)
            << c[0] << "." << c[1];
        gc()->AnnullaTrans(conn());
    }
    // After every rollback, 3 articles still have LivGruppo1 set, although the loop set it to Null
    // on every row; this proves AnnullaTrans really undid the Update.
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select count(*) from Articoli where not LivGruppo1 Is Null").toInt(), 3);
}

TEST_P(SchemaTest, ATableWhoseNameBeginsWithADigitIsQuoted)
{
    RecDat rd;
    QString k;
    // A name starting with a digit has to be double-quoted. k starts empty and is then the handle
    // passed to every later RecDat call.
    rd.ApriRs(gc(), conn(), k, "Select * from \"0_TrubalOrd\" where Posizione = 'P-0042' order by Riga", false, 2);
    ASSERT_EQ(rd.NumRec(k), 2);
    EXPECT_EQ(rd.LeggiCampo(k, "Um").toString(), "PA");
    // The edit goes in this order: Modifica, then ScriviCampo, then Aggiorna. The direct read
    // afterwards shows the write reached the quoted table.
    rd.Modifica(k);
    rd.ScriviCampo(k, "Qta", 41);
    rd.Aggiorna(k);
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select Qta from \"0_TrubalOrd\" where Riga = 1").toDouble(), 41.0);
}

PAKREL_SU_ENTRAMBI_I_MOTORI(SchemaTest);

TEST(ConnessioneTest, AMissingOrDamagedFileIsRefusedWithItsNumber)
{
    // A fresh GestConn outside the fixture, with files in a directory that QTemporaryDir deletes
    // at the end of the scope.
    QTemporaryDir dir;
    GestConn gc;
    try {
        gc.ApriConn(dir.filePath("manca.db"));
        FAIL() << "a missing database file must not be created by the opening";
    } catch (const ErroreDb& e) {
        EXPECT_EQ(e.numero(), ErroriDb::FileNonTrovato);
    }
    // A failed open must not leave an empty database file behind.
    EXPECT_FALSE(QFile::exists(dir.filePath("manca.db")));

    QFile rotto(dir.filePath("rotto.db"));
    ASSERT_TRUE(rotto.open(QIODevice::WriteOnly));
    // The file exists but is 8192 bytes of 'x' with no database header, so the error must be
    // DatabaseDanneggiato, not FileNonTrovato.
    rotto.write(QByteArray(8192, 'x'));
    rotto.close();
    try {
        gc.ApriConn(rotto.fileName());
        FAIL() << "a file that is not a database must be refused";
    } catch (const ErroreDb& e) {
        EXPECT_EQ(e.numero(), ErroriDb::DatabaseDanneggiato);
    }
    // Neither refused open leaves a named connection in the manager.
    EXPECT_TRUE(gc.NomiConn().isEmpty()) << "a refused connection is not kept";
}

TEST(ConnessioneTest, ARefusedLoginIs3059AndNoPasswordIsShown)
{
    if (!testsupport::PostgresDisponibile())
        GTEST_SKIP() << "PostgreSQL non disponibile";
    QString dsn = qEnvironmentVariable("PAKREL_PG_DSN");
    // Drops any Uid=...; clause, in any case. For example, "Dsn=pg;UID=me;Port=5432" becomes
    // "Dsn=pg;Port=5432", so the DSN carries no user of its own.
    dsn.replace(QRegularExpression("Uid=[^;]*;?", QRegularExpression::CaseInsensitiveOption), QString());
    GestConn gc;
    gc.ScriviPar("DbSqlPubUID", GestConn::TipoParametro, "pakrel_pwd");
    // The password contains ';', the separator of connection strings.
    gc.ScriviPar("DbSqlPubPWD", GestConn::TipoParametro, "Segreta;123");
    try {
        gc.ApriConn("ODBC;" + dsn);
        FAIL() << "a wrong password must be refused";
    } catch (const ErroreDb& e) {
        EXPECT_EQ(e.numero(), ErroriDb::LoginRifiutato);
        // The password text must appear in neither the description nor what().
        EXPECT_FALSE(e.descrizione().contains("Segreta"));
        EXPECT_FALSE(QString::fromStdString(e.what()).contains("Segreta"));
    }
    // A server that does not answer.
    try {
        // The same GestConn is reused after a refusal. Nobody listens on port 1, so this failure
        // has a number distinct from LoginRifiutato.
        gc.ApriConn("ODBC;Driver={PostgreSQL Unicode};Server=127.0.0.1;Port=1;Database=x;");
        FAIL() << "nobody listens on port 1";
    } catch (const ErroreDb& e) {
        EXPECT_EQ(e.numero(), ErroriDb::ConnessioneFallita);
    }
}

TEST(ConnessioneTest, SecretsAreRemovedFromTexts)
{
    EXPECT_EQ(TogliSegreti("DSN=x;UID=a;PWD=segreta;Port=1"), "DSN=x;UID=a;PWD=***;Port=1");
    // In a braced ODBC value, "}}" stands for a literal brace, so the whole value up to the
    // closing brace becomes *** and the trailing ';' stays.
    EXPECT_EQ(TogliSegreti("Driver={x};pwd={se;gr}}eta};"), "Driver={x};pwd=***;");
    // The key is matched as "Password" too, and the spaces around '=' are kept.
    EXPECT_EQ(TogliSegreti("Password = abc"), "Password = ***");
    // The constructor itself masks the text it receives.
    const ErroreDb e(ErroriDb::LoginRifiutato, "connessione DSN=x;PWD=abc non riuscita");
    EXPECT_FALSE(e.descrizione().contains("abc"));
}

} // namespace

namespace {

TEST(DbAziendaTest, TheCompanyConnectionOfTheModuleStateNeverOutlivesItsDatabase)
{
    // Each DbAzienda built makes mainPakrel::ggConnessione point at its own GestConn, so after b
    // is made the global points at b.
    auto a = std::make_unique<testsupport::DbAzienda>();
    EXPECT_EQ(mainPakrel::ggConnessione, a->gc());
    // SQLite with false gives the schema with no demo rows, as the count of 0 checks.
    auto b = std::make_unique<testsupport::DbAzienda>(testsupport::MotoreTest::Sqlite, false);
    EXPECT_EQ(mainPakrel::ggConnessione, b->gc());
    EXPECT_EQ(b->gc()->LeggiValore(b->conn(), "Select count(*) from Articoli").toInt(), 0) << "schema only";
    // a is destroyed first although b holds the global. Once both are gone, the pointer is null
    // and the name empty, so nothing refers to a destroyed GestConn.
    a.reset(); // not in the order they were made
    b.reset();
    EXPECT_EQ(mainPakrel::ggConnessione, nullptr);
    EXPECT_TRUE(mainPakrel::gsNomeConn.isEmpty());
}

} // namespace
