/*
 * Drives one progress window through a single state shared by all the functions. ImpostaForm or
 * IniziaConForm picks the window, Inizia resets the counters and shows it, Passo and Messaggio
 * update it, and Fine hides or closes it and lets it go. Inizia, Passo, Messaggio and Fine do
 * nothing while no window is held. Yielding to events skips user input, so the window repaints
 * while the user cannot act in the middle of the operation.
 */
#include "platform/avanzelab.h"

#include "services/frminelab.h"

#include <QApplication>
#include <QGuiApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>

namespace AvanzElab {

namespace {

// One function-local static is shared by every call. Its QPointer members become null when their
// window is destroyed elsewhere, and the null checks below rely on that.
struct Stato {
    QPointer<frmInElab> finestra;
    // The window the driver created when none was handed: it is handed back
    // to the caller, who keeps it as the program's progress window and hands
    // it in again, so the driver never destroys it; it is reused by the next
    // start without a window.
    QPointer<frmInElab> predefinita;
    long totale = 0;
    long passo = 0;
    bool cedi = true;
};

Stato& stato()
{
    static Stato s;
    return s;
}

void cediEventi()
{
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void mostraPasso()
{
    Stato& s = stato();
    if (!s.finestra)
        return;
    s.finestra->LabFatti->setText(QString::number(s.passo));
    s.finestra->labDaFare->setText(QString::number(s.totale));
    if (s.totale > 0) {
        // The bar takes ints, so the total is capped at INT_MAX and the step is clamped into
        // 0..totale: step 120 of 100 shows a full bar.
        s.finestra->proDaFare->setRange(0, static_cast<int>(std::min<long>(s.totale, INT_MAX)));
        s.finestra->proDaFare->setValue(static_cast<int>(std::clamp<long>(s.passo, 0, s.totale)));
    } else {
        s.finestra->proDaFare->setRange(0, 0); // busy indicator
    }
}

} // namespace

void ImpostaForm(frmInElab* finestra)
{
    stato().finestra = finestra;
}

frmInElab* Finestra()
{
    return stato().finestra;
}

void Inizia(long plTotale, const QString& psTesto, long plInizio, bool pbContatori, bool pbBarra, double pdDimFont,
            const QString& psTitolo, int /*piModo*/, bool pbCedi)
{
    Stato& s = stato();
    if (!s.finestra)
        return;
    frmInElab* f = s.finestra;
    s.totale = plTotale;
    s.passo = plInizio;
    s.cedi = pbCedi;
    // A window driven before starts again from its design caption and font.
    f->setWindowTitle(psTitolo.isEmpty() ? frmInElab::TitoloDisegno() : psTitolo);
    QFont font = f->FontMessaggioDisegno();
    // A size that is given is scaled by odRisVidVal when that is positive: 24 at 1.25 gives 30
    // points.
    if (pdDimFont > 0)
        font.setPointSizeF(pdDimFont * (f->odRisVidVal > 0 ? f->odRisVidVal : 1.0));
    f->LabMsgElab->setFont(font);
    f->LabMsgElab->setText(psTesto);
    f->LabFatti->setVisible(pbContatori);
    f->LabDi->setVisible(pbContatori);
    f->labDaFare->setVisible(pbContatori);
    f->proDaFare->setVisible(pbBarra);
    mostraPasso();
    f->PicMsgElab->show();
    f->show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen"))
        f->raise();
    if (s.cedi)
        cediEventi();
}

void IniziaConForm(frmInElab*& pfFinestra, long& plTotale, const QString& psTesto, long plInizio, bool pbContatori,
                   bool pbBarra, double pdDimFont, const QString& psTitolo, int piModo, bool pbCedi)
{
    Stato& s = stato();
    if (!pfFinestra) {
        if (!s.predefinita)
            s.predefinita = new frmInElab(nullptr);
        ImpostaForm(s.predefinita);
    } else {
        ImpostaForm(pfFinestra);
    }
    // The window is written back after ImpostaForm, so the caller always gets the window that is
    // actually driven.
    pfFinestra = s.finestra;
    Inizia(plTotale, psTesto, plInizio, pbContatori, pbBarra, pdDimFont, psTitolo, piModo, pbCedi);
}

void Passo(long plPasso, std::optional<long> pvTotale, bool pbCedi)
{
    Stato& s = stato();
    if (!s.finestra)
        return;
    if (pvTotale)
        s.totale = *pvTotale;
    s.passo = plPasso;
    mostraPasso();
    // A step yields only when both this call and the start allow it.
    if (pbCedi && s.cedi)
        cediEventi();
}

void Messaggio(const QString& psTesto)
{
    Stato& s = stato();
    if (!s.finestra)
        return;
    s.finestra->LabMsgElab->setText(psTesto);
    if (s.cedi)
        cediEventi();
}

void Fine(bool pbChiudi)
{
    Stato& s = stato();
    if (!s.finestra)
        return;
    frmInElab* f = s.finestra;
    if (pbChiudi) {
        PermettiChiusuraInElab(f);
        f->close();
    } else {
        f->hide();
    }
    // The window object is not deleted. Later Passo or Messaggio calls do nothing until a new
    // window is set.
    s.finestra = nullptr;
}

long PassoCorrente() { return stato().passo; }
long Totale() { return stato().totale; }

} // namespace AvanzElab
