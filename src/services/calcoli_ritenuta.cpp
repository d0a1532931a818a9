/*
 * Computes withholding tax. SplitAliqRitenuta decodes a coded rate into a percentage and a taxable
 * share, and CalcRitenuta uses it to cut the taxable amount to its share before applying the
 * percentage.
 */
#include "services/calcoli_ritenuta.h"

#include "platform/utilglob.h"
#include "services/calcoli_esatti.h"
#include "services/funvarie.h"

#include <QString>
#include <cmath>

namespace AziendaUtil {

namespace {

double arrotondaA(double valore, int decimali)
{
    return UtilGlob::Arrotonda(valore, QStringLiteral("A"), 1.0, -decimali);
}

} // namespace

void SplitAliqRitenuta(double aliquotaCodificata, double& percentuale, double& quota)
{
    const double intera = std::floor(aliquotaCodificata);
    percentuale = arrotondaA(intera / 100.0, 2);
    // The four decimal digits as written with four decimals ("0.7854"), so
    // that the representation error of 410.7854 does not show.
    const QString frazione = QString::number(aliquotaCodificata - intera, 'f', 4);
    // mid(2) skips the "0." of the fixed text, so "0.7854" gives 7854 and a share of 78.54.
    const double cifre = frazione.mid(2).toDouble();
    quota = arrotondaA(cifre / 100.0, 2);
    // The digits 0000 mean the whole amount.
    if (quota == 0.0)
        quota = 100.0;
}

double CalcRitenuta(Importo& imponibile, double aliquota, int decimali)
{
    if (FunVarie::ConfrontaValori(aliquota, 100.0, -8) < 0)
        return imponibile.aDouble() * aliquota / 100.0;
    double percentuale = 0.0;
    double quota = 0.0;
    SplitAliqRitenuta(aliquota, percentuale, quota);
    // Decimals are capped at Importo::Decimali; negative decimals go to the double rounding below.
    const int d = decimali < Importo::Decimali ? decimali : Importo::Decimali;
    const std::optional<Importo> quotaEsatta =
        Esatto::Percentuale(imponibile, quota, Arrotondamento::Modo::Vicino, d < 0 ? 0 : d);
    // When the exact percentage gives no value, or decimals are negative, the share is computed in
    // doubles and rounded instead.
    imponibile = d >= 0 && quotaEsatta ? *quotaEsatta
                                       : Importo::daDouble(arrotondaA(imponibile.aDouble() * quota / 100.0, d));
    return imponibile.aDouble() * percentuale / 100.0;
}

} // namespace AziendaUtil
