#pragma once
// RecDat: the recordset manager of the suite's database library. An instance
// holds any number of open recordsets, each named by a string key; every
// operation after ApriRs names the recordset by its key. Releasing an instance
// closes every recordset it still holds.
//
// A recordset reads all its rows when it is opened (a snapshot of the
// selection); NumRec is exact at once. Opened with type 2 (updatable) on a
// statement that selects from one table, it also writes: Modifica/Nuovo,
// ScriviCampo, Aggiorna, Cancella. Opened with type 2 on a join, it writes
// the first table of the FROM clause: Modifica/ScriviCampo/Aggiorna change
// that table's columns of the current row, Cancella deletes that table's row;
// the joined tables are only read and no row is added (Nuovo: 3027). A change is written with the row's primary
// key (all the row's values when the table has none; a selection without
// them cannot write: 3027) and only when the
// columns being written still hold the values this recordset read: a row
// changed meanwhile by another terminal fails with 3197, a row held by an
// open transaction of another terminal with 3260, and the caller may retry.
//
// Reading a column:
//   - by its name, or written "Table.Column" (or "Alias.Column") when a join
//     selects two columns of the same name: the name is resolved against the
//     statement's select list (T.*, *, T.C, aliases), the same way on SQLite
//     and PostgreSQL; names compare without regard to case.
//   - LeggiCampo gives an empty text for Null, for a column the statement did
//     not select and while there is no current row (0 with a numeric type
//     hint); ValoreCampo keeps Null (a null QVariant).
//   - values come back as int/qlonglong, double, QString, QDate, QDateTime;
//     LeggiImporto gives an exact Importo (no trip through a double on
//     PostgreSQL, rounded to four decimals once on SQLite).
// Failures raise ErroreDb (erroredb.h). Reading operations on a key that is
// not open answer as an empty recordset; writing ones raise 3420.

#include "platform/importo.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <map>
#include <memory>

class GestConn;
class RsModello;

class RecDat {
public:
    // Open types: 1 and 2 can write, 4 and 8 only read.
    static constexpr int TipoTabella = 1;
    static constexpr int TipoAggiornabile = 2;
    static constexpr int TipoSolaLettura = 4;
    static constexpr int TipoSoloAvanti = 8;
    // Type hints of LeggiCampo (those of UtilGlob): Null reads as 0 for the
    // numeric ones, as an empty text otherwise.
    static constexpr int HintIntero = 2, HintLungo = 3, HintDoppio = 5, HintData = 7, HintTesto = 8;

    RecDat();
    ~RecDat();
    RecDat(const RecDat&) = delete;
    RecDat& operator=(const RecDat&) = delete;

    // Opens (or reopens, when the key is open) a recordset on the SQL text and
    // returns its key, also written into `chiave`. An empty key asks for a new
    // one. The recordset stands on its first row.
    QString ApriRs(GestConn* gestConn, const QString& nomeConn, QString& chiave, const QString& sql,
                   bool = false, int tipo = TipoSolaLettura);
    // The same for a key given as a value ("" for a new key).
    QString ApriRs(GestConn* gestConn, const QString& nomeConn, const QString& chiave,
                   const QString& sql, bool = false, int tipo = TipoSolaLettura);
    // The same with "?" placeholders bound to values.
    QString ApriRsPar(GestConn* gestConn, const QString& nomeConn, QString& chiave,
                      const QString& sql, const QVariantList& parametri, int tipo = TipoSolaLettura);

    bool Aperto(const QString& chiave) const;
    bool RsVuoto(const QString& chiave) const; // no current row
    bool FineRs(const QString& chiave) const;  // past the last row
    void VaiPrimo(const QString& chiave);
    void VaiSucc(const QString& chiave);
    void VaiPrec(const QString& chiave);
    void VaiUltimo(const QString& chiave);
    long NumRec(const QString& chiave) const;
    long PosAss(const QString& chiave) const; // 0-based; -1 without a current row
    void VaiAPos(const QString& chiave, long posizione);

    QVariant LeggiCampo(const QString& chiave, const QString& campo, int tipo = 0) const;
    QVariant ValoreCampo(const QString& chiave, const QString& campo) const;
    Importo LeggiImporto(const QString& chiave, const QString& campo) const; // Null -> 0
    QDate LeggiData(const QString& chiave, const QString& campo) const;     // Null -> invalid
    QDateTime LeggiDataOra(const QString& chiave, const QString& campo) const;
    bool CampoSelezionato(const QString& chiave, const QString& campo) const;
    int NumCampi(const QString& chiave) const;
    QString NomeCampo(const QString& chiave, int indice) const;

    // Editing: Modifica (current row) or Nuovo (a new row), ScriviCampo for
    // each column, then Aggiorna stores the row; AnnullaModifica drops the
    // pending edit. After Aggiorna the current row is unchanged; VaiUltModif
    // makes the row just stored current.
    void Modifica(const QString& chiave);
    void Nuovo(const QString& chiave);
    void ScriviCampo(const QString& chiave, const QString& campo, const QVariant& valore);
    void ScriviCampo(const QString& chiave, const QString& campo, Importo valore);
    void Aggiorna(const QString& chiave);
    void AnnullaModifica(const QString& chiave);
    bool InModifica(const QString& chiave) const;
    void VaiUltModif(const QString& chiave);
    // Deletes the current row; the row that followed it becomes the next one
    // VaiSucc reaches. Reading before a move gives empty values.
    void Cancella(const QString& chiave);
    void ChiudiRs(const QString& chiave); // an unknown or empty key is ignored
    void ChiudiTutti();

    // Adds to the destination a copy of the source's current row (columns of
    // the same name). f2 = -1 stores it at once; f2 = 0 leaves it open for
    // ScriviCampo until Aggiorna. f1 and f3 are accepted and change nothing.
    // Result 0, or -(error number) - 100 when the database refused the row.
    int CopiaRec(const QString& sorgente, const QString& destinazione, int f1 = -1, int f2 = -1, int f3 = 0);
    // Copies and stores every row of the source; result as CopiaRec.
    int CopiaTuttiRec(const QString& sorgente, const QString& destinazione, int f1 = -1, int f2 = -1,
                      int f3 = 0);

    // A table model over the recordset for a Qt grid (in place of the DAO
    // recordset bound to a grid's data control). It follows reopening and
    // writes; it is deleted when the key closes (views let go of it).
    RsModello* RsDao(const QString& chiave);

    struct Recordset; // private to recdat.cpp

private:
    Recordset* trova(const QString& chiave) const;
    Recordset& richiedi(const QString& chiave, const char* operazione) const;

    std::map<QString, std::unique_ptr<Recordset>> m_rs;
    int m_progressivo = 0;
};
