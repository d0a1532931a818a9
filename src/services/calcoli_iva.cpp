/*
 * Provides each operation in a double form and an Importo form. The Importo form tries an exact
 * fraction through Esatto and, when that gives nullopt, falls back on the double form converted
 * with Importo::daDouble. The rounding mode comes from IvaArrotStretta, which reads the global
 * gsArrotIvaEuro at every call.
 */
#include "services/calcoli_iva.h"

#include "platform/utilglob.h"
#include "services/calcoli_esatti.h"
#include "services/funvarie.h"
#include "runtime/stato.h"

#include <algorithm>

namespace AziendaUtil {

namespace {

double arrotonda(double valore, const QString& modo, int decimali)
{
    return UtilGlob::Arrotonda(valore, modo, 1.0, -decimali);
}

const QString ModoA = QStringLiteral("A");
const QString ModoS = QStringLiteral("S");
const QString ModoI = QStringLiteral("I");
const QString ModoT = QStringLiteral("T");

using Arrotondamento::Modo;

// Money carries four decimals: an Importo result is rounded once to at most
// that many, straight from the double formula.
int decimaliImporto(int decimali)
{
    // Caps the decimals at the four of money: asking for 6 gives 4.
    return std::min(decimali, Importo::Decimali);
}


} // namespace

bool IvaArrotStretta(int decimali)
{
    return gsArrotIvaEuro.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 || decimali < 2;
}

double CalcImposta(double importo, double aliquota, int decimali)
{
    QString modo = ModoA;
    if (IvaArrotStretta(decimali))
        modo = importo >= 0 ? ModoS : ModoI;
    return arrotonda(importo * aliquota / 100.0, modo, decimali);
}

Importo CalcImposta(Importo importo, double aliquota, int decimali)
{
    const int d = decimaliImporto(decimali);
    const Modo modo = !IvaArrotStretta(d) ? Modo::Vicino : importo.segno() >= 0 ? Modo::Su : Modo::Giu;
    if (const std::optional<Importo> esatta = Esatto::Percentuale(importo, aliquota, modo, d))
        return *esatta;
    // The double formula is used when the rate is not a short decimal or the result does not fit
    // in an amount.
    return Importo::daDouble(CalcImposta(importo.aDouble(), aliquota, d));
}

double AggiungiIva(double importo, double aliquota, int decimali, const QString& modo)
{
    if (aliquota == 0.0)
        return importo;
    // VAT is worked on the rounded amount, so the two parts add up exactly.
    const double netto = arrotonda(importo, modo, decimali);
    return netto + CalcImposta(netto, aliquota, decimali);
}

Importo AggiungiIva(Importo importo, double aliquota, int decimali, const QString& modo)
{
    if (aliquota == 0.0)
        return importo;
    const int d = decimaliImporto(decimali);
    const Importo netto = Arrotondamento::arrotonda(importo, modo, 1.0, -d);
    return netto + CalcImposta(netto, aliquota, d);
}

double ScorporoIva(double importo, double aliquota, int decimali)
{
    if (aliquota == 0.0)
        return importo;
    const bool stretta = IvaArrotStretta(decimali);
    const double lordo = importo * 100.0 / (100.0 + aliquota);
    double netto = arrotonda(lordo, stretta ? ModoT : ModoA, decimali);
    if (!stretta) {
        const double iva = CalcImposta(netto, aliquota, decimali);
        // Compared at eight decimals, so that the representation error of the
        // sum does not count.
        if (FunVarie::ConfrontaValori(netto + iva, importo, -8) > 0)
            netto = arrotonda(lordo, ModoT, decimali);
    }
    return netto;
}

Importo ScorporoIva(Importo importo, double aliquota, int decimali)
{
    if (aliquota == 0.0)
        return importo;
    const int d = decimaliImporto(decimali);
    // amount x 100 / (100 + rate), as the fraction amount x 10^8 / (10^8 + rate in millionths)
    const std::optional<std::int64_t> m = Esatto::Milionesimi(aliquota);
    if (!m)
        return Importo::daDouble(ScorporoIva(importo.aDouble(), aliquota, d));
    // 100 expressed in millionths is 10^8, so 22% gives the fraction importo x 100000000 /
    // 122000000.
    const Esatto::Intero128 cento = Esatto::Intero128(100) * 1000000;
    const bool stretta = IvaArrotStretta(d);
    std::optional<Importo> netto = Esatto::Frazione(importo, cento, cento + *m, stretta ? Modo::Tronca : Modo::Vicino, d);
    // The same overshoot test as the double form, here compared exactly on amounts.
    if (netto && !stretta && *netto + CalcImposta(*netto, aliquota, d) > importo)
        netto = Esatto::Frazione(importo, cento, cento + *m, Modo::Tronca, d);
    if (!netto)
        return Importo::daDouble(ScorporoIva(importo.aDouble(), aliquota, d));
    return *netto;
}

double NettoDaLordo(double valore, double perc, int decimali, bool arrotondaA)
{
    // Without the rounding flag, eight decimals are kept.
    const int d = arrotondaA ? decimali : 8;
    // Worked as a fraction where the numbers allow: in doubles the
    // difference loses the last cent of a deep discount (43.493,20 less
    // 98,75 % is 543,665, which rounds to 543,67, not 543,66).
    if (const std::optional<double> esatto = Esatto::NettoDecimale(valore, perc, d))
        return *esatto;
    const double netto = valore - valore * perc / 100.0;
    return arrotonda(netto, ModoA, d);
}

Importo NettoDaLordo(Importo valore, double perc, int decimali, bool arrotondaA)
{
    const int d = arrotondaA ? decimaliImporto(decimali) : Importo::Decimali;
    if (const std::optional<std::int64_t> m = Esatto::Milionesimi(perc)) {
        const Esatto::Intero128 cento = Esatto::Intero128(100) * 1000000;
        // The net part is value x (10^8 - millionths) / 10^8: 20% gives 80000000 / 100000000.
        if (const std::optional<Importo> netto = Esatto::Frazione(valore, cento - *m, cento, Modo::Vicino, d))
            return *netto;
    }
    // The fallback passes true with d, so it rounds to the same decimals the exact path would.
    return Importo::daDouble(NettoDaLordo(valore.aDouble(), perc, d, true));
}

double LordoDaNetto(double valore, double perc, int decimali, bool arrotondaA)
{
    // 100% would make the divisor zero, so the value is returned as it is.
    if (perc == 100.0)
        return arrotondaA ? arrotonda(valore, ModoA, decimali) : valore;
    // For example, 80 with 20% off gives 80 / 80 x 100 = 100.
    const double lordo = valore / (100.0 - perc) * 100.0;
    return arrotonda(lordo, ModoA, arrotondaA ? decimali : 8);
}

double CalcNettoDaLordo(double valore, double perc, bool arrotondaA, int decimali)
{
    return NettoDaLordo(valore, perc, decimali, arrotondaA);
}

double CalcLordoDaNetto(double valore, double perc, bool arrotondaA, int decimali)
{
    return LordoDaNetto(valore, perc, decimali, arrotondaA);
}

double TotNettoDaLordo(double prezzoUnitario, double quantita, double perc, bool arrotondaA, int decimali)
{
    return quantita * CalcNettoDaLordo(prezzoUnitario, perc, arrotondaA, decimali);
}

double QtaDaTotale(double prezzoUnitario, double totale, double perc, bool arrotondaA, int decimali)
{
    // With the flag false, the decimals argument plays no part and the net price keeps eight
    // decimals.
    const double netto = NettoDaLordo(prezzoUnitario, perc, 0, false);
    if (netto == 0.0)
        return 0.0;
    const double quantita = totale / netto;
    return arrotondaA ? arrotonda(quantita, ModoA, decimali) : quantita;
}

double UnitLordoDaNetto(double totale, double quantita, double perc, bool arrotondaA, int decimali)
{
    // A zero quantity returns 0 instead of dividing by it.
    if (quantita == 0.0)
        return 0.0;
    return CalcLordoDaNetto(totale / quantita, perc, arrotondaA, decimali);
}

int DecimaliImporto(double /*valore*/, int decimali)
{
    return decimali;
}

} // namespace AziendaUtil
