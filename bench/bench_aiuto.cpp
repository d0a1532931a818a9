// The look-up library over 100,000 articles on a SQLite file: decoding a
// typed code into its description, and the first page of the look-up list
// with and without a search text, as the window reads them.
#include "platform/aziaiutodecod.h"
#include "platform/gestconn.h"
#include "services/frmaiuto.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Shared fixture. Members are built in declaration order and destroyed in reverse, so the
// temporary directory holding the database file outlives the connection manager and the library
// that use it.
struct Banco {
    QTemporaryDir dir;
    GestConn gc;
    QString conn;
    AziAiutoDecod lib;

    Banco()
    {
        // The SQLite file sits in the temporary directory and is removed with it when the fixture
        // is destroyed.
        conn = gc.CreaConnSqlite(dir.filePath("aiuto.db"));
        gc.EseguiSql(conn, "Create table Articoli (Articolo text collate nocase not null primary key, Descrizione text "
                           "collate nocase, BarCode text collate nocase, ArtUMVen text collate nocase, Inattivo text "
                           "collate nocase, Immagine text)");
        gc.EseguiSql(conn, "Create index Articoli_Descrizione on Articoli (Descrizione)");
        gc.EseguiSql(conn, "Create index Articoli_BarCode on Articoli (BarCode)");
        // A recursive CTE counts i from 1 to 100000 and inserts one article per value. For
        // example, i = 7 gives code ART000007, description "Articolo numero 000007" and a bar code
        // of 99 followed by 00000000007. Every tenth article (i % 10 = 0) gets Inattivo = 'S'.
        gc.EseguiSql(conn, "Insert into Articoli (Articolo, Descrizione, BarCode, ArtUMVen, Inattivo) "
                           "With recursive n(i) as (select 1 union all select i + 1 from n where i < 100000) "
                           "Select 'ART' || substr('00000' || i, -6), 'Articolo numero ' || substr('00000' || i, -6), "
                           "'99' || substr('0000000000' || i, -11), 'PZ', case when i % 10 = 0 then 'S' else 'N' end "
                           "from n");
        QWidget* principale = nullptr;
        MenuClient* menu = nullptr;
        AmbGlob* amb = nullptr;
        GestConn* g = &gc;
        long normale = 0xFFFFFF;
        long errore = 255;
        QString tipo = QStringLiteral("p");
        QString formato = QStringLiteral("dd/mm/yyyy");
        // The library is given only the connection manager and the connection name; the window,
        // menu and environment pointers are null.
        lib.Inizializza(principale, menu, amb, g, conn, QVariant(), normale, errore, tipo, formato);
    }
};

// Built on the first call only and shared by every benchmark and iteration, so the 100,000 inserts
// stay out of the timings.
Banco& banco()
{
    static Banco b;
    return b;
}

void DecodificaArticolo(benchmark::State& state)
{
    Banco& b = banco();
    QLineEdit codice;
    QLabel descr;
    int i = 0;
    for (auto _ : state) {
        // Codes step by 7919 modulo 100000 and are padded to six digits. For example, i = 0, 1 and
        // 2 give ART000001, ART007920 and ART015840, so successive decodes read scattered rows
        // rather than neighbouring ones.
        codice.setText(QStringLiteral("ART%1").arg(1 + (i++ * 7919) % 100000, 6, 10, QLatin1Char('0')));
        // The field list is rebuilt in every iteration, so its cost is part of the timing.
        QVariant campi = QStringList{QStringLiteral("ArtUMVen"), QStringLiteral("BarCode")};
        // The filter keeps out rows whose Inattivo is 'S'. Codes drawn from i % 10 = 0 in the
        // fixture, such as ART000010, fall under it.
        benchmark::DoNotOptimize(b.lib.DecodTab(QStringLiteral("Articolo"), &codice, &descr, QVariant(), 0, QString(),
                                                0, &campi, QStringLiteral(" (COALESCE(UPPER(Inattivo),'')<>'S') ")));
    }
}
BENCHMARK(DecodificaArticolo);

void PrimaPaginaDellaLista(benchmark::State& state)
{
    Banco& b = banco();
    // Source and columns are fetched once, before the loop, so only building the model and the
    // search are timed.
    const auto s = b.lib.Sorgente(QStringLiteral("Articolo"));
    const auto colonne = s->ColonneLista({});
    // With Arg 0 the search is by code with no text. With Arg 1 it is by description, with a text
    // that the descriptions of articles 070000 to 079999 begin with.
    const QString testo = state.range(0) == 0 ? QString() : QStringLiteral("Articolo numero 07");
    const auto ricerca = state.range(0) == 0 ? AiutoDati::Ricerca::Codice : AiutoDati::Ricerca::Descrizione;
    for (auto _ : state) {
        // Each iteration builds and fills its own model.
        AiutoModello m(*s, colonne, AiutoDati::Contesto{});
        m.Cerca(ricerca, 1, testo);
        benchmark::DoNotOptimize(m.rowCount());
    }
}
BENCHMARK(PrimaPaginaDellaLista)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char** argv)
{
    // Keeps a platform set from outside and otherwise chooses offscreen, so the widgets can be
    // created without a display. It must run before QApplication is constructed.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // The QLineEdit and QLabel in DecodificaArticolo need a QApplication to exist first.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
