#pragma once
// Keyboard handling shared by every window.
//
// Key codes inside the program are the VB key codes the settings and the
// menu program use (F1 = 112 ... F12 = 123, Enter 13, Esc 27, Page Up 33,
// Page Down 34, End 35, Home 36, arrows 37-40, letters 65-90, keypad
// decimal point 110, "." 190, "," 188, "-" 189); the shift state adds 1
// Shift, 2 Ctrl, 4 Alt. Qt keys
// are translated once, in CodiceTasto/StatoShift, by the application event
// filter that gives every standard window its key preview.

#include "services/finestra.h"

#include <QString>
#include <QVariant>
#include <functional>

class QKeyEvent;

namespace Tasti {
inline constexpr int Invio = 13;
inline constexpr int Esc = 27;
inline constexpr int Tab = 9;
inline constexpr int PagSu = 33;
inline constexpr int PagGiu = 34;
inline constexpr int Fine = 35;
inline constexpr int Inizio = 36;
inline constexpr int Sinistra = 37;
inline constexpr int Su = 38;
inline constexpr int Destra = 39;
inline constexpr int Giu = 40;
inline constexpr int F1 = 112;
inline constexpr int F2 = 113;
inline constexpr int F10 = 121;
inline constexpr int F12 = 123;
inline constexpr int DecimaleTastierino = 110;
inline constexpr int Canc = 46;            // Delete
inline constexpr int Punto = 190;          // "." of the main keyboard
inline constexpr int AltroCarattere = 223; // any other character key
inline constexpr int MaskShift = 1;
inline constexpr int MaskCtrl = 2;
inline constexpr int MaskAlt = 4;

// The VB key code of a Qt key event (0 for keys without one).
int CodiceTasto(const QKeyEvent* evento);
// The shift state of a Qt key event (1 Shift + 2 Ctrl + 4 Alt).
int StatoShift(const QKeyEvent* evento);
// Installs the application event filter (idempotent; the first standard
// window does it).
void InstallaFiltro();
} // namespace Tasti

namespace AziendaUtil {

// The menu program's function "TastiCtrl" of scope "Tutti" for a key code
// (negative with Shift). Set by tests or by a program without a menu; when
// unset the menu client (mainPakrel::ggMenuClient) is asked.
inline std::function<QVariant(int piKeyCode)> gfTastiCtrl;

// Keys common to all windows: help, user-defined Ctrl keys, find and
// replace in text boxes, Enter as Tab. Returns 1 when it handled the key
// (piKeyCode is then 0), else 0.
int GestTastiForm(int& piKeyCode, int piShift, FinestraStd* finestra, FlagPagine flag = {},
                  bool pbInvioGriglie = false, bool pbMultiLinea = true);

// Keys that press toolbar commands of the window's page framework, through
// the window's ButtonComando. psComando / psComandoAlt: a command already
// chosen for the key (or "").
int GestTastiFunzione(int& piKeyCode, int piShift, FinestraStd* finestra, FlagPagine flag, QString& psComando,
                      QString& psComandoAlt);
int GestTastiFunzione(int& piKeyCode, int piShift, FinestraStd* finestra, FlagPagine flag);

// Character filter: keypad "." -> "," when gsTastierinoVirgola is "S";
// Enter dropped unless left to a multi-line box; Esc dropped. Returns the
// character to keep (0 = drop it).
int GestKeyPress(int piKeyAscii, FinestraStd* finestra = nullptr);

// Module state of the keyboard handling (for the whole run).
struct StatoTastiera {
    int ultimoTasto = 0;
    int ultimoShift = 0;
    bool invioResta = false;     // the last Enter was left to a multi-line box
    QString testoCerca;          // last text searched
    QString testoSostituisci;    // last replacement
    QVariant modoConfronto;      // 1 without regard to case, 0 exact; empty = 1
};
StatoTastiera& Stato();

// Input box of the find and replace (prompt, default) -> the answer, "" for
// none. Unset: a QInputDialog on the window. Tests set it.
inline std::function<QString(const QString& psPrompt, const QString& psPredefinito)> gfInputBox;
// Message "Testo non trovato". Unset: a QMessageBox. Tests set it.
inline std::function<void(const QString& psTesto)> gfMsgBox;

} // namespace AziendaUtil
