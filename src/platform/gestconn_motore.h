#pragma once

#include <QVariant>

class QString;
// The database engines the company database may live on. A Jet-style
// database file of the suite is a SQLite file here; an ODBC data source is a
// PostgreSQL server reached through the PostgreSQL ODBC driver.

enum class Motore {
    Sqlite,   // a database file opened with Qt's QSQLITE driver
    Postgres, // an ODBC data source (QODBC + psqlODBC) on PostgreSQL
};

// SQLite keeps dates as ISO text ("2026-12-12", "2026-12-12 10:30:00"). A text
// of exactly one of those forms becomes a QDate or a QDateTime; anything else
// gives an invalid QVariant, so a text that only looks like a date stays text.
QVariant DataDaTestoIso(const QString& testo);
