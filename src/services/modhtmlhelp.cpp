/*
 * Turns F1, alone or with Ctrl or Alt, into the address of an HTML help page and opens it.
 * MostraHelp accepts only F1 and only when FileHelp finds a help file. It then picks the contents
 * page (Ctrl), the index page (Alt) or the topic page of a context number. ContestoHelp looks for
 * that number on the focused control, then on its containers up to the window, then on the window.
 * Every page address is built by pagina inside the folder CartellaPagine derives from the help
 * file, and apri hands it to gfApriUrl when one is set, else to the desktop.
 */
#include "services/modhtmlhelp.h"

#include "services/finestra_controlli.h"
#include "services/funvarie.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace modHTMLHelp {

namespace {

// piShift must equal a mask exactly: Shift+F1 (1) and Ctrl+Alt+F1 (6) both take the context-topic
// branch of MostraHelp.
constexpr int TastoF1 = 112;
constexpr int MaskCtrl = 2;
constexpr int MaskAlt = 4;

// Whatever the opener returns is discarded, so a page that fails to open is not reported.
void apri(const QUrl& url)
{
    if (gfApriUrl)
        gfApriUrl(url);
    else
        QDesktopServices::openUrl(url);
}

QUrl pagina(const QString& file, const QString& relativo, const QString& frammento = QString())
{
    // For example "/opt/app/pakrel.chm" with "12.html" gives the file URL of
    // "/opt/app/pakrel/12.html".
    QUrl url = QUrl::fromLocalFile(QDir(CartellaPagine(file)).filePath(relativo));
    if (!frammento.isEmpty())
        url.setFragment(frammento);
    return url;
}

} // namespace

QString CartellaPagine(const QString& psFile)
{
    const QFileInfo info(psFile);
    // completeBaseName drops only the last suffix, so "help.v2.chm" gives the folder "help.v2"; a
    // name with no dot names the folder itself.
    const QString base = info.completeSuffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return QDir(info.path()).filePath(base);
}

QString FileHelp()
{
    const QString file = gsFileHelpApp.trimmed();
    if (file.isEmpty())
        return {};
    // Any other name has its last four characters swapped for ".chm" ("pakrel.hlp" ->
    // "pakrel.chm"), which is used only when that file or its page folder exists.
    if (file.endsWith(QLatin1String(".chm"), Qt::CaseInsensitive))
        return file;
    if (file.size() < 4)
        return {};
    const QString gemello = file.left(file.size() - 4) + QStringLiteral(".chm");
    if (QFileInfo::exists(gemello) || QFileInfo(CartellaPagine(gemello)).isDir())
        return gemello;
    return {};
}

long ContestoContainer(QWidget* controllo)
{
    QWidget* contenitore = controllo ? controllo->parentWidget() : nullptr;
    // The window's own number is checked too before the walk stops at it, so a number is never
    // taken from beyond the window.
    while (contenitore) {
        const long n = Controlli::ContestoHelp(contenitore);
        if (n > 0)
            return n;
        if (contenitore->isWindow())
            return 0;
        contenitore = contenitore->parentWidget();
    }
    return 0;
}

long ContestoHelp(QWidget* finestra)
{
    if (!finestra)
        return 0;
    QWidget* attivo = FunVarie::ControlloAttivo(finestra);
    // When the window itself has the focus, or nothing does, only the window's number is used.
    if (attivo && attivo != finestra) {
        const long proprio = Controlli::ContestoHelp(attivo);
        if (proprio > 0)
            return proprio;
        const long contenitore = ContestoContainer(attivo);
        if (contenitore > 0)
            return contenitore;
    }
    return Controlli::ContestoHelp(finestra);
}

void HelpArgomento(QWidget* /*finestra*/, const QString& psFile, const QString& psArgomento,
                   const QString& /*psTipoFinestra*/)
{
    // Windows types of the compiled help have no counterpart in a browser.
    const QString argomento = psArgomento.trimmed();
    apri(pagina(psFile, argomento.isEmpty() ? QStringLiteral("index.html") : argomento));
}

void HelpContesto(QWidget* /*finestra*/, const QString& psFile, long plContesto,
                  const std::optional<QString>& /*pvTipoFinestra*/)
{
    apri(pagina(psFile, plContesto > 0 ? QStringLiteral("%1.html").arg(plContesto) : QStringLiteral("index.html")));
}

void HelpIndice(QWidget* /*finestra*/, const QString& psFile, const QString& psChiave)
{
    apri(pagina(psFile, QStringLiteral("indice.html"), psChiave.left(254)));
}

bool MostraHelp(int& piKeyCode, int piShift, QWidget* finestra, long plContesto)
{
    if (piKeyCode != TastoF1)
        return false;
    const QString file = FileHelp();
    if (file.isEmpty())
        return false;
    if (piShift == MaskCtrl) {
        HelpArgomento(finestra, file);
    } else if (piShift == MaskAlt) {
        HelpIndice(finestra, file);
    } else {
        // Only a negative context triggers the look-up; an explicit 0 opens the contents page
        // through HelpContesto.
        const long contesto = plContesto < 0 ? ContestoHelp(finestra) : plContesto;
        HelpContesto(finestra, file, contesto);
    }
    // Zeroing the key code tells the caller that F1 was consumed.
    piKeyCode = 0;
    return true;
}

} // namespace modHTMLHelp
