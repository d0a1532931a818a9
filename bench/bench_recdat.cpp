// The recordset manager on a SQLite file: opening a selection of lines,
// reading it column by column (plain and "Table.Column" names), and the
// read-modify-write of a stock row as the commitment posting does it.
#include "platform/gestconn.h"
#include "platform/recdat.h"
#include "runtime/utilprg_trans.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Shared fixture. dir is declared first, so it is destroyed last, after the connection manager
// that uses the file inside it.
struct Banco {
    QTemporaryDir dir;
    GestConn gc;
    QString conn;

    Banco()
    {
        conn = gc.CreaConnSqlite(dir.filePath("banco.db"));
        // Creates 2,000 rows keyed by (Anno, NumRif, RigDet) and 200 articles. Row i has NumRif i
        // / 50 (0 to 39), RigDet i % 50 (0 to 49), article ART(i % 200), ValTotale as the text
        // "i.25" and a delivery date offset by i % 300 days.
        gc.EseguiSql(conn, "Create table Righe (Anno smallint not null, NumRif integer not null, RigDet integer not "
                           "null, Articolo text collate nocase, Descrizione text collate nocase, Qta real, "
                           "ValTotale numeric(19,4), DataCons date, primary key (Anno, NumRif, RigDet))");
        gc.EseguiSql(conn, "Create table Art (Articolo text collate nocase primary key, Descrizione text collate "
                           "nocase)");
        // All inserts run under one transaction guard, which is confirmed only after the last
        // insert.
        utilprg::GuardiaTrans trans(&gc, conn);
        for (int i = 0; i < 2000; ++i) {
            gc.EseguiSqlPar(conn, "Insert into Righe values (2026, ?, ?, ?, ?, ?, ?, ?)",
                            {i / 50, i % 50, QStringLiteral("ART%1").arg(i % 200), QStringLiteral("Riga %1").arg(i),
                             1.5 * i, QStringLiteral("%1.25").arg(i), QDate(2026, 1, 1).addDays(i % 300)});
        }
        for (int i = 0; i < 200; ++i)
            gc.EseguiSqlPar(conn, "Insert into Art values (?, ?)",
                            {QStringLiteral("ART%1").arg(i), QStringLiteral("Articolo %1").arg(i)});
        trans.Conferma();
    }
};

Banco& banco()
{
    // Built on the first call and shared, so the inserts stay out of the timings.
    static Banco b;
    return b;
}

void ApriERileggi(benchmark::State& state)
{
    Banco& b = banco();
    // The manager is reused across iterations, while each iteration opens, reads and closes its
    // own recordset under a fresh key string.
    RecDat rd;
    for (auto _ : state) {
        QString k;
        rd.ApriRs(&b.gc, b.conn, k, "Select * from Righe where Anno = 2026 order by NumRif, RigDet", false, 4);
        double somma = 0;
        // Reads four columns per row, summing two of them as numbers, until FineRs reports the
        // end.
        while (!rd.FineRs(k)) {
            somma += rd.LeggiCampo(k, "Qta").toDouble();
            somma += rd.LeggiImporto(k, "ValTotale").aDouble();
            benchmark::DoNotOptimize(rd.LeggiCampo(k, "Descrizione"));
            benchmark::DoNotOptimize(rd.LeggiCampo(k, "DataCons"));
            rd.VaiSucc(k);
        }
        benchmark::DoNotOptimize(somma);
        rd.ChiudiRs(k);
    }
    // 2,000 is the fixture's row count, and all rows are in year 2026.
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(ApriERileggi)->Unit(benchmark::kMillisecond);

void LetturaInJoin(benchmark::State& state)
{
    Banco& b = banco();
    RecDat rd;
    QString k;
    // Opened once, outside the loop. VaiPrimo rewinds it at the start of each iteration, so only
    // the reading is timed.
    rd.ApriRs(&b.gc, b.conn, k, "Select Righe.*, Art.Descrizione From Righe Inner Join Art On Righe.Articolo = "
                                "Art.Articolo", false, 4);
    for (auto _ : state) {
        rd.VaiPrimo(k);
        while (!rd.FineRs(k)) {
            // Both tables have a Descrizione column, so each read uses the Table.Column form.
            benchmark::DoNotOptimize(rd.LeggiCampo(k, "Art.Descrizione"));
            benchmark::DoNotOptimize(rd.LeggiCampo(k, "Righe.Descrizione"));
            rd.VaiSucc(k);
        }
    }
    // Two reads per record.
    state.SetItemsProcessed(state.iterations() * 2 * rd.NumRec(k));
}
BENCHMARK(LetturaInJoin)->Unit(benchmark::kMillisecond);

void LetturaModificaScrittura(benchmark::State& state)
{
    Banco& b = banco();
    RecDat rd;
    int n = 0;
    for (auto _ : state) {
        QString k;
        // The key walks the rows in order: n = 51 gives NumRif 1, RigDet 1. After 2,000 iterations
        // it starts again from NumRif 0, so each row's Qta grows by one per visit.
        rd.ApriRs(&b.gc, b.conn, k,
                  QStringLiteral("Select * from Righe where Anno = 2026 and NumRif = %1 and RigDet = %2")
                      .arg(n / 50 % 40)
                      .arg(n % 50),
                  false, 2);
        // Modifica comes first, then the new value, then Aggiorna to write it back. The recordset
        // is closed in every iteration.
        rd.Modifica(k);
        rd.ScriviCampo(k, "Qta", rd.LeggiCampo(k, "Qta").toDouble() + 1);
        rd.Aggiorna(k);
        rd.ChiudiRs(k);
        ++n;
    }
}
BENCHMARK(LetturaModificaScrittura)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // No widgets are used here, so a QCoreApplication is enough.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
