#pragma once
// The client side of the suite link: the menu command dispatcher, the window
// launcher with its hand-back, the fatal message and the close of the whole
// program. Module state (gsMotivoNonChiuso, gsKeyPrgPrim...) is in
// runtime/stato.h.

#include <QString>
#include <QVariant>
#include <optional>

class FormLancio;
class QWidget;

namespace UtilClient {

// Carries out one menu command and writes its reply (see the table of the
// commands in the implementation).
void GestComandoMenu(const QString& psIdMenu, const QString& psKeySec, const QString& psCom,
                     const QVariant& pvParam, QVariant& pvRitComando);

// Asks the menu program to show: pri + "Errore(" + number + "): " +
// description + dop; then unloads the splash. A missing description or
// number is the current error's (call inside a catch block).
void ErroreAlMenu(const std::optional<QString>& descrizione = std::nullopt,
                  const std::optional<long>& numero = std::nullopt, const QString& pri = QString(),
                  const QString& dop = QString());

// Opens the window W (named N) or re-activates it when loaded. True when it
// is open and focused. W may be replaced (null when it was unloaded).
bool ApriForm(FormLancio*& W, const QString& N, bool S, const QString& keySec, const QString& keyLancia,
              const QString& keySecLancia, const QString& paramLancia, bool M,
              const std::optional<QString>& C = std::nullopt);

// Run by a launched window's unload: hands control back (R) and asks for the
// close; frees the window's secondary key in the menu program.
void ChiusuraForm(FormLancio* W, bool R);
// The menu program brings back the program that launched the window.
void RitornaAChiHaLanciato(const QString& key, const QString& keySec, const QString& param);
// Brings the menu program forward ("Il menu non è più disponibile" when it
// is gone).
void AttivaMenu();
// Fatal message box; with F = -1 the close loop is armed afterwards.
void MsgFatale(const QString& P, const std::optional<int>& B = std::nullopt, int F = 0);

// flag -1: one close step now; any other: arms the close loop.
void ChiudiProgramma(int flag);
// Closes everything; true when every window was unloaded and the objects
// released.
bool ChiudiTutto();
// Releases the company database, the connection manager and the menu client.
void RilasciaConnessioni();

// The window that has the focus (the active window; in a run without a
// window manager the window of the focused widget).
QWidget* FinestraAttiva();

} // namespace UtilClient
