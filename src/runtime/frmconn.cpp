/*
 * Builds the database-connection splash dialog and keeps its single default instance in a guarded
 * pointer. istanza() creates the dialog on first use, seCaricata() only reads the pointer, and
 * Scarica() clears the pointer and unloads the dialog. The constructor registers the dialog with
 * Forms for release on unload. Closing it therefore deletes it, the pointer turns null by itself,
 * and the next istanza() builds a fresh dialog.
 */
#include "runtime/frmconn.h"

#include "runtime/forms.h"
#include "services/windll.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStyle>

namespace {
// A QPointer, so it becomes null as soon as the dialog is destroyed by any path, not only through
// Scarica().
QPointer<frmConn> gIstanza;
}

// CustomizeWindowHint combined with only WindowTitleHint asks for a title bar without the usual
// title-bar buttons.
frmConn::frmConn(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmConn"));
    setWindowTitle(QStringLiteral("Connessione al database"));
    setModal(false);
    const int larghezza = Windll::PixelX(6930);
    const int altezza = Windll::PixelY(3300);
    setFixedSize(larghezza, altezza);
    setAutoFillBackground(true);
    QPalette tavolozza = palette();
    tavolozza.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0)); // &H00C0C0C0&
    setPalette(tavolozza);

    // The logo, title, version and date labels are built but hidden. Once shown, only imgAccess
    // and the progress line are visible.
    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(48, 48));
    imgLogo->setGeometry(Windll::PixelX(240), Windll::PixelY(240), 56, 56);
    imgLogo->hide();

    labTitolo = new QLabel(QStringLiteral("Velmaris"), this);
    labTitolo->setObjectName(QStringLiteral("labTitolo"));
    QFont f = labTitolo->font();
    f.setPointSize(20);
    f.setBold(true);
    labTitolo->setFont(f);
    labTitolo->setGeometry(Windll::PixelX(1400), Windll::PixelY(240), Windll::PixelX(5200), Windll::PixelY(600));
    labTitolo->hide();

    labVersione = new QLabel(this);
    labVersione->setObjectName(QStringLiteral("labVersione"));
    labVersione->setGeometry(Windll::PixelX(1400), Windll::PixelY(960), Windll::PixelX(5200), Windll::PixelY(300));
    labVersione->hide();

    LabDataVer = new QLabel(this);
    LabDataVer->setObjectName(QStringLiteral("LabDataVer"));
    LabDataVer->setGeometry(Windll::PixelX(1400), Windll::PixelY(1290), Windll::PixelX(5200), Windll::PixelY(300));
    LabDataVer->hide();

    imgAccess = new QLabel(this);
    imgAccess->setObjectName(QStringLiteral("imgAccess"));
    imgAccess->setPixmap(style()->standardIcon(QStyle::SP_DriveHDIcon).pixmap(32, 32));
    imgAccess->setGeometry(Windll::PixelX(240), Windll::PixelY(1800), 36, 36);

    imgOracle = new QLabel(this);
    imgOracle->setObjectName(QStringLiteral("imgOracle"));
    imgOracle->setPixmap(style()->standardIcon(QStyle::SP_DriveNetIcon).pixmap(32, 32));
    imgOracle->setGeometry(Windll::PixelX(840), Windll::PixelY(1800), 36, 36);
    imgOracle->hide();

    txtNomeDb = new QLineEdit(this);
    txtNomeDb->setObjectName(QStringLiteral("txtNomeDb"));
    txtNomeDb->setReadOnly(true);
    txtNomeDb->setFocusPolicy(Qt::NoFocus);
    // The width is the dialog's width minus the same margin, PixelX(240), on each side.
    txtNomeDb->setGeometry(Windll::PixelX(240), Windll::PixelY(2500), larghezza - 2 * Windll::PixelX(240),
                           Windll::PixelY(360));

    // Centred on the screen when loaded.
    if (QScreen* schermo = QGuiApplication::primaryScreen()) {
        const QRect area = schermo->geometry();
        // Integer centring. With a screen area at x 0 that is 1920 wide and a dialog 600 wide, x =
        // (1920 - 600) / 2 = 660. Without a primary screen the position is left as it is.
        move(area.x() + (area.width() - larghezza) / 2, area.y() + (area.height() - altezza) / 2);
    }
    // Registered with the default release flag. The dialog counts as loaded from construction,
    // before any show, and is deleted when its close is accepted.
    Forms::Registra(this);
}

frmConn* frmConn::istanza()
{
    if (!gIstanza)
        gIstanza = new frmConn();
    return gIstanza.data();
}

frmConn* frmConn::seCaricata()
{
    return gIstanza.data();
}

void frmConn::Scarica()
{
    if (gIstanza) {
        frmConn* f = gIstanza.data();
        // Cleared before unloading, so seCaricata() already returns null while the close runs.
        gIstanza = nullptr;
        // Unloading releases it (windows are deleted on close); a close that
        // did not go through still must not leave the splash behind.
        if (!Forms::Scarica(f))
            f->deleteLater();
    }
}
