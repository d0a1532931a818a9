#pragma once
// Platform-facing services of the program: the screen in twips, the taskbar
// (the desktop panels) and the terminal session the program runs in.
//
// Twips (1/1440 inch) are the unit of every position and size the program's
// windows are designed in; they become device-independent pixels here and
// nowhere else. Pixels are Qt's logical pixels, so a high-DPI screen with a
// device pixel ratio of 2 looks like a screen of half the size: a window
// scaled by the screen factor is never scaled a second time by Qt.
//
// Terminal sessions: a program run over SSH (X forwarding), on a remote X
// display or under xrdp is the counterpart of a Windows terminal-server
// session; the client address comes from that session's environment.

#include <QMargins>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <optional>

class QWidget;

namespace Windll {

// What the program knows of the primary screen.
struct MetricheSchermo {
    QSize pixel;                 // whole screen, logical pixels
    QRect disponibile;           // screen minus the desktop panels, logical pixels
    double twipsPerPixelX = 15.0;
    double twipsPerPixelY = 15.0;
    bool barraAutoNascosta = false; // the panel hides itself (never detectable on X11/Wayland)
};

// The metrics of the primary screen, or those set by ImpostaMetriche.
MetricheSchermo Metriche();
// Replaces the screen the program sees (tests, and kiosks that must lay
// windows out for a fixed screen); std::nullopt goes back to the real one.
void ImpostaMetriche(std::optional<MetricheSchermo> metriche);

double TwipsPerPixelX();
double TwipsPerPixelY();
int PixelX(double twips);   // twips -> logical pixels, rounded
int PixelY(double twips);
double TwipsX(double pixel);
double TwipsY(double pixel);

double LarghezzaSchermo();  // screen width in twips
double AltezzaSchermo();    // screen height in twips

// Address of the client of the terminal session this process runs in, as
// "a.b.c.d"; "0.0.0.0" when there is no remote client or it is not IPv4.
// piSessione receives the session identifier.
QString IndirizzoClientTS(long& piSessione);

// True when the program runs in a remote session (the sessions can be
// listed); the list then holds that session.
bool ElencaSessioniTS(QStringList& psSessioni);

// The session identifier and the client address when the program runs in a
// remote session, else 0 and "".
long SessioneClientTS(QString& psIndirizzo);

// The desktop panel (taskbar). Returns True when it hides itself. The edge
// is 0 left, 1 top, 2 right, 3 bottom, -1 when no panel can be found (the
// rectangle is then not set); piSempreSopra is -1 for an always-on-top panel.
bool StatoBarraApplicazioni(int& piBordo, int& piSempreSopra, long& plAlto, long& plSinistra,
                            long& plDestra, long& plBasso);

// The usable screen height in twips: above a bottom panel that does not
// hide itself, else the whole screen height.
double AltezzaSchermoUtile();

// The frame (title bar and borders, logical pixels) around a window's
// client area. A window that was never shown does not know it yet and gets
// the frame of the program's windows on screen; none on screen: no frame.
QMargins CorniceFinestra(const QWidget* finestra);

} // namespace Windll
