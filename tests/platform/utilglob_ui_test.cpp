/*
 * Exercises the UtilGlob widget helpers under GoogleTest. The helpers convert BGR longs to and
 * from QColor, use a background colour as an error mark, read controls as numbers or SQL text, and
 * reformat a field when it is entered and left. They also select combo items, check ranges and
 * dates, show forms modally, give focus and read a font dialog. Widgets live on the stack or under
 * a parent that owns them, so each test cleans up after itself. The error state is carried only by
 * the background colour: EsciCampo sets and clears it, InErrore reads it, and CercaCampoErrato
 * scans a window for it.
 */
#include "platform/utilglob_ui.h"
#include "runtime/stato.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace UtilGlob;

namespace {

// Test literals are converted as UTF-8, so expected and entered text take the same path as the
// widget text.
QString S(const char* t) { return QString::fromUtf8(t); }

// The parent owns the box. The 'indice' property is what CercaCampoErrato reports as the index; a
// box made without it reports -1.
QLineEdit* casella(QWidget* padre, const char* nome, int indice)
{
    auto* e = new QLineEdit(padre);
    e->setObjectName(S(nome));
    e->setProperty("indice", indice);
    return e;
}

} // namespace

TEST(UtilGlobUi, LongColoursAreBgr)
{
    struct Caso { long bgr; QColor colore; };
    // Each pair is checked in both directions. Red sits in the lowest byte, so 255 is pure red and
    // 0x123456 gives red 0x56, green 0x34 and blue 0x12.
    const Caso casi[] = {
        {255, QColor(255, 0, 0)},            {0xFF0000, QColor(0, 0, 255)},
        {16777088, QColor(0x80, 0xFF, 0xFF)}, {0, QColor(0, 0, 0)},
        {0xFFFFFF, QColor(255, 255, 255)},    {0x123456, QColor(0x56, 0x34, 0x12)},
    };
    for (const auto& c : casi) {
        EXPECT_EQ(ColoreDaLong(c.bgr), c.colore) << c.bgr;
        EXPECT_EQ(LongDaColore(c.colore), c.bgr) << c.bgr;
    }
    QLineEdit box;
    QLabel etichetta;
    // The same round trip runs on an editable box and on a label, so the colour must not depend on
    // the widget being a QLineEdit.
    for (QWidget* w : {static_cast<QWidget*>(&box), static_cast<QWidget*>(&etichetta)}) {
        ImpostaColoreSfondo(w, publicquelbo::glColErrore);
        EXPECT_EQ(ColoreSfondo(w), 255);
        // InErrore follows the background: the error colour sets it and the focus colour clears
        // it.
        EXPECT_TRUE(InErrore(w));
        ImpostaColoreSfondo(w, CostAzienda::glColBackGotFocus);
        EXPECT_EQ(ColoreSfondo(w), CostAzienda::glColBackGotFocus);
        EXPECT_FALSE(InErrore(w));
    }
    // the window's colour does not colour its text boxes
    QWidget finestra;
    auto* figlio = casella(&finestra, "txt", 1);
    // The child's colour is read before the parent is coloured, so the check does not depend on
    // which default the helper reports.
    const long prima = ColoreSfondo(figlio);
    ImpostaColoreSfondo(&finestra, publicquelbo::glColErrore);
    EXPECT_EQ(ColoreSfondo(&finestra), 255);
    EXPECT_EQ(ColoreSfondo(figlio), prima);
    QString nome;
    // Only the window itself is red, so the search over its children finds nothing and returns
    // false.
    EXPECT_FALSE(CercaCampoErrato(&finestra, publicquelbo::glColErrore, &nome));
}

TEST(UtilGlobUi, ControlsReadAsTheirText)
{
    QLineEdit box(S("1.234,5"));
    QLabel etichetta(S("  "));
    QComboBox combo;
    combo.addItem(S("12 Dodici"));
    // Numbers are read with '.' for thousands and ',' for decimals, so '1.234,5' is 1234.5.
    EXPECT_DOUBLE_EQ(ValNum(&box), 1234.5);
    // The amount is a raw integer scaled by 10000, so 1234.5 becomes 12345000.
    EXPECT_EQ(ValImporto(&box), Importo::daGrezzo(12345000));
    // ValLong rounds rather than truncating, so 1234.5 gives 1235.
    EXPECT_EQ(ValLong(&box), 1235);
    // A label holding only spaces counts as empty.
    EXPECT_TRUE(Vuoto(&etichetta));
    EXPECT_FALSE(Vuoto(&box, TipoDouble));
    // For SQL the decimal comma becomes a dot and the thousands mark is dropped.
    EXPECT_EQ(ValSql(&box, TipoDouble), S("1234.5"));
    EXPECT_EQ(Formatta(&box, S("#,##0.00")), S("1.234,50"));
    EXPECT_EQ(TestoControllo(&combo), S("12 Dodici"));
    // A null control reads as an empty string.
    EXPECT_EQ(TestoControllo(nullptr), S(""));
}

TEST(UtilGlobUi, EsciCampoFormatsOrMarksTheError)
{
    struct Caso { int tipo; const char* formato; const char* scritto; const char* atteso; bool valido; };
    // Text that cannot be parsed is left as typed and marked as an error. Blank input becomes
    // empty and is valid. Type 5 with '#' drops the thousands marks and turns '-,5' into '-0,5'.
    // Type 3 accepts '12,0' as 12 but rejects '12,5'. Type 8 leaves free text untouched. A '^'
    // place drops trailing zeros, so '2,500' becomes '2,5'.
    const Caso casi[] = {
        {7, "#,##0.00", "1234,5", "1.234,50", true},
        {7, "#,##0.00", "1.234,567", "1.234,57", true},
        {7, "#,##0.^^^", "2,500", "2,5", true},
        {7, "#,##0.^^", "abc", "abc", false},
        {7, "#,##0.^^", "1,2,3", "1,2,3", false},
        {7, "", "", "", true},
        {7, "", "  ", "", true},
        {5, "#", "1.234,50", "1234,50", true},
        {5, "#", "-,5", "-0,5", true},
        {3, "0", "12,0", "12", true},
        {3, "0", "8.080", "8080", true},
        {3, "0", "12,5", "12,5", false},
        {2, "#,##0", "1234", "1.234", true},
        {8, "", "testo qualsiasi", "testo qualsiasi", true},
    };
    for (const auto& c : casi) {
        QLineEdit box;
        box.setText(S(c.scritto));
        // The return value, the text left in the box and the error mark are checked together for
        // each entry.
        EXPECT_EQ(EsciCampo(&box, c.tipo, S(c.formato)), c.valido) << c.scritto;
        EXPECT_EQ(box.text(), S(c.atteso)) << c.scritto;
        EXPECT_EQ(InErrore(&box), !c.valido) << c.scritto;
    }

    // a valid entry clears the error colour left by a wrong one
    QLineEdit box;
    box.setText(S("x"));
    EXPECT_FALSE(EsciCampo(&box, 7, S("#,##0.00")));
    EXPECT_TRUE(InErrore(&box));
    box.setText(S("3"));
    EXPECT_TRUE(EsciCampo(&box, 7, S("#,##0.00")));
    EXPECT_FALSE(InErrore(&box));
    // After a valid exit the background is the lost-focus colour, not whatever it was before the
    // error.
    EXPECT_EQ(ColoreSfondo(&box), CostAzienda::glColBackLostFocus);
    EXPECT_EQ(box.text(), S("3,00"));
}

TEST(UtilGlobUi, EntraCampoShowsTheEditingFormAndKeepsTheErrorColour)
{
    QLineEdit box(S("1.234,50"));
    // Entering a formatted field removes the thousands marks and selects all the text, so typing
    // replaces it.
    EntraCampo(&box, 7, S("#,##0.00"), QVariant(), CostAzienda::glColBackGotFocus);
    EXPECT_EQ(box.text(), S("1234,50"));
    EXPECT_EQ(box.selectedText(), S("1234,50"));
    EXPECT_EQ(ColoreSfondo(&box), CostAzienda::glColBackGotFocus);

    QLineEdit errata(S("1,2,3"));
    ImpostaColoreSfondo(&errata, publicquelbo::glColErrore);
    // A field already marked in error keeps both its text and its colour on entry, so the wrong
    // value stays visible.
    EntraCampo(&errata, 7, S("#,##0.00"), QVariant(), CostAzienda::glColBackGotFocus);
    EXPECT_EQ(errata.text(), S("1,2,3"));
    EXPECT_TRUE(InErrore(&errata));

    QLineEdit testo(S("01-02-123"));
    // Type 10 with no format leaves the text as typed and only applies the given colour.
    EntraCampo(&testo, 10, QString(), QVariant(), publicquelbo::glColNormale);
    EXPECT_EQ(testo.text(), S("01-02-123"));
    EXPECT_EQ(ColoreSfondo(&testo), publicquelbo::glColNormale);
}

TEST(UtilGlobUi, CercaCampoErratoFindsNameAndIndex)
{
    QWidget finestra;
    auto* layout = new QVBoxLayout(&finestra);
    auto* schede = new QTabWidget(&finestra);
    layout->addWidget(schede);
    auto* pagina1 = new QWidget;
    auto* pagina2 = new QWidget;
    schede->addTab(pagina1, S("Uno"));
    schede->addTab(pagina2, S("Due"));
    casella(pagina1, "txt", 10);
    QLineEdit* nascosta = casella(pagina2, "txt", 20); // on the page not shown
    // The window is shown so that the second tab's page is actually hidden; the search must still
    // reach the box on it.
    finestra.show();

    QString nome = S("prima");
    int indice = -5;
    // With no field in error the out-parameters are left unchanged.
    EXPECT_FALSE(CercaCampoErrato(&finestra, publicquelbo::glColErrore, &nome, &indice));
    EXPECT_EQ(nome, S("prima"));

    ImpostaColoreSfondo(nascosta, publicquelbo::glColErrore);
    EXPECT_TRUE(CercaCampoErrato(&finestra, publicquelbo::glColErrore, &nome, &indice));
    EXPECT_EQ(nome, S("txt"));
    EXPECT_EQ(indice, 20);

    auto* singola = new QLineEdit(pagina1);
    singola->setObjectName(S("txtNome"));
    // The first error is cleared before another box is marked, so only one field is in error when
    // the name is checked.
    ImpostaColoreSfondo(nascosta, CostAzienda::glColBackLostFocus);
    ImpostaColoreSfondo(singola, publicquelbo::glColErrore);
    EXPECT_TRUE(CercaCampoErrato(&finestra, publicquelbo::glColErrore, &nome, &indice));
    EXPECT_EQ(nome, S("txtNome"));
    // A box without the 'indice' property reports -1.
    EXPECT_EQ(indice, -1);
}

TEST(UtilGlobUi, CombosByDataCodeAndInitial)
{
    QComboBox combo;
    combo.addItem(S("N - Normale"), S("N"));
    combo.addItem(S("S - Omaggio"), S("OM"));
    combo.addItem(S("I Solo IVA"), 7);
    combo.addItem(S("Senza dato"));

    struct Caso { const char* operazione; const char* valore; int indice; };
    // 'cod' matches the code at the start of an item's text, ignoring case. 'dato' matches the
    // item data compared as text, including the integer 7. 'iniz' matches the start of the text,
    // ignoring case. An empty value matches nothing.
    const Caso casi[] = {
        {"cod", "s", 1},  {"cod", "I", 2},   {"cod", "X", -1},  {"cod", "", -1},
        {"dato", "om", 1}, {"dato", "7", 2}, {"dato", "", -1}, {"dato", "Z", -1},
        {"iniz", "n", 0}, {"iniz", "Senza", 3}, {"iniz", "S -", 1}, {"iniz", "Q", -1},
    };
    for (const auto& c : casi) {
        // The index is reset to 0 before each case, so a miss must move it to -1 rather than leave
        // it there.
        combo.setCurrentIndex(0);
        const QString v = S(c.valore);
        const QString op = S(c.operazione);
        const bool trovato = op == S("cod")    ? SelezComboCod(&combo, v)
                             : op == S("dato") ? SelezComboDato(&combo, QVariant(v))
                                               : SelezComboIniz(&combo, v);
        EXPECT_EQ(combo.currentIndex(), c.indice) << c.operazione << " " << c.valore;
        EXPECT_EQ(trovato, c.indice >= 0);
    }
    QLineEdit codice(S("OM"));
    // Given a line edit, SelezComboDato matches on the edit's text.
    EXPECT_TRUE(SelezComboDato(&combo, &codice));
    EXPECT_EQ(DatoCombo(&combo).toString(), S("OM"));
    EXPECT_EQ(CodCombo(&combo), S("S"));
    // With no current item the data is invalid and the code is empty.
    combo.setCurrentIndex(-1);
    EXPECT_FALSE(DatoCombo(&combo).isValid());
    EXPECT_EQ(CodCombo(&combo), S(""));
}

TEST(UtilGlobUi, VerificaDaAComparesByKind)
{
    struct Caso { const char* da; const char* a; int tipo; int atteso; };
    // The result is 1 only when the 'from' value exceeds the 'to' value, and 0 when either side is
    // empty. Type 2 compares numbers, so '10' beats '2'. Type 7 compares dd/mm/yyyy dates. Type 8
    // compares text without regard to case, so 'a' is below 'B'.
    const Caso casi[] = {
        {"10", "2", 2, 1},            {"2", "10", 2, 0},           {"2", "2", 3, 0},
        {"1.000,5", "999", 5, 1},      {"", "2", 2, 0},             {"5", "", 2, 0},
        {"01/02/2026", "31/01/2026", 7, 1}, {"31/01/2026", "01/02/2026", 7, 0},
        {"b", "A", 8, 1},             {"a", "B", 8, 0},
    };
    for (const auto& c : casi) {
        QLineEdit da(S(c.da)), a(S(c.a));
        EXPECT_EQ(VerificaDaA(&da, &a, c.tipo), c.atteso) << c.da << " " << c.a;
    }
}

TEST(UtilGlobUi, VerificaDataNormalisesOrGivesTheInvalidCodes)
{
    struct Caso { const char* scritto; int codice; const char* dopo; };
    // Short forms expand to dd/mm/yyyy, so '1/2/26' and '010226' both become 01/02/2026. A date
    // that does not exist gives DataFuoriLimiti and unparsable text gives DataNonValida. In both
    // cases the text is kept and the message is 'Data non valida'. Empty text passes unchanged.
    const Caso casi[] = {
        {"1/2/26", 0, "01/02/2026"},  {"010226", 0, "01/02/2026"}, {"12/12/2026", 0, "12/12/2026"},
        {"", 0, ""},                  {"31/02/2026", DataFuoriLimiti, "31/02/2026"},
        {"310226", DataFuoriLimiti, "310226"}, {"abc", DataNonValida, "abc"}, {"1/2", DataNonValida, "1/2"},
    };
    for (const auto& c : casi) {
        QLineEdit box(S(c.scritto));
        QString messaggio;
        EXPECT_EQ(VerificaData(&box, -2, false, &messaggio), c.codice) << c.scritto;
        EXPECT_EQ(box.text(), S(c.dopo)) << c.scritto;
        EXPECT_EQ(messaggio, c.codice == 0 ? S("") : S("Data non valida")) << c.scritto;
    }
}

TEST(UtilGlobUi, MostraFormModalReturnsWhenHidden)
{
    // A null form returns -1 at once.
    EXPECT_EQ(MostraForm(nullptr), -1);

    QDialog dialogo;
    // The timer fires inside the modal wait, checks that the dialog is the active modal widget,
    // then hides it. Hiding is what ends MostraForm.
    QTimer::singleShot(50, &dialogo, [&dialogo] {
        EXPECT_TRUE(dialogo.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &dialogo);
        dialogo.hide();
    });
    EXPECT_EQ(MostraForm(&dialogo, -1, 1, 0), 0);
    EXPECT_FALSE(dialogo.isVisible());

    // a window destroyed while shown modally also ends the wait
    auto* finestra = new QWidget;
    // With WA_DeleteOnClose, close() destroys the window, so this checks that destruction also
    // ends the wait.
    finestra->setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(50, finestra, [finestra] { finestra->close(); });
    EXPECT_EQ(MostraForm(finestra, 0, 1, 0), 0);

    // not modal: returns at once, with the state asked for
    QWidget normale;
    // Here the window comes up maximized and MostraForm returns without waiting.
    EXPECT_EQ(MostraForm(&normale, 2, 0, 0), 0);
    EXPECT_TRUE(normale.isVisible());
    EXPECT_TRUE(normale.windowState() & Qt::WindowMaximized);
}

TEST(UtilGlobUi, DaiFocusOnlyWhereTheFocusCanGo)
{
    QWidget finestra;
    auto* layout = new QVBoxLayout(&finestra);
    auto* attiva = casella(&finestra, "txt", 1);
    auto* spenta = casella(&finestra, "txt", 2);
    auto* nascosta = casella(&finestra, "txt", 3);
    layout->addWidget(attiva);
    layout->addWidget(spenta);
    layout->addWidget(nascosta);
    spenta->setEnabled(false);
    finestra.show();
    // The box is hidden after the window is shown, so it is explicitly hidden and not merely not
    // yet shown.
    nascosta->hide();
    EXPECT_TRUE(DaiFocus(attiva));
    // A disabled widget, a hidden widget and a null pointer all refuse the focus and return false.
    EXPECT_FALSE(DaiFocus(spenta));
    EXPECT_FALSE(DaiFocus(nascosta));
    EXPECT_FALSE(DaiFocus(nullptr));
}

TEST(UtilGlobUi, FontDaDialogoIsTheConfirmedFont)
{
    QFontDialog dialogo;
    QFont f(S("Sans"), 13);
    dialogo.setCurrentFont(f);
    // A zero-delay timer accepts the dialog once exec has started its loop, so the test does not
    // block.
    QTimer::singleShot(0, &dialogo, [&dialogo] { dialogo.accept(); });
    dialogo.exec();
    EXPECT_EQ(FontDaDialogo(&dialogo).pointSize(), 13);
    // A null dialog gives a default QFont.
    EXPECT_EQ(FontDaDialogo(nullptr), QFont());
}
