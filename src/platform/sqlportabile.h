#pragma once
// Writing one SQL statement that runs on both engines of the company
// database (SQLite and PostgreSQL). The statements of the suite's original
// dialect translate like this; no SQL text is ever rewritten at run time.
//
//   original                      here
//   ----------------------------  ----------------------------------------------
//   Select TOP 1 ... order by x   "Select ... order by x" + SqlPortabile::Limite()
//   a & b (text concatenation)    Concatena({a, b})         (Null counts as "")
//   iif(c, a, b)                  Se(c, a, b)                CASE WHEN ... END
//   isnull(x), x Is Null          EIsNull(x)                 (x IS NULL)
//   nz(x, y)                      Nvl(x, y)                  COALESCE
//   ucase(x), lcase(x)            Maiuscolo(x), Minuscolo(x)
//   left/right/mid/len/trim       Sinistra, Destra, Mid, Lunghezza, Trim
//   year/month/day(d)             Anno, Mese, Giorno (whole numbers)
//   date(), now()                 Oggi(), Adesso()
//   #12/31/2026#                  UtilGlob::ValSql(data, 7): '2026-12-31'
//   x like 'AB*'                  Come(x, "AB*")             "*" -> "%", "?" -> "_"
//   "(a inner join b on ..)"      unchanged: both engines read parenthesised joins
//   [0_TrubalOrd]                 Identificatore("0_TrubalOrd"): "0_TrubalOrd"
//
// Text compares without regard to case. Every text column of the schema is
// case-insensitive (SQLite: TEXT COLLATE NOCASE; PostgreSQL: CITEXT), so
// that "Articolo = 'viti-m6'", LIKE, IN, ORDER BY, GROUP BY, MIN/MAX and
// the unique keys all ignore case on a column, with no function around it
// (indexes keep working). A text computed by an expression (substr, ||,
// a literal against a literal) compares with case unless wrapped in
// TestoCi(); Sinistra, Destra and Mid return it so wrapped. UPPER on both
// sides (Maiuscolo) also works everywhere.
//
// Other differences to keep in mind when writing a statement:
//   - numbers and texts do not mix on PostgreSQL: compare a text column with
//     a text literal (ValSql kind 8), a number with a number;
//   - a value of a NUMERIC column turned into text keeps its scale on
//     PostgreSQL ("1.5000"): format amounts in C++, not in SQL;
//   - integer / integer is an integer division on both engines;
//   - a table whose name does not begin with a letter needs Identificatore.
//
// The functions that differ by engine take it as last argument; by default
// the engine of the company connection (mainPakrel::ggConnessione,
// mainPakrel::gsNomeConn; SQLite when none is open).

#include "platform/gestconn_motore.h"

#include <QString>
#include <QStringList>

class GestConn;

namespace SqlPortabile {

// The engine of the company connection of the module state.
Motore MotoreAzienda();
// The engine of a connection.
Motore MotoreDi(GestConn* gestConn, const QString& nomeConn);

// " LIMIT n": appended at the very end of a SELECT, in place of "TOP n".
QString Limite(int righe = 1);
// Texts joined; a Null part counts as empty and a number or a date joins as
// its text (as "&" did).
QString Concatena(const QStringList& parti);
// CASE WHEN condizione THEN seVero ELSE seFalso END.
QString Se(const QString& condizione, const QString& seVero, const QString& seFalso);
QString EIsNull(const QString& espressione);
QString Nvl(const QString& espressione, const QString& alternativa);
QString Maiuscolo(const QString& espressione);
QString Minuscolo(const QString& espressione);
QString Trim(const QString& espressione);
QString Lunghezza(const QString& espressione);
// Parts of a text (1-based, as Mid), compared without regard to case.
QString Sinistra(const QString& espressione, int caratteri, Motore motore = MotoreAzienda());
QString Destra(const QString& espressione, int caratteri, Motore motore = MotoreAzienda());
QString Mid(const QString& espressione, int inizio, int caratteri, Motore motore = MotoreAzienda());
// A computed text that compares without regard to case.
QString TestoCi(const QString& espressione, Motore motore = MotoreAzienda());
// The year, month, day of a date column or literal, as whole numbers.
QString Anno(const QString& espressione, Motore motore = MotoreAzienda());
QString Mese(const QString& espressione, Motore motore = MotoreAzienda());
QString Giorno(const QString& espressione, Motore motore = MotoreAzienda());
// Today's date and the present moment of the database server's clock.
QString Oggi(Motore motore = MotoreAzienda());
QString Adesso(Motore motore = MotoreAzienda());
// "espressione LIKE 'pattern' ESCAPE '\'": the pattern is the user's text
// with "*" for any text and "?" for one character ("%" and "_" typed by the
// user are taken literally); it is quoted by UtilGlob::ValSql. Case is
// ignored, also on a computed text.
QString Come(const QString& espressione, const QString& modello, Motore motore = MotoreAzienda());
// A table or column name: quoted when it does not begin with a letter.
QString Identificatore(const QString& nome);

} // namespace SqlPortabile
