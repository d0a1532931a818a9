#pragma once
// Inside of the recordset manager, shared by recdat.cpp and the grid model.
// Not for callers: use recdat.h.

#include "platform/gestconn.h"
#include "platform/recdat.h"

#include <QHash>
#include <QPointer>
#include <vector>

enum class TipoColonna {
    Dinamico, // an expression without a declared type: as the driver gives it
    Intero,
    Numero,   // NUMERIC or floating point
    Testo,
    Data,
    DataOra,
    Logico,
};

struct ColonnaRs {
    QString nome;    // the name the result gives it
    TipoColonna tipo = TipoColonna::Dinamico;
    int scala = -1;  // decimals of a NUMERIC(p,s) column on SQLite, -1 unknown
    QString base;    // the base table's column written through it ("" = read only)
};

// A stored value (as the driver gave it) in the form callers read: Null as a
// null QVariant, whole numbers as int (qlonglong when larger), NUMERIC and
// floating point as double, dates as QDate/QDateTime.
QVariant ValoreCanonico(const ColonnaRs& colonna, const QVariant& grezzo);

struct RecDat::Recordset {
    enum class Modo { Nessuna, Modifica, Nuovo };

    QPointer<GestConn> gc;
    QString nomeConn;
    QString chiave;
    QString sql;
    QVariantList parametri;
    int tipo = RecDat::TipoSolaLettura;
    Motore motore = Motore::Sqlite;

    std::vector<ColonnaRs> colonne;
    QHash<QString, int> perNome;        // lower-case result name -> first column
    QHash<QString, int> perQualificato; // lower-case "table.column" -> column
    std::vector<std::vector<QVariant>> righe; // values as the driver gave them

    long pos = 0;
    bool cancellato = false; // the current row was deleted
    QString tabella;         // the one table written ("" = not updatable)
    bool unione = false;     // a join: its first table's rows change or go, none is added
    QStringList chiavePrimaria;
    // A written row can be found again: its primary key, or (for a table
    // without one) every column of the table, is selected.
    bool rigaIdentificabile = false;

    Modo modo = Modo::Nessuna;
    std::vector<QVariant> buffer;
    std::vector<bool> scritto;
    long ultimaModif = -1;

    RsModello* modello = nullptr;

    bool haRiga() const { return !cancellato && pos >= 0 && pos < static_cast<long>(righe.size()); }
    int indice(const QString& campo) const; // -1 when not selected
    QVariant valore(long riga, int colonna) const { return ValoreCanonico(colonne[colonna], righe[riga][colonna]); }
};
