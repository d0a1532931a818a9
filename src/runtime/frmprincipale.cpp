/*
 * Implements the hidden main window. The constructor builds the close label and two single-shot
 * timers and publishes the window as the instance; the destructor withdraws it from
 * publicquelbo::ggFormPrincipale. Each tick stops its own timer first. timChiudi_Timer runs one
 * step of mainPakrel::PassoChiusura and re-arms itself while that step says to wait.
 * TimVarie_Timer brings forward the window named osNomeForm when oiFlagVarie is 1.
 */
#include "runtime/frmprincipale.h"

#include "runtime/forms.h"
#include "runtime/mainpakrel.h"
#include "runtime/stato.h"
#include "services/windll.h"

#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {
QPointer<frmPrincipale> gIstanza;
}

frmPrincipale::frmPrincipale(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmPrincipale"));
    setWindowTitle(QStringLiteral("Form Principale del programma"));
    setFixedSize(Windll::PixelX(4095), Windll::PixelY(615));

    lblChiusura = new QLabel(QStringLiteral("Chiusura in corso"), this);
    lblChiusura->setObjectName(QStringLiteral("lblChiusura"));
    QFont carattere = lblChiusura->font();
    carattere.setBold(true);
    carattere.setPointSize(24);
    lblChiusura->setFont(carattere);
    lblChiusura->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblChiusura->setAlignment(Qt::AlignCenter);
    auto* disposizione = new QVBoxLayout(this);
    disposizione->setContentsMargins(0, 0, 0, 0);
    disposizione->addWidget(lblChiusura);

    // Both timers are created disabled with an interval of 1 ms; a handler
    // first disables its own timer.
    timChiudi = new QTimer(this);
    timChiudi->setObjectName(QStringLiteral("timChiudi"));
    timChiudi->setInterval(1);
    timChiudi->setSingleShot(true);
    connect(timChiudi, &QTimer::timeout, this, &frmPrincipale::timChiudi_Timer);
    TimVarie = new QTimer(this);
    TimVarie->setObjectName(QStringLiteral("TimVarie"));
    TimVarie->setInterval(1);
    TimVarie->setSingleShot(true);
    connect(TimVarie, &QTimer::timeout, this, &frmPrincipale::TimVarie_Timer);

    gIstanza = this;
}

frmPrincipale::~frmPrincipale()
{
    // Cleared only when it points to this window, so another main window stored there is left
    // alone.
    if (publicquelbo::ggFormPrincipale == this)
        publicquelbo::ggFormPrincipale = nullptr;
}

frmPrincipale* frmPrincipale::istanza()
{
    return gIstanza.data();
}

void frmPrincipale::timChiudi_Timer()
{
    timChiudi->stop();
    // PassoChiusura sets oiChiudi to 0, and restoring it keeps the wait check for the next tick.
    // Example: with oiChiudi 1 and a window still holding the program, the step returns false,
    // oiChiudi goes back to 1, and the tick repeats after oiTmpAttesa (100 ms by default).
    const int ricordato = oiChiudi;
    // Detects that the close step destroyed this window, so no member is touched afterwards.
    QPointer<frmPrincipale> vivo(this);
    const bool fatto = mainPakrel::PassoChiusura(oiChiudi);
    if (!vivo)
        return; // the close went through: this window is gone
    if (!fatto) {
        oiChiudi = ricordato;
        timChiudi->setInterval(oiTmpAttesa);
        timChiudi->start();
    }
}

void frmPrincipale::TimVarie_Timer()
{
    TimVarie->stop();
    if (oiFlagVarie == 1) {
        const int posizione = Forms::Indice(osNomeForm);
        // Greater than 0 skips both "not found" (-1) and element 0, which is the main window
        // itself. On success oiFlagVarie stays 1.
        if (posizione > 0) {
            QWidget* w = Forms::Elenco().value(posizione);
            if (w) {
                w->activateWindow();
                w->raise();
                w->setFocus();
            }
            return;
        }
    }
    oiFlagVarie = 0;
}
