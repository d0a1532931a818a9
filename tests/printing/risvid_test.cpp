// Screen scaling: the factor decided for a window (configured, per window,
// computed from the screen, kept on the screen) and the scaling itself
// (positions, sizes, fonts once, control-list flags).
#include "printing/risvid.h"

#include "runtime/forms.h"
#include "runtime/stato.h"
#include "services/finestra_controlli.h"
#include "services/windll.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

Windll::MetricheSchermo schermo(int l, int a, int barraSotto = 0)
{
    Windll::MetricheSchermo m;
    m.pixel = QSize(l, a);
    m.disponibile = QRect(0, 0, l, a - barraSotto);
    return m;
}

// A window with the scaling members and a launch key.
class FinestraScala : public QWidget, public FinestraScalabile, public FormLancio {
public:
    FinestraScala() { setGeometry(0, 0, 400, 300); }
    QWidget* Finestra() override { return this; }
    void Load() override {}
};

class Scala : public ::testing::Test {
protected:
    void SetUp() override
    {
        mGen = RisVid::gdRisVidGen;
        mPers = RisVid::gdRisVidPers;
        mIni = FunVarie::gsFileIni;
        mParam = mainPakrel::gsParamPrg;
        Windll::ImpostaMetriche(schermo(1024, 768));
        ASSERT_TRUE(mCartella.isValid());
        const QString ini = mCartella.filePath(QStringLiteral("tolvek.ini"));
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Risoluzione Video]\r\nfrmProva=2\r\nordini-K1=1,7\r\nVuota=-2\r\nSpenta=-1\r\n");
        f.close();
        FunVarie::gsFileIni = ini;
        mainPakrel::gsParamPrg = QStringLiteral("ordini");
    }
    void TearDown() override
    {
        RisVid::gdRisVidGen = mGen;
        RisVid::gdRisVidPers = mPers;
        FunVarie::gsFileIni = mIni;
        mainPakrel::gsParamPrg = mParam;
        Windll::ImpostaMetriche(std::nullopt);
    }
    QTemporaryDir mCartella;

private:
    double mGen = 0, mPers = 0;
    QString mIni, mParam;
};

struct CasoFattore {
    const char* nome;
    double generale, pers;
    const char* chiave;   // osRisVidKey
    const char* keySec;   // osKeySec
    double richiesto;     // the factor argument
    int barraSotto;       // pixels of a bottom panel
    QRect finestra;       // position and size before scaling
    double atteso;
};

class FattoreDeciso : public Scala, public ::testing::WithParamInterface<CasoFattore> {};

TEST_P(FattoreDeciso, AsConfiguredAndKeptOnTheScreen)
{
    const CasoFattore c = GetParam();
    RisVid::gdRisVidGen = c.generale;
    RisVid::gdRisVidPers = c.pers;
    Windll::ImpostaMetriche(schermo(1024, 768, c.barraSotto));
    FinestraScala f;
    f.setGeometry(c.finestra);
    f.osRisVidKey = QString::fromLatin1(c.chiave);
    f.osKeySec = QString::fromLatin1(c.keySec);
    f.odRisVidVal = 99;
    double fattore = c.richiesto;
    const double risultato = RisVid::AdattaRisVid(&f, false, fattore);
    EXPECT_NEAR(risultato, c.atteso, 1e-9);
    EXPECT_NEAR(f.odRisVidVal, c.atteso, 1e-9);
    // Scaled by it (nothing at all for 1).
    EXPECT_EQ(f.size(), QSize(qRound(c.finestra.width() * c.atteso), qRound(c.finestra.height() * c.atteso)));
    EXPECT_EQ(f.pos(), c.finestra.topLeft()); // the position is never changed
}

INSTANTIATE_TEST_SUITE_P(
    Casi, FattoreDeciso,
    ::testing::Values(
        CasoFattore{"GeneraleSpento", -1, 0, "", "", -2, 0, {0, 0, 400, 300}, 1},
        CasoFattore{"GeneralePositivo", 1.5, 0, "", "", -2, 0, {0, 0, 400, 300}, 1.5},
        CasoFattore{"GeneraleZeroCalcolato", 0, 0, "", "", -2, 0, {0, 0, 400, 300}, 1.28},
        CasoFattore{"ChiaveDellaFinestra", -2, 1.2, "frmProva", "", -2, 0, {0, 0, 400, 300}, 2},
        CasoFattore{"ChiaveMancantePersBase", -2, 1.2, "Altra", "", -2, 0, {0, 0, 400, 300}, 1.2},
        CasoFattore{"ChiaveMenoDuePersBase", -2, 1.1, "Vuota", "", -2, 0, {0, 0, 400, 300}, 1.1},
        CasoFattore{"ChiaveSpenta", -2, 1.2, "Spenta", "", -2, 0, {0, 0, 400, 300}, 1},
        CasoFattore{"ChiaveDaParametroEKeySec", -2, 1.2, "", "K1", -2, 0, {0, 0, 400, 300}, 1.7},
        CasoFattore{"PersBaseZeroCalcolato", -2, 0, "Altra", "", -2, 0, {0, 0, 400, 300}, 1.28},
        CasoFattore{"FattoreDato", 0, 0, "", "", 1.3, 0, {0, 0, 400, 300}, 1.3},
        CasoFattore{"FattoreMenoUno", 2, 0, "", "", -1, 0, {0, 0, 400, 300}, 1},
        // A configured factor is limited by a bottom panel only, in height.
        CasoFattore{"ConfiguratoSopraLaBarra", 3, 0, "", "", -2, 40, {0, 0, 500, 300}, 728.0 / 300},
        CasoFattore{"ConfiguratoSenzaBarraNonLimitato", 3, 0, "", "", -2, 0, {0, 0, 500, 300}, 3},
        // A computed factor is also limited by the screen's width.
        CasoFattore{"CalcolatoLimitatoInLarghezza", 0, 0, "", "", 0, 0, {24, 0, 900, 300}, 1024.0 / 924},
        CasoFattore{"CalcolatoLimitatoInAltezza", 0, 0, "", "", 0, 0, {0, 100, 300, 600}, 768.0 / 700}),
    [](const ::testing::TestParamInfo<CasoFattore>& i) { return std::string(i.param.nome); });

TEST_F(Scala, AWindowKeptOnTheScreenCountsItsTitleBar)
{
    // The window being loaded is not on screen yet; its bottom edge is the
    // one of its frame, which the program's windows on screen show.
    QWidget programma;
    programma.setGeometry(50, 50, 200, 100);
    programma.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&programma));
    const int testa = programma.geometry().top() - programma.frameGeometry().top();
    const int piede = programma.frameGeometry().bottom() - programma.geometry().bottom();
    ASSERT_GT(testa + piede, 0);

    Windll::ImpostaMetriche(schermo(1024, 768, 40));
    RisVid::gdRisVidGen = 3;
    FinestraScala f;
    f.setGeometry(0, 100, 400, 300);
    double fattore = -2;
    const double deciso = RisVid::AdattaRisVid(&f, false, fattore);
    // Frame from 100 - testa to 400 + piede, in twips as the usable height.
    EXPECT_NEAR(deciso, 728.0 / (400 + piede), 1e-9);
}

TEST_F(Scala, OnAnOldScreenNothingIsScaled)
{
    Windll::ImpostaMetriche(schermo(800, 600));
    RisVid::gdRisVidGen = 0;
    FinestraScala f;
    double fattore = -2;
    EXPECT_DOUBLE_EQ(RisVid::AdattaRisVid(&f, false, fattore), 1);
    EXPECT_EQ(f.size(), QSize(400, 300));
}

TEST_F(Scala, ComputeOnlyDecidesWithoutFittingOrScaling)
{
    RisVid::gdRisVidGen = 0;
    FinestraScala f;
    f.setGeometry(0, 0, 900, 300);
    double fattore = -2;
    EXPECT_DOUBLE_EQ(RisVid::AdattaRisVid(&f, true, fattore), 1.28);
    EXPECT_DOUBLE_EQ(fattore, 1.28);
    EXPECT_EQ(f.size(), QSize(900, 300));
}

TEST_F(Scala, TheMessageDialogFactorIsStoredBack)
{
    Windll::ImpostaMetriche(schermo(1024, 768, 40));
    FinestraScala f;
    f.setGeometry(0, 0, 300, 400);
    double fattore = 2; // the dialog's own factor, by reference
    RisVid::AdattaRisVid(&f, false, fattore);
    EXPECT_DOUBLE_EQ(fattore, 728.0 / 400);
}

// ---------------------------------------------------------------- scaling

TEST_F(Scala, ControlsMoveGrowAndTheirFontsScaleOnce)
{
    QWidget f;
    f.setGeometry(0, 0, 400, 300);
    QFont base = f.font();
    base.setPointSizeF(10);
    f.setFont(base);
    auto* etichetta = new QLabel(QStringLiteral("Cliente"), &f); // inherits the window's font
    etichetta->setGeometry(10, 20, 100, 20);
    auto* cornice = new QGroupBox(&f);
    cornice->setGeometry(100, 100, 200, 100);
    auto* dentro = new QLineEdit(cornice); // inside a frame: relative to it
    dentro->setGeometry(10, 30, 80, 20);
    QFont proprio = dentro->font();
    proprio.setPointSizeF(8);
    dentro->setFont(proprio);
    auto* barra = new QProgressBar(&f);
    barra->setGeometry(10, 250, 300, 20);

    RisVid::ScalaForm(&f, 2);
    EXPECT_EQ(f.size(), QSize(800, 600));
    EXPECT_DOUBLE_EQ(f.font().pointSizeF(), 20);
    EXPECT_EQ(etichetta->geometry(), QRect(20, 40, 200, 40));
    EXPECT_DOUBLE_EQ(etichetta->font().pointSizeF(), 20); // not 40
    EXPECT_EQ(cornice->geometry(), QRect(200, 200, 400, 200));
    EXPECT_EQ(dentro->geometry(), QRect(20, 60, 160, 40));
    EXPECT_DOUBLE_EQ(dentro->font().pointSizeF(), 16);
    EXPECT_EQ(barra->geometry(), QRect(20, 500, 600, 40));
    EXPECT_DOUBLE_EQ(barra->font().pointSizeF(), 10); // a progress bar keeps its font

    // Factor 1 or not positive: nothing.
    RisVid::ScalaForm(&f, 1);
    RisVid::ScalaForm(&f, 0);
    RisVid::ScalaForm(&f, -1);
    EXPECT_EQ(f.size(), QSize(800, 600));
}

TEST_F(Scala, AWindowWithAFixedBorderIsScaledToo)
{
    // A dialog with a fixed single border: its size is fixed, yet the
    // scaling must enlarge it with its controls, and it stays fixed.
    QWidget f;
    f.setFixedSize(400, 300);
    auto* pulsante = new QPushButton(QStringLiteral("&Ok"), &f);
    pulsante->setGeometry(300, 250, 90, 30);
    RisVid::ScalaForm(&f, 1.5);
    EXPECT_EQ(f.size(), QSize(600, 450));
    EXPECT_EQ(f.minimumSize(), QSize(600, 450));
    EXPECT_EQ(f.maximumSize(), QSize(600, 450));
    EXPECT_EQ(pulsante->geometry(), QRect(450, 375, 135, 45));

    // A window with only a minimum size keeps room for its scaled controls.
    QWidget g;
    g.setMinimumSize(200, 100);
    g.resize(400, 300);
    RisVid::ScalaForm(&g, 2);
    EXPECT_EQ(g.size(), QSize(800, 600));
    EXPECT_EQ(g.minimumSize(), QSize(400, 200));
}

TEST_F(Scala, TheControlListKeepsPositionsSizesOrFonts)
{
    QWidget f;
    f.setGeometry(0, 0, 400, 300);
    QFont base = f.font();
    base.setPointSizeF(10);
    f.setFont(base);
    QList<QPushButton*> pulsanti;
    for (int i = 0; i < 3; ++i) {
        auto* p = new QPushButton(QStringLiteral("P"), &f);
        Controlli::Imposta(p, QStringLiteral("ComEsegui"), i);
        p->setGeometry(10 + 100 * i, 10, 80, 30);
        pulsanti << p;
    }
    auto* quadro = new QLabel(&f);
    Controlli::Imposta(quadro, QStringLiteral("PicQuelbo"));
    quadro->setGeometry(50, 100, 100, 50);
    auto* testo = new QLineEdit(&f);
    Controlli::Imposta(testo, QStringLiteral("txt"), 4);
    testo->setGeometry(50, 200, 100, 20);

    const RisVid::ListaControlli lista{{QStringLiteral("picquelbo"), -1, RisVid::NonRidimensionare},
                                       {QStringLiteral("ComEsegui"), 1, RisVid::NonSpostare | RisVid::NonScalareFont},
                                       {QStringLiteral("txt"), 5, RisVid::NonSpostare}};
    RisVid::ScalaForm(&f, 2, lista);
    EXPECT_EQ(pulsanti[0]->geometry(), QRect(20, 20, 160, 60));
    EXPECT_EQ(pulsanti[1]->geometry(), QRect(110, 10, 160, 60)); // kept its place
    EXPECT_DOUBLE_EQ(pulsanti[1]->font().pointSizeF(), 10);       // and its font
    EXPECT_DOUBLE_EQ(pulsanti[2]->font().pointSizeF(), 20);
    EXPECT_EQ(quadro->geometry(), QRect(100, 200, 100, 50));     // moved, same size
    EXPECT_EQ(testo->geometry(), QRect(100, 400, 200, 40));      // another index: scaled
}

TEST_F(Scala, APictureAtItsOwnSizeAndLaidOutControls)
{
    QWidget f;
    f.setGeometry(0, 0, 400, 300);
    QPixmap immagine(16, 16);
    immagine.fill(Qt::red);
    auto* fisso = new QLabel(&f);
    fisso->setPixmap(immagine);
    fisso->setGeometry(10, 10, 16, 16);
    auto* stirato = new QLabel(&f);
    stirato->setPixmap(immagine);
    stirato->setScaledContents(true);
    stirato->setGeometry(40, 10, 16, 16);

    QWidget contenitore(&f);
    contenitore.setGeometry(0, 100, 200, 100);
    auto* layout = new QVBoxLayout(&contenitore);
    auto* riga = new QLineEdit(&contenitore);
    layout->addWidget(riga);
    QFont font = riga->font();
    font.setPointSizeF(9);
    riga->setFont(font);

    RisVid::ScalaForm(&f, 1.5);
    EXPECT_EQ(fisso->geometry(), QRect(10, 10, 16, 16));
    EXPECT_EQ(stirato->geometry(), QRect(60, 15, 24, 24));
    EXPECT_DOUBLE_EQ(riga->font().pointSizeF(), 13.5); // the layout places it; its font grows
    EXPECT_EQ(contenitore.geometry(), QRect(0, 150, 300, 150));
}

} // namespace
