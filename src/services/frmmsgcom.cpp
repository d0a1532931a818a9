/*
 * Shows a modal command dialog with one to three buttons and returns the 1-based number of the
 * button pressed, or NessunaScelta. msgCom refuses a second dialog while one is open, creates a
 * FrmMsgComFinestra, runs Mostra and deletes the window afterwards, even when Mostra throws.
 * Mostra works the whole layout out in twips, choosing between a label and a scrolling text box
 * and sizing the buttons and the window, keeps it in moLayout, then converts it to pixels and runs
 * exec. MsgErrfrm builds its text from the exception being handled. While a RispostaAutomatica
 * lives, each dialog shown records its text and runs the newest answer's action.
 */
#include "services/frmmsgcom.h"

#include "platform/erroredb.h"
#include "platform/menuclient.h"
#include "platform/utilglob.h"
#include "services/funvarie.h"
#include "services/modhtmlhelp.h"
#include "services/windll.h"

#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>
#include <climits>
#include <cmath>
#include <exception>

namespace {

// The open dialog, so that a second call is refused while it shows.
QPointer<FrmMsgComFinestra>& dialogoAperto()
{
    // A QPointer becomes null by itself if the dialog is destroyed; msgCom also clears it
    // explicitly once Mostra returns.
    static QPointer<FrmMsgComFinestra> aperto;
    return aperto;
}

// Live RispostaAutomatica objects in construction order. Each one appends itself and removes
// itself on destruction, so the last entry is the newest one still alive.
QList<frmMsgCom::RispostaAutomatica*>& risposte()
{
    static QList<frmMsgCom::RispostaAutomatica*> lista;
    return lista;
}

// Design of the window, in twips.
constexpr double LarghezzaDisegno = 4500;
constexpr double AltezzaDisegno = 1500;
constexpr double LabAltoDisegno = 180;
constexpr double TxtAltoDisegno = 120;
constexpr double ComLarghezzaDisegno = 1515;
constexpr double ComAltezzaDisegno = 435;

constexpr double IntervalloCom = 400; // gap between buttons and around their row
// Vertical space between the message and the button row (also used above the text box), and below
// the row.
constexpr double SpazioSopraCom = 290;
constexpr double SpazioSottoCom = 150;

QStringList righe(const QString& testo)
{
    // Alternatives are tried left to right, so "\r\n" counts as one break: "a\r\nb" splits into
    // two lines, not three with an empty one.
    static const QRegularExpression fineRiga(QStringLiteral("\r\n|\n|\r"));
    return testo.split(fineRiga);
}

QRect pixel(double sinistra, double alto, double larghezza, double altezza)
{
    return QRect(Windll::PixelX(sinistra), Windll::PixelY(alto), Windll::PixelX(larghezza), Windll::PixelY(altezza));
}

} // namespace

FrmMsgComFinestra::FrmMsgComFinestra(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMsgCom"));
    setWindowTitle(QStringLiteral("Richiesta Comando"));
    setModal(true);
    setSizeGripEnabled(false);
    resize(Windll::PixelX(LarghezzaDisegno), Windll::PixelY(AltezzaDisegno));

    LabMessaggio = new QLabel(this);
    LabMessaggio->setObjectName(QStringLiteral("LabMessaggio"));
    LabMessaggio->setTextFormat(Qt::PlainText);
    LabMessaggio->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Mostra sets the real geometry for each message; these positions only place the widget before
    // scaling.
    LabMessaggio->setGeometry(pixel(0, LabAltoDisegno, 1000, 255));

    txtMessaggio = new QTextEdit(this);
    txtMessaggio->setObjectName(QStringLiteral("txtMessaggio"));
    txtMessaggio->setReadOnly(true);
    txtMessaggio->setAcceptRichText(false);
    txtMessaggio->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMessaggio->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMessaggio->setLineWrapMode(QTextEdit::WidgetWidth);
    txtMessaggio->setGeometry(pixel(0, TxtAltoDisegno, 1000, 1000));
    txtMessaggio->hide();

    auto* primo = new QPushButton(QStringLiteral("OK"), this);
    primo->setObjectName(QStringLiteral("ComEsegui"));
    // The 0-based index; the click handler returns index + 1, so this button answers 1.
    primo->setProperty("indice", 0);
    primo->setGeometry(pixel(0, 600, ComLarghezzaDisegno, ComAltezzaDisegno));
    ComEsegui << primo;
    connect(primo, &QPushButton::clicked, this, [this] { ComEsegui_Click(0); });

    // The dialog has a scale factor of its own; every size read below is
    // the scaled one, and the factor decided is kept for the next loads.
    RisVid::AdattaRisVid(this, false, RisVid::gdRisVidMsgCom);
    // A factor of zero or less counts as 1, giving the design sizes. For example, a factor of 1.2
    // gives mdComLarghezza = 1515 × 1.2 = 1818 twips.
    const double f = odRisVidVal > 0 ? odRisVidVal : 1.0;
    mdLabAlto = LabAltoDisegno * f;
    mdTxtAlto = TxtAltoDisegno * f;
    mdComLarghezza = ComLarghezzaDisegno * f;
    mdComAltezza = ComAltezzaDisegno * f;
}

FrmMsgComFinestra::~FrmMsgComFinestra() = default;

int FrmMsgComFinestra::PulsanteDefault() const { return miPulsanteDefault; }
int FrmMsgComFinestra::PulsanteAnnulla() const { return miPulsanteAnnulla; }

void FrmMsgComFinestra::ComEsegui_Click(int indice)
{
    txtComRit = indice + 1;
    // done ends exec; Mostra returns txtComRit rather than exec's return value.
    done(txtComRit);
}

void FrmMsgComFinestra::reject()
{
    // Reached only when the window is closed without a button (Esc is
    // handled in keyPressEvent): never the affirmative answer.
    txtComRit = miPulsanteAnnulla > 0 ? miPulsanteAnnulla : frmMsgCom::NessunaScelta;
    // With two buttons the cancel button is 2, so closing returns 2. With one or three buttons
    // miPulsanteAnnulla is 0 and the result is NessunaScelta.
    done(txtComRit);
}

void FrmMsgComFinestra::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_F1) {
        // F1 goes to the help as key code 112. Shift, Ctrl and Alt set bits 1, 2 and 4, so
        // Ctrl+Shift+F1 passes 3.
        int codice = 112;
        int shift = 0;
        if (evento->modifiers() & Qt::ShiftModifier)
            shift |= 1;
        if (evento->modifiers() & Qt::ControlModifier)
            shift |= 2;
        if (evento->modifiers() & Qt::AltModifier)
            shift |= 4;
        modHTMLHelp::MostraHelp(codice, shift, this, -1);
        evento->accept();
        return;
    }
    if (evento->key() == Qt::Key_Escape && evento->modifiers() == Qt::NoModifier) {
        // Esc works only with no modifier and clicks the cancel button, giving the same result as
        // pressing it. With no cancel button Esc does nothing and, being accepted, does not reach
        // QDialog's reject.
        if (miPulsanteAnnulla > 0 && miPulsanteAnnulla <= ComEsegui.size())
            ComEsegui.at(miPulsanteAnnulla - 1)->click();
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void FrmMsgComFinestra::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // The newest automatic answer records the dialog's text. Its action runs from a zero timer,
    // once showing has finished and exec's loop is running; the QPointer skips it if the dialog
    // has meanwhile closed or gone.
    if (!risposte().isEmpty()) {
        frmMsgCom::RispostaAutomatica* risposta = risposte().constLast();
        risposta->Testi() << msTesto;
        const auto azione = risposta->Azione();
        QPointer<FrmMsgComFinestra> questo(this);
        QTimer::singleShot(0, this, [questo, azione] {
            if (questo && questo->isVisible() && azione)
                azione(*questo);
        });
    }
}

// piLargForm is the widest window as a percentage of the screen width. piLatiForm is twips added
// to the label's width. pvWidthCom is a button width in twips that replaces the scaled one.
// pbSempreTxt forces the text box.
int FrmMsgComFinestra::Mostra(const QString& psLabel, const QString& psCom1, const std::optional<QString>& pvCom2,
                              const std::optional<QString>& pvCom3, const std::optional<QString>& pvTitolo,
                              int piLargForm, bool pbSuona, int piLatiForm, std::optional<double> pvFontSize,
                              int piComDefault, std::optional<int> pvWidthCom, bool pbSempreTxt)
{
    msTesto = psLabel;
    Disposizione d;

    // Caption.
    setWindowTitle(pvTitolo ? *pvTitolo : QGuiApplication::applicationDisplayName());

    // Buttons: element 0 exists, 1 and 2 are copies of it.
    double w = mdComLarghezza;
    // Taken as given, without the dialog's scale factor.
    if (pvWidthCom)
        w = *pvWidthCom;
    // Qt sizes the client area: the borders (B, H0) take no twips of it.
    const double larghezzaFinestra = Windll::LarghezzaSchermo() * piLargForm / 100.0;
    const double bordi = 0;
    double interna = larghezzaFinestra - bordi;

    ComEsegui[0]->setText(psCom1);
    // t is the width the button row needs, counting each button plus one gap. Two buttons of 1515
    // need 2 × (1515 + 400) = 3830 twips.
    double t = w + IntervalloCom;
    // Copies take the first button's font and stay hidden until placed. The index is captured by
    // value, so the nth copy answers n + 1.
    auto aggiungi = [this](const QString& didascalia) {
        auto* b = new QPushButton(didascalia, this);
        b->setObjectName(QStringLiteral("ComEsegui"));
        b->setProperty("indice", ComEsegui.size());
        b->setFont(ComEsegui[0]->font());
        b->hide();
        const int indice = static_cast<int>(ComEsegui.size());
        connect(b, &QPushButton::clicked, this, [this, indice] { ComEsegui_Click(indice); });
        ComEsegui << b;
    };
    if (pvCom2) {
        aggiungi(*pvCom2);
        t += w + IntervalloCom;
        if (pvCom3) {
            aggiungi(*pvCom3);
            t += w + IntervalloCom;
        }
    }
    const int n = static_cast<int>(ComEsegui.size());

    // Default and cancel buttons.
    miPulsanteDefault = 0;
    miPulsanteAnnulla = 0;
    // One button: default 1 and no cancel. Two: default 1 and cancel 2. Three: neither, and Esc
    // then does nothing.
    if (!pvCom2 || !pvCom3) {
        if (!pvCom3)
            miPulsanteDefault = 1;
        if (pvCom2 && !pvCom3)
            miPulsanteAnnulla = 2;
    }
    // Every button is autoDefault, so Enter presses the focused one; only the default button is
    // pressed when focus is elsewhere.
    for (int i = 0; i < n; ++i) {
        ComEsegui[i]->setAutoDefault(true);
        ComEsegui[i]->setDefault(i + 1 == miPulsanteDefault);
    }

    if (pvFontSize) {
        QFont f = LabMessaggio->font();
        f.setPointSizeF(*pvFontSize);
        LabMessaggio->setFont(f);
        txtMessaggio->setFont(f);
    }

    // The label sizes itself to its text, without wrapping.
    const QFontMetrics fm(LabMessaggio->font());
    const QStringList linee = righe(psLabel);
    int larghezzaPx = 0;
    for (const QString& l : linee)
        larghezzaPx = std::max(larghezzaPx, fm.horizontalAdvance(l));
    // The width comes from the widest line and the height is line spacing × line count. For
    // example, three lines at 15 px spacing give 45 px, converted to twips.
    d.labLarghezza = Windll::TwipsX(larghezzaPx);
    d.labAltezza = Windll::TwipsY(static_cast<double>(fm.lineSpacing()) * linee.size());
    d.labAlto = mdLabAlto;
    LabMessaggio->setWordWrap(false);
    LabMessaggio->setText(psLabel);

    // Width rule.
    const double l = d.labLarghezza + piLatiForm;
    bool daiPulsanti = false;
    if (l >= t) {
        if (interna >= l) {
            d.larghezza = l + bordi;
            interna = d.larghezza - bordi;
        } else {
            d.larghezza = larghezzaFinestra;
            d.labACapo = true;
            d.labLarghezza = interna;
            const QRect r = fm.boundingRect(QRect(0, 0, Windll::PixelX(interna), INT_MAX / 4),
                                            Qt::TextWordWrap | Qt::AlignHCenter, psLabel);
            d.labAltezza = Windll::TwipsY(r.height());
            LabMessaggio->setText(QString());
            LabMessaggio->setWordWrap(true);
            LabMessaggio->setText(psLabel);
        }
    } else {
        d.larghezza = t + bordi;
        interna = d.larghezza - bordi;
        // When the buttons set the width their gaps stay at 400 twips; otherwise they are spread
        // over the wider window.
        daiPulsanti = true;
    }

    // Height rule: a text taller than the screen (the platform would cut
    // the window to the screen) or an explicit request uses the text box.
    // H0 is the title bar and borders: the dialog is not on screen yet, so
    // it is the frame of the program's windows that are.
    const QMargins cornice = Windll::CorniceFinestra(this);
    // The title bar and the top and bottom borders, in twips; the window's height must leave room
    // for them on the screen.
    const double altezzaTesta = Windll::TwipsY(cornice.top() + cornice.bottom());
    const double richiesta = altezzaTesta + d.labAlto + d.labAltezza + SpazioSopraCom + mdComAltezza + SpazioSottoCom;
    d.comLarghezza = w;
    d.comAltezza = mdComAltezza;
    if (richiesta > Windll::AltezzaSchermo() || pbSempreTxt) {
        d.casellaTesto = true;
        // The whole window, title bar included, takes the usable height.
        d.altezza = Windll::AltezzaSchermoUtile() - altezzaTesta;
        const double internaAlt = d.altezza;
        d.comAlto = internaAlt - mdComAltezza - SpazioSopraCom;
        d.txtAlto = mdTxtAlto;
        d.txtLarghezza = interna;
        // Clamped at zero, so a very short screen gives an empty box instead of a negative height.
        d.txtAltezza = std::max(0.0, d.comAlto - d.txtAlto - SpazioSopraCom);
        // The box is as wide as the client area, so this gives 0.
        d.txtSinistra = std::trunc((interna - d.txtLarghezza) / 2);
    } else {
        d.comAlto = d.labAlto + d.labAltezza + SpazioSopraCom;
        d.altezza = d.comAlto + mdComAltezza + SpazioSottoCom;
        d.labSinistra = std::trunc((interna - d.labLarghezza) / 2);
    }

    // Gap and lefts of the buttons.
    d.intervallo = daiPulsanti ? IntervalloCom : std::trunc((interna - n * w) / n);
    double sinistra = std::trunc(d.intervallo / 2);
    for (int i = 0; i < n; ++i) {
        d.comSinistra << sinistra;
        sinistra += w + d.intervallo;
    }
    // The finished twips layout is kept before anything is converted to pixels.
    moLayout = d;

    // Twips become pixels here.
    setFixedSize(Windll::PixelX(d.larghezza), Windll::PixelY(d.altezza));
    if (d.casellaTesto) {
        LabMessaggio->hide();
        txtMessaggio->setGeometry(pixel(d.txtSinistra, d.txtAlto, d.txtLarghezza, d.txtAltezza));
        txtMessaggio->setPlainText(psLabel);
        txtMessaggio->selectAll();
        txtMessaggio->setAlignment(Qt::AlignHCenter);
        QTextCursor c = txtMessaggio->textCursor();
        c.movePosition(QTextCursor::Start);
        txtMessaggio->setTextCursor(c);
        txtMessaggio->show();
    } else {
        LabMessaggio->setGeometry(pixel(d.labSinistra, d.labAlto, d.labLarghezza, d.labAltezza));
        LabMessaggio->show();
    }
    for (int i = 0; i < n; ++i) {
        ComEsegui[i]->setGeometry(pixel(d.comSinistra[i], d.comAlto, w, d.comAltezza));
        ComEsegui[i]->show();
    }

    // Centred on the screen, frame included (move places the frame).
    const Windll::MetricheSchermo m = Windll::Metriche();
    // move places the frame's corner, so the frame's size is taken off before halving.
    move((m.pixel.width() - width() - cornice.left() - cornice.right()) / 2,
         (m.pixel.height() - height() - cornice.top() - cornice.bottom()) / 2);

    if (pbSuona)
        FunVarie::SuonaAvviso();

    // The normal pointer while the dialog is open.
    const bool puntatore = QGuiApplication::overrideCursor()
                           && QGuiApplication::overrideCursor()->shape() != Qt::ArrowCursor;
    // An arrow is pushed only when another override cursor is active; the matching restore follows
    // exec.
    if (puntatore)
        QGuiApplication::setOverrideCursor(QCursor(Qt::ArrowCursor));

    // The chosen button has the focus first.
    if (piComDefault >= 1 && piComDefault <= n) {
        QPushButton* primo = ComEsegui[piComDefault - 1];
        // The tab order continues to the next button, wrapping around: with three buttons and
        // default 3, focus goes next to button 1.
        setTabOrder(primo, ComEsegui[piComDefault % n]);
        primo->setFocus(Qt::OtherFocusReason);
    }

    // Reset before exec; both ComEsegui_Click and reject set it again when they end the dialog.
    txtComRit = frmMsgCom::NessunaScelta;
    exec();

    if (puntatore)
        QGuiApplication::restoreOverrideCursor();
    return txtComRit;
}

namespace frmMsgCom {

bool Aperto()
{
    return !dialogoAperto().isNull();
}

int msgCom(const QString& psLabel, const QString& psCom1, const std::optional<QString>& pvCom2,
           const std::optional<QString>& pvCom3, const std::optional<QString>& pvTitolo, int piLargForm,
           bool pbSuona, int piLatiForm, std::optional<double> pvFontSize, int piComDefault,
           std::optional<int> pvWidthCom, bool pbSempreTxt)
{
    // A refused call returns NessunaScelta without showing anything.
    if (Aperto())
        return NessunaScelta;
    // The third caption counts only together with the second.
    const std::optional<QString> terzo = pvCom2 ? pvCom3 : std::nullopt;
    auto* finestra = new FrmMsgComFinestra(nullptr);
    // The window must survive exec so that Mostra can return; it is deleted here instead.
    finestra->setAttribute(Qt::WA_DeleteOnClose, false);
    dialogoAperto() = finestra;
    int risultato = NessunaScelta;
    try {
        risultato = finestra->Mostra(psLabel, psCom1, pvCom2, terzo, pvTitolo, piLargForm, pbSuona, piLatiForm,
                                     pvFontSize, piComDefault, pvWidthCom, pbSempreTxt);
    } catch (...) {
        // Cleared before rethrowing, so a failed dialog does not make later calls be refused.
        dialogoAperto() = nullptr;
        delete finestra;
        throw;
    }
    dialogoAperto() = nullptr;
    delete finestra;
    return risultato;
}

// Reads the exception being handled, so it is meaningful only inside a catch block; with none it
// returns a default ErroreCorrente. Database and menu errors give a number, description and
// origin, a std::exception only its what() text, and anything else a fixed text.
ErroreCorrente LeggiErroreCorrente()
{
    ErroreCorrente e;
    const std::exception_ptr corrente = std::current_exception();
    if (!corrente)
        return e;
    try {
        std::rethrow_exception(corrente);
    } catch (const ErroreDb& errore) {
        e.numero = UtilGlob::NumErrore(static_cast<long>(errore.numero()));
        e.descrizione = errore.descrizione();
        e.origine = errore.contesto();
    } catch (const ErroreMenu& errore) {
        e.numero = UtilGlob::NumErrore(static_cast<long>(errore.numero()));
        e.descrizione = errore.testo();
        e.origine = QStringLiteral("MenuClient");
    } catch (const std::exception& errore) {
        e.descrizione = QString::fromUtf8(errore.what());
    } catch (...) {
        e.descrizione = QStringLiteral("Errore sconosciuto");
    }
    return e;
}

QString TestoErrore(const QString& descrizione, long numero, const QString& pri, const QString& dop)
{
    // For example, pri "A ", numero 5, descrizione "x" and an empty dop give "A Errore(5): x".
    return pri + QStringLiteral("Errore(") + QString::number(numero) + QStringLiteral("): ") + descrizione + dop;
}

int MsgErrfrm(const std::optional<QString>& pvError, std::optional<long> pverr, const QString& psMsgAggPri,
              const QString& psMsgAggDop, const std::optional<QString>& pvTitolo)
{
    QString descrizione;
    long numero = 0;
    // Only a missing value is read from the current exception; a given one overrides it. The
    // origin, when there is one, is appended after " - ".
    if (!pvError || !pverr) {
        const ErroreCorrente corrente = LeggiErroreCorrente();
        descrizione = corrente.descrizione;
        if (!corrente.origine.isEmpty())
            descrizione += QStringLiteral(" - ") + corrente.origine;
        numero = corrente.numero;
    }
    if (pvError)
        descrizione = *pvError;
    if (pverr)
        numero = *pverr;
    // Always a single "&Ok" button as default, 80% of the screen width and 600 twips beside the
    // text.
    return msgCom(TestoErrore(descrizione, numero, psMsgAggPri, psMsgAggDop), QStringLiteral("&Ok"), std::nullopt,
                  std::nullopt, pvTitolo, 80, false, 600, std::nullopt, 1, std::nullopt, false);
}

RispostaAutomatica::RispostaAutomatica(int piPulsante)
{
    // The button number is 1-based. Out of range, the window is closed instead, which goes through
    // reject and yields the cancel button or NessunaScelta.
    mAzione = [piPulsante](FrmMsgComFinestra& f) {
        if (piPulsante >= 1 && piPulsante <= f.ComEsegui.size())
            f.ComEsegui.at(piPulsante - 1)->click();
        else
            f.close();
    };
    // The newest registered answer is the one every dialog uses while it lives.
    risposte().append(this);
}

RispostaAutomatica::RispostaAutomatica(std::function<void(FrmMsgComFinestra&)> azione)
    : mAzione(std::move(azione))
{
    risposte().append(this);
}

RispostaAutomatica::~RispostaAutomatica()
{
    // The answer applies only while the object lives, so a scoped answer stops at the end of its
    // scope.
    risposte().removeAll(this);
}

} // namespace frmMsgCom
