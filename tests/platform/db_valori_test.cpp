// Values that must come back exactly as they went in, on SQLite and on
// PostgreSQL: amounts, dates, quotes and accented letters; and codes that
// compare without regard to case.
#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "platform/recdat.h"
#include "support/db_fixture.h"

using testsupport::DbTest;

namespace {

// Adds nothing to DbTest: the connection helpers gc() and conn() all come from the shared fixture.
class ValoriTest : public DbTest {};

// Builds the expected amount from a decimal text, so expectations are compared as exact Importo
// values rather than as doubles that may already be rounded.
Importo imp(const char* t)
{
    return Importo::daTestoSql(QString::fromLatin1(t)).value();
}

TEST_P(ValoriTest, AmountsComeBackExactly)
{
    // The cases cover four decimals, the smallest step 0.0001, negatives, eleven integer digits
    // and zero; each becomes one row, so the second pass can pair rows and literals by position.
    const char* casi[] = {"1234567.8912", "0.0001", "-0.01", "0.1", "99999999999.9999", "-42", "0"};
    RecDat rd;
    QString k;
    // No row has Anno = -1; the recordset is opened only to get the table's columns so that Nuovo
    // can add rows to it.
    rd.ApriRs(gc(), conn(), k, "Select * from PakrelSpese where Anno = -1", false, 2);
    int riga = 0;
    for (const char* c : casi) {
        rd.Nuovo(k);
        rd.ScriviCampo(k, "Anno", 2030);
        rd.ScriviCampo(k, "NumRif", 1);
        // Riga counts 1, 2, 3… so every case has its own key, and the read-back can order by it to
        // meet the rows in the same order as casi.
        rd.ScriviCampo(k, "Riga", ++riga);
        rd.ScriviCampo(k, "Spesa", "TRA");
        rd.ScriviCampo(k, "Importo", imp(c));
        rd.Aggiorna(k);
    }
    rd.ApriRs(gc(), conn(), k, "Select Riga, Importo from PakrelSpese where Anno = 2030 order by Riga", false, 4);
    for (const char* c : casi) {
        EXPECT_EQ(rd.LeggiImporto(k, "Importo"), imp(c)) << c;
        // Besides the exact amount, the raw field read as a double must equal the amount's own
        // double conversion, so both ways of reading agree.
        EXPECT_DOUBLE_EQ(rd.LeggiCampo(k, "Importo").toDouble(), imp(c).aDouble()) << c;
        rd.VaiSucc(k);
    }
}

TEST_P(ValoriTest, SumsInSqlStayExactToTheCent)
{
    // The first write binds an Importo; the second adds 0.2 in SQL. In binary doubles 0.1 + 0.2
    // gives 0.30000000000000004, yet the stored result must read back as exactly 0.3.
    gc()->EseguiSqlPar(conn(), "Update PakrelTest set Acconto = ? where Anno = 2026 and NumRif = 1",
                       {QVariant::fromValue(imp("0.1"))});
    gc()->EseguiSql(conn(), "Update PakrelTest set Acconto = Acconto + 0.2 where Anno = 2026 and NumRif = 1");
    RecDat rd;
    QString k;
    rd.ApriRs(gc(), conn(), k, "Select Acconto from PakrelTest where Anno = 2026 and NumRif = 1", false, 4);
    EXPECT_EQ(rd.LeggiImporto(k, "Acconto"), imp("0.3"));
    EXPECT_EQ(rd.LeggiCampo(k, "Acconto").toDouble(), 0.3) << "the stored column reads as the nearest double";
    rd.ApriRs(gc(), conn(), k, "Select sum(TotDocum) As Totale from PakrelTest where Anno = 2026", false, 4);
    // The expected total is computed in Importo arithmetic: 463.96 + 762.53 + 550 = 1776.49, with
    // no rounding on either side.
    EXPECT_EQ(rd.LeggiImporto(k, "Totale"), imp("463.96") + imp("762.53") + imp("550"));
}

// A double (or a text with more decimals than the column keeps) written to
// an amount column is stored at the column's decimals on both engines, so
// that conditions on the stored value find the same rows everywhere.
TEST_P(ValoriTest, DoublesWrittenToAmountsAreStoredAtTheColumnsDecimals)
{
    // Each case pairs a value written to the amount column with the literal that the stored value
    // must equal in a SQL condition.
    struct Caso {
        QVariant scritto;
        const char* atteso;
    };
    // Worked examples: 0.1 + 0.2 - 0.3 is about 5.55e-17 as a double and is stored as 0; 1.00005
    // keeps four decimals as 1.0001; the text with a comma has five decimals and rounds to
    // 1234567.8913; -2.675, whose double lies just below it, must still be stored as -2.675.
    const Caso casi[] = {
        {QVariant(0.1 + 0.2 - 0.3), "0"},
        {QVariant(0.1 + 0.2), "0.3"},
        {QVariant(1.00005), "1.0001"},
        {QVariant(-2.675), "-2.675"},
        {QVariant(QStringLiteral("1234567,89125")), "1234567.8913"},
        {QVariant(QStringLiteral("0.30000000000000004")), "0.3"},
    };
    RecDat rd;
    QString k;
    rd.ApriRs(gc(), conn(), k, "Select * from PakrelSpese where Anno = -1", false, 2);
    int riga = 0;
    for (const Caso& c : casi) {
        rd.Nuovo(k);
        rd.ScriviCampo(k, "Anno", 2031);
        rd.ScriviCampo(k, "NumRif", 1);
        rd.ScriviCampo(k, "Riga", ++riga);
        rd.ScriviCampo(k, "Spesa", "TRA");
        rd.ScriviCampo(k, "Importo", c.scritto);
        rd.Aggiorna(k);
        // The condition uses an unquoted numeric literal, so a count of 1 shows that the engine
        // itself holds exactly the expected value.
        const QString condizione = QStringLiteral("Select count(*) from PakrelSpese where Anno = 2031 and Riga = %1 "
                                                  "and Importo = %2")
                                       .arg(riga)
                                       .arg(QLatin1String(c.atteso));
        EXPECT_EQ(gc()->LeggiValore(conn(), condizione).toInt(), 1) << c.atteso;
    }
    // Only the first case stores zero, so with six cases the nonzero rows are riga - 1 = 5.
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select count(*) from PakrelSpese where Anno = 2031 and Importo <> 0").toInt(),
              riga - 1);
}

TEST_P(ValoriTest, DatesAreDatesAndCompareWithIsoLiterals)
{
    RecDat rd;
    QString k;
    // The date column is compared with ISO text literals. The upper bound is exclusive, and order
    // by DataRif fixes 20 January before 3 February.
    rd.ApriRs(gc(), conn(), k, "Select * from PakrelTest where DataRif >= '2026-01-01' and DataRif < '2026-02-04' "
                               "order by DataRif", false, 4);
    ASSERT_EQ(rd.NumRec(k), 2);
    EXPECT_EQ(rd.LeggiCampo(k, "DataRif"), QVariant(QDate(2026, 1, 20)));
    EXPECT_EQ(rd.LeggiData(k, "DataRif"), QDate(2026, 1, 20));
    rd.VaiSucc(k);
    EXPECT_EQ(rd.LeggiData(k, "DataRif"), QDate(2026, 2, 3));

    // A date computed by an expression is a date too, on both engines.
    rd.ApriRs(gc(), conn(), k, "Select max(DataRif) As Ultima, min(DataRif) As Prima from PakrelTest "
                               "where DataRif >= '2026-01-01' and DataRif < '2026-02-04'", false, 4);
    // Aggregates such as max and min must still come back as QDate, not as text or as a number.
    EXPECT_EQ(rd.LeggiCampo(k, "Ultima"), QVariant(QDate(2026, 2, 3)));
    EXPECT_EQ(rd.LeggiCampo(k, "Prima"), QVariant(QDate(2026, 1, 20)));
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select max(DataRif) from PakrelTest where DataRif < '2026-02-04'"),
              QVariant(QDate(2026, 2, 3)));
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select DataRif from PakrelTest where Anno = 2026 and NumRif = 1").typeId(),
              QMetaType::QDate)
        << "a date column reads as a date";

    // Date and time, written through a recordset and through bound values.
    gc()->EseguiSqlPar(conn(), "Insert into DocDaElab (Utente, Programma, Anno, NumReg, DataOraEvas, Comando) values "
                               "(?, ?, ?, ?, ?, ?)",
                       {"Rossi", "Pakrel", 2026, 1, QDateTime(QDate(2026, 12, 12), QTime(10, 30, 15)), "S"});
    // The half-open window from 10:30:00 to 10:31:00 finds the row written at 10:30:15 only if the
    // stored value compares as a date and time.
    rd.ApriRs(gc(), conn(), k, "Select * from DocDaElab where DataOraEvas >= '2026-12-12 10:30:00' and DataOraEvas < "
                               "'2026-12-12 10:31:00'", false, 2);
    ASSERT_EQ(rd.NumRec(k), 1);
    EXPECT_EQ(rd.LeggiDataOra(k, "DataOraEvas"), QDateTime(QDate(2026, 12, 12), QTime(10, 30, 15)));
    QString km;
    // A second key, km, keeps the max query apart from recordset k, whose DocDaElab row is changed
    // and deleted further down.
    rd.ApriRs(gc(), conn(), km, "Select max(DataOraEvas) As Ultimo from DocDaElab", false, 4);
    EXPECT_EQ(rd.LeggiCampo(km, "Ultimo"), QVariant(QDateTime(QDate(2026, 12, 12), QTime(10, 30, 15))));
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select max(DataOraEvas) from DocDaElab"),
              QVariant(QDateTime(QDate(2026, 12, 12), QTime(10, 30, 15))));
    // A text that looks like a date, stored in a text column, must not turn into a QDate when read
    // back.
    gc()->EseguiSql(conn(), "Insert into Banche (Banca, Descrizione) values ('D1', '2026-01-01')");
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select Descrizione from Banche where Banca = 'D1'"), QVariant("2026-01-01"))
        << "a text column keeps its text";
    // A table without a key is written through the row's own values.
    rd.Modifica(k);
    rd.ScriviCampo(k, "Comando", "X");
    rd.Aggiorna(k);
    // After Comando is changed to X, the delete must still match the row; the count of 0 proves
    // it.
    rd.Cancella(k);
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select count(*) from DocDaElab").toInt(), 0);
}

TEST_P(ValoriTest, QuotesAndAccentsRoundTrip)
{
    // The names mix apostrophes, accented letters, a backslash, double quotes, a semicolon and the
    // SQL comment marker, so each path is tested for quoting and for encoding.
    const QString nomi[] = {"Dell'Orto", "L'Aquila", "Caffè Sant'Andrea", "~ç~", "a\\b \"c\" ; --d", "Çà è ì ò ù"};
    int n = 0;
    for (const QString& nome : nomi) {
        ++n;
        // Bound, through a recordset, and as a quoted literal.
        gc()->EseguiSqlPar(conn(), "Insert into Banche (Banca, Descrizione) values (?, ?)",
                           {QStringLiteral("P%1").arg(n), nome});
        RecDat rd;
        QString k;
        rd.ApriRs(gc(), conn(), k, "Select * from Banche where Banca = 'x'", false, 2);
        rd.Nuovo(k);
        rd.ScriviCampo(k, "Banca", QStringLiteral("R%1").arg(n));
        rd.ScriviCampo(k, "Descrizione", nome);
        rd.Aggiorna(k);
        QString letterale = nome;
        // Doubling every single quote is the SQL escape for a literal: Dell'Orto becomes
        // 'Dell''Orto'.
        letterale.replace("'", "''");
        gc()->EseguiSql(conn(), QStringLiteral("Insert into Banche (Banca, Descrizione) values ('L%1', '%2')")
                                    .arg(n)
                                    .arg(letterale));
        rd.ApriRs(gc(), conn(), k, QStringLiteral("Select * from Banche where Descrizione = '%1' order by Banca")
                                       .arg(letterale),
                  false, 4);
        // Three rows are expected, from the bound write, the recordset write and the literal
        // write; any write that changed the text would fail to match and lower the count.
        ASSERT_EQ(rd.NumRec(k), 3) << nome.toStdString();
        while (!rd.FineRs(k)) {
            EXPECT_EQ(rd.LeggiCampo(k, "Descrizione").toString(), nome);
            rd.VaiSucc(k);
        }
    }
}

struct CasoCodice {
    const char* condizione;
    int righe;
};

TEST_P(ValoriTest, CodesCompareWithoutRegardToCase)
{
    // 'VITI' finding 0 rows shows that equality is not a prefix match; the like pattern with ''
    // checks that an escaped quote works inside like.
    const CasoCodice casi[] = {
        {"Articolo = 'viti-m6'", 1},
        {"Articolo = 'Viti-M6'", 1},
        {"Articolo like 'viti%'", 1},
        {"Articolo like 'dell''orto%'", 1},
        {"Articolo in ('casco', 'GUANTI')", 2},
        {"LivGruppo1 = 'taglie'", 1},
        {"Articolo > 'tubo'", 3}, // TUBO-16, VITI-M6 and ZAINO
        {"Articolo = 'VITI'", 0},
    };
    for (const CasoCodice& c : casi) {
        const int trovate =
            gc()->LeggiValore(conn(), QStringLiteral("Select count(*) from Articoli where %1").arg(QLatin1String(c.condizione)))
                .toInt();
        EXPECT_EQ(trovate, c.righe) << c.condizione;
    }
    // A code differing only in case is the same key.
    EXPECT_THROW(gc()->EseguiSql(conn(), "Insert into Articoli (Articolo) values ('casco')"), ErroreDb);
    // Ordering ignores case too, the same on both engines.
    gc()->EseguiSql(conn(), "Insert into Lingue (Lingua, Descrizione) values ('fr', 'francese')");
    RecDat rd;
    QString k;
    rd.ApriRs(gc(), conn(), k, "Select Descrizione from Lingue order by Descrizione", false, 4);
    QStringList ordine;
    while (!rd.FineRs(k)) {
        ordine << rd.LeggiCampo(k, "Descrizione").toString();
        rd.VaiSucc(k);
    }
    // A byte-by-byte order would put the capitalised names before "francese"; only an order that
    // ignores case puts it first.
    EXPECT_EQ(ordine, QStringList({"francese", "Inglese", "Italiano", "Tedesco"}));
}

PAKREL_SU_ENTRAMBI_I_MOTORI(ValoriTest);

} // namespace
