#pragma once
// The program's side of the look-up window: whether a key opens a look-up,
// the options taken from the user's personal parameters (column lists,
// article images, margins, colours), and the reset of the options after it.
// The window itself belongs to the look-up library (platform/aziaiutodecod.h).

#include <QString>
#include <QVariant>

class QWidget;

namespace AziendaUtil {

// Article images of the look-up (read on the first article look-up and kept;
// gsImmaginiArt is read again whenever it is empty, the folder at every
// article look-up while images are shown).
inline QString gsImmaginiArt;        // personal "Immagini" of "Articoli": "S" shows images
inline QString gsDirImgArt;          // image folder, absolute
inline double gdImgRapVertOriz = 0;  // height-to-width ratio of an image
inline bool gbImgDimReali = false;   // show an image at its real size
inline QString gsImgDove;            // "A" above, "B" below, "S" left, other right; "" = not read yet
inline long glImgSpazio = 0;         // twips given to the image

// Opens the look-up window of a table key for a code control when the key
// code is F2..F12 (113..123) or negative; otherwise returns an invalid
// QVariant and does nothing. The library's result comes back unchanged
// (0 a row was taken, 1 an empty list returned at once, 2 closed without a
// choice); *piScelto is -1 when a row was taken, else 0.
//   pvFiltro   handed to the library ("3" account kind, [article, level],
//              [level 1, level 2, -, date], the barcode switch); an invalid
//              QVariant when none
//   psCampi    extra columns, a list beginning with a comma
//              (",DescLib1 as Chiuso"); the user's personal list is added
//   psCondizione  extra SQL condition of the program ("" = none)
QVariant HelpRicerca(const QString& psTabella, QWidget* pgCodice, QWidget* pgDescr, int piKeyCode,
                     const QVariant& pvFiltro = QVariant(), int* piScelto = nullptr,
                     const QString& psCampi = QString(), int piExtra = 0, const QString& psCondizione = QString());

// A look-up that hands the chosen code back in pvCodice and the field
// psCampoRit of the chosen row in psTesto. Only F2..F12; otherwise an
// invalid QVariant. 0 when a row was chosen.
QVariant HelpRicercaValore(const QString& psTabella, const QString& psCampoChiave, QVariant& pvCodice,
                           QString& psTesto, int piKeyCode, const QString& psCampoRit, int piOpz1 = 0,
                           int piOpz2 = 0, const QString& psTesto2 = QString(), const QVariant& pvOpz1 = QVariant(),
                           const QVariant& pvOpz2 = QVariant(), const QString& psCondizione = QString());

// The account-kind suffix that chooses the column list of an account
// look-up: "0", "1", "2", "3" (or the numeric text given).
QString TipoContoHelp(const QString& psTipo, const QString& psCodice, int piKeyCode);

} // namespace AziendaUtil
