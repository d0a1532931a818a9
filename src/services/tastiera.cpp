/*
 * Keyboard handling for the standard windows. One application-wide event filter, installed once by
 * InstallaFiltro, previews key presses and releases at the focused widget of a FinestraStd that
 * has obKeyPreview. It converts Qt keys into the program's numeric codes through CodiceTasto and
 * StatoShift, and passes them to the window's Form_, txt_ and txtAppo_ handlers. A handler can
 * swallow a key by zeroing its code or swap the character typed. The same filter turns focus
 * changes of txt boxes into txt_GotFocus and txt_LostFocus. GestTastiForm, GestTastiFunzione and
 * GestKeyPress take a key, zero it when they consume it, and share one StatoTastiera (Stato()):
 * the last key, the search and replace texts, the comparison mode, and whether Enter stays in a
 * multi-line box.
 */
#include "services/tastiera.h"

#include "platform/menuclient.h"
#include "platform/utilglob.h"
#include "runtime/stato.h"
#include "services/funvarie.h"
#include "services/modhtmlhelp.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolBar>

namespace {

// ---------------------------------------------------------------- text boxes

// The text operations of the find and replace and of the Ctrl-key insertion
// on the three kinds of text box.
struct CasellaTesto {
    // At most one of the three pointers is set; an editable combo box is represented by its line
    // edit through riga.
    QLineEdit* riga = nullptr;
    QPlainTextEdit* piana = nullptr;
    QTextEdit* ricca = nullptr;

    // Any other widget gives an empty box; the selection methods need valida() to be true, and
    // every caller here checks it or multiLinea first.
    static CasellaTesto Di(QWidget* w)
    {
        CasellaTesto c;
        c.riga = qobject_cast<QLineEdit*>(w);
        c.piana = qobject_cast<QPlainTextEdit*>(w);
        c.ricca = qobject_cast<QTextEdit*>(w);
        if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->isEditable())
            c.riga = combo->lineEdit();
        return c;
    }
    bool valida() const { return riga || piana || ricca; }
    bool multiLinea() const { return piana || ricca; }

    QString testo() const
    {
        if (riga)
            return riga->text();
        if (piana)
            return piana->toPlainText();
        return ricca ? ricca->toPlainText() : QString();
    }
    int inizioSelezione() const
    {
        // A line edit with no selection reports its caret position, so a search can start from the
        // caret.
        if (riga)
            return riga->hasSelectedText() ? riga->selectionStart() : riga->cursorPosition();
        const QTextCursor c = piana ? piana->textCursor() : ricca->textCursor();
        return c.selectionStart();
    }
    QString selezione() const
    {
        if (riga)
            return riga->selectedText();
        const QTextCursor c = piana ? piana->textCursor() : ricca->textCursor();
        // QTextCursor marks line breaks with U+2029; turning them into "\n" lets a multi-line
        // selection match the search text.
        return c.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    }
    void seleziona(int inizio, int lunghezza)
    {
        if (riga) {
            riga->setSelection(inizio, lunghezza);
            return;
        }
        QTextCursor c = piana ? piana->textCursor() : ricca->textCursor();
        // The anchor goes to the start and the position moves with KeepAnchor, which selects the
        // range.
        c.setPosition(inizio);
        c.setPosition(inizio + lunghezza, QTextCursor::KeepAnchor);
        if (piana)
            piana->setTextCursor(c);
        else
            ricca->setTextCursor(c);
    }
    // Replaces the selection; the caret stands after the inserted text.
    void sostituisciSelezione(const QString& nuovo)
    {
        if (riga) {
            riga->insert(nuovo);
            return;
        }
        QTextCursor c = piana ? piana->textCursor() : ricca->textCursor();
        c.insertText(nuovo);
        if (piana)
            piana->setTextCursor(c);
        else
            ricca->setTextCursor(c);
    }
    void impostaTesto(const QString& nuovo)
    {
        if (riga)
            riga->setText(nuovo);
        else if (piana)
            piana->setPlainText(nuovo);
        else if (ricca)
            ricca->setPlainText(nuovo);
    }
    // A multi-line box whose selection does not cover its whole text.
    bool selezioneParziale() const
    {
        if (!multiLinea())
            return false;
        const QTextCursor c = piana ? piana->textCursor() : ricca->textCursor();
        // Example: a 10-character text with the caret at 3 and no selection counts as partial; an
        // empty text with the caret at 0 does not.
        const int lunghezza = static_cast<int>(testo().size());
        return !(c.selectionStart() == 0 && c.selectionEnd() >= lunghezza);
    }
};

bool casellaDiTesto(const QWidget* w)
{
    // Spin boxes and line edits count as text boxes even when read-only; only the two multi-line
    // kinds check read-only.
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
        return true;
    if (auto* p = qobject_cast<const QPlainTextEdit*>(w))
        return !p->isReadOnly();
    if (auto* r = qobject_cast<const QTextEdit*>(w))
        return !r->isReadOnly();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->isEditable();
    return false;
}

// ------------------------------------------------------------- toolbars

QAction* pulsante(QToolBar* barra, const QString& chiave)
{
    if (!barra || chiave.isEmpty())
        return nullptr;
    for (QAction* a : barra->actions()) {
        // The "Key" property takes precedence over the object name, and the first action that
        // matches without regard to case is returned.
        const QString k = a->property("Key").isValid() ? a->property("Key").toString() : a->objectName();
        if (k.compare(chiave, Qt::CaseInsensitive) == 0)
            return a;
    }
    return nullptr;
}

QString chiavePulsante(QAction* a)
{
    return a->property("Key").isValid() ? a->property("Key").toString() : a->objectName();
}

// ------------------------------------------------------------- find/replace

QString chiedi(QWidget* finestra, const QString& prompt, const QString& predefinito)
{
    // A replacement prompt (gfInputBox) is used when set; a cancelled dialog returns "", the same
    // as an empty answer, and both stop the caller.
    if (AziendaUtil::gfInputBox)
        return AziendaUtil::gfInputBox(prompt, predefinito);
    bool ok = false;
    const QString risposta = QInputDialog::getText(finestra, QApplication::applicationDisplayName(), prompt,
                                                   QLineEdit::Normal, predefinito, &ok);
    return ok ? risposta : QString();
}

void avvisa(QWidget* finestra, const QString& testo)
{
    if (AziendaUtil::gfMsgBox) {
        AziendaUtil::gfMsgBox(testo);
        return;
    }
    QMessageBox::information(finestra, QApplication::applicationDisplayName(), testo);
}

// Handles Ctrl+Alt with F (find), S (replace), PageUp and PageDown (find again), where Shift means
// backward or replace. Every search runs on a scope [inizio, fine) of the box's text.
void trovaSostituisci(QWidget* finestra, CasellaTesto casella, int tasto, int shift)
{
    AziendaUtil::StatoTastiera& s = AziendaUtil::Stato();
    // Without regard to case until Ctrl+Alt+Shift+"\" sets the mode to 0; Ctrl+Alt+"\" sets it
    // back to 1.
    const Qt::CaseSensitivity confronto =
        (s.modoConfronto.isNull() || s.modoConfronto.toInt() == 1) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const bool conShift = (shift & Tasti::MaskShift) != 0;
    constexpr int TastoF = 70;
    constexpr int TastoS = 83;

    // The scope: [inizio, fine) of the text, and the direction.
    bool indietro = false;
    int inizio = 0;
    int fine = -1; // -1 = to the end
    auto ambitoDaCursore = [&](bool versoDietro) {
        const int cursore = casella.inizioSelezione();
        indietro = versoDietro;
        if (versoDietro) {
            inizio = 0;
            // A backward search ends at the selection start, so the match now selected is not
            // found again.
            fine = cursore;
        } else {
            // A forward search starts one past the selection start. With "abcabc", "abc" selected
            // at 0 and the scope from 1, the next match is found at 3.
            inizio = cursore + 1;
            fine = -1;
        }
    };

    // F and S ask for the text and search the whole box: from the start, or from the end with
    // Shift. An empty answer leaves the stored text unchanged.
    if (tasto == TastoF || tasto == TastoS) {
        const QString cerca = chiedi(finestra, QStringLiteral("Stringa da cercare"), s.testoCerca);
        if (cerca.isEmpty())
            return;
        s.testoCerca = cerca;
        inizio = 0;
        fine = -1;
        indietro = conShift;
    }
    if (s.testoCerca.isEmpty())
        return;
    // An empty replacement stops the command, so this path never deletes the found text.
    if (tasto == TastoS) {
        const QString nuovo = chiedi(finestra, QStringLiteral("Sostituire con"), s.testoSostituisci);
        if (nuovo.isEmpty())
            return;
        s.testoSostituisci = nuovo;
    }
    if (tasto == Tasti::PagSu)
        ambitoDaCursore(true);
    else if (tasto == Tasti::PagGiu)
        ambitoDaCursore(false);

    // Replacing happens with Ctrl+Alt+S, or with Shift plus PageUp or PageDown; the last two use
    // the scope the caret has just set.
    const bool sostituzione = tasto == TastoS || (conShift && (tasto == Tasti::PagSu || tasto == Tasti::PagGiu));
    bool sostituisciTrovato = false;
    if (sostituzione) {
        // When the selection already holds the search text (compared without regard to case,
        // whatever the mode), it is replaced first. The scope is then taken again from the caret
        // after the inserted text, so the next match is found without being replaced.
        if (casella.selezione().compare(s.testoCerca, Qt::CaseInsensitive) == 0) {
            casella.sostituisciSelezione(s.testoSostituisci);
            if (tasto == TastoS)
                ambitoDaCursore(conShift);
            else
                ambitoDaCursore(tasto == Tasti::PagSu);
        } else {
            // Otherwise the next match found is replaced, after the search below.
            sostituisciTrovato = true;
        }
    }

    const QString testo = casella.testo();
    const int lunghezza = static_cast<int>(testo.size());
    // The clamps keep the scope inside the text: a caret at the end gives a start of length + 1,
    // which is clamped to the length, and an empty scope follows.
    const int da = std::clamp(inizio, 0, lunghezza);
    const int a = fine < 0 ? lunghezza : std::clamp(fine, da, lunghezza);
    const QString ambito = testo.mid(da, a - da);
    const qsizetype posizione =
        indietro ? ambito.lastIndexOf(s.testoCerca, -1, confronto) : ambito.indexOf(s.testoCerca, 0, confronto);
    if (posizione < 0) {
        avvisa(finestra, QStringLiteral("Testo non trovato"));
        return;
    }
    const int trovato = da + static_cast<int>(posizione);
    casella.seleziona(trovato, static_cast<int>(s.testoCerca.size()));
    // The replacement is left selected, so a further Shift+PageDown replaces it only if it matches
    // the search text again.
    if (sostituisciTrovato) {
        casella.sostituisciSelezione(s.testoSostituisci);
        casella.seleziona(trovato, static_cast<int>(s.testoSostituisci.size()));
    }
}

// ------------------------------------------------------------------ Ctrl keys

QVariant rispostaTastiCtrl(int codice)
{
    // A test hook answers first; with no menu client the answer is an empty QVariant, so no key is
    // mapped.
    if (AziendaUtil::gfTastiCtrl)
        return AziendaUtil::gfTastiCtrl(codice);
    if (!mainPakrel::ggMenuClient)
        return {};
    try {
        return mainPakrel::ggMenuClient->EseguiFunzione(QStringLiteral("TastiCtrl"), QStringLiteral("Tutti"), codice);
    } catch (const ErroreMenu&) {
        // A menu that cannot answer maps no key: the key keeps its usual work.
        return {};
    }
}

// ------------------------------------------------------------- event filter

class FiltroTastiera : public QObject {
public:
    // Returning true consumes the event; focus events are only observed, never consumed.
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        switch (evento->type()) {
        case QEvent::KeyPress:
            return tasto(oggetto, static_cast<QKeyEvent*>(evento));
        case QEvent::KeyRelease:
            return rilascio(oggetto, static_cast<QKeyEvent*>(evento));
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            fuoco(oggetto, static_cast<QFocusEvent*>(evento));
            return false;
        default:
            return false;
        }
    }

private:
    // Set while a substitute key event is being sent, so the filter lets that event through
    // instead of running the handlers for it a second time.
    bool mbInviando = false;

    // The standard window that previews a key event at this receiver: once
    // per key, at the widget that has the focus (or at the window when
    // nothing has it), not again while the event climbs to the parents.
    FinestraStd* anteprima(QObject* oggetto) const
    {
        auto* w = qobject_cast<QWidget*>(oggetto);
        if (!w)
            return nullptr;
        QWidget* fuoco = QApplication::focusWidget();
        if (!fuoco)
            fuoco = w->window()->focusWidget();
        // When a widget has the focus, only that widget is handled; otherwise only the top-level
        // window. Parents that see the same event as it climbs are skipped.
        if (fuoco ? w != fuoco : !w->isWindow())
            return nullptr;
        FinestraStd* f = FinestraStd::Di(w);
        return f && f->obKeyPreview ? f : nullptr;
    }

    bool tasto(QObject* oggetto, QKeyEvent* evento)
    {
        if (mbInviando)
            return false;
        FinestraStd* f = anteprima(oggetto);
        if (!f)
            return false;
        auto* w = static_cast<QWidget*>(oggetto);
        // Enter on a focused push button presses it, before the window sees it.
        if (qobject_cast<QPushButton*>(w) && (evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter))
            return false;
        // A widget registered as a txt box never reaches the txtAppo handlers.
        const int txt = f->IndiceTxt(w);
        const int txtAppo = txt < 0 ? f->IndiceTxtAppo(w) : -1;

        int codice = Tasti::CodiceTasto(evento);
        const int shift = Tasti::StatoShift(evento);
        try {
            // The handlers take the code by reference. Zeroing it skips the handlers after it and
            // consumes the key, so the control never sees it and no KeyPress step follows.
            if (codice != 0) {
                f->Form_KeyDown(codice, shift);
                if (codice != 0 && txt >= 0)
                    f->txt_KeyDown(txt, codice, shift);
                else if (codice != 0 && txtAppo >= 0)
                    f->txtAppo_KeyDown(txtAppo, codice, shift);
                if (codice == 0)
                    return true;
            }
            const QString testo = evento->text();
            // Only single-character text goes on to KeyPress; arrows, function keys and composed
            // text reach the control untouched.
            if (testo.size() != 1)
                return false;
            const int carattere = testo.at(0).unicode();
            int nuovo = carattere;
            f->Form_KeyPress(nuovo);
            if (nuovo != 0 && txt >= 0)
                f->txt_KeyPress(txt, nuovo);
            else if (nuovo != 0 && txtAppo >= 0)
                f->txtAppo_KeyPress(txtAppo, nuovo);
            if (nuovo == carattere)
                return false;
            // A zeroed character is swallowed in text boxes, and Esc is swallowed everywhere. On
            // other controls, such as buttons, the original key still goes through.
            if (nuovo == 0)
                return casellaDiTesto(w) || carattere == Tasti::Esc;
            // Another character: the control receives that one instead.
            QKeyEvent sostituto(QEvent::KeyPress, nuovo == ',' ? Qt::Key_Comma : evento->key(),
                                evento->modifiers() & ~Qt::KeypadModifier, QString(QChar(nuovo)));
            // The replacement character, for example "," in place of ".", reaches the control as a
            // new event with the keypad flag cleared. The original event is consumed.
            mbInviando = true;
            QCoreApplication::sendEvent(w, &sostituto);
            mbInviando = false;
            return true;
        } catch (...) {
            // The flag is reset so that an exception does not leave the filter disabled; the error
            // goes to the window, and the key is consumed.
            mbInviando = false;
            f->ErroreGestore();
            return true;
        }
    }

    bool rilascio(QObject* oggetto, QKeyEvent* evento)
    {
        // Auto-repeat sends release and press pairs while a key is held; ignoring those releases
        // gives one KeyUp for each real release.
        if (mbInviando || evento->isAutoRepeat())
            return false;
        FinestraStd* f = anteprima(oggetto);
        if (!f)
            return false;
        auto* w = static_cast<QWidget*>(oggetto);
        int codice = Tasti::CodiceTasto(evento);
        if (codice == 0)
            return false;
        const int shift = Tasti::StatoShift(evento);
        try {
            f->Form_KeyUp(codice, shift);
            // Form_KeyUp can consume the release by zeroing the code, and then the box's handler
            // is skipped.
            if (codice == 0)
                return true;
            if (const int i = f->IndiceTxt(w); i >= 0)
                f->txt_KeyUp(i, codice, shift);
            else if (const int j = f->IndiceTxtAppo(w); j >= 0)
                f->txtAppo_KeyUp(j, codice, shift);
        } catch (...) {
            f->ErroreGestore();
            return true;
        }
        // Releases handled normally still reach the control.
        return false;
    }

    // Got and lost focus of the txt boxes. Switching to another
    // application and back is not leaving and entering a field; the first
    // activation of a window does enter its first field.
    void fuoco(QObject* oggetto, QFocusEvent* evento)
    {
        // Focus moves caused by popups, such as menus and combo lists, are not entering or leaving
        // a field.
        if (evento->reason() == Qt::PopupFocusReason)
            return;
        auto* w = qobject_cast<QWidget*>(oggetto);
        FinestraStd* f = w ? FinestraStd::Di(w) : nullptr;
        if (!f)
            return;
        const int indice = f->IndiceTxt(w);
        // Only the widget registered as txt(indice) counts, not another widget that IndiceTxt maps
        // to that index.
        if (indice < 0 || f->txt.value(indice) != w)
            return;
        const bool attivazione = evento->reason() == Qt::ActiveWindowFocusReason;
        try {
            if (evento->gotFocus()) {
                // mpUltimoTxtEntrato stays set when the window is deactivated, so returning to the
                // box on reactivation is no new entry. A first activation finds it different and
                // does fire GotFocus.
                if (attivazione && f->mpUltimoTxtEntrato == w)
                    return;
                f->mpUltimoTxtEntrato = w;
                f->txt_GotFocus(indice);
            } else {
                if (attivazione)
                    return;
                f->mpUltimoTxtEntrato = nullptr;
                f->txt_LostFocus(indice);
            }
        } catch (...) {
            f->ErroreGestore();
        }
    }
};

} // namespace

namespace Tasti {

// Example: keypad 5 gives 101, and F5 gives F1 + 4. A key the table does not know gives 0.
int CodiceTasto(const QKeyEvent* evento)
{
    const int k = evento->key();
    if (evento->modifiers() & Qt::KeypadModifier) {
        if (k >= Qt::Key_0 && k <= Qt::Key_9)
            return 96 + (k - Qt::Key_0);
        switch (k) {
        case Qt::Key_Asterisk: return 106;
        case Qt::Key_Plus: return 107;
        case Qt::Key_Minus: return 109;
        case Qt::Key_Period:
        // The keypad decimal key sends "." or "," depending on the layout; both give the same
        // code, which GestKeyPress then recognises.
        case Qt::Key_Comma: return DecimaleTastierino;
        case Qt::Key_Slash: return 111;
        case Qt::Key_Enter: return Invio;
        default: break;
        }
    }
    if (k >= Qt::Key_F1 && k <= Qt::Key_F24)
        return F1 + (k - Qt::Key_F1);
    switch (k) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return Invio;
    case Qt::Key_Escape: return Esc;
    case Qt::Key_Tab:
    // Backtab, which is Shift+Tab, gives the Tab code; the direction is read from StatoShift.
    case Qt::Key_Backtab: return Tab;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return PagSu;
    case Qt::Key_PageDown: return PagGiu;
    case Qt::Key_End: return Fine;
    case Qt::Key_Home: return Inizio;
    case Qt::Key_Left: return Sinistra;
    case Qt::Key_Up: return Su;
    case Qt::Key_Right: return Destra;
    case Qt::Key_Down: return Giu;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    default: break;
    }
    // Letters and digits keep their character code.
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9))
        return k;
    // A key of the digit row typed with Shift arrives as its symbol ("!" on
    // an Italian keyboard); the program's code is still the key's, as the
    // Ctrl keys defined in the menu use it. X11 and Wayland number the
    // digit row 10 ("1") to 19 ("0"); other platforms are not recognised.
    if (const quint32 scansione = evento->nativeScanCode(); scansione >= 10 && scansione <= 19) {
        const QString piattaforma = QGuiApplication::platformName();
        // On X11 or Wayland, Shift+1 arrives as "!" with scan code 10 and maps to Qt::Key_1 (49),
        // while scan code 19 maps to Qt::Key_0.
        if (piattaforma != QLatin1String("windows") && piattaforma != QLatin1String("cocoa"))
            return scansione == 19 ? Qt::Key_0 : Qt::Key_1 + static_cast<int>(scansione - 10);
    }
    // Punctuation keys have codes of their own, which never meet the codes
    // of the navigation keys (the "." key is 190, Delete is 46).
    switch (k) {
    case Qt::Key_Semicolon: return 186;
    case Qt::Key_Equal: return 187;
    case Qt::Key_Comma: return 188;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Slash: return 191;
    case Qt::Key_QuoteLeft: return 192;
    case Qt::Key_BracketLeft: return 219;
    case Qt::Key_Backslash: return 92; // the key of the comparison-mode switch (Ctrl+Alt+"\")
    case Qt::Key_BracketRight: return 221;
    case Qt::Key_Apostrophe: return 222;
    default: break;
    }
    // Any other character key (shifted symbols, accented letters).
    if (!evento->text().isEmpty() && evento->text().at(0).isPrint())
        return AltroCarattere;
    // 0 tells the filter that the key has no code, so no KeyDown or KeyUp handler runs.
    return 0;
}

// The masks combine: Ctrl+Shift gives MaskCtrl | MaskShift, and the callers compare whole
// combinations.
int StatoShift(const QKeyEvent* evento)
{
    int s = 0;
    if (evento->modifiers() & Qt::ShiftModifier)
        s |= MaskShift;
    if (evento->modifiers() & Qt::ControlModifier)
        s |= MaskCtrl;
    if (evento->modifiers() & Qt::AltModifier)
        s |= MaskAlt;
    return s;
}

void InstallaFiltro()
{
    // Later calls do nothing. A call made before the application object exists installs nothing,
    // and the filter, owned by qApp, is deleted with it.
    static FiltroTastiera* filtro = nullptr;
    if (filtro || !qApp)
        return;
    filtro = new FiltroTastiera;
    filtro->setParent(qApp);
    qApp->installEventFilter(filtro);
}

} // namespace Tasti

namespace AziendaUtil {

StatoTastiera& Stato()
{
    // Created on first use and shared by every window, so the search text and comparison mode
    // carry over from one window to another.
    static StatoTastiera stato;
    return stato;
}

// Returns 1 when the key was handled, with piKeyCode zeroed (by MostraHelp for F1), and 0 when the
// caller should go on. The steps run in order: help, Ctrl keys from the menu, comparison mode,
// find/replace, then Enter.
int GestTastiForm(int& piKeyCode, int piShift, FinestraStd* finestra, FlagPagine /*flag*/, bool pbInvioGriglie,
                  bool pbMultiLinea)
{
    QWidget* w = finestra ? finestra->Finestra() : FunVarie::FinestraAttiva();
    StatoTastiera& s = Stato();

    if (piKeyCode == Tasti::F1 && modHTMLHelp::MostraHelp(piKeyCode, piShift, w, -1))
        return 1;

    // An F1 that showed help is not recorded. GestKeyPress reads these to recognise the keypad
    // decimal key.
    s.ultimoTasto = piKeyCode;
    s.ultimoShift = piShift;

    QWidget* attivo = FunVarie::ControlloAttivo(w);

    // User-defined Ctrl keys (the modifier keys alone are never mapped).
    if ((piShift == Tasti::MaskCtrl || piShift == (Tasti::MaskCtrl | Tasti::MaskShift)) && piKeyCode != 16
        && piKeyCode != 17 && piKeyCode != 18) {
        // Shift is passed as a negative code: Ctrl+Shift+A asks the menu for -65.
        const int codice = (piShift & Tasti::MaskShift) ? -piKeyCode : piKeyCode;
        const QVariant risposta = rispostaTastiCtrl(codice);
        const QString testo = risposta.toString();
        // An answer of 1 means the menu has done the work, and the key is consumed.
        if (UtilGlob::ValInt(risposta) == 1) {
            piKeyCode = 0;
            return 1;
        }
        // An answer starting with N or D carries text after that letter, for example "N abc" gives
        // "abc". The key is consumed even when there is no txt box to take the text.
        if (testo.startsWith(QLatin1Char('N'), Qt::CaseInsensitive)
            || testo.startsWith(QLatin1Char('D'), Qt::CaseInsensitive)) {
            const QString inserto = testo.mid(1).trimmed();
            // A multi-line box receives the text at its selection, and a single-line box has its
            // whole text replaced.
            if (finestra && attivo && finestra->IndiceTxt(attivo) >= 0) {
                CasellaTesto c = CasellaTesto::Di(attivo);
                if (c.multiLinea())
                    c.sostituisciSelezione(inserto);
                else if (c.valida())
                    c.impostaTesto(inserto);
            }
            if (w)
                w->activateWindow();
            piKeyCode = 0;
            return 1;
        }
    }

    const int ctrlAlt = Tasti::MaskCtrl | Tasti::MaskAlt;
    // The mode changes, but the key is not consumed, so the windows still see it.
    if (piKeyCode == 92 && (piShift == ctrlAlt || piShift == (ctrlAlt | Tasti::MaskShift)))
        s.modoConfronto = piShift == ctrlAlt ? 1 : 0;

    if ((piKeyCode == 70 || piKeyCode == 83 || piKeyCode == Tasti::PagSu || piKeyCode == Tasti::PagGiu)
        && (piShift == ctrlAlt || piShift == (ctrlAlt | Tasti::MaskShift))) {
        CasellaTesto c = CasellaTesto::Di(attivo);
        if (c.valida()) {
            // Find errors are swallowed, and the key is consumed even when nothing was found or
            // the search failed.
            try {
                trovaSostituisci(w, c, piKeyCode, piShift);
            } catch (...) {
            }
            piKeyCode = 0;
            return 1;
        }
    }

    if (piKeyCode == Tasti::Invio && (piShift == 0 || piShift == Tasti::MaskShift)) {
        const CasellaTesto c = CasellaTesto::Di(attivo);
        // In a multi-line box, with pbMultiLinea and a partial selection, Enter stays in the box.
        // GestKeyPress then keeps the Enter character.
        s.invioResta = pbMultiLinea && c.multiLinea() && c.selezioneParziale();
        const bool griglia = qobject_cast<QAbstractItemView*>(attivo) != nullptr;
        // Otherwise Enter moves the focus, backward with Shift, except on a grid unless
        // pbInvioGriglie allows it.
        if (!s.invioResta && (pbInvioGriglie || !griglia)) {
            FunVarie::SpostaFocus(1, piShift == Tasti::MaskShift ? 1 : 0, w);
            s.invioResta = false;
            piKeyCode = 0;
            return 1;
        }
    }
    return 0;
}

// Always returns 0; whether a key was used is told by piKeyCode, set to 0 by premi or
// premiIgnorando. The three page kinds are tried in order (comPag, lisPag, linPag), and a command
// name found by one stays in psComando for the next.
int GestTastiFunzione(int& piKeyCode, int piShift, FinestraStd* finestra, FlagPagine flag, QString& psComando,
                      QString& psComandoAlt)
{
    if (!finestra)
        return 0;
    // A key that pressed a command does nothing else.
    auto premi = [&](const QString& chiave) {
        // Errors from the command reach the caller here; premiIgnorando swallows them.
        finestra->ButtonComando(chiave);
        piKeyCode = 0;
    };
    auto premiIgnorando = [&](const QString& chiave) {
        try {
            finestra->ButtonComando(chiave);
        } catch (...) {
        }
        piKeyCode = 0;
    };
    const int k = piKeyCode;
    const bool alt = piShift == Tasti::MaskAlt;

    if (flag.comPag) {
        if (alt && psComando.isEmpty()) {
            if (k == Tasti::PagSu)
                psComando = QStringLiteral("Precedente");
            else if (k == Tasti::PagGiu)
                psComando = QStringLiteral("Successivo");
            else if (k == Tasti::Inizio)
                psComando = QStringLiteral("Inizio");
            else if (k == Tasti::Fine)
                psComando = QStringLiteral("Fine");
        }
        if (!psComando.isEmpty()) {
            // A named command is pressed only through an enabled toolbar button with that key; the
            // button's visibility is not checked on this path.
            if (QAction* a = pulsante(finestra->tolComPag, psComando); a && a->isEnabled())
                premi(chiavePulsante(a));
        }
        // Only Alt with no command yet lets the page's own key table name a button, which must be
        // visible and enabled.
        if (alt && psComando.isEmpty() && psComandoAlt.isEmpty() && finestra->ogComPag)
            psComandoAlt = finestra->ogComPag->TastoPremuto(k);
        if (!psComandoAlt.isEmpty()) {
            if (QAction* a = pulsante(finestra->tolComPag, psComandoAlt); a && a->isVisible() && a->isEnabled())
                premi(chiavePulsante(a));
        }
    }

    if (flag.lisPag) {
        // On a list page, plain Up and Down are pressed by name, with no toolbar look-up, and
        // nothing after runs.
        if (piShift == 0 && psComando.isEmpty()) {
            if (k == Tasti::Su)
                psComando = QStringLiteral("Precedente");
            else if (k == Tasti::Giu)
                psComando = QStringLiteral("Successiva");
        }
        if (!psComando.isEmpty()) {
            premi(psComando);
            return 0;
        }
        if (alt && psComandoAlt.isEmpty() && finestra->ogLisPag)
            psComandoAlt = finestra->ogLisPag->TastoPremuto(k);
        if (!psComandoAlt.isEmpty()) {
            if (QAction* a = pulsante(finestra->tolComlin, psComandoAlt); a && a->isVisible() && a->isEnabled())
                premi(chiavePulsante(a));
        }
    }

    if (flag.linPag) {
        if (piShift == 0 && psComando.isEmpty()) {
            const CasellaTesto c = CasellaTesto::Di(FunVarie::ControlloAttivo(finestra->Finestra()));
            // A multi-line box with a partial selection keeps its arrows and page keys for moving
            // the caret; any other control turns them into commands.
            if (!c.selezioneParziale()) {
                if (k == Tasti::PagSu)
                    psComando = QStringLiteral("PageUp");
                else if (k == Tasti::PagGiu)
                    psComando = QStringLiteral("PageDown");
                else if (k == Tasti::Su)
                    psComando = QStringLiteral("Precedente");
                else if (k == Tasti::Giu)
                    psComando = QStringLiteral("Successiva");
            }
        }
        if (!psComando.isEmpty()) {
            // The command name may come from the comPag or lisPag steps above; its errors are
            // swallowed.
            premiIgnorando(psComando);
            return 0;
        }
        if (alt && psComandoAlt.isEmpty() && finestra->ogLinPag)
            psComandoAlt = finestra->ogLinPag->TastoPremuto(k);
        if (!psComandoAlt.isEmpty()) {
            if (QAction* a = pulsante(finestra->tolLinPag, psComandoAlt); a && a->isVisible() && a->isEnabled())
                premiIgnorando(chiavePulsante(a));
        }
    }
    return 0;
}

// The same, for callers with no command names of their own.
int GestTastiFunzione(int& piKeyCode, int piShift, FinestraStd* finestra, FlagPagine flag)
{
    QString comando, comandoAlt;
    return GestTastiFunzione(piKeyCode, piShift, finestra, flag, comando, comandoAlt);
}

// Returns the character the control should receive, with 0 dropping it.
int GestKeyPress(int piKeyAscii, FinestraStd* /*finestra*/)
{
    const StatoTastiera& s = Stato();
    // The keypad decimal key pressed alone types "," when gsTastierinoVirgola is "S". The "." key
    // of the main keyboard, and Shift+keypad, keep ".".
    if (piKeyAscii == '.' && AziendaUtil::gsTastierinoVirgola.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0
        && s.ultimoTasto == Tasti::DecimaleTastierino && s.ultimoShift == 0)
        return ',';
    // Enter reaches the control only when GestTastiForm left it in a multi-line box.
    if (piKeyAscii == Tasti::Invio)
        return s.invioResta ? Tasti::Invio : 0;
    // Esc never reaches the control as a character.
    if (piKeyAscii == Tasti::Esc)
        return 0;
    return piKeyAscii;
}

} // namespace AziendaUtil
