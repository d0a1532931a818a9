// Stock sums of an article and the captions of its level groups, on a real
// company database (SQLite file and PostgreSQL) with the level management
// configured in a real (test) menu program.
#include "services/progressivi.h"

#include "platform/gestconn.h"
#include "runtime/stato.h"
#include "support/db_fixture.h"
#include "support/menu_prova.h"

#include <QLabel>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using std::nullopt;
// The code the level filter writes for a level that is not given (see the filter cases of the
// levels test); rows stored with it in both level columns are the article's rows without levels.
const QString A = QStringLiteral("~ç~");

// Parameterised over the database engines; every row a test reads is inserted by the test itself,
// with conDemo answering false.
class ProgressiviTest : public testsupport::DbTest {
protected:
    bool conDemo() const override { return false; }

    void SetUp() override
    {
        DbTest::SetUp();
        // When the base fixture skipped the engine, no menu program is created; TearDown still
        // runs and copes with the empty pointer.
        if (IsSkipped())
            return;
        menu = std::make_unique<testsupport::MenuDiProva>();
        menu->collega();
        // Level management on, so the given levels reach the filter instead of always being the
        // missing level.
        menu->server().impostaConfig(QStringLiteral("Mag.GesTaglie"), QStringLiteral("S"));
        // LeggiProgressivi rounds with this global, and the sum cases change it per case; TearDown
        // puts it back.
        decimaliSalvati = AziendaUtil::giNumDecQtaArr;
    }
    void TearDown() override
    {
        AziendaUtil::giNumDecQtaArr = decimaliSalvati;
        // The menu goes before the database fixture is torn down, the reverse of the SetUp order.
        menu.reset();
        DbTest::TearDown();
    }

    // Inserts one ArticoliProg row. The quantities arrive as text and are bound as parameters, so
    // a figure such as "0.125" reaches the column exactly as written.
    void progressivo(int anno, const QString& mag, const QString& art, const QString& l1, const QString& l2,
                     const char* ini, const char* car, const char* scar, const char* ordFor, const char* impCli)
    {
        gc()->EseguiSqlPar(conn(),
                           QStringLiteral("Insert into ArticoliProg (Anno, Magazzino, Articolo, Livello1, Livello2,"
                                          " QtaIniziale, QtaCarico, QtaSCarico, QtaOrdFor, QtaImpCli)"
                                          " Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                           {anno, mag, art, l1, l2, QString::fromLatin1(ini), QString::fromLatin1(car),
                            QString::fromLatin1(scar), QString::fromLatin1(ordFor), QString::fromLatin1(impCli)});
    }

    std::unique_ptr<testsupport::MenuDiProva> menu;
    int decimaliSalvati = 2;
};

// One call and its expected figures. A magazzino of nullopt and an empty one both mean every
// warehouse; a null QVariant level means the level is not given, while an empty string is a level
// code.
struct CasoSomma {
    const char* descrizione;
    QString articolo;
    std::optional<QString> magazzino;
    QVariant livello1, livello2;
    int decimali;
    double giacenza, ordinato, disponibilita;
};

// Worked figures for ART1 in 2024: stock is initial + loads - unloads (12 + 0.25 + 8 + 1 = 21.25),
// ordered is the sum of QtaOrdFor (6.5, shown as 7 because it is rounded to units), availability
// is stock + ordered - committed (21.25 + 6.5 - 8.125 = 19.625, from the unrounded ordered
// figure). The 2023 row and the other articles must not count.
TEST_P(ProgressiviTest, SumsTheMatchingRowsAndRoundsTheFigures)
{
    const QString art = QStringLiteral("ART1");
    progressivo(2024, QStringLiteral("MAG1"), art, A, A, "10", "5", "3", "4", "6");
    progressivo(2024, QStringLiteral("MAG2"), art, A, A, "0.5", "0", "0.25", "2.5", "0.125");
    progressivo(2024, QStringLiteral("MAG1"), art, QStringLiteral("M"), QStringLiteral("Rosso"), "7", "1", "0", "0", "2");
    progressivo(2024, QStringLiteral("MAG1"), art, QStringLiteral("M"), QStringLiteral("Blu"), "1", "0", "0", "0", "0");
    progressivo(2023, QStringLiteral("MAG1"), art, A, A, "100", "100", "0", "100", "0");
    progressivo(2024, QStringLiteral("MAG1"), QStringLiteral("ART2"), A, A, "50", "0", "0", "0", "0");
    progressivo(2024, QStringLiteral("MAG1"), QStringLiteral("Dell'Orto"), A, A, "3", "0", "0", "0", "0");

    // A null QVariant: the level is not given, so it puts no condition on that level.
    const QVariant nessuno;
    const CasoSomma casi[] = {
        {"every warehouse and level", art, nullopt, nessuno, nessuno, 3, 21.25, 7, 19.625},
        {"an empty warehouse is every warehouse", art, QString(), nessuno, nessuno, 3, 21.25, 7, 19.625},
        {"one warehouse", art, QStringLiteral("MAG1"), nessuno, nessuno, 3, 21, 4, 17},
        {"one warehouse, no levels", art, QStringLiteral("mag1"), A, A, 3, 12, 4, 10},
        {"first level only", art, nullopt, QStringLiteral("M"), nessuno, 3, 9, 0, 7},
        {"both levels", art, nullopt, QStringLiteral("M"), QStringLiteral("Rosso"), 3, 8, 0, 6},
        {"rounded to two decimals, ordered to units", art, QStringLiteral("MAG2"), nessuno, nessuno, 2, 0.25, 3, 2.63},
        {"an empty level is a code like any other", art, nullopt, QString(), nessuno, 3, 0, 0, 0},
        {"no rows count as zero", QStringLiteral("NESSUNO"), nullopt, nessuno, nessuno, 3, 0, 0, 0},
        {"codes are values, not SQL", QStringLiteral("Dell'Orto"), nullopt, nessuno, nessuno, 3, 3, 0, 3},
    };
    for (const CasoSomma& c : casi) {
        // For MAG2 with two decimals: stock 0.5 - 0.25 = 0.25, ordered 2.5 becomes 3, availability
        // 0.25 + 2.5 - 0.125 = 2.625 becomes 2.63.
        AziendaUtil::giNumDecQtaArr = c.decimali;
        // Starting from -1 shows that the outputs are written even when no rows match, as zero.
        double disp = -1, giac = -1, ord = -1;
        const double r =
            AziendaUtil::LeggiProgressivi(c.articolo, 2024, c.magazzino, c.livello1, c.livello2, &disp, &giac, &ord);
        EXPECT_DOUBLE_EQ(giac, c.giacenza) << c.descrizione;
        EXPECT_DOUBLE_EQ(ord, c.ordinato) << c.descrizione;
        EXPECT_DOUBLE_EQ(disp, c.disponibilita) << c.descrizione;
        EXPECT_DOUBLE_EQ(r, c.disponibilita) << c.descrizione << ": with the availability asked, it is the result";
    }
}

// Without an availability pointer the result is the stock (10 + 5 - 3 = 12); with one it is the
// availability (12 + 4 - 6 = 10). An explicit kind wins over the pointers: "G" gives the stock
// although an availability pointer is passed, and lowercase "d" gives the availability without any
// pointer.
TEST_P(ProgressiviTest, TheKindChoosesTheResult)
{
    progressivo(2024, QStringLiteral("MAG1"), QStringLiteral("ART1"), A, A, "10", "5", "3", "4", "6");
    AziendaUtil::giNumDecQtaArr = 3;
    const QString art = QStringLiteral("ART1");
    double disp = 0;
    EXPECT_DOUBLE_EQ(AziendaUtil::LeggiProgressivi(art, 2024, nullopt, QVariant(), QVariant()), 12);
    EXPECT_DOUBLE_EQ(AziendaUtil::LeggiProgressivi(art, 2024, nullopt, QVariant(), QVariant(), &disp), 10);
    EXPECT_DOUBLE_EQ(AziendaUtil::LeggiProgressivi(art, 2024, nullopt, QVariant(), QVariant(), &disp, nullptr,
                                                   nullptr, QStringLiteral("G")),
                     12);
    EXPECT_DOUBLE_EQ(AziendaUtil::LeggiProgressivi(art, 2024, nullopt, QVariant(), QVariant(), nullptr, nullptr,
                                                   nullptr, QStringLiteral("d")),
                     10);
    // Only a 2024 row exists in this test, so the year filter leaves nothing and the sum is 0.
    EXPECT_DOUBLE_EQ(AziendaUtil::LeggiProgressivi(art, 2023, nullopt, QVariant(), QVariant(), &disp), 0)
        << "another year";
}

// The number of groups follows the highest group slot that is filled (SOLO2 has only the second
// one and still counts 2). A group whose description is empty counts but keeps the default
// caption, and a missing article leaves the number as it was while the captions still go back to
// the defaults.
TEST_P(ProgressiviTest, CaptionsAndNumberOfTheArticleLevelGroups)
{
    gc()->EseguiSql(conn(), QStringLiteral("Insert into LivGruppi (LivGruppo, Descrizione) Values ('TG', 'Taglia')"));
    gc()->EseguiSql(conn(), QStringLiteral("Insert into LivGruppi (LivGruppo, Descrizione) Values ('COL', 'Colore')"));
    // A group with an empty description, for the SENZADESC case.
    gc()->EseguiSql(conn(), QStringLiteral("Insert into LivGruppi (LivGruppo, Descrizione) Values ('XX', '')"));
    const auto articolo = [&](const char* codice, const QVariant& g1, const QVariant& g2) {
        gc()->EseguiSqlPar(conn(), QStringLiteral("Insert into Articoli (Articolo, LivGruppo1, LivGruppo2) Values (?, ?, ?)"),
                           {QString::fromUtf8(codice), g1, g2});
    };
    const QVariant nullo;
    articolo("TSHIRT", QStringLiteral("TG"), QStringLiteral("COL"));
    articolo("SOLO2", nullo, QStringLiteral("COL"));
    articolo("SOLO1", QStringLiteral("TG"), nullo);
    articolo("NOLIV", nullo, nullo);
    // Empty group codes count as no group at all, the same as NULL.
    articolo("VUOTI", QString(), QString());
    articolo("SENZADESC", QStringLiteral("XX"), nullo);

    struct Caso {
        const char* articolo;
        int numero;
        const char* caption1;
        const char* caption2;
    };
    const Caso casi[] = {
        {"TSHIRT   ", 2, "Taglia:", "Colore:"}, {"tshirt", 2, "Taglia:", "Colore:"},
        {"SOLO2", 2, "Livello 1:", "Colore:"},  {"SOLO1", 1, "Taglia:", "Livello 2:"},
        {"NOLIV", 0, "Livello 1:", "Livello 2:"}, {"VUOTI", 0, "Livello 1:", "Livello 2:"},
        {"SENZADESC", 1, "Livello 1:", "Livello 2:"},
        {"NONCE", 9, "Livello 1:", "Livello 2:"}, // not found: the number stays as it was
        {"   ", 9, "Livello 1:", "Livello 2:"},
    };
    for (const Caso& c : casi) {
        QString codice = QString::fromUtf8(c.articolo);
        // The start values "x", "y" and 9 show which outputs the call overwrites.
        QString cap1 = QStringLiteral("x"), cap2 = QStringLiteral("y");
        int numero = 9;
        AziendaUtil::DescLivelliArticolo(codice, cap1, cap2, numero);
        EXPECT_EQ(numero, c.numero) << c.articolo;
        EXPECT_EQ(cap1, QString::fromUtf8(c.caption1)) << c.articolo;
        EXPECT_EQ(cap2, QString::fromUtf8(c.caption2)) << c.articolo;
        EXPECT_EQ(codice, QString::fromUtf8(c.articolo).trimmed()) << "trailing blanks dropped";
    }

    // With level management off nothing is read and nothing changes.
    menu->server().impostaConfig(QStringLiteral("Mag.GesTaglie"), QStringLiteral("N"));
    // The QLabel overload gets the same default captions through the labels' text.
    QLabel lab1(QStringLiteral("a")), lab2(QStringLiteral("b"));
    QString codice = QStringLiteral("TSHIRT  ");
    int numero = 7;
    AziendaUtil::DescLivelliArticolo(codice, &lab1, &lab2, numero);
    EXPECT_EQ(lab1.text(), QStringLiteral("Livello 1:"));
    EXPECT_EQ(lab2.text(), QStringLiteral("Livello 2:"));
    EXPECT_EQ(numero, 7);
    // With management off the code is not even trimmed.
    EXPECT_EQ(codice, QStringLiteral("TSHIRT  "));
}

// Runs every TEST_P of this fixture on each database engine the fixture offers.
PAKREL_SU_ENTRAMBI_I_MOTORI(ProgressiviTest);

} // namespace
