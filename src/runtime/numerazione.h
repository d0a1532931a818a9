#pragma once
// Document numbering: a new document gets the next free number of its year,
// the highest number stored for that year plus one (1 for the first document
// of a year; numbering restarts every year).
//
// The number is only a proposal: two terminals may draw the same one. The
// unique key (Anno, number) of the document table is what keeps one number
// from going to two documents: the second insert is refused as a duplicate
// key, and the writer tries again with a number drawn afresh. Only that
// refusal is retried; any other error reaches the caller unchanged.

#include <QString>
#include <functional>
#include <optional>

class GestConn;

namespace ComLock {

// The next number of the year in the table (column psCampo, e.g. "numrif",
// among the rows whose Anno is piAnno). Read on the company connection
// (mainPakrel::ggConnessione, mainPakrel::gsNomeConn) or on the one given.
// Takes no lock. Raises ErroreDb when the read fails.
long ProssimoNumero(int piAnno, const QString& psTabella, const QString& psCampo);
long ProssimoNumero(int piAnno, const QString& psTabella, const QString& psCampo, GestConn* gestConn,
                    const QString& nomeConn);

// True when a write refused with this (mapped) error number was refused
// because the key is taken: the duplicate-key error, 3022. Every other error
// (a lost connection, a locked row, a wrong value) is not a taken number.
bool NumeroGiaUsato(long plNumErrore);

// The number to try after psCampo = plTentato was refused as taken: the next
// number drawn afresh, and never one already tried.
long NumeroDopoRifiuto(int piAnno, const QString& psTabella, const QString& psCampo, long plTentato,
                       GestConn* gestConn = nullptr, const QString& nomeConn = QString());

// Writes a new document under the next free number of its year: draws the
// number and calls scrivi(number), which inserts the document's row with it
// (raising ErroreDb when refused). When the insert is refused because another
// terminal stored that number meanwhile, a new number is drawn and the write
// repeated. Returns the number written, or nullopt when piMaxTentativi writes
// were all refused as taken numbers. Any other error of scrivi (or a
// duplicate key that is not the number: the number turns out not to be
// stored) is raised to the caller at once, without retrying.
// Each refused write means another terminal stored a document, so the loop
// always moves on; the limit only bounds an endless flood of new documents.
std::optional<long> ScriviConNuovoNumero(int piAnno, const QString& psTabella, const QString& psCampo,
                                         const std::function<void(long)>& scrivi, int piMaxTentativi = 100,
                                         GestConn* gestConn = nullptr, const QString& nomeConn = QString());

} // namespace ComLock
