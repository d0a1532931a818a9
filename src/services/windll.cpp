/*
 * Reports screen size and the work area a desktop panel leaves free, in pixels and twips; window
 * frame margins; and whether the process runs in a remote session, using Qt's primary screen and
 * the process environment. Metriche is read by every conversion and by the panel query, and
 * ImpostaMetriche can replace its answer until an empty optional is passed back. A remote session
 * is recognised from SSH variables first, then XRDP_SESSION, then a DISPLAY naming another host.
 * The session identifier comes from XDG_SESSION_ID, then getsid, then getpgrp, then 1.
 */
#include "services/windll.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHostAddress>
#include <QScreen>
#include <QWidget>
#include <cmath>
#include <unistd.h>

namespace Windll {

namespace {

// Function-local static holding the value given to ImpostaMetriche; while empty, each call reads
// the live screen.
std::optional<MetricheSchermo>& metricheImposte()
{
    static std::optional<MetricheSchermo> valore;
    return valore;
}

// An unset variable gives an empty string, which callers treat as absent.
QString ambiente(const char* nome)
{
    return QString::fromLocal8Bit(qgetenv(nome)).trimmed();
}

// "a.b.c.d" of an IPv4 address (also an IPv4 address mapped into IPv6);
// empty for anything else.
QString testoIPv4(const QString& testo)
{
    QHostAddress indirizzo;
    if (testo.isEmpty() || !indirizzo.setAddress(testo))
        return {};
    bool ok = false;
    const quint32 v4 = indirizzo.toIPv4Address(&ok);
    if (!ok)
        return {};
    return QHostAddress(v4).toString();
}

// presente can be true with an empty indirizzo, as for an XRDP session.
struct SessioneRemota {
    bool presente = false;
    QString indirizzo; // IPv4 text or empty
};

// The remote session this process runs in, from its environment.
SessioneRemota sessioneRemota()
{
    SessioneRemota s;
    const QString conn = ambiente("SSH_CONNECTION");
    const QString client = ambiente("SSH_CLIENT");
    const QString ssh = !conn.isEmpty() ? conn : client;
    if (!ssh.isEmpty()) {
        s.presente = true;
        s.indirizzo = testoIPv4(ssh.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty));
        return s;
    }
    if (!ambiente("XRDP_SESSION").isEmpty()) {
        s.presente = true;
        return s;
    }
    // A remote X display: "host:n.s" with a host other than this machine.
    const QString display = ambiente("DISPLAY");
    const qsizetype duePunti = display.lastIndexOf(QLatin1Char(':'));
    if (duePunti > 0) {
        const QString host = display.left(duePunti);
        const QString h = host.toLower();
        if (h != QLatin1String("localhost") && h != QLatin1String("unix") && !h.startsWith(QLatin1Char('/'))
            && h != QLatin1String("127.0.0.1") && h != QLatin1String("::1")) {
            s.presente = true;
            s.indirizzo = testoIPv4(host);
        }
    }
    return s;
}

long identificativoSessione()
{
    bool ok = false;
    // An unset or non-numeric value fails toLong and falls through to getsid.
    const long id = ambiente("XDG_SESSION_ID").toLong(&ok);
    if (ok)
        return id;
    // Inside a container the session leader may live outside our process
    // namespace and getsid() then answers 0; a remote session still needs a
    // non-zero identifier, so fall back to the process group, then to 1.
    const pid_t sid = getsid(0);
    if (sid > 0)
        return static_cast<long>(sid);
    const pid_t gruppo = getpgrp();
    return gruppo > 0 ? static_cast<long>(gruppo) : 1L;
}

} // namespace

MetricheSchermo Metriche()
{
    // An imposed value is returned as it is, with no screen read.
    if (metricheImposte())
        return *metricheImposte();
    MetricheSchermo m;
    const QScreen* schermo = QGuiApplication::primaryScreen();
    // Without a screen the size falls back to 800x600 and twips per pixel keep the values
    // MetricheSchermo starts with.
    if (!schermo) {
        m.pixel = QSize(800, 600);
        m.disponibile = QRect(0, 0, 800, 600);
        return m;
    }
    m.pixel = schermo->geometry().size();
    // Positions relative to the screen's own top left corner.
    m.disponibile = schermo->availableGeometry().translated(-schermo->geometry().topLeft());
    const double dpiX = schermo->logicalDotsPerInchX();
    const double dpiY = schermo->logicalDotsPerInchY();
    // 1440 twips per inch, so 96 dpi gives 15; a non-positive dpi keeps the starting value.
    if (dpiX > 0)
        m.twipsPerPixelX = 1440.0 / dpiX;
    if (dpiY > 0)
        m.twipsPerPixelY = 1440.0 / dpiY;
    return m;
}

void ImpostaMetriche(std::optional<MetricheSchermo> metriche)
{
    metricheImposte() = std::move(metriche);
}

double TwipsPerPixelX() { return Metriche().twipsPerPixelX; }
double TwipsPerPixelY() { return Metriche().twipsPerPixelY; }
// lround rounds halves away from zero: 100 twips at 15 per pixel is 6.67, giving 7. Each call
// reads Metriche again.
int PixelX(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixelX())); }
int PixelY(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixelY())); }
double TwipsX(double pixel) { return pixel * TwipsPerPixelX(); }
double TwipsY(double pixel) { return pixel * TwipsPerPixelY(); }

double LarghezzaSchermo()
{
    const MetricheSchermo m = Metriche();
    // E.g. 1920 pixels at 15 twips per pixel gives 28800.
    return m.pixel.width() * m.twipsPerPixelX;
}

double AltezzaSchermo()
{
    const MetricheSchermo m = Metriche();
    return m.pixel.height() * m.twipsPerPixelY;
}

QString IndirizzoClientTS(long& piSessione)
{
    piSessione = identificativoSessione();
    const SessioneRemota s = sessioneRemota();
    return s.indirizzo.isEmpty() ? QStringLiteral("0.0.0.0") : s.indirizzo;
}

bool ElencaSessioniTS(QStringList& psSessioni)
{
    psSessioni.clear();
    if (!sessioneRemota().presente)
        return false;
    // The list holds at most this process's own session.
    psSessioni << QString::number(identificativoSessione());
    return true;
}

// Gives 0 and an empty address for a local session, else the same values as IndirizzoClientTS.
long SessioneClientTS(QString& psIndirizzo)
{
    QStringList sessioni;
    if (!ElencaSessioniTS(sessioni)) {
        psIndirizzo.clear();
        return 0;
    }
    long sessione = 0;
    psIndirizzo = IndirizzoClientTS(sessione);
    return sessione;
}

// piBordo is 0 left, 1 top, 2 right, 3 bottom, or -1 when no edge is found, and then the four
// coordinates are left unchanged. Coordinates are pixels from the screen's corner, with right and
// bottom exclusive. The result is the auto-hide flag of the metrics.
bool StatoBarraApplicazioni(int& piBordo, int& piSempreSopra, long& plAlto, long& plSinistra,
                            long& plDestra, long& plBasso)
{
    const MetricheSchermo m = Metriche();
    const QRect schermo(QPoint(0, 0), m.pixel);
    const QRect d = m.disponibile;
    piSempreSopra = 0;
    piBordo = -1;
    // The panel is on the side the available area gives up; a panel on the
    // bottom wins, as it is the one that limits the height of windows.
    if (d.isValid() && d != schermo) {
        // E.g. a 1920x1080 screen whose available bottom is 1039 gives a panel from 1040 to 1080;
        // the checks run bottom, top, left, right, so one edge is reported.
        if (d.bottom() < schermo.bottom()) {
            piBordo = 3;
            plAlto = d.bottom() + 1;
            plSinistra = schermo.left();
            plDestra = schermo.right() + 1;
            plBasso = schermo.bottom() + 1;
        } else if (d.top() > schermo.top()) {
            piBordo = 1;
            plAlto = schermo.top();
            plSinistra = schermo.left();
            plDestra = schermo.right() + 1;
            plBasso = d.top();
        } else if (d.left() > schermo.left()) {
            piBordo = 0;
            plAlto = schermo.top();
            plSinistra = schermo.left();
            plDestra = d.left();
            plBasso = schermo.bottom() + 1;
        } else if (d.right() < schermo.right()) {
            piBordo = 2;
            plAlto = schermo.top();
            plSinistra = d.right() + 1;
            plDestra = schermo.right() + 1;
            plBasso = schermo.bottom() + 1;
        }
        if (piBordo >= 0)
            piSempreSopra = -1;
    }
    return m.barraAutoNascosta;
}

namespace {
// Margins between the outer frame and the client area; they are zero while a window has no frame
// yet.
QMargins corniceNota(const QWidget* w)
{
    const QRect esterno = w->frameGeometry();
    const QRect interno = w->geometry();
    return QMargins(interno.left() - esterno.left(), interno.top() - esterno.top(), esterno.right() - interno.right(),
                    esterno.bottom() - interno.bottom());
}
} // namespace

QMargins CorniceFinestra(const QWidget* finestra)
{
    if (!finestra)
        return {};
    const QMargins propria = corniceNota(finestra);
    // Zero margins are accepted as real when the window is shown or frameless.
    if (!propria.isNull() || finestra->isVisible() || finestra->windowFlags().testFlag(Qt::FramelessWindowHint))
        return propria;
    // A hidden, not yet framed window borrows the margins of the first visible, framed,
    // normal-sized top-level window.
    const QList<QWidget*> finestre = QApplication::topLevelWidgets();
    for (const QWidget* altra : finestre) {
        if (altra == finestra || !altra->isVisible() || altra->isMaximized() || altra->isFullScreen()
            || altra->windowFlags().testFlag(Qt::FramelessWindowHint))
            continue;
        const QMargins m = corniceNota(altra);
        if (!m.isNull())
            return m;
    }
    return propria;
}

double AltezzaSchermoUtile()
{
    int bordo = -1;
    int sopra = 0;
    long alto = 0, sinistra = 0, destra = 0, basso = 0;
    const bool autoNascosta = StatoBarraApplicazioni(bordo, sopra, alto, sinistra, destra, basso);
    // Only a visible bottom panel shortens the height: 1040 pixels at 15 twips per pixel gives
    // 15600.
    if (bordo == 3 && !autoNascosta)
        return TwipsY(static_cast<double>(alto));
    return AltezzaSchermo();
}

} // namespace Windll
