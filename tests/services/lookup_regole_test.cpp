// Rules of the look-ups that need no database: the account-kind suffix of
// the account look-up, the parts of an account code, the strict form of a
// column list, the inactive-article condition and the key codes of the
// look-up window.

#include "platform/aiutocampi.h"
#include "platform/aiutochiavi.h"
#include "platform/aiutodati.h"
#include "services/aiutoricerca.h"
#include "services/decodifica.h"
#include "services/frmaiuto.h"

#include <gtest/gtest.h>

namespace {

struct CasoTipoConto {
    const char* tipo;
    const char* codice;
    int tasto;
    const char* atteso;
};

TEST(LookupRegole, SuffissoDelTipoContoPerTastoECodice)
{
    const CasoTipoConto casi[] = {
        // numeric kinds, zero or more: the kind itself
        {"3", "", 113, "3"},
        {"1", "c01", 114, "1"},
        {"0", "", 115, "0"},
        // negative kinds: F2 turns the sign, "-4" names none
        {"-3", "", 113, "3"},
        {"-4", "c", 113, "0"},
        // negative kinds with another key: the letter of the typed code
        {"-3", "c0102", 114, "3"},
        {"-3", "g0102", 114, "1"},
        {"-3", "F0102", 114, "2"},
        {"-3", "0102", 114, "0"},
        // letters: F2 gives what follows the letter, or "0" after an "x"
        {"c3", "", 113, "3"},
        {"x3", "", 113, "0"},
        {"", "", 113, ""},
        // other keys: the kind letter when it matches what follows it
        {"c3", "0102", 114, "3"},
        {"g1", "c01", 114, "1"},
        {"c1", "g01", 114, "1"},
        {"c1", "0101", 114, "3"},
        // after an "x": the kind letter when what follows it opens the code
        {"xcg", "g01", 114, "3"},
        {"xg", "g0101", 114, "1"},
        {"xc", "0101", 114, "3"},
    };
    for (const auto& c : casi)
        EXPECT_EQ(AziendaUtil::TipoContoHelp(QString::fromUtf8(c.tipo), QString::fromUtf8(c.codice), c.tasto),
                  QString::fromUtf8(c.atteso))
            << "tipo " << c.tipo << " codice " << c.codice << " tasto " << c.tasto;
}

TEST(LookupRegole, ContoDivisoInTrePartiConOSenzaTrattini)
{
    struct Caso {
        const char* conto;
        const char* g;
        const char* m;
        const char* c;
    } casi[] = {
        {"01021234", "01", "02", "1234"},
        {"01-02-1234", "01", "02", "1234"},
        {"0102", "01", "02", ""},
        {"01-02-", "01", "02", ""},
        {"7", "7", "", ""},
        {"", "", "", ""},
    };
    for (const auto& k : casi) {
        QString g, m, c;
        AziendaUtil::SplitConto(QString::fromUtf8(k.conto), g, m, c);
        EXPECT_EQ(g, QString::fromUtf8(k.g)) << k.conto;
        EXPECT_EQ(m, QString::fromUtf8(k.m)) << k.conto;
        EXPECT_EQ(c, QString::fromUtf8(k.c)) << k.conto;
    }
}

TEST(LookupRegole, ElencoColonneAccettaSoloNomiSemplici)
{
    const auto ok = AiutoCampi::Analizza(QStringLiteral(",DescLib1 as Chiuso, Articoli.BarCode ,ArtUMVen AS Um,"));
    ASSERT_TRUE(ok.ok());
    ASSERT_EQ(ok.voci.size(), 3);
    EXPECT_EQ(ok.voci[0].colonna, QStringLiteral("DescLib1"));
    EXPECT_EQ(ok.voci[0].nome(), QStringLiteral("Chiuso"));
    EXPECT_EQ(ok.voci[1].tabella, QStringLiteral("Articoli"));
    EXPECT_EQ(ok.voci[1].nome(), QStringLiteral("BarCode"));
    EXPECT_EQ(ok.voci[2].nome(), QStringLiteral("Um"));

    const auto pri = AiutoCampi::Analizza(QStringLiteral("§pri§,Email,Email2,§dop§,Localita"));
    ASSERT_EQ(pri.voci.size(), 3);
    EXPECT_TRUE(pri.voci[0].prima);
    EXPECT_TRUE(pri.voci[1].prima);
    EXPECT_FALSE(pri.voci[2].prima);

    // Anything that is more than a name never reaches the SQL.
    const char* rifiutate[] = {
        "Descrizione; DROP TABLE Articoli",
        "(SELECT Password FROM Utenti)",
        "Descrizione--",
        "Prezzo*2 as Doppio",
        "'x' as Costante",
        "Descrizione as \"Nome\"",
        "UPPER(Descrizione)",
        "Descrizione as",
        "a.b.c",
        "Descrizione Nome",
        "1Colonna",
    };
    for (const char* r : rifiutate) {
        const auto e = AiutoCampi::Analizza(QStringLiteral(",Descrizione,") + QString::fromUtf8(r));
        EXPECT_FALSE(e.ok()) << r;
        EXPECT_EQ(e.voci.size(), 1) << r; // the sound item is kept
        EXPECT_FALSE(AiutoCampi::MessaggioRifiuto(e.rifiutate).isEmpty()) << r;
    }
}

TEST(LookupRegole, CondizioneArticoliInattiviAggiuntaSoloQuandoRichiesta)
{
    const QString termine = AziendaUtil::CondizioneArticoliAttivi();
    AziendaUtil::gsNoDecInattivi = QStringLiteral("N");
    EXPECT_EQ(AziendaUtil::AggiungiCondInattivi(QString()), QString());
    EXPECT_EQ(AziendaUtil::AggiungiCondInattivi(QStringLiteral("Settore = 'A'")), QStringLiteral("Settore = 'A'"));
    AziendaUtil::gsNoDecInattivi = QStringLiteral("s");
    EXPECT_EQ(AziendaUtil::AggiungiCondInattivi(QString()), termine);
    EXPECT_EQ(AziendaUtil::AggiungiCondInattivi(QStringLiteral("Settore = 'A'")),
              QStringLiteral("Settore = 'A' And ") + termine);
    AziendaUtil::gsNoDecInattivi.clear();
}

TEST(LookupRegole, TastiDellaFinestraDiRicerca)
{
    struct Caso {
        int tasto;
        AiutoDati::Ricerca ricerca;
        int colonna;
    } casi[] = {
        {113, AiutoDati::Ricerca::Codice, 1},      {114, AiutoDati::Ricerca::Descrizione, 1},
        {115, AiutoDati::Ricerca::Contiene, 1},    {116, AiutoDati::Ricerca::Codice, 1},
        {117, AiutoDati::Ricerca::Descrizione, 1}, {123, AiutoDati::Ricerca::Codice, 1},
        {-1, AiutoDati::Ricerca::Codice, 1},       {-2, AiutoDati::Ricerca::Codice, 1},
        {-3, AiutoDati::Ricerca::Descrizione, 2},
        {-4, AiutoDati::Ricerca::Colonna, 3},
    };
    for (const auto& c : casi) {
        int n = 0;
        EXPECT_EQ(frmAiuto::RicercaDaTasto(c.tasto, &n), c.ricerca) << c.tasto;
        EXPECT_EQ(n, c.colonna) << c.tasto;
    }
}

TEST(LookupRegole, TestoDelleCelleDellaLista)
{
    const QString prezzo = QStringLiteral("#,##0.00^^^^");
    struct Caso {
        QVariant valore;
        QString formato;
        const char* atteso;
    } casi[] = {
        {QStringLiteral("4.500000"), prezzo, "4,50"},     // exact number as SQL text
        {4.5, prezzo, "4,50"},
        {QStringLiteral("1234.567800"), prezzo, "1.234,5678"},
        {22.0, QStringLiteral("#,##0.^^"), "22"},
        {QStringLiteral("2026-01-31"), QStringLiteral("data"), "31/01/2026"},
        {QDate(2026, 3, 1), QString(), "01/03/2026"},
        {QStringLiteral("0001"), QString(), "0001"},     // a code stays as it is
        {QStringLiteral("N8C"), prezzo, "N8C"},          // not a number: as it is
        {QVariant(), prezzo, ""},
    };
    for (const auto& c : casi)
        EXPECT_EQ(AiutoModello::TestoCella(c.valore, c.formato), QString::fromUtf8(c.atteso)) << c.atteso;
}

TEST(LookupRegole, FineDelPrefissoEChiaviDelRegistro)
{
    // the prefix followed by the character that sorts after all others, in
    // code-point order and in a language's order alike
    EXPECT_EQ(AiutoDati::FinePrefisso(QStringLiteral("AB")), QStringLiteral("AB") + QChar(0xFFFF));
    EXPECT_EQ(AiutoDati::FinePrefisso(QStringLiteral("Z")), QStringLiteral("Z") + QChar(0xFFFF));
    EXPECT_EQ(AiutoDati::FinePrefisso(QString()), QString());
    EXPECT_EQ(AiutoDati::FinePrefisso(QStringLiteral("a9")), QStringLiteral("a9") + QChar(0xFFFF));

    // Every key the windows pass is known, under its other spellings too.
    for (const char* k : {"Conto", "Articolo", "ArticoloCod", "Livello", "ArtListino", "FattDocumento", "Listino",
                          "Moneta", "Pagamento", "Banca", "Iva", "Tabiva", "Lingua", "Agente", "IndSped", "Vettore",
                          "Trasporto", "Resa", "Magazzino", "Contratti", "Stato", "PdcDicIntenti", "ArtUm",
                          "CentroDiCosto", "ArtClasseAttr", "MagCausale", "Zona", "Spesa", "Spese", "NotaFissa",
                          "BeniUsati:BeneUsato", "conto", "ARTICOLO"})
        EXPECT_TRUE(AiutoChiavi::Trova(QString::fromUtf8(k)).has_value()) << k;
    EXPECT_FALSE(AiutoChiavi::Trova(QStringLiteral("Utenti")).has_value());
    // A key field that is not a plain name is refused before any SQL.
    EXPECT_FALSE(AiutoChiavi::Trova(QStringLiteral("BeniUsati:BeneUsato;--")).has_value());
    const auto tabIva = AiutoChiavi::TrovaPerCampo(QStringLiteral("Tabiva"), QStringLiteral("Iva"));
    ASSERT_TRUE(tabIva.has_value());
    EXPECT_EQ(tabIva->tabella, QStringLiteral("TabIva"));
}

} // namespace
