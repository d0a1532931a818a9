/*
 * Turns a Qt SQL error from SQLite or from the ODBC driver (PostgreSQL) into one of the suite's
 * ErroriDb numbers, and builds from it an ErroreDb exception with an Italian description.
 * NumeroErroreDb picks the mapper by engine. SQLite is read by its native result code and ODBC by
 * SQLSTATE, and both fall back to matching the error text. ErroreDb::daSql cleans the driver text
 * and numbers it, and every text an ErroreDb keeps or shows first passes through TogliSegreti so
 * connection passwords are masked.
 */
#include "platform/erroredb.h"

#include <QRegularExpression>
#include <QSqlError>

namespace {

// SQLite result codes (primary code in the low byte, extended above it).
constexpr int SqliteBusy = 5;
constexpr int SqliteLocked = 6;
constexpr int SqliteReadonly = 8;
constexpr int SqliteCorrupt = 11;
constexpr int SqliteNotFound = 12;
constexpr int SqliteFull = 13;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteConstraint = 19;
constexpr int SqliteMismatch = 20;
constexpr int SqliteNotADb = 26;
// Extended codes hold the primary code in their low byte: 1299, 1555 and 2067 each give 19
// (constraint) once masked with 0xff.
constexpr int SqliteConstraintNotNull = 1299;
constexpr int SqliteConstraintPrimaryKey = 1555;
constexpr int SqliteConstraintUnique = 2067;

int daSqlite(const QSqlError& errore)
{
    // A native code that is not an integer leaves ok false, and the error is classed by its
    // database text alone.
    bool ok = false;
    const int codice = errore.nativeErrorCode().toInt(&ok);
    const QString testo = errore.databaseText();
    if (ok) {
        switch (codice) {
        // The full extended codes are tested before masking because all three mask to 19; 2067 &
        // 0xff = 19 would otherwise fall to the generic constraint case.
        case SqliteConstraintPrimaryKey:
        case SqliteConstraintUnique:
            return ErroriDb::ChiaveDuplicata;
        case SqliteConstraintNotNull:
            return ErroriDb::NullNonAmmesso;
        default:
            break;
        }
        // Any other extended code is read by its primary part: 261 & 0xff = 5, so it counts as
        // busy and maps to BloccatoDaAltri.
        switch (codice & 0xff) {
        case SqliteBusy:
        case SqliteLocked:
            return ErroriDb::BloccatoDaAltri;
        case SqliteCorrupt:
        case SqliteNotADb:
            return ErroriDb::DatabaseDanneggiato;
        case SqliteCantOpen:
        case SqliteNotFound:
            return ErroriDb::FileNonTrovato;
        case SqliteReadonly:
            return ErroriDb::SolaLettura;
        case SqliteFull:
            return ErroriDb::Generico;
        case SqliteMismatch:
            return ErroriDb::TipoNonCorrispondente;
        // Constraint codes not caught above reach here; only a text naming UNIQUE makes a
        // duplicate key, anything else is Generico.
        case SqliteConstraint:
            if (testo.contains(QLatin1String("UNIQUE"), Qt::CaseInsensitive))
                return ErroriDb::ChiaveDuplicata;
            return ErroriDb::Generico;
        default:
            break;
        }
    }
    // Reached when the code is not numeric or no case matched; a missing column maps to
    // ParametriMancanti, whose description reads as a field missing from the SQL statement.
    if (testo.startsWith(QLatin1String("no such table"), Qt::CaseInsensitive))
        return ErroriDb::TabellaInesistente;
    if (testo.startsWith(QLatin1String("no such column"), Qt::CaseInsensitive))
        return ErroriDb::ParametriMancanti;
    if (testo.contains(QLatin1String("syntax error"), Qt::CaseInsensitive))
        return ErroriDb::SintassiErrata;
    return ErroriDb::Generico;
}

// SQLSTATE codes of PostgreSQL as the ODBC driver hands them on.
int daSqlState(const QString& stato)
{
    // Exact codes are tested before the class prefixes below; 0 means no match and sends daOdbc on
    // to its text checks.
    if (stato == QLatin1String("23505"))
        return ErroriDb::ChiaveDuplicata;
    if (stato == QLatin1String("23502"))
        return ErroriDb::NullNonAmmesso;
    if (stato == QLatin1String("55P03") || stato == QLatin1String("40P01") || stato == QLatin1String("57014"))
        return ErroriDb::BloccatoDaAltri; // lock timeout, deadlock, statement cancelled while waiting
    if (stato == QLatin1String("40001"))
        return ErroriDb::ModificatoDaAltri; // serialization failure
    if (stato == QLatin1String("28P01") || stato == QLatin1String("28000"))
        return ErroriDb::LoginRifiutato;
    if (stato == QLatin1String("42P01"))
        return ErroriDb::TabellaInesistente;
    if (stato == QLatin1String("42703"))
        return ErroriDb::ParametriMancanti;
    if (stato == QLatin1String("42601"))
        return ErroriDb::SintassiErrata;
    // 22001 must come before the "22" prefix test, or a text too long would read as a type
    // mismatch.
    if (stato == QLatin1String("22001"))
        return ErroriDb::TestoTroppoLungo;
    if (stato == QLatin1String("42883") || stato == QLatin1String("42804") || stato.startsWith(QLatin1String("22")))
        return ErroriDb::TipoNonCorrispondente;
    if (stato == QLatin1String("XX001") || stato == QLatin1String("XX002"))
        return ErroriDb::DatabaseDanneggiato;
    // Class 08 covers connection exceptions; 57P01 is the server shutting the session down.
    if (stato.startsWith(QLatin1String("08")) || stato == QLatin1String("57P01") || stato == QLatin1String("HYT01"))
        return ErroriDb::ConnessioneFallita;
    return 0;
}

// A mapped SQLSTATE wins; otherwise database and driver text are joined with a space and searched.
int daOdbc(const QSqlError& errore, const QString& sqlState)
{
    if (!sqlState.isEmpty()) {
        if (const int n = daSqlState(sqlState))
            return n;
    }
    const QString testo = errore.databaseText() + QLatin1Char(' ') + errore.driverText();
    // Connection failures come without a statement: the server's text is all
    // there is (in English or, on an Italian server, in Italian).
    if (errore.type() == QSqlError::ConnectionError) {
        // On a connection error, any text mentioning a password or authentication reads as a
        // refused login; every other connection error is ConnessioneFallita.
        if (testo.contains(QLatin1String("authentication failed"), Qt::CaseInsensitive)
            || testo.contains(QLatin1String("autenticazione"), Qt::CaseInsensitive)
            || testo.contains(QLatin1String("no password supplied"), Qt::CaseInsensitive)
            || testo.contains(QLatin1String("password"), Qt::CaseInsensitive))
            return ErroriDb::LoginRifiutato;
        return ErroriDb::ConnessioneFallita;
    }
    if (testo.contains(QLatin1String("duplicate key"), Qt::CaseInsensitive))
        return ErroriDb::ChiaveDuplicata;
    // Lock and lost-connection texts are matched for drivers that give no usable SQLSTATE.
    if (testo.contains(QLatin1String("lock timeout"), Qt::CaseInsensitive)
        || testo.contains(QLatin1String("could not obtain lock"), Qt::CaseInsensitive))
        return ErroriDb::BloccatoDaAltri;
    if (testo.contains(QLatin1String("server closed the connection"), Qt::CaseInsensitive)
        || testo.contains(QLatin1String("no connection to the server"), Qt::CaseInsensitive)
        || testo.contains(QLatin1String("Communication link failure"), Qt::CaseInsensitive)
        || (testo.contains(QLatin1String("connection"), Qt::CaseInsensitive)
            && testo.contains(QLatin1String("lost"), Qt::CaseInsensitive)))
        return ErroriDb::ConnessioneFallita;
    // An ODBC error no test recognises is OdbcFallito, not Generico as on SQLite.
    return ErroriDb::OdbcFallito;
}

} // namespace

// Masks the value after PWD= or Password= in a connection text. A braced value, with }} as an
// escaped brace, is replaced whole, and a plain value only up to the next semicolon:
// "UID=a;PWD=x;DB=b" becomes "UID=a;PWD=***;DB=b", and "PWD={a;b}}c}" becomes "PWD=***".
QString TogliSegreti(const QString& testo)
{
    static const QRegularExpression segreto(
        QStringLiteral("((?:PWD|Password)\\s*=\\s*)(\\{(?:[^}]|\\}\\})*\\}|[^;]*)"),
        QRegularExpression::CaseInsensitiveOption);
    QString t = testo;
    t.replace(segreto, QStringLiteral("\\1***"));
    return t;
}

// The what() text and both stored texts are masked, so no path through this object shows the raw
// password.
ErroreDb::ErroreDb(int numero, const QString& testoDriver, const QString& contesto)
    : std::runtime_error(QStringLiteral("Errore(%1): %2").arg(numero).arg(TogliSegreti(testoDriver)).toStdString())
    , m_numero(numero)
    , m_testoDriver(TogliSegreti(testoDriver))
    , m_contesto(TogliSegreti(contesto))
{
}

// Builds "context: description (driver text)", leaving out each part that is empty.
QString ErroreDb::descrizione() const
{
    QString d = DescrizioneErroreDb(m_numero);
    if (!m_testoDriver.isEmpty())
        d += QStringLiteral(" (") + m_testoDriver + QLatin1Char(')');
    if (!m_contesto.isEmpty())
        d = m_contesto + QStringLiteral(": ") + d;
    return d;
}

ErroreDb ErroreDb::daSql(const QSqlError& errore, Motore motore, const QString& contesto)
{
    return daSql(errore, motore, contesto, QString());
}

ErroreDb ErroreDb::daSql(const QSqlError& errore, Motore motore, const QString& contesto, const QString& sqlState)
{
    // The database text is preferred; the driver text serves only when the server gave none.
    QString testo = errore.databaseText().trimmed();
    if (testo.isEmpty())
        testo = errore.driverText().trimmed();
    // psqlODBC appends its own line to the server's message.
    testo.remove(QStringLiteral(";\nError while executing the query"));
    testo.remove(QStringLiteral(";\nError while preparing parameters"));
    return ErroreDb(NumeroErroreDb(errore, motore, sqlState), testo.trimmed(), contesto);
}

int NumeroErroreDb(const QSqlError& errore, Motore motore)
{
    return NumeroErroreDb(errore, motore, QString());
}

int NumeroErroreDb(const QSqlError& errore, Motore motore, const QString& sqlState)
{
    // sqlState is only used by the ODBC mapper; for SQLite it is ignored.
    return motore == Motore::Sqlite ? daSqlite(errore) : daOdbc(errore, sqlState);
}

// Numbers without a text of their own, including any the mappers never return, get the general
// "Errore del database".
QString DescrizioneErroreDb(int numero)
{
    switch (numero) {
    case ErroriDb::SenzaModifica:
        return QStringLiteral("Scrittura di un campo senza Modifica o Nuovo");
    case ErroriDb::CampoNonAggiornabile:
        return QStringLiteral("Campo non aggiornabile");
    case ErroriDb::NessunRecordCorrente:
        return QStringLiteral("Nessun record corrente");
    case ErroriDb::ChiaveDuplicata:
        return QStringLiteral("Valore duplicato nella chiave o in un indice univoco");
    case ErroriDb::FileNonTrovato:
        return QStringLiteral("File del database non trovato");
    case ErroriDb::SolaLettura:
        return QStringLiteral("Impossibile aggiornare: dati in sola lettura");
    case ErroriDb::PasswordNonValida:
        return QStringLiteral("Password non valida per questo database");
    case ErroriDb::TransNonIniziata:
        return QStringLiteral("Conferma o annullamento di una transazione non iniziata");
    case ErroriDb::LoginRifiutato:
        return QStringLiteral("Utente o password non validi per SQL");
    case ErroriDb::ParametriMancanti:
        return QStringLiteral("Campo inesistente nell'istruzione SQL");
    case ErroriDb::SintassiErrata:
        return QStringLiteral("Errore di sintassi nell'istruzione SQL");
    case ErroriDb::TabellaInesistente:
        return QStringLiteral("Tabella inesistente");
    case ErroriDb::OdbcFallito:
        return QStringLiteral("Chiamata ODBC non riuscita");
    case ErroriDb::ConnessioneFallita:
        return QStringLiteral("Connessione al database non riuscita o interrotta");
    case ErroriDb::TestoTroppoLungo:
        return QStringLiteral("Testo troppo lungo per il campo");
    case ErroriDb::ModificatoDaAltri:
        return QStringLiteral("Dati modificati o cancellati da un altro utente");
    case ErroriDb::BloccatoDaAltri:
        return QStringLiteral("Dati bloccati da un altro utente");
    case ErroriDb::CampoInesistente:
        return QStringLiteral("Campo inesistente");
    case ErroriDb::NullNonAmmesso:
        return QStringLiteral("Campo obbligatorio non valorizzato");
    case ErroriDb::DatabaseDanneggiato:
        return QStringLiteral("Database danneggiato o in un formato non riconosciuto");
    case ErroriDb::OggettoNonValido:
        return QStringLiteral("Recordset o connessione non aperti");
    case ErroriDb::ConversioneFallita:
        return QStringLiteral("Valore non convertibile nel tipo del campo");
    case ErroriDb::TipoNonCorrispondente:
        return QStringLiteral("Tipo di dati non corrispondente");
    default:
        return QStringLiteral("Errore del database");
    }
}
