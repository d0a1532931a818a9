#include "platform/arrotondamento.h"

#include <algorithm>
#include <cmath>

namespace Arrotondamento {

namespace {

long double potenzaDieci(int esponente)
{
    long double p = 1.0L;
    for (int i = 0; i < (esponente < 0 ? -esponente : esponente); ++i)
        p *= 10.0L;
    return esponente < 0 ? 1.0L / p : p;
}

long double applica(long double quoziente, Modo modo)
{
    switch (modo) {
    case Modo::Su:
        return std::ceil(quoziente);
    case Modo::Giu:
        return std::floor(quoziente);
    case Modo::Tronca:
        return std::trunc(quoziente);
    case Modo::Vicino:
        break;
    }
    return std::round(quoziente); // halves away from zero
}

} // namespace

Modo modoDaLettera(QStringView lettera)
{
    // Called for every rounding: no allocation, just the trimmed first letter.
    lettera = lettera.trimmed();
    if (lettera.size() != 1)
        return Modo::Vicino;
    switch (lettera.front().toUpper().unicode()) {
    case 'S':
        return Modo::Su;
    case 'I':
        return Modo::Giu;
    case 'T':
        return Modo::Tronca;
    default:
        return Modo::Vicino;
    }
}

double arrotonda(double valore, QStringView modo, double passo, std::optional<int> esponente)
{
    if (!std::isfinite(valore) || passo == 0.0 || !std::isfinite(passo))
        return valore;
    passo = std::fabs(passo);
    const int esp = esponente.value_or(0);
    const long double unita = static_cast<long double>(passo) * potenzaDieci(esp);
    long double q = static_cast<long double>(valore) / unita;
    // Clean the representation error of the double before applying the mode:
    // to nine decimals of the unit, fewer as the quotient grows, since a
    // double holds about sixteen significant digits in all (5.378.786,10 is
    // 5.378.786,0999999996 and must not fall to ,09 going down).
    const long double grandezza = std::fabs(q);
    int decimaliPulizia = 9;
    if (grandezza >= 1.0L) {
        const int cifre = static_cast<int>(std::floor(std::log10(grandezza))) + 1;
        decimaliPulizia = std::clamp(14 - cifre, 0, 9);
    }
    const long double scalaPulizia = potenzaDieci(decimaliPulizia);
    q = std::round(q * scalaPulizia) / scalaPulizia;
    const long double k = applica(q, modoDaLettera(modo));
    // Scale back as k x (step written as a whole number) / an exact power of
    // ten, so that 146 steps of 0,05 come out as the double nearest to 7,3
    // and 0,01 as the double nearest to 0,01.
    int decimaliPasso = 0;
    long double passoIntero = passo;
    while (decimaliPasso < 9 && std::fabs(passoIntero - std::round(passoIntero)) > 1e-9L) {
        passoIntero *= 10.0L;
        ++decimaliPasso;
    }
    passoIntero = std::round(passoIntero);
    long double r = k * passoIntero;
    const int scala = esp - decimaliPasso;
    if (scala < 0)
        r /= potenzaDieci(-scala);
    else
        r *= potenzaDieci(scala);
    const double risultato = static_cast<double>(r);
    return risultato == 0.0 ? 0.0 : risultato; // no "-0"
}

Importo arrotonda(Importo valore, QStringView modo, double passo, std::optional<int> esponente)
{
    if (passo == 0.0 || !std::isfinite(passo))
        return valore;
    passo = std::fabs(passo);
    const int esp = esponente.value_or(0);
    const long double unitaGrezza = static_cast<long double>(passo) * potenzaDieci(esp) * Importo::Scala;
    const long double unitaIntera = std::round(unitaGrezza);
    const Modo m = modoDaLettera(modo);
    if (unitaIntera >= 1.0L && std::fabs(unitaGrezza - unitaIntera) < 1e-6L && unitaIntera < 9e18L) {
        const auto u = static_cast<std::int64_t>(unitaIntera);
        return Importo::daGrezzo(dividi<std::int64_t>(valore.grezzo(), u, m) * u);
    }
    if (unitaGrezza < 1.0L && std::fabs(std::round(1.0L / unitaGrezza) - 1.0L / unitaGrezza) < 1e-6L)
        return valore; // finer than a ten-thousandth: already exact
    const long double q = std::round(static_cast<long double>(valore.grezzo()) / unitaGrezza * 1e9L) / 1e9L;
    return Importo::daGrezzo(static_cast<std::int64_t>(std::llroundl(applica(q, m) * unitaGrezza)));
}

} // namespace Arrotondamento
