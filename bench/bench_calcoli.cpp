// The business arithmetic of one 1,000-line order, for the record: per line
// the discount chain, the net unit price and line total, the lire/euro
// values and a band-rounded price; per line and per VAT code the VAT, both
// on net and on VAT-inclusive prices.

#include "platform/importo.h"
#include "platform/utilglob.h"
#include "runtime/stato.h"
#include "services/calcoli_iva.h"
#include "services/calcoli_sconti.h"
#include "services/calcoli_valute.h"

#include <benchmark/benchmark.h>

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace {

// Input of one order line: the discount chain as typed, the unit price, the quantity and the VAT
// rate in percent.
struct Riga {
    QString sconti;
    double prezzo;
    double quantita;
    double aliquota;
};

// Builds 1,000 lines that cycle through six chains and four rates. For example, i = 7 gives chain
// "20+10-3", price 1.25 + 7 × 3.17 = 23.44, quantity 1 + 7 × 0.5 = 4.5 and rate 0.
std::vector<Riga> ordine()
{
    const QStringList catene{QStringLiteral("10+5"), QStringLiteral("20+10-3"), QString(), QStringLiteral("50"),
                             QStringLiteral("12,5+2,5"), QStringLiteral("33,3333")};
    const std::array<double, 4> aliquote{22, 10, 4, 0};
    std::vector<Riga> righe;
    righe.reserve(1000);
    for (int i = 0; i < 1000; ++i)
        righe.push_back({catene.at(i % catene.size()), 1.25 + (i % 97) * 3.17, 1 + (i % 13) * 0.5,
                         aliquote.at(static_cast<size_t>(i) % aliquote.size())});
    return righe;
}

// Sets the AziendaUtil globals that the calculations read: the lira/euro exchange as text, the
// decimals of lire (0) and euro (2), and three euro rounding bands.
void preparaAzienda()
{
    AziendaUtil::gsCambioLiraEuro = QStringLiteral("1936,27");
    AziendaUtil::giNumDecLire = 0;
    AziendaUtil::giNumDecEuro = 2;
    AziendaUtil::BandeArrot bande;
    bande.finoA = {10, 100, 1000};
    bande.valArrot = {0.05, 0.5, 1};
    bande.tipoArrot = {QStringLiteral("A"), QStringLiteral("S"), QStringLiteral("A")};
    bande.caricata = true; // as after the first rounding of the run
    AziendaUtil::gBandeEuro = bande;
}

void OrdineMilleRighe(benchmark::State& state)
{
    // Runs outside the timed loop, before the first calculation reads the globals.
    preparaAzienda();
    const std::vector<Riga> righe = ordine();
    // Arg 0 adds VAT on the net line. Arg 1 treats the line as VAT-inclusive and takes VAT as the
    // line minus what ScorporoIva returns.
    const bool ivato = state.range(0) != 0;
    for (auto _ : state) {
        std::array<Importo, 4> perAliquota{};
        Importo totale;
        for (const Riga& r : righe) {
            const double perc = AziendaUtil::CalcScontoEquiv(r.sconti, nullptr, 0, 6);
            const double netto = AziendaUtil::NettoDaLordo(r.prezzo, perc, 4, false);
            // The line total is rounded to two decimals with mode A, then kept as an exact amount
            // for the sums and the VAT below.
            const Importo riga = Importo::daDouble(UtilGlob::Arrotonda(
                AziendaUtil::TotNettoDaLordo(r.prezzo, r.quantita, perc, false, 4), QStringLiteral("A"), 1, -2));
            const AziendaUtil::ValoriValuta v =
                AziendaUtil::ConvertiValuta(riga, std::nullopt, QString(), QStringLiteral("Euro"));
            benchmark::DoNotOptimize(AziendaUtil::ArrotondaPrezzo(netto, QStringLiteral("E")));
            benchmark::DoNotOptimize(v.lire);
            const Importo iva = ivato ? riga - AziendaUtil::ScorporoIva(riga, r.aliquota, 2)
                                      : AziendaUtil::CalcImposta(riga, r.aliquota, 2);
            benchmark::DoNotOptimize(iva);
            // Picks a bucket per rate: 22 → 0, 10 → 1, 4 → 2 and any other rate → 3. The second
            // pass maps the buckets back to the same rates.
            const size_t k = r.aliquota == 22 ? 0 : r.aliquota == 10 ? 1 : r.aliquota == 4 ? 2 : 3;
            perAliquota.at(k) += riga;
            totale += riga;
        }
        // Computes VAT again on each rate's summed lines, so every iteration does both per-line
        // and per-rate VAT.
        for (size_t k = 0; k < perAliquota.size(); ++k) {
            const double aliquota = k == 0 ? 22 : k == 1 ? 10 : k == 2 ? 4 : 0;
            benchmark::DoNotOptimize(ivato ? AziendaUtil::ScorporoIva(perAliquota.at(k), aliquota, 2)
                                           : AziendaUtil::CalcImposta(perAliquota.at(k), aliquota, 2));
        }
        benchmark::DoNotOptimize(totale);
    }
    // Throughput is counted in order lines, 1,000 per iteration.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(righe.size()));
}
BENCHMARK(OrdineMilleRighe)->Arg(0)->Arg(1)->ArgName("prezziIvati")->Unit(benchmark::kMicrosecond);

void CatenaSconti(benchmark::State& state)
{
    // A single chain that mixes a minus term and a decimal comma, decoded on its own to time the
    // chain parser.
    const QString catena = QStringLiteral("20+10-3+2,5");
    for (auto _ : state)
        benchmark::DoNotOptimize(AziendaUtil::CalcScontoEquiv(catena, nullptr, 0, 6));
}
BENCHMARK(CatenaSconti);

} // namespace

BENCHMARK_MAIN();
