#pragma once
// The "current error" of an error handler: the number and the description of
// the exception being handled, as the design's reports show them
// ("Errore(" number "): " description). Call inside a catch block.
//   ErroreDb    its mapped number and its Italian description
//   ErroreMenu  its number and text (5: the menu program is not available)
//   bad_alloc   7, "Memoria esaurita"
//   others      0 and their text

#include <QString>
#include <exception>

namespace Errori {

struct Info {
    long numero = 0;
    QString descrizione;
};

Info Corrente();
Info Da(std::exception_ptr errore);

inline constexpr long MenuNonInEsecuzione = 5;
inline constexpr long MemoriaEsaurita = 7;

} // namespace Errori
