/*
 * Gives each test its own company database by copying a model that is made only once per version
 * of schema and demo. For SQLite the model is a file in the temporary folder; for PostgreSQL it is
 * a database on the server that serves as a CREATE DATABASE template. Both model names carry a
 * short SHA-1 prefix of the schema and demo fingerprints, so a change to either leads to a new
 * model. DbAzienda opens its connection on a GestConn of its own, can put it into the mainPakrel
 * globals, and on destruction puts the old globals back and drops the PostgreSQL copy. DbTest
 * builds a DbAzienda in SetUp for each engine parameter.
 */
#include "support/db_fixture.h"

#include "db/aziendademo.h"
#include "db/schema.h"

#include "platform/erroredb.h"
#include "runtime/stato.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <atomic>

namespace testsupport {
namespace {

QString dsnAmministrazione()
{
    // Empty after trimming when the variable is unset, and PostgresDisponibile reads that as no
    // server.
    return qEnvironmentVariable("PAKREL_PG_DSN").trimmed();
}

// The connect string with its Database key set to `database`.
QString conDatabase(const QString& connect, const QString& database)
{
    QStringList parti;
    bool trovato = false;
    for (const QString& p : connect.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // The key is matched without case and without the spaces around it, so " database =x" is
        // replaced as well, and its old value is dropped.
        if (p.section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("Database"), Qt::CaseInsensitive) == 0) {
            parti << QStringLiteral("Database=") + database;
            trovato = true;
        } else {
            parti << p;
        }
    }
    // Example: "Driver=X;Server=h" with "db1" gives "Driver=X;Server=h;Database=db1;", because a
    // final ';' is always added.
    if (!trovato)
        parti << QStringLiteral("Database=") + database;
    return parti.join(QLatin1Char(';')) + QLatin1Char(';');
}

QString impronta(bool conDemo)
{
    // Without the demo the literal "vuota" takes the place of the demo fingerprint, so schema-only
    // models and demo models get different names.
    const QByteArray base = (SchemaDb::Impronta() + (conDemo ? AziendaDemo::Impronta() : QStringLiteral("vuota"))).toUtf8();
    // Keeps the first 16 hex characters of the SHA-1, which is enough to tell versions apart
    // within a file or database name.
    return QString::fromLatin1(QCryptographicHash::hash(base, QCryptographicHash::Sha1).toHex().left(16));
}

// The SQLite model file of a version of schema and demo, made once and kept
// in the temporary folder for the following test programs (each test case
// is a program of its own under ctest). It is written under a private name
// and renamed, so that no program ever copies a half-made model.
QString modelloSqlite(bool conDemo)
{
    const QString cartella = QDir::temp().filePath(QStringLiteral("pakrel-modelli"));
    QDir().mkpath(cartella);
    const QString file = QDir(cartella).filePath(QStringLiteral("azienda-%1.db").arg(impronta(conDemo)));
    if (QFile::exists(file))
        return file;
    // The process id makes the private name different for each test program running at the same
    // time.
    const QString provvisorio = file + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
    AziendaDemo::CreaFileSqlite(provvisorio, conDemo);
    if (!QFile::rename(provvisorio, file)) {
        QFile::remove(provvisorio); // another program made it meanwhile
        // A failed rename is an error only when no other program's file has taken its place.
        if (!QFile::exists(file))
            throw ErroreDb(ErroriDb::Generico, file, QStringLiteral("Creazione del database modello"));
    }
    return file;
}

// The PostgreSQL model database (schema + demo) is made once per server and
// per version of schema and demo; every test database is a copy of it.
QString modelloPostgres(GestConn& admin, const QString& connAdmin, bool conDemo)
{
    const QString nome = QStringLiteral("pakrel_modello_%1").arg(impronta(conDemo));
    auto esiste = [&] {
        return admin.LeggiValore(connAdmin, QStringLiteral("SELECT count(*) FROM pg_database WHERE datname = ?"), {nome})
                   .toInt() > 0;
    };
    // This first check runs without the lock. It is repeated after locking because another program
    // may have made the model in the meantime.
    if (esiste())
        return nome;
    // Several test programs may get here at once: one makes the model while
    // the others wait for it.
    admin.ScriviPar(connAdmin + QStringLiteral(":AttesaBlocco"), GestConn::TipoParametro, 600000);
    // pg_advisory_lock blocks until the lock is free and belongs to this session, so it is taken
    // and released on the same admin connection.
    admin.LeggiValore(connAdmin, QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_lock(727001)) x"));
    try {
        if (!esiste()) {
            // The database is built under a name tied to the process id and renamed only when
            // complete, so esiste() never finds a half-loaded model.
            const QString provvisorio =
                QStringLiteral("pakrel_nuovo_%1_%2").arg(QCoreApplication::applicationPid()).arg(impronta(conDemo));
            // Removes a leftover from an earlier run that had the same process id.
            admin.EseguiSql(connAdmin, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(provvisorio));
            admin.EseguiSql(connAdmin, QStringLiteral("CREATE DATABASE %1").arg(provvisorio));
            {
                // The scope closes gc's connection before the rename, because PostgreSQL refuses
                // to rename a database that has open sessions.
                GestConn gc;
                const QString c = gc.ApriConn(QStringLiteral("ODBC;") + conDatabase(dsnAmministrazione(), provvisorio));
                SchemaDb::Crea(gc, c);
                if (conDemo)
                    AziendaDemo::Carica(gc, c);
            }
            admin.EseguiSql(connAdmin, QStringLiteral("ALTER DATABASE %1 RENAME TO %2").arg(provvisorio, nome));
        }
    } catch (...) {
        // The lock is released before rethrowing so that the other programs are not left waiting.
        admin.LeggiValore(connAdmin, QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_unlock(727001)) x"));
        throw;
    }
    admin.LeggiValore(connAdmin, QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_unlock(727001)) x"));
    return nome;
}

} // namespace

bool PostgresDisponibile()
{
    return !dsnAmministrazione().isEmpty();
}

std::string NomeMotore(const ::testing::TestParamInfo<MotoreTest>& info)
{
    // Gives parameterised test names such as Motori/OrdiniTest.SalvaTestata/Sqlite.
    return info.param == MotoreTest::Sqlite ? "Sqlite" : "Postgres";
}

DbAzienda::DbAzienda(MotoreTest motore, bool conDemo, bool globali)
    : m_motore(motore)
    , m_gc(std::make_unique<GestConn>())
    , m_globali(globali)
{
    if (motore == MotoreTest::Sqlite) {
        // QTemporaryDir removes the copied file when DbAzienda is destroyed.
        m_dir = std::make_unique<QTemporaryDir>();
        m_file = m_dir->filePath(QStringLiteral("azienda.db"));
        if (!QFile::copy(modelloSqlite(conDemo), m_file))
            throw ErroreDb(ErroriDb::Generico, m_file, QStringLiteral("Copia del database di prova"));
        // Makes the copy owner-writable, whatever permissions it took from the model file.
        QFile(m_file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        m_conn = m_gc->ApriConn(m_file);
    } else {
        if (!PostgresDisponibile())
            throw ErroreDb(ErroriDb::ConnessioneFallita, QString(), QStringLiteral("PAKREL_PG_DSN non impostata"));
        static std::atomic<int> progressivo{0};
        // A static counter together with the process id gives each DbAzienda in this process, and
        // in parallel programs, a database name of its own.
        m_database = QStringLiteral("pakrel_prova_%1_%2").arg(QCoreApplication::applicationPid()).arg(++progressivo);
        {
            GestConn admin;
            const QString c = admin.ApriConn(QStringLiteral("ODBC;") + dsnAmministrazione());
            const QString modello = modelloPostgres(admin, c, conDemo);
            admin.EseguiSql(c, QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_database));
            // The model is copied on the server with TEMPLATE instead of schema and demo being
            // rebuilt for every test.
            admin.EseguiSql(c, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_database, modello));
        }
        m_connect = conDatabase(dsnAmministrazione(), m_database);
        m_conn = m_gc->ApriConn(QStringLiteral("ODBC;") + m_connect);
    }
    if (m_globali) {
        // The previous globals are saved so that the destructor can put them back.
        m_vecchiaConnessione = mainPakrel::ggConnessione;
        m_vecchioNome = mainPakrel::gsNomeConn;
        mainPakrel::ggConnessione = m_gc.get();
        mainPakrel::gsNomeConn = m_conn;
    }
}

DbAzienda::~DbAzienda()
{
    // Restores only while the globals still point at this object's GestConn, so it does not
    // overwrite a later DbAzienda that replaced them.
    if (m_globali && mainPakrel::ggConnessione == m_gc.get()) {
        // Another database made before this one may be gone already.
        mainPakrel::ggConnessione = m_vecchiaConnessione.data();
        mainPakrel::gsNomeConn = m_vecchiaConnessione ? m_vecchioNome : QString();
    }
    // The test connection is closed before the drop, and WITH (FORCE) also ends any other session
    // still on that database.
    m_gc.reset();
    if (!m_database.isEmpty()) {
        try {
            GestConn admin;
            const QString c = admin.ApriConn(QStringLiteral("ODBC;") + dsnAmministrazione());
            admin.EseguiSql(c, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_database));
        } catch (const ErroreDb&) {
            // A leftover test database goes with the test server.
        }
    }
}

QString DbAzienda::nomeDb() const
{
    return m_motore == MotoreTest::Sqlite ? m_file : QStringLiteral("ODBC;") + m_connect;
}

QString DbAzienda::ApriAltraConnessione(GestConn& altro) const
{
    return altro.ApriConn(nomeDb());
}

void DbTest::SetUp()
{
    // Only the PostgreSQL instance is skipped; the SQLite instance still runs.
    if (GetParam() == MotoreTest::Postgres && !PostgresDisponibile())
        GTEST_SKIP() << "PostgreSQL non disponibile: PAKREL_PG_DSN non impostata";
    try {
        m_db = std::make_unique<DbAzienda>(GetParam(), conDemo());
    } catch (const ErroreDb& e) {
        // FAIL returns from SetUp, so m_db stays null and the test body does not run.
        FAIL() << "Database di prova non creato: " << e.descrizione().toStdString();
    }
}

void DbTest::TearDown()
{
    // Destroying DbAzienda here restores the globals and drops the PostgreSQL copy at the end of
    // each test.
    m_db.reset();
}

} // namespace testsupport
