#pragma once
// Small services the windows share: focus movement, selecting a field's
// text, the date check with its lowest date, the hourglass, value lists
// behind list and combo boxes, numeric comparison at a given precision, the
// warning sound (with a tone generated as a WAV image in memory), field
// extraction from a delimited text and the screen scale factor.
//
// "The active window" is the application's active window, or the window of
// the widget that has the focus when no window is active (offscreen runs).

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

class QWidget;
class QLineEdit;
class FinestraStd;

namespace FunVarie {

// --- focus and selection -------------------------------------------------

// The window the shared procedures act on (see above); may be null.
QWidget* FinestraAttiva();
// The control of that window that has the focus: a widget inside a
// compound control (the line edit of a combo box...) gives the control.
QWidget* ControlloAttivo(QWidget* finestra = nullptr);

// Selects the whole text of the active control; errors of single controls
// are ignored.
void SelezionaTesto();
// The same on a given control.
void SelezionaTesto(QWidget* controllo);

// Tab index of a control: its place in the window's tab order (the focus
// chain), counted from 0 over the window's controls; -1 when it has none.
int IndiceTab(const QWidget* controllo);

// Moves the focus piPassi controls on in tab order (backward when
// pvDirezione is 1), wrapping at the ends, skipping controls that do not
// stop on Tab or cannot take the focus. True when a control took it. Never
// loops: every tab index is tried at most once. finestra: the window to act
// on (null = the active window).
bool SpostaFocus(int piPassi, std::optional<int> pvDirezione = std::nullopt, QWidget* finestra = nullptr);

// --- date check ------------------------------------------------------------

// Checks a typed date (modes: 1 colours the field, 2 focuses it, 3 both).
// Returns UtilGlob::VerificaData's code, or -657434 for a date before
// publicquelbo::gsDataMinima ("Data troppo piccola", shown when pbMsg and
// left in *psMsg when given).
int ControllaData(QLineEdit* txtData, int piFormato, int piModo, std::optional<long> plColNormale = std::nullopt,
                  QString* psMsg = nullptr, bool pbMsg = true);

// System message box (warning icon, OK) with the text of an error report:
// psPri + "Errore(" + number + "): " + description + psDop.
int MsgErrore(std::optional<QString> pvDescr = std::nullopt, std::optional<long> pvNumero = std::nullopt,
              const QString& psPri = QString(), const QString& psDop = QString());

// --- loaded windows -------------------------------------------------------

// True when a loaded window has that name (without regard to case).
bool FormCaricata(const QString& psNome);
// Index in the collection of loaded windows of the first window with that
// name whose caption contains pvParteCaption (both without regard to case);
// -1 when none.
int IndiceForm(const QString& psNome, const QString& pvParteCaption = QString());
// Before a look-up window opens: every loaded window, newest first, that is
// shown and has oiNoHelp > 0 gets oiNoHelp = 2 and is hidden.
void NascondiForm();

// --- hourglass --------------------------------------------------------------

// On: unless the hourglass already shows, remember the pointer and show it.
// Off: restore the pointer remembered. On, on, off restores the first one.
void Clessidra(bool pbAttiva);

// --- value lists -------------------------------------------------------------

// The value behind the selected entry of a list or combo box ("" when none).
QString ValoreDaLista(const QWidget* lista, const QStringList& valori);
// The index of the first value equal to psValore (as text, without regard
// to case), -1 when none; with pbSeleziona the box selects it (and, with
// pbSelezSeAssente, selects nothing when it is absent).
int PosizionaLista(QWidget* lista, const QString& psValore, const QStringList& valori, bool pbSeleziona,
                   bool pbSelezSeAssente = false);

// Gives the focus to txt(indice) (txtAppo(indice) with pbAppo), lets pending
// events run, then calls the window's txt_KeyUp (txtAppo_KeyUp) with the
// index, the key code and shift 0.
void RieseguiKeyUp(FinestraStd* finestra, int piIndice, int piKeyCode, bool pbAppo = false);

// --- numbers and texts ---------------------------------------------------------

// -1, 0 or 1 after rounding both numbers to 10^esponente. A Null second
// value gives 0 when the first is an empty text, else 1.
int ConfrontaValori(const QVariant& pvVal1, const QVariant& pvVal2, int piEsponente = -8);
inline int BoolInt(int valore) { return valore == -1 ? -1 : 0; }

// Field number piCampo (from 0) of a text split at the separator (found
// without regard to case); "" when there are fewer fields.
QString EstraiCampo(const QString& psTesto, const QString& psSeparatore, int piCampo);

// --- sound ------------------------------------------------------------------------

// A PCM WAV image (mono, 8 bits, 11025 Hz) of a sine tone.
QByteArray CreaWavTono(float pfFrequenza, long plDurataMs);

// Plays the warning sound that publicquelbo::gsBeepCome configures: empty =
// the system beep; "frequency;duration" = a tone (a negative frequency plays
// a generated tone); anything else names a WAV file, silent when missing.
void SuonaAvviso();

// What SuonaAvviso asks the platform to play. The default player uses the
// system beep and, for WAV sound, a sound-server client found on the PATH
// (paplay, pw-play or aplay) fed with fixed arguments; without one it
// falls back to the system beep. Tests and silent installations replace it.
struct Suono {
    enum class Tipo { Sistema, Bip, Tono, File };
    Tipo tipo = Tipo::Sistema;
    double frequenza = 0;   // Bip
    long durataMs = 0;      // Bip
    QByteArray wav;         // Tono: the WAV image, played to its end
    QString file;           // File: an existing WAV file, played without waiting
};
inline std::function<void(const Suono&)> gfRiproduciSuono; // empty = the default player
void RiproduciSuono(const Suono& suono);

// --- screen -------------------------------------------------------------------------

// The screen factor: min(width / 800, height / 600) rounded to 2 decimals,
// 1 when that gives 0. The screen size in logical pixels goes to the two
// arguments.
double FattoreRisoluzione(int& piLarghezza, int& piAltezza);

} // namespace FunVarie

namespace AziendaUtil {
// Position in plIndici of the txt box with the highest tab index below
// piLimite (any when negative); 0 when none qualifies.
int OrdinaTab(int piLimite, FinestraStd* finestra, const QList<int>& plIndici);
} // namespace AziendaUtil
