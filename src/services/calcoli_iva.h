#pragma once
// VAT and net/gross arithmetic on amounts and unit prices. They differ only
// in their rounding, which is the substance of these procedures:
//
// - Strict VAT rounding holds when AziendaUtil::gsArrotIvaEuro is "S" (any
//   case) or the decimals are fewer than 2 (lire): VAT then rounds up for
//   amounts >= 0 ("S") and down for negative ones ("I"), and the taxable
//   part of a VAT-inclusive amount is truncated ("T"). Otherwise both round
//   to the nearest ("A").
// - The net/gross operations take a rounding flag (the callers pass
//   mainPakrel::gbArrUnitIntermedio): true rounds to the given decimals,
//   false keeps eight decimals.
//
// Each operation comes for doubles (unit prices, which may carry more
// decimals than money) and, where the callers hold money, for Importo: the
// Importo form computes the same formula as an exact fraction of the amount
// (rates and percentages of at most six decimals) and rounds it once to its
// decimals (at most the four of the money type), so the cent is right
// whatever the size of the amount. NettoDaLordo on doubles is worked the
// same way when the value has at most eight decimals.

#include "platform/importo.h"

#include <QString>

namespace AziendaUtil {

// True when VAT is rounded the strict way for amounts of `decimali` decimals.
bool IvaArrotStretta(int decimali);

// The VAT of an amount: amount x rate / 100 rounded to the decimals ("A",
// or "S"/"I" by the sign under strict rounding). A rate of 0 gives 0.
double CalcImposta(double importo, double aliquota, int decimali);
Importo CalcImposta(Importo importo, double aliquota, int decimali);

// The amount plus its VAT: a rate of 0 returns the amount unchanged, not
// rounded; otherwise the amount is rounded with `modo` (the callers pass
// "A") and its CalcImposta added.
double AggiungiIva(double importo, double aliquota, int decimali, const QString& modo = QStringLiteral("A"));
Importo AggiungiIva(Importo importo, double aliquota, int decimali, const QString& modo = QStringLiteral("A"));

// The taxable part of a VAT-inclusive amount: amount x 100 / (100 + rate)
// rounded ("A", or "T" under strict rounding). With "A", when that part plus
// its VAT exceeds the amount, the part is truncated instead, so that taxable
// + VAT never exceeds the amount (1,08 at 22% gives 0,88, not 0,89).
// A rate of 0 returns the amount unchanged, not rounded.
double ScorporoIva(double importo, double aliquota, int decimali);
Importo ScorporoIva(Importo importo, double aliquota, int decimali);

// The value less the percentage, value - value x perc / 100, rounded ("A")
// to the decimals when `arrotonda`, else to eight decimals (four for money).
double NettoDaLordo(double valore, double perc, int decimali, bool arrotonda);
Importo NettoDaLordo(Importo valore, double perc, int decimali, bool arrotonda);

// The value before the percentage was taken off: value / (100 - perc) x 100,
// rounded ("A") to the decimals when `arrotonda`, else to eight decimals.
// A percentage of 100 returns the value itself (rounded when `arrotonda`).
double LordoDaNetto(double valore, double perc, int decimali, bool arrotonda);

// The same two with the last two arguments in the other order.
double CalcNettoDaLordo(double valore, double perc, bool arrotonda, int decimali);
double CalcLordoDaNetto(double valore, double perc, bool arrotonda, int decimali);

// Line total: quantity x CalcNettoDaLordo(unit price, perc, arrotonda,
// decimali). The product itself is not rounded; the caller rounds it to the
// decimals of the amount.
double TotNettoDaLordo(double prezzoUnitario, double quantita, double perc, bool arrotonda, int decimali);

// The quantity that gives `totale`: totale / the net unit price kept to
// eight decimals (whatever the flag), rounded ("A") to the decimals when
// `arrotonda`. When the net unit price is 0 (a zero price, or a 100%
// discount) no quantity gives the total: the result is 0, and the callers
// test the net price before calling.
double QtaDaTotale(double prezzoUnitario, double totale, double perc, bool arrotonda, int decimali);

// The gross unit price that gives `totale` for the quantity:
// CalcLordoDaNetto(totale / quantita, perc, arrotonda, decimali). A zero
// quantity has no such price: the result is 0 (the callers test it first).
double UnitLordoDaNetto(double totale, double quantita, double perc, bool arrotonda, int decimali);

// The rounding decimals of the operations above, as an integer.
int DecimaliImporto(double valore, int decimali);

} // namespace AziendaUtil
