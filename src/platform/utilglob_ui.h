#pragma once
// Widget helpers of the utility object: field entry and exit, error-colour
// search, focus, combo selection, range checks, date check, window showing.
//
// Colours are the long BGR values the windows use (0x00BBGGRR, so 255 is
// pure red); a widget's "back colour" is the Base role of an editable
// control and the Window role of any other, set through ImpostaColoreSfondo
// so that "is this field in error" is one comparison (InErrore). Setting a
// window's colour leaves the Base of its text boxes alone.
//
// Control arrays: a widget named "txt" with the dynamic property "indice"
// = 20 is txt(20) (the convention of services/finestra_controlli.h).

#include "platform/utilglob.h"

#include <QColor>
#include <QFont>
#include <QVariant>

class QComboBox;
class QFontDialog;
class QLineEdit;

namespace UtilGlob {

// ----------------------------------------------------------------- colours

QColor ColoreDaLong(long bgr);
long LongDaColore(const QColor& colore);
// The widget's back colour as a long BGR value (-1 for no widget).
long ColoreSfondo(const QWidget* controllo);
void ImpostaColoreSfondo(QWidget* controllo, long bgr);
// True when the widget shows the error colour publicquelbo::glColErrore.
bool InErrore(const QWidget* controllo);

// ------------------------------------------------------------------ fields

// Kinds of the field services: numbers 2 (Integer), 3 (Long), 5 (Double),
// 6 (amount), 7 (number with decimals); 8 text; 10 a header field (colour
// only). The format is a number mask (platform/utilglob.h), "0" (whole
// number, no groups), "#" (number as typed, no groups) or empty.
//
// EntraCampo prepares a box that gets the focus: a number is shown in its
// plain editing form (no thousands groups), the text is selected, and the
// box takes the colour (when >= 0) unless it shows the error colour.
void EntraCampo(QLineEdit* box, int tipo, const QString& formato = QString(), const QVariant& opzione = QVariant(),
                long colore = -1);
// EsciCampo checks and formats a box that loses the focus. A number that
// does not read (or a whole-number kind with decimals) gives the box the
// error colour and is left as typed; a valid or empty one is formatted and
// loses the error colour (it takes CostAzienda::glColBackLostFocus).
// Returns true when the text is valid.
bool EsciCampo(QLineEdit* box, int tipo, const QString& formato = QString(), const QVariant& opzione = QVariant());

// A control of the window (any depth, shown or not) in the error colour:
// true with its name and index (-1 outside a control array).
bool CercaCampoErrato(const QWidget* finestra, long coloreErrore, QString* nome = nullptr, int* indice = nullptr);

// Gives the focus to the control when it can take it (enabled, shown, not
// NoFocus); false, and nothing done, otherwise.
bool DaiFocus(QWidget* controllo, bool opzione = true);

// ------------------------------------------------------------------ combos
// An entry's "data" is its item data (Qt::UserRole); its "code" the text up
// to the first blank ("S Omaggio" and "S - Omaggio" have the code "S").
// Comparisons ignore case and blanks around. No match selects no entry.

bool SelezComboDato(QComboBox* combo, const QVariant& valore, bool opzione1 = true, bool opzione2 = true);
template <Controllo W>
bool SelezComboDato(QComboBox* combo, const W* controllo, bool opzione1 = true, bool opzione2 = true)
{
    return SelezComboDato(combo, QVariant(TestoControllo(controllo)), opzione1, opzione2);
}
bool SelezComboCod(QComboBox* combo, const QString& codice);
// The first entry whose text begins with the text.
bool SelezComboIniz(QComboBox* combo, const QString& testo, bool opzione1 = true, bool opzione2 = true);
// Item data of the selected entry; Null when none is selected.
QVariant DatoCombo(const QComboBox* combo);
// Code of the selected entry; "" when none is selected.
QString CodCombo(const QComboBox* combo);

// -------------------------------------------------------- checks on fields

// 1 when both controls hold a value and the first is greater than the
// second (kinds 2, 3, 5 numbers, 7 dates, 8 text without regard to case);
// 0 otherwise.
int VerificaDaA(const QWidget* da, const QWidget* a, int tipo, bool opzione = true);

inline constexpr int DataNonValida = -2;        // text that is not a date
inline constexpr int DataFuoriLimiti = -657434; // impossible day or year
// Checks the date typed in the box: an empty box or a valid date gives 0
// (a valid date is rewritten as "dd/mm/yyyy"); an invalid one gives
// DataNonValida or DataFuoriLimiti, the message "Data non valida" in
// *messaggio and, with mostraMessaggio, in a message box. The format code
// (-2, the short date) is accepted.
int VerificaData(QLineEdit* box, int formato = -2, bool mostraMessaggio = false, QString* messaggio = nullptr);

// ----------------------------------------------------------------- windows

// Shows a window. stato: -1 as it is, 0 normal, 1 minimised, 2 maximised;
// modale 1: the call returns when the window is hidden (or destroyed).
// A window never shown before is centred on its parent or on the screen.
// 0 when shown, -1 for no window.
long MostraForm(QWidget* finestra, int stato = -1, int modale = 0, int opzione = 0);

// The font the user confirmed in the font dialog.
QFont FontDaDialogo(const QFontDialog* dialogo);

} // namespace UtilGlob
