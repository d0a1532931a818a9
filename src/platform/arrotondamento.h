#pragma once
// The rounding rules behind UtilGlob::Arrotonda, defined once for doubles
// and for exact amounts. A value is brought to a multiple of the unit
// passo x 10^esponente (of passo alone when there is no exponent):
//   "A" nearest multiple, halves away from zero (also "5" and any letter the
//       rounding does not know, so a strange band letter still rounds);
//   "S" up, toward +infinity   (VAT of amounts >= 0, packages, stamps);
//   "I" down, toward -infinity (VAT of negative amounts);
//   "T" toward zero, so |T| never exceeds |A|.
// Doubles are first cleaned to nine decimals of the unit (fewer for
// quotients beyond five digits, as far as a double holds), so that 1,005
// stored as 1,00499999... still rounds to 1,01 and 0,1 + 0,2 rounds up to
// 0,3 rather than 0,4.

#include "platform/importo.h"

#include <QStringView>
#include <optional>

namespace Arrotondamento {

enum class Modo { Vicino, Su, Giu, Tronca };

// Wide enough for an amount times a factor or a percentage in millionths.
__extension__ typedef __int128 Intero128;

// n / d (d > 0) brought to a whole number by the mode, exactly: the one
// integer rounding behind amounts, factors and percentages.
template <typename Intero>
Intero dividi(Intero n, Intero d, Modo modo)
{
    const Intero q = n / d;
    const Intero r = n % d;
    if (r == 0)
        return q;
    switch (modo) {
    case Modo::Su:
        return n > 0 ? q + 1 : q;
    case Modo::Giu:
        return n < 0 ? q - 1 : q;
    case Modo::Tronca:
        return q;
    case Modo::Vicino:
        break;
    }
    // halves away from zero
    if ((r < 0 ? -r : r) * 2 >= d)
        return n < 0 ? q - 1 : q + 1;
    return q;
}

Modo modoDaLettera(QStringView lettera);

double arrotonda(double valore, QStringView modo, double passo = 1.0,
                 std::optional<int> esponente = std::nullopt);
Importo arrotonda(Importo valore, QStringView modo, double passo = 1.0,
                  std::optional<int> esponente = std::nullopt);

} // namespace Arrotondamento
