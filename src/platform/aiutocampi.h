#pragma once
// The column lists of the look-up window: the extra columns a caller asks for
// (",DescLib1 as Chiuso") and the user's personal list (section "Help", key
// table + "Campi"). A list is text typed by a user, so it is never put into
// SQL as it stands: every item must be a plain column name, optionally
// qualified by a table of the look-up and optionally followed by "as" and a
// plain alias. Whether the column exists is checked against the database by
// the caller of Analizza before any SQL is written.

#include <QList>
#include <QString>
#include <QStringList>

namespace AiutoCampi {

struct Voce {
    QString tabella; // qualifier as written ("" = the look-up's main table)
    QString colonna; // column name as written
    QString alias;   // name shown and handed back ("" = the column's name)
    bool prima = false; // placed before the look-up's own columns ("§pri§" ... "§dop§")

    QString nome() const { return alias.isEmpty() ? colonna : alias; }
};

struct Esito {
    QList<Voce> voci;       // the items of the strict form, in order
    QStringList rifiutate;  // the items refused, as written
    bool ok() const { return rifiutate.isEmpty(); }
};

// Splits a column list at its commas. Empty items are skipped; the markers
// "§pri§" and "§dop§" place the items between them before the window's own
// columns. An item that is not of the strict form is refused (it goes to
// rifiutate and never into SQL); the others are kept.
Esito Analizza(const QString& elenco);

// The Italian message for refused items of a column list ("" when none).
QString MessaggioRifiuto(const QStringList& rifiutate);

// True for a plain SQL name: a letter or "_" followed by letters, digits or
// "_", at most 64 characters.
bool NomeSemplice(const QString& nome);

} // namespace AiutoCampi
