#include "services/calcoli_iva.h"

#include "calcoli_stato.h"

#include <gtest/gtest.h>

using namespace AziendaUtil;

namespace {

Importo imp(const char* testo)
{
    return Importo::daTesto(QString::fromUtf8(testo)).value();
}

} // namespace

class CalcoliIva : public StatoCalcoli {};

// One table for both forms: the double form and the exact money form must
// give the same amounts.
TEST_F(CalcoliIva, CalcImpostaByRoundingRule)
{
    struct Caso { const char* arrotIva; const char* importo; double aliquota; int dec; const char* atteso; };
    const Caso casi[] = {
        // normal rounding: nearest, both signs
        {"A", "100,00", 22, 2, "22,00"},
        {"A", "-100,00", 22, 2, "-22,00"},
        {"A", "10,01", 22, 2, "2,20"},     // 2,2022
        {"A", "-10,01", 22, 2, "-2,20"},
        {"A", "10,025", 22, 2, "2,21"},    // 2,2055 -> nearest
        {"A", "10,0227", 22, 2, "2,20"},   // 2,204994
        {"A", "0,0227", 22, 2, "0,00"},    // 0,004994: rounded once, not via 0,0050
        // strict rounding asked by the company: up for >= 0, down for < 0
        {"S", "10,01", 22, 2, "2,21"},
        {"s", "-10,01", 22, 2, "-2,21"},
        {"S", "0,0227", 22, 2, "0,01"},
        {"S", "100,00", 22, 2, "22,00"},
        // lire: fewer than 2 decimals is strict whatever the setting
        {"A", "10001", 22, 0, "2201"},     // 2200,22
        {"A", "-10001", 22, 0, "-2201"},
        {"A", "10000", 22, 1, "2200"},
        // rate 0
        {"A", "123,45", 0, 2, "0"},
        {"S", "-123,45", 0, 2, "0"},
    };
    for (const auto& c : casi) {
        gsArrotIvaEuro = QString::fromUtf8(c.arrotIva);
        const Importo i = imp(c.importo);
        const Importo atteso = imp(c.atteso);
        EXPECT_EQ(CalcImposta(i, c.aliquota, c.dec), atteso) << c.arrotIva << " " << c.importo;
        EXPECT_EQ(Importo::daDouble(CalcImposta(i.aDouble(), c.aliquota, c.dec)), atteso)
            << c.arrotIva << " " << c.importo;
    }
}

TEST_F(CalcoliIva, AggiungiIva)
{
    struct Caso { const char* arrotIva; const char* importo; double aliquota; int dec; const char* atteso; };
    const Caso casi[] = {
        {"A", "10", 22, 2, "12,20"},
        {"A", "10,005", 22, 2, "12,21"},   // net 10,01 first, then its VAT 2,20
        {"A", "1,0049", 22, 2, "1,22"},    // net 1,00
        {"S", "10,01", 22, 2, "12,22"},    // strict VAT 2,21
        {"A", "-10,01", 22, 2, "-12,21"},
        {"A", "10001,4", 22, 0, "12202"},  // lire: net 10001, VAT up 2201
        {"A", "10,1234", 0, 2, "10,1234"},  // rate 0: the amount as it is, not rounded
    };
    for (const auto& c : casi) {
        gsArrotIvaEuro = QString::fromUtf8(c.arrotIva);
        const Importo i = imp(c.importo);
        EXPECT_EQ(AggiungiIva(i, c.aliquota, c.dec), imp(c.atteso)) << c.importo;
        EXPECT_EQ(Importo::daDouble(AggiungiIva(i.aDouble(), c.aliquota, c.dec)), imp(c.atteso)) << c.importo;
    }
    // A unit price with more decimals than money keeps them all at rate 0.
    EXPECT_DOUBLE_EQ(AggiungiIva(10.123456, 0, 2), 10.123456);
    EXPECT_DOUBLE_EQ(AggiungiIva(10.123456, 22, 5), 10.12346 + 2.22716);
}

TEST_F(CalcoliIva, ScorporoIvaNeverGivesMoreThanTheAmount)
{
    struct Caso { const char* arrotIva; const char* importo; double aliquota; int dec; const char* atteso; };
    const Caso casi[] = {
        {"A", "1,08", 22, 2, "0,88"},      // 0,89 + 0,20 = 1,09 > 1,08: truncated instead
        {"A", "10,00", 22, 2, "8,20"},     // 8,20 + 1,80 = 10,00
        {"A", "12,20", 22, 2, "10,00"},
        {"A", "-1,08", 22, 2, "-0,89"},    // -0,89 + -0,20 is not greater: kept
        {"A", "1,21", 10, 2, "1,10"},
        {"S", "10,00", 22, 2, "8,19"},     // strict: truncated, no check
        {"S", "1,08", 22, 2, "0,88"},
        {"A", "12345", 22, 0, "10118"},    // lire: truncated (10118,85)
        {"A", "12200", 22, 0, "10000"},
        {"A", "1,0834", 0, 2, "1,0834"},   // rate 0: the amount unchanged, not rounded
    };
    for (const auto& c : casi) {
        gsArrotIvaEuro = QString::fromUtf8(c.arrotIva);
        const Importo i = imp(c.importo);
        const Importo netto = ScorporoIva(i, c.aliquota, c.dec);
        EXPECT_EQ(netto, imp(c.atteso)) << c.arrotIva << " " << c.importo;
        EXPECT_EQ(Importo::daDouble(ScorporoIva(i.aDouble(), c.aliquota, c.dec)), imp(c.atteso))
            << c.arrotIva << " " << c.importo;
        if (c.aliquota != 0 && i.segno() > 0) {
            EXPECT_LE(netto + CalcImposta(netto, c.aliquota, c.dec), i) << c.importo;
        }
    }
    EXPECT_DOUBLE_EQ(ScorporoIva(1.08345678, 0, 2), 1.08345678);
}

TEST_F(CalcoliIva, ScorporoIvaOverManyAmountsAddsBackWithinOneUnit)
{
    // Net + VAT never exceeds the VAT-inclusive amount and misses it by at
    // most one cent, for every amount from 0,01 to 50,00 at the usual rates.
    for (double aliquota : {4.0, 5.0, 10.0, 22.0}) {
        for (int centesimi = 1; centesimi <= 5000; ++centesimi) {
            const Importo lordo = Importo::daGrezzo(centesimi * 100);
            const Importo netto = ScorporoIva(lordo, aliquota, 2);
            const Importo somma = netto + CalcImposta(netto, aliquota, 2);
            ASSERT_LE(somma, lordo) << lordo.testo().toStdString() << " al " << aliquota;
            ASSERT_GE(somma + Importo::daGrezzo(100), lordo) << lordo.testo().toStdString() << " al " << aliquota;
        }
    }
}

TEST_F(CalcoliIva, NetAndGrossOfAPercentage)
{
    EXPECT_DOUBLE_EQ(NettoDaLordo(10, 33, 2, true), 6.70);
    EXPECT_DOUBLE_EQ(NettoDaLordo(10, 33, 2, false), 6.7);
    EXPECT_DOUBLE_EQ(NettoDaLordo(1, 33.3333, 2, false), 0.666667);
    EXPECT_DOUBLE_EQ(NettoDaLordo(1, 33.3333, 2, true), 0.67);
    EXPECT_DOUBLE_EQ(NettoDaLordo(1.23456789, 0, 2, false), 1.23456789);
    EXPECT_DOUBLE_EQ(NettoDaLordo(1.234567891, 0, 2, false), 1.23456789); // eight decimals
    EXPECT_DOUBLE_EQ(NettoDaLordo(10, -10, 2, true), 11);                   // surcharge
    EXPECT_EQ(NettoDaLordo(imp("100,05"), 3, 2, true), imp("97,05"));       // 97,0485
    EXPECT_EQ(NettoDaLordo(imp("100,05"), 3, 2, false), imp("97,0485"));

    EXPECT_DOUBLE_EQ(LordoDaNetto(6.7, 33, 2, true), 10);
    EXPECT_DOUBLE_EQ(LordoDaNetto(80, 20, 2, false), 100);
    EXPECT_DOUBLE_EQ(LordoDaNetto(1, 3, 2, false), 1.03092784);
    EXPECT_DOUBLE_EQ(LordoDaNetto(1, 3, 2, true), 1.03);
    // 100 %: the value itself instead of a division by zero
    EXPECT_DOUBLE_EQ(LordoDaNetto(12.345, 100, 2, true), 12.35);
    EXPECT_DOUBLE_EQ(LordoDaNetto(12.345, 100, 2, false), 12.345);

    // the Calc forms only swap the last two arguments
    EXPECT_DOUBLE_EQ(CalcNettoDaLordo(10, 33, true, 2), NettoDaLordo(10, 33, 2, true));
    EXPECT_DOUBLE_EQ(CalcNettoDaLordo(1, 33.3333, false, 2), NettoDaLordo(1, 33.3333, 2, false));
    EXPECT_DOUBLE_EQ(CalcLordoDaNetto(1, 3, true, 2), LordoDaNetto(1, 3, 2, true));
}

TEST_F(CalcoliIva, LineArithmetic)
{
    // total = quantity x net unit price; the net is rounded only with the flag
    EXPECT_DOUBLE_EQ(TotNettoDaLordo(12.3456, 3, 10, true, 2), 33.33);   // 11,11 x 3
    EXPECT_NEAR(TotNettoDaLordo(12.3456, 3, 10, false, 2), 33.33312, 1e-9);
    EXPECT_DOUBLE_EQ(TotNettoDaLordo(2.5, 4, 0, false, 2), 10);

    EXPECT_DOUBLE_EQ(QtaDaTotale(12.50, 100, 20, false, 3), 10);
    EXPECT_DOUBLE_EQ(QtaDaTotale(3, 10, 0, true, 3), 3.333);
    EXPECT_NEAR(QtaDaTotale(3, 10, 0, false, 3), 10.0 / 3.0, 1e-12);
    // the net used is the 8-decimal one even with the flag: 10 / 0,66666667
    EXPECT_DOUBLE_EQ(QtaDaTotale(1, 10, 33.333333, true, 4), 15.0);
    // a 100 % discount leaves no quantity that makes the total
    EXPECT_DOUBLE_EQ(QtaDaTotale(12.5, 100, 100, true, 3), 0);
    EXPECT_DOUBLE_EQ(QtaDaTotale(0, 100, 0, false, 3), 0);

    EXPECT_DOUBLE_EQ(UnitLordoDaNetto(100, 8, 20, true, 2), 15.63);  // 12,5 / 0,8 = 15,625
    EXPECT_DOUBLE_EQ(UnitLordoDaNetto(100, 8, 20, false, 2), 15.625);
    EXPECT_DOUBLE_EQ(UnitLordoDaNetto(100, 8, 100, false, 2), 12.5);
    EXPECT_DOUBLE_EQ(UnitLordoDaNetto(100, 0, 20, false, 2), 0);

    EXPECT_EQ(DecimaliImporto(12.345, 3), 3);
}
