// The financial-year date check against the warehouse year configured in a
// real (test) menu program.
#include "services/controllodata.h"

#include "support/menu_prova.h"

#include <gtest/gtest.h>

namespace {

// The three settings are kept as text and written to the menu unchanged, so that dates in either
// form, and values that cannot be read, can be put to the check.
struct Esercizio {
    QString annoCorr, inizio, fine;
};

class ControlloDataTest : public ::testing::Test {
protected:
    // The menu is connected before each test; every case then writes its own year through
    // configura.
    void SetUp() override { menu.collega(); }

    // All three keys are written each time, so a case never keeps a year, start or end left by the
    // case before it.
    void configura(const Esercizio& e)
    {
        menu.server().impostaConfig(QStringLiteral("Mag.AnnoCorr"), e.annoCorr);
        menu.server().impostaConfig(QStringLiteral("Mag.DataInizio"), e.inizio);
        menu.server().impostaConfig(QStringLiteral("Mag.DataFine"), e.fine);
    }

    testsupport::MenuDiProva menu;
};

struct CasoData {
    Esercizio esercizio;
    QDate data;
    int esito;
    int anno;
};

// The accepted years run from one before the configured year to one after, bounds included: for
// the calendar year 2005 that is 01/01/2004 to 31/12/2006, so 31/12/2003 gives 4 and 01/01/2007
// gives 5. For the 2006 year running 2005-07-01 to 2006-06-30, the date 2004-07-01 falls in 2005
// and 2007-06-30 in 2007.
TEST_F(ControlloDataTest, PlacesTheDateInTheYearOrTheOneBeforeOrAfterBoundsIncluded)
{
    const Esercizio solare{QStringLiteral("2005"), QStringLiteral("01/01/2005"), QStringLiteral("31/12/2005")};
    // A year that does not follow the calendar, written as the menu sends dates.
    const Esercizio aCavallo{QStringLiteral("2006"), QStringLiteral("2005-07-01"), QStringLiteral("2006-06-30")};
    const CasoData casi[] = {
        {solare, QDate(2005, 6, 15), 0, 2005},  {solare, QDate(2005, 1, 1), 0, 2005},
        {solare, QDate(2005, 12, 31), 0, 2005}, {solare, QDate(2004, 12, 31), 0, 2004},
        {solare, QDate(2004, 1, 1), 0, 2004},   {solare, QDate(2003, 12, 31), 4, 0},
        {solare, QDate(2006, 1, 1), 0, 2006},   {solare, QDate(2006, 12, 31), 0, 2006},
        {solare, QDate(2007, 1, 1), 5, 0},      {solare, QDate(1990, 3, 3), 4, 0},
        {aCavallo, QDate(2005, 6, 30), 0, 2005}, {aCavallo, QDate(2004, 7, 1), 0, 2005},
        {aCavallo, QDate(2004, 6, 30), 4, 0},    {aCavallo, QDate(2006, 6, 30), 0, 2006},
        {aCavallo, QDate(2007, 6, 30), 0, 2007}, {aCavallo, QDate(2007, 7, 1), 5, 0},
    };
    for (const CasoData& c : casi) {
        configura(c.esercizio);
        // Both outputs start at values the call must overwrite: on success the message has to come
        // back empty and the year set.
        int anno = -1;
        QString msg = QStringLiteral("vecchio");
        const int esito = AziendaUtil::ControllaDataEsercizio(c.data, anno, &msg);
        SCOPED_TRACE(c.data.toString(Qt::ISODate).toStdString() + " in " + c.esercizio.inizio.toStdString());
        EXPECT_EQ(esito, c.esito);
        EXPECT_EQ(anno, c.anno);
        if (c.esito == 4)
            EXPECT_EQ(msg, QStringLiteral("La data di stampa è precedente all' esercizio"));
        else if (c.esito == 5)
            EXPECT_EQ(msg, QStringLiteral("La data di stampa è successiva all' esercizio"));
        else
            EXPECT_TRUE(msg.isEmpty());
    }
}

TEST_F(ControlloDataTest, ConfigurationThatCannotBeReadGivesThreeAndYearZero)
{
    // An impossible start date, a missing end, a missing year and a year that is not a number each
    // make the configuration unreadable.
    const Esercizio guasti[] = {
        {QStringLiteral("2005"), QStringLiteral("31/02/2005"), QStringLiteral("31/12/2005")},
        {QStringLiteral("2005"), QStringLiteral("01/01/2005"), QString()},
        {QString(), QStringLiteral("01/01/2005"), QStringLiteral("31/12/2005")},
        {QStringLiteral("duemila"), QStringLiteral("01/01/2005"), QStringLiteral("31/12/2005")},
    };
    for (const Esercizio& e : guasti) {
        configura(e);
        // The year starts at 77, so the test shows that a failed check sets it to 0.
        int anno = 77;
        EXPECT_EQ(AziendaUtil::ControllaDataEsercizio(QDate(2005, 6, 15), anno), 3)
            << e.annoCorr.toStdString() << " " << e.inizio.toStdString() << " " << e.fine.toStdString();
        EXPECT_EQ(anno, 0);
    }
    // A date that is no date is refused the same way.
    configura({QStringLiteral("2005"), QStringLiteral("01/01/2005"), QStringLiteral("31/12/2005")});
    int anno = 77;
    EXPECT_EQ(AziendaUtil::ControllaDataEsercizio(QDate(), anno), 3);
    EXPECT_EQ(anno, 0);
}

TEST_F(ControlloDataTest, TakesTheSuiteDayNumber)
{
    configura({QStringLiteral("2005"), QStringLiteral("01/01/2005"), QStringLiteral("31/12/2005")});
    int anno = 0;
    // 38518 is 15/06/2005; the time of day (the fraction) does not matter.
    EXPECT_EQ(AziendaUtil::ControllaDataEsercizio(38518.75, anno), 0);
    EXPECT_EQ(anno, 2005);
    // This number is 166 below the one above, as 31/12/2004 is 166 days before 15/06/2005, and it
    // falls in the year before.
    EXPECT_EQ(AziendaUtil::ControllaDataEsercizio(38352.0, anno), 0); // 31/12/2004
    EXPECT_EQ(anno, 2004);
}

// The menu is never connected here, so no year can be read: the result is 3 and the year 0, with
// no message asked for.
TEST(ControlloDataSenzaMenu, WithoutTheMenuTheCheckFailsQuietly)
{
    int anno = 5;
    EXPECT_EQ(AziendaUtil::ControllaDataEsercizio(QDate(2005, 6, 15), anno), 3);
    EXPECT_EQ(anno, 0);
}

} // namespace
