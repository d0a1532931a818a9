/*
 * Keeps open database connections by caller name, each either an SQLite file or an ODBC source run
 * as PostgreSQL. Statements, transactions and schema lookups go through them, and database
 * failures are thrown as ErroreDb. apri registers a connection and sets up its session. Esegui
 * runs each statement, and on PostgreSQL inside a transaction wraps it in a savepoint so one
 * failure leaves the transaction usable. IniziaTrans, ConfermaTrans and AnnullaTrans nest
 * transactions as savepoints counted in Connessione::livello. Column and key lists are cached per
 * connection and dropped after any CREATE, ALTER or DROP run through Esegui.
 */
#include "platform/gestconn.h"

#include "platform/erroredb.h"
#include "platform/importo.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <QSqlResult>

#include <algorithm>
#include <climits>

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

// State of one open connection, owned by m_conn under its trimmed lower-case name.
struct GestConn::Connessione {
    QString nome;   // the name callers use
    QString nomeQt; // the Qt SQL connection name (unique in the process)
    Motore motore = Motore::Sqlite;
    // 0 outside a transaction, 1 inside the outer one, and one more for each nested savepoint.
    int livello = 0; // open transaction levels
    // ColonneTabella fills this and chiavi together, and dimenticaSchema clears them together.
    QHash<QString, QStringList> colonne; // by lower-case table name
    QHash<QString, QStringList> chiavi;

    // Passing false looks the connection up without opening it again.
    QSqlDatabase db() const { return QSqlDatabase::database(nomeQt, false); }
};

namespace {

QString minuscolo(const QString& s)
{
    return s.trimmed().toLower();
}

QString identificatore(const QString& nome)
{
    return GestConn::Identificatore(nome);
}

} // namespace

QString GestConn::Identificatore(const QString& nome)
{
    // A name that starts with a letter or '_' and holds only letters, digits and '_' is returned
    // as is. Any other name is quoted with inner quotes doubled: My Tab becomes "My Tab", a"b
    // becomes "a""b", and an empty name becomes "".
    bool semplice = !nome.isEmpty() && (nome.at(0).isLetter() || nome.at(0) == QLatin1Char('_'));
    for (const QChar c : nome)
        semplice = semplice && (c.isLetterOrNumber() || c == QLatin1Char('_'));
    if (semplice)
        return nome;
    QString q = nome;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

namespace {

// A value inside an ODBC connect string: braces when it holds ";" or braces.
QString valoreConnect(const QString& valore)
{
    // Example: pass;word becomes {pass;word} and a}b becomes {a}}b}. Leading or trailing blanks
    // also force braces, so the driver keeps them.
    if (!valore.contains(QLatin1Char(';')) && !valore.contains(QLatin1Char('{'))
        && !valore.contains(QLatin1Char('}')) && valore.trimmed() == valore)
        return valore;
    QString v = valore;
    v.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

bool contieneChiave(const QString& connect, const QString& chiave)
{
    // Splits at every ';' and compares the name before the first '=' without case, so "DSN=x;
    // uid=u" contains UID.
    const QStringList parti = connect.split(QLatin1Char(';'));
    for (const QString& p : parti) {
        const int uguale = p.indexOf(QLatin1Char('='));
        if (uguale > 0 && p.left(uguale).trimmed().compare(chiave, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// The SQLSTATE of the last failure of an ODBC statement.
QString statoOdbc(const QSqlQuery& q)
{
    if (!q.result())
        return QString();
    const QVariant h = q.result()->handle();
    // The handle is a void* only for the ODBC driver's results; any other result gives an empty
    // state.
    if (!h.isValid() || qstrcmp(h.typeName(), "void*") != 0)
        return QString();
    SQLHANDLE stmt = *static_cast<const SQLHANDLE*>(h.constData());
    if (!stmt)
        return QString();
    SQLCHAR stato[6] = {0};
    SQLINTEGER nativo = 0;
    // Only the state is wanted, so the message buffer is small. A truncated message still returns
    // SQL_SUCCESS_WITH_INFO, which is accepted below.
    SQLCHAR messaggio[8];
    SQLSMALLINT lunghezza = 0;
    const SQLRETURN r = SQLGetDiagRec(SQL_HANDLE_STMT, stmt, 1, stato, &nativo, messaggio,
                                      static_cast<SQLSMALLINT>(sizeof messaggio), &lunghezza);
    if (r != SQL_SUCCESS && r != SQL_SUCCESS_WITH_INFO)
        return QString();
    // An SQLSTATE is five characters, so exactly five are read from the buffer.
    return QString::fromLatin1(reinterpret_cast<const char*>(stato), 5);
}

bool istruzioneDiSchema(const QString& sql)
{
    // Matches CREATE, ALTER or DROP at the start of the trimmed text, without regard to case.
    const QString t = sql.trimmed();
    return t.startsWith(QLatin1String("create"), Qt::CaseInsensitive)
           || t.startsWith(QLatin1String("alter"), Qt::CaseInsensitive)
           || t.startsWith(QLatin1String("drop"), Qt::CaseInsensitive);
}

} // namespace

GestConn::GestConn(QObject* parent)
    : QObject(parent)
{
}

GestConn::~GestConn()
{
    // Closes every connection and rolls back any open transaction, so no Qt connection name
    // outlives the object.
    ChiudiTutte();
}

GestConn::Connessione& GestConn::conn(const QString& nomeConn) const
{
    // The name is trimmed and compared in lower case; an unknown name throws OggettoNonValido.
    const auto it = m_conn.find(minuscolo(nomeConn));
    if (it == m_conn.end())
        throw ErroreDb(ErroriDb::OggettoNonValido, QString(),
                       QStringLiteral("Connessione \"%1\" non aperta").arg(nomeConn));
    return *it->second;
}

QString GestConn::ApriConn(const QString& nomeDb, int, bool, bool, const QString& connect)
{
    const QString nome = nomeDb.trimmed();
    // User and password come from the parameters DbSqlPubUID and DbSqlPubPWD, so ScriviPar must
    // set them before this call. They are added only to ODBC connect strings; the int and bool
    // arguments are ignored.
    const QString uid = LeggiPar(QStringLiteral("DbSqlPubUID")).toString();
    const QString pwd = LeggiPar(QStringLiteral("DbSqlPubPWD")).toString();
    QString connessione;
    QString descrizione;
    QString connectDato = connect.trimmed();
    if (connectDato.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive))
        connectDato = connectDato.mid(5);

    // The form of nomeDb picks the source: 'ODBC;' followed by a connect string, a name ending in
    // .dsn for a file DSN, any other name containing a dot for an SQLite file, and a plain name
    // for a DSN.
    if (nome.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive)) {
        connessione = nome.mid(5);
        descrizione = QStringLiteral("sorgente ODBC");
    } else if (nome.endsWith(QLatin1String(".dsn"), Qt::CaseInsensitive)) {
        connessione = QStringLiteral("FILEDSN=") + valoreConnect(nome);
        descrizione = QStringLiteral("sorgente ODBC ") + nome;
    } else if (nome.contains(QLatin1Char('.'))) {
        // A missing file is reported as FileNonTrovato before the driver opens the path. An SQLite
        // file never uses the connect string.
        if (!QFileInfo::exists(nome))
            throw ErroreDb(ErroriDb::FileNonTrovato, QString(),
                           QStringLiteral("Apertura del database %1").arg(nome));
        return apri(QStringLiteral("QSQLITE"), nome, QString(), QString(), Motore::Sqlite, nome);
    } else {
        connessione = QStringLiteral("DSN=") + valoreConnect(nome);
        descrizione = QStringLiteral("sorgente ODBC ") + nome;
    }
    // An explicit connect string replaces the one derived from the name.
    if (!connectDato.isEmpty())
        connessione = connectDato;
    // UID and PWD are appended only when the string lacks them. Example: nomeDb Gest, no connect
    // string and user u give DSN=Gest;UID=u, which the prefix step below turns into Gest;UID=u.
    if (!uid.isEmpty() && !contieneChiave(connessione, QStringLiteral("UID")))
        connessione += QStringLiteral(";UID=") + valoreConnect(uid);
    if (!pwd.isEmpty() && !contieneChiave(connessione, QStringLiteral("PWD")))
        connessione += QStringLiteral(";PWD=") + valoreConnect(pwd);
    // Qt's ODBC driver puts "FILEDSN=" before a name holding ".dsn" and
    // "DSN=" before one without "DRIVER=" or "SERVER=": hand it the text
    // without the prefix it adds itself.
    if (!connessione.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) &&
        !connessione.contains(QLatin1String("SERVER="), Qt::CaseInsensitive)) {
        const QLatin1String prefisso = connessione.contains(QLatin1String(".dsn"), Qt::CaseInsensitive)
                                           ? QLatin1String("FILEDSN=")
                                           : QLatin1String("DSN=");
        if (connessione.startsWith(prefisso, Qt::CaseInsensitive))
            connessione = connessione.mid(prefisso.size());
    }
    // Every ODBC source runs as PostgreSQL. descrizione never holds the connect string, so the
    // password stays out of the error context.
    return apri(QStringLiteral("QODBC"), connessione, QString(), QString(), Motore::Postgres, descrizione);
}

QString GestConn::CreaConnSqlite(const QString& file)
{
    return apri(QStringLiteral("QSQLITE"), file, QString(), QString(), Motore::Sqlite, file);
}

QString GestConn::apri(const QString& driver, const QString& databaseName, const QString& utente,
                       const QString& password, Motore motore, const QString& descrizione)
{
    // istanze counts across every GestConn in the process, so nomeQt stays unique for Qt;
    // m_progressivo numbers this object's caller names Conn1, Conn2 and so on.
    static int istanze = 0;
    ++m_progressivo;
    auto c = std::make_unique<Connessione>();
    c->nome = QStringLiteral("Conn%1").arg(m_progressivo);
    c->nomeQt = QStringLiteral("pakrel-%1-%2").arg(++istanze).arg(m_progressivo);
    c->motore = motore;
    const QString contesto = QStringLiteral("Apertura del database %1").arg(descrizione);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, c->nomeQt);
        if (!db.isValid()) {
            QSqlDatabase::removeDatabase(c->nomeQt);
            throw ErroreDb(ErroriDb::Generico, QStringLiteral("driver %1 non disponibile").arg(driver), contesto);
        }
        db.setDatabaseName(databaseName);
        if (!utente.isEmpty())
            db.setUserName(utente);
        if (!password.isEmpty())
            db.setPassword(password);
        // The error is built while db still holds the failure. db is then emptied so that
        // removeDatabase finds no handle in use.
        if (!db.open()) {
            const ErroreDb e = ErroreDb::daSql(db.lastError(), motore, contesto);
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(c->nomeQt);
            throw e;
        }
    }
    // Registered before the setup statements, because they go through Esegui and need the name; on
    // any failure ChiudiConn removes it again.
    Connessione& cr = *c;
    const QString chiave = minuscolo(c->nome);
    m_conn[chiave] = std::move(c);
    try {
        if (motore == Motore::Sqlite) {
            // A file that is not a database shows itself at the first read.
            Esegui(cr.nome, QStringLiteral("SELECT count(*) FROM sqlite_master"), {}, contesto);
            QSqlQuery q = Esegui(cr.nome, QStringLiteral("PRAGMA journal_mode=WAL"), {}, contesto);
            q.finish();
            Esegui(cr.nome, QStringLiteral("PRAGMA synchronous=NORMAL"), {}, contesto);
        } else {
            // The same reading of literals whatever the server's own settings:
            // a backslash is a backslash ('a\b' as SQLite reads it), dates
            // are year-month-day.
            for (const char* impostazione : {"SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL READ COMMITTED",
                                             "SET standard_conforming_strings = on", "SET DateStyle = 'ISO, YMD'"})
                Esegui(cr.nome, QString::fromLatin1(impostazione), {}, contesto);
            // Stores true under '<name>:DbTipoSql', for ODBC connections only.
            ScriviPar(cr.nome + QStringLiteral(":DbTipoSql"), TipoParametro, true);
        }
        impostaAttesa(cr);
    } catch (...) {
        ChiudiConn(cr.nome);
        throw;
    }
    return cr.nome;
}

void GestConn::impostaAttesa(Connessione& c)
{
    // The wait is read in milliseconds from '<name>:AttesaBlocco'. A missing, non-numeric or
    // negative value gives AttesaBloccoPredefinita; SQLite waits through busy_timeout and
    // PostgreSQL through lock_timeout.
    bool ok = false;
    int ms = LeggiPar(c.nome + QStringLiteral(":AttesaBlocco")).toInt(&ok);
    if (!ok || ms < 0)
        ms = AttesaBloccoPredefinita;
    if (c.motore == Motore::Sqlite)
        Esegui(c.nome, QStringLiteral("PRAGMA busy_timeout=%1").arg(ms), {});
    else // 0 would mean "without limit" to PostgreSQL: here it means "do not wait"
        Esegui(c.nome, QStringLiteral("SET lock_timeout = %1").arg(ms == 0 ? 1 : ms), {});
}

void GestConn::ChiudiConn(const QString& nomeConn)
{
    // An unknown name is ignored, so closing twice does nothing the second time.
    const auto it = m_conn.find(minuscolo(nomeConn));
    if (it == m_conn.end())
        return;
    // The Qt name is copied because erase below destroys the Connessione.
    const QString nomeQt = it->second->nomeQt;
    {
        // db lives only in this block, so no handle remains when removeDatabase runs.
        QSqlDatabase db = it->second->db();
        if (db.isOpen() && it->second->livello > 0) {
            // SQLite transactions begin with a BEGIN statement and so end with a ROLLBACK
            // statement; PostgreSQL ones begin through db.transaction().
            if (it->second->motore == Motore::Sqlite)
                QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            else
                db.rollback();
        }
        db.close();
    }
    m_conn.erase(it);
    QSqlDatabase::removeDatabase(nomeQt);
}

void GestConn::ChiudiTutte()
{
    // ChiudiConn erases the entry it closes, so the loop always takes the first one left.
    while (!m_conn.empty())
        ChiudiConn(m_conn.begin()->second->nome);
}

bool GestConn::Aperta(const QString& nomeConn) const
{
    return m_conn.find(minuscolo(nomeConn)) != m_conn.end();
}

QStringList GestConn::NomiConn() const
{
    QStringList nomi;
    for (const auto& [chiave, c] : m_conn)
        nomi << c->nome;
    return nomi;
}

QSqlQuery GestConn::Esegui(const QString& nomeConn, const QString& sql, const QVariantList& parametri,
                           const QString& contesto)
{
    Connessione& c = conn(nomeConn);
    QSqlDatabase db = c.db();
    // PostgreSQL aborts a whole transaction on any failed statement. A savepoint around each
    // statement inside a transaction lets that one failure be undone on its own.
    const bool savepoint = c.motore == Motore::Postgres && c.livello > 0;
    auto interno = [&](const QString& istruzione) {
        QSqlQuery s(db);
        if (!s.exec(istruzione))
            throw ErroreDb::daSql(s.lastError(), c.motore, contesto, statoOdbc(s));
    };
    if (savepoint)
        interno(QStringLiteral("SAVEPOINT pakrel_istr"));

    QSqlQuery q(db);
    // Rows are read forward only. HighPrecision makes NUMERIC columns arrive as exact text, which
    // LeggiValore turns back into numbers.
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok;
    // Without parameters the text runs as is; with parameters it is prepared, and each value is
    // bound by position after ValoreDaLegare converts it.
    if (parametri.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant& p : parametri)
                q.addBindValue(ValoreDaLegare(nomeConn, p));
            ok = q.exec();
        }
    }
    if (!ok) {
        // The error is built before finish() clears the query's state; the SQLSTATE is read only
        // for ODBC.
        const ErroreDb e = ErroreDb::daSql(q.lastError(), c.motore, contesto,
                                           c.motore == Motore::Postgres ? statoOdbc(q) : QString());
        q.finish();
        if (savepoint) {
            try {
                interno(QStringLiteral("ROLLBACK TO SAVEPOINT pakrel_istr"));
                interno(QStringLiteral("RELEASE SAVEPOINT pakrel_istr"));
            } catch (const ErroreDb&) {
                // The connection itself is gone: the statement's error says more.
            }
        }
        throw e;
    }
    if (savepoint)
        interno(QStringLiteral("RELEASE SAVEPOINT pakrel_istr"));
    // A successful CREATE, ALTER or DROP empties the column cache, so the next ColonneTabella call
    // reads the new shape.
    if (istruzioneDiSchema(sql))
        dimenticaSchema(c);
    // The query is returned unread, positioned before its first row.
    return q;
}

int GestConn::EseguiSql(const QString& nomeConn, const QString& sql, int)
{
    QSqlQuery q = Esegui(nomeConn, sql, {}, QString());
    // The int argument is ignored. The count is what the driver reports, which Qt gives as -1 when
    // it cannot tell.
    return q.numRowsAffected();
}

int GestConn::EseguiSqlPar(const QString& nomeConn, const QString& sql, const QVariantList& parametri)
{
    QSqlQuery q = Esegui(nomeConn, sql, parametri, QString());
    return q.numRowsAffected();
}

QVariant GestConn::LeggiValore(const QString& nomeConn, const QString& sql, const QVariantList& parametri)
{
    QSqlQuery q = Esegui(nomeConn, sql, parametri, QString());
    // Only the first column of the first row is read; no row and NULL both give an invalid
    // QVariant.
    if (!q.next())
        return QVariant();
    const QVariant v = q.value(0);
    if (v.isNull())
        return QVariant();
    // A NUMERIC read in high precision comes as exact text: a number here,
    // as on SQLite (RecDat::LeggiImporto gives the exact amount).
    if (v.typeId() == QMetaType::QString && q.record().field(0).metaType().id() == QMetaType::Double) {
        bool ok = false;
        const double d = v.toString().toDouble(&ok);
        if (ok)
            return d;
    }
    // Whole numbers that fit an int come back as int, so count(*) = 5 gives int 5; larger ones
    // stay qlonglong.
    if (v.typeId() == QMetaType::LongLong && v.toLongLong() >= INT_MIN && v.toLongLong() <= INT_MAX)
        return v.toInt();
    if (v.typeId() == QMetaType::QString && conn(nomeConn).motore == Motore::Sqlite) {
        // SQLite keeps dates as ISO text: a date column, or an expression over
        // one (max(DataRif)), reads as a date, as on PostgreSQL. A text column
        // keeps its text whatever it holds.
        QString dichiarato;
        const QVariant h = q.result() ? q.result()->handle() : QVariant();
        // sqlite3_column_decltype gives the declared type of a plain column and no type for an
        // expression, so an empty type is also tried as a date.
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0) {
            sqlite3_stmt* stmt = *static_cast<sqlite3_stmt* const*>(h.constData());
            const char* d = stmt ? sqlite3_column_decltype(stmt, 0) : nullptr;
            dichiarato = d ? QString::fromUtf8(d).trimmed().toLower() : QString();
        }
        // Example: a 'yyyy-MM-dd' text gives a QDate from a date column or an expression, and the
        // start of that day as a QDateTime from a timestamp or datetime column. A text with a time
        // gives a QDateTime in every case.
        if (dichiarato.isEmpty() || dichiarato == QLatin1String("date") || dichiarato.startsWith(QLatin1String("timestamp"))
            || dichiarato.startsWith(QLatin1String("datetime"))) {
            const QVariant d = DataDaTestoIso(v.toString());
            if (d.typeId() == QMetaType::QDate)
                return dichiarato.isEmpty() || dichiarato == QLatin1String("date") ? d
                                                                                    : QVariant(d.toDate().startOfDay());
            if (d.isValid())
                return d;
        }
    }
    return v;
}

QVariant GestConn::LeggiPar(const QString& nome, int) const
{
    // A missing name gives an empty string rather than an invalid QVariant; the int argument is
    // ignored.
    return m_parametri.value(minuscolo(nome), QVariant(QString()));
}

void GestConn::ScriviPar(const QString& nome, int, const QVariant& valore)
{
    const QString chiave = minuscolo(nome);
    m_parametri.insert(chiave, valore);
    const QString suffisso = QStringLiteral(":attesablocco");
    // Setting '<conn>:AttesaBlocco' for an open connection applies the new wait at once; for a
    // connection not yet open, apri applies it.
    if (chiave.endsWith(suffisso)) {
        const auto it = m_conn.find(chiave.left(chiave.size() - suffisso.size()));
        if (it != m_conn.end())
            impostaAttesa(*it->second);
    }
}

QSqlDatabase GestConn::DbDao(const QString& nomeConn) const
{
    // Unlike MotoreConn, an unknown name gives an invalid QSqlDatabase instead of throwing.
    const auto it = m_conn.find(minuscolo(nomeConn));
    if (it == m_conn.end())
        return QSqlDatabase();
    return it->second->db();
}

Motore GestConn::MotoreConn(const QString& nomeConn) const
{
    return conn(nomeConn).motore;
}

void GestConn::IniziaTrans(const QString& nomeConn)
{
    Connessione& c = conn(nomeConn);
    const QString contesto = QStringLiteral("Inizio della transazione");
    if (c.livello == 0) {
        if (c.motore == Motore::Sqlite) {
            // BEGIN IMMEDIATE takes SQLite's write lock at the start, so any wait on another
            // writer happens here, under busy_timeout, and not at a later write.
            Esegui(nomeConn, QStringLiteral("BEGIN IMMEDIATE"), {}, contesto);
        } else {
            QSqlDatabase db = c.db();
            if (!db.transaction())
                throw ErroreDb::daSql(db.lastError(), c.motore, contesto);
        }
        c.livello = 1;
        return;
    }
    // Nested levels are savepoints of the open transaction.
    const int livello = c.livello;
    c.livello = 0; // the savepoint statement itself needs no statement savepoint
    try {
        // The savepoint is named after the level before it. From level 1, pakrel_trans1 is created
        // and the level becomes 2; ConfermaTrans and AnnullaTrans at level 2 then address
        // pakrel_trans1.
        Esegui(nomeConn, QStringLiteral("SAVEPOINT pakrel_trans%1").arg(livello), {}, contesto);
    } catch (...) {
        c.livello = livello;
        throw;
    }
    c.livello = livello + 1;
}

void GestConn::ConfermaTrans(const QString& nomeConn)
{
    Connessione& c = conn(nomeConn);
    const QString contesto = QStringLiteral("Conferma della transazione");
    // Confirming with nothing open is an error, unlike AnnullaTrans, which then does nothing.
    if (c.livello == 0)
        throw ErroreDb(ErroriDb::TransNonIniziata, QString(), contesto);
    if (c.livello > 1) {
        const int livello = c.livello;
        // The level is set to 0 only so that Esegui adds no statement savepoint, and is restored
        // on failure.
        c.livello = 0;
        try {
            Esegui(nomeConn, QStringLiteral("RELEASE SAVEPOINT pakrel_trans%1").arg(livello - 1), {}, contesto);
        } catch (...) {
            c.livello = livello;
            throw;
        }
        c.livello = livello - 1;
        return;
    }
    if (c.motore == Motore::Sqlite) {
        c.livello = 0;
        try {
            Esegui(nomeConn, QStringLiteral("COMMIT"), {}, contesto);
        } catch (...) {
            // Still open (a busy commit): the caller rolls it back.
            c.livello = 1;
            throw;
        }
        return;
    }
    QSqlDatabase db = c.db();
    // The level is cleared before the commit. A failed PostgreSQL commit has ended the
    // transaction, and the rollback below resets the connection.
    c.livello = 0;
    if (!db.commit()) {
        const ErroreDb e = ErroreDb::daSql(db.lastError(), c.motore, contesto);
        db.rollback(); // the server has given the transaction up
        throw e;
    }
}

void GestConn::AnnullaTrans(const QString& nomeConn)
{
    Connessione& c = conn(nomeConn);
    const QString contesto = QStringLiteral("Annullamento della transazione");
    if (c.livello == 0)
        return; // nothing open: nothing to undo
    if (c.livello > 1) {
        const int livello = c.livello;
        c.livello = 0;
        try {
            Esegui(nomeConn, QStringLiteral("ROLLBACK TO SAVEPOINT pakrel_trans%1").arg(livello - 1), {}, contesto);
            Esegui(nomeConn, QStringLiteral("RELEASE SAVEPOINT pakrel_trans%1").arg(livello - 1), {}, contesto);
        } catch (...) {
            c.livello = livello;
            throw;
        }
        c.livello = livello - 1;
        return;
    }
    // The level is cleared first, so the connection counts as outside a transaction even when the
    // rollback throws.
    c.livello = 0;
    if (c.motore == Motore::Sqlite) {
        QSqlQuery q(c.db());
        if (!q.exec(QStringLiteral("ROLLBACK"))) {
            // SQLite may already have rolled back by itself after a failure.
            if (!q.lastError().databaseText().contains(QLatin1String("no transaction is active")))
                throw ErroreDb::daSql(q.lastError(), c.motore, contesto);
        }
        return;
    }
    QSqlDatabase db = c.db();
    if (!db.rollback())
        throw ErroreDb::daSql(db.lastError(), c.motore, contesto);
}

int GestConn::LivelloTrans(const QString& nomeConn) const
{
    const auto it = m_conn.find(minuscolo(nomeConn));
    // An unknown connection reports level 0 without throwing.
    return it == m_conn.end() ? 0 : it->second->livello;
}

QStringList GestConn::ColonneTabella(const QString& nomeConn, const QString& tabella)
{
    Connessione& c = conn(nomeConn);
    // Cached under the trimmed lower-case name, so 'Clienti' and ' clienti ' share one entry.
    const QString chiave = minuscolo(tabella);
    const auto it = c.colonne.constFind(chiave);
    if (it != c.colonne.constEnd())
        return *it;
    QStringList colonne;
    QStringList chiavi;
    if (c.motore == Motore::Sqlite) {
        // table_info gives the column name at index 1 and, at index 5, the column's 1-based place
        // in the primary key, or 0. Sorting on that place lists a composite key in key order.
        QSqlQuery q = Esegui(nomeConn, QStringLiteral("PRAGMA table_info(%1)").arg(identificatore(tabella.trimmed())), {});
        std::vector<std::pair<int, QString>> pk;
        while (q.next()) {
            colonne << q.value(1).toString();
            if (q.value(5).toInt() > 0)
                pk.emplace_back(q.value(5).toInt(), q.value(1).toString());
        }
        std::sort(pk.begin(), pk.end());
        for (const auto& [n, nome] : pk)
            chiavi << nome;
    } else {
        const QString sql = QStringLiteral(
            "SELECT a.attname FROM pg_attribute a WHERE a.attrelid = to_regclass(?) AND a.attnum > 0 "
            "AND NOT a.attisdropped ORDER BY a.attnum");
        // to_regclass gives NULL for a missing table, so the query returns no rows instead of an
        // error.
        QSqlQuery q = Esegui(nomeConn, sql, {identificatore(tabella.trimmed())});
        while (q.next())
            colonne << q.value(0).toString();
        if (!colonne.isEmpty()) {
            // array_position orders the key columns by their place in the primary index, not by
            // column number.
            QSqlQuery k = Esegui(nomeConn,
                                 QStringLiteral("SELECT a.attname FROM pg_index i JOIN pg_attribute a "
                                                "ON a.attrelid = i.indrelid AND a.attnum = ANY(i.indkey) "
                                                "WHERE i.indrelid = to_regclass(?) AND i.indisprimary "
                                                "ORDER BY array_position(i.indkey::int2[], a.attnum)"),
                                 {identificatore(tabella.trimmed())});
            while (k.next())
                chiavi << k.value(0).toString();
        }
    }
    // An empty result is not cached, so a table created later through another connection is found
    // on the next call.
    if (!colonne.isEmpty()) {
        c.colonne.insert(chiave, colonne);
        c.chiavi.insert(chiave, chiavi);
    }
    return colonne;
}

QStringList GestConn::ChiavePrimaria(const QString& nomeConn, const QString& tabella)
{
    // Fills the cache first; a missing table gives an empty list.
    ColonneTabella(nomeConn, tabella);
    return conn(nomeConn).chiavi.value(minuscolo(tabella));
}

bool GestConn::EsisteTabella(const QString& nomeConn, const QString& tabella)
{
    try {
        // Any ErroreDb, including one for an unknown connection, counts as absent.
        return !ColonneTabella(nomeConn, tabella).isEmpty();
    } catch (const ErroreDb&) {
        return false;
    }
}

bool GestConn::EsisteCampo(const QString& nomeConn, const QString& tabella, const QString& campo)
{
    try {
        return ColonneTabella(nomeConn, tabella).contains(campo.trimmed(), Qt::CaseInsensitive);
    } catch (const ErroreDb&) {
        return false;
    }
}

void GestConn::dimenticaSchema(Connessione& c)
{
    c.colonne.clear();
    c.chiavi.clear();
}

QVariant GestConn::ValoreDaLegare(const QString& nomeConn, const QVariant& valore) const
{
    // Null and invalid values bind as SQL NULL.
    if (!valore.isValid() || valore.isNull())
        return QVariant();
    const Motore motore = conn(nomeConn).motore;
    if (valore.userType() == qMetaTypeId<Importo>())
        return valore.value<Importo>().testoSql();
    switch (valore.typeId()) {
    case QMetaType::QDate:
        // SQLite stores dates as ISO text, so a bound date must be that same text to compare
        // equal; PostgreSQL gets the QDate itself.
        if (motore == Motore::Sqlite)
            return valore.toDate().toString(Qt::ISODate);
        return valore;
    case QMetaType::QDateTime: {
        if (motore != Motore::Sqlite)
            return valore;
        // The text UtilGlob::ValSql writes for the same moment, so that a
        // literal compares equal: midnight as the date alone.
        const QDateTime dt = valore.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(Qt::ISODate);
        // Milliseconds are dropped; only whole seconds are written.
        return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    }
    case QMetaType::Bool:
        // Booleans bind as -1 for true and 0 for false on both engines.
        return valore.toBool() ? -1 : 0;
    default:
        return valore;
    }
}

QVariant DataDaTestoIso(const QString& testo)
{
    static const QRegularExpression isoData(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression isoDataOra(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[ T]\\d{2}:\\d{2}:\\d{2}(\\.\\d{1,3})?$"));
    // The patterns accept only the shapes 'yyyy-MM-dd' and 'yyyy-MM-dd hh:mm:ss', with a space or
    // T as separator and up to three fraction digits. A text of that shape with an impossible
    // value, such as month 13, gives an invalid QVariant.
    if (isoData.match(testo).hasMatch()) {
        const QDate d = QDate::fromString(testo, Qt::ISODate);
        if (d.isValid())
            return d;
    } else if (isoDataOra.match(testo).hasMatch()) {
        QString iso = testo;
        // Index 10 is the separator after the ten date characters; setting it to 'T' lets the ISO
        // parser read the space form.
        iso[10] = QLatin1Char('T');
        const QDateTime d = QDateTime::fromString(iso, Qt::ISODateWithMs);
        if (d.isValid())
            return d;
    }
    return {};
}
