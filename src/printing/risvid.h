#pragma once
// Screen scaling of windows. The windows are designed for a screen of
// 800 x 600 pixels; when one loads it is enlarged (or reduced) by one factor:
// its size, the positions and sizes of its controls and their fonts.
//
// Factor values: a positive value is the factor itself (1 = designed size);
// -1 = no scaling; -2 = the configured value; 0 = computed from the screen.
//
// Qt already lays windows out in device-independent pixels and measures
// fonts in points, so the factor is applied once, on logical pixels and
// point sizes: a high-DPI screen is not scaled twice.

#include <QList>
#include <QString>

class QWidget;

// The members the scaling reads and writes on a window. A window that does
// not derive from it is scaled all the same; only these members are skipped.
// The secondary key osKeySec, which names a window without a key of its own,
// is read from the window's launch members (FormLancio, runtime/forms.h).
class FinestraScalabile {
public:
    virtual ~FinestraScalabile() = default;
    QString osRisVidKey;      // the window's key in "Risoluzione Video"
    double odRisVidVal = 1.0; // the factor decided for the window
};

namespace RisVid {

// Read at start-up from the INI section "Risoluzione Video".
inline double gdRisVidGen = 0;     // "Generale": -1 no scaling at all, -2 per-window values
inline double gdRisVidPers = 0;    // "PersBase": windows without a value of their own
inline double gdRisVidMsgCom = -2; // "MsgCom": the message dialog (resolved at start-up)
inline double gdRisVidSta = -2;    // "StaVid": zoom base of the print preview

// Flags of a control-list entry (added together).
inline constexpr int NonSpostare = 1;     // keep its position
inline constexpr int NonRidimensionare = 2; // keep its size
inline constexpr int NonScalareFont = 4;  // keep its fonts

// One entry of a control list: a control by name (letter case ignored) and
// index (-1 = every element of the control array).
struct ControlloScala {
    QString nome;
    int indice = -1;
    int flag = 0;
};
using ListaControlli = QList<ControlloScala>;

// Decides the factor of a window and, unless pbSoloCalcolo, scales it.
// pdFattore: in, the requested value (as a rule -2); out, the factor decided.
// Returns the factor decided (1 when no scaling applies).
double AdattaRisVid(QWidget* finestra, bool pbSoloCalcolo, double& pdFattore,
                    const ListaControlli& lista = {});

// Scales the window and its controls by the factor (nothing for 1 or <= 0).
void ScalaForm(QWidget* finestra, double pdFattore, const ListaControlli& lista = {});

} // namespace RisVid
