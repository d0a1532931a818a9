#include "services/calcoli_ritenuta.h"

#include <gtest/gtest.h>

using namespace AziendaUtil;

TEST(Ritenuta, SplitAliqRitenuta)
{
    struct Caso { double codificata; double percentuale; double quota; };
    const Caso casi[] = {
        {2300.5, 23, 50},       // 23 % on half the amount
        {2000.2, 20, 20},
        {410.7854, 4.1, 78.54}, // the four digits as written, not 0,78539999...
        {2000, 20, 100},        // 0000: the whole amount
        {100, 1, 100},
        {2000.0001, 20, 0.01},
        {1234.9999, 12.34, 99.99},
    };
    for (const auto& c : casi) {
        double p = -1;
        double q = -1;
        SplitAliqRitenuta(c.codificata, p, q);
        EXPECT_DOUBLE_EQ(p, c.percentuale) << c.codificata;
        EXPECT_DOUBLE_EQ(q, c.quota) << c.codificata;
    }
}

TEST(Ritenuta, CalcRitenutaPlainAndCodedRates)
{
    struct Caso { const char* imponibile; double aliquota; int dec; double ritenuta; const char* imponibileDopo; };
    const Caso casi[] = {
        {"1000,00", 20, 2, 200, "1000,00"},          // plain: the taxable amount untouched
        {"1000,00", 2300.5, 2, 115, "500,00"},       // coded: 23 % on 50 %
        {"1000,00", 100, 2, 10, "1000,00"},          // exactly 100 is coded: 1 % on all
        {"1000,00", 99.99, 2, 999.9, "1000,00"},     // below 100: plain
        {"333,33", 2000.5, 2, 33.334, "166,67"},     // the share is rounded to the decimals
        {"333,33", 2000.5, 0, 33.4, "167"},
        {"1234,5678", 4.5, 2, 55.5555510, "1234,5678"}, // unrounded result
    };
    for (const auto& c : casi) {
        Importo imponibile = *Importo::daTesto(QString::fromUtf8(c.imponibile));
        EXPECT_NEAR(CalcRitenuta(imponibile, c.aliquota, c.dec), c.ritenuta, 1e-9) << c.imponibile << " " << c.aliquota;
        EXPECT_EQ(imponibile, *Importo::daTesto(QString::fromUtf8(c.imponibileDopo))) << c.imponibile << " " << c.aliquota;
    }
}
