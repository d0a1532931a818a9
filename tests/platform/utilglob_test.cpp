/*
 * Checks the UtilGlob helpers against tables of inputs and expected outputs: Italian number
 * parsing into doubles, whole numbers and exact Importo amounts, emptiness by kind, SQL literals,
 * number masks for writing and stripping, rounding, text splitting and replacing, dates, paths,
 * command-line switches, INI reads and the database repair check. Most tests loop over a local
 * Caso table and tag each failure with its input, so one failing row does not hide the others. The
 * SQLite and INI tests work inside a QTemporaryDir so each run starts from fresh files. The SQLite
 * tests register a connection under a new UUID name and remove it only after the inner block has
 * destroyed every QSqlDatabase and QSqlQuery that uses it.
 */
#include "platform/fileini.h"
#include "platform/utilglob.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

using namespace UtilGlob;

namespace {

// Reads a UTF-8 literal into a QString, so rows holding characters such as § or € compare equal to
// the text the helpers return.
QString S(const char* t) { return QString::fromUtf8(t); }

} // namespace

// ----------------------------------------------------------------- numbers

TEST(UtilGlobValNum, ItalianTexts)
{
    struct Caso { const char* testo; double atteso; };
    // A point separates thousands only when every group after it has exactly three digits and the
    // first group does not start with 0, so 1.234 is 1234. Otherwise it is a decimal point, so
    // 12.5, 1234.5678 and 0.500 are decimals. Text that is not a whole number gives 0, never a
    // partial read, so 12a and 1e5 both give 0.
    const Caso casi[] = {
        {"", 0},           {"   ", 0},           {"12", 12},          {" 7 ", 7},
        {"12,5", 12.5},    {"1.234,56", 1234.56}, {"-1.234.567,891", -1234567.891},
        {",5", 0.5},       {"-,5", -0.5},       {"+3", 3},           {"- 4", -4},
        {"1.234", 1234},   {"1.234.567", 1234567},
        // not Italian groups: the point can only be a decimal point
        {"12.5", 12.5},    {"1.23", 1.23},      {"1234.5678", 1234.5678},
        // not numbers at all
        {"abc", 0},        {"12a", 0},          {"1,2,3", 0},        {"1.2.3", 0},
        {"1e5", 0},        {"1..2", 0},         {"12.34,5", 0},      {"-", 0},
        {"0x1F", 0},       {"1 234", 0},
        // a first group starting with 0 is no grouping: "0.500" kg is half a kg
        {"0.500", 0.5},    {"-0.250", -0.25},   {"00.100", 0.1},     {"0.500,5", 0},
    };
    for (const auto& c : casi)
        EXPECT_DOUBLE_EQ(ValNum(S(c.testo)), c.atteso) << c.testo;
}

TEST(UtilGlobValNum, FieldValuesKeepTheirNumber)
{
    // Each variant is read by its own kind. A null gives 0 and a text goes through the Italian
    // parse. A stored Importo is read from its exact raw value, where 12345 ten-thousandths is
    // 1.2345, and a date is not a number, so it gives 0.
    EXPECT_DOUBLE_EQ(ValNum(QVariant()), 0.0);
    EXPECT_DOUBLE_EQ(ValNum(QVariant(3.25)), 3.25);
    EXPECT_DOUBLE_EQ(ValNum(QVariant(qlonglong(-7))), -7.0);
    EXPECT_DOUBLE_EQ(ValNum(QVariant(QStringLiteral("1.000,5"))), 1000.5);
    EXPECT_DOUBLE_EQ(ValNum(QVariant::fromValue(Importo::daGrezzo(12345))), 1.2345);
    EXPECT_DOUBLE_EQ(ValNum(QVariant(QDate(2026, 1, 1))), 0.0);
}

TEST(UtilGlobValNum, WholeNumbersRoundHalvesAwayAndClamp)
{
    struct Caso { const char* testo; int intero; long lungo; };
    // ValInt and ValLong round halves away from zero, so 2,5 gives 3 and -2,5 gives -3. Past the
    // range of int the result is clamped to INT_MAX or INT_MIN instead of wrapping, while the long
    // row expects the full 99.999.999.999.
    const Caso casi[] = {
        {"2,5", 3, 3},       {"-2,5", -3, -3},    {"7,49", 7, 7},      {"7,5", 8, 8},
        {"", 0, 0},          {"abc", 0, 0},       {"1.234", 1234, 1234},
        {"99.999.999.999", INT_MAX, 99999999999L}, {"-99.999.999.999", INT_MIN, -99999999999L},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(ValInt(S(c.testo)), c.intero) << c.testo;
        EXPECT_EQ(ValLong(S(c.testo)), c.lungo) << c.testo;
    }
    // 2,675 kept as the double 2.67499999... still rounds as written
    EXPECT_EQ(ValInt(QVariant(2.5)), 3);
    EXPECT_EQ(ValLong(QVariant(qlonglong(5000000000LL))), 5000000000L);
    EXPECT_FLOAT_EQ(ValSingle(S("0,1")), 0.1f);
}

TEST(UtilGlobValNum, AmountsAreExact)
{
    struct Caso { const char* testo; std::int64_t grezzo; };
    // Amounts keep four decimals and round the fifth half away from zero: 0,00005 is raw 1,
    // -0,00005 is raw -1 and 0,00004 is 0. A point is read by the same rule as in ValNum, so 12.5
    // is raw 125000 and 0.500 is raw 5000.
    const Caso casi[] = {
        {"1.234.567,8912", 12345678912LL}, {"0,1", 1000},  {"-0,01", -100},
        {"0,00005", 1},  {"-0,00005", -1}, {"0,00004", 0}, {"", 0},  {"abc", 0},
        {"12.5", 125000},  {"0.500", 5000},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ValImporto(S(c.testo)).grezzo(), c.grezzo) << c.testo;
    // 0,1 + 0,2 read from texts is exactly 0,3
    EXPECT_EQ(ValImporto(S("0,1")) + ValImporto(S("0,2")), ValImporto(S("0,3")));
    // A double argument is cleaned of its binary noise, so 0.1 + 0.2 equals the amount read from
    // the text 0,3.
    EXPECT_EQ(ValImporto(QVariant(0.1 + 0.2)), ValImporto(S("0,3")));
    // too large for the amount type: refused, not wrapped
    EXPECT_EQ(ValImporto(S("999999999999999999")).grezzo(), 0);
}

// --------------------------------------------------------------- emptiness

TEST(UtilGlobVuoto, ByKind)
{
    struct Caso { QVariant valore; int tipo; bool zero; bool atteso; };
    // Each row holds a value, a kind number and the zero flag. For kind 8 only blank text is
    // empty, even with the flag set. For kind 5 the flag makes a zero value (0, 0,00 or 0.0)
    // empty, and text that is no number is empty without it. For kind 7 an impossible date such as
    // 31/02/2026, or a null QDate, is empty.
    const Caso casi[] = {
        {QVariant(), 8, false, true},
        {QVariant(QStringLiteral("")), 8, false, true},
        {QVariant(QStringLiteral("   ")), 8, false, true},
        {QVariant(QStringLiteral(" a ")), 8, false, false},
        {QVariant(QStringLiteral("0")), 8, true, false},
        {QVariant(QStringLiteral("0")), 5, false, false},
        {QVariant(QStringLiteral("0")), 5, true, true},
        {QVariant(QStringLiteral("0,00")), 5, true, true},
        {QVariant(QStringLiteral("0,01")), 5, true, false},
        {QVariant(QStringLiteral("abc")), 5, false, true},
        {QVariant(0.0), 5, true, true},
        {QVariant(0.0), 5, false, false},
        {QVariant(3), 8, true, false},
        {QVariant(QStringLiteral("31/02/2026")), 7, false, true},
        {QVariant(QStringLiteral("12/12/2026")), 7, false, false},
        {QVariant(QDate()), 7, false, true},
        {QVariant(QDate(2026, 12, 12)), 7, false, false},
    };
    for (const auto& c : casi)
        EXPECT_EQ(Vuoto(c.valore, c.tipo, 1, c.zero), c.atteso)
            << c.valore.toString().toStdString() << " tipo " << c.tipo;
    // The one-argument form treats a null QString as empty and any text as not empty.
    EXPECT_TRUE(Vuoto(QString()));
    EXPECT_FALSE(Vuoto("x"));
}

// ------------------------------------------------------------ SQL literals

TEST(UtilGlobValSql, LiteralForms)
{
    struct Caso { QVariant valore; int tipo; const char* atteso; };
    // Text literals double each quote and drop NUL, 0x01, ESC and DEL, while tab, CR, LF and
    // non-ASCII characters stay. Kinds 2 and 3 write whole numbers rounded half away from zero,
    // and 0 for empty or non-numeric text. Kinds 5 and 6 write plain decimals with a point and no
    // exponent, and NaN gives 0. Kind 7 writes a quoted ISO date, with the time only when it is
    // not midnight. Any text that is no valid date, including one carrying SQL, gives Null. Kind 1
    // writes 1 or 0.
    const Caso casi[] = {
        {QVariant(S("Dell'Orto")), 8, "'Dell''Orto'"},
        {QVariant(S("''")), 8, "''''''"},
        {QVariant(S("")), 8, "''"},
        {QVariant(), 8, "''"},
        {QVariant(S("a\tb\r\nc")), 8, "'a\tb\r\nc'"},
        {QVariant(QString(S("a")) + QChar(0) + S("b\x01\x1b" "c\x7f")), 8, "'abc'"},
        {QVariant(S("§ç€")), 8, "'§ç€'"},
        {QVariant(S("12,7")), 2, "13"},
        {QVariant(S("-12,5")), 2, "-13"},
        {QVariant(S("")), 2, "0"},
        {QVariant(S("abc")), 3, "0"},
        {QVariant(qlonglong(5000000000LL)), 3, "5000000000"},
        {QVariant(S("1.234,5")), 5, "1234.5"},
        {QVariant(1e-7), 5, "0.0000001"},
        {QVariant(1e20), 5, "100000000000000000000"},
        {QVariant(-0.1), 5, "-0.1"},
        {QVariant(S("")), 5, "0"},
        {QVariant(std::nan("")), 5, "0"},
        {QVariant(S("1.234,5678")), 6, "1234.5678"},
        {QVariant::fromValue(Importo::daGrezzo(-12345)), 5, "-1.2345"},
        {QVariant(QDate(2026, 12, 12)), 7, "'2026-12-12'"},
        {QVariant(QDateTime(QDate(2026, 12, 12), QTime(10, 30))), 7, "'2026-12-12 10:30:00'"},
        {QVariant(QDateTime(QDate(2026, 12, 12), QTime(0, 0))), 7, "'2026-12-12'"},
        {QVariant(S("12/12/2026")), 7, "'2026-12-12'"},
        {QVariant(S("1/2/26")), 7, "'2026-02-01'"},
        {QVariant(S("12/12/2026 10:30")), 7, "'2026-12-12 10:30:00'"},
        {QVariant(S("2026-12-12")), 7, "'2026-12-12'"},
        {QVariant(S("")), 7, "Null"},
        {QVariant(), 7, "Null"},
        {QVariant(QDate()), 7, "Null"},
        {QVariant(S("31/02/2026")), 7, "Null"},
        {QVariant(S("x'; DROP TABLE t; --")), 7, "Null"},
        {QVariant(true), 1, "1"},
        {QVariant(S("S")), 1, "1"},
        {QVariant(S("N")), 1, "0"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ValSql(c.valore, c.tipo), S(c.atteso)) << c.valore.toString().toStdString() << " tipo " << c.tipo;

    // the typed overloads give the same literals
    EXPECT_EQ(ValSql(12, TipoIntero), S("12"));
    EXPECT_EQ(ValSql(12L, TipoLong), S("12"));
    EXPECT_EQ(ValSql(0.5, TipoDouble), S("0.5"));
    EXPECT_EQ(ValSql("Dell'Orto", TipoTesto), S("'Dell''Orto'"));
    EXPECT_EQ(ValSql(QDate(2026, 1, 2)), S("'2026-01-02'"));
    EXPECT_EQ(ValSql(Importo::daGrezzo(15)), S("0.0015"));
    // An Importo is written from its raw value, so 15 is 0.0015. With an integer kind it is
    // rounded first: raw 25000 is 2,5, which gives 3.
    EXPECT_EQ(ValSql(Importo::daGrezzo(25000), TipoIntero), S("3"));
}

// The literals, appended to real statements, store and find exactly the
// value given, whatever characters it holds.
TEST(UtilGlobValSql, LiteralsRoundTripThroughSqlite)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A UUID connection name keeps this connection apart from the default one and from other
    // tests. removeDatabase runs after the inner block, so no QSqlDatabase copy is alive when it
    // does.
    const QString nome = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(dir.filePath(QStringLiteral("t.db")));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(S("CREATE TABLE Clienti (Nome TEXT, Fido NUMERIC, Num INTEGER, Data TEXT)")));
        // The texts hold a quote, an attempt to close the quote and drop the table, a lone quote,
        // symbols with double quotes, and a CR LF pair. Each must be stored and found as plain
        // data.
        const QString testi[] = {S("Dell'Orto"), S("x'); DROP TABLE Clienti; --"), S("'"), S("§ç°@^ € \"virgolette\""),
                                 S("riga1\r\nriga2")};
        int n = 0;
        for (const QString& t : testi) {
            ++n;
            // The counter n sets both Num and the day of the date, so the five rows get 1 to 5
            // December 2026 and the date count below has a known answer.
            const QString sql = S("INSERT INTO Clienti VALUES (") + ValSql(t, TipoTesto) + S(", ") +
                                ValSql(S("1.234,56"), TipoDouble) + S(", ") + ValSql(n, TipoLong) + S(", ") +
                                ValSql(QDate(2026, 12, n), TipoData) + S(")");
            ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
        }
        for (const QString& t : testi) {
            // Finding each text through its own literal in WHERE, with exactly one matching row,
            // checks the quoting in both directions. Fido shows that the Italian 1.234,56 was
            // stored as the number 1234.56.
            ASSERT_TRUE(q.exec(S("SELECT Nome, Fido, Data FROM Clienti WHERE Nome = ") + ValSql(t, TipoTesto)));
            ASSERT_TRUE(q.next()) << t.toStdString();
            EXPECT_EQ(q.value(0).toString(), t);
            EXPECT_DOUBLE_EQ(q.value(1).toDouble(), 1234.56);
            EXPECT_FALSE(q.next());
        }
        // Data is a TEXT column, so <= compares ISO strings. The text 03/12/2026 becomes
        // 2026-12-03 and matches the rows for days 1 to 3, which gives 3; the count also shows
        // that no text dropped the table.
        ASSERT_TRUE(q.exec(S("SELECT COUNT(*) FROM Clienti WHERE Data <= ") + ValSql(S("03/12/2026"), TipoData)));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 3);
        // finish releases the result set before close, so the connection holds no open statement
        // when it is closed.
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

// ------------------------------------------------------------ number masks

TEST(UtilGlobMasks, CreaFormatoWritesNumbers)
{
    struct Caso { double valore; int dec; const char* maschInt; const char* carDec; const char* atteso; };
    // The arguments are the value, the decimals, an empty placeholder, false to write the number,
    // the integer mask, 0, an empty text and the decimal character. With 0 the decimals are always
    // written; with ^ trailing zeros and an all-zero fraction are dropped. A zero under #,### is
    // empty text. Under #,##^ a zero gives 0,00 only with fixed decimals, and empty text
    // otherwise.
    const Caso casi[] = {
        {1234.5, 2, "#,##0", "0", "1.234,50"},
        {1234.5, 2, "#,##0", "^", "1.234,5"},
        {1234, 2, "#,##0", "^", "1.234"},
        {1234567.891, 2, "#,##0", "0", "1.234.567,89"},
        {-1234567.891, 2, "#,##0", "0", "-1.234.567,89"},
        {123, 0, "#,##0", "0", "123"},
        {0, 2, "#,##0", "0", "0,00"},
        {0, 2, "#,##0", "^", "0"},
        {0.5, 2, "#,##0", "^", "0,5"},
        {0, 2, "#,###", "0", ""},
        {0, 0, "#,###", "^", ""},
        {0.5, 2, "#,###", "^", "0,5"},
        {0.004, 2, "#,###", "^", ""},
        {1234.5, 3, "#,###", "^", "1.234,5"},
        {0, 2, "#,##^", "0", "0,00"},
        {0, 2, "#,##^", "^", ""},
        {0, 0, "#,##^", "0", ""},
        {98765.4, 2, "#,##^", "0", "98.765,40"},
        {1.005, 2, "#,##0", "0", "1,01"},
        {2.675, 2, "#,##0", "0", "2,68"},
        {-2.675, 2, "#,##0", "0", "-2,68"},
        {999.995, 2, "#,##0", "0", "1.000,00"},
        {-0.001, 2, "#,##0", "0", "0,00"},
        {0.1 + 0.2, 2, "#,##0", "0", "0,30"},
        {1.5, 0, "#,##0", "0", "2"},
        {2.5, 0, "#,##0", "0", "3"},
        {12.3456789, 6, "#,##0", "^", "12,345679"},
    };
    // Rounding follows the decimal text, half away from zero, so 1.005 and ±2.675 move up in
    // magnitude even though their doubles lie just below the half. A carry rewrites the groups, so
    // 999.995 is 1.000,00, and a value that rounds to zero loses its sign, so -0.001 is 0,00.
    for (const auto& c : casi)
        EXPECT_EQ(CreaFormato(c.valore, c.dec, QString(), false, S(c.maschInt), 0, QString(), S(c.carDec)),
                  S(c.atteso))
            << c.valore << " " << c.dec << " " << c.maschInt << " " << c.carDec;
}

TEST(UtilGlobMasks, MaskOnly)
{
    struct Caso { int dec; const char* segnaposto; const char* maschInt; const char* carDec; const char* maschera; };
    // With the fourth argument true, CreaFormato returns the mask instead of a number. The mask is
    // the integer mask, then, when there are decimals, a point and one decimal character per
    // decimal. In these rows the placeholder does not change the result.
    const Caso casi[] = {
        {0, "", "#,##0", "0", "#,##0"},      {2, "#", "#,###", "^", "#,###.^^"},
        {3, "", "#,##0", "^", "#,##0.^^^"},  {2, "0", "#,##0", "^", "#,##0.^^"},
        {4, "", "#,##^", "0", "#,##^.0000"},
    };
    for (const auto& c : casi) {
        const QString m = CreaFormato(0.0, c.dec, S(c.segnaposto), true, S(c.maschInt), 0, QString(), S(c.carDec));
        EXPECT_EQ(m, S(c.maschera));
    }
    // the masks the company parameters keep, read back by Formatta
    EXPECT_EQ(Formatta(-1234.567, S("#,###.^^")), S("-1.234,57"));
    EXPECT_EQ(Formatta(0.0, S("#,###.^^")), S(""));
    EXPECT_EQ(Formatta(0.0, S("#,##^.0000")), S("0,0000"));
    EXPECT_EQ(Formatta(7.1, S("#,##0.^^^")), S("7,1"));
}

TEST(UtilGlobMasks, FormattaWithMasksOfTheWindows)
{
    struct Caso { QVariant valore; const char* maschera; const char* atteso; };
    // Text that is no number comes back unchanged, and a null gives 0,00. Conto splits the digits
    // as two, two and the rest, joined by hyphens, in any letter case, and first trims blanks and
    // removes existing hyphens. 000 pads to three digits with the sign before the padding. #,000
    // groups, pads and rounds 7.4 to 007, and #### writes no separators and turns 0 into empty
    // text.
    const Caso casi[] = {
        {QVariant(20.0), "#,###.^^^", "20"},
        {QVariant(4.125), "#,###.^^^", "4,125"},
        {QVariant(1936.27), "#,###.^^^^^^", "1.936,27"},
        {QVariant(1.23456789), "#,###.^^^^^^", "1,234568"},
        {QVariant(S("1234,5")), "#,##0.00", "1.234,50"},
        {QVariant(S("abc")), "#,##0.00", "abc"},
        {QVariant(), "#,##0.00", "0,00"},
        {QVariant(qlonglong(1234567)), "#,##0", "1.234.567"},
        {QVariant::fromValue(Importo::daGrezzo(12345678912LL)), "#,##0.00", "1.234.567,89"},
        {QVariant::fromValue(Importo::daGrezzo(5)), "#,##0.000", "0,001"},
        {QVariant::fromValue(Importo::daGrezzo(-5)), "#,##0.000", "-0,001"},
        {QVariant::fromValue(Importo::daGrezzo(12345)), "#,##0.000000", "1,234500"},
        {QVariant(QDate(2026, 2, 1)), "dd/mm/yyyy", "01/02/2026"},
        {QVariant(S("0102123")), "Conto", "01-02-123"},
        {QVariant(S("0102123")), "conto", "01-02-123"},
        {QVariant(S("01")), "Conto", "01"},
        {QVariant(S("0102")), "Conto", "01-02"},
        {QVariant(S("01021")), "Conto", "01-02-1"},
        {QVariant(S(" 01-02-123 ")), "Conto", "01-02-123"},
        {QVariant(S("")), "Conto", ""},
        {QVariant(), "Conto", ""},
        // page numbers "000": three digits with leading zeros, more from 1000
        {QVariant(5), "000", "005"},
        {QVariant(0), "000", "000"},
        {QVariant(1234), "000", "1234"},
        {QVariant(-5.0), "000", "-005"},
        {QVariant(7.4), "#,000", "007"},
        {QVariant(1234567), "#,000", "1.234.567"},
        // "####": a whole number without separators, 0 as an empty text
        {QVariant(2026), "####", "2026"},
        {QVariant(0), "####", ""},
    };
    for (const auto& c : casi)
        EXPECT_EQ(Formatta(c.valore, S(c.maschera)), S(c.atteso)) << c.valore.toString().toStdString() << " "
                                                                   << c.maschera;
    // an amount is formatted from its exact value, not through a double
    EXPECT_EQ(Formatta(Importo::daGrezzo(10050), S("#,##0.00")), S("1,01"));
    // FormatoNumero also starts from the exact raw value: -10050 is -1,005, which rounds away from
    // zero to -1,01.
    EXPECT_EQ(FormatoNumero(Importo::daGrezzo(-10050), 2, S("#,##0"), S("0")), S("-1,01"));
}

TEST(UtilGlobMasks, FormattedNumbersReadBackRounded)
{
    // Each value is written at 0 to 6 decimals with both decimal characters, then read back with
    // ValNum. It must equal rule A at the same decimals, which binds the writer, the reader and
    // Arrotonda together, including the half cases 0.005, 1.005 and 2.675.
    const double valori[] = {0.0, 0.005, 1.005, -1.005, 2.675, 1234567.8951, -999.9949, 0.1 + 0.2, 4.975};
    for (const double v : valori)
        for (int dec = 0; dec <= 6; ++dec)
            for (const char* carDec : {"0", "^"}) {
                const QString t = CreaFormato(v, dec, QString(), false, S("#,##0"), 0, QString(), S(carDec));
                EXPECT_DOUBLE_EQ(ValNum(t), Arrotonda(v, S("A"), 1, -dec)) << v << " " << dec << " " << carDec;
            }
}

TEST(UtilGlobMasks, TogliFormato)
{
    struct Caso { const char* testo; const char* maschera; const char* atteso; };
    // TogliFormato removes group points and Conto hyphens but keeps the comma, so the result is
    // still Italian text. A leading comma gets a 0 in front, blanks are trimmed, and text that is
    // no formatted number is returned unchanged.
    const Caso casi[] = {
        {"01-02-123", "Conto", "0102123"}, {"0102123", "Conto", "0102123"}, {"", "Conto", ""},
        {"1.234,50", "#,##0.00", "1234,50"}, {"-1.234.567", "#,##0", "-1234567"},
        {" 12 ", "#,##0", "12"}, {",5", "#,##0.^^", "0,5"}, {"abc", "#,##0", "abc"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(TogliFormato(S(c.testo), S(c.maschera)), S(c.atteso)) << c.testo;
    // Field values that are numbers keep their decimals: 1,234 is not 1234.
    EXPECT_EQ(TogliFormato(QVariant(1.234), S("#,##0.000")), S("1,234"));
    // Numbers held in a variant are written with a comma and no trailing zeros, whatever decimals
    // the mask has, and a null gives empty text.
    EXPECT_EQ(TogliFormato(QVariant(-1234.5), S("#,##0.00")), S("-1234,5"));
    EXPECT_EQ(TogliFormato(QVariant::fromValue(Importo::daGrezzo(12340)), S("#,##0.000")), S("1,234"));
    EXPECT_EQ(TogliFormato(QVariant(qlonglong(1234)), S("#,##0")), S("1234"));
    EXPECT_EQ(TogliFormato(QVariant(), S("#,##0")), S(""));
}

// ---------------------------------------------------------------- rounding

TEST(UtilGlobArrotonda, LayerOverTheRoundingRules)
{
    // exponent omitted: a multiple of the step itself
    EXPECT_DOUBLE_EQ(Arrotonda(1.12, S("A"), 0.05), 1.1);
    EXPECT_DOUBLE_EQ(Arrotonda(1234.0, S("S"), 10), 1240.0);
    // With only a value, Arrotonda rounds to a whole number by rule A, so 2.5 gives 3.
    EXPECT_DOUBLE_EQ(Arrotonda(2.5), 3.0);
    EXPECT_DOUBLE_EQ(Arrotonda(1.005, S("A"), 1, -2), 1.01);
    EXPECT_DOUBLE_EQ(ArrotDecimali(1.005, 2), 1.01);
    // A negative count of decimals rounds to tens, hundreds and so on: -2 puts 1250 on hundreds,
    // and the half goes up to 1300.
    EXPECT_DOUBLE_EQ(ArrotDecimali(1250.0, -2), 1300.0);
    // 0 decimals: a quantity of 0,3 is still there; noise of sums is not
    EXPECT_DOUBLE_EQ(ArrotDecimali(0.3, 0), 0.3);
    EXPECT_DOUBLE_EQ(ArrotDecimali(0.1 + 0.2 - 0.3, 0), 0.0);

    // the amount overload gives the same result, exactly
    struct Caso { std::int64_t grezzo; const char* modo; double passo; std::optional<int> esp; std::int64_t atteso; };
    const Caso casi[] = {
        {10050, "A", 1, -2, 10100},    {-10050, "A", 1, -2, -10100},
        {10010, "S", 1, -2, 10100},    {-10010, "S", 1, -2, -10000},
        {10090, "I", 1, -2, 10000},    {-10010, "I", 1, -2, -10100},
        {10090, "T", 1, -2, 10000},    {-10090, "T", 1, -2, -10000},
        {11200, "A", 0.05, std::nullopt, 11000}, {12340000, "S", 10, std::nullopt, 12400000},
    };
    for (const auto& c : casi) {
        const Importo r = Arrotonda(Importo::daGrezzo(c.grezzo), S(c.modo), c.passo, c.esp);
        EXPECT_EQ(r.grezzo(), c.atteso) << c.grezzo << " " << c.modo;
        // The double overload must give the same value as the exact one for every row.
        EXPECT_DOUBLE_EQ(Arrotonda(Importo::daGrezzo(c.grezzo).aDouble(), S(c.modo), c.passo, c.esp), r.aDouble());
        // "T" never gives more than "A"
        const Importo a = Arrotonda(Importo::daGrezzo(c.grezzo), S("A"), c.passo, c.esp);
        const Importo t = Arrotonda(Importo::daGrezzo(c.grezzo), S("T"), c.passo, c.esp);
        EXPECT_LE(t.assoluto(), a.assoluto());
    }
}

TEST(UtilGlobArithmetic, MassimoMinimoDividi)
{
    EXPECT_EQ(Massimo(3, 7), 7);
    EXPECT_EQ(Minimo(3, 7, -2, 5), -2);
    EXPECT_DOUBLE_EQ(Massimo(1, 2.5), 2.5);
    // a signed and an unsigned whole number: compared as numbers
    const std::size_t righe = 5;
    // Comparing an int with a size_t works on their values as numbers, so -1 stays the minimum
    // instead of becoming a huge unsigned value.
    EXPECT_EQ(Minimo(-1, righe), -1);
    EXPECT_EQ(Massimo(-1, righe), 5);
    EXPECT_DOUBLE_EQ(Minimo(1024.0 / 800.0, 768.0 / 600.0), 1.28);
    EXPECT_EQ(Massimo(Importo::daGrezzo(-1), Importo()), Importo());
    EXPECT_EQ(Minimo(Importo::daGrezzo(-1), Importo()), Importo::daGrezzo(-1));
    EXPECT_DOUBLE_EQ(Dividi(Importo::daIntero(100), Importo::daIntero(400)), 0.25);
    // Dividi gives 0 for a zero divisor, for amounts and doubles alike, instead of an infinity or
    // NaN.
    EXPECT_DOUBLE_EQ(Dividi(Importo::daIntero(100), Importo()), 0.0);
    EXPECT_DOUBLE_EQ(Dividi(1.0, 0.0), 0.0);
    // 10000 / 300 is 33.333…, which rule A at three decimals gives as 33.333.
    EXPECT_DOUBLE_EQ(Arrotonda(Dividi(Importo::daIntero(100 * 100), Importo::daIntero(300)), S("A"), 1, -3), 33.333);
}

// ------------------------------------------------------------------- text

TEST(UtilGlobText, SpezzaSostituisciCerca)
{
    struct CasoSpezza { const char* testo; const char* sep; int n; const char* ultimo; };
    // Spezza fills parti from index 1, leaves index 0 empty and returns the number of pieces. An
    // empty text gives 0 pieces. Empty pieces between or after separators count, so a++b is 3 and
    // a;b; is 3 with an empty last piece, and a separator may be longer than one character.
    const CasoSpezza spezza[] = {
        {"10+5+2", "+", 3, "2"}, {"10", "+", 1, "10"}, {"", "+", 0, ""}, {"a++b", "+", 3, "b"},
        {"a;b;", ";", 3, ""},    {"a - b", " - ", 2, "b"},
    };
    for (const auto& c : spezza) {
        QStringList parti;
        EXPECT_EQ(Spezza(S(c.testo), S(c.sep), parti), c.n) << c.testo;
        ASSERT_EQ(parti.size(), c.n + 1) << c.testo;
        EXPECT_TRUE(parti[0].isEmpty());
        if (c.n > 0) {
            EXPECT_EQ(parti[c.n], S(c.ultimo)) << c.testo;
        }
    }
    QStringList p;
    Spezza(S("10+5+2"), S("+"), p);
    EXPECT_EQ(p[1], S("10"));

    EXPECT_EQ(Sostituisci(S("a.b.c"), S("."), S(",")), S("a,b,c"));
    // Matching is case-sensitive by default. The fourth argument is a 1-based start, so 2 skips
    // the first ab, and the fifth turns on case-insensitive matching. An empty search text changes
    // nothing, and replacements are not searched again, so aaa with a replaced by aa gives six a.
    EXPECT_EQ(Sostituisci(S("Ab ab AB"), S("ab"), S("x")), S("Ab x AB"));
    EXPECT_EQ(Sostituisci(S("Ab ab AB"), S("ab"), S("x"), 1, 1), S("x x x"));
    EXPECT_EQ(Sostituisci(S("ab ab"), S("ab"), S("x"), 2), S("ab x"));
    EXPECT_EQ(Sostituisci(S("abc"), S(""), S("x")), S("abc"));
    EXPECT_EQ(Sostituisci(S("aaa"), S("a"), S("aa")), S("aaaaaa"));

    // CercaIndietro gives the 1-based position of the last match: 4 for the backslash before
    // c.txt. It gives 0 when nothing matches or the search text is empty.
    EXPECT_EQ(CercaIndietro(S("a\\b\\c.txt"), S("\\")), 4);
    EXPECT_EQ(CercaIndietro(S("abc"), S("x")), 0);
    EXPECT_EQ(CercaIndietro(S("abc"), S("")), 0);

    // InLista compares trimmed items without case by default, and 0 as the last argument makes
    // case count. Part of an item does not match, and an empty value does not match an empty item.
    EXPECT_TRUE(InLista(S("mario"), S("Luca; MARIO ;anna")));
    EXPECT_FALSE(InLista(S("mario"), S("Luca; MARIO ;anna"), S(";"), 0));
    EXPECT_FALSE(InLista(S("mar"), S("mario;anna")));
    EXPECT_FALSE(InLista(S(""), S("a;;b")));
}

// ------------------------------------------------------------------- dates

TEST(UtilGlobDates, ValDataCreaDataFineMese)
{
    struct Caso { const char* testo; QDate atteso; };
    // ValData reads day, month and year with /, - or . between them, six or eight digits with no
    // separator, and ISO text, ignoring any time. A two-digit year of 29 is 2029 and 30 is 1930.
    // An impossible day, a missing year or a three-digit day gives a null QDate.
    const Caso casi[] = {
        {"12/12/2026", QDate(2026, 12, 12)}, {"1/2/26", QDate(2026, 2, 1)},  {"01-02-1999", QDate(1999, 2, 1)},
        {"01.02.30", QDate(1930, 2, 1)},     {"010229", QDate(2029, 2, 1)},  {"01022026", QDate(2026, 2, 1)},
        {"2026-02-01", QDate(2026, 2, 1)},   {"2026-02-01T10:00:00", QDate(2026, 2, 1)},
        {"12/12/2026 10:30", QDate(2026, 12, 12)},
        {"31/02/2026", QDate()},             {"29/02/2025", QDate()},        {"abc", QDate()},
        {"", QDate()},                       {"1/2", QDate()},               {"123/1/2026", QDate()},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ValData(S(c.testo)), c.atteso) << c.testo;
    EXPECT_EQ(ValData(QVariant(QDateTime(QDate(2026, 3, 4), QTime(5, 6)))), QDate(2026, 3, 4));

    // CreaData moves a day past the end of the month back to the month's last day, so 29 February
    // 2025 becomes 28 February. A month out of range gives a null date.
    EXPECT_EQ(CreaData(2025, 2, 29), QDate(2025, 2, 28));
    EXPECT_EQ(CreaData(2024, 2, 29), QDate(2024, 2, 29));
    EXPECT_EQ(CreaData(2026, 13, 1), QDate());
    // FineMese follows leap years and gives a null date for a null date.
    EXPECT_EQ(FineMese(QDate(2024, 2, 10)), QDate(2024, 2, 29));
    EXPECT_EQ(FineMese(QDate(2026, 12, 1)), QDate(2026, 12, 31));
    EXPECT_EQ(FineMese(QDate()), QDate());
}

// ------------------------------------------------------------------- paths

TEST(UtilGlobPaths, FoldersAndMasks)
{
    struct Caso { const char* percorso; const char* cartella; };
    // Both / and backslash paths work. A root keeps its separator, and a bare name or empty text
    // gives an empty folder.
    const Caso casi[] = {
        {"/home/ut/file.txt", "/home/ut"}, {"C:\\Dati\\ord.txt", "C:\\Dati"}, {"C:\\ord.txt", "C:\\"},
        {"/file.txt", "/"},                {"file.txt", ""},                   {"", ""},
    };
    for (const auto& c : casi)
        EXPECT_EQ(DirDaPath(S(c.percorso)), S(c.cartella)) << c.percorso;
    // PathMaschera appends the separator the folder already uses, with *.* as the default mask,
    // and does not double a trailing separator. An empty folder gives the mask alone.
    EXPECT_EQ(PathMaschera(S("/home/ut")), S("/home/ut/*.*"));
    EXPECT_EQ(PathMaschera(S("/home/ut/"), S("*.txt")), S("/home/ut/*.txt"));
    EXPECT_EQ(PathMaschera(S("C:\\Dati")), S("C:\\Dati\\*.*"));
    EXPECT_EQ(PathMaschera(S("")), S("*.*"));
    // ComponiPath joins folder, subfolder and file with single slashes whatever slashes they
    // carry. An empty file name gives the folder path.
    EXPECT_EQ(ComponiPath(S(""), S("/srv"), S("immagini")), S("/srv/immagini"));
    EXPECT_EQ(ComponiPath(S("a.jpg"), S("/srv/"), S("/immagini/")), S("/srv/immagini/a.jpg"));
    EXPECT_EQ(SepDecimale(), S(","));
}

// ------------------------------------------------------------- switches

TEST(UtilGlobSwitch, CommandLinesWithBlanks)
{
    struct Caso { const char* riga; const char* nome; const char* atteso; };
    // The value runs up to the next blank that is followed by a slash, so inner blanks, drive
    // colons and slashes inside a value stay. The name matches without case and = works like :.
    // Quotes protect a /, and only the first occurrence counts. PX is not P, and x/P:1 is no
    // switch. A switch with no value, such as RO, returns itself as written.
    const Caso casi[] = {
        {"/M:menu1 /P:ORD 2026 15 /F:frmOrvTest", "M", "menu1"},
        {"/M:menu1 /P:ORD 2026 15 /F:frmOrvTest", "P", "ORD 2026 15"},
        {"/M:menu1 /P:ORD 2026 15 /F:frmOrvTest", "F", "frmOrvTest"},
        {"/M:menu1 /P:ORD 2026 15 /F:frmOrvTest", "f", "frmOrvTest"},
        {"/M:menu1 /P:ORD 2026 15 /F:frmOrvTest", "I", ""},
        {"/P:ORD  doppio  blank /RO", "P", "ORD  doppio  blank"},
        {"/P:ORD /RO", "RO", "/RO"},
        {"/ro", "RO", "/ro"},
        {"/H:C:\\Aiuto dir\\pakrel.chm /RO", "H", "C:\\Aiuto dir\\pakrel.chm"},
        {"/H:C:\\Aiuto dir\\pakrel.chm /RO", "RO", "/RO"},
        {"/I:/home/ut/ini varie/tolvek.ini /M:1", "I", "/home/ut/ini varie/tolvek.ini"},
        {"/P:\"a /F:b\" /F:c", "P", "a /F:b"},
        {"/P:\"a /F:b\" /F:c", "F", "c"},
        {"/PX:1 /P:2", "P", "2"},
        {"/P=abc", "P", "abc"},
        {"/P: /F:x", "P", ""},
        {"x/P:1", "P", ""},
        {"", "P", ""},
        {"/P:1 /P:2", "P", "1"},
        {"/P:a/b /F:x", "P", "a/b"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ValSwitch(S(c.riga), S(c.nome)), S(c.atteso)) << c.riga << " / " << c.nome;
}

// ------------------------------------------------------------- INI reads

TEST(UtilGlobIni, LeggiIniAndLeggiIniDoppio)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString prg = dir.filePath(S("tolvek.ini"));
    const QString db = dir.filePath(S("db.ini"));
    // The program file holds a key and an empty key. Both files hold Comune/Chiave with different
    // values, to show which file wins.
    ASSERT_TRUE(FileIni::scriviChiave(prg, S("Parametri Generali"), S("NumIni"), S("2")));
    ASSERT_TRUE(FileIni::scriviChiave(prg, S("Ordini"), S("Vuota"), S("")));
    ASSERT_TRUE(FileIni::scriviChiave(prg, S("Comune"), S("Chiave"), S("dal programma")));
    ASSERT_TRUE(FileIni::scriviChiave(db, S("Comune"), S("Chiave"), S("dal database")));
    ASSERT_TRUE(FileIni::scriviChiave(db, S("SoloDb"), S("X"), S("y")));

    QString v;
    // LeggiIni ignores case in section and key names. It returns 1 and the stored value when the
    // key exists, even if empty. It returns 0 and the default when the key, the file or the file
    // name is missing.
    EXPECT_EQ(LeggiIni(S("parametri generali"), S("NUMINI"), S("0"), v, prg), 1);
    EXPECT_EQ(v, S("2"));
    EXPECT_EQ(LeggiIni(S("Ordini"), S("Vuota"), S("def"), v, prg), 1);
    EXPECT_EQ(v, S(""));
    EXPECT_EQ(LeggiIni(S("Ordini"), S("Manca"), S("def"), v, prg), 0);
    EXPECT_EQ(v, S("def"));
    EXPECT_EQ(LeggiIni(S("Ordini"), S("Manca"), S("def"), v, dir.filePath(S("inesistente.ini"))), 0);
    EXPECT_EQ(LeggiIni(S("Ordini"), S("Manca"), S("def"), v, QString()), 0);

    struct Caso { const char* sez; const char* chiave; const char* file2; int esito; const char* valore; };
    const Caso casi[] = {
        {"Comune", "Chiave", "db", 1, "dal programma"},
        {"SoloDb", "X", "db", 2, "y"},
        {"SoloDb", "Manca", "db", 0, "def"},
        {"SoloDb", "X", "", 0, "def"},
    };
    // LeggiIniDoppio returns 1 when the program file has the key, which wins over the second file,
    // and 2 when only the second file has it. Otherwise it returns 0 with the default, also when
    // no second file is given, and out is overwritten in every case.
    for (const auto& c : casi) {
        QString out = S("prima");
        EXPECT_EQ(LeggiIniDoppio(S(c.sez), S(c.chiave), S("def"), out, prg, *c.file2 ? db : QString()), c.esito)
            << c.sez << "/" << c.chiave;
        EXPECT_EQ(out, S(c.valore));
    }
}

// --------------------------------------------------------- database repair

TEST(UtilGlobRiparaDb, SoundSqliteFileAndOtherFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(S("azienda.db"));
    const QString nome = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(S("CREATE TABLE T (A INTEGER PRIMARY KEY, B TEXT)")));
        ASSERT_TRUE(q.exec(S("CREATE INDEX IB ON T (B)")));
        ASSERT_TRUE(q.exec(S("INSERT INTO T (B) VALUES ('x')")));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
    // A sound SQLite file with a table, an index and a row gives 0. The connection is removed
    // first so the file is not held open.
    EXPECT_EQ(RiparaDb(file), 0);

    const QString testo = dir.filePath(S("non_db.txt"));
    QFile f(testo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("non sono un database");
    f.close();
    // A file that is not a SQLite database, or a missing file, gives -1. The text file's bytes
    // must then be unchanged.
    EXPECT_EQ(RiparaDb(testo), -1);
    EXPECT_EQ(RiparaDb(dir.filePath(S("manca.db"))), -1);
    // the text file is not touched
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("non sono un database"));
}
