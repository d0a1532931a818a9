// Document numbering on a real company database (SQLite file and
// PostgreSQL): the next number of a year, and the write of a new document
// that retries only when its number was taken by another terminal.
#include "runtime/numerazione.h"

#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class NumerazioneTest : public testsupport::DbTest {
protected:
    // The tests below count on PakrelTest starting with no rows.
    bool conDemo() const override { return false; }

    // With g set, the row is written on that other connection c, which plays the part of another
    // terminal. Otherwise it is written on the fixture's own connection.
    void ordine(int anno, long num, GestConn* g = nullptr, const QString& c = QString())
    {
        (g ? g : gc())->EseguiSqlPar(g ? c : conn(),
                                     QStringLiteral("Insert into PakrelTest (Anno, NumRif) Values (?, ?)"),
                                     {anno, qlonglong(num)});
    }
    // The column is passed in lower case here but as "NumRif" elsewhere, and both forms work.
    long prossimo(int anno) { return ComLock::ProssimoNumero(anno, QStringLiteral("PakrelTest"), QStringLiteral("numrif")); }
    long contaOrdini()
    {
        return long(gc()->LeggiValore(conn(), QStringLiteral("Select Count(*) from PakrelTest")).toLongLong());
    }
};

TEST_P(NumerazioneTest, NextNumberIsTheHighestOfTheYearPlusOne)
{
    EXPECT_EQ(prossimo(2024), 1) << "an empty table";
    ordine(2023, 500);
    EXPECT_EQ(prossimo(2024), 1) << "the numbers of other years do not count";
    for (long n : {1L, 2L, 5L, 41L})
        ordine(2024, n);
    // The highest number in 2024 is 41, so the next is 42. The gaps 3, 4 and 6 to 40 are skipped.
    EXPECT_EQ(prossimo(2024), 42) << "gaps below the highest are not filled";
    EXPECT_EQ(prossimo(2023), 501);
    gc()->EseguiSql(conn(), QStringLiteral("Delete from PakrelTest Where Anno = 2024 And NumRif = 41"));
    // Once 41 is deleted, the highest remaining number is 5, so the next is 6.
    EXPECT_EQ(prossimo(2024), 6) << "after deleting the highest its successor is drawn again";
    // When 9 was refused, the result is 10. When 2 was refused, the result is 6, the ordinary next
    // number. Both fit the larger of the highest plus one and the refused number plus one.
    EXPECT_EQ(ComLock::NumeroDopoRifiuto(2024, QStringLiteral("PakrelTest"), QStringLiteral("NumRif"), 9), 10)
        << "never a number already tried";
    EXPECT_EQ(ComLock::NumeroDopoRifiuto(2024, QStringLiteral("PakrelTest"), QStringLiteral("NumRif"), 2), 6);
}

TEST(NumeroGiaUsato, OnlyADuplicateKeyMeansTheNumberIsTaken)
{
    // Every other code listed here counts as some other failure.
    EXPECT_TRUE(ComLock::NumeroGiaUsato(ErroriDb::ChiaveDuplicata));
    for (long altro : {0L, 3146L, 3151L, 3260L, 3197L, 3314L, 3000L, 3021L})
        EXPECT_FALSE(ComLock::NumeroGiaUsato(altro)) << altro;
}

TEST_P(NumerazioneTest, NumberTakenMeanwhileIsWrittenWithTheNextOne)
{
    // Starting from 1, the other terminal takes 2 and then 3 before us, so each of our inserts
    // hits a duplicate and is retried. The third attempt writes 4, leaving rows 1, 2, 3 and 4.
    ordine(2024, 1);
    GestConn altroPc;
    const QString altraConn = db().ApriAltraConnessione(altroPc);
    int scritture = 0;
    const auto risultato = ComLock::ScriviConNuovoNumero(2024, QStringLiteral("PakrelTest"), QStringLiteral("NumRif"),
                                                         [&](long numero) {
                                                             ++scritture;
                                                             // Another terminal stores the same number first,
                                                             // twice in a row.
                                                             if (scritture <= 2)
                                                                 ordine(2024, numero, &altroPc, altraConn);
                                                             ordine(2024, numero);
                                                         });
    ASSERT_TRUE(risultato.has_value());
    EXPECT_EQ(*risultato, 4);
    EXPECT_EQ(scritture, 3);
    EXPECT_EQ(contaOrdini(), 4);
}

TEST_P(NumerazioneTest, OtherErrorsAreNotRetried)
{
    int scritture = 0;
    try {
        ComLock::ScriviConNuovoNumero(2024, QStringLiteral("PakrelTest"), QStringLiteral("NumRif"), [&](long numero) {
            ++scritture;
            // The missing column makes the insert fail with an error that is not a duplicate. It
            // reaches the caller after a single attempt and leaves no row behind.
            gc()->EseguiSqlPar(conn(), QStringLiteral("Insert into PakrelTest (Anno, NumRif, ColonnaCheNonCe) Values (?, ?, 1)"),
                               {2024, qlonglong(numero)});
        });
        FAIL() << "the error must reach the caller";
    } catch (const ErroreDb& e) {
        EXPECT_NE(e.numero(), ErroriDb::ChiaveDuplicata);
    }
    EXPECT_EQ(scritture, 1);
    EXPECT_EQ(contaOrdini(), 0);

    // A duplicate on another unique key of the table is no taken number.
    gc()->EseguiSql(conn(), QStringLiteral("Create table ProvaNumeri (Anno INTEGER NOT NULL, Numero INTEGER NOT NULL,"
                                           " Codice VARCHAR(10) NOT NULL UNIQUE, PRIMARY KEY (Anno, Numero))"));
    gc()->EseguiSql(conn(), QStringLiteral("Insert into ProvaNumeri (Anno, Numero, Codice) Values (2024, 1, 'X')"));
    scritture = 0;
    try {
        ComLock::ScriviConNuovoNumero(2024, QStringLiteral("ProvaNumeri"), QStringLiteral("Numero"), [&](long numero) {
            ++scritture;
            gc()->EseguiSqlPar(conn(), QStringLiteral("Insert into ProvaNumeri (Anno, Numero, Codice) Values (?, ?, 'X')"),
                               {2024, qlonglong(numero)});
        });
        FAIL() << "the duplicate code must reach the caller";
    } catch (const ErroreDb& e) {
        EXPECT_EQ(e.numero(), ErroriDb::ChiaveDuplicata);
    }
    EXPECT_EQ(scritture, 1);
}

TEST_P(NumerazioneTest, GivesUpAfterTheLimitOfTakenNumbers)
{
    GestConn altroPc;
    const QString altraConn = db().ApriAltraConnessione(altroPc);
    int scritture = 0;
    // The last argument caps the attempts at 3. At each attempt the other terminal takes the
    // number first. After the third attempt the function gives up and returns an empty result.
    const auto risultato = ComLock::ScriviConNuovoNumero(
        2024, QStringLiteral("PakrelTest"), QStringLiteral("NumRif"),
        [&](long numero) {
            ++scritture;
            ordine(2024, numero, &altroPc, altraConn);
            ordine(2024, numero);
        },
        3);
    EXPECT_FALSE(risultato.has_value());
    EXPECT_EQ(scritture, 3);
    EXPECT_EQ(contaOrdini(), 3) << "only the other terminal's orders";
}

TEST_P(NumerazioneTest, NamesThatAreNotPlainAreRefused)
{
    // A table or column name that carries extra SQL is refused with ErroreDb.
    EXPECT_THROW(ComLock::ProssimoNumero(2024, QStringLiteral("PakrelTest; Delete from LockGest"), QStringLiteral("NumRif")),
                 ErroreDb);
    EXPECT_THROW(ComLock::ProssimoNumero(2024, QStringLiteral("PakrelTest"), QStringLiteral("NumRif)--")), ErroreDb);
}

PAKREL_SU_ENTRAMBI_I_MOTORI(NumerazioneTest);

} // namespace
