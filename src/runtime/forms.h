#pragma once
// The collection of loaded windows (the design's Forms) and the launch
// protocol of the windows that the menu program can open by name.
//
// A window is "loaded" from its registration until it is unloaded. The
// registry keeps the load order: element 0 is the hidden main window, the
// newest window is last. Registration is explicit (Forms::Registra, done by
// the launcher before a window's load and by the start-up for the main
// window) and, once the runtime has switched it on, automatic for every
// top-level window when it is first shown (the program's own windows and
// dialogs; Qt's standard dialogs such as QMessageBox are not windows of the
// program and are left out). Registering twice changes nothing.
//
// Unloading is closing: a window leaves the collection at the very moment
// its close is accepted, so that a caller who counts the loaded windows
// right after close() sees the count drop, and a window registered
// explicitly is released too (Qt::WA_DeleteOnClose). A window whose
// closeEvent ignores the event stays loaded (it refused). A window that is
// only hidden stays loaded, as in the design: it keeps the program alive
// until it is closed or destroyed.
//
// Members reached "by name" in the design are Qt properties and invokable
// methods here: for instance the order window's "oiInDett", the lines
// window's "oiInDeLiv", the look-up window's "ChiudiAiuto", "HideFrm",
// "ButtonComando" and "ofrmAttiva". A window without such a member simply
// does not take part (see FunVarie-style helpers below).

#include <QList>
#include <QString>
#include <QVariant>

class QWidget;

// The launch protocol of a window that the menu program can open by name.
// The launcher writes the five texts before the window is loaded (and again
// when it is re-activated for a launcher), calls Load() and reads oiLoadOk
// afterwards. PassaA and AttivatoDaAltri are optional: the default does
// nothing, which is what "a window without the method" means.
class FormLancio {
public:
    virtual ~FormLancio() = default;

    QString osKeySec;       // secondary key of this activation (freed in the menu at close)
    QString osKeyLancia;    // key of the program that asked for the window ("" = the menu)
    QString osKeySecLancia; // secondary key of that program
    QString osParamLancia;  // parameter of that program
    QString osParam;        // this program's launch parameter, with its switches
    int oiLoadOk = 0;       // -1 the window refused to load, 1 loaded

    // The window itself.
    virtual QWidget* Finestra() = 0;
    // The window's load (Form_Load): sets oiLoadOk to -1 first and to 1 at
    // its successful end. The window is registered before it runs.
    virtual void Load() = 0;
    // Menu command "preppassaa": the window announces itself to the menu.
    virtual void PassaA() {}
    // The window was re-activated for another launcher.
    virtual void AttivatoDaAltri() {}
};

namespace Forms {

// Adds the window to the collection (idempotent). Its design name is its
// objectName (set it before registering). With rilascia the window is also
// released (deleted) when it is unloaded, as the launcher's windows are; a
// window registered automatically on show keeps its owner's lifetime (a
// dialog on the stack must never be deleted by its close).
void Registra(QWidget* finestra, bool rilascia = true);
// Unloads the window: closes it. True when it is no longer loaded (also
// when it was not loaded at all).
bool Scarica(QWidget* finestra);
bool Caricata(const QWidget* finestra);
// The loaded windows, oldest first.
QList<QWidget*> Elenco();
int Conta();
// The design name of a window (its objectName).
QString Nome(const QWidget* finestra);
// First loaded window whose name equals nome without regard to case.
QWidget* Trova(const QString& nome);
// Position in Elenco() of the first loaded window named nome (without regard
// to case) whose caption, when parteCaption is given, contains it (without
// regard to case); -1 when none.
int Indice(const QString& nome, const QString& parteCaption = QString());

// Switches on the automatic registration of shown top-level windows.
void AttivaRegistrazioneAutomatica();

// A member reached by name: a Qt property (declared or dynamic); an invalid
// QVariant when the window has no such member.
QVariant LeggiMembro(const QWidget* finestra, const char* nome);
bool ScriviMembro(QWidget* finestra, const char* nome, const QVariant& valore);
// A method reached by name (slot or Q_INVOKABLE), with no argument or one
// text argument. False when the window has no such method.
bool Invoca(QWidget* finestra, const char* metodo);
bool Invoca(QWidget* finestra, const char* metodo, const QString& argomento);


// The close check of the close loop: true while the close must wait because
// a window keeps the program alive, i.e. while the collection holds a window
// other than the hidden main window, the splash "frmConn" and the look-up
// windows captioned "Aiuto" (a modal dialog open counts as such a window).
// Closing the lines window while the order window stays open therefore
// keeps the program running.
bool Trattengono(const QList<QWidget*>& finestre);

} // namespace Forms
