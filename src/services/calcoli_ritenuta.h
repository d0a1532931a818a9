#pragma once
// Withholding tax from a plain or a coded rate.
//
// A rate below 100 is a plain percentage. A rate of 100 or more is coded:
// its whole part is the rate in hundredths of a percent and its first four
// decimal digits, read as a four-digit number, the taxable share in
// hundredths of a percent, 0000 meaning the whole amount: 2300.5 is 23% on
// 50% of the amount, 2000 is 20% on all of it.

#include "platform/importo.h"

namespace AziendaUtil {

// The withholding on `imponibile`, unrounded (the caller rounds it to its
// decimals). A plain rate leaves `imponibile` alone; a coded rate (the rate
// compared with 100 at eight decimals) first replaces it with its share,
// rounded ("A") to `decimali`: 1000,00 at 2300.5 becomes 500,00 and the
// withholding 115.
double CalcRitenuta(Importo& imponibile, double aliquota, int decimali);

// Splits a coded rate into its percentage and taxable share (both rounded
// to 2 decimals; a share of 0 becomes 100): 410.7854 gives 4.1 and 78.54.
void SplitAliqRitenuta(double aliquotaCodificata, double& percentuale, double& quota);

} // namespace AziendaUtil
