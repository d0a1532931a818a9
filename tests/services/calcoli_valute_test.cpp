#include "services/calcoli_valute.h"

#include "calcoli_stato.h"

#include <gtest/gtest.h>

using namespace AziendaUtil;

class CalcoliValute : public StatoCalcoli {};

TEST_F(CalcoliValute, LireAndEuroAtTheCompanyRate)
{
    // 10000 lire / 1936,27 = 5,1646 euro; 5,16 euro x 1936,27 = 9991,15 lire
    EXPECT_EQ(ConvValutaInEuro(10000, std::nullopt, QString(), QStringLiteral("L."), true, std::nullopt, false),
              5.16);
    EXPECT_EQ(ConvEuroInValuta(5.16, std::nullopt, QString(), QStringLiteral("L."), true, std::nullopt, false),
              9991.0);
    EXPECT_EQ(ConvEuroInValuta(5.16, std::nullopt, QString(), QStringLiteral("L."), true, 2, false), 9991.15);
    // whatever rate and operator the caller passes, and the code in any case
    EXPECT_EQ(ConvValutaInEuro(10000, 2.0, QStringLiteral("*"), QStringLiteral("l."), true, std::nullopt, false),
              5.16);
    EXPECT_NEAR(*ConvValutaInEuro(10000, std::nullopt, QString(), QStringLiteral("L."), false, std::nullopt, false),
                10000 / 1936.27, 1e-12);
    EXPECT_EQ(ConvDaLire(10000, false, true), 5.16);
    EXPECT_EQ(ConvDaEuro(5.16, false, true), 9991.0);
    EXPECT_EQ(ConvDaEuro(5.16, false, true, 2), 9991.15);
    EXPECT_NEAR(*ConvDaLire(10000, false, false), 10000 / 1936.27, 1e-12);
    // a company whose lira operator is "*" states the rate the other way
    gsOperCambio = QStringLiteral("*");
    gsCambioLiraEuro = QStringLiteral("0,000516457");
    EXPECT_EQ(ConvDaLire(10000, false, true), 5.16);
    EXPECT_EQ(ConvDaEuro(5.16, false, true), 9991.0);
}

TEST_F(CalcoliValute, EuroAndForeignCurrencies)
{
    // the euro is itself, rounded only when asked
    EXPECT_EQ(ConvValutaInEuro(12.345, 7.0, QStringLiteral("/"), QStringLiteral("EURO"), true, std::nullopt, false),
              12.35);
    EXPECT_EQ(ConvValutaInEuro(12.345, std::nullopt, QString(), QStringLiteral("Euro"), false, std::nullopt, false),
              12.345);
    EXPECT_EQ(ConvEuroInValuta(12.345, std::nullopt, QString(), QStringLiteral("Euro"), true, 2, false), 12.35);
    // no currency: the company currency
    EXPECT_EQ(ConvValutaInEuro(12.345, std::nullopt, QString(), QString(), true, std::nullopt, false), 12.35);

    struct Caso { const char* operatore; double cambio; double importo; double euro; };
    const Caso casi[] = {
        {"/", 1.1, 110, 100},  // amount / rate
        {"*", 0.9, 100, 90},   // amount x rate
        {"/", 1.0825, 100, 92.38},
    };
    for (const auto& c : casi) {
        const QString op = QString::fromUtf8(c.operatore);
        EXPECT_EQ(ConvValutaInEuro(c.importo, c.cambio, op, QStringLiteral("USD"), true, 2, false), c.euro) << c.operatore;
        // and back: from euro the operator works the other way
        EXPECT_NEAR(*ConvEuroInValuta(c.euro, c.cambio, op, QStringLiteral("USD"), true, 2, false), c.importo, 0.011)
            << c.operatore;
    }
    // an omitted operator is the company's lira operator
    EXPECT_EQ(ConvValutaInEuro(110, 1.1, QString(), QStringLiteral("USD"), true, 2, false), 100);
}

TEST_F(CalcoliValute, ForeignCurrencyWithoutRateIsAnError)
{
    // An empty or zero rate used to leave the amount unconverted ("/"), turn
    // it into 0 euro ("*"), or count as rate 1: none of them is a value.
    for (const char* op : {"/", "*"}) {
        const QString o = QString::fromUtf8(op);
        for (Cambio cambio : {Cambio(), Cambio(0.0)}) {
            EXPECT_FALSE(ConvValutaInEuro(100, cambio, o, QStringLiteral("USD"), true, 2, false).has_value()) << op;
            EXPECT_FALSE(ConvEuroInValuta(100, cambio, o, QStringLiteral("USD"), true, 2, false).has_value()) << op;
            const ValoriValuta v = ConvertiValuta(100.0, cambio, o, QStringLiteral("USD"));
            EXPECT_FALSE(v.ok()) << op;
            EXPECT_TRUE(v.errore.contains(QStringLiteral("USD"))) << v.errore.toStdString();
            EXPECT_EQ(v.lire, 0);
            EXPECT_EQ(v.euro, 0);
            EXPECT_EQ(v.documento, 0);
            OpzioniValuta m;
            m.modo = QStringLiteral("M");
            EXPECT_FALSE(ConvertiValuta(5.16, cambio, o, QStringLiteral("USD"), m).ok()) << op;
        }
    }
    // the euro and the lira never need the caller's rate
    EXPECT_TRUE(ConvertiValuta(100.0, std::nullopt, QString(), QStringLiteral("Euro")).ok());
    EXPECT_TRUE(ConvertiValuta(100.0, std::nullopt, QString(), QStringLiteral("L.")).ok());
    // a company lira rate that cannot be used is the same error, for the lira
    gsCambioLiraEuro = QString();
    const ValoriValuta v = ConvertiValuta(100.0, std::nullopt, QString(), QStringLiteral("Euro"));
    EXPECT_FALSE(v.ok());
    EXPECT_TRUE(v.errore.contains(QStringLiteral("L."))) << v.errore.toStdString();
    // and the short forms give no value rather than a price of 0
    for (const char* cambio : {"", "0", "abc"}) {
        gsCambioLiraEuro = QString::fromUtf8(cambio);
        EXPECT_FALSE(ConvDaLire(10000, false, true).has_value()) << cambio;
        EXPECT_FALSE(ConvDaEuro(5.16, false, true).has_value()) << cambio;
        EXPECT_FALSE(ConvDaLire(10000, true, true).has_value()) << cambio;
    }
}

TEST_F(CalcoliValute, LeggiCambio)
{
    EXPECT_EQ(LeggiCambio(QStringLiteral("1936,27")), 1936.27);
    EXPECT_EQ(LeggiCambio(QStringLiteral(" 1,0825 ")), 1.0825);
    EXPECT_EQ(LeggiCambio(QStringLiteral("1.936,27")), 1936.27);
    EXPECT_FALSE(LeggiCambio(QString()).has_value());
    EXPECT_FALSE(LeggiCambio(QStringLiteral("  ")).has_value());
    EXPECT_FALSE(LeggiCambio(QStringLiteral("abc")).has_value());
}

TEST_F(CalcoliValute, ConvertiValutaModeE)
{
    struct Caso {
        const char* nome;
        const char* moneta;
        double cambio;
        const char* operatore;
        double importo;
        bool catena;
        const char* modo;
        double lire, euro, documento;
    };
    const Caso casi[] = {
        // euro document: lire follow, euro is the amount (back from lire with the chain)
        {"euro", "Euro", 0, "", 5.16, false, "E", 9991, 5.16, 5.16},
        {"euro catena", "Euro", 0, "", 5.16, true, "E", 9991, 5.16, 5.16},
        // lira document: euro follows; with the chain the lire come back from the euro
        {"lire", "L.", 0, "", 10001, false, "E", 10001, 5.17, 10001},
        {"lire catena", "L.", 0, "", 10001, true, "E", 10011, 5.17, 10011}, // 5,17 x 1936,27 = 10010,52
        // foreign currency: 100 USD / 1,1 = 90,909 euro = 176024,5 lire
        {"estera", "USD", 1.1, "/", 100, false, "E", 176025, 90.91, 100},
        {"estera catena E", "USD", 1.1, "/", 100, true, "E", 176026, 90.91, 100},  // lire from 90,91
        {"estera catena L", "USD", 1.1, "/", 100, true, "L", 176025, 90.91, 100},  // euro from the lire
        {"estera per", "CHF", 1.05, "*", 100, false, "E", 203308, 105, 100},
    };
    for (const auto& c : casi) {
        OpzioniValuta o;
        o.catena = c.catena;
        o.modo = QString::fromUtf8(c.modo);
        const ValoriValuta v = ConvertiValuta(c.importo, c.cambio, QString::fromUtf8(c.operatore),
                                              QString::fromUtf8(c.moneta), o);
        ASSERT_TRUE(v.ok()) << c.nome;
        EXPECT_EQ(v.lire, c.lire) << c.nome;
        EXPECT_EQ(v.euro, c.euro) << c.nome;
        EXPECT_EQ(v.documento, c.documento) << c.nome;
        EXPECT_EQ(v.risultato, c.euro) << c.nome; // company currency: euro
    }
    // a company keeping its books in lire gets the lire value back
    gsMonetaDitta = QStringLiteral("L.");
    const ValoriValuta v = ConvertiValuta(5.16, std::nullopt, QString(), QStringLiteral("Euro"));
    EXPECT_EQ(v.risultato, 9991);
    EXPECT_EQ(v.importoLire(), Importo::daIntero(9991));
    // no currency given: the company currency (now the lira)
    EXPECT_EQ(ConvertiValuta(10000.0, std::nullopt, QString(), QString()).euro, 5.16);
}

TEST_F(CalcoliValute, ConvertiValutaModeM)
{
    // the amount is in lire (unit "L"): euro keeps every decimal
    OpzioniValuta o;
    o.modo = QStringLiteral("m");
    o.unita = QStringLiteral("l");
    ValoriValuta v = ConvertiValuta(10000.0, 1.1, QStringLiteral("/"), QStringLiteral("USD"), o);
    ASSERT_TRUE(v.ok());
    EXPECT_EQ(v.lire, 10000);
    EXPECT_NEAR(v.euro, 10000 / 1936.27, 1e-12);
    EXPECT_EQ(v.documento, 5.68); // 5,1646 x 1,1
    EXPECT_EQ(v.risultato, v.documento);

    // the amount is in euro
    o.unita = QStringLiteral("E");
    v = ConvertiValuta(5.16, 1.1, QStringLiteral("/"), QStringLiteral("USD"), o);
    EXPECT_EQ(v.lire, 9991);
    EXPECT_EQ(v.euro, 5.16);
    EXPECT_EQ(v.documento, 5.68); // 5,676
    o.decDoc = 3;
    EXPECT_EQ(ConvertiValuta(5.16, 1.1, QStringLiteral("/"), QStringLiteral("USD"), o).documento, 5.676);
    // into euro and into lire
    o.decDoc.reset();
    EXPECT_EQ(ConvertiValuta(5.16, std::nullopt, QString(), QStringLiteral("Euro"), o).risultato, 5.16);
    o.decDoc = 0;
    EXPECT_EQ(ConvertiValuta(5.16, std::nullopt, QString(), QStringLiteral("L."), o).risultato, 9991);

    // the exact money form gives the same values
    const ValoriValuta w = ConvertiValuta(Importo::daIntero(10000), std::nullopt, QString(), QStringLiteral("L."));
    EXPECT_EQ(w.importoEuro(), *Importo::daTesto(u"5,16"));
    EXPECT_EQ(w.importoLire(), Importo::daIntero(10000));
}

TEST_F(CalcoliValute, PriceBands)
{
    BandeArrot euro;
    euro.finoA = {10.02, 100};
    euro.valArrot = {0.05, 0.5};
    euro.tipoArrot = {QStringLiteral("A"), QStringLiteral("S")};
    euro.caricata = true;
    BandeArrot lire;
    lire.finoA = {1000, 10000};
    lire.valArrot = {50, 100};
    lire.tipoArrot = {QStringLiteral("A"), QStringLiteral("T")};
    lire.caricata = true;

    struct Caso { const char* lettera; double valore; double atteso; };
    const Caso casi[] = {
        {"E", 7.32, 7.30},    // first band, nearest 0,05
        {"E", 7.33, 7.35},
        {"e", 10.02, 10.00},  // equal to the bound: still the first band
        {"E", 10.03, 10.5},   // second band, up to 0,5
        {"E", 100, 100},
        {"E", 250.2, 250.5},  // above every bound: the last band
        {"E", -3.33, -3.35},
        {"X", 7.32, 7.30},    // any letter but "L" is the euro
        {"L", 975, 1000},     // nearest 50
        {"l", 974, 950},
        {"L", 1000, 1000},
        {"L", 1099, 1000},    // second band truncates to 100
        {"L", 123456, 123400},
    };
    for (const auto& c : casi) {
        const QString l = QString::fromUtf8(c.lettera);
        const BandeArrot& b = l.compare(QLatin1String("L"), Qt::CaseInsensitive) == 0 ? lire : euro;
        EXPECT_NEAR(ArrotondaConBande(c.valore, l, b), c.atteso, 1e-9) << c.lettera << " " << c.valore;
    }

    // No bands, or a first row "Nessuno", rounds to the unit's decimals.
    BandeArrot vuota;
    BandeArrot nessuno;
    nessuno.finoA = {0, 10};
    nessuno.valArrot = {0, 0.05};
    nessuno.tipoArrot = {QStringLiteral("nessuno"), QStringLiteral("A")};
    for (const BandeArrot* b : {&vuota, &nessuno}) {
        EXPECT_DOUBLE_EQ(ArrotondaConBande(7.3249, QStringLiteral("E"), *b), 7.32);
        EXPECT_DOUBLE_EQ(ArrotondaConBande(1234.5, QStringLiteral("L"), *b), 1235);
    }
    giNumDecEuro = 3;
    EXPECT_DOUBLE_EQ(ArrotondaConBande(7.3249, QStringLiteral("E"), vuota), 7.325);

    // A table flag wins over the rounding flag and the decimals.
    gBandeEuro = euro;
    gBandeLire = lire;
    EXPECT_NEAR(*ConvValutaInEuro(10000, std::nullopt, QString(), QStringLiteral("L."), true, 2, true), 5.15, 1e-9);
    EXPECT_NEAR(*ConvEuroInValuta(5.16, std::nullopt, QString(), QStringLiteral("L."), true, 0, true), 9900, 1e-9);
    EXPECT_NEAR(*ConvDaLire(10000, true, true), 5.15, 1e-9);
    EXPECT_NEAR(ArrotondaPrezzo(7.32, QStringLiteral("E")), 7.30, 1e-9);
}
