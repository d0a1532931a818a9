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

Modo modoDaLettera(QStringView lettera);

double arrotonda(double valore, QStringView modo, double passo = 1.0,
                 std::optional<int> esponente = std::nullopt);
Importo arrotonda(Importo valore, QStringView modo, double passo = 1.0,
                  std::optional<int> esponente = std::nullopt);

} // namespace Arrotondamento
