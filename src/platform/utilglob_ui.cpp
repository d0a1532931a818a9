/*
 * Widget-side helpers of UtilGlob: reading a control's text, back colours kept as BGR longs,
 * entering and leaving numeric text boxes, choosing combo items, checking ranges and dates, and
 * showing windows with an optional modal wait. A field's error state lives only in its back
 * colour: EsciCampo paints publicquelbo::glColErrore on a bad number, and InErrore, EntraCampo and
 * CercaCampoErrato read that colour back. EntraCampo strips a number's mask for editing, and
 * EsciCampo checks the text and writes the mask again, so the two are meant to be paired around
 * editing.
 */
#include "platform/utilglob_ui.h"

#include "runtime/stato.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QTextEdit>

namespace UtilGlob {

// The first matching cast gives the text; a widget of any other class gives an empty string, as a
// null pointer does.
QString TestoControllo(const QWidget* controllo)
{
    if (!controllo)
        return QString();
    if (const auto* e = qobject_cast<const QLineEdit*>(controllo))
        return e->text();
    if (const auto* l = qobject_cast<const QLabel*>(controllo))
        return l->text();
    if (const auto* c = qobject_cast<const QComboBox*>(controllo))
        return c->currentText();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(controllo))
        return s->text();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(controllo))
        return p->toPlainText();
    if (const auto* t = qobject_cast<const QTextEdit*>(controllo))
        return t->toPlainText();
    if (const auto* b = qobject_cast<const QAbstractButton*>(controllo))
        return b->text();
    return QString();
}

// ----------------------------------------------------------------- colours

namespace {

// Editable controls paint their back colour with the Base role.
QPalette::ColorRole ruoloSfondo(const QWidget* w)
{
    // QAbstractScrollArea takes in the plain and rich text boxes, which paint their text area with
    // Base.
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w))
        return QPalette::Base;
    return QPalette::Window;
}

int indiceControllo(const QObject* o)
{
    // The "indice" property is read where present; a control without it reports -1.
    const QVariant v = o->property("indice");
    return v.isValid() ? v.toInt() : -1;
}

bool tipoNumero(int tipo)
{
    // Booleano (1) and Testo (8) are not numeric, so EntraCampo and EsciCampo leave those boxes as
    // typed.
    return tipo == TipoIntero || tipo == TipoLong || tipo == TipoSingle || tipo == TipoDouble || tipo == TipoValuta ||
           tipo == TipoData; // 7 is "number with decimals" for the field services
}

} // namespace

QColor ColoreDaLong(long bgr)
{
    // Bits above the 24th are dropped; the low byte is red, then green, then blue: 0xFF8000 gives
    // red 0, green 128, blue 255.
    const auto v = static_cast<unsigned long>(bgr) & 0xFFFFFFul;
    return QColor(static_cast<int>(v & 0xFF), static_cast<int>((v >> 8) & 0xFF), static_cast<int>((v >> 16) & 0xFF));
}

long LongDaColore(const QColor& colore)
{
    // An invalid colour gives -1, which ImpostaColoreSfondo ignores, so reading and setting again
    // changes nothing.
    if (!colore.isValid())
        return -1;
    return static_cast<long>(colore.red()) | (static_cast<long>(colore.green()) << 8) |
           (static_cast<long>(colore.blue()) << 16);
}

long ColoreSfondo(const QWidget* controllo)
{
    if (!controllo)
        return -1;
    return LongDaColore(controllo->palette().color(ruoloSfondo(controllo)));
}

void ImpostaColoreSfondo(QWidget* controllo, long bgr)
{
    if (!controllo || bgr < 0)
        return;
    // Only the control's own role: a window's colour must not reach the Base
    // of its text boxes through palette propagation.
    QPalette p = controllo->palette();
    const QPalette::ColorRole ruolo = ruoloSfondo(controllo);
    p.setColor(ruolo, ColoreDaLong(bgr));
    controllo->setPalette(p);
    // The Window role is painted only with auto-fill on; Base is painted by the control itself.
    if (ruolo == QPalette::Window)
        controllo->setAutoFillBackground(true);
}

bool InErrore(const QWidget* controllo)
{
    return controllo && ColoreSfondo(controllo) == publicquelbo::glColErrore;
}

// ------------------------------------------------------------------ fields

void EntraCampo(QLineEdit* box, int tipo, const QString& formato, const QVariant&, long colore)
{
    if (!box)
        return;
    // Only a text that parses as a number loses its mask, so a malformed entry stays as typed for
    // correcting.
    if (tipoNumero(tipo)) {
        const QString t = box->text();
        if (NumeroDaTesto(t))
            box->setText(TogliFormato(t, formato));
    }
    // A box in error keeps the error colour until EsciCampo accepts its text.
    if (colore >= 0 && !InErrore(box))
        ImpostaColoreSfondo(box, colore);
    box->selectAll();
}

bool EsciCampo(QLineEdit* box, int tipo, const QString& formato, const QVariant&)
{
    if (!box)
        return false;
    // Acceptance restores the lost-focus colour only when the box was in error, leaving any other
    // colour alone.
    const auto valido = [box] {
        if (InErrore(box))
            ImpostaColoreSfondo(box, CostAzienda::glColBackLostFocus);
        return true;
    };
    const auto errato = [box] {
        ImpostaColoreSfondo(box, publicquelbo::glColErrore);
        return false;
    };
    if (!tipoNumero(tipo))
        return valido();
    const QString t = box->text().trimmed();
    // A text of blanks only becomes truly empty and is accepted.
    if (t.isEmpty()) {
        box->clear();
        return valido();
    }
    if (!NumeroDaTesto(t))
        return errato();
    QString piano = TogliFormato(t, QString()); // "-1234,50"
    const QString f = formato.trimmed();
    // A format of "0" asks for a whole number even for decimal kinds.
    const bool intero = tipo == TipoIntero || tipo == TipoLong || f == QLatin1String("0");
    if (intero) {
        const qsizetype virgola = piano.indexOf(u',');
        // Decimals are allowed only when all are zero: "12,00" becomes "12", while "12,50" is
        // refused.
        if (virgola >= 0) {
            const QString dec = piano.mid(virgola + 1);
            if (std::any_of(dec.cbegin(), dec.cend(), [](QChar c) { return c != u'0'; }))
                return errato();
            piano.truncate(virgola);
        }
        // "-0,00" has become "-0" after truncation and is shown as "0".
        if (piano == QLatin1String("-0"))
            piano = QStringLiteral("0");
    }
    // The masks "0" and "#" mean no grouping, so the plain text is kept.
    if (!f.isEmpty() && f != QLatin1String("0") && f != QLatin1String("#")) {
        box->setText(Formatta(piano, f));
        return valido();
    }
    box->setText(piano);
    return valido();
}

bool CercaCampoErrato(const QWidget* finestra, long coloreErrore, QString* nome, int* indice)
{
    if (!finestra)
        return false;
    // Children are searched in findChildren order and the first one with the colour wins; nome and
    // indice are filled only when non-null.
    const auto figli = finestra->findChildren<QWidget*>();
    for (const QWidget* w : figli) {
        // Only a colour set on purpose counts, not one inherited by default.
        if (!w->testAttribute(Qt::WA_SetPalette))
            continue;
        if (ColoreSfondo(w) != coloreErrore)
            continue;
        if (nome)
            *nome = w->objectName();
        if (indice)
            *indice = indiceControllo(w);
        return true;
    }
    return false;
}

bool DaiFocus(QWidget* controllo, bool)
{
    // A disabled, hidden or unfocusable control is refused with false; the second argument is
    // ignored.
    if (!controllo || !controllo->isEnabled() || !controllo->isVisible() || controllo->focusPolicy() == Qt::NoFocus)
        return false;
    controllo->setFocus(Qt::OtherFocusReason);
    return true;
}

// ------------------------------------------------------------------ combos

namespace {

QString codiceVoce(const QString& testo)
{
    const QString t = testo.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    // The code is the text up to the first blank: "  A12 Descrizione" gives "A12".
    return blank < 0 ? t : t.left(blank);
}

bool stessoTesto(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

bool seleziona(QComboBox* combo, int indice)
{
    // Index -1 clears the selection, and the result tells whether an item was chosen.
    combo->setCurrentIndex(indice);
    return indice >= 0;
}

} // namespace

bool SelezComboDato(QComboBox* combo, const QVariant& valore, bool, bool)
{
    if (!combo)
        return false;
    const QString cercato = valore.toString();
    for (int i = 0; i < combo->count(); ++i)
        if (stessoTesto(combo->itemData(i).toString(), cercato) && combo->itemData(i).isValid())
            return seleziona(combo, i);
    return seleziona(combo, -1);
}

bool SelezComboCod(QComboBox* combo, const QString& codice)
{
    if (!combo)
        return false;
    const QString c = codice.trimmed();
    // An empty code never matches and clears the selection.
    if (!c.isEmpty())
        for (int i = 0; i < combo->count(); ++i)
            if (stessoTesto(codiceVoce(combo->itemText(i)), c))
                return seleziona(combo, i);
    return seleziona(combo, -1);
}

bool SelezComboIniz(QComboBox* combo, const QString& testo, bool, bool)
{
    if (!combo)
        return false;
    const QString t = testo.trimmed();
    if (!t.isEmpty())
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemText(i).trimmed().startsWith(t, Qt::CaseInsensitive))
                return seleziona(combo, i);
    return seleziona(combo, -1);
}

QVariant DatoCombo(const QComboBox* combo)
{
    // With no selection the result is a null QVariant.
    if (!combo || combo->currentIndex() < 0)
        return QVariant();
    return combo->itemData(combo->currentIndex());
}

QString CodCombo(const QComboBox* combo)
{
    if (!combo || combo->currentIndex() < 0)
        return QString();
    return codiceVoce(combo->itemText(combo->currentIndex()));
}

// -------------------------------------------------------- checks on fields

int VerificaDaA(const QWidget* da, const QWidget* a, int tipo, bool)
{
    // Returns 1 only when the "from" value is greater than the "to" value; a blank on either side
    // gives 0.
    const QString t1 = TestoControllo(da).trimmed();
    const QString t2 = TestoControllo(a).trimmed();
    if (t1.isEmpty() || t2.isEmpty())
        return 0;
    switch (tipo) {
    case TipoData: {
        const QDate d1 = ValData(t1), d2 = ValData(t2);
        // An unreadable date on either side gives 0 rather than an error.
        return d1.isValid() && d2.isValid() && d1 > d2 ? 1 : 0;
    }
    case TipoIntero:
    case TipoLong:
    case TipoSingle:
    case TipoDouble:
    case TipoValuta: {
        // Amounts are compared exactly first; when either text is no amount, ValNum reads it as 0
        // for the comparison.
        const auto n1 = ImportoDaTesto(t1), n2 = ImportoDaTesto(t2);
        if (n1 && n2)
            return *n1 > *n2 ? 1 : 0;
        return ValNum(t1) > ValNum(t2) ? 1 : 0;
    }
    default:
        // Any other kind compares the texts ignoring case.
        return t1.compare(t2, Qt::CaseInsensitive) > 0 ? 1 : 0;
    }
}

int VerificaData(QLineEdit* box, int, bool mostraMessaggio, QString* messaggio)
{
    if (!box)
        return DataNonValida;
    const QString t = box->text().trimmed();
    if (t.isEmpty())
        return 0;
    const QDate d = ValData(t);
    if (d.isValid()) {
        // A valid date is written back in full form: "3/4/25" becomes "03/04/2025" under the
        // two-digit year rule of ValData.
        box->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
        return 0;
    }
    // Digits in the shape of a date but an impossible day, month or year,
    // against a text that is no date at all.
    static const QRegularExpression forma(QStringLiteral(R"(^\d{1,2}[/.\-]\d{1,2}[/.\-](\d{2}|\d{4})$|^\d{6}$|^\d{8}$)"));
    // "31/02/2024" has the shape of a date and gives DataFuoriLimiti; "abc" gives DataNonValida.
    const int codice = forma.match(t).hasMatch() ? DataFuoriLimiti : DataNonValida;
    const QString testo = QStringLiteral("Data non valida");
    if (messaggio)
        *messaggio = testo;
    if (mostraMessaggio)
        QMessageBox::warning(box->window(), QApplication::applicationDisplayName(), testo);
    return codice;
}

// ----------------------------------------------------------------- windows

namespace {

// Ends the modal wait of MostraForm when the watched window hides; returning false lets the Hide
// event reach the window as usual.
class AttesaNascosta : public QObject {
public:
    explicit AttesaNascosta(QEventLoop* ciclo) : m_ciclo(ciclo) {}

protected:
    bool eventFilter(QObject*, QEvent* evento) override
    {
        if (evento->type() == QEvent::Hide)
            m_ciclo->quit();
        return false;
    }

private:
    QEventLoop* m_ciclo;
};

void centra(QWidget* finestra)
{
    QRect area;
    // Over a visible parent the window is centred on the parent's top-level frame, else on its
    // screen's available area; with neither it stays where it is.
    if (const QWidget* padre = finestra->parentWidget(); padre && padre->isVisible())
        area = padre->window()->frameGeometry();
    else if (const QScreen* schermo = finestra->screen())
        area = schermo->availableGeometry();
    if (area.isValid()) {
        QRect g = finestra->frameGeometry();
        g.moveCenter(area.center());
        finestra->move(g.topLeft());
    }
}

} // namespace

long MostraForm(QWidget* finestra, int stato, int modale, int)
{
    if (!finestra)
        return -1;
    // The nested loop can destroy the window, so it is tracked by QPointer and checked before it
    // is touched afterwards.
    QPointer<QWidget> w(finestra);
    // The dynamic property keeps centring to the first show, so a window moved by the user stays
    // put later.
    if (!w->property("pakrel_mostrata").toBool()) {
        w->setProperty("pakrel_mostrata", true);
        centra(w);
    }
    // Modality is set only while the window is hidden, before it is shown.
    if (modale == 1 && !w->isVisible())
        w->setWindowModality(Qt::ApplicationModal);
    // stato 0 is normal, 1 minimised, 2 maximised; any other value shows the window as it was.
    switch (stato) {
    case 0:
        w->showNormal();
        break;
    case 1:
        w->showMinimized();
        break;
    case 2:
        w->showMaximized();
        break;
    default:
        w->show();
        break;
    }
    w->raise();
    w->activateWindow();
    if (modale != 1)
        return 0;
    QEventLoop ciclo;
    AttesaNascosta filtro(&ciclo);
    w->installEventFilter(&filtro);
    // Destroying the window also ends the wait, as hiding does.
    const auto connessione = QObject::connect(w, &QObject::destroyed, &ciclo, &QEventLoop::quit);
    // A window that did not become visible skips the wait, which would otherwise never end.
    if (w->isVisible())
        ciclo.exec(QEventLoop::DialogExec);
    QObject::disconnect(connessione);
    if (w) {
        w->removeEventFilter(&filtro);
        // Modality is reset so that a later non-modal show of the same window does not block
        // others.
        w->setWindowModality(Qt::NonModal);
    }
    return 0;
}

QFont FontDaDialogo(const QFontDialog* dialogo)
{
    // A null dialog gives a default QFont.
    if (!dialogo)
        return QFont();
    return dialogo->selectedFont();
}

} // namespace UtilGlob
