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

TEST_F(CalcoliIva, ExactToTheCentOnDeepDiscountsAndLargeAmounts)
{
    // 43.493,20 less 98,75 % is exactly 543,665: nearest is 543,67. Worked
    // as value - value x perc / 100 in doubles it came out 543,6649999...
    // and lost the cent; the same for a 4-decimal amount in the millions
    // (1.321.105,01499998 must not become ,02) and for the taxable part of
    // tens of millions.
    struct Caso { const char* importo; double perc; const char* netto; };
    const Caso netti[] = {
        {"43493,20", 98.75, "543,67"},
        {"2788405,00", 99.9, "2788,41"},
        {"1908284,0026", 30.77, "1321105,01"},
        {"-43493,20", 98.75, "-543,67"},
    };
    for (const auto& c : netti) {
        EXPECT_EQ(NettoDaLordo(imp(c.importo), c.perc, 2, true), imp(c.netto)) << c.importo;
        EXPECT_EQ(Importo::daDouble(NettoDaLordo(imp(c.importo).aDouble(), c.perc, 2, true)), imp(c.netto))
            << c.importo;
    }
    // the line total of a unit price with that discount
    EXPECT_DOUBLE_EQ(TotNettoDaLordo(43493.20, 2, 98.75, true, 2), 1087.34);

    EXPECT_EQ(ScorporoIva(imp("33650551,40"), 20, 2), imp("28042126,17"));   // 28.042.126,1666...
    EXPECT_EQ(ScorporoIva(imp("-33589991,06"), 4, 2), imp("-32298068,33"));  // -32.298.068,3269...
}

TEST_F(CalcoliIva, MoneyFormsMatchTheExactFractionEverywhere)
{
    // Amounts of up to a hundred million with four decimals, at the rates
    // and discounts met in practice, against the fraction worked in whole
    // numbers: VAT by the company's rule, taxable part with its check, net
    // of a discount.
    __extension__ typedef __int128 I128;
    auto dividi = [](I128 n, I128 d, char modo) {
        I128 q = n / d;
        const I128 r = n % d;
        if (r == 0)
            return static_cast<std::int64_t>(q);
        if (modo == 'S')
            q = n > 0 ? q + 1 : q;
        else if (modo == 'I')
            q = n < 0 ? q - 1 : q;
        else if (modo == 'A' && (r < 0 ? -r : r) * 2 >= d)
            q = n < 0 ? q - 1 : q + 1;
        return static_cast<std::int64_t>(q);
    };
    const int aliquote[] = {400, 500, 1000, 2200, 2150, 850}; // hundredths
    std::uint64_t seme = 12345;
    for (const char* arrot : {"A", "S"}) {
        gsArrotIvaEuro = QString::fromLatin1(arrot);
        const bool stretta = arrot[0] == 'S';
        for (int i = 0; i < 60000; ++i) {
            seme = seme * 6364136223846793005ULL + 1442695040888963407ULL;
            std::int64_t limite = 100000;
            for (int k = 0; k < i % 8; ++k)
                limite *= 10; // up to 10^12 ten-thousandths: a hundred million
            std::int64_t grezzo = static_cast<std::int64_t>((seme >> 11) % static_cast<std::uint64_t>(limite)) - limite / 4;
            if (i % 2 == 0)
                grezzo = grezzo / 100 * 100; // whole cents
            const Importo a = Importo::daGrezzo(grezzo);
            const int r = aliquote[i % 6];
            const char modoIva = !stretta ? 'A' : grezzo >= 0 ? 'S' : 'I';
            const std::int64_t iva = dividi(I128(grezzo) * r, I128(10000) * 100, modoIva) * 100;
            ASSERT_EQ(CalcImposta(a, r / 100.0, 2), Importo::daGrezzo(iva)) << arrot << " " << grezzo << " @" << r;

            std::int64_t netto = dividi(I128(grezzo) * 10000, I128(10000 + r) * 100, stretta ? 'T' : 'A') * 100;
            if (!stretta && netto + dividi(I128(netto) * r, I128(10000) * 100, 'A') * 100 > grezzo)
                netto = dividi(I128(grezzo) * 10000, I128(10000 + r) * 100, 'T') * 100;
            ASSERT_EQ(ScorporoIva(a, r / 100.0, 2), Importo::daGrezzo(netto)) << arrot << " " << grezzo << " @" << r;

            const int p = static_cast<int>((seme >> 3) % 10000); // 0 to 99,99 %
            const std::int64_t nettoSconto = dividi(I128(grezzo) * (10000 - p), I128(10000) * 100, 'A') * 100;
            ASSERT_EQ(NettoDaLordo(a, p / 100.0, 2, true), Importo::daGrezzo(nettoSconto)) << grezzo << " -" << p;
        }
    }
}
