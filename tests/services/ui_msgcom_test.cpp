// The message dialog: answers from the keyboard and the mouse, a close
// without a choice, a second call while one is open, the layout rules and
// the error report.
#include "services/frmmsgcom.h"
#include "ui_supporto.h"

#include "platform/erroredb.h"
#include "services/windll.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <stdexcept>

namespace {

using uitest::AmbienteUi;

// Shares AmbienteUi's setup unchanged; the parameterised suite below also derives from it.
class MsgCom : public AmbienteUi {};

// Sends a key to the control that has the focus in the dialog.
void premi(FrmMsgComFinestra& f, Qt::Key tasto)
{
    // Falls back to the dialog itself when no control holds the focus, so the key never goes to a
    // null widget.
    QWidget* bersaglio = f.focusWidget() ? f.focusWidget() : &f;
    QTest::keyClick(bersaglio, tasto);
}

// One row of the key table; its name also becomes the name of the generated test.
struct CasoTasto {
    const char* nome;
    int pulsanti;      // 1, 2 or 3
    int comDefault;    // piComDefault
    Qt::Key tasto;
    int atteso;        // result
};

// Runs each CasoTasto as its own test inside the MsgCom environment.
class MsgComTasti : public MsgCom, public ::testing::WithParamInterface<CasoTasto> {};

TEST_P(MsgComTasti, TheKeyChoosesTheButton)
{
    const CasoTasto c = GetParam();
    // The callback runs while the dialog is open and presses the key; the button that key chooses
    // is what msgCom returns.
    frmMsgCom::RispostaAutomatica risposta([&c](FrmMsgComFinestra& f) { premi(f, c.tasto); });
    // Buttons two and three exist only when the count asks for them; std::nullopt leaves a button
    // out.
    const std::optional<QString> due = c.pulsanti >= 2 ? std::optional<QString>(QStringLiteral("&No")) : std::nullopt;
    const std::optional<QString> tre = c.pulsanti >= 3 ? std::optional<QString>(QStringLiteral("&Annulla")) : std::nullopt;
    const int r = frmMsgCom::msgCom(QStringLiteral("Confermi?"), QStringLiteral("&Si"), due, tre, std::nullopt, 80,
                                    false, 600, std::nullopt, c.comDefault);
    EXPECT_EQ(r, c.atteso);
}

// Return presses the focused button, Escape with two buttons always answers 2 whichever button has
// the focus, and Space presses the focused button like a click.
INSTANTIATE_TEST_SUITE_P(
    Casi, MsgComTasti,
    ::testing::Values(CasoTasto{"UnPulsanteInvio", 1, 1, Qt::Key_Return, 1},
                      CasoTasto{"DuePulsantiInvio", 2, 1, Qt::Key_Return, 1},
                      CasoTasto{"DuePulsantiEsc", 2, 1, Qt::Key_Escape, 2},
                      CasoTasto{"DuePulsantiEscConFuocoSulSecondo", 2, 2, Qt::Key_Escape, 2},
                      CasoTasto{"TrePulsantiFuocoSulTerzoInvio", 3, 3, Qt::Key_Return, 3},
                      CasoTasto{"TrePulsantiFuocoSulSecondoInvio", 3, 2, Qt::Key_Return, 2},
                      CasoTasto{"TrePulsantiSpazioSulSecondo", 3, 2, Qt::Key_Space, 2}),
    [](const ::testing::TestParamInfo<CasoTasto>& i) { return std::string(i.param.nome); });

TEST_F(MsgCom, EscWithOneOrThreeButtonsDoesNothing)
{
    // With one or three buttons Escape must leave the dialog open; the callback then clicks button
    // 1 so that the call ends and returns 1.
    for (int pulsanti : {1, 3}) {
        bool ancoraAperto = false;
        frmMsgCom::RispostaAutomatica risposta([&ancoraAperto](FrmMsgComFinestra& f) {
            premi(f, Qt::Key_Escape);
            // Visibility right after Escape tells whether the key closed the dialog.
            ancoraAperto = f.isVisible();
            f.ComEsegui.at(0)->click();
        });
        const std::optional<QString> due = pulsanti == 3 ? std::optional<QString>(QStringLiteral("B")) : std::nullopt;
        const std::optional<QString> tre = pulsanti == 3 ? std::optional<QString>(QStringLiteral("C")) : std::nullopt;
        EXPECT_EQ(frmMsgCom::msgCom(QStringLiteral("Testo"), QStringLiteral("A"), due, tre), 1) << pulsanti;
        EXPECT_TRUE(ancoraAperto) << pulsanti;
    }
}

TEST_F(MsgCom, DefaultAndCancelButtonsFollowTheButtonCount)
{
    struct Caso {
        int pulsanti, predefinito, annulla;
    };
    // One button: default 1 and no cancel; two: default 1 and cancel 2; three: neither, so both
    // read 0.
    for (const Caso c : {Caso{1, 1, 0}, Caso{2, 1, 2}, Caso{3, 0, 0}}) {
        int predefinito = -1, annulla = -1;
        bool pulsanteDefaultQt = false;
        frmMsgCom::RispostaAutomatica risposta([&](FrmMsgComFinestra& f) {
            predefinito = f.PulsanteDefault();
            annulla = f.PulsanteAnnulla();
            pulsanteDefaultQt = f.ComEsegui.at(0)->isDefault();
            f.ComEsegui.at(0)->click();
        });
        const std::optional<QString> due = c.pulsanti >= 2 ? std::optional<QString>(QStringLiteral("B")) : std::nullopt;
        const std::optional<QString> tre = c.pulsanti >= 3 ? std::optional<QString>(QStringLiteral("C")) : std::nullopt;
        frmMsgCom::msgCom(QStringLiteral("Testo"), QStringLiteral("A"), due, tre);
        EXPECT_EQ(predefinito, c.predefinito) << c.pulsanti;
        EXPECT_EQ(annulla, c.annulla) << c.pulsanti;
        // With three buttons Qt lends the default to the focused button, as
        // Enter on a focused button presses it.
        if (c.pulsanti < 3) {
            EXPECT_TRUE(pulsanteDefaultQt) << c.pulsanti;
        }
    }
}

TEST_F(MsgCom, ClosingWithoutAButtonIsNeverTheAffirmativeAnswer)
{
    struct Caso {
        int pulsanti, atteso;
    };
    // A close without a button gives NessunaScelta with one or three buttons and the cancel answer
    // 2 with two, never the affirmative 1.
    for (const Caso c : {Caso{1, frmMsgCom::NessunaScelta}, Caso{2, 2}, Caso{3, frmMsgCom::NessunaScelta}}) {
        frmMsgCom::RispostaAutomatica risposta(0); // closed by the window manager
        const std::optional<QString> due = c.pulsanti >= 2 ? std::optional<QString>(QStringLiteral("&No")) : std::nullopt;
        const std::optional<QString> tre = c.pulsanti >= 3 ? std::optional<QString>(QStringLiteral("&Annulla")) : std::nullopt;
        EXPECT_EQ(frmMsgCom::msgCom(QStringLiteral("Cancello l'ordine?"), QStringLiteral("&Si"), due, tre), c.atteso)
            << c.pulsanti;
    }
}

TEST_F(MsgCom, ASecondCallWhileOneIsOpenReturnsZeroAndShowsNothing)
{
    int secondo = -1;
    bool apertoDurante = false;
    QStringList testiInterni;
    // Inside the first dialog, a second msgCom returns 0 at once; the callback then closes the
    // first dialog with its only button.
    frmMsgCom::RispostaAutomatica risposta([&](FrmMsgComFinestra& f) {
        apertoDurante = frmMsgCom::Aperto();
        secondo = frmMsgCom::msgCom(QStringLiteral("Secondo"), QStringLiteral("&Ok"));
        f.ComEsegui.at(0)->click();
    });
    EXPECT_EQ(frmMsgCom::msgCom(QStringLiteral("Primo"), QStringLiteral("&Ok")), 1);
    EXPECT_TRUE(apertoDurante);
    EXPECT_EQ(secondo, 0);
    // Testi lists the texts of the dialogs actually shown, so only Primo appears.
    EXPECT_EQ(risposta.Testi(), QStringList{QStringLiteral("Primo")});
    // The open flag clears once the first dialog has closed.
    EXPECT_FALSE(frmMsgCom::Aperto());
}

TEST_F(MsgCom, TheNormalPointerShowsWhileTheDialogIsOpen)
{
    // A wait cursor is active before the call; the arrow must show during the dialog and the wait
    // cursor must be back afterwards.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Qt::CursorShape durante = Qt::BlankCursor;
    frmMsgCom::RispostaAutomatica risposta([&durante](FrmMsgComFinestra& f) {
        durante = QApplication::overrideCursor()->shape();
        f.ComEsegui.at(0)->click();
    });
    frmMsgCom::msgCom(QStringLiteral("Attendere"), QStringLiteral("&Ok"));
    EXPECT_EQ(durante, Qt::ArrowCursor);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Removes the test's own override cursor.
    QApplication::restoreOverrideCursor();
}

TEST_F(MsgCom, TheMouseClickReturnsThatButton)
{
    frmMsgCom::RispostaAutomatica risposta([](FrmMsgComFinestra& f) {
        // A real mouse click on the second button answers 2.
        QTest::mouseClick(f.ComEsegui.at(1), Qt::LeftButton);
    });
    EXPECT_EQ(frmMsgCom::msgCom(QStringLiteral("Scegli"), QStringLiteral("Uno"), QStringLiteral("Due"),
                                QStringLiteral("Tre")),
              2);
}

// --------------------------------------------------------------- layout

FrmMsgComFinestra::Disposizione disposizione(const QString& testo, int pulsanti, bool sempreTxt = false,
                                             std::optional<int> larghezzaCom = std::nullopt,
                                             QString* didascalia1 = nullptr, QRect* geometriaCom2 = nullptr)
{
    // Opens a dialog with the given text and button count, copies its layout and, when asked, the
    // first caption and the second button's pixel geometry, then clicks button 1 to close it.
    FrmMsgComFinestra::Disposizione d;
    frmMsgCom::RispostaAutomatica risposta([&](FrmMsgComFinestra& f) {
        d = f.Layout();
        if (didascalia1)
            *didascalia1 = f.ComEsegui.at(0)->text();
        // The second geometry is read only when that button exists.
        if (geometriaCom2 && f.ComEsegui.size() > 1)
            *geometriaCom2 = f.ComEsegui.at(1)->geometry();
        f.ComEsegui.at(0)->click();
    });
    const std::optional<QString> due = pulsanti >= 2 ? std::optional<QString>(QStringLiteral("&No")) : std::nullopt;
    const std::optional<QString> tre = pulsanti >= 3 ? std::optional<QString>(QStringLiteral("&Annulla")) : std::nullopt;
    frmMsgCom::msgCom(testo, QStringLiteral("&Si"), due, tre, std::nullopt, 80, false, 600, std::nullopt, 1,
                      larghezzaCom, sempreTxt);
    return d;
}

TEST_F(MsgCom, AShortTextTakesTheWidthOfTheButtons)
{
    struct Caso {
        int pulsanti;
        double larghezza;
        QList<double> sinistre;
    };
    // Each button takes 1515 plus a 400 gap, so one button gives 1915 and three give 5745; the
    // first left edge is half a gap, 200, and each next one is 1915 further: 2115, 4030.
    for (const Caso& c : {Caso{1, 1915, {200}}, Caso{2, 3830, {200, 2115}}, Caso{3, 5745, {200, 2115, 4030}}}) {
        const auto d = disposizione(QStringLiteral("Ok"), c.pulsanti);
        EXPECT_DOUBLE_EQ(d.larghezza, c.larghezza) << c.pulsanti;
        EXPECT_EQ(d.comSinistra, c.sinistre) << c.pulsanti;
        EXPECT_DOUBLE_EQ(d.intervallo, 400);
        EXPECT_FALSE(d.casellaTesto);
    }
}

TEST_F(MsgCom, TheButtonsAreSpreadUnderATextWiderThanThem)
{
    const QString testo = QStringLiteral("Il documento è bloccato da un altro utente: riprovare più tardi, grazie");
    const auto d = disposizione(testo, 2);
    // The window follows the text plus the side margin...
    EXPECT_DOUBLE_EQ(d.larghezza, d.labLarghezza + 600);
    EXPECT_GT(d.larghezza, 3830);
    // ...the label is centred and the row of buttons has half a gap each side.
    EXPECT_DOUBLE_EQ(d.labSinistra, std::trunc((d.larghezza - d.labLarghezza) / 2));
    // Two 1515 buttons leave the rest of the width as two gaps, g = trunc((width - 3030) / 2):
    // half a gap before the first button and a whole one between the two.
    const double g = std::trunc((d.larghezza - 2 * 1515) / 2);
    EXPECT_DOUBLE_EQ(d.intervallo, g);
    EXPECT_EQ(d.comSinistra, (QList<double>{std::trunc(g / 2), std::trunc(g / 2) + 1515 + g}));
    // The buttons sit 290 below the label, and the window ends 435, the button height, plus 150
    // below their top.
    EXPECT_DOUBLE_EQ(d.comAlto, d.labAlto + d.labAltezza + 290);
    EXPECT_DOUBLE_EQ(d.altezza, d.comAlto + 435 + 150);
}

TEST_F(MsgCom, ATextWiderThanTheWindowWrapsInsideTheWholeWidth)
{
    QString testo;
    for (int i = 0; i < 40; ++i)
        testo += QStringLiteral("parola%1 ").arg(i);
    const auto d = disposizione(testo, 1);
    // 1024 pixels at 15 units a pixel, 80 percent of it: 12288.
    const double larghezza = 1024 * 15 * 80 / 100.0; // 80 % of the screen
    EXPECT_DOUBLE_EQ(d.larghezza, larghezza);
    EXPECT_TRUE(d.labACapo);
    EXPECT_DOUBLE_EQ(d.labLarghezza, larghezza);
    EXPECT_DOUBLE_EQ(d.labSinistra, 0);
    EXPECT_FALSE(d.casellaTesto);
    EXPECT_GT(d.labAltezza, 2 * 200.0); // grew downwards
}

TEST_F(MsgCom, ATextTallerThanTheScreenScrollsAboveTheButtons)
{
    Windll::ImpostaMetriche(uitest::Schermo(1024, 768, 40)); // a 40-pixel panel at the bottom
    QString testo;
    for (int i = 0; i < 200; ++i)
        testo += QStringLiteral("riga %1\n").arg(i);
    // With the last argument true even a single line goes into the scrolling box, so both cases
    // must give the same layout.
    for (bool sempre : {false, true}) {
        const auto d = disposizione(sempre ? QStringLiteral("Una riga") : testo, 2, sempre);
        EXPECT_TRUE(d.casellaTesto) << sempre;
        EXPECT_DOUBLE_EQ(d.altezza, 728 * 15) << sempre; // the usable height above the panel
        // 728 usable pixels are 10920 units; the buttons end 435 above the bottom and sit 290
        // below the box, which starts at 120, so comAlto is 10195.
        EXPECT_DOUBLE_EQ(d.comAlto, 728 * 15 - 435 - 290) << sempre;
        EXPECT_DOUBLE_EQ(d.txtAlto, 120);
        EXPECT_DOUBLE_EQ(d.txtAltezza, d.comAlto - 120 - 290);
        EXPECT_DOUBLE_EQ(d.txtSinistra, 0);
    }
}

TEST_F(MsgCom, TheScrollingDialogWithItsTitleBarEndsAboveTheBottomPanel)
{
    // The usable height is the height of the whole window, title bar and
    // borders included: the buttons must not end under the panel.
    Windll::ImpostaMetriche(uitest::Schermo(1024, 768, 40));
    // Its frame shows the title bar and border sizes this platform adds to a window, which the
    // dialog has to subtract.
    QWidget programma; // a window of the program on screen: its frame is known
    programma.setGeometry(50, 50, 200, 100);
    programma.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&programma));
    const QMargins bordo(programma.geometry().left() - programma.frameGeometry().left(),
                         programma.geometry().top() - programma.frameGeometry().top(),
                         programma.frameGeometry().right() - programma.geometry().right(),
                         programma.frameGeometry().bottom() - programma.geometry().bottom());
    // A window with no frame would make the two expected heights the same and prove nothing.
    ASSERT_FALSE(bordo.isNull());
    QRect cornice;
    FrmMsgComFinestra::Disposizione d;
    frmMsgCom::RispostaAutomatica risposta([&](FrmMsgComFinestra& f) {
        d = f.Layout();
        cornice = f.frameGeometry();
        f.ComEsegui.at(0)->click();
    });
    frmMsgCom::msgCom(QStringLiteral("Una riga"), QStringLiteral("&Ok"), std::nullopt, std::nullopt, std::nullopt, 80,
                      false, 600, std::nullopt, 1, std::nullopt, true);
    ASSERT_TRUE(d.casellaTesto);
    // Frame top plus bottom converted to units and taken from the 10920 units above the panel.
    const double testa = (bordo.top() + bordo.bottom()) * 15.0;
    EXPECT_DOUBLE_EQ(d.altezza, 728 * 15 - testa);
    EXPECT_DOUBLE_EQ(d.comAlto, 728 * 15 - testa - 435 - 290);
    // With the frame included, the window fills exactly the 728 usable pixels.
    EXPECT_EQ(cornice.height(), 728);
    // Centred on the screen as a whole window.
    EXPECT_EQ(cornice.top(), (768 - 728) / 2);
}

TEST_F(MsgCom, TwipsBecomePixelsAtTheWidgets)
{
    QRect secondo;
    QString didascalia;
    // With a button width of 1800, the second button starts at 200 + 1800 + 400 = 2400 units, 160
    // pixels, and measures 1800/15 = 120 by 435/15 = 29 pixels.
    const auto d = disposizione(QStringLiteral("Ok"), 2, false, 1800, &didascalia, &secondo);
    EXPECT_EQ(didascalia, QStringLiteral("&Si"));
    EXPECT_DOUBLE_EQ(d.comLarghezza, 1800);
    // The gap stays 400 with a wider button: 2 × 2200 = 4400.
    EXPECT_DOUBLE_EQ(d.larghezza, 2 * (1800 + 400));
    EXPECT_EQ(secondo, QRect(qRound((200 + 1800 + 400) / 15.0), qRound(d.comAlto / 15.0), 120, 29));
}

TEST_F(MsgCom, TheDialogTakesItsOwnScaleFactor)
{
    // A factor of 2 doubles the button width from 1515 to 3030 and its height from 435 to 870, but
    // the width adds an unscaled 400 gap: 3430.
    RisVid::gdRisVidMsgCom = 2;
    const auto d = disposizione(QStringLiteral("Ok"), 1);
    EXPECT_DOUBLE_EQ(d.comLarghezza, 3030);
    EXPECT_DOUBLE_EQ(d.comAltezza, 870);
    EXPECT_DOUBLE_EQ(d.labAlto, 360);
    EXPECT_DOUBLE_EQ(d.larghezza, 3430);
}

// --------------------------------------------------------------- errors

TEST_F(MsgCom, TheErrorReportNamesNumberDescriptionAndSource)
{
    // An automatic answer of 1, which the first call returns; Testi collects the text of each of
    // the three reports.
    frmMsgCom::RispostaAutomatica risposta(1);
    EXPECT_EQ(frmMsgCom::MsgErrfrm(QStringLiteral("Disco pieno"), 61L, QStringLiteral("Salvataggio: "),
                                   QStringLiteral(" (riprovare)")),
              1);
    try {
        throw ErroreDb(3022, QStringLiteral("UNIQUE"), QStringLiteral("Inserimento ordine"));
    } catch (...) {
        // Called with no arguments inside the catch, it builds its text from the exception being
        // handled: number 3022 and the source Inserimento ordine.
        frmMsgCom::MsgErrfrm();
    }
    try {
        throw std::runtime_error("guasto");
    } catch (...) {
        // A standard exception carries no number, so 5 is passed in; its what() text becomes the
        // description.
        frmMsgCom::MsgErrfrm(std::nullopt, 5L);
    }
    ASSERT_EQ(risposta.Testi().size(), 3);
    EXPECT_EQ(risposta.Testi().at(0), QStringLiteral("Salvataggio: Errore(61): Disco pieno (riprovare)"));
    EXPECT_TRUE(risposta.Testi().at(1).startsWith(QStringLiteral("Errore(3022): ")));
    EXPECT_TRUE(risposta.Testi().at(1).endsWith(QStringLiteral(" - Inserimento ordine")));
    // An error without a source leaves the " - " out.
    EXPECT_EQ(risposta.Testi().at(2), QStringLiteral("Errore(5): guasto"));
}

} // namespace
