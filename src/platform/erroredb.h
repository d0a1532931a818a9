#pragma once
// ErroreDb: the run-time error by which every failure of the company database
// reaches its caller. It carries the error number that callers compare (the
// numbers of the suite's data-access layer: 3022 duplicate key, 3260 row
// locked ...), mapped in one place (NumeroErroreDb) from each driver's own
// codes, and keeps the driver's text for the message shown to the user.
//
// A password or a connect string never appears in the texts: the driver text
// is cleaned of "PWD=..." before it is stored.

#include "platform/gestconn_motore.h"

#include <QString>
#include <stdexcept>

class QSqlError;

namespace ErroriDb {
inline constexpr int Generico = 3000;            // an error without a closer number
inline constexpr int SenzaModifica = 3020;         // a column written without Modifica/Nuovo
inline constexpr int NessunRecordCorrente = 3021; // no current row
inline constexpr int ChiaveDuplicata = 3022;      // duplicate value in a key or unique index
inline constexpr int FileNonTrovato = 3024;       // database file not found
inline constexpr int SolaLettura = 3027;          // recordset or database not updatable
inline constexpr int PasswordNonValida = 3031;    // wrong database password
inline constexpr int TransNonIniziata = 3034;     // commit/rollback without a begin
inline constexpr int LoginRifiutato = 3059;       // user or password refused by the server
inline constexpr int ParametriMancanti = 3061;    // unknown column in a statement
inline constexpr int SintassiErrata = 3075;       // syntax error in a statement
inline constexpr int TabellaInesistente = 3078;   // table not found
inline constexpr int OdbcFallito = 3146;          // an ODBC call failed (no closer number)
inline constexpr int ConnessioneFallita = 3151;   // connection to the server failed or lost
inline constexpr int TestoTroppoLungo = 3163;     // value too long for the column
inline constexpr int CampoNonAggiornabile = 3164; // an expression or a column of a join
inline constexpr int ModificatoDaAltri = 3197;    // row changed or deleted by another user
inline constexpr int BloccatoDaAltri = 3260;      // row locked by another user
inline constexpr int CampoInesistente = 3265;     // column not in the recordset
inline constexpr int NullNonAmmesso = 3314;       // required column left Null
inline constexpr int DatabaseDanneggiato = 3343;  // damaged or unrecognised database
inline constexpr int OggettoNonValido = 3420;     // recordset key or connection not open
inline constexpr int ConversioneFallita = 3421;   // value not convertible to the column's type
inline constexpr int TipoNonCorrispondente = 3464; // type mismatch in an expression
} // namespace ErroriDb

class ErroreDb : public std::runtime_error {
public:
    // numero: the mapped number; testoDriver: the driver's own text (may be
    // empty); contesto: what was being done ("Apertura del database ...").
    ErroreDb(int numero, const QString& testoDriver, const QString& contesto = QString());

    int numero() const { return m_numero; }
    // The driver's text, cleaned of secrets.
    const QString& testoDriver() const { return m_testoDriver; }
    const QString& contesto() const { return m_contesto; }
    // Italian description for the user: the meaning of the number followed
    // by the driver's text, e.g. "Valore duplicato nella chiave (UNIQUE
    // constraint failed: LockGest.Tipo, ...)".
    QString descrizione() const;

    // Builds the error of a failed Qt SQL operation.
    static ErroreDb daSql(const QSqlError& errore, Motore motore, const QString& contesto = QString());
    static ErroreDb daSql(const QSqlError& errore, Motore motore, const QString& contesto,
                          const QString& sqlState);

private:
    int m_numero;
    QString m_testoDriver;
    QString m_contesto;
};

// The one mapping from a driver error to the numbers callers compare.
int NumeroErroreDb(const QSqlError& errore, Motore motore);
// The same with the SQLSTATE of an ODBC statement (more exact than the text).
int NumeroErroreDb(const QSqlError& errore, Motore motore, const QString& sqlState);
// Italian meaning of a mapped number ("Dati bloccati da un altro utente").
QString DescrizioneErroreDb(int numero);
// A text with every "PWD=...;" (and "Password=") value replaced by "***".
QString TogliSegreti(const QString& testo);
