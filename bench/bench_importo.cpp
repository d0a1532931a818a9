// The exact amount type and UtilGlob::Arrotonda against plain int64 and
// double arithmetic: how much exactness costs on the operations an order
// performs per line (sums, quantity x price, rounding to the currency).
// For the record only: nothing here asserts a time.

#include "platform/importo.h"
#include "platform/utilglob.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// Number of lines per run; every benchmark processes this many values per iteration.
constexpr int kRighe = 1000;

// Raw amounts in ten-thousandths, spread by the step 7919. For example, i = 1 gives 7919 − 250000
// = −242081, i.e. −24.2081. The largest product, 999 × 7919, stays well inside int.
std::vector<std::int64_t> grezzi()
{
    std::vector<std::int64_t> v;
    v.reserve(kRighe);
    for (int i = 0; i < kRighe; ++i)
        v.push_back((i * 7919 % 1000000) - 250000); // -25,0000 .. 74,9999
    return v;
}

// Baseline: the same raw integers summed with no amount type.
void BM_SommaInt64(benchmark::State& stato)
{
    const auto v = grezzi();
    for (auto _ : stato) {
        std::int64_t totale = 0;
        for (const auto x : v)
            totale += x;
        benchmark::DoNotOptimize(totale);
    }
    stato.SetItemsProcessed(stato.iterations() * kRighe);
}
BENCHMARK(BM_SommaInt64);

void BM_SommaImporto(benchmark::State& stato)
{
    // The Importo values are built before the timed loop, so only the additions are measured.
    std::vector<Importo> v;
    for (const auto x : grezzi())
        v.push_back(Importo::daGrezzo(x));
    for (auto _ : stato) {
        Importo totale;
        for (const auto& x : v)
            totale += x;
        benchmark::DoNotOptimize(totale);
    }
    stato.SetItemsProcessed(stato.iterations() * kRighe);
}
BENCHMARK(BM_SommaImporto);

void BM_SommaDouble(benchmark::State& stato)
{
    std::vector<double> v;
    for (const auto x : grezzi())
        v.push_back(static_cast<double>(x) / 10000.0);
    for (auto _ : stato) {
        double totale = 0;
        for (const auto x : v)
            totale += x;
        benchmark::DoNotOptimize(totale);
    }
    stato.SetItemsProcessed(stato.iterations() * kRighe);
}
BENCHMARK(BM_SommaDouble);

// Line total: price x quantity (a double), rounded to the ten-thousandth.
void BM_PrezzoPerQtaImporto(benchmark::State& stato)
{
    std::vector<Importo> v;
    for (const auto x : grezzi())
        v.push_back(Importo::daGrezzo(x));
    for (auto _ : stato) {
        Importo totale;
        for (const auto& x : v)
            totale += x.per(2.5);
        benchmark::DoNotOptimize(totale);
    }
    stato.SetItemsProcessed(stato.iterations() * kRighe);
}
BENCHMARK(BM_PrezzoPerQtaImporto);

void BM_PrezzoPerQtaDouble(benchmark::State& stato)
{
    std::vector<double> v;
    for (const auto x : grezzi())
        v.push_back(static_cast<double>(x) / 10000.0);
    for (auto _ : stato) {
        double totale = 0;
        for (const auto x : v)
            totale += std::round(x * 2.5 * 10000.0) / 10000.0;
        benchmark::DoNotOptimize(totale);
    }
    stato.SetItemsProcessed(stato.iterations() * kRighe);
}
BENCHMARK(BM_PrezzoPerQtaDouble);

// Rounding to the currency's two decimals, by mode.
void BM_ArrotondaImporto(benchmark::State& stato, const char* modo)
{
    // The mode text is built once, outside the timed loop, from the letter each variant captures.
    const QString m = QString::fromLatin1(modo);
    std::vector<Importo> v;
    for (const auto x : grezzi())
        v.push_back(Importo::daGrezzo(x));
    for (auto _ : stato) {
        Importo totale;
        for (const auto& x : v)
            totale += UtilGlob::Arrotonda(x, m, 1, -2);
        benchmark::DoNotOptimize(totale);
    }
    stato.SetItemsProcessed(stato.iterations() * kRighe);
}
// One variant per rounding mode; the captured letter is also the variant's name in the report.
BENCHMARK_CAPTURE(BM_ArrotondaImporto, A, "A");
BENCHMARK_CAPTURE(BM_ArrotondaImporto, S, "S");
BENCHMARK_CAPTURE(BM_ArrotondaImporto, T, "T");

void BM_ArrotondaDoubleUtilGlob(benchmark::State& stato)
{
    const QString m = QStringLiteral("A");
    std::vector<double> v;
    for (const auto x : grezzi())
        v.push_back(static_cast<double>(x) / 10000.0);
    for (auto _ : stato) {
        double totale = 0;
        // The same UtilGlob::Arrotonda call with mode A, given doubles instead of Importo values.
        for (const auto x : v)
            totale += UtilGlob::Arrotonda(x, m, 1, -2);
        benchmark::DoNotOptimize(totale);
    }
    stato.SetItemsProcessed(stato.iterations() * kRighe);
}
BENCHMARK(BM_ArrotondaDoubleUtilGlob);

// The naive rounding callers would otherwise write (and which gets 1,005 wrong).
void BM_ArrotondaDoubleIngenuo(benchmark::State& stato)
{
    std::vector<double> v;
    for (const auto x : grezzi())
        v.push_back(static_cast<double>(x) / 10000.0);
    for (auto _ : stato) {
        double totale = 0;
        for (const auto x : v)
            totale += std::round(x * 100.0) / 100.0;
        benchmark::DoNotOptimize(totale);
    }
    stato.SetItemsProcessed(stato.iterations() * kRighe);
}
BENCHMARK(BM_ArrotondaDoubleIngenuo);

void BM_ArrotondaInt64(benchmark::State& stato)
{
    const auto v = grezzi();
    for (auto _ : stato) {
        std::int64_t totale = 0;
        for (const auto x : v) {
            // nearest hundredth of ten-thousandths, halves away from zero
            const std::int64_t q = x / 100, r = x % 100;
            totale += (r >= 50 ? q + 1 : (r <= -50 ? q - 1 : q)) * 100;
        }
        benchmark::DoNotOptimize(totale);
    }
    stato.SetItemsProcessed(stato.iterations() * kRighe);
}
BENCHMARK(BM_ArrotondaInt64);

// Italian text to amount and back, as a field is read and shown.
void BM_TestoImporto(benchmark::State& stato)
{
    // Italian notation: dots group the thousands and the comma marks the decimals.
    const QString testo = QStringLiteral("1.234.567,89");
    for (auto _ : stato) {
        // Parsed to an exact amount and formatted back, the round trip a field makes when it is
        // read and shown.
        const Importo i = UtilGlob::ValImporto(testo);
        benchmark::DoNotOptimize(UtilGlob::FormatoNumero(i, 2, QStringLiteral("#,##0"), QStringLiteral("0")));
    }
}
BENCHMARK(BM_TestoImporto);

void BM_TestoDouble(benchmark::State& stato)
{
    const QString testo = QStringLiteral("1.234.567,89");
    for (auto _ : stato) {
        // The same round trip through double, for comparison.
        const double d = UtilGlob::ValNum(testo);
        benchmark::DoNotOptimize(UtilGlob::FormatoNumero(d, 2, QStringLiteral("#,##0"), QStringLiteral("0")));
    }
}
BENCHMARK(BM_TestoDouble);

} // namespace

BENCHMARK_MAIN();
