// The table-backed parts of the business arithmetic against a real company
// database: currency records, price-rounding bands with their cache, the
// commission reduction by ScontiProvv, and the personal settings read
// through a real menu.

#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "runtime/stato.h"
#include "services/calcoli_provvigioni.h"
#include "services/calcoli_valute.h"
#include "services/frmmsgcom.h"
#include "support/db_fixture.h"
#include "support/menu_prova.h"

#include "calcoli_stato.h"

#include <gtest/gtest.h>

using namespace AziendaUtil;

class CalcoliTabelle : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        m_azienda = std::make_unique<AziendaDiProva>();
    }
    void TearDown() override
    {
        m_azienda.reset();
        DbTest::TearDown();
    }

    // Replaces every row of a table with the given ones.
    void righe(const QString& tabella, const QString& colonne, const QList<QVariantList>& valori)
    {
        gc()->EseguiSql(conn(), QStringLiteral("DELETE FROM ") + tabella);
        const QString segnaposti = QStringList(colonne.split(QLatin1Char(',')).size(), QStringLiteral("?")).join(QLatin1Char(','));
        for (const QVariantList& v : valori)
            gc()->EseguiSqlPar(conn(),
                               QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabella, colonne, segnaposti), v);
    }
    void bande(const QString& tabella, const QList<QVariantList>& valori)
    {
        righe(tabella, QStringLiteral("FinoA,ValArrot,TipoArrot"), valori);
    }
    void scontiProvv(const QList<QVariantList>& valori)
    {
        righe(QStringLiteral("ScontiProvv"), QStringLiteral("APartireDa,PercRidProvv"), valori);
    }

private:
    std::unique_ptr<AziendaDiProva> m_azienda;
};

TEST_P(CalcoliTabelle, LeggiMoneta)
{
    struct Caso { const char* moneta; int numDec; int numDecGest; const char* operatore; const char* cee; };
    const Caso casi[] = {
        {"Euro", 2, 2, "/", "S"},
        {"L.", 0, 0, "/", "S"},
        {"USD", 2, 4, "/", "N"},
        {"XYZ", 2, 2, "/", "N"},       // no row
        {"Dell'Orto", 2, 2, "/", "N"}, // a quote in the code is only a value
        {"euro", 2, 2, "/", "S"},      // currency codes are compared without regard to case
        {"l.", 0, 0, "/", "S"},        // the lira keeps its 0 decimals however the code is written
        {"Usd", 2, 4, "/", "N"},
    };
    for (const auto& c : casi) {
        const QString codice = QString::fromUtf8(c.moneta);
        int prezzi = -1;
        int importi = -1;
        QString operatore = QStringLiteral("?");
        QString cee = QStringLiteral("?");
        // both decimals asked: amounts are the result
        EXPECT_EQ(LeggiMoneta(codice, &prezzi, &importi, operatore, cee), c.numDec) << c.moneta;
        EXPECT_EQ(importi, c.numDec) << c.moneta;
        EXPECT_EQ(prezzi, c.numDecGest) << c.moneta;
        EXPECT_EQ(operatore, QString::fromUtf8(c.operatore)) << c.moneta;
        EXPECT_EQ(cee, QString::fromUtf8(c.cee)) << c.moneta;
        // only the price decimals: they are the result
        prezzi = -1;
        EXPECT_EQ(LeggiMoneta(codice, &prezzi, nullptr, operatore, cee), c.numDecGest) << c.moneta;
        EXPECT_EQ(prezzi, c.numDecGest) << c.moneta;
        // neither: the amount decimals
        EXPECT_EQ(LeggiMoneta(codice, nullptr, nullptr, operatore, cee), c.numDec) << c.moneta;
    }
}

TEST_P(CalcoliTabelle, PriceBandsFromTheTables)
{
    bande(QStringLiteral("ArrotEuro"), {{100.0, 0.5, "S"}, {10.0, 0.05, "A"}}); // read in FinoA order
    bande(QStringLiteral("ArrotLire"), {{1000.0, 50.0, "A"}, {10000.0, 100.0, "T"}});
    struct Caso { const char* lettera; double valore; double atteso; };
    const Caso casi[] = {
        {"E", 7.32, 7.30},   {"E", 10, 10},       {"E", 10.01, 10.5}, // a bound belongs to its band
        {"E", 250.2, 250.5}, // above the last bound: the last band
        {"L", 975, 1000},    {"L", 1000, 1000},   {"L", 1099, 1000},  {"L", 123456, 123400},
    };
    for (const auto& c : casi)
        EXPECT_NEAR(ArrotondaPrezzo(c.valore, QString::fromUtf8(c.lettera)), c.atteso, 1e-9)
            << c.lettera << " " << c.valore;
    EXPECT_TRUE(gBandeEuro.caricata);
    EXPECT_TRUE(gBandeLire.caricata);
    EXPECT_EQ(gBandeEuro.finoA, (QList<double>{10.0, 100.0}));

    // Read once per process: a change of the table is not seen ...
    bande(QStringLiteral("ArrotEuro"), {});
    EXPECT_NEAR(ArrotondaPrezzo(7.32, QStringLiteral("E")), 7.30, 1e-9);
    // ... until the caches are emptied: now without bands, the euro decimals.
    AzzeraBandeArrot();
    EXPECT_DOUBLE_EQ(ArrotondaPrezzo(7.3249, QStringLiteral("E")), 7.32);
    EXPECT_EQ(gBandeEuro.tipoArrot, QStringList{QStringLiteral("Nessuno")});

    // A first row "Nessuno" means no bands, even with further rows.
    bande(QStringLiteral("ArrotLire"), {{0.0, 0.0, "Nessuno"}, {1000.0, 50.0, "A"}});
    AzzeraBandeArrot();
    EXPECT_DOUBLE_EQ(ArrotondaPrezzo(1234.5, QStringLiteral("L")), 1235);

    // The table flag of a conversion rounds by the bands.
    bande(QStringLiteral("ArrotEuro"), {{10.0, 0.05, "A"}, {100.0, 0.5, "S"}});
    AzzeraBandeArrot();
    EXPECT_NEAR(*ConvDaLire(10000, true, true), 5.15, 1e-9); // 5,1646 to 0,05
}

TEST_P(CalcoliTabelle, DemoBandsAndAFailedRead)
{
    // the demo company's lire bands: 100 lire between 10.000 and 100.000
    EXPECT_NEAR(ArrotondaPrezzo(12345, QStringLiteral("L")), 12300, 1e-9);
    // A table that cannot be read reaches the caller and loads nothing, so
    // that the next rounding tries again.
    gc()->EseguiSql(conn(), QStringLiteral("DROP TABLE ArrotEuro"));
    EXPECT_THROW(ArrotondaPrezzo(7.32, QStringLiteral("E")), ErroreDb);
    EXPECT_FALSE(gBandeEuro.caricata);
}

TEST_P(CalcoliTabelle, CommissionReducedByTheDiscountTable)
{
    scontiProvv({{0.0, 0.0}, {10.0, 20.0}, {20.0, 50.0}});
    struct Caso { const char* catena; double ridTab; double ridQta; const char* modo; double attesa; };
    const Caso casi[] = {
        {"10+5", 0, -2, "", 4.00},   // 14,5 -> row 10: 5 x 80 / 100
        {"10+5", 30, -2, "", 3.50},  // a reduction of its own: the table is not read
        {"10+5", -2, -2, "", 4.00},  // not searched yet: the table decides
        {"10+5", -1, -2, "", 5.00},  // no reduction at all
        {"", 0, -2, "", 5.00},       // 0 -> row 0 (0 %)
        {"9,99", 0, -2, "", 5.00},
        {"10", 0, -2, "", 4.00},     // equal to a threshold
        {"50+50", 0, -2, "", 2.50},  // 75 -> row 20
        {"abc", 0, -2, "", 5.00},    // a bad chain counts 0
        {"10+5", 0, 0, "", 4.00},    // both reductions 0: the table
        {"10+5", 0, 20, "T", 4.00},  // mode T keeps the table reduction (0)
        {"10+5", 0, 40, "2", 3.00},  // mode 2: the quantity reduction alone
    };
    for (const auto& c : casi) {
        QString errore;
        const auto r = RiduzProvvAgente(QString::fromUtf8(c.catena), 5.0, 2, c.ridTab, c.ridQta,
                                        QString::fromUtf8(c.modo), &errore);
        ASSERT_TRUE(r.has_value()) << c.catena;
        EXPECT_NEAR(*r, c.attesa, 1e-9) << c.catena << " " << c.ridTab << " " << c.ridQta << " " << c.modo;
        EXPECT_TRUE(errore.isEmpty()) << errore.toStdString();
    }
    // a discount below every threshold leaves the commission unchanged
    scontiProvv({{10.0, 20.0}, {20.0, 50.0}});
    EXPECT_EQ(RiduzProvvAgente(QStringLiteral("5"), 5.0, 2, 0, -2, QString()), 5.0);
    EXPECT_EQ(RiduzProvvAgente(QStringLiteral("-5"), 5.0, 2, 0, -2, QString()), 5.0);
    // an empty table is no error
    scontiProvv({});
    EXPECT_EQ(RiduzProvvAgente(QStringLiteral("50"), 5.0, 2, 0, -2, QString()), 5.0);
}

TEST_P(CalcoliTabelle, CommissionLeftAloneWhenTheTableFails)
{
    gc()->EseguiSql(conn(), QStringLiteral("DROP TABLE ScontiProvv"));
    // handed to the caller ...
    QString errore;
    EXPECT_EQ(RiduzProvvAgente(QStringLiteral("10+5"), 5.0, 2, 0, -2, QString(), &errore), 5.0);
    EXPECT_TRUE(errore.startsWith(QStringLiteral("Errore("))) << errore.toStdString();
    // ... or shown in the message dialog
    frmMsgCom::RispostaAutomatica risposta(1);
    EXPECT_EQ(RiduzProvvAgente(QStringLiteral("10+5"), 5.0, 2, 0, -2, QString()), 5.0);
    ASSERT_EQ(risposta.Testi().size(), 1);
    EXPECT_TRUE(risposta.Testi().front().contains(QStringLiteral("Errore("))) << risposta.Testi().front().toStdString();
    // a reduction of its own needs no table
    EXPECT_EQ(RiduzProvvAgente(QStringLiteral("10+5"), 5.0, 2, 30, -2, QString(), &errore), 3.5);
    EXPECT_TRUE(errore.isEmpty());
}

PAKREL_SU_ENTRAMBI_I_MOTORI(CalcoliTabelle);

// The personal settings, read through a real menu program.
class CalcoliParametri : public StatoCalcoli {
protected:
    testsupport::MenuDiProva m_menu;
    void SetUp() override { m_menu.collega(); }
};

TEST_F(CalcoliParametri, ScontoPagInDettaglio)
{
    EXPECT_FALSE(ScontoPagInDettaglio(QStringLiteral("FT"), QStringLiteral("Ordini"))); // not set
    m_menu.server().impostaPersonale(QStringLiteral("Ordini"), QStringLiteral("ScontoPagInDet"), QStringLiteral("FT,NC"));
    EXPECT_TRUE(ScontoPagInDettaglio(QStringLiteral("nc"), QStringLiteral("Ordini")));
    EXPECT_TRUE(ScontoPagInDettaglio(QStringLiteral("FT"), QStringLiteral("Ordini")));
    EXPECT_FALSE(ScontoPagInDettaglio(QStringLiteral("T"), QStringLiteral("Ordini")));
    EXPECT_FALSE(ScontoPagInDettaglio(QStringLiteral(""), QStringLiteral("Ordini")));
    EXPECT_FALSE(ScontoPagInDettaglio(QStringLiteral("FT"), QStringLiteral("Fatture"))); // another section
}

TEST_F(CalcoliParametri, CommissionSettingReadWhenNotGiven)
{
    // not set: -1, the reduction is off
    EXPECT_EQ(RiduzProvvAgente(QStringLiteral("10+5"), 5.0, std::nullopt, 30, -2, QString()), 5.0);
    m_menu.server().impostaPersonale(QStringLiteral("Tutti"), QStringLiteral("RidPercAgenti"), QStringLiteral("1"));
    EXPECT_EQ(RiduzProvvAgente(QStringLiteral("10+5"), 5.0, std::nullopt, 33, -2, QString()), 3.4); // 3,35
    // a setting that is not a whole number is reported; the commission stays
    m_menu.server().impostaPersonale(QStringLiteral("Tutti"), QStringLiteral("RidPercAgenti"), QStringLiteral("due"));
    QString errore;
    EXPECT_EQ(RiduzProvvAgente(QStringLiteral("10+5"), 5.0, std::nullopt, 30, -2, QString(), &errore), 5.0);
    EXPECT_TRUE(errore.contains(QStringLiteral("RidPercAgenti"))) << errore.toStdString();
}
