/*
 * Turns doubles into scaled integers only when the value survives an exact round trip, then works
 * each percentage as a 128-bit fraction rounded once by Arrotondamento::dividi. Any value that
 * cannot be taken exactly gives std::nullopt, and callers then use their double formulas.
 */
#include "services/calcoli_esatti.h"

#include <cmath>
#include <limits>

namespace AziendaUtil::Esatto {

namespace {

constexpr std::int64_t Milione = 1000000;
// Indexed by decimals 0 to 8, the range every function checks.
constexpr double PotenzeDieci[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

using Arrotondamento::dividi;

} // namespace

std::optional<std::int64_t> Scalato(double valore, int decimali)
{
    if (!std::isfinite(valore) || decimali < 0 || decimali > 8)
        return std::nullopt;
    const double potenza = PotenzeDieci[decimali];
    const double scalato = std::round(valore * potenza);
    if (std::fabs(scalato) > 9e15) // beyond the whole numbers a double holds exactly
        return std::nullopt;
    const auto m = static_cast<std::int64_t>(scalato);
    // Round-trip test: 12.5 at 2 gives 1250, and 1250/100 is 12.5 again. 0.1234 at 2 gives 12, and
    // 0.12 differs, so the result is nullopt.
    if (static_cast<double>(m) / potenza != valore)
        return std::nullopt;
    return m;
}

std::optional<std::int64_t> Milionesimi(double percentuale)
{
    return Scalato(percentuale, 6);
}

std::optional<double> NettoDecimale(double valore, double percentuale, int decimali)
{
    if (decimali < 0 || decimali > 8)
        return std::nullopt;
    const std::optional<std::int64_t> v = Scalato(valore, 8);
    const std::optional<std::int64_t> p = Milionesimi(percentuale);
    if (!v || !p)
        return std::nullopt;
    // value in 10^-8 x (100 - perc) / 100, brought to a multiple of 10^-decimali
    const Intero128 cento = Intero128(100) * Milione;
    // For decimali 2, unita is 10^6. For example, 1.5 less 22%: 150000000 x 78000000 / (10^8 x
    // 10^6) gives 117, which is 1.17.
    const auto unita = static_cast<std::int64_t>(PotenzeDieci[8 - decimali]);
    const Intero128 q = dividi(Intero128(*v) * (cento - *p), cento * unita, Arrotondamento::Modo::Vicino);
    if (q > 9007199254740992 || q < -9007199254740992) // 2^53
        return std::nullopt;
    const double risultato = static_cast<double>(static_cast<std::int64_t>(q)) / PotenzeDieci[decimali];
    // Turns a negative zero into 0.0.
    return risultato == 0.0 ? 0.0 : risultato;
}

std::optional<Importo> Frazione(Importo importo, Intero128 numeratore, Intero128 denominatore,
                                Arrotondamento::Modo modo, int decimali)
{
    if (denominatore <= 0 || decimali < 0 || decimali > Importo::Decimali)
        return std::nullopt;
    std::int64_t unita = 1;
    for (int i = decimali; i < Importo::Decimali; ++i)
        unita *= 10;
    const Intero128 q = dividi(Intero128(importo.grezzo()) * numeratore, denominatore * unita, modo);
    const Intero128 grezzo = q * unita;
    // Range is checked before narrowing to the raw 64-bit amount.
    if (grezzo > std::numeric_limits<std::int64_t>::max() || grezzo < std::numeric_limits<std::int64_t>::min())
        return std::nullopt;
    return Importo::daGrezzo(static_cast<std::int64_t>(grezzo));
}

std::optional<Importo> Percentuale(Importo importo, double percentuale, Arrotondamento::Modo modo, int decimali)
{
    const std::optional<std::int64_t> m = Milionesimi(percentuale);
    if (!m)
        return std::nullopt;
    // A percent over 100 is the same as millionths over 10^8.
    return Frazione(importo, *m, Intero128(100) * Milione, modo, decimali);
}

} // namespace AziendaUtil::Esatto
