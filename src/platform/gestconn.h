#pragma once
// GestConn: the connection manager of the suite's database library. It opens
// named connections to a company database and runs statements on them; the
// recordset manager RecDat reads and writes through it.
//
// What a database name opens (ApriConn), as the program's start-up decides:
//   "ODBC;..."         a complete ODBC connect string (the part after "ODBC;")
//   "....dsn"          an ODBC file data source
//   a name with a "."  a database file: SQLite here (the suite's Jet file)
//   any other name     an ODBC data source name
// ODBC sources are PostgreSQL servers reached through the PostgreSQL ODBC
// driver; the SQL user and password come from the parameters "DbSqlPubUID"
// and "DbSqlPubPWD" (ScriviPar), never from a text that is logged or shown.
//
// Every connection is set up so that several terminals may work at once:
//   SQLite: WAL journal, a busy timeout, transactions begin IMMEDIATE (the
//     writer takes the write lock at the begin, never half-way).
//   PostgreSQL: READ COMMITTED, a lock timeout, and inside a transaction every
//     statement runs under its own savepoint, so that a refused statement
//     (duplicate key, locked row) leaves the transaction usable, as the
//     callers' retries expect.
// How long a statement waits for a row or file held by another terminal
// before it fails with 3260 is the parameter "<connection>:AttesaBlocco"
// (milliseconds, default 3000; 0 = do not wait), applied at once when written.
//
// Failures are raised as ErroreDb with the mapped number (erroredb.h).

#include "platform/gestconn_motore.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <map>
#include <memory>

class GestConn : public QObject {
    Q_OBJECT
public:
    // Type code of connection parameters (the only one the program uses).
    static constexpr int TipoParametro = 12;
    // Execute option "pass-through": accepted; every statement goes to the
    // server unchanged anyway.
    static constexpr int PassThrough = 64;
    static constexpr int AttesaBloccoPredefinita = 3000; // ms

    explicit GestConn(QObject* parent = nullptr);
    ~GestConn() override; // closes every connection (open transactions roll back)
    GestConn(const GestConn&) = delete;
    GestConn& operator=(const GestConn&) = delete;

    // Opens a connection and returns its name. Failures raise ErroreDb
    // (3024 missing file, 3343 damaged file, 3059 login refused, 3151 server
    // unreachable); the program's login turns them into "Err: n".
    // connect: an ODBC connect string used in place of the one the name
    // implies (optional). The integer and the two flags are accepted for the
    // callers' sake and change nothing.
    QString ApriConn(const QString& nomeDb, int = 0, bool opzione = false, bool = false,
                     const QString& connect = QString());
    // Creates (when missing) and opens a SQLite database file: for the schema
    // tool and the tests; ApriConn refuses a file that does not exist.
    QString CreaConnSqlite(const QString& file);
    void ChiudiConn(const QString& nomeConn);
    void ChiudiTutte();
    bool Aperta(const QString& nomeConn) const;
    QStringList NomiConn() const;

    // Executes an action statement (INSERT, UPDATE, DELETE, DDL) and returns
    // the number of rows it touched (-1 when the driver cannot tell).
    int EseguiSql(const QString& nomeConn, const QString& sql, int opzione = 0);
    // The same with "?" placeholders bound to values (text, numbers, QDate,
    // QDateTime, Importo, a null QVariant for Null).
    int EseguiSqlPar(const QString& nomeConn, const QString& sql, const QVariantList& parametri);
    // First column of the first row of a query (a null QVariant when no row
    // or Null): for counts and single look-ups. Whole numbers come as int
    // (qlonglong when larger), NUMERIC and floating point as double, dates
    // (also computed ones, such as max(DataRif)) as QDate / QDateTime.
    QVariant LeggiValore(const QString& nomeConn, const QString& sql,
                         const QVariantList& parametri = QVariantList());

    // Connection parameters: "DbSqlPubUID", "DbSqlPubPWD", "DbAccPWD",
    // "<connection>:DbTipoSql" (True on a server connection), and
    // "<connection>:AttesaBlocco". Names compare without regard to case; a
    // parameter never written reads as an empty text.
    QVariant LeggiPar(const QString& nome, int tipo = TipoParametro) const;
    void ScriviPar(const QString& nome, int tipo, const QVariant& valore);

    // The Qt database of a connection (in place of the DAO database object),
    // for models and the look-up library. Invalid when the name is unknown.
    QSqlDatabase DbDao(const QString& nomeConn) const;
    Motore MotoreConn(const QString& nomeConn) const;

    // Transactions on a connection, nested: the first begin opens the
    // transaction, every further begin a savepoint; a commit or rollback
    // closes the innermost level. Commit or rollback without a begin raises
    // 3034. Used through UtilGlob::TransInizia/TransConferma/TransAnnulla.
    void IniziaTrans(const QString& nomeConn);
    void ConfermaTrans(const QString& nomeConn);
    void AnnullaTrans(const QString& nomeConn);
    int LivelloTrans(const QString& nomeConn) const; // 0 = none open

    // Schema questions: names compare without regard to case.
    bool EsisteTabella(const QString& nomeConn, const QString& tabella);
    bool EsisteCampo(const QString& nomeConn, const QString& tabella, const QString& campo);
    // Columns of a table in their stored order (as the server spells them).
    QStringList ColonneTabella(const QString& nomeConn, const QString& tabella);
    // Columns of its primary key (empty when it has none).
    QStringList ChiavePrimaria(const QString& nomeConn, const QString& tabella);

    // For the recordset manager: runs a statement with bound values on the
    // connection, under a statement savepoint when a PostgreSQL transaction is
    // open, and raises ErroreDb on failure. The query is returned positioned
    // before its first row.
    QSqlQuery Esegui(const QString& nomeConn, const QString& sql, const QVariantList& parametri,
                     const QString& contesto = QString());
    // A value as the connection binds it (dates as ISO text on SQLite, amounts
    // as exact text, Null kept).
    QVariant ValoreDaLegare(const QString& nomeConn, const QVariant& valore) const;

    // A table or column name as both engines read it: a plain name as it is
    // (PostgreSQL folds it as it did at creation), any other quoted ("0_TrubalOrd").
    static QString Identificatore(const QString& nome);

private:
    struct Connessione;
    Connessione& conn(const QString& nomeConn) const;
    QString apri(const QString& nomeQtDriver, const QString& databaseName, const QString& utente,
                 const QString& password, Motore motore, const QString& descrizione);
    void impostaAttesa(Connessione& c);
    void dimenticaSchema(Connessione& c);

    std::map<QString, std::unique_ptr<Connessione>> m_conn; // by lower-case name
    QHash<QString, QVariant> m_parametri;                   // by lower-case name
    int m_progressivo = 0;
};
