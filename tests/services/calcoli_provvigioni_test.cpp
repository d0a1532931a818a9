#include "services/calcoli_provvigioni.h"

#include <gtest/gtest.h>

using namespace AziendaUtil;

TEST(Provvigioni, EffectiveReduction)
{
    struct Caso { double tab; double qta; const char* modo; double attesa; };
    const Caso casi[] = {
        {30, -2, "", 30},   // quantity not searched: the table reduction
        {30, -1, "2", 30},  // no quantity reduction, whatever the mode
        {30, 10, "T", 30},
        {30, 10, "n", 30},
        {30, 10, "2", 10},  // the quantity reduction replaces the table one
        {30, 10, "3", 10},
        {10, 20, "", 28},   // both in cascade
        {10, 20, "X", 28},
        {12.5, 10, "", 21.25}, // decimals count (12,5 then 10), not dropped
        {10, 2.75, "", 12.475},
        {0, 20, "", 20},    // a reduction of 0 drops out
        {0, 0, "", 0},
        {-1, 10, "", 10},   // a table marker is no surcharge: the quantity one alone
        {-2, 10, "", 10},
        {-1, 0, "", -1},    // ... and stands when there is nothing else
        {-2, 0, "", -2},
    };
    for (const auto& c : casi)
        EXPECT_NEAR(RiduzioneProvvEffettiva(c.tab, c.qta, QString::fromUtf8(c.modo)), c.attesa, 1e-9)
            << c.tab << " " << c.qta << " " << c.modo;
}

TEST(Provvigioni, ReducedCommissionNeverNegative)
{
    EXPECT_DOUBLE_EQ(ProvvRidotta(5, 30, 2), 3.5);
    EXPECT_DOUBLE_EQ(ProvvRidotta(5, 20, 2), 4);
    EXPECT_DOUBLE_EQ(ProvvRidotta(5, 33.333, 1), 3.3);
    EXPECT_DOUBLE_EQ(ProvvRidotta(5, 33.333, 0), 3);
    EXPECT_DOUBLE_EQ(ProvvRidotta(5, 100, 2), 0);
    EXPECT_DOUBLE_EQ(ProvvRidotta(5, 150, 2), 0);
}

TEST(Provvigioni, RiduzProvvAgenteWithoutTable)
{
    // reduction off (setting below 0), empty commission, reduction -1:
    // the commission as it is
    EXPECT_EQ(RiduzProvvAgente(QStringLiteral("50"), 5.0, -1, 30, -2, QString()), 5.0);
    EXPECT_EQ(RiduzProvvAgente(QStringLiteral("50"), std::nullopt, 2, 30, -2, QString()), std::nullopt);
    EXPECT_EQ(RiduzProvvAgente(QStringLiteral("50"), 5.0, 2, -1, -2, QString()), 5.0);
    EXPECT_EQ(RiduzProvvAgente(QStringLiteral("50"), 5.123, 2, -1, 0, QString()), 5.123);
    // a positive reduction: the table is not read
    EXPECT_EQ(RiduzProvvAgente(QStringLiteral("10+5"), 5.0, 2, 30, -2, QString()), 3.5);
    EXPECT_EQ(RiduzProvvAgente(QStringLiteral("10+5"), 10.0, 2, 12.5, 10, QString()), 7.88); // 21,25 %
    EXPECT_EQ(RiduzProvvAgente(QStringLiteral("10+5"), 5.0, 0, 30, -2, QString()), 4.0);     // 3,5 to units
    EXPECT_EQ(RiduzProvvAgente(QStringLiteral(""), 5.0, 2, 120, -2, QString()), 0.0);
}

TEST(Provvigioni, ChiaveCdcComp)
{
    EXPECT_EQ(ChiaveCdcComp(QStringLiteral("12"), QStringLiteral("M")), QStringLiteral("C12DM"));
    EXPECT_EQ(ChiaveCdcComp(QString(), QString()), QStringLiteral("CD"));
    EXPECT_EQ(ChiaveCdcComp(QStringLiteral(" a"), QStringLiteral("b ")), QStringLiteral("C aDb ")); // as they are
}

TEST(Provvigioni, DocumentTypeInListComparesWholeElements)
{
    struct Caso { const char* tipo; const char* lista; bool atteso; };
    const Caso casi[] = {
        {"nc", "FT,NC", true},
        {"FT", "FT", true},
        {"ft", "FT,", true},
        {"NC", "FT, NC ", true},
        {"FT", "", false},
        {"", "FT,NC", false},
        {"  ", "FT,NC", false},
        {"T", "FT,NC", false},  // a part of an element is not the element
        {"F", "FT,NC,", false},
        {"FT,NC", "FT,NC", false},
        {"O", "FT,O,NC", true},
    };
    for (const auto& c : casi)
        EXPECT_EQ(TipoDocInLista(QString::fromUtf8(c.tipo), QString::fromUtf8(c.lista)), c.atteso)
            << c.tipo << " in " << c.lista;
}
