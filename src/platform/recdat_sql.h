#pragma once
// A small reader of SELECT statements for the recordset manager: it finds the
// select list and the tables of the FROM clause, so that a column can be read
// as "Table.Column" (or "Alias.Column") the same way on every engine, and so
// that a recordset on one table knows which table and columns it writes.
// It only reads the statement's shape; it never rewrites SQL.

#include <QString>
#include <vector>

namespace RecDatSql {

struct Voce {
    enum Tipo {
        Stella,        // *
        StellaTabella, // T.*
        Colonna,       // C or T.C, possibly with an alias
        Espressione,   // anything else (an alias names it)
    };
    Tipo tipo = Espressione;
    QString qualificatore; // T of T.* / T.C ("" when not written)
    QString colonna;       // C of T.C / C
    QString alias;         // "" when none
};

struct TabellaFrom {
    QString nome;   // the table as written (without quotes)
    QString alias;  // "" when none
    bool derivata = false; // a subquery in parentheses
    // The name the statement uses for it: the alias, or else its name.
    const QString& nomeVisibile() const { return alias.isEmpty() ? nome : alias; }
};

struct Analisi {
    bool ok = false;           // a SELECT whose select list and FROM were read
    std::vector<Voce> voci;    // the select list, in order
    std::vector<TabellaFrom> tabelle; // the FROM clause, in order
    bool unaTabella = false;   // FROM names exactly one real table, no join
};

Analisi analizza(const QString& sql);

} // namespace RecDatSql
