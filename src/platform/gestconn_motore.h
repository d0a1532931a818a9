#pragma once
// The database engines the company database may live on. A Jet-style
// database file of the suite is a SQLite file here; an ODBC data source is a
// PostgreSQL server reached through the PostgreSQL ODBC driver.

enum class Motore {
    Sqlite,   // a database file opened with Qt's QSQLITE driver
    Postgres, // an ODBC data source (QODBC + psqlODBC) on PostgreSQL
};
