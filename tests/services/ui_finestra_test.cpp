// The standard window: load steps, focus and error colours, and the keyboard
// handling as a user meets it (keys sent to the focused control).
#include "services/finestra.h"
#include "services/tastiera.h"
#include "ui_supporto.h"

#include "platform/utilglob_ui.h"
#include "services/finestra_controlli.h"
#include "services/modhtmlhelp.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

namespace {

using uitest::AmbienteUi;

class PaginaProva : public PaginaFramework {
public:
    QHash<int, QString> alt;
    QString TastoPremuto(int k) override { return alt.value(k); }
    void RecCorrSuTot(QString& c, QString& t) override
    {
        c = QStringLiteral("3");
        t = QStringLiteral("7");
    }
};

// The test window. The four line and text boxes are registered with indices 1 to 4, and those
// indices are what the txt_ handlers receive; the grid and the label are not registered. c sits
// inside the group box for the help test, and the label's object name is the one the colour test
// excludes.
class FinestraProva : public Finestra {
public:
    QStringList comandi;
    QLineEdit* a;
    QLineEdit* b;
    QPlainTextEdit* note;
    QTableWidget* griglia;
    QGroupBox* cornice;
    QLineEdit* c;
    QLabel* etichetta;

    FinestraProva()
    {
        setObjectName(QStringLiteral("frmProva"));
        setWindowTitle(QStringLiteral("Gestione Ordini"));
        // 400 x 300, which the screen factor test scales by 1.5 to 600 x 450.
        setGeometry(100, 100, 400, 300);
        a = new QLineEdit(this);
        a->setGeometry(10, 10, 100, 20);
        b = new QLineEdit(this);
        b->setGeometry(10, 40, 100, 20);
        note = new QPlainTextEdit(this);
        note->setGeometry(10, 70, 200, 60);
        griglia = new QTableWidget(2, 2, this);
        griglia->setGeometry(10, 140, 200, 80);
        cornice = new QGroupBox(QStringLiteral("Cornice"), this);
        cornice->setGeometry(220, 10, 160, 80);
        c = new QLineEdit(cornice);
        c->setGeometry(10, 30, 100, 20);
        etichetta = new QLabel(QStringLiteral("Etichetta"), this);
        etichetta->setObjectName(QStringLiteral("labUno"));
        etichetta->setGeometry(220, 100, 100, 20);
        RegistraTxt(1, a);
        RegistraTxt(2, b);
        RegistraTxt(3, note);
        RegistraTxt(4, c);
    }
    // Records each command the window is asked to run, in order, so the tests can compare the
    // whole sequence.
    void ButtonComando(const QString& chiave) override { comandi << chiave; }

    // The field handlers a window adds: codes in upper case in txt(2), a
    // look-up on F2 released in any field, the Delete key refused in txt(1).
    QList<std::pair<int, int>> rilasciati, premuti;
    void txt_KeyPress(int i, int& carattere) override
    {
        // Typing "a" then "1" in field 2 gives "A1"; the changed character is what gets inserted.
        if (i == 2)
            carattere = QChar(carattere).toUpper().unicode();
    }
    void txt_KeyDown(int i, int& codice, int) override
    {
        premuti << std::make_pair(i, codice);
        // Setting the code to 0 drops the key: Delete (46) in field 1 leaves the text unchanged,
        // and the key is still recorded first.
        if (i == 1 && codice == 46)
            codice = 0;
    }
    // Records key releases; F2 arrives as 113.
    void txt_KeyUp(int i, int codice, int) override { rilasciati << std::make_pair(i, codice); }
};

// Each test gets a shown, active window that has already been through InizioForm and then
// DopoLoadForm, in that order, so keys sent with QTest reach the focused control through the
// window's handling.
class FinestraStandard : public AmbienteUi {
protected:
    void SetUp() override
    {
        AmbienteUi::SetUp();
        // Focus and no-focus background colours that the colour tests compare against.
        CostAzienda::glColBackGotFocus = 0xFFFF80;
        CostAzienda::glColBackLostFocus = 0xFFFFFF;
        // InizioForm appends this to the caption: "Gestione Ordini - Mobilificio Dell'Orto".
        mainPakrel::gsDescAzie = QStringLiteral("Mobilificio Dell'Orto");
        f = std::make_unique<FinestraProva>();
        AziendaUtil::InizioForm(f.get(), {}, false, true, false);
        AziendaUtil::DopoLoadForm(f.get(), {}, false, false);
        f->show();
        QApplication::setActiveWindow(f.get());
        // An inactive window would not deliver key events to the focus widget, so the test stops
        // here instead of failing later for the wrong reason.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    }
    void TearDown() override
    {
        // The window goes first, then the help globals some tests set are cleared so that later
        // tests open nothing.
        f.reset();
        modHTMLHelp::gsFileHelpApp.clear();
        modHTMLHelp::gfApriUrl = nullptr;
        AmbienteUi::TearDown();
    }
    void fuoco(QWidget* w)
    {
        w->setFocus(Qt::TabFocusReason);
        // Lets the focus-in handling (colour and selection) run before the test checks it.
        QApplication::processEvents();
    }
    // A key as the user types it: at the control that has the focus.
    void tasto(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // With no focused control the key goes to the window itself.
        QWidget* bersaglio = QApplication::focusWidget() ? QApplication::focusWidget() : f.get();
        QTest::keyClick(bersaglio, k, m);
    }
    std::unique_ptr<FinestraProva> f;
};

// ---------------------------------------------------------------- colours

TEST_F(FinestraStandard, OnlyTheFocusedFieldShowsTheFocusColour)
{
    fuoco(f->a);
    EXPECT_EQ(UtilGlob::ColoreSfondo(f->a), 0xFFFF80);
    fuoco(f->b);
    EXPECT_EQ(UtilGlob::ColoreSfondo(f->b), 0xFFFF80);
    // The field that lost the focus goes back to the no-focus colour.
    EXPECT_EQ(UtilGlob::ColoreSfondo(f->a), 0xFFFFFF);
    // The text of the field that gets the focus is selected.
    f->c->setText(QStringLiteral("12345"));
    fuoco(f->c);
    EXPECT_EQ(f->c->selectedText(), QStringLiteral("12345"));
}

TEST_F(FinestraStandard, TheErrorColourWinsOverTheFocusColours)
{
    UtilGlob::ImpostaColoreSfondo(f->b, publicquelbo::glColErrore);
    fuoco(f->b);
    // Entering a field in error does not give it the focus colour.
    EXPECT_TRUE(UtilGlob::InErrore(f->b));
    fuoco(f->a);
    // Leaving it does not reset it to the no-focus colour either.
    EXPECT_TRUE(UtilGlob::InErrore(f->b));
    // Forced colouring (the order header) overwrites it.
    AziendaUtil::ColoreGotFocus(f->b, true);
    EXPECT_EQ(UtilGlob::ColoreSfondo(f->b), 0xFFFF80);
}

TEST_F(FinestraStandard, AForcedFocusColourStillLeavesAFieldFoundInErrorRed)
{
    // The order header forces the focus colour on entry; a check that marks
    // the field while it has the focus must still show when it is left.
    f->obColoreForzato = true;
    UtilGlob::ImpostaColoreSfondo(f->b, publicquelbo::glColErrore);
    fuoco(f->b);
    // With obColoreForzato the focus colour covers the error colour on entry.
    EXPECT_EQ(UtilGlob::ColoreSfondo(f->b), 0xFFFF80);
    UtilGlob::ImpostaColoreSfondo(f->b, publicquelbo::glColErrore);
    fuoco(f->a);
    // The error marked while the field had the focus shows again once it is left, and the field
    // entered gets the focus colour.
    EXPECT_TRUE(UtilGlob::InErrore(f->b));
    EXPECT_EQ(UtilGlob::ColoreSfondo(f->a), 0xFFFF80);
}

TEST_F(FinestraStandard, TheWindowColourReachesOnlyControlsInTheButtonFaceColour)
{
    // Colours taken before the change, so the checks do not depend on the defaults.
    const long testoPrima = UtilGlob::ColoreSfondo(f->a);
    const long etichettaPrima = UtilGlob::ColoreSfondo(f->etichetta);
    // 0: nothing changes.
    CostAzienda::glColBackForm = 0;
    AziendaUtil::InizioForm(f.get(), {}, false, true, false);
    EXPECT_EQ(UtilGlob::ColoreSfondo(f->etichetta), etichettaPrima);

    CostAzienda::glColBackForm = 0x00C0FF;
    // The last argument lists, comma-terminated, the object names of controls the window colour
    // must skip.
    AziendaUtil::InizioForm(f.get(), {}, false, true, false, QStringLiteral("labUno,"));
    EXPECT_EQ(UtilGlob::ColoreSfondo(f.get()), 0x00C0FF);
    // The group box has the button-face background, so it takes the window colour.
    EXPECT_EQ(UtilGlob::ColoreSfondo(f->cornice), 0x00C0FF);
    EXPECT_EQ(UtilGlob::ColoreSfondo(f->etichetta), etichettaPrima); // listed: left alone
    EXPECT_EQ(UtilGlob::ColoreSfondo(f->a), testoPrima);            // a text box: not button face
}

// ------------------------------------------------------------- load steps

TEST_F(FinestraStandard, TheCaptionNamesTheCompany)
{
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Gestione Ordini - Mobilificio Dell'Orto"));
    // TitoloForm joins its two texts with " - ".
    EXPECT_EQ(AziendaUtil::TitoloForm(QStringLiteral("Righe"), QStringLiteral("Ordine 12")),
              QStringLiteral("Righe - Ordine 12"));
}

TEST_F(FinestraStandard, TheReadOnlySwitchReachesTheFrameworks)
{
    struct Caso {
        const char* param;
        int atteso;
    };
    // "/RO" in any case and anywhere in the parameters gives 0 (read-only); no switch gives 1.
    for (const Caso c : {Caso{"/RO", 0}, Caso{"/M:1 /ro", 0}, Caso{"", 1}, Caso{"/P:ordini", 1}}) {
        FinestraProva g;
        PaginaProva testa, righe;
        g.ogComPag = &testa;
        g.ogLinPag = &righe;
        g.txtRiga = new QLineEdit(&g);
        g.osParam = QString::fromLatin1(c.param);
        // 5 is a value neither outcome produces, so each case shows that the value was written.
        g.oiAbilRW = 5;
        FlagPagine flag;
        flag.comPag = true;
        flag.linPag = true;
        // The third argument true asks for the read-only check; the list window below passes false
        // and keeps its value.
        AziendaUtil::InizioForm(&g, flag, true, true, false);
        EXPECT_EQ(g.oiAbilRW, c.atteso) << c.param;
        AziendaUtil::DopoLoadForm(&g, flag, false, false);
        // DopoLoadForm passes the window's value on to each page its flags name.
        EXPECT_EQ(testa.oiAbilRW, c.atteso) << c.param;
        EXPECT_EQ(righe.oiAbilRW, c.atteso) << c.param;
        EXPECT_EQ(g.txtRiga->text(), QStringLiteral("3 / 7"));
    }
    // A window that does not ask for the check keeps its value.
    FinestraProva lista;
    lista.osParam = QStringLiteral("/RO");
    lista.oiAbilRW = 1;
    AziendaUtil::InizioForm(&lista, {}, false, true, false);
    EXPECT_EQ(lista.oiAbilRW, 1);
}

TEST_F(FinestraStandard, TheScreenFactorGoesToTheFrameworksAndScalesTheWindow)
{
    RisVid::gdRisVidGen = 1.5;
    FinestraProva g;
    PaginaProva lista, griglia;
    g.ogLisPag = &lista;
    g.ogComlin = &griglia;
    FlagPagine flag;
    flag.lisPag = true;
    const QSize prima = g.size();
    AziendaUtil::InizioForm(&g, flag, false, true, true);
    EXPECT_DOUBLE_EQ(lista.ovLeggiPar(QStringLiteral("RisVid")).toDouble(), 1.5);
    // The grid framework gets the factor too, though no flag names it, and parameter names are
    // read without regard to case.
    EXPECT_DOUBLE_EQ(griglia.ovLeggiPar(QStringLiteral("risvid")).toDouble(), 1.5);
    // InizioForm only records the factor; the resize comes from DopoLoadForm with its last
    // argument true: 400 x 300 times 1.5 gives 600 x 450.
    EXPECT_EQ(g.size(), prima); // only decided so far
    AziendaUtil::DopoLoadForm(&g, flag, false, true);
    EXPECT_TRUE(lista.ovLeggiPar(QStringLiteral("RisVidFatta")).toBool());
    EXPECT_DOUBLE_EQ(g.odRisVidVal, 1.5);
    EXPECT_EQ(g.size(), QSize(600, 450));
}

TEST_F(FinestraStandard, SplashAndWindowStateFollowTheSettings)
{
    QStringList splash;
    int chiusure = 0;
    AziendaUtil::gfMostraSplash = [&](const QString& t) { splash << t; };
    AziendaUtil::gfChiudiSplash = [&] { ++chiusure; };
    UtilClient::gsStatoFinestra = QStringLiteral("2");
    FinestraProva g;
    AziendaUtil::InizioForm(&g, {}, false, false, false);
    // true keeps the splash open; the next call with false closes it, once.
    AziendaUtil::DopoLoadForm(&g, {}, true, false); // keeps the splash
    EXPECT_EQ(chiusure, 0);
    AziendaUtil::DopoLoadForm(&g, {}, false, false);
    EXPECT_EQ(chiusure, 1);
    // The splash text is "Caricamento maschera " followed by the window's caption.
    EXPECT_EQ(splash, QStringList{QStringLiteral("Caricamento maschera Gestione Ordini")});
    // A window state setting of "2" opens the window maximised.
    EXPECT_TRUE(g.windowState() & Qt::WindowMaximized);
    AziendaUtil::gfMostraSplash = nullptr;
    AziendaUtil::gfChiudiSplash = nullptr;
}

// ------------------------------------------------------------------ Enter

TEST_F(FinestraStandard, EnterMovesToTheNextFieldAndShiftEnterBack)
{
    fuoco(f->a);
    f->a->setText(QStringLiteral("abc"));
    tasto(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->b);
    // Enter only moves the focus; the field's text is untouched.
    EXPECT_EQ(f->a->text(), QStringLiteral("abc"));
    tasto(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), f->a);
}

TEST_F(FinestraStandard, EnterInAMultiLineBoxDependsOnItsSelection)
{
    f->note->setPlainText(QStringLiteral("prima riga"));
    // With the whole text selected, Enter leaves the box like any field.
    fuoco(f->note); // entering selects the whole text
    tasto(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->griglia);
    EXPECT_EQ(f->note->toPlainText(), QStringLiteral("prima riga"));

    fuoco(f->note);
    QTextCursor cursore = f->note->textCursor();
    // The caret at 5 with no selection: Enter stays in the box and inserts the line break there,
    // giving "prima\n riga".
    cursore.setPosition(5); // a click inside the text
    f->note->setTextCursor(cursore);
    tasto(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f->note);
    EXPECT_EQ(f->note->toPlainText(), QStringLiteral("prima\n riga"));
}

TEST_F(FinestraStandard, EnterInAGridIsLeftToTheGrid)
{
    fuoco(f->griglia);
    f->griglia->setCurrentCell(0, 0);
    tasto(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget()->window(), f.get());
    // Focus may be on the grid or on an editor inside it; either way it has not left the grid.
    EXPECT_TRUE(f->griglia->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == f->griglia);
}

// --------------------------------------------------------------- key codes

TEST(CodiciTasto, QtKeysBecomeTheProgramsKeyCodes)
{
    struct Caso {
        Qt::Key tasto;
        Qt::KeyboardModifiers modificatori;
        const char* testo;
        int codice;
        int shift;
    };
    const QList<Caso> casi{
        {Qt::Key_F1, Qt::NoModifier, "", 112, 0},        {Qt::Key_F12, Qt::NoModifier, "", 123, 0},
        {Qt::Key_Return, Qt::NoModifier, "\r", 13, 0},  {Qt::Key_Enter, Qt::KeypadModifier, "\r", 13, 0},
        {Qt::Key_Escape, Qt::NoModifier, "", 27, 0},    {Qt::Key_PageUp, Qt::AltModifier, "", 33, 4},
        {Qt::Key_PageDown, Qt::ControlModifier | Qt::AltModifier, "", 34, 6},
        {Qt::Key_Home, Qt::NoModifier, "", 36, 0},      {Qt::Key_Down, Qt::ShiftModifier, "", 40, 1},
        {Qt::Key_Delete, Qt::NoModifier, "", 46, 0},    {Qt::Key_A, Qt::ControlModifier, "", 65, 2},
        {Qt::Key_S, Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, "S", 83, 7},
        {Qt::Key_7, Qt::NoModifier, "7", 55, 0},        {Qt::Key_7, Qt::KeypadModifier, "7", 103, 0},
        {Qt::Key_Period, Qt::KeypadModifier, ".", 110, 0}, {Qt::Key_Comma, Qt::KeypadModifier, ",", 110, 0},
        {Qt::Key_Period, Qt::NoModifier, ".", 190, 0},  {Qt::Key_Comma, Qt::NoModifier, ",", 188, 0},
        {Qt::Key_Backslash, Qt::ControlModifier | Qt::AltModifier, "\\", 92, 6},
        {Qt::Key_Exclam, Qt::ShiftModifier, "!", 223, 1},
    };
    for (const Caso& c : casi) {
        // Built without a native scan code, so "!" falls back to 223 instead of the digit-row rule
        // of the next test.
        const QKeyEvent evento(QEvent::KeyPress, c.tasto, c.modificatori, QString::fromLatin1(c.testo));
        EXPECT_EQ(Tasti::CodiceTasto(&evento), c.codice) << c.tasto;
        EXPECT_EQ(Tasti::StatoShift(&evento), c.shift) << c.tasto;
    }
}

TEST(CodiciTasto, AShiftedDigitKeepsTheCodeOfItsKey)
{
    // Ctrl+Shift+1 on an Italian keyboard arrives as "!": the program's code
    // is the one of the key, 49, as the Ctrl keys of the menu expect (-49).
    // The digit row is recognised by its key (X11 and Wayland key codes
    // 10 to 19 are "1" to "9" and "0").
    struct Caso {
        Qt::Key tasto;
        quint32 scansione;
        const char* testo;
        int codice;
    };
    for (const Caso c : {Caso{Qt::Key_Exclam, 10, "!", 49}, Caso{Qt::Key_QuoteDbl, 11, "\"", 50},
                         Caso{Qt::Key_Equal, 19, "=", 48}, Caso{Qt::Key_Exclam, 0, "!", 223}}) {
        // Arguments after the modifiers are the native scan code, native virtual key and native
        // modifiers.
        const QKeyEvent evento(QEvent::KeyPress, c.tasto, Qt::ShiftModifier | Qt::ControlModifier, c.scansione, 0, 0,
                               QString::fromLatin1(c.testo));
        EXPECT_EQ(Tasti::CodiceTasto(&evento), c.codice) << c.scansione;
    }
    // The keypad keeps its own codes whatever its scan codes.
    const QKeyEvent tastierino(QEvent::KeyPress, Qt::Key_7, Qt::KeypadModifier, 16, 0, 0, QStringLiteral("7"));
    EXPECT_EQ(Tasti::CodiceTasto(&tastierino), 103);
}

// ---------------------------------------------------------- field handlers

TEST_F(FinestraStandard, TheFieldHandlersFollowTheWindowOnes)
{
    fuoco(f->b);
    tasto(Qt::Key_A);
    tasto(Qt::Key_1);
    EXPECT_EQ(f->b->text(), QStringLiteral("A1"));
    tasto(Qt::Key_F2);
    // F2 is handled on release, so txt_KeyUp of field 2 must have run.
    ASSERT_FALSE(f->rilasciati.isEmpty());
    EXPECT_EQ(f->rilasciati.last(), std::make_pair(2, 113));

    fuoco(f->a);
    f->a->setText(QStringLiteral("abc"));
    f->a->setCursorPosition(0);
    tasto(Qt::Key_Delete);
    EXPECT_EQ(f->a->text(), QStringLiteral("abc"));
    // The handler saw Delete and zeroed it, so QLineEdit did not delete anything.
    EXPECT_EQ(f->premuti.last(), std::make_pair(1, 46));
    // A key the window consumed never reaches the field's handler.
    const auto prima = f->premuti.size();
    tasto(Qt::Key_Return);
    // Return is taken by the window to move the focus, so txt_KeyDown of field 1 is not called.
    EXPECT_EQ(f->premuti.size(), prima);
    EXPECT_EQ(QApplication::focusWidget(), f->b);
}

// ------------------------------------------------------------- characters

TEST_F(FinestraStandard, TheKeypadPointTypesACommaWhenConfigured)
{
    struct Caso {
        const char* impostazione;
        Qt::KeyboardModifiers modificatori;
        const char* atteso;
    };
    for (const Caso c : {Caso{"S", Qt::KeypadModifier, "1,"}, Caso{"s", Qt::KeypadModifier, "1,"},
                         Caso{"S", Qt::NoModifier, "1."}, Caso{"N", Qt::KeypadModifier, "1."},
                         Caso{"", Qt::KeypadModifier, "1."}}) {
        // "S" in either case turns the keypad point into a comma; the main-row point and any other
        // setting keep the point.
        AziendaUtil::gsTastierinoVirgola = QString::fromLatin1(c.impostazione);
        fuoco(f->a);
        f->a->setText(QStringLiteral("1"));
        f->a->setCursorPosition(1);
        tasto(Qt::Key_Period, c.modificatori);
        EXPECT_EQ(f->a->text(), QString::fromLatin1(c.atteso)) << c.impostazione << int(c.modificatori);
    }
}

TEST_F(FinestraStandard, EscNeverReachesAControl)
{
    fuoco(f->a);
    f->a->setText(QStringLiteral("abc"));
    tasto(Qt::Key_Escape);
    EXPECT_EQ(f->a->text(), QStringLiteral("abc"));
    EXPECT_TRUE(f->isVisible());
    // 0 is the code of a dropped key.
    EXPECT_EQ(AziendaUtil::GestKeyPress(27), 0);
}

TEST_F(FinestraStandard, DialogsAndMainWindowsShareTheContract)
{
    class Dialogo : public FinestraDialogo {
    public:
        QLineEdit* campo = new QLineEdit(this);
        void Form_KeyDown(int& codice, int shift) override
        {
            // Setting the code to 0 keeps the base handling from also treating Enter as a move to
            // the next field.
            if (codice == 13 && shift == 0) { // this dialog confirms on Enter
                codice = 0;
                accept();
                return;
            }
            // Every other key takes the common handling, which drops Esc.
            FinestraDialogo::Form_KeyDown(codice, shift);
        }
    };
    Dialogo d;
    d.setWindowTitle(QStringLiteral("Competenza"));
    AziendaUtil::InizioForm(&d, {}, true, true, false);
    AziendaUtil::DopoLoadForm(&d, {}, false, false);
    d.show();
    QApplication::setActiveWindow(&d);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.campo->setFocus();
    QTest::keyClick(d.campo, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible()); // Esc is dropped
    QTest::keyClick(d.campo, Qt::Key_Return);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Accepted);

    FinestraPrincipale principale;
    principale.setWindowTitle(QStringLiteral("Righe"));
    AziendaUtil::InizioForm(&principale, {}, false, true, false);
    EXPECT_EQ(principale.windowTitle(), QStringLiteral("Righe - Mobilificio Dell'Orto"));
    // Di returns the same object for a main window.
    EXPECT_EQ(FinestraStd::Di(&principale), &principale);
}

// ----------------------------------------------------------------- Ctrl keys

TEST_F(FinestraStandard, CtrlKeysAreAnsweredByTheMenuFunction)
{
    QList<int> chiesti;
    // Gets the Ctrl key code, negated when Shift is held as well (Ctrl+Shift+B is -66). An answer
    // of 1 swallows the key, a text answer is inserted, and an empty answer leaves the key to the
    // control.
    AziendaUtil::gfTastiCtrl = [&chiesti](int codice) -> QVariant {
        chiesti << codice;
        if (codice == 65)
            return 1; // Ctrl+A swallowed
        if (codice == -66)
            return QStringLiteral("N  Dell'Orto  "); // Ctrl+Shift+B inserts a text
        if (codice == 68)
            return QStringLiteral("Dnota"); // Ctrl+D into the selection of a multi-line box
        return QString();
    };
    fuoco(f->a);
    f->a->setText(QStringLiteral("abc"));
    f->a->setCursorPosition(3);
    tasto(Qt::Key_A, Qt::ControlModifier);
    // QLineEdit's own Ctrl+A would select everything; no selection shows that the key was
    // swallowed.
    EXPECT_FALSE(f->a->hasSelectedText()); // select-all did not happen

    tasto(Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(f->a->text(), QStringLiteral("Dell'Orto"));

    f->note->setPlainText(QStringLiteral("uno due"));
    fuoco(f->note);
    QTextCursor cursore = f->note->textCursor();
    cursore.setPosition(4);
    cursore.setPosition(7, QTextCursor::KeepAnchor);
    f->note->setTextCursor(cursore);
    tasto(Qt::Key_D, Qt::ControlModifier);
    // "due" (positions 4 to 7) is replaced by "nota", again without the first character.
    EXPECT_EQ(f->note->toPlainText(), QStringLiteral("uno nota"));

    // Any other answer leaves the key to the control.
    fuoco(f->b);
    f->b->setText(QStringLiteral("xyz"));
    tasto(Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    // Every Ctrl key asked the function once, in order, including the one left to the control.
    EXPECT_EQ(chiesti, (QList<int>{65, -66, 68, -65}));
}

// ------------------------------------------------------------ find/replace

class TrovaSostituisci : public FinestraStandard {
protected:
    void SetUp() override
    {
        FinestraStandard::SetUp();
        AziendaUtil::gfInputBox = [this](const QString& prompt, const QString& predefinito) {
            richieste << prompt + QLatin1Char('|') + predefinito;
            return risposte.isEmpty() ? QString() : risposte.takeFirst();
        };
        AziendaUtil::gfMsgBox = [this](const QString& t) { messaggi << t; };
        fuoco(f->a);
        f->a->setText(QStringLiteral("uno due Uno tre"));
        f->a->setCursorPosition(0);
    }
    QStringList risposte, richieste, messaggi;
};

TEST_F(TrovaSostituisci, FindsForwardBackwardAndOnFromTheCaret)
{
    const Qt::KeyboardModifiers ca = Qt::ControlModifier | Qt::AltModifier;
    // Before any search Page Down does nothing.
    tasto(Qt::Key_PageDown, ca);
    EXPECT_TRUE(richieste.isEmpty());
    EXPECT_TRUE(messaggi.isEmpty());

    risposte << QStringLiteral("uno");
    tasto(Qt::Key_F, ca);
    EXPECT_EQ(f->a->selectionStart(), 0);
    EXPECT_EQ(f->a->selectedText(), QStringLiteral("uno"));
    // From the "uno" at 0, comparison without regard to case finds "Uno" at 8.
    tasto(Qt::Key_PageDown, ca); // next occurrence, without regard to case
    EXPECT_EQ(f->a->selectionStart(), 8);
    tasto(Qt::Key_PageDown, ca);
    EXPECT_EQ(messaggi, QStringList{QStringLiteral("Testo non trovato")});
    tasto(Qt::Key_PageUp, ca);
    // Page Up searches back from the current match to the "uno" at 0.
    EXPECT_EQ(f->a->selectionStart(), 0);

    // Ctrl+Alt+Shift+F: the last occurrence of the whole text; the previous
    // search text is offered.
    risposte << QStringLiteral("uno");
    tasto(Qt::Key_F, ca | Qt::ShiftModifier);
    EXPECT_EQ(f->a->selectionStart(), 8);
    EXPECT_EQ(richieste.last(), QStringLiteral("Stringa da cercare|uno"));

    // Exact comparison after Ctrl+Alt+Shift+"\".
    AziendaUtil::Stato().modoConfronto = 0;
    risposte << QStringLiteral("Uno");
    tasto(Qt::Key_F, ca);
    EXPECT_EQ(f->a->selectionStart(), 8);
    // An exact "Uno" is found at 8 and the field text is unchanged: searching only selects.
    EXPECT_EQ(f->a->text(), QStringLiteral("uno due Uno tre"));
}

TEST_F(TrovaSostituisci, ReplacesOneOccurrenceAtATime)
{
    const Qt::KeyboardModifiers ca = Qt::ControlModifier | Qt::AltModifier;
    risposte << QStringLiteral("xyz") << QStringLiteral("abc");
    tasto(Qt::Key_S, ca);
    // Both answers are taken even when the text is missing; otherwise the next press would search
    // for "abc".
    EXPECT_EQ(messaggi, QStringList{QStringLiteral("Testo non trovato")});
    EXPECT_EQ(f->a->text(), QStringLiteral("uno due Uno tre"));

    risposte << QStringLiteral("uno") << QStringLiteral("UNO");
    tasto(Qt::Key_S, ca);
    EXPECT_EQ(f->a->text(), QStringLiteral("UNO due Uno tre"));
    // The replacement is left selected.
    EXPECT_EQ(f->a->selectedText(), QStringLiteral("UNO"));
    // The selection is the search text: replaced at once, then the next one
    // is found (and only selected).
    risposte << QStringLiteral("due") << QStringLiteral("2");
    // Selects "due" (4 characters in, 3 long), which matches the search text.
    f->a->setSelection(4, 3);
    tasto(Qt::Key_S, ca);
    EXPECT_EQ(f->a->text(), QStringLiteral("UNO 2 Uno tre"));
    // The previous replacement is offered as the default.
    EXPECT_EQ(richieste.last(), QStringLiteral("Sostituire con|UNO"));
    // An empty answer stops without a change.
    const QString prima = f->a->text();
    // No answers remain, so the first prompt gets an empty text and the search stops there.
    tasto(Qt::Key_S, ca);
    EXPECT_EQ(f->a->text(), prima);
}

// ---------------------------------------------------------- function keys

TEST_F(FinestraStandard, FunctionKeysPressTheToolbarCommandsOfTheFramework)
{
    PaginaProva testa;
    // Alt+S (83) presses Salva and Alt+E (69) Elimina.
    testa.alt.insert(83, QStringLiteral("Salva"));
    testa.alt.insert(69, QStringLiteral("Elimina"));
    auto* barra = new QToolBar(f.get());
    for (const char* k : {"Salva", "Elimina", "Successivo"})
        barra->addAction(QString::fromLatin1(k))->setObjectName(QString::fromLatin1(k));
    barra->actions().at(1)->setEnabled(false);
    f->ogComPag = &testa;
    f->tolComPag = barra;
    f->oFlag.comPag = true;
    fuoco(f->a);
    tasto(Qt::Key_S, Qt::AltModifier);
    tasto(Qt::Key_E, Qt::AltModifier);     // disabled button: nothing
    // Alt+Page Down presses Successivo although alt has no entry for it.
    tasto(Qt::Key_PageDown, Qt::AltModifier);
    tasto(Qt::Key_Home, Qt::AltModifier);  // no "Inizio" button: nothing
    EXPECT_EQ(f->comandi, (QStringList{QStringLiteral("Salva"), QStringLiteral("Successivo")}));

    // A key the window chose a command for (F10 of the order header).
    int codice = 121;
    QString comando, alt = QStringLiteral("Salva");
    // The key already has its command in alt: Salva runs and the code is zeroed so the key goes no
    // further.
    AziendaUtil::GestTastiFunzione(codice, 0, f.get(), f->oFlag, comando, alt);
    EXPECT_EQ(f->comandi.last(), QStringLiteral("Salva"));
    EXPECT_EQ(codice, 0);
}

TEST_F(FinestraStandard, ArrowsPageTheLineAndListPages)
{
    PaginaProva righe;
    f->ogLinPag = &righe;
    f->oFlag.linPag = true;
    fuoco(f->a);
    tasto(Qt::Key_Down);
    tasto(Qt::Key_PageUp);
    // With the line page, Down runs "Successiva" and Page Up runs "PageUp".
    EXPECT_EQ(f->comandi, (QStringList{QStringLiteral("Successiva"), QStringLiteral("PageUp")}));
    // Not from a multi-line box whose text is partly selected.
    f->note->setPlainText(QStringLiteral("a\nb"));
    fuoco(f->note);
    QTextCursor cursore = f->note->textCursor();
    cursore.setPosition(1);
    f->note->setTextCursor(cursore);
    tasto(Qt::Key_Down);
    // The caret is inside the text, so Down stays in the box and no command is added.
    EXPECT_EQ(f->comandi.size(), 2);

    f->oFlag = {};
    f->oFlag.lisPag = true;
    PaginaProva lista;
    f->ogLisPag = &lista;
    fuoco(f->a);
    tasto(Qt::Key_Up);
    // With the list page, Up runs "Precedente".
    EXPECT_EQ(f->comandi.last(), QStringLiteral("Precedente"));
}

// ------------------------------------------------------------------- help

TEST_F(FinestraStandard, F1OpensTheTopicOfTheFieldItsFrameOrTheWindow)
{
    QTemporaryDir cartella;
    const QString file = QDir(cartella.path()).filePath(QStringLiteral("pakrel.chm"));
    // Pages are looked for in a folder named after the help file, beside it: here "pakrel".
    modHTMLHelp::gsFileHelpApp = file;
    QList<QUrl> aperti;
    // Records the address instead of opening it; answering true reports success.
    modHTMLHelp::gfApriUrl = [&aperti](const QUrl& u) {
        aperti << u;
        return true;
    };
    // Each context number becomes a page name, as in 35110.html.
    Controlli::ImpostaContestoHelp(f.get(), 35110);
    Controlli::ImpostaContestoHelp(f->cornice, 35200);
    Controlli::ImpostaContestoHelp(f->b, 35300);
    const QString pagine = QDir(cartella.path()).filePath(QStringLiteral("pakrel"));

    fuoco(f->c); // inside the frame
    tasto(Qt::Key_F1);
    fuoco(f->b); // its own number
    tasto(Qt::Key_F1);
    fuoco(f->a); // none: the window's
    tasto(Qt::Key_F1);
    // Ctrl+F1 opens index.html and Alt+F1 indice.html, whatever the field.
    tasto(Qt::Key_F1, Qt::ControlModifier);
    tasto(Qt::Key_F1, Qt::AltModifier);
    ASSERT_EQ(aperti.size(), 5);
    EXPECT_EQ(aperti[0], QUrl::fromLocalFile(pagine + QStringLiteral("/35200.html")));
    EXPECT_EQ(aperti[1], QUrl::fromLocalFile(pagine + QStringLiteral("/35300.html")));
    EXPECT_EQ(aperti[2], QUrl::fromLocalFile(pagine + QStringLiteral("/35110.html")));
    EXPECT_EQ(aperti[3], QUrl::fromLocalFile(pagine + QStringLiteral("/index.html")));
    // Compared as a local path, the fifth address.
    EXPECT_EQ(aperti[4].toLocalFile(), pagine + QStringLiteral("/indice.html"));
}

TEST_F(FinestraStandard, AHelpFileWithAnotherExtensionNeedsItsTwin)
{
    QTemporaryDir cartella;
    modHTMLHelp::gsFileHelpApp = QDir(cartella.path()).filePath(QStringLiteral("pakrel.hlp"));
    int aperture = 0;
    modHTMLHelp::gfApriUrl = [&aperture](const QUrl&) {
        ++aperture;
        return true;
    };
    int codice = 112;
    // Without the pages folder nothing opens and the code stays 112, so other handling still sees
    // F1.
    EXPECT_FALSE(modHTMLHelp::MostraHelp(codice, 0, f.get()));
    EXPECT_EQ(codice, 112); // the key goes on
    EXPECT_TRUE(QDir(cartella.path()).mkdir(QStringLiteral("pakrel")));
    // Once the folder exists the help file is reported with the .chm extension, though no .chm
    // file exists.
    EXPECT_EQ(modHTMLHelp::FileHelp(), QDir(cartella.path()).filePath(QStringLiteral("pakrel.chm")));
    EXPECT_TRUE(modHTMLHelp::MostraHelp(codice, 0, f.get()));
    // Shown help zeroes the key.
    EXPECT_EQ(codice, 0);
    EXPECT_EQ(aperture, 1);
    modHTMLHelp::gsFileHelpApp.clear();
    // With no help file set there is no help file name.
    EXPECT_EQ(modHTMLHelp::FileHelp(), QString());
}

} // namespace
