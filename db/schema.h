#pragma once
// The company database schema: created from the files db/schema/*.sql (one
// source for SQLite and PostgreSQL, see db/schema/README.md).

#include "platform/gestconn_motore.h"

#include <QString>
#include <QStringList>

class GestConn;

namespace SchemaDb {

// The statements that create the schema on an engine, in order.
QStringList Istruzioni(Motore motore);
// Creates every table and index on the connection, in one transaction (on
// PostgreSQL after the extension citext, which gives the case-insensitive
// text type). Raises ErroreDb on failure; nothing is left half-created.
void Crea(GestConn& gestConn, const QString& nomeConn);
// The tables the schema creates, as the files name them.
QStringList Tabelle();
// A fingerprint of the schema source (changes whenever a file changes).
QString Impronta();

} // namespace SchemaDb
