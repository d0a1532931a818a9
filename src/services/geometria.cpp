#include "services/geometria.h"

#include "services/windll.h"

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
    // The frame's extra size over the client area, which resize() sets.
    const QSize bordi = finestra->frameGeometry().size() - finestra->geometry().size();
    const Windll::MetricheSchermo schermo = Windll::Metriche();
    QPoint posizione = finestra->frameGeometry().topLeft();
    QSize cornice = finestra->frameGeometry().size();

    if (plLarghezza == -1) {
        posizione.setX(0);
        cornice.setWidth(schermo.pixel.width());
    } else {
        if (plLarghezza != 0)
            cornice.setWidth(Windll::PixelX(static_cast<double>(plLarghezza)));
        if (plSinistra != 0)
            posizione.setX(Windll::PixelX(static_cast<double>(plSinistra)));
    }
    if (plAltezza == -1) {
        posizione.setY(0);
        cornice.setHeight(schermo.pixel.height());
    } else {
        if (plAltezza != 0)
            cornice.setHeight(Windll::PixelY(static_cast<double>(plAltezza)));
        if (plAlto != 0)
            posizione.setY(Windll::PixelY(static_cast<double>(plAlto)));
    }
    // A size the window refuses (fixed size, minimum, maximum) is simply
    // bounded by Qt; nothing is reported.
    finestra->resize((cornice - bordi).expandedTo(QSize(0, 0)));
    finestra->move(posizione);
}

} // namespace utilprg
