#include "runtime/apridb.h"

#include "platform/erroredb.h"
#include "platform/fileini.h"
#include "platform/gestconn.h"
#include "platform/utilglob.h"
#include "platform/utilglob_ui.h"
#include "runtime/config.h"
#include "runtime/errori.h"
#include "runtime/frmconn.h"
#include "runtime/mainpakrel.h"
#include "runtime/messaggi.h"
#include "runtime/stato.h"
#include "services/frmmsgcom.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <atomic>

namespace utilprg {

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A blank or whitespace-only path counts as missing; the trimmed path is the one checked.
bool esiste(const QString& percorso)
{
    return !percorso.trimmed().isEmpty() && UtilGlob::EsisteFile(percorso.trimmed());
}

// Qt's ODBC driver puts "FILEDSN=" before a text holding ".dsn" and "DSN="
// before one without "DRIVER=" or "SERVER=": it gets the text without the
// prefix it adds itself.
QString nomePerQodbc(const QString& testo)
{
    // A full connect string naming a driver or server is passed unchanged. Examples: "DSN=Ditta"
    // gives "Ditta", and "FILEDSN=x.dsn" gives "x.dsn", since the ".dsn" picks the FILEDSN= prefix
    // and the comparison ignores case.
    if (testo.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) ||
        testo.contains(QLatin1String("SERVER="), Qt::CaseInsensitive))
        return testo;
    const QLatin1String prefisso = testo.contains(QLatin1String(".dsn"), Qt::CaseInsensitive)
                                       ? QLatin1String("FILEDSN=")
                                       : QLatin1String("DSN=");
    return testo.startsWith(prefisso, Qt::CaseInsensitive) ? testo.mid(prefisso.size()) : testo;
}

// Called before each -1 return of the opening steps, so that the error state is cleared.
void rilascia()
{
    mainPakrel::AzzeraErrore(true);
}

} // namespace

QString IniInstallatore()
{
    return QDir(UtilGlob::DirSistema()).filePath(QStringLiteral("TolvekInst.ini"));
}

QString MascheraSegreti(const QString& testo)
{
    // Used wherever a connect string or an error description reaches a message, so that
    // credentials are not shown.
    return TogliSegreti(testo);
}

QString CercaIniProgramma(const QString& iniPredefinito, const QString& iniInstallatore,
                          const std::optional<QString>& rigaComando)
{
    // A caller can pass its own command line; otherwise the process's own is read.
    const QString riga = rigaComando ? *rigaComando : UtilGlob::RigaComando();
    const QString daSwitch = UtilGlob::ValSwitch(riga, QStringLiteral("I")).trimmed();
    // The first source that names an existing file wins. The switch and installer results are made
    // absolute; an empty text means none was found.
    if (esiste(daSwitch))
        return QFileInfo(daSwitch).absoluteFilePath();
    if (!iniInstallatore.isEmpty()) {
        QString principale;
        // The installer INI names the main INI under the key IniPrincipale of the section Setup.
        UtilGlob::LeggiIni(QStringLiteral("Setup"), QStringLiteral("IniPrincipale"), QString(), principale,
                           iniInstallatore);
        if (esiste(principale))
            return QFileInfo(principale.trimmed()).absoluteFilePath();
    }
    const QString diSistema = QDir(UtilGlob::DirSistema()).filePath(iniPredefinito);
    if (esiste(diSistema))
        return diSistema;
    return QString();
}

int ScegliIniDatabase()
{
    // Chosen again as long as the user answers "No" to the parameters shown.
    const QString generale = QStringLiteral("Parametri Generali");
    const QString lista = QStringLiteral("Lista File Ini");
    for (;;) {
        FileIni ini(FunVarie::gsFileIni);
        // With NumIni >= 1 the user chooses from a numbered list. For example, with NumIni 3 an
        // answer of 5 finds no OrdIniDBase5 and falls back to OrdIniDBase of "Parametri Generali",
        // as does an answer of 0.
        const int quanti = ini.leggiIntero(generale, QStringLiteral("NumIni"), 0);
        std::optional<QString> scelto;
        if (quanti >= 1) {
            QString domanda = QStringLiteral("Numero di ini scelto") + CrLf + QStringLiteral("(da 0 a ") +
                              QString::number(quanti) + QStringLiteral(")");
            for (int i = 1; i <= quanti; ++i) {
                domanda += CrLf + QString::number(i) + QStringLiteral(" -> ");
                const auto voce = ini.valore(lista, QStringLiteral("OrdIniDBase") + QString::number(i));
                if (voce)
                    domanda += *voce;
            }
            const int risposta =
                UtilGlob::ValInt(Messaggi::InputBox(domanda, QStringLiteral("Scelta dell'INI"), QStringLiteral("0")));
            if (risposta >= 1)
                scelto = ini.valore(lista, QStringLiteral("OrdIniDBase") + QString::number(risposta));
        }
        if (!scelto) {
            scelto = ini.valore(generale, QStringLiteral("OrdIniDBase"));
            // No entry at all is fatal: the message is shown, the error is cleared and -1 is
            // returned.
            if (!scelto) {
                Messaggi::MsgBox(QStringLiteral("File di inizializzazione non trovato") + QStringLiteral("\n") +
                                     QStringLiteral("o con informazioni non corrette.") + QStringLiteral("\n") +
                                     QStringLiteral("Correggere e rieseguire il programma."),
                                 Messaggi::vbCritical);
                rilascia();
                return -1;
            }
        }
        FunVarie::gsFileIniDb = *scelto;

        // Unless VisParam is TUTTO or DB1 (letter case ignored), the choice is accepted without
        // asking.
        const QString visParam = ini.leggi(generale, QStringLiteral("VisParam")).toUpper();
        if (visParam != QLatin1String("TUTTO") && visParam != QLatin1String("DB1"))
            break;
        // Yes accepts the choice, Cancel gives -1, and No reads the INI files again and offers the
        // choice again.
        const int r = Messaggi::MsgBox(
            QStringLiteral("Parametri letti:") + CrLf + QStringLiteral("File dei parametri: ") + FunVarie::gsFileIniDb +
                CrLf + QStringLiteral("Database: ") + MascheraSegreti(mainPakrel::gsNomeDbAzie) + CrLf +
                QStringLiteral("Tipo Connessione: ") + MascheraSegreti(mainPakrel::gsConnectDbAzie) + CrLf,
            Messaggi::vbQuestion + Messaggi::vbYesNoCancel);
        if (r == Messaggi::vbCancel) {
            rilascia();
            return -1;
        }
        if (r == Messaggi::vbYes)
            break;
        // No: the INI files are read again and the choice offered again.
    }

    return 0;
}

int ApriDbAzienda(const QString& iniPredefinito, GestConn*& connessione, QString& nomeConn,
                  const QString& iniInstallatore)
{
    // 1-2
    const QString pwdJet = AziendaUtil::LeggiParMenu(QStringLiteral("PwdDbAzie")).toString();
    // The system decimal separator is stored for the number routines before any INI is read.
    publicquelbo::gsSepDec = UtilGlob::SepDecimale();

    // 3: the program INI
    if (FunVarie::gsFileIni.isEmpty()) {
        const QString trovato = CercaIniProgramma(iniPredefinito, iniInstallatore);
        if (trovato.isEmpty()) {
            Messaggi::MsgBox(QStringLiteral("File ini non trovato") + CrLf + QStringLiteral("Sistemare e rieseguire"),
                             Messaggi::vbCritical);
            rilascia();
            return -1;
        }
        FunVarie::gsFileIni = trovato;
    }

    // 4-6
    if (ScegliIniDatabase() != 0)
        return -1;

    // 7-9
    for (;;) {
        try {
            frmConn* splash = frmConn::istanza();
            splash->setWindowTitle(QStringLiteral("Connessione primaria al database"));
            splash->show();
            splash->repaint();
            // The splash is painted before the login blocks; user input is held back so nothing
            // can be clicked meanwhile.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            // A null connection gets a new GestConn, handed back to the caller through the
            // reference.
            if (!connessione)
                connessione = new GestConn();
            nomeConn = AziendaUtil::LoginSql(connessione, mainPakrel::gsNomeDbAzie, pwdJet, mainPakrel::gsConnectDbAzie);
            gsAccMenuPwd = AziendaUtil::LeggiParMenu(QStringLiteral("AccMenuPwd")).toString();
            return 0;
        } catch (...) {
            const Errori::Info e = Errori::Corrente();
            const long numero = UtilGlob::NumErrore(e.numero);
            // For a damaged database, OK plus a repair returning 0 repeats the whole attempt; any
            // other answer or error ends in rilascia and -1.
            if (numero == ErroriDb::DatabaseDanneggiato) {
                const int r = Messaggi::MsgBox(QStringLiteral("Errore nell'apertura del database ") +
                                                   MascheraSegreti(mainPakrel::gsNomeDbAzie) + CrLf +
                                                   QStringLiteral("Vuoi tentare di recuperarlo"),
                                               Messaggi::vbQuestion + Messaggi::vbOKCancel);
                if (r == Messaggi::vbOK && UtilGlob::RiparaDb(mainPakrel::gsNomeDbAzie) == 0)
                    continue; // the failed step once more
            } else {
                Messaggi::MsgBox(QStringLiteral("Errore ") + QString::number(numero) +
                                     QStringLiteral(" nell'apertura del database.") + QStringLiteral("\n") +
                                     QStringLiteral("Correggere e riprovare. (") + MascheraSegreti(e.descrizione) +
                                     QStringLiteral(") "),
                                 Messaggi::vbCritical);
            }
            rilascia();
            return -1;
        }
    }
}

bool EOdbc(const QString& nomeDb)
{
    // Examples: "Ditta" (no dot) and "x.dsn" are ODBC, "c:\dati\ditta.db" is a file database.
    return nomeDb.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive) ||
           nomeDb.endsWith(QLatin1String(".dsn"), Qt::CaseInsensitive) || !nomeDb.contains(QLatin1Char('.'));
}

namespace {

// A value inside an ODBC connect string, as the company connection writes
// it: in braces when it holds ";" or braces or outer blanks, so that a
// password such as "ab;DSN=altro" stays a password and cannot choose another
// data source.
QString valoreConnect(const QString& valore)
{
    // Examples: "ab;DSN=altro" becomes "{ab;DSN=altro}", "a}b" becomes "{a}}b}", and " x" becomes
    // "{ x}"; "sa" stays "sa".
    if (!valore.contains(QLatin1Char(';')) && !valore.contains(QLatin1Char('{')) &&
        !valore.contains(QLatin1Char('}')) && valore.trimmed() == valore)
        return valore;
    QString v = valore;
    v.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + v + QLatin1Char('}');
}

} // namespace

QString ConnectDatabase(const QString& nomeDb, const QString& utente, const QString& password)
{
    // Credentials are added only with a user; a password given without a user is dropped.
    QString credenziali;
    if (!utente.isEmpty()) {
        credenziali = QStringLiteral("UID=") + valoreConnect(utente);
        if (!password.isEmpty())
            credenziali += QStringLiteral(";PWD=") + valoreConnect(password);
    }
    // A string that already begins with "ODBC;" is returned as given, without the credentials.
    if (nomeDb.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive))
        return nomeDb;
    if (nomeDb.endsWith(QLatin1String(".dsn"), Qt::CaseInsensitive))
        return QStringLiteral("ODBC;FIleDSN=") + valoreConnect(nomeDb) + QStringLiteral(";") + credenziali;
    // An empty result marks a file database; ApriDatabase relies on it to choose SQLite.
    if (nomeDb.contains(QLatin1Char('.')))
        return QString();
    // Example: "Ditta", "sa" and "p;q" give "ODBC;DSN=Ditta;UID=sa;PWD={p;q}".
    return QStringLiteral("ODBC;DSN=") + valoreConnect(nomeDb) + QStringLiteral(";") + credenziali;
}

QSqlDatabase* ApriDatabase(const QString& nomeDb, const QString& utente, const QString& password)
{
    // The atomic counter gives each opening its own Qt connection name: pakrel-db-1, pakrel-db-2
    // and so on.
    static std::atomic<int> progressivo{0};
    const QString nomeQt = QStringLiteral("pakrel-db-%1").arg(++progressivo);
    const QString connect = ConnectDatabase(nomeDb, utente, password);
    const bool file = connect.isEmpty();
    // ODBC errors are read as those of the Postgres engine.
    const Motore motore = file ? Motore::Sqlite : Motore::Postgres;
    const QString contesto =
        QStringLiteral("Apertura del database %1").arg(file ? nomeDb : MascheraSegreti(connect));
    // A missing file is reported before any connection is registered, since SQLite would otherwise
    // create an empty database on open.
    if (file && !QFileInfo::exists(nomeDb))
        throw ErroreDb(ErroriDb::FileNonTrovato, QString(), contesto);
    auto* db = new QSqlDatabase(QSqlDatabase::addDatabase(file ? QStringLiteral("QSQLITE") : QStringLiteral("QODBC"),
                                                          nomeQt));
    // mid(5) drops the "ODBC;" prefix, which is not part of what the ODBC driver takes.
    db->setDatabaseName(file ? nomeDb : nomePerQodbc(connect.mid(5))); // without "ODBC;"
    // The error is built before the handle is deleted, and the name is then unregistered so that a
    // failed opening leaves no connection behind. On success the caller owns the pointer and
    // releases it with ChiudiDatabase.
    if (!db->open()) {
        const ErroreDb errore = ErroreDb::daSql(db->lastError(), motore, contesto);
        delete db;
        QSqlDatabase::removeDatabase(nomeQt);
        throw errore;
    }
    return db;
}

void ChiudiDatabase(QSqlDatabase*& db)
{
    if (!db)
        return;
    // The name is read before the handle is deleted, and removeDatabase comes after deletion so no
    // handle of that connection is still alive. The pointer is set to null, so a second call does
    // nothing.
    const QString nome = db->connectionName();
    db->close();
    delete db;
    db = nullptr;
    QSqlDatabase::removeDatabase(nome);
}

} // namespace utilprg

namespace AziendaUtil {

QString LoginSql(GestConn* connessione, const QString& nomeDb, const QString& pwdJet, const QString& connect,
                 std::optional<bool> opzione)
{
    // Only an ODBC source named without the "ODBC;" prefix (a DSN name or a .dsn file) takes SQL
    // credentials; a file database gets the Jet password.
    const bool sorgenteOdbc = utilprg::EOdbc(nomeDb) && !nomeDb.startsWith(QLatin1String("ODBC;"), Qt::CaseInsensitive);
    bool chiediDiNuovo = false;
    for (;;) {
        if (sorgenteOdbc) {
            // Credentials are asked for only on a retry or when the connection holds no public
            // password. The menu prompts when it has no SQL login, then the login and password are
            // written into the connection.
            if (chiediDiNuovo || connessione->LeggiPar(QStringLiteral("DbSqlPubPWD")).toString().isEmpty()) {
                if (chiediDiNuovo || LeggiParMenu(QStringLiteral("SqlLogin")).toString().isEmpty())
                    LeggiParMenu(QStringLiteral("ChiediPwdSql")); // the menu asks the user
                connessione->ScriviPar(QStringLiteral("DbSqlPubUID"), GestConn::TipoParametro,
                                       LeggiParMenu(QStringLiteral("SqlLogin")));
                connessione->ScriviPar(QStringLiteral("DbSqlPubPWD"), GestConn::TipoParametro,
                                       LeggiParMenu(QStringLiteral("SqlPwd")));
            }
        } else {
            connessione->ScriviPar(QStringLiteral("DbAccPWD"), GestConn::TipoParametro, pwdJet);
        }
        try {
            // A blank connect text is passed as a null string.
            return connessione->ApriConn(nomeDb, 0, opzione.value_or(false), false,
                                         connect.trimmed().isEmpty() ? QString() : connect);
        } catch (const ErroreDb& e) {
            const long numero = UtilGlob::NumErrore(e.numero());
            // A rejected ODBC login offers Riprovare (1), which asks for the credentials again;
            // Annulla gives an empty text.
            if (numero == ErroriDb::LoginRifiutato && sorgenteOdbc) {
                const int scelta = frmMsgCom::msgCom(QStringLiteral("Utente o password non validi per SQL"),
                                                     QStringLiteral("&Riprovare"), QStringLiteral("&Annulla"),
                                                     std::nullopt, std::nullopt, 80, false, 600, std::nullopt, 1);
                if (scelta == 1) {
                    chiediDiNuovo = true;
                    continue;
                }
                return QString();
            }
            // A wrong database password and any other error both return "Err: " with the error
            // number. Only the other errors show the masked description.
            if (numero == ErroriDb::PasswordNonValida) {
                frmMsgCom::msgCom(QStringLiteral("Password non valida per questo database"), QStringLiteral("&Ok"),
                                  std::nullopt, std::nullopt, std::nullopt, 80, false, 600, std::nullopt, 1);
                return QStringLiteral("Err: ") + QString::number(numero);
            }
            frmMsgCom::MsgErrfrm(utilprg::MascheraSegreti(e.descrizione()), numero);
            return QStringLiteral("Err: ") + QString::number(numero);
        }
    }
}

bool EsisteCampo(const QString& tabella, const QString& campo, const QString& nomeConn)
{
    try {
        // An empty connection name means the main connection. No main connection, or any
        // exception, gives false.
        const QString nome = nomeConn.isEmpty() ? mainPakrel::gsNomeConn : nomeConn;
        return mainPakrel::ggConnessione && mainPakrel::ggConnessione->EsisteCampo(nome, tabella, campo);
    } catch (...) {
        return false;
    }
}

bool EsisteTabella(const QString& tabella, const QString& nomeConn)
{
    try {
        const QString nome = nomeConn.isEmpty() ? mainPakrel::gsNomeConn : nomeConn;
        return mainPakrel::ggConnessione && mainPakrel::ggConnessione->EsisteTabella(nome, tabella);
    } catch (...) {
        return false;
    }
}

} // namespace AziendaUtil
