#include "printing/risvid.h"

#include "platform/utilglob.h"
#include "runtime/config.h"
#include "runtime/forms.h"
#include "runtime/stato.h"
#include "services/finestra_controlli.h"
#include "services/funvarie.h"
#include "services/windll.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QWidget>
#include <cmath>

namespace RisVid {

namespace {

// The configured factor under a window's key of "Risoluzione Video"; "-2"
// when the key is missing.
double fattoreConfigurato(const QString& chiave)
{
    QString valore;
    FunVarie::LeggiParIni(QStringLiteral("Risoluzione Video"), chiave, QStringLiteral("-2"), valore);
    return UtilGlob::ValNum(valore);
}

// Step 2 of the decision: the factor a window is configured with.
double fattorePerFinestra(QWidget* finestra, const FinestraScalabile* membri)
{
    if (gdRisVidGen != -2)
        return gdRisVidGen;
    QString chiave = membri ? membri->osRisVidKey : QString();
    if (chiave.isEmpty()) {
        const auto* lancio = dynamic_cast<const FormLancio*>(finestra);
        chiave = mainPakrel::gsParamPrg + QLatin1Char('-') + (lancio ? lancio->osKeySec : QString());
    }
    if (chiave.isEmpty())
        return gdRisVidPers;
    try {
        const double f = fattoreConfigurato(chiave);
        return f == -2 ? gdRisVidPers : f;
    } catch (...) {
        // An unreadable setting gives the factor of personalised windows.
        return gdRisVidPers;
    }
}

// The window's frame rectangle in twips.
struct RettangoloTwips {
    double sinistra = 0, alto = 0, larghezza = 0, altezza = 0;
};

RettangoloTwips rettangoloFinestra(const QWidget* finestra)
{
    // The whole window, title bar and borders included; a window being
    // loaded is not on screen yet and takes the frame of those that are.
    const QRect r = finestra->geometry().marginsAdded(Windll::CorniceFinestra(finestra));
    return {Windll::TwipsX(r.x()), Windll::TwipsY(r.y()), Windll::TwipsX(r.width()), Windll::TwipsY(r.height())};
}

// Controls whose inner widgets are parts of the control, not controls of
// the window.
bool controlloAtomico(const QWidget* w)
{
    if (qobject_cast<const QScrollArea*>(w) || qobject_cast<const QTabWidget*>(w)
        || qobject_cast<const QStackedWidget*>(w))
        return false;
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QLineEdit*>(w)
           || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w)
           || qobject_cast<const QProgressBar*>(w) || qobject_cast<const QAbstractSlider*>(w)
           || qobject_cast<const QToolBar*>(w) || qobject_cast<const QTabBar*>(w)
           || qobject_cast<const QStatusBar*>(w);
}

// The controls of a window in the window's order (children before their
// own children, as a container's controls follow it).
void raccogliControlli(QWidget* contenitore, QList<QWidget*>& controlli)
{
    QList<QWidget*> figli;
    if (auto* area = qobject_cast<QScrollArea*>(contenitore)) {
        if (area->widget())
            figli << area->widget();
    } else {
        for (QObject* o : contenitore->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
                figli << w;
    }
    for (QWidget* w : figli) {
        // Internal parts of a tab widget (its bar and page stack) are not
        // controls themselves; their pages' controls are.
        const bool parteInterna = qobject_cast<QTabWidget*>(contenitore) != nullptr;
        if (!parteInterna)
            controlli << w;
        if (!controlloAtomico(w))
            raccogliControlli(w, controlli);
    }
}

// Kinds whose fonts follow the factor.
bool fontScalabile(const QWidget* w)
{
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QLineEdit*>(w)
           || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QGroupBox*>(w)
           || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QTabWidget*>(w) || qobject_cast<const QTabBar*>(w)
           || qobject_cast<const QStatusBar*>(w)
           || (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QScrollArea*>(w));
}

int flagControllo(const QWidget* w, const ListaControlli& lista)
{
    const QString nome = Controlli::Nome(w);
    if (nome.isEmpty())
        return 0;
    const std::optional<int> indice = Controlli::Indice(w);
    for (const ControlloScala& c : lista) {
        if (c.nome.compare(nome, Qt::CaseInsensitive) != 0)
            continue;
        if (!indice || c.indice == -1 || c.indice == *indice)
            return c.flag;
    }
    return 0;
}

bool gestitoDaLayout(const QWidget* w)
{
    const QWidget* padre = w->parentWidget();
    return padre && padre->layout() != nullptr;
}

int scala(int valore, double f)
{
    return static_cast<int>(std::lround(valore * f));
}

} // namespace

double AdattaRisVid(QWidget* finestra, bool pbSoloCalcolo, double& pdFattore, const ListaControlli& lista)
{
    auto* membri = dynamic_cast<FinestraScalabile*>(finestra);
    if (membri)
        membri->odRisVidVal = 1.0;

    double f = pdFattore;
    if (f == -2) {
        if (gdRisVidGen == -1)
            return 1.0;
        f = fattorePerFinestra(finestra, membri);
    }
    if (f == -1)
        return 1.0;
    if (f == -2)
        f = 0;
    int livello = 0;
    if (f == 0) {
        int larghezza = 0, altezza = 0;
        f = FunVarie::FattoreRisoluzione(larghezza, altezza);
        livello = 2;
    }
    if (!(f > 0))
        f = 1;

    if (!pbSoloCalcolo && f != 1 && finestra) {
        double utile = Windll::AltezzaSchermo();
        int bordo = -1, sopra = 0;
        long alto = 0, sinistra = 0, destra = 0, basso = 0;
        const bool autoNascosta = Windll::StatoBarraApplicazioni(bordo, sopra, alto, sinistra, destra, basso);
        if (!autoNascosta && bordo == 3) {
            utile = Windll::TwipsY(static_cast<double>(alto));
            ++livello;
        }
        const RettangoloTwips r = rettangoloFinestra(finestra);
        if (livello >= 1 && r.alto + r.altezza > 0 && (r.alto + r.altezza) * f > utile)
            f = utile / (r.alto + r.altezza);
        const double larghezzaSchermo = Windll::LarghezzaSchermo();
        if (livello >= 2 && r.sinistra + r.larghezza > 0 && (r.sinistra + r.larghezza) * f > larghezzaSchermo)
            f = larghezzaSchermo / (r.sinistra + r.larghezza);
    }

    if (membri)
        membri->odRisVidVal = f;
    if (!pbSoloCalcolo && finestra)
        ScalaForm(finestra, f, lista);
    pdFattore = f;
    return f;
}

void ScalaForm(QWidget* finestra, double pdFattore, const ListaControlli& lista)
{
    if (!finestra || pdFattore == 1 || !(pdFattore > 0))
        return;
    const double f = pdFattore;

    QList<QWidget*> controlli;
    raccogliControlli(finestra, controlli);

    // Every font is read before any is changed: a control that inherits its
    // font from the window would otherwise be scaled twice.
    QHash<QWidget*, QFont> fontOriginali;
    fontOriginali.insert(finestra, finestra->font());
    for (QWidget* w : controlli)
        fontOriginali.insert(w, w->font());

    auto fontScalato = [f](QFont font) {
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * f);
        else if (font.pixelSize() > 0)
            font.setPixelSize(scala(font.pixelSize(), f));
        return font;
    };

    // The limits a window placed by hand was given grow with it: a window
    // with a fixed border (minimum and maximum sizes equal) is scaled and
    // stays fixed. A window with a layout keeps the limits its layout sets.
    if (finestra->layout()) {
        finestra->resize(scala(finestra->width(), f), scala(finestra->height(), f));
    } else {
        const QSize minimo = finestra->minimumSize();
        const QSize massimo = finestra->maximumSize();
        auto limite = [f](int valore) {
            return valore >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : std::min(scala(valore, f), QWIDGETSIZE_MAX);
        };
        finestra->setMinimumSize(0, 0);
        finestra->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        finestra->resize(scala(finestra->width(), f), scala(finestra->height(), f));
        finestra->setMinimumSize(limite(minimo.width()), limite(minimo.height()));
        finestra->setMaximumSize(limite(massimo.width()), limite(massimo.height()));
    }
    finestra->setFont(fontScalato(fontOriginali.value(finestra)));

    for (QWidget* w : controlli) {
        const int flag = flagControllo(w, lista);
        // A picture shown at its own size keeps both its place and its size.
        if (auto* etichetta = qobject_cast<QLabel*>(w);
            etichetta && !etichetta->pixmap().isNull() && !etichetta->hasScaledContents()) {
            w->setFont(fontOriginali.value(w));
            continue;
        }
        if (!gestitoDaLayout(w)) {
            QRect g = w->geometry();
            if (!(flag & NonSpostare))
                g.moveTo(scala(g.x(), f), scala(g.y(), f));
            if (!(flag & NonRidimensionare))
                g.setSize(QSize(scala(g.width(), f), scala(g.height(), f)));
            w->setGeometry(g);
        }
        if (!(flag & NonScalareFont) && fontScalabile(w)) {
            w->setFont(fontScalato(fontOriginali.value(w)));
            if (auto* barra = qobject_cast<QStatusBar*>(w)) {
                for (QObject* o : barra->children())
                    if (auto* pannello = qobject_cast<QWidget*>(o); pannello && pannello->minimumWidth() > 0)
                        pannello->setMinimumWidth(scala(pannello->minimumWidth(), f));
            }
        } else {
            // Keeps the designed font even though the window's font grew.
            w->setFont(fontOriginali.value(w));
        }
    }
}

} // namespace RisVid
