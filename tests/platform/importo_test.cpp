#include "platform/arrotondamento.h"
#include "platform/importo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

TEST(Importo, TextRoundTrips)
{
    struct Caso { const char* testo; std::int64_t grezzo; const char* uscita; int dec; };
    const Caso casi[] = {
        {"1.234.567,8912", 12345678912LL, "1.234.567,8912", 4},
        {"-0,01", -100, "-0,01", 2},
        {"0", 0, "0,00", 2},
        {"12,5", 125000, "12,50", 2},
        {"  1234,5 ", 12345000, "1.234,5000", 4},
        {"-1.000", -10000000, "-1.000", 0},
    };
    for (const auto& c : casi) {
        const auto v = Importo::daTesto(QString::fromUtf8(c.testo));
        ASSERT_TRUE(v.has_value()) << c.testo;
        EXPECT_EQ(v->grezzo(), c.grezzo) << c.testo;
        EXPECT_EQ(v->testo(c.dec), QString::fromUtf8(c.uscita)) << c.testo;
        EXPECT_EQ(Importo::daTestoSql(v->testoSql()), v) << c.testo;
    }
}

TEST(Importo, RefusesMalformedText)
{
    for (const char* t : {"", "abc", "1,23456", "1.23,4", "12.34", "1..000", "-", "1,2,3", "1e5", "0.500", "-0.500,5", "05.000"})
        EXPECT_FALSE(Importo::daTesto(QString::fromUtf8(t)).has_value()) << t;
}

TEST(Importo, ExactSumsAndProducts)
{
    const Importo a = *Importo::daTesto(u"0,1");
    const Importo b = *Importo::daTesto(u"0,2");
    EXPECT_EQ(a + b, *Importo::daTesto(u"0,3"));
    EXPECT_EQ(Importo::daDouble(0.1 + 0.2), *Importo::daTesto(u"0,3"));
    // A double meant as a half of the fifth decimal rounds as rounding "A" does.
    EXPECT_EQ(Importo::daDouble(1.00005).testoSql(), QStringLiteral("1.0001"));
    EXPECT_EQ(Importo::daDouble(-1.00005).testoSql(), QStringLiteral("-1.0001"));
    EXPECT_EQ(Importo::daDouble(5378786.1).testoSql(), QStringLiteral("5378786.1"));
    // 3 pieces at 0,3333 each
    EXPECT_EQ(Importo::daTesto(u"0,3333")->per(3.0).testoSql(), QStringLiteral("0.9999"));
    // quantity with decimals: 2,5 x 1,99 = 4,975
    EXPECT_EQ(Importo::daTesto(u"1,99")->per(2.5).testoSql(), QStringLiteral("4.975"));
    // halves away from zero on the last digit
    EXPECT_EQ(Importo::daGrezzo(5).per(0.5).grezzo(), 3);
    EXPECT_EQ(Importo::daGrezzo(-5).per(0.5).grezzo(), -3);
    EXPECT_EQ(Importo::daIntero(10).diviso(3.0).testoSql(), QStringLiteral("3.3333"));
    EXPECT_EQ(Importo::daIntero(10).diviso(0.0), Importo());
    EXPECT_DOUBLE_EQ(Importo::daIntero(1).rapporto(Importo::daIntero(4)), 0.25);
    // Out of the range of the type: the nearest end, never the other sign.
    EXPECT_GT(Importo::daDouble(1e20), Importo::daIntero(900000000000000LL));
    EXPECT_LT(Importo::daDouble(-1e20), Importo::daIntero(-900000000000000LL));
    EXPECT_GT(Importo::daIntero(1).per(1e19), Importo());
}

TEST(Importo, FactorsWithManySignificantDigitsStayExact)
{
    // Lire to euro by the reciprocal of the rate: a hundred million lire are
    // 51.645,6899 euro (51.645,69), not 51.645,70.
    EXPECT_EQ(Importo::daIntero(100000000).per(1.0 / 1936.27).testoSql(), QStringLiteral("51645.6899"));
    EXPECT_EQ(Importo::daIntero(-100000000).per(1.0 / 1936.27).testoSql(), QStringLiteral("-51645.6899"));
    EXPECT_EQ(Importo::daIntero(1000000).diviso(1.0 / 3.0).testoSql(), QStringLiteral("3000000"));
    EXPECT_EQ(Importo::daIntero(1000000).diviso(-1.0 / 3.0).testoSql(), QStringLiteral("-3000000"));
    // Binary noise of the factor is still cleaned: 0,1 + 0,2 is 3/10.
    EXPECT_EQ(Importo::daGrezzo(5).per(0.1 + 0.2).grezzo(), 2); // 1,5 ten-thousandths -> 2
    EXPECT_EQ(Importo::daTesto(u"100,005")->per(0.07).testoSql(), QStringLiteral("7.0004"));
    EXPECT_EQ(Importo::daTesto(u"250.000")->per(1.95583).testoSql(), QStringLiteral("488957.5"));
}

TEST(Importo, FromDriverValues)
{
    EXPECT_EQ(Importo::daVariant(QVariant(QStringLiteral("1234567.8912")))->grezzo(), 12345678912LL);
    EXPECT_EQ(Importo::daVariant(QVariant(1234567.8912))->grezzo(), 12345678912LL);
    EXPECT_EQ(Importo::daVariant(QVariant(qlonglong(7)))->grezzo(), 70000);
    EXPECT_FALSE(Importo::daVariant(QVariant()).has_value());
    EXPECT_EQ(Importo::daVariant(QVariant(QStringLiteral("1.5E+2")))->grezzo(), 1500000);
    // Six decimals as a driver gives a NUMERIC(19,6) price: rounded on the
    // fifth decimal exactly, also where a double no longer holds the digits.
    struct Caso { const char* testo; std::int64_t grezzo; };
    const Caso casi[] = {
        {"500554857.968247", 5005548579682LL}, {"-888985799.986248", -8889857999862LL},
        {"12.345650", 123457},                  {"-12.345650", -123457},
        {"0.000049", 0},                        {"-0.000050", -1},
        {"1234.500000", 12345000},              {"99999999999999.99995", 999999999999999999LL + 1},
    };
    for (const auto& c : casi)
        EXPECT_EQ(Importo::daVariant(QVariant(QString::fromLatin1(c.testo)))->grezzo(), c.grezzo) << c.testo;
    EXPECT_FALSE(Importo::daVariant(QVariant(QStringLiteral("1.2345x"))).has_value());
}

namespace {
struct CasoArrot { double valore; const char* modo; double passo; std::optional<int> esp; double atteso; };
}

TEST(Arrotonda, ModesStepsAndExponentsOnDoubles)
{
    const CasoArrot casi[] = {
        {1.005, "A", 1, -2, 1.01},       {-1.005, "A", 1, -2, -1.01},
        {2.5, "A", 1, 0, 3},              {-2.5, "A", 1, 0, -3},
        {1.001, "S", 1, -2, 1.01},        {-1.001, "S", 1, -2, -1.0},
        {1.009, "I", 1, -2, 1.0},         {-1.001, "I", 1, -2, -1.01},
        {1.009, "T", 1, -2, 1.0},         {-1.009, "T", 1, -2, -1.0},
        {0.1 + 0.2, "S", 1, -1, 0.3},     {1.12, "A", 0.05, std::nullopt, 1.1},
        {1.125, "A", 0.05, std::nullopt, 1.15}, {1.101, "S", 0.05, std::nullopt, 1.15},
        {1234, "A", 5, std::nullopt, 1235}, {1232, "A", 5, std::nullopt, 1230},
        {1234, "S", 10, std::nullopt, 1240}, {1275, "A", 50, std::nullopt, 1300},
        {1249, "I", 100, std::nullopt, 1200}, {1250, "A", 100, std::nullopt, 1300},
        {1.28, "A", 1, -2, 1.28},         {2.4, "S", 1, std::nullopt, 3},
        {123456, "A", 1, 3, 123000},      {0.123456789, "A", 1, -8, 0.12345679},
        {7.5, "5", 1, 0, 8},              {7.5, "", 1, 0, 8},
        {-0.004, "A", 1, -2, 0.0},
    };
    for (const auto& c : casi) {
        const double r = Arrotondamento::arrotonda(c.valore, QString::fromUtf8(c.modo), c.passo, c.esp);
        EXPECT_DOUBLE_EQ(r, c.atteso) << c.valore << " " << c.modo << " " << c.passo;
        // The same rule on the exact amount wherever four decimals can hold it.
        if (!c.esp || *c.esp >= -4) {
            const Importo i = Arrotondamento::arrotonda(Importo::daDouble(c.valore), QString::fromUtf8(c.modo),
                                                        c.passo, c.esp);
            EXPECT_EQ(i, Importo::daDouble(c.atteso)) << c.valore << " " << c.modo << " " << c.passo;
        }
    }
}

TEST(Arrotonda, TruncationNeverExceedsNearest)
{
    for (int g = -2000; g <= 2000; g += 7) {
        const Importo v = Importo::daGrezzo(g * 13);
        const Importo a = Arrotondamento::arrotonda(v, u"A", 1, -2);
        const Importo t = Arrotondamento::arrotonda(v, u"T", 1, -2);
        EXPECT_LE(t.assoluto(), a.assoluto());
        EXPECT_GE(Arrotondamento::arrotonda(v, u"S", 1, -2), v);
        EXPECT_LE(Arrotondamento::arrotonda(v, u"I", 1, -2), v);
    }
}

TEST(Arrotonda, StepMultiplesAreTheNearestDouble)
{
    // 146 steps of 0,05 must compare equal to 7,3, not 7,300000000000001.
    EXPECT_EQ(Arrotondamento::arrotonda(7.29, u"A", 0.05), 7.3);
    EXPECT_EQ(Arrotondamento::arrotonda(0.013, u"S", 0.01), 0.02);
    EXPECT_EQ(Arrotondamento::arrotonda(1.0 / 3.0, u"A", 1, -2), 0.33);
    EXPECT_EQ(Arrotondamento::arrotonda(12345.0, u"A", 25, 1), 12250.0); // unit 250
}

TEST(Arrotonda, LargeAmountsOnDoublesFollowTheExactRule)
{
    // Millions of euro with cents: the representation error of the double is
    // then more than a billionth of a cent, and must not move an amount that
    // already is a multiple, nor a half to the wrong side.
    const CasoArrot casi[] = {
        {5378786.10, "I", 1, -2, 5378786.10},   {5378786.10, "T", 1, -2, 5378786.10},
        {5378786.10, "I", 0.05, std::nullopt, 5378786.10}, {5378786.10, "T", 1, -1, 5378786.10},
        {-2299845.76, "S", 1, -2, -2299845.76}, {9988695.29, "A", 1, -2, 9988695.29},
        {5042904.015, "A", 1, -2, 5042904.02},  {-1021678.485, "A", 1, -2, -1021678.49},
        {8195.905, "S", 1, -3, 8195.905},       {-8935.1385, "A", 1, -3, -8935.139},
        {123456789012.34, "I", 1, -2, 123456789012.34},
        {5378786.101, "S", 1, -2, 5378786.11},  {5378786.109, "I", 1, -2, 5378786.10},
    };
    for (const auto& c : casi)
        EXPECT_DOUBLE_EQ(Arrotondamento::arrotonda(c.valore, QString::fromUtf8(c.modo), c.passo, c.esp), c.atteso)
            << std::fixed << c.valore << " " << c.modo << " " << c.passo;

    // A sweep of amounts up to ten million: the double rule gives what the
    // exact one gives, for every mode and the usual units.
    const char* modi[] = {"A", "S", "I", "T"};
    const std::pair<double, int> unita[] = {{1, -2}, {1, -3}, {0.05, 0}, {5, -2}, {1, -1}, {50, 0}};
    std::uint64_t stato = 12345;
    for (int i = 0; i < 20000; ++i) {
        stato = stato * 6364136223846793005ULL + 1442695040888963407ULL;
        const auto grezzo = static_cast<std::int64_t>((stato >> 16) % 200000000000ULL) - 100000000000LL;
        const Importo v = Importo::daGrezzo(grezzo);
        for (const char* m : modi)
            for (const auto& [passo, esp] : unita) {
                const Importo esatto = Arrotondamento::arrotonda(v, QString::fromLatin1(m), passo, esp);
                const double doppio = Arrotondamento::arrotonda(v.aDouble(), QString::fromLatin1(m), passo, esp);
                ASSERT_EQ(Importo::daDouble(doppio), esatto)
                    << v.testo(4).toStdString() << " " << m << " " << passo << "e" << esp;
            }
    }
}
