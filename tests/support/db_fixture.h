#pragma once
// A fresh company database for a test: the schema and (by default) the demo
// company of db/aziendademo.h, on a temporary SQLite file or, when the
// environment variable PAKREL_PG_DSN holds an ODBC connect string to a
// PostgreSQL server (scripts/pg-test-server.sh), on a database of its own on
// that server. Tests run in parallel without meeting each other.
//
// One object is all a test needs:
//
//     testsupport::DbAzienda db;                 // SQLite, demo company
//     RecDat rd;
//     QString k;
//     rd.ApriRs(db.gc(), db.conn(), k, "Select * from Articoli", false, 4);
//
// By default it also sets the company connection of the program's module
// state (mainPakrel::ggConnessione, mainPakrel::gsNomeConn) and restores it
// when it goes away.
//
// To run the same test on both engines, derive from DbTest and instantiate
// with PAKREL_SU_ENTRAMBI_I_MOTORI:
//
//     class OrdiniTest : public testsupport::DbTest {};
//     TEST_P(OrdiniTest, SalvaTestata) { ... gc(), conn() ... }
//     PAKREL_SU_ENTRAMBI_I_MOTORI(OrdiniTest);
//
// The PostgreSQL case is skipped (not failed) when PAKREL_PG_DSN is not set.

#include "platform/gestconn.h"

#include <QPointer>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace testsupport {

enum class MotoreTest { Sqlite, Postgres };

bool PostgresDisponibile();
std::string NomeMotore(const ::testing::TestParamInfo<MotoreTest>& info);

class DbAzienda {
public:
    // conDemo false: the schema only, every table empty.
    // globali false: leave mainPakrel::ggConnessione / gsNomeConn alone.
    explicit DbAzienda(MotoreTest motore = MotoreTest::Sqlite, bool conDemo = true, bool globali = true);
    ~DbAzienda();
    DbAzienda(const DbAzienda&) = delete;
    DbAzienda& operator=(const DbAzienda&) = delete;

    GestConn* gc() const { return m_gc.get(); }
    const QString& conn() const { return m_conn; }
    MotoreTest motore() const { return m_motore; }
    bool postgres() const { return m_motore == MotoreTest::Postgres; }

    // The database name that GestConn::ApriConn opens: the SQLite file, or
    // "ODBC;" and the connect string of this test's database.
    QString nomeDb() const;
    // Opens another connection to the same database on another connection
    // manager: a second terminal.
    QString ApriAltraConnessione(GestConn& altro) const;

private:
    MotoreTest m_motore;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_file;      // SQLite
    QString m_database;  // PostgreSQL database name
    QString m_connect;   // PostgreSQL connect string
    std::unique_ptr<GestConn> m_gc;
    QString m_conn;
    bool m_globali;
    QPointer<GestConn> m_vecchiaConnessione; // restored only while it lives
    QString m_vecchioNome;
};

// A test run once per engine; the database is made in SetUp.
class DbTest : public ::testing::TestWithParam<MotoreTest> {
protected:
    void SetUp() override;
    void TearDown() override;
    // Override to get an empty schema instead of the demo company.
    virtual bool conDemo() const { return true; }

    DbAzienda& db() const { return *m_db; }
    GestConn* gc() const { return m_db->gc(); }
    const QString& conn() const { return m_db->conn(); }
    bool postgres() const { return m_db->postgres(); }

private:
    std::unique_ptr<DbAzienda> m_db;
};

} // namespace testsupport

#define PAKREL_SU_ENTRAMBI_I_MOTORI(Suite)                                                                     \
    INSTANTIATE_TEST_SUITE_P(Motori, Suite,                                                                     \
                             ::testing::Values(testsupport::MotoreTest::Sqlite, testsupport::MotoreTest::Postgres), \
                             testsupport::NomeMotore)
