#pragma once
// Help on F1. The program's help is a set of HTML pages in place of a
// compiled help file: the configured help file keeps its ".chm" name (the
// name the suite's settings give), and its pages live in the folder of the
// same name without the extension, next to it:
//   pakrel.chm  ->  pakrel/index.html       contents (and default topic)
//                   pakrel/indice.html      index (#keyword)
//                   pakrel/<n>.html         topic of help context number n
//                   pakrel/<topic>          a topic file named by the caller
// F1 shows the topic of the control that has the focus (or of its
// containers, or of the window), Ctrl+F1 the contents, Alt+F1 the index.
// Help context numbers are the "HelpContextID" property of controls and
// windows (Controlli::ContestoHelp).

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

namespace modHTMLHelp {

// The application's help file (switch "H" of the launch parameter).
inline QString gsFileHelpApp;

// Opens a help page; empty = QDesktopServices::openUrl. Tests record it.
inline std::function<bool(const QUrl&)> gfApriUrl;

// F1 (key code 112) only: shows help and sets piKeyCode to 0 (True), or
// leaves the key alone (False) when no help file exists. piShift: 1 Shift,
// 2 Ctrl, 4 Alt. plContesto < 0: the context of the active control.
bool MostraHelp(int& piKeyCode, int piShift, QWidget* finestra, long plContesto = -1);

// The help file to use, or "" (see the header comment).
QString FileHelp();

// The help context number of the active control, of its containers or of
// the window.
long ContestoHelp(QWidget* finestra);

// The first context number > 0 up the chain of containers; 0 when none.
long ContestoContainer(QWidget* controllo);

// Contents, or the topic file psArgomento when it is not blank.
void HelpArgomento(QWidget* finestra, const QString& psFile, const QString& psArgomento = QString(),
                   const QString& psTipoFinestra = QString());
// The topic of a context number (0 = the default topic).
void HelpContesto(QWidget* finestra, const QString& psFile, long plContesto,
                  const std::optional<QString>& pvTipoFinestra = std::nullopt);
// The index, positioned on a keyword (at most 254 characters; "" = none).
void HelpIndice(QWidget* finestra, const QString& psFile, const QString& psChiave = QString());

// The folder of the HTML pages of a help file.
QString CartellaPagine(const QString& psFile);

} // namespace modHTMLHelp
