#pragma once
// Opening the company database at start-up: locating the program INI,
// choosing the database INI, the login on the company connection, the
// company database object for the look-up and list objects, and the schema
// tests of optional columns and tables.
//
// The program INI is looked for, when the menu program gives none, only in
// places an administrator controls: the switch I of the command line, the
// installer INI, the machine-wide folder (UtilGlob::DirSistema). The current
// folder and the program's folders are never searched: a file dropped where
// the program starts must not choose the company database.
//
// A connect string is never shown or logged with its password: every text
// that shows one goes through utilprg::MascheraSegreti.

#include <QString>
#include <optional>

class GestConn;
class QSqlDatabase;

namespace utilprg {

// The installer INI (section Setup, key IniPrincipale).
QString IniInstallatore();

// Opens the company database: 0 when the connection was attempted (the
// caller checks the connection name), -1 when the start-up must stop (a
// message was shown and the objects released).
int ApriDbAzienda(const QString& iniPredefinito, GestConn*& connessione, QString& nomeConn,
                  const QString& iniInstallatore);

// The program INI when the menu gives none; "" when none exists. The
// command line is the process's own unless given.
QString CercaIniProgramma(const QString& iniPredefinito, const QString& iniInstallatore,
                          const std::optional<QString>& rigaComando = std::nullopt);

// Chooses the database INI through the program INI (FunVarie::gsFileIni)
// into FunVarie::gsFileIniDb, asking the user when the program INI offers
// several and showing the parameters when VisParam asks so: 0 chosen, -1
// the start-up must stop (a message was shown or the user cancelled; the
// objects are released).
int ScegliIniDatabase();

// True for an ODBC source: "ODBC;..." text, ".dsn" file, or a name without ".".
bool EOdbc(const QString& nomeDb);

// The connect text with which the company database object is opened
// (empty for a database file): "ODBC;..." unchanged; ".dsn" ->
// "ODBC;FIleDSN=" + name + ";" + credentials; no "." -> "ODBC;DSN=" + name +
// ";" + credentials. Credentials: "" without user, else "UID=" + user and,
// with a password, ";PWD=" + password.
QString ConnectDatabase(const QString& nomeDb, const QString& utente, const QString& password);

// Opens the company database object (not exclusive, not read-only). Raises
// ErroreDb when it cannot be opened.
QSqlDatabase* ApriDatabase(const QString& nomeDb, const QString& utente, const QString& password);
// Closes and releases it (null stays null).
void ChiudiDatabase(QSqlDatabase*& db);

// A text with every password of a connect string replaced by "***".
QString MascheraSegreti(const QString& testo);

} // namespace utilprg

namespace AziendaUtil {

// Opens a named connection of the connection manager with the SQL login of
// the suite: the connection name, "" when the user gave up, "Err: n" on
// failure (after the message).
QString LoginSql(GestConn* connessione, const QString& nomeDb, const QString& pwdJet, const QString& connect,
                 std::optional<bool> opzione = std::nullopt);

// Schema tests on a connection ("" = the company connection); errors give false.
bool EsisteCampo(const QString& tabella, const QString& campo, const QString& nomeConn = QString());
bool EsisteTabella(const QString& tabella, const QString& nomeConn = QString());

} // namespace AziendaUtil
