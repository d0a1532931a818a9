#pragma once
// The progress driver: shows the progress window frmInElab during a long
// operation, writes its message, its counters and its bar, lets the screen
// repaint between steps and closes the window at the end.
//
//   AvanzElab::ImpostaForm(finestra);                 // the window to drive
//   AvanzElab::Inizia(totale, "Calcolo cambio dettagli", 0, true, true, 24,
//                     "Calcolo cambio dettagli", 2, true);
//   for (...) { AvanzElab::Passo(n); ... }
//   AvanzElab::Fine();
//
// IniziaConForm does both first steps; with no window handed it creates one
// and hands it back. That window belongs to the driver and lives for the
// whole run: Fine only closes it, so the caller may keep it as its progress
// window and hand it in again, and the next start without a window reuses it.
// Every start shows the design caption "In Elaborazione" and the design
// font of the message unless psTitolo / pdDimFont give others. Arguments of Inizia (as the callers pass them):
//   plTotale          steps in all (0 or less: the bar only moves with Passo)
//   psTesto           the operation's message
//   plInizio          the step shown at the start
//   pbContatori       show "done di total"
//   pbBarra           show the bar
//   pdDimFont         font size of the message (0 = the design's)
//   psTitolo          window caption ("" = the design's "In Elaborazione")
//   piModo            2 = shown modeless over the program's windows;
//                     any other value: the same
//   pbCedi            let pending events run at every step so the window
//                     repaints (the program has one thread)
// Every operation does nothing when no window is being driven.

#include <QString>
#include <optional>

class frmInElab;

namespace AvanzElab {

void ImpostaForm(frmInElab* finestra);
frmInElab* Finestra();

void Inizia(long plTotale, const QString& psTesto, long plInizio = 0, bool pbContatori = true, bool pbBarra = true,
            double pdDimFont = 0, const QString& psTitolo = QString(), int piModo = 2, bool pbCedi = true);
// With a null window the driver's own window is used (created at the first
// need); the window driven is written back into pfFinestra.
void IniziaConForm(frmInElab*& pfFinestra, long& plTotale, const QString& psTesto, long plInizio = 0,
                   bool pbContatori = true, bool pbBarra = true, double pdDimFont = 0,
                   const QString& psTitolo = QString(), int piModo = 2, bool pbCedi = true);

// Moves to step plPasso (optionally with a new total).
void Passo(long plPasso, std::optional<long> pvTotale = std::nullopt, bool pbCedi = true);
void Messaggio(const QString& psTesto);
// Closes the window (pbChiudi) or only hides it; the driver lets it go.
void Fine(bool pbChiudi = true);

// The state shown, for the callers' tests.
long PassoCorrente();
long Totale();

} // namespace AvanzElab
