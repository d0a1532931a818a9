// Twenty new orders written at the same time by four terminals (four
// processes), each drawing the next number of the year and inserting the
// order with it: twenty distinct numbers, 1 to 20, and no error.
#include "runtime/numerazione.h"

#include "locks_processi.h"
#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "runtime/stato.h"
#include "support/db_fixture.h"

#include <QProcessEnvironment>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Four processes with five orders each make 20 orders. The checks below expect exactly the numbers
// 1 to 20.
constexpr int Terminali = 4;
constexpr int OrdiniPerTerminale = 5;

// The DISABLED_ prefix makes gtest skip this test in a normal run. Each child process started by
// the coordinator runs it by its full name and takes its settings from the environment.
TEST(NumerazioneGaraTerminale, DISABLED_Scrittore)
{
    const QString cartella = qEnvironmentVariable("PAKREL_GARA_DIR");
    const QString nome = qEnvironmentVariable("PAKREL_GARA_NOME");
    ASSERT_FALSE(cartella.isEmpty());
    GestConn gc;
    const QString conn = gc.ApriConn(qEnvironmentVariable("PAKREL_GARA_DB"));
    // ComLock works through these module globals, so each process points them at its own
    // connection.
    mainPakrel::ggConnessione = &gc;
    mainPakrel::gsNomeConn = conn;
    // Each writer announces it is ready and waits for "via", so that all four start drawing
    // numbers at about the same moment and their attempts collide.
    terminaliprova::Scrivi(cartella, QStringLiteral("pronto-") + nome);
    ASSERT_TRUE(terminaliprova::Attendi(cartella, QStringLiteral("via")));

    QStringList esiti;
    for (int i = 0; i < OrdiniPerTerminale; ++i) {
        try {
            // The number is drawn for 2024 from the gsTabTesta table and numrif column, while the
            // lambda inserts into PakrelTest with that number. An empty result is recorded as
            // "esaurito".
            const auto numero = ComLock::ScriviConNuovoNumero(
                2024, DefDocFatt::gsTabTesta, QStringLiteral("numrif"), [&](long n) {
                    gc.EseguiSqlPar(conn,
                                    QStringLiteral("Insert into PakrelTest (Anno, NumRif, DataRif, Descrizione)"
                                                   " Values (?, ?, ?, ?)"),
                                    {2024, qlonglong(n), QDate(2024, 5, 6), nome});
                });
            // One line is written per order: the number, "esaurito" or the error text. The
            // coordinator accepts only numbers.
            esiti << (numero ? QString::number(*numero) : QStringLiteral("esaurito"));
        } catch (const ErroreDb& e) {
            esiti << QStringLiteral("errore %1 %2").arg(e.numero()).arg(e.descrizione());
        }
    }
    terminaliprova::Scrivi(cartella, QStringLiteral("esito-") + nome, esiti.join(QLatin1Char('\n')));
    // gc is destroyed when the test ends, so the globals are cleared rather than left pointing at
    // it.
    mainPakrel::ggConnessione = nullptr;
    mainPakrel::gsNomeConn.clear();
}

class NumerazioneGaraTest : public testsupport::DbTest {
protected:
    // The checks count on PakrelTest starting with no 2024 rows.
    bool conDemo() const override { return false; }
};

TEST_P(NumerazioneGaraTest, TwentyConcurrentNewOrdersGetTwentyDistinctNumbers)
{
    // The temporary folder serves as a mailbox: the processes signal each other by writing named
    // files into it.
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    std::vector<std::unique_ptr<QProcess>> terminali;
    for (int t = 1; t <= Terminali; ++t) {
        QProcessEnvironment env;
        env.insert(QStringLiteral("PAKREL_GARA_DIR"), cartella.path());
        env.insert(QStringLiteral("PAKREL_GARA_NOME"), QStringLiteral("T%1").arg(t));
        env.insert(QStringLiteral("PAKREL_GARA_DB"), db().nomeDb());
        terminali.push_back(
            terminaliprova::AvviaTerminale(QStringLiteral("NumerazioneGaraTerminale.DISABLED_Scrittore"), env));
    }
    // The 180 s wait covers the start-up of the four processes. On failure the child's output is
    // attached to the message.
    for (int t = 1; t <= Terminali; ++t)
        ASSERT_TRUE(terminaliprova::Attendi(cartella.path(), QStringLiteral("pronto-T%1").arg(t), 180000))
            << terminali[t - 1]->readAll().toStdString();
    // "via" is written only after all four writers have reported ready.
    terminaliprova::Scrivi(cartella.path(), QStringLiteral("via"));

    QSet<long> numeri;
    for (int t = 1; t <= Terminali; ++t) {
        ASSERT_TRUE(terminaliprova::Attendi(cartella.path(), QStringLiteral("esito-T%1").arg(t)))
            << terminali[t - 1]->readAll().toStdString();
        const QStringList esiti =
            terminaliprova::Leggi(cartella.path(), QStringLiteral("esito-T%1").arg(t)).split(QLatin1Char('\n'));
        // Any line that is not a number, such as "esaurito" or an error, fails the ASSERT on the
        // next line.
        ASSERT_EQ(esiti.size(), OrdiniPerTerminale);
        for (const QString& e : esiti) {
            bool ok = false;
            const long n = e.toLong(&ok);
            ASSERT_TRUE(ok) << "T" << t << ": " << e.toStdString();
            EXPECT_FALSE(numeri.contains(n)) << "number " << n << " given twice";
            numeri.insert(n);
        }
    }
    // The children are waited for so they finish before the temporary folder is removed.
    for (auto& p : terminali)
        p->waitForFinished(60000);

    EXPECT_EQ(numeri.size(), Terminali * OrdiniPerTerminale);
    for (long n = 1; n <= Terminali * OrdiniPerTerminale; ++n)
        EXPECT_TRUE(numeri.contains(n)) << n;
    // Count, distinct count and maximum all equal to 20 show that the table holds no extra rows
    // and no repeated numbers.
    QSqlQuery q = gc()->Esegui(conn(), QStringLiteral("Select Count(*), Count(Distinct NumRif), Max(NumRif) from "
                                                      "PakrelTest Where Anno = 2024"),
                               {});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), Terminali * OrdiniPerTerminale);
    EXPECT_EQ(q.value(1).toInt(), Terminali * OrdiniPerTerminale);
    EXPECT_EQ(q.value(2).toInt(), Terminali * OrdiniPerTerminale);
}

// This instantiates the fixture's tests once for each database engine the macro provides.
PAKREL_SU_ENTRAMBI_I_MOTORI(NumerazioneGaraTest);

} // namespace
