#pragma once
// The SQL of the look-up library: decoding one code and reading one page of
// a look-up list, for a key of the registry (platform/aiutochiavi.h) on the
// company connection.
//
// Every table and column named in the SQL comes from the registry or has
// been found among the table's real columns (GestConn::ColonneTabella);
// every value (codes, search texts, filter values) is bound. The extra
// condition of a decoding is the program's own SQL text (for instance
// " Interno = 'N' and Tipo = 'O'"), never a user's.
//
// Cost: a decoding is one query on the key's index (one more, also indexed,
// for the level group of an article). A list page is one query with
// LIMIT/OFFSET, ordered by an indexed column and filtered on a prefix of it
// written as a range, so that 100,000 articles are never read whole.

#include "platform/aiutocampi.h"
#include "platform/aiutochiavi.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <optional>

class GestConn;

namespace AiutoDati {

// A filter of a decoding or a look-up, resolved to values.
struct Contesto {
    QString tipoConto;          // "1", "2", "3" or "" (any kind)
    bool perConto = false;      // restrict to one customer's rows (IndSped, PdcDicIntenti)
    QString gruppo, mastro, conto, tipoCliente;
    bool perLivello = false;    // the levels of an article's group
    QString articoloLivello;
    int numLivello = 1;
    bool perPrezzi = false;     // the list prices of an article
    QString articoloPrezzi, livello1, livello2;
    QDate data;
    bool codiceBarre = false;   // also find an article by its barcode
    QString condizione;         // SQL condition of the program ("" = none)
};

struct Sql {
    QString testo;
    QVariantList parametri;
};

// How a list page searches (the key pressed in the look-up).
enum class Ricerca {
    Codice,      // prefix of the code (F2)
    Descrizione, // prefix of the description (F3)
    Contiene,    // words inside the description (F4)
    Colonna,     // prefix of the list column numero (negative key codes)
};

// A column of the list, resolved against the database.
struct Colonna {
    QString espressione; // "Alias.Column" as written in the SQL
    QString nome;        // name shown and handed back
    QString titolo;
    int larghezza = 0;
    bool prima = false;  // a personal column placed before the description
    QString formato;     // "" as read, "data", or a number mask
};

// The record a decoding found.
struct Record {
    QVariantList codice;      // values of the code columns
    QString descrizione;      // first non-empty description column
    QVariantList campi;       // the requested fields, in order (empty text for an unknown name)
};

class Sorgente {
public:
    Sorgente(GestConn* gestConn, QString nomeConn, AiutoChiavi::Chiave chiave);

    const AiutoChiavi::Chiave& chiave() const { return mChiave; }

    // The SQL expression of a column of the key ("Alias.Column", as the
    // database spells the column), or nullopt when no table of the key has
    // it. tabella: the qualifier as written ("" = the main table).
    std::optional<QString> Risolvi(const QString& tabella, const QString& colonna) const;

    // The key's table and its code and description columns exist. On
    // failure an Italian text says what is missing.
    bool Valida(QString* errore = nullptr) const;

    // The further list columns of the key (besides code and description):
    // the key's own, then the caller's and the user's extra columns. An
    // extra column whose table or column is unknown is left out and named
    // in *rifiutate.
    QList<Colonna> ColonneLista(const QList<AiutoCampi::Voce>& extra, QStringList* rifiutate = nullptr) const;

    // The code typed split into the values of the code columns; nullopt
    // when it cannot be a code of the key (a number expected, too long...).
    std::optional<QVariantList> ValoriCodice(const QString& codice) const;

    // One indexed query for the record of that code (found or not).
    // std::nullopt: no record. Raises ErroreDb on a database failure.
    std::optional<Record> Decodifica(const QString& codice, const Contesto& contesto,
                                     const QStringList& campi) const;
    Sql SqlDecodifica(const QVariantList& codice, const Contesto& contesto, const QStringList& campiRisolti) const;

    // One page of the look-up list: at most `quanti` rows from `da`. A row
    // holds the code columns, the description columns, then `colonne`, in
    // this order. numeroColonna (Ricerca::Colonna): 1 the code, 2 the
    // description, 3 and on the columns of `colonne`. Raises ErroreDb on a
    // database failure.
    QList<QVariantList> Pagina(const QList<Colonna>& colonne, Ricerca ricerca, int numeroColonna,
                               const QString& testo, const Contesto& contesto, int da, int quanti) const;
    Sql SqlPagina(const QList<Colonna>& colonne, Ricerca ricerca, int numeroColonna, const QString& testo,
                  const Contesto& contesto, int da, int quanti) const;

    // The code of a row (Pagina or Decodifica) as the code control takes it
    // (an account in its plain form "0102123"), and as the list shows it
    // (an account "01-02-123").
    QString CodiceTesto(const QVariantList& valoriCodice) const;
    QString CodiceVisibile(const QVariantList& valoriCodice) const;
    // The description of a row: the first description column not empty.
    static QString PrimaNonVuota(const QVariantList& valori);

    // The level group of an article for level n ("" when none).
    QString GruppoLivelli(const QString& articolo, int n) const;

private:
    QString from() const;
    QString alias() const { return mChiave.aliasTabella(); }
    QString colonnaCodice(int i) const; // "Alias.Column" of code part i
    void aggiungiFiltri(QStringList& dove, QVariantList& par, const Contesto& contesto) const;
    QStringList colonneTabella(const QString& tabella) const;
    QString tabellaDiAlias(const QString& aliasTabella) const;

    GestConn* mGestConn;
    QString mNomeConn;
    AiutoChiavi::Chiave mChiave;
};

// The next text after every text that begins with `prefisso` (the upper
// bound of a prefix range): the prefix followed by U+FFFF; "" for an empty
// prefix. Raising the last character instead ("z" to "{", "9" to ":") fails
// where texts compare by a language's order, which puts punctuation before
// digits and letters, and where letters are folded ("Z" + 1 is "[").
QString FinePrefisso(const QString& prefisso);

} // namespace AiutoDati
