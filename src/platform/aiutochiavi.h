#pragma once
// The table keys of the look-up library: for every key the windows pass
// ("Conto", "Articolo", "Iva", ...) the master table it reads, the columns
// that make its code and its description, the columns its look-up list
// shows and the kind of filter its callers hand over. Nothing here is taken
// from a user: the registry is the one list of tables and columns that the
// look-up and decoding SQL may name.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace AiutoChiavi {

// What the filter argument of a decoding or a look-up means for a key.
enum class TipoFiltro {
    Nessuno,         // the filter is not used
    TipoConto,       // account kind: "3" customers, "2" suppliers, "1" general accounts, 0 any
    ContoCliente,    // the customer's account (plain code, or [kind box, account box])
    LivelloArticolo, // [article, level number 1 or 2]: the levels of the article's group
    PrezziArticolo,  // [level 1, level 2, -, date]: the list prices of the article in the code box
    CodiceBarre,     // barcode switch: not 0 also finds the article by its barcode
};

// A column of the look-up list or of the decoded record.
struct Colonna {
    QString espressione; // SQL column, possibly qualified by a table alias of the key
    QString nome;        // name under which the value is handed back (RetVal, captions)
    QString titolo;      // caption of the list column
    int larghezza = 0;   // width in characters, 0 = by content
    QString formato;     // "" as read, "data" a date, else a number mask of UtilGlob::Formatta
};

struct Chiave {
    QString nome;            // the key as registered ("Articolo")
    QString tabella;         // main table ("Articoli")
    QString alias;           // alias of the main table in the SQL ("" = the table's name)
    QString unione;          // further FROM text of our own (joins of the key), "" = none
    QList<QPair<QString, QString>> tabelleUnite; // joined tables: alias, table
    QStringList codice;      // columns of the code, in order (three for an account)
    QStringList descrizione; // description: the first of these that is not empty
    QList<Colonna> colonne;  // further columns shown in the look-up list
    TipoFiltro filtro = TipoFiltro::Nessuno;
    QString colImmagine;     // column naming the image file ("" = no images)
    bool codiceNumerico = false; // the code is a whole number
    bool codiceConto = false;    // the code is an account: 2-2-rest, shown joined by "-"
    bool scriviScelta = true;    // a chosen row writes code and description into the controls
    QString titolo;          // caption of the look-up window besides "Aiuto"

    // The alias under which the main table is named in the SQL.
    QString aliasTabella() const { return alias.isEmpty() ? tabella : alias; }
};

// The key of a name: a registered key ("Tabiva", "tabiva" and "Iva" are one
// key), a table and its key field joined by a colon ("BeniUsati:BeneUsato"),
// or a master table of the registry named by itself. std::nullopt when the
// name is none of these (the callers then report the key as unknown).
std::optional<Chiave> Trova(const QString& nome);

// The key of a table named with its key field (DecodCampi, DecodObj,
// CercaValore): the registered key of that table when its code is that
// field, otherwise the table's key with the code replaced by the field.
// std::nullopt when the table is not one of the registry.
std::optional<Chiave> TrovaPerCampo(const QString& tabella, const QString& campoChiave);

// Every registered key name (for the tests and the diagnostics).
QStringList Nomi();

} // namespace AiutoChiavi
