#include "services/geometria.h"

#include "services/windll.h"

#include <QMargins>
#include <QWidget>
#include <cmath>

namespace utilprg {

void SalvaPosForm(const QWidget* finestra, long& plLarghezza, long& plAltezza, long& plSinistra, long& plAlto)
{
    plSinistra = 0;
    plAlto = 0;
    if (!finestra)
        return;
    if (finestra->isMaximized()) {
        plLarghezza = -2;
        plAltezza = -2;
        return;
    }
    const QRect cornice = finestra->frameGeometry();
    const Windll::MetricheSchermo schermo = Windll::Metriche();
    if (cornice.width() == schermo.pixel.width()) {
        plLarghezza = -1;
    } else {
        plLarghezza = std::lround(Windll::TwipsX(cornice.width()));
        plSinistra = std::lround(Windll::TwipsX(cornice.x()));
    }
    if (cornice.height() == schermo.pixel.height()) {
        plAltezza = -1;
    } else {
        plAltezza = std::lround(Windll::TwipsY(cornice.height()));
        plAlto = std::lround(Windll::TwipsY(cornice.y()));
    }
}

void RipristinaPosForm(QWidget* finestra, long plLarghezza, long plAltezza, long plSinistra, long plAlto)
{
    if (!finestra)
        return;
    if (plLarghezza == -2 || plAltezza == -2) {
        finestra->setWindowState((finestra->windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
        return;
    }
    // Worked out on the frame, applied to the client area, which is what
    // setGeometry places whether or not the window is on screen yet. A
    // window restored in its load, before it is shown, takes the frame of
    // the program's windows on screen (Windll::CorniceFinestra), so that it
    // does not grow by its border at every close and load.
    const QMargins bordo = Windll::CorniceFinestra(finestra);
    const Windll::MetricheSchermo schermo = Windll::Metriche();
    QRect esterno = finestra->geometry().marginsAdded(bordo);

    if (plLarghezza == -1) {
        esterno.moveLeft(0);
        esterno.setWidth(schermo.pixel.width());
    } else {
        if (plLarghezza != 0)
            esterno.setWidth(Windll::PixelX(static_cast<double>(plLarghezza)));
        if (plSinistra != 0)
            esterno.moveLeft(Windll::PixelX(static_cast<double>(plSinistra)));
    }
    if (plAltezza == -1) {
        esterno.moveTop(0);
        esterno.setHeight(schermo.pixel.height());
    } else {
        if (plAltezza != 0)
            esterno.setHeight(Windll::PixelY(static_cast<double>(plAltezza)));
        if (plAlto != 0)
            esterno.moveTop(Windll::PixelY(static_cast<double>(plAlto)));
    }
    // A size the window refuses (fixed size, minimum, maximum) is simply
    // bounded by Qt; nothing is reported.
    QRect interno = esterno.marginsRemoved(bordo);
    interno.setSize(interno.size().expandedTo(QSize(0, 0)));
    finestra->setGeometry(interno);
}

} // namespace utilprg
