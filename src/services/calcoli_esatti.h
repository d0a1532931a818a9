#pragma once
// Exact percentages of amounts. An amount is an exact count of
// ten-thousandths and the rates and discounts the program works with are
// short decimals (22, 21,5, the six-decimal equivalent of a discount chain),
// so amount x percentage / 100 and amount x 100 / (100 + rate) are exact
// fractions: rounding them as fractions gives the right cent whatever the
// size of the amount, where a double loses it to cancellation (43.493,20
// less 98,75 % is 543,665, not 543,6649999...) or to the digits a double
// lacks beyond a few million.

#include "platform/arrotondamento.h"
#include "platform/importo.h"

#include <cstdint>
#include <optional>

namespace AziendaUtil::Esatto {

using Arrotondamento::Intero128;

// The percentage as a whole number of millionths when it is a decimal of at
// most six decimals (the double nearest to it): 22 -> 22000000,
// 33,333333 -> 33333333; std::nullopt for any other value.
std::optional<std::int64_t> Milionesimi(double percentuale);

// The value as a whole number of 10^-decimali (0 to 8) when it is a decimal
// of at most that many decimals, within the integers a double holds
// exactly: Scalato(12,5, 2) is 1250; std::nullopt otherwise.
std::optional<std::int64_t> Scalato(double valore, int decimali);

// valore - valore x percentuale / 100 rounded ("A") to `decimali` (0 to 8),
// worked as a fraction when the value has at most eight decimals and the
// percentage at most six; std::nullopt otherwise.
std::optional<double> NettoDecimale(double valore, double percentuale, int decimali);

// importo x numeratore / denominatore brought by the mode to a multiple of
// 10^-decimali (decimali from 0 to Importo::Decimali); std::nullopt when the
// denominator is not above 0 or the result does not fit in an amount.
std::optional<Importo> Frazione(Importo importo, Intero128 numeratore, Intero128 denominatore,
                                Arrotondamento::Modo modo, int decimali);

// importo x percentuale / 100, rounded as above; std::nullopt when the
// percentage is not a short decimal (the caller then works in doubles).
std::optional<Importo> Percentuale(Importo importo, double percentuale, Arrotondamento::Modo modo, int decimali);

} // namespace AziendaUtil::Esatto
