/*
 * Builds the progress window: a frame holding the message label, the done and total labels, the
 * word "di" and a bar, each placed at design twips converted to pixels. The window is then
 * rescaled by its screen factor, fixed at the resulting size and centred. The message font is
 * captured after that scaling, so a window driven again can go back to it. Closing goes through a
 * one-shot flag that PermettiChiusuraInElab sets and closeEvent consumes; any other close is
 * ignored.
 */
#include "services/frminelab.h"

#include "services/windll.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>

namespace {

// Converts a design rectangle in twips to pixels, each coordinate through its own axis conversion,
// X for horizontal and Y for vertical.
QRect twips(double sinistra, double alto, double larghezza, double altezza)
{
    return QRect(Windll::PixelX(sinistra), Windll::PixelY(alto), Windll::PixelX(larghezza), Windll::PixelY(altezza));
}

// Labels are plain text, so a message containing tags is shown literally. They are centred and
// wrapped, with an optional box frame and the given point size and weight.
QLabel* etichetta(QWidget* padre, const char* nome, const QString& testo, double dimFont, bool bordo, bool grassetto)
{
    auto* l = new QLabel(testo, padre);
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    if (bordo)
        l->setFrameShape(QFrame::Box);
    QFont f = l->font();
    f.setPointSizeF(dimFont);
    f.setBold(grassetto);
    l->setFont(f);
    return l;
}

} // namespace

frmInElab::frmInElab(QWidget* padre)
    : QWidget(padre, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmInElab"));
    setWindowTitle(TitoloDisegno());
    setFixedSize(Windll::PixelX(8715), Windll::PixelY(2910));

    PicMsgElab = new QFrame(this);
    PicMsgElab->setObjectName(QStringLiteral("PicMsgElab"));
    PicMsgElab->setGeometry(twips(0, 0, 8715, 2895));
    PicMsgElab->hide();

    LabMsgElab = etichetta(PicMsgElab, "LabMsgElab", QStringLiteral("in Elaborazione"), 18, true, false);
    LabMsgElab->setGeometry(twips(360, 180, 7980, 1035));
    LabFatti = etichetta(PicMsgElab, "LabFatti", QStringLiteral("1"), 12, true, true);
    LabFatti->setGeometry(twips(2400, 1500, 1320, 375));
    LabDi = etichetta(PicMsgElab, "LabDi", QStringLiteral("di"), 9.75, false, false);
    LabDi->setGeometry(twips(4200, 1560, 180, 255));
    labDaFare = etichetta(PicMsgElab, "labDaFare", QStringLiteral("999999"), 12, true, true);
    labDaFare->setGeometry(twips(4800, 1500, 1320, 375));
    proDaFare = new QProgressBar(PicMsgElab);
    proDaFare->setObjectName(QStringLiteral("proDaFare"));
    proDaFare->setTextVisible(false);
    proDaFare->setGeometry(twips(360, 2160, 8055, 435));

    // Scaled like the other windows, by its configured factor.
    double fattore = -2;
    // The fixed design size would stop the scaling from resizing the window, so the limits are
    // lifted here and the scaled size is fixed again just after.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    RisVid::AdattaRisVid(this, false, fattore);
    setFixedSize(size());
    // Read only after AdattaRisVid, so FontMessaggioDisegno returns the scaled font rather than
    // the 18-point design font.
    mFontMessaggio = LabMsgElab->font();

    // Centred on the screen.
    const Windll::MetricheSchermo m = Windll::Metriche();
    // Uses the window's scaled size and the screen size in pixels; integer division drops an odd
    // pixel.
    move((m.pixel.width() - width()) / 2, (m.pixel.height() - height()) / 2);
}

frmInElab::~frmInElab() = default;

QString frmInElab::TitoloDisegno()
{
    return QStringLiteral("In Elaborazione");
}

void frmInElab::closeEvent(QCloseEvent* evento)
{
    // One close per permission: when the window is driven again the user
    // still cannot close it.
    if (mbChiusuraPermessa) {
        mbChiusuraPermessa = false;
        evento->accept();
    } else {
        // Ignoring the event keeps the window open for a title-bar close or any other close that
        // was not preceded by PermettiChiusuraInElab.
        evento->ignore();
    }
}

void PermettiChiusuraInElab(frmInElab* finestra)
{
    // A null window is skipped. Only the flag is set here, so the caller still has to close the
    // window for the permission to take effect.
    if (finestra)
        finestra->mbChiusuraPermessa = true;
}
