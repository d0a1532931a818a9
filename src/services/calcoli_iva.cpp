#include "services/calcoli_iva.h"

#include "platform/utilglob.h"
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

// Money carries four decimals: an Importo result is rounded once to at most
// that many, straight from the double formula.
int decimaliImporto(int decimali)
{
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
    return Importo::daDouble(CalcImposta(importo.aDouble(), aliquota, decimaliImporto(decimali)));
}

double AggiungiIva(double importo, double aliquota, int decimali, const QString& modo)
{
    if (aliquota == 0.0)
        return importo;
    const double netto = arrotonda(importo, modo, decimali);
    return netto + CalcImposta(netto, aliquota, decimali);
}

Importo AggiungiIva(Importo importo, double aliquota, int decimali, const QString& modo)
{
    if (aliquota == 0.0)
        return importo;
    const int d = decimaliImporto(decimali);
    const Importo netto = Importo::daDouble(arrotonda(importo.aDouble(), modo, d));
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
    return Importo::daDouble(ScorporoIva(importo.aDouble(), aliquota, decimaliImporto(decimali)));
}

double NettoDaLordo(double valore, double perc, int decimali, bool arrotondaA)
{
    const double netto = valore - valore * perc / 100.0;
    return arrotonda(netto, ModoA, arrotondaA ? decimali : 8);
}

Importo NettoDaLordo(Importo valore, double perc, int decimali, bool arrotondaA)
{
    const int d = arrotondaA ? decimaliImporto(decimali) : Importo::Decimali;
    return Importo::daDouble(NettoDaLordo(valore.aDouble(), perc, d, true));
}

double LordoDaNetto(double valore, double perc, int decimali, bool arrotondaA)
{
    if (perc == 100.0)
        return arrotondaA ? arrotonda(valore, ModoA, decimali) : valore;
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
    const double netto = NettoDaLordo(prezzoUnitario, perc, 0, false);
    if (netto == 0.0)
        return 0.0;
    const double quantita = totale / netto;
    return arrotondaA ? arrotonda(quantita, ModoA, decimali) : quantita;
}

double UnitLordoDaNetto(double totale, double quantita, double perc, bool arrotondaA, int decimali)
{
    if (quantita == 0.0)
        return 0.0;
    return CalcLordoDaNetto(totale / quantita, perc, arrotondaA, decimali);
}

int DecimaliImporto(double /*valore*/, int decimali)
{
    return decimali;
}

} // namespace AziendaUtil
