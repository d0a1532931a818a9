#include "services/calcoli_sconti.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace AziendaUtil;

TEST(CatenaSconti, ControllaSconti)
{
    struct Caso { const char* catena; bool valida; };
    const Caso casi[] = {
        {"", true},        {"10+5", true},    {"10 + 5", true},  {"-5", true},     {"10+", true},
        {"10,5+3", true},  {"20+10-3", true}, {"  ", true},      {"10+ -5", false}, {"10 - -5", false},
        {"10++5", false},  {"10-+5", false},  {"--5", false},    {"10.5", false},   {"10?", false},
        {"5*2", false},    {"#5", false},     {"[5", false},     {"10%", false},    {"1e2", false},
    };
    for (const auto& c : casi)
        EXPECT_EQ(ControllaSconti(QString::fromUtf8(c.catena)), c.valida) << c.catena;
}

TEST(CatenaSconti, EquivalentPercentageOfWellFormedChains)
{
    struct Caso { const char* catena; double iniziale; int decimali; double atteso; };
    const Caso casi[] = {
        {"10+5", 0, 6, 14.5},
        {"10-5", 0, 6, 5.5},     // a "-" term is a surcharge
        {"20+10-3", 0, 6, 25.84},
        {"-5", 0, 6, -5},        // a net surcharge
        {"50+50", 0, 6, 75},
        {"100+10", 0, 6, 100},
        {"10+", 0, 6, 10},       // a trailing sign adds nothing
        {"+10", 0, 6, 10},
        {"10 + 5", 0, 6, 14.5},  // blanks carry no meaning
        {" 10+5 ", 0, 6, 14.5},
        {"10,5", 0, 6, 10.5},
        {"10,5+3", 0, 6, 13.185},
        {"10,", 0, 6, 10},       // a trailing comma drops out of its term
        {"12,3456789", 0, 6, 12.345679},
        {"12,3456789", 0, ScontoNonArrotondato, 12.3456789},
        {"200", 0, 6, 200},      // never limited to 100
        {"10", 10, 6, 19},       // applied on top of the starting percentage
        {"10+5", 0, 0, 15},      // 14.5 to whole numbers, halves away from zero
        {"0+0", 0, 6, 0},
        {"-", 0, 6, 0},
        {"33,3333+33,3333+33,3333", 0, 2, 70.37},
    };
    for (const auto& c : casi) {
        bool nonValido = true;
        const double r = CalcScontoEquiv(QString::fromUtf8(c.catena), nonValido, c.iniziale, c.decimali);
        EXPECT_NEAR(r, c.atteso, 1e-9) << c.catena;
        EXPECT_FALSE(nonValido) << c.catena;
    }
}

TEST(CatenaSconti, BadOrEmptyChainsGiveTheStartingPercentage)
{
    struct Caso { const char* catena; bool nonValido; };
    const Caso casi[] = {
        {"", false},        {"   ", false},    // empty: no flag
        {"10.5", true},     {"10?", true},     {"5*2", true}, {"#5", true},
        {"[5", true},       {"10+ -5", true},  {"10 - -5", true},
        {"10,5,3", true},   // a term with two commas does not convert
    };
    for (const auto& c : casi) {
        bool nonValido = !c.nonValido;
        // The starting percentage comes back as it is, not rounded.
        EXPECT_DOUBLE_EQ(CalcScontoEquiv(QString::fromUtf8(c.catena), nonValido, 12.3456789, 2), 12.3456789)
            << c.catena;
        EXPECT_EQ(nonValido, c.nonValido) << c.catena;
    }
    // The flag may be left out.
    EXPECT_DOUBLE_EQ(CalcScontoEquiv(QStringLiteral("abc")), 0.0);
    EXPECT_DOUBLE_EQ(CalcScontoEquiv(QStringLiteral("10+5")), 14.5);
}

TEST(CatenaSconti, UnisciSconti)
{
    struct Caso { QStringList valori; const char* catena; };
    const Caso casi[] = {
        {{"10", "5", "", "0", "-2"}, "10+5-2"},
        {{"", "3"}, "3"},
        {{"-2", "5"}, "-2+5"},
        {{"", "0", " ", "0"}, ""},
        {{"0,0", "00"}, "0,0+00"},    // only exactly "0" is skipped
        {{" 10 ", "+5", " 3"}, "10+5+3"},
        {{"10+5", "2"}, "10+5+2"},    // elements are not validated
        {{}, ""},
    };
    for (const auto& c : casi)
        EXPECT_EQ(UnisciSconti(c.valori), QString::fromUtf8(c.catena)) << c.valori.join(QLatin1Char('|')).toStdString();
    // the texts of a window's boxes, listed in place
    EXPECT_EQ(UnisciSconti({QStringLiteral("10"), QStringLiteral("0"), QStringLiteral("-2")}), QStringLiteral("10-2"));
}

TEST(CatenaSconti, UnisciScontiWritesNumbersAsValidTerms)
{
    const QVariantList valori{12.5, QVariant(), 0.0, QStringLiteral("3"), -2, QStringLiteral("0")};
    const QString catena = UnisciSconti(valori);
    EXPECT_EQ(catena, QStringLiteral("12,5+3-2"));
    EXPECT_TRUE(ControllaSconti(catena));

    struct Caso { double valore; const char* testo; };
    const Caso casi[] = {{12.5, "12,5"}, {-3, "-3"}, {0.125, "0,125"}, {0, "0"}, {-0.0, "0"},
                         {33.333333, "33,333333"}, {100, "100"}, {1.0 / 3.0, "0,33333333"}};
    for (const auto& c : casi)
        EXPECT_EQ(TestoTermineSconto(c.valore), QString::fromUtf8(c.testo)) << c.valore;
}
