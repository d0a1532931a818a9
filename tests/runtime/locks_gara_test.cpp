// Two terminals (two processes) race for the same document lock on a real
// company database, SQLite file and PostgreSQL: both look for the lock row at
// the same moment. Exactly one gets the lock; the other is refused (1 when it
// saw the row, 2 when the unique key refused its own row) and told who holds
// the document; its release after the refusal deletes nothing.
#include "runtime/comlock.h"

#include "locks_processi.h"
#include "platform/gestconn.h"
#include "runtime/stato.h"
#include "services/frmmsgcom.h"
#include "support/db_fixture.h"

#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>

namespace {

constexpr int Giri = 6;

QString Env(const char* nome)
{
    return qEnvironmentVariable(nome);
}

// One terminal: takes the lock of order (2024, giro) when told to, reports,
// releases after a refusal at once (as a delete that was refused does), and
// releases its own lock when told to.
TEST(LocksGaraTerminale, DISABLED_Terminale)
{
    const QString cartella = Env("PAKREL_GARA_DIR");
    const QString utente = Env("PAKREL_GARA_UTENTE");
    ASSERT_FALSE(cartella.isEmpty());
    GestConn gc;
    const QString conn = gc.ApriConn(Env("PAKREL_GARA_DB"));
    mainPakrel::ggConnessione = &gc;
    mainPakrel::gsNomeConn = conn;
    ComLock::gfUtenteCorrente = [utente] { return utente; };
    ComLock::ImpostaConnessioni(&gc, conn);
    terminaliprova::Scrivi(cartella, QStringLiteral("pronto-") + utente);

    for (int giro = 1; giro <= Giri; ++giro) {
        ASSERT_TRUE(terminaliprova::Attendi(cartella, QStringLiteral("via-%1").arg(giro)));
        frmMsgCom::RispostaAutomatica ok(1);
        QString titolare, gestione = QStringLiteral("O");
        const int esito = ComLock::BloccaRecord(QStringLiteral("0"), QStringLiteral("O"), 2024, giro, true, true,
                                                ComLock::ManigliaStandard, QStringLiteral("L'Ordine"), &titolare,
                                                &gestione);
        if (esito != 0)
            ComLock::SbloccaRecord(true);
        terminaliprova::Scrivi(cartella, QStringLiteral("esito-%1-%2").arg(giro).arg(utente),
                               QString::number(esito) + QLatin1Char('\n') + titolare + QLatin1Char('\n') +
                                   ok.Testi().join(QStringLiteral("\n--\n")));
        ASSERT_TRUE(terminaliprova::Attendi(cartella, QStringLiteral("rilascia-%1").arg(giro)));
        if (esito == 0)
            ComLock::SbloccaRecord(true);
        terminaliprova::Scrivi(cartella, QStringLiteral("fatto-%1-%2").arg(giro).arg(utente));
    }
    ComLock::Chiudi();
    ComLock::gfUtenteCorrente = nullptr;
    mainPakrel::ggConnessione = nullptr;
    mainPakrel::gsNomeConn.clear();
}

class LocksGaraTest : public testsupport::DbTest {
protected:
    bool conDemo() const override { return false; }

    QString titolareRiga(int giro) const
    {
        QSqlQuery q = gc()->Esegui(conn(),
                                   QStringLiteral("Select Utente from LockGest Where Tipo = 'O' And Anno = 2024 And "
                                                  "NumReg = ?"),
                                   {giro});
        return q.next() ? q.value(0).toString() : QString();
    }
};

TEST_P(LocksGaraTest, ExactlyOneTerminalGetsTheLockAndTheOtherIsToldWho)
{
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    const QStringList utenti = {QStringLiteral("Rossi"), QStringLiteral("Dell'Orto")};
    std::vector<std::unique_ptr<QProcess>> terminali;
    for (const QString& u : utenti) {
        QProcessEnvironment env;
        env.insert(QStringLiteral("PAKREL_GARA_DIR"), cartella.path());
        env.insert(QStringLiteral("PAKREL_GARA_UTENTE"), u);
        env.insert(QStringLiteral("PAKREL_GARA_DB"), db().nomeDb());
        terminali.push_back(terminaliprova::AvviaTerminale(QStringLiteral("LocksGaraTerminale.DISABLED_Terminale"), env));
    }
    for (const QString& u : utenti)
        ASSERT_TRUE(terminaliprova::Attendi(cartella.path(), QStringLiteral("pronto-") + u, 180000))
            << terminali.front()->readAll().toStdString();

    int rifiutiDaChiave = 0;
    for (int giro = 1; giro <= Giri; ++giro) {
        terminaliprova::Scrivi(cartella.path(), QStringLiteral("via-%1").arg(giro));
        QStringList esiti;
        for (const QString& u : utenti) {
            ASSERT_TRUE(terminaliprova::Attendi(cartella.path(), QStringLiteral("esito-%1-%2").arg(giro).arg(u)));
            esiti << terminaliprova::Leggi(cartella.path(), QStringLiteral("esito-%1-%2").arg(giro).arg(u));
        }
        int vincitore = -1;
        for (int i = 0; i < 2; ++i)
            if (esiti[i].section(QLatin1Char('\n'), 0, 0) == QLatin1String("0")) {
                EXPECT_EQ(vincitore, -1) << "two terminals got the same lock";
                vincitore = i;
            }
        ASSERT_NE(vincitore, -1) << esiti.join(QStringLiteral(" | ")).toStdString();
        const int perdente = 1 - vincitore;
        const QString esitoPerdente = esiti[perdente].section(QLatin1Char('\n'), 0, 0);
        EXPECT_TRUE(esitoPerdente == QLatin1String("1") || esitoPerdente == QLatin1String("2"))
            << esiti[perdente].toStdString();
        rifiutiDaChiave += esitoPerdente == QLatin1String("2") ? 1 : 0;
        // The loser knows and was told who holds the order.
        EXPECT_EQ(esiti[perdente].section(QLatin1Char('\n'), 1, 1), utenti[vincitore]);
        EXPECT_TRUE(esiti[perdente].contains(QStringLiteral("L'Ordine (anno: 2024 - Num.: %1) è in uso da:\r\n").arg(giro) +
                                             utenti[vincitore] + QStringLiteral("\r\n")))
            << esiti[perdente].toStdString();
        EXPECT_EQ(esiti[vincitore].section(QLatin1Char('\n'), 2).trimmed(), QString()) << "the winner saw no message";

        // The loser has already released: the winner's row is still there.
        EXPECT_EQ(titolareRiga(giro), utenti[vincitore]);
        terminaliprova::Scrivi(cartella.path(), QStringLiteral("rilascia-%1").arg(giro));
        for (const QString& u : utenti)
            ASSERT_TRUE(terminaliprova::Attendi(cartella.path(), QStringLiteral("fatto-%1-%2").arg(giro).arg(u)));
        EXPECT_EQ(titolareRiga(giro), QString()) << "the winner released its lock";
    }
    for (auto& p : terminali) {
        p->waitForFinished(60000);
        EXPECT_EQ(p->exitStatus(), QProcess::NormalExit);
    }
    // How often each refusal happens depends on timing; both are fine.
    std::cout << "rifiuti dalla chiave unica: " << rifiutiDaChiave << " su " << Giri << "\n";
}

PAKREL_SU_ENTRAMBI_I_MOTORI(LocksGaraTest);

} // namespace
