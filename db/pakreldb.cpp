// pakrel-db: creates a company database with the schema and, unless told
// otherwise, the demo company.
//
//   pakrel-db sqlite <file> [--vuota]   a SQLite database file (replaced)
//   pakrel-db odbc [--vuota]            the ODBC data source whose connect string
//                                       is in the environment variable
//                                       PAKREL_DB_CONNECT (kept out of the
//                                       command line, which others can read)
#include "db/aziendademo.h"
#include "db/schema.h"

#include "platform/erroredb.h"
#include "platform/gestconn.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList argomenti = app.arguments().mid(1);
    QTextStream err(stderr);
    const bool vuota = argomenti.removeAll(QStringLiteral("--vuota")) > 0;
    if (argomenti.isEmpty() || (argomenti[0] == QLatin1String("sqlite") && argomenti.size() != 2)
        || (argomenti[0] != QLatin1String("sqlite") && argomenti[0] != QLatin1String("odbc"))) {
        err << "Uso: pakrel-db sqlite <file> [--vuota]\n"
               "     pakrel-db odbc [--vuota]   (stringa di connessione in PAKREL_DB_CONNECT)\n";
        return 2;
    }
    try {
        if (argomenti[0] == QLatin1String("sqlite")) {
            AziendaDemo::CreaFileSqlite(argomenti[1], !vuota);
            QTextStream(stdout) << "Creato il database " << argomenti[1] << "\n";
            return 0;
        }
        const QString connect = qEnvironmentVariable("PAKREL_DB_CONNECT");
        if (connect.isEmpty()) {
            err << "Manca la stringa di connessione nella variabile PAKREL_DB_CONNECT\n";
            return 2;
        }
        GestConn gc;
        const QString conn = gc.ApriConn(QStringLiteral("ODBC;") + connect);
        SchemaDb::Crea(gc, conn);
        if (!vuota)
            AziendaDemo::Carica(gc, conn);
        QTextStream(stdout) << "Creato il database sulla sorgente ODBC\n";
        return 0;
    } catch (const ErroreDb& e) {
        err << "Errore(" << e.numero() << "): " << e.descrizione() << "\n";
        return 1;
    }
}
