// One statement, two engines: every helper of SqlPortabile gives the same
// answer on SQLite and on PostgreSQL, on the demo company's rows.
#include "platform/gestconn.h"
#include "platform/recdat.h"
#include "platform/sqlportabile.h"
#include "platform/utilglob.h"
#include "support/db_fixture.h"

using testsupport::DbTest;
namespace S = SqlPortabile;

namespace {

class SqlPortabileTest : public DbTest {
protected:
    // Evaluates an expression on one row, by default DELL'ORTO-01 (its apostrophe doubled inside
    // the SQL literal). It returns the raw QVariant, so each caller picks toString or toInt.
    QVariant valore(const QString& espressione, const QString& dove = "Articolo = 'DELL''ORTO-01'") const
    {
        return gc()->LeggiValore(conn(), QStringLiteral("Select %1 from Articoli where %2").arg(espressione, dove));
    }
    int conta(const QString& condizione) const
    {
        return gc()->LeggiValore(conn(), QStringLiteral("Select count(*) from Articoli where %1").arg(condizione)).toInt();
    }
};

TEST_P(SqlPortabileTest, TheCompanyEngineIsTheOneOfTheConnection)
{
    EXPECT_EQ(S::MotoreAzienda(), postgres() ? Motore::Postgres : Motore::Sqlite);
    // With no connection manager, MotoreDi answers Sqlite.
    EXPECT_EQ(S::MotoreDi(nullptr, "x"), Motore::Sqlite);
}

TEST_P(SqlPortabileTest, TextFunctionsAgree)
{
    struct Caso {
        QString espressione;
        QString atteso;
    };
    const Caso casi[] = {
        {S::Concatena({"Articolo", "' - '", "Descrizione"}), "DELL'ORTO-01 - Cassetta attrezzi Dell'Orto"},
        {S::Concatena({"ArtRAEE", "'x'"}), "x"}, // a Null part counts as empty
        // Numbers and dates join as their text, as "&" did.
        {S::Concatena({"Articolo", "'/'", "DistBase", "'/'", "DistBase + 10"}), "DELL'ORTO-01/0/10"},
        {S::Concatena({"DistBase", "ArtRAEE"}), "0"},
        {S::Concatena({"'del '", "DataCrea"}), "del 2024-03-01"},
        {S::Se("DistBase = 0", "'semplice'", "'distinta'"), "semplice"},
        {S::Nvl("ArtRAEE", "'nessuno'"), "nessuno"},
        {S::Maiuscolo("Descrizione"), "CASSETTA ATTREZZI DELL'ORTO"},
        {S::Minuscolo("Articolo"), "dell'orto-01"},
        {S::Trim("'  a b  '"), "a b"},
        {S::Sinistra("Articolo", 4), "DELL"},
        {S::Destra("Articolo", 2), "01"},
        {S::Mid("Articolo", 6, 4), "ORTO"},
        // Parts of numbers and dates are parts of their text, as in Mid(...).
        {S::Sinistra("DistBase + 10", 1), "1"},
        {S::Mid("DataCrea", 6, 2), "03"},
        {S::Destra("DataCrea", 2), "01"},
    };
    // Every expression runs on the same row, so this one list checks each engine the fixture is
    // instantiated for.
    for (const Caso& c : casi)
        EXPECT_EQ(valore(c.espressione).toString(), c.atteso) << c.espressione.toStdString();
    // "DELL'ORTO-01" has 12 characters. DistBase + 10 is 10, whose text has 2, so the length is
    // that of the number's text.
    EXPECT_EQ(valore(S::Lunghezza("Articolo")).toInt(), 12);
    EXPECT_EQ(valore(S::Lunghezza("DistBase + 10")).toInt(), 2);
    // EIsNull gives a condition that can be used inside Se.
    EXPECT_EQ(valore(S::Se(S::EIsNull("ArtRAEE"), "1", "0")).toInt(), 1);
}

TEST_P(SqlPortabileTest, ComputedTextsCompareWithoutRegardToCase)
{
    // The stored codes are upper case, yet the lower-case literals match: comparisons of computed
    // text ignore case.
    EXPECT_EQ(conta(S::Sinistra("Articolo", 4) + " = 'viti'"), 1);
    EXPECT_EQ(conta(S::Destra("Articolo", 2) + " = 'm6'"), 1);
    EXPECT_EQ(conta(S::TestoCi(S::Concatena({"ArtGruppo", "'-'"})) + " = 'idro-'"), 4);
    EXPECT_EQ(conta(S::Maiuscolo("Inattivo") + " <> 'S'"), 15);
    // The highest code with a prefix (the import's next article code).
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select max(Articolo) from Articoli where " + S::Sinistra("Articolo", 2) +
                                            " = 'ra'")
                  .toString(),
              "RAEE-R4");
}

TEST_P(SqlPortabileTest, LikeTakesStarsAndKeepsTypedPercentLiteral)
{
    // '*' and '?' become the engine's wildcards.
    EXPECT_EQ(conta(S::Come("Articolo", "r*")), 3);   // RACC-16, RAEE-R4, RUB-12
    EXPECT_EQ(conta(S::Come("Articolo", "*-1?")), 3); // RACC-16, TUBO-16, RUB-12
    EXPECT_EQ(conta(S::Come("Articolo", "dell'orto*")), 1);
    EXPECT_EQ(conta(S::Come("Articolo", "%")), 0) << "a typed % is a percent sign, not a wildcard";
    EXPECT_EQ(conta(S::Come("Descrizione", "*1/2\"*")), 1);
    // The inserted row puts '%' and '_' in the code and a backslash in the description. "*_50%"
    // then matches only this row, so '_' and '%' in a pattern are literal, and the backslash is
    // not an escape.
    gc()->EseguiSql(conn(), "Insert into Articoli (Articolo, Descrizione) values ('SCONTO_50%', 'a\\b')");
    EXPECT_EQ(conta(S::Come("Articolo", "*_50%")), 1);
    EXPECT_EQ(conta(S::Come("Descrizione", "a\\b")), 1);
    // A computed text is matched without regard to case too.
    EXPECT_EQ(conta(S::Come(S::Concatena({"Articolo", "'/x'"}), "viti*/X")), 1);
    // The upper-case pattern still matches the lower-cased column.
    EXPECT_EQ(conta(S::Come("LOWER(Articolo)", "VITI-M?")), 1);
}

TEST_P(SqlPortabileTest, DatePartsTodayAndTopRow)
{
    const QString dove = "Anno = 2026 and NumRif = 1";
    auto testata = [&](const QString& espressione) {
        return gc()->LeggiValore(conn(), QStringLiteral("Select %1 from PakrelTest where %2").arg(espressione, dove));
    };
    EXPECT_EQ(testata(S::Anno("DataRif")).toInt(), 2026);
    EXPECT_EQ(testata(S::Mese("DataRif")).toInt(), 1);
    EXPECT_EQ(testata(S::Giorno("DataRif")).toInt(), 20);
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select count(*) from PakrelTest where " + S::Anno("DataDoc") +
                                            " = 2025 and DataDoc >= " + UtilGlob::ValSql(QDate(2025, 12, 1)))
                  .toInt(),
              1);
    const QVariant oggi = testata(S::Oggi());
    // Only the first 10 characters are parsed for Oggi. For Adesso, the first 19 are parsed after
    // replacing 'T' with a space, so the engines may format the value differently and add
    // fractions or a zone. A 120-second margin absorbs clock and run delays.
    EXPECT_EQ(QDate::fromString(oggi.toString().left(10), Qt::ISODate), QDate::currentDate());
    const QDateTime adesso = QDateTime::fromString(testata(S::Adesso()).toString().left(19).replace('T', ' '),
                                                   "yyyy-MM-dd HH:mm:ss");
    EXPECT_LT(std::abs(adesso.secsTo(QDateTime::currentDateTime())), 120);

    // The highest number of a year: the first row of a descending order.
    const QVariant ultimo = gc()->LeggiValore(
        conn(), "Select NumRif from PakrelTest where Anno = 2026 order by NumRif desc" + S::Limite());
    EXPECT_EQ(ultimo.toInt(), 3);
    RecDat rd;
    QString k;
    // The same suffix works through RecDat: one record, the row with the largest APartireDa not
    // above 25.
    rd.ApriRs(gc(), conn(), k, "Select * from ScontiProvv where APartireDa <= 25 order by APartireDa desc" + S::Limite(),
              false, 4);
    EXPECT_EQ(rd.NumRec(k), 1);
    EXPECT_DOUBLE_EQ(rd.LeggiCampo(k, "PercRidProvv").toDouble(), 25.0);
}

PAKREL_SU_ENTRAMBI_I_MOTORI(SqlPortabileTest);

} // namespace
