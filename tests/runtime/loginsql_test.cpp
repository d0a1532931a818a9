// The SQL login on an ODBC data source (PostgreSQL through its ODBC driver):
// a refused user or password is offered again and then given up with the
// message of the login; a good login opens the connection.
#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "runtime/apridb.h"
#include "runtime/stato.h"
#include "services/frmmsgcom.h"
#include "support/db_fixture.h"
#include "support/menu_prova.h"

#include <QFile>
#include <QSqlDatabase>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A data source name of its own for the private PostgreSQL server of
// PAKREL_PG_DSN: an odbc.ini in a temporary folder that becomes the system
// ODBC folder of this process (ODBCSYSINI), next to the machine's driver list.
class SorgenteDati {
public:
    SorgenteDati()
    {
        const QString dsn = qEnvironmentVariable("PAKREL_PG_DSN");
        // valore reads one key of PAKREL_PG_DSN, case-insensitively, taking the text after "key="
        // up to the next ";" at the start or after a ";". For example, with "server=h;Port=5432",
        // valore("Server") gives "h" and valore("Port") gives "5432". A key that is not there
        // gives an empty string.
        const auto valore = [&](const char* chiave) {
            const QRegularExpression re(QStringLiteral("(?:^|;)%1=([^;]*)").arg(chiave),
                                        QRegularExpression::CaseInsensitiveOption);
            return re.match(dsn).captured(1);
        };
        // The machine's driver list is copied next to odbc.ini because ODBCSYSINI moves the lookup
        // of both files, and the driver named in odbc.ini must still be found there.
        QFile::copy(QStringLiteral("/etc/odbcinst.ini"), dir.filePath("odbcinst.ini"));
        QFile f(dir.filePath("odbc.ini"));
        if (f.open(QIODevice::WriteOnly)) {
            // The entry names only the server, port and database; user and password come at
            // connect time, so each test picks its own login.
            f.write(QStringLiteral("[PakrelProva]\nDriver=PostgreSQL Unicode\nServername=%1\nPort=%2\nDatabase=%3\n")
                        .arg(valore("Server"), valore("Port"), valore("Database"))
                        .toUtf8());
        }
        superutente = valore("Uid");
        // The old value is kept for the destructor; an unset and an empty variable are both
        // restored as unset.
        precedente = qgetenv("ODBCSYSINI");
        qputenv("ODBCSYSINI", dir.path().toLocal8Bit());
    }
    ~SorgenteDati()
    {
        if (precedente.isEmpty())
            qunsetenv("ODBCSYSINI");
        else
            qputenv("ODBCSYSINI", precedente);
    }
    const QString nome = QStringLiteral("PakrelProva"); // a name without "." is a data source name
    QString superutente;

private:
    // QTemporaryDir deletes the folder with both ini files when the object goes, which is after
    // the destructor body has restored ODBCSYSINI.
    QTemporaryDir dir;
    QByteArray precedente;
};

} // namespace

TEST(LoginSql, UtenteRifiutatoRiprovatoPoiAbbandonato)
{
    if (!testsupport::PostgresDisponibile())
        GTEST_SKIP() << "PostgreSQL non disponibile: PAKREL_PG_DSN non impostata";
    SorgenteDati sorgente;
    testsupport::MenuDiProva menu;
    menu.collega();
    menu.server().impostaConfig("SqlLogin", "pakrel_pwd");
    menu.server().impostaConfig("SqlPwd", "non-e-questa");

    GestConn gc;
    int domande = 0;
    QStringList testi;
    // The first message gets button 0 and every later one button 1, and testi collects the texts
    // in order, so two equal texts mean one retry and then a give-up.
    frmMsgCom::RispostaAutomatica risposte([&](FrmMsgComFinestra& f) {
        testi << f.Testo();
        f.ComEsegui_Click(domande++ == 0 ? 0 : 1); // "&Riprovare", then "&Annulla"
    });
    const QString nome = AziendaUtil::LoginSql(&gc, sorgente.nome, QString(), QString());
    EXPECT_EQ(nome, "") << "the user gave up";
    EXPECT_EQ(testi, QStringList(2, "Utente o password non validi per SQL"));
    int richieste = 0;
    // Counts the menu's reads of "ChiediPwdSql": a count of one shows the single retry went back
    // to the menu for the credentials once.
    for (const auto& c : menu.server().chiamate("LeggiConfig"))
        if (c.args.value(0).toString() == "ChiediPwdSql")
            ++richieste;
    EXPECT_EQ(richieste, 1) << "Riprovare asks the menu for the credentials again";
    // After the give-up, no connection name is left registered in the manager.
    EXPECT_TRUE(gc.NomiConn().isEmpty());
}

TEST(LoginSql, UtenteAccettatoApreLaConnessione)
{
    if (!testsupport::PostgresDisponibile())
        GTEST_SKIP() << "PostgreSQL non disponibile: PAKREL_PG_DSN non impostata";
    SorgenteDati sorgente;
    testsupport::MenuDiProva menu;
    menu.collega();
    menu.server().impostaConfig("SqlLogin", sorgente.superutente);
    GestConn gc;
    // Any message shown would be recorded in Testi, which must stay empty for a good login.
    frmMsgCom::RispostaAutomatica nessuna(2);
    const QString nome = AziendaUtil::LoginSql(&gc, sorgente.nome, QString(), QString());
    EXPECT_FALSE(nome.isEmpty());
    EXPECT_FALSE(nome.startsWith("Err:")) << nome.toStdString();
    EXPECT_TRUE(nessuna.Testi().isEmpty()) << nessuna.Testi().join("|").toStdString();
    // The returned name keys the manager's parameters; the ":DbTipoSql" parameter of the opened
    // connection is expected to be true.
    EXPECT_EQ(gc.LeggiPar(nome + ":DbTipoSql").toBool(), true);
}

TEST(LoginSql, FileInesistenteDaErrConIlNumero)
{
    testsupport::MenuDiProva menu;
    menu.collega();
    GestConn gc;
    frmMsgCom::RispostaAutomatica ok(1);
    QTemporaryDir dir;
    // A path with a "." is taken as a file, not a data source name; a missing file gives "Err: "
    // with the error number, and one message starting with the same number.
    const QString nome = AziendaUtil::LoginSql(&gc, dir.filePath("manca.sqlite"), QString(), QString());
    EXPECT_EQ(nome, "Err: 3024");
    ASSERT_EQ(ok.Testi().size(), 1);
    EXPECT_TRUE(ok.Testi()[0].startsWith("Errore(3024): ")) << ok.Testi()[0].toStdString();
}

TEST(DatabaseAziendaOggetto, SorgenteDatiEFile)
{
    {
        // The inner block closes the file database and its folder before the PostgreSQL part,
        // which may be skipped.
        testsupport::DbAzienda db(testsupport::MotoreTest::Sqlite, false, false);
        QSqlDatabase* d = utilprg::ApriDatabase(db.nomeDb(), "utente", "pw");
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->isOpen());
        utilprg::ChiudiDatabase(d);
        // The pointer is cleared by ChiudiDatabase, so the caller's variable must not be used
        // after closing.
        EXPECT_EQ(d, nullptr);
        QTemporaryDir dir;
        try {
            utilprg::ApriDatabase(dir.filePath("manca.sqlite"), "", "");
            ADD_FAILURE() << "a missing file was opened";
        } catch (const ErroreDb& e) {
            EXPECT_EQ(e.numero(), 3024);
        }
    }
    // The file checks above run even without PostgreSQL; only the data source part is skipped.
    if (!testsupport::PostgresDisponibile())
        GTEST_SKIP() << "PostgreSQL non disponibile: PAKREL_PG_DSN non impostata";
    SorgenteDati sorgente;
    QSqlDatabase* d = utilprg::ApriDatabase(sorgente.nome, sorgente.superutente, "");
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isOpen());
    utilprg::ChiudiDatabase(d);
    try {
        utilprg::ApriDatabase(sorgente.nome, "pakrel_pwd", "sbagliata");
        ADD_FAILURE() << "a wrong password was accepted";
    } catch (const ErroreDb& e) {
        EXPECT_EQ(e.numero(), 3059);
        EXPECT_FALSE(e.descrizione().contains("sbagliata")) << "no password in the message";
    }
}
