// The level condition, the barcode level prefixes and TrimDx, with the
// configuration read from a real (test) menu program.
#include "services/progressivi.h"

#include "runtime/stato.h"
#include "support/menu_prova.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

namespace {

using std::nullopt;

class LivelliTest : public ::testing::Test {
protected:
    void SetUp() override { menu.collega(); }
    testsupport::MenuDiProva menu;
};

struct CasoFiltro {
    const char* gesTaglie;
    int numLiv;
    std::optional<QString> liv1, liv2;
    int noLivelli, forzaLivelli;
    const char* atteso;
};

TEST_F(LivelliTest, FilterUsesTheGivenLevelsOnlyWhenTheyApply)
{
    const QString m = QStringLiteral("M");
    const QString rosso = QStringLiteral("Rosso");
    const CasoFiltro casi[] = {
        // Level management off: never the codes.
        {"N", 2, m, rosso, 0, 0, " And Livello1 = '~ç~' And Livello2 = '~ç~'"},
        {"", 2, m, rosso, 0, -1, " And Livello1 = '~ç~' And Livello2 = '~ç~'"},
        // On ("s" counts as "S"): as many codes as the article has groups.
        {"S", 2, m, rosso, 0, 0, " And Livello1 = 'M' And Livello2 = 'Rosso'"},
        {"s", 1, m, rosso, 0, 0, " And Livello1 = 'M' And Livello2 = '~ç~'"},
        {"S", 0, m, rosso, 0, 0, " And Livello1 = '~ç~' And Livello2 = '~ç~'"},
        // Forced levels (the stock posting of level rows): both codes given.
        {"S", 0, m, rosso, 0, -1, " And Livello1 = 'M' And Livello2 = 'Rosso'"},
        {"S", 0, m, rosso, 0, 1, " And Livello1 = 'M' And Livello2 = 'Rosso'"},
        // No levels (the stock posting of lines).
        {"S", 2, QString(), QString(), -1, 0, " And Livello1 = '~ç~' And Livello2 = '~ç~'"},
        {"S", 2, m, rosso, -1, -1, " And Livello1 = '~ç~' And Livello2 = '~ç~'"},
        // A level not given is the missing level.
        {"S", 2, nullopt, rosso, 0, 0, " And Livello1 = '~ç~' And Livello2 = 'Rosso'"},
        {"S", 2, m, nullopt, 0, 0, " And Livello1 = 'M' And Livello2 = '~ç~'"},
        // Given codes are quoted, whatever they hold.
        {"S", 2, QStringLiteral("Dell'Orto"), QStringLiteral("x' Or '1'='1"), 0, 0,
         " And Livello1 = 'Dell''Orto' And Livello2 = 'x'' Or ''1''=''1'"},
        {"S", 2, QString(), rosso, 0, 0, " And Livello1 = '' And Livello2 = 'Rosso'"},
    };
    for (const CasoFiltro& c : casi) {
        menu.server().impostaConfig(QStringLiteral("Mag.GesTaglie"), QString::fromUtf8(c.gesTaglie));
        EXPECT_EQ(AziendaUtil::FiltroLivelli(c.numLiv, c.liv1, c.liv2, c.noLivelli, c.forzaLivelli),
                  QString::fromUtf8(c.atteso))
            << c.gesTaglie << " " << c.numLiv << " " << c.noLivelli << " " << c.forzaLivelli;
    }
}

class PrefissoTest : public LivelliTest {
protected:
    void SetUp() override
    {
        LivelliTest::SetUp();
        salvati = AziendaUtil::gsPrefBarCode;
        AziendaUtil::gsPrefBarCode.fill(QStringLiteral("§ç°@^"));
    }
    void TearDown() override { AziendaUtil::gsPrefBarCode = salvati; }

    int letture() { return int(menu.server().chiamate(QStringLiteral("LeggiConfig")).size()); }

    std::array<QString, 5> salvati;
};

TEST_F(PrefissoTest, PrefixIsReadOncePerTypeWhateverTheCase)
{
    menu.server().impostaPersonale(QStringLiteral("BarCode"), QStringLiteral("CodIniLivE8"), QStringLiteral("LV"));
    const int prima = letture();
    EXPECT_EQ(AziendaUtil::PrefissoBarCode(QStringLiteral("e8")), QStringLiteral("LV"));
    EXPECT_EQ(letture(), prima + 1);
    EXPECT_EQ(AziendaUtil::PrefissoBarCode(QStringLiteral("E8")), QStringLiteral("LV"));
    EXPECT_EQ(letture(), prima + 1) << "a second call reads nothing";

    // A type without a prefix caches the empty text too.
    EXPECT_EQ(AziendaUtil::PrefissoBarCode(QStringLiteral("13")), QString());
    EXPECT_EQ(AziendaUtil::PrefissoBarCode(QStringLiteral("13")), QString());
    EXPECT_EQ(letture(), prima + 2);

    // A code that is no barcode type reads nothing.
    EXPECT_EQ(AziendaUtil::PrefissoBarCode(QStringLiteral("XX")), QString());
    EXPECT_EQ(AziendaUtil::PrefissoBarCode(QString()), QString());
    // Whole type codes only: a part of one is no type.
    EXPECT_EQ(AziendaUtil::PrefissoBarCode(QStringLiteral("E")), QString());
    EXPECT_EQ(AziendaUtil::PrefissoBarCode(QStringLiteral("1")), QString());
    EXPECT_EQ(AziendaUtil::PrefissoBarCode(QStringLiteral("E8E8")), QString());
    EXPECT_EQ(letture(), prima + 2);
}

TEST(TrimDx, DropsOnlyTrailingBlanksAndKeepsNull)
{
    EXPECT_EQ(AziendaUtil::TrimDx(QStringLiteral("  ART 1   ")), QStringLiteral("  ART 1"));
    EXPECT_EQ(AziendaUtil::TrimDx(QString()), QString());
    EXPECT_EQ(AziendaUtil::TrimDx(QStringLiteral("   ")), QString());
    EXPECT_TRUE(AziendaUtil::TrimDx(QVariant()).isNull());
    EXPECT_EQ(AziendaUtil::TrimDx(QVariant(QStringLiteral("A\t "))).toString(), QStringLiteral("A\t"));
}

} // namespace
