#pragma once
// UtilGlob: the suite's utility object, as a namespace of free functions.
// Everything here follows the Italian conventions of the program: "," is the
// decimal separator, "." groups thousands, an empty text reads as 0.
//
// Overloads take a QVariant (field values), a QString (texts) and, through a
// constrained template, any widget pointer (text boxes, labels, combos), so
// that calls read as in the design: UtilGlob::ValNum(txt[30]).
//
// Transactions (TransInizia/TransConferma/TransAnnulla) live with the
// database layer in its own header; the widget-only helpers (EntraCampo,
// EsciCampo, combos, MostraForm, colours) live in platform/utilglob_ui.h.

#include "platform/importo.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <concepts>
#include <optional>
#include <type_traits>

namespace UtilGlob {

// Type codes of Vuoto / ValSql / VerificaDaA (the data-access type numbers).
inline constexpr int TipoBooleano = 1;
inline constexpr int TipoIntero = 2;
inline constexpr int TipoLong = 3;
inline constexpr int TipoSingle = 4;
inline constexpr int TipoValuta = 6; // an amount (Importo)
inline constexpr int TipoDouble = 5;
inline constexpr int TipoData = 7;
inline constexpr int TipoTesto = 8;

// The text a control shows: QLineEdit/QLabel/QComboBox (current text)/
// QAbstractSpinBox/QPlainTextEdit/QTextEdit/QAbstractButton ("S"/"" for a
// checked/unchecked check box is not guessed: its text). Null gives "".
QString TestoControllo(const QWidget* controllo);

template <typename W>
concept Controllo = std::derived_from<W, QWidget>;

// ---------------------------------------------------------------- emptiness

// True when the value is empty for its kind: Null, a blank text (only blanks),
// for kind 7 also an invalid date, for kind 5 (and 2, 3, 4, 6) also a text
// that is not a number; with zeroVuoto a number equal to 0 counts as empty.
// The third argument of the design (always 1) is accepted and ignored.
bool Vuoto(const QVariant& valore, int tipo = TipoTesto, int opzione = 1, bool zeroVuoto = false);
bool Vuoto(const QString& valore, int tipo = TipoTesto, int opzione = 1, bool zeroVuoto = false);
inline bool Vuoto(const char* valore, int tipo = TipoTesto, int opzione = 1, bool zeroVuoto = false)
{
    return Vuoto(QString::fromUtf8(valore), tipo, opzione, zeroVuoto);
}
template <Controllo W>
bool Vuoto(const W* controllo, int tipo = TipoTesto, int opzione = 1, bool zeroVuoto = false)
{
    return Vuoto(TestoControllo(controllo), tipo, opzione, zeroVuoto);
}

// ------------------------------------------------------------- SQL literals

// The value as a complete SQL literal, to append after "= ", "<= ", or as an
// insert value. Forms:
//   8 text     'Dell''Orto'  (quotes doubled; NUL and control characters
//              other than tab, CR and LF are dropped; an empty text gives '')
//   2, 3       whole numbers: 12, -7   (a text is read as Italian; halves
//              away from zero; empty or not a number gives 0)
//   5, 4       1234.5  ("." decimal point, no groups, never an exponent;
//              empty or not a number gives 0)
//   6          an amount, exact: 1234.5678
//   7          '2026-12-12', or '2026-12-12 10:30:00' when a time other than
//              midnight is present; an empty or invalid date gives Null
//   1          1 or 0
// Any other kind code is treated as text.
QString ValSql(const QVariant& valore, int tipo);
QString ValSql(const QString& valore, int tipo);
QString ValSql(const Importo& valore, int tipo = TipoValuta);
inline QString ValSql(const char* valore, int tipo) { return ValSql(QString::fromUtf8(valore), tipo); }
inline QString ValSql(int valore, int tipo) { return ValSql(QVariant(valore), tipo); }
inline QString ValSql(long valore, int tipo) { return ValSql(QVariant(qlonglong(valore)), tipo); }
inline QString ValSql(long long valore, int tipo) { return ValSql(QVariant(qlonglong(valore)), tipo); }
inline QString ValSql(double valore, int tipo) { return ValSql(QVariant(valore), tipo); }
inline QString ValSql(QDate valore, int tipo = TipoData) { return ValSql(QVariant(valore), tipo); }
inline QString ValSql(const QDateTime& valore, int tipo = TipoData) { return ValSql(QVariant(valore), tipo); }
template <Controllo W>
QString ValSql(const W* controllo, int tipo)
{
    return ValSql(TestoControllo(controllo), tipo);
}

// ------------------------------------------------------------------ numbers

// Italian number text -> value. Accepted: blanks around, a sign, "." groups
// of three digits, "," decimals ("1.234.567,89", "-0,5", ",5", "12"). A text
// with one "." and no "," whose dot is no grouping ("12.5", "0.500": a first
// group never starts with 0) is read with "." as decimal point. Anything
// else is not a number.
// Returns nullopt for an empty or malformed text.
std::optional<double> NumeroDaTesto(const QString& testo);
// The same, exact, for amounts: more than four decimals are rounded half away
// from zero to four.
std::optional<Importo> ImportoDaTesto(const QString& testo);

// The numeric value of a text, field or control; empty or not a number
// gives 0. Numeric QVariants (also Importo) are taken as they are; a text is
// read as Italian. The option of the design is accepted and ignored.
double ValNum(const QVariant& valore, bool opzione = true);
double ValNum(const QString& valore, bool opzione = true);
inline double ValNum(const char* valore, bool opzione = true) { return ValNum(QString::fromUtf8(valore), opzione); }
template <Controllo W>
double ValNum(const W* controllo, bool opzione = true)
{
    return ValNum(TestoControllo(controllo), opzione);
}

// Exact amount of a text, field or control (no binary double on the way);
// empty or not a number gives 0.
Importo ValImporto(const QVariant& valore);
Importo ValImporto(const QString& valore);
inline Importo ValImporto(const char* valore) { return ValImporto(QString::fromUtf8(valore)); }
template <Controllo W>
Importo ValImporto(const W* controllo)
{
    return ValImporto(TestoControllo(controllo));
}

// Whole numbers: the number rounded half away from zero, clamped to the range
// of the result type; empty or not a number gives 0.
int ValInt(const QVariant& valore, bool opzione1 = true, bool opzione2 = true);
int ValInt(const QString& valore, bool opzione1 = true, bool opzione2 = true);
inline int ValInt(const char* valore, bool o1 = true, bool o2 = true) { return ValInt(QString::fromUtf8(valore), o1, o2); }
template <Controllo W>
int ValInt(const W* controllo, bool opzione1 = true, bool opzione2 = true)
{
    return ValInt(TestoControllo(controllo), opzione1, opzione2);
}

long ValLong(const QVariant& valore, bool opzione = true);
long ValLong(const QString& valore, bool opzione = true);
inline long ValLong(const char* valore, bool opzione = true) { return ValLong(QString::fromUtf8(valore), opzione); }
template <Controllo W>
long ValLong(const W* controllo, bool opzione = true)
{
    return ValLong(TestoControllo(controllo), opzione);
}

float ValSingle(const QVariant& valore, bool opzione = true);
float ValSingle(const QString& valore, bool opzione = true);
template <Controllo W>
float ValSingle(const W* controllo, bool opzione = true)
{
    return ValSingle(TestoControllo(controllo), opzione);
}

// ------------------------------------------------------------------- dates

// A date from a text, field or control: "dd/mm/yyyy", "d/m/yy", "dd-mm-yyyy",
// "dd.mm.yyyy", "ddmmyy", "ddmmyyyy", ISO "yyyy-mm-dd" (a time after it is
// ignored), QDate / QDateTime values. Two-digit years: 00-29 -> 2000s,
// 30-99 -> 1900s. Empty or invalid gives a null QDate.
QDate ValData(const QVariant& valore, bool opzione = true);
QDate ValData(const QString& valore, bool opzione = true);
template <Controllo W>
QDate ValData(const W* controllo, bool opzione = true)
{
    return ValData(TestoControllo(controllo), opzione);
}

// The date with that day, month and year; a day past the end of the month
// becomes the month's last day (29 February of a common year -> 28).
QDate CreaData(int anno, int mese, int giorno);
// Last day of the date's month; a null date gives a null date.
QDate FineMese(QDate data);

// ---------------------------------------------------------------- rounding

// The value brought by the mode letter to a multiple of passo x 10^esponente
// (of passo when the exponent is omitted). The rules are those of
// platform/arrotondamento.h: "A" nearest, halves away from zero; "S" up
// (toward +infinity); "I" down (toward -infinity); "T" toward zero; any other
// letter (price bands, "5") as "A".
double Arrotonda(double valore, const QString& modo = QStringLiteral("A"), double passo = 1.0,
                 std::optional<int> esponente = std::nullopt);
Importo Arrotonda(Importo valore, const QString& modo = QStringLiteral("A"), double passo = 1.0,
                  std::optional<int> esponente = std::nullopt);
// The value rounded ("A") to that many decimals (negative: tens, hundreds).
// With 0 decimals the value is only cleaned of binary noise (rounded to nine
// decimals): callers ask ArrotDecimali(q, 0) != 0 to know whether a
// quantity is there at all, and 0,3 pieces are a quantity.
double ArrotDecimali(double valore, int decimali);

// ------------------------------------------------------------ number masks
//
// Mask notation (what CreaFormato builds and Formatta reads):
//   <integer part>[.<decimal digits>]
//   integer part  "#,##0"  at least one digit: 0 -> "0", 0,5 -> "0,5"
//                 "#,##^"  the units digit shows when decimals follow;
//                          a zero value with no decimal shown gives ""
//                 "#,###"  a zero value (after rounding) gives ""
//                 a "," in the integer part groups thousands with "."
//                 each "0" of the integer part is a digit always written:
//                 "000" writes 5 as "005" and 1234 as "1234"
//   decimal digit "0" fixed (always shown), "^" (or "#") optional (trailing
//                 zeros dropped, and the "," with them)
// The value is first rounded ("A") to the number of decimal digits.
// The account mask "Conto" (any case) shows an account as group-ledger-
// account: "0102123" -> "01-02-123".

// With mascheraSolo true: the mask for those decimals, integer part and
// decimal digit ("#,##0" + "." + decimals x carDec). With false: the value
// written with that mask. The placeholder, the sixth and the seventh
// arguments of the design are accepted and do not change the result.
QString CreaFormato(double valore, int decimali, const QString& segnaposto = QString(),
                    bool mascheraSolo = false, const QString& maschInt = QStringLiteral("#,##0"),
                    int opzione = 0, const QString& testo = QString(),
                    const QString& carDec = QStringLiteral("^"));
QString CreaFormato(const Importo& valore, int decimali, const QString& segnaposto = QString(),
                    bool mascheraSolo = false, const QString& maschInt = QStringLiteral("#,##0"),
                    int opzione = 0, const QString& testo = QString(),
                    const QString& carDec = QStringLiteral("^"));
// A field value (Null counts as 0, a text is read as Italian).
QString CreaFormato(const QVariant& valore, int decimali, const QString& segnaposto = QString(),
                    bool mascheraSolo = false, const QString& maschInt = QStringLiteral("#,##0"),
                    int opzione = 0, const QString& testo = QString(),
                    const QString& carDec = QStringLiteral("^"));
// Short form of CreaFormato(valore, decimali, "", false, maschInt, 0, "", carDec).
QString FormatoNumero(double valore, int decimali, const QString& maschInt, const QString& carDec);
QString FormatoNumero(const Importo& valore, int decimali, const QString& maschInt, const QString& carDec);

// The value written with a mask (a number mask as above, or "Conto").
// A text value is read as Italian first; a value that is not a number is
// returned unchanged (trimmed) with a number mask.
QString Formatta(const QVariant& valore, const QString& maschera);
QString Formatta(const QString& valore, const QString& maschera);
QString Formatta(double valore, const QString& maschera);
QString Formatta(const Importo& valore, const QString& maschera);
inline QString Formatta(const char* valore, const QString& maschera) { return Formatta(QString::fromUtf8(valore), maschera); }
template <Controllo W>
QString Formatta(const W* controllo, const QString& maschera)
{
    return Formatta(TestoControllo(controllo), maschera);
}
// The plain editing form: for "Conto" the code without "-"; for a number
// mask the number without thousands groups ("1.234,50" -> "1234,50").
QString TogliFormato(const QVariant& valore, const QString& maschera);
QString TogliFormato(const QString& valore, const QString& maschera);
template <Controllo W>
QString TogliFormato(const W* controllo, const QString& maschera)
{
    return TogliFormato(TestoControllo(controllo), maschera);
}

// --------------------------------------------------------------------- text

// Every occurrence of cerca replaced by sostituto, from position inizio
// (1-based; the text before it is kept); confronto 1 ignores case.
// An empty cerca leaves the text unchanged.
QString Sostituisci(const QString& testo, const QString& cerca, const QString& sostituto,
                    int inizio = 1, int confronto = 0);
// Splits the text at the separator: parti[1..n] are the pieces, parti[0] is
// an unused empty element; returns n. An empty text gives 0 pieces.
int Spezza(const QString& testo, const QString& separatore, QStringList& parti);
// 1-based position of the last occurrence; 0 when none (or cerca empty).
long CercaIndietro(const QString& testo, const QString& cerca);
// True when elemento (trimmed) is one of the elements of the list (each
// trimmed); confronto 1 ignores case. An empty element is never in a list.
bool InLista(const QString& elemento, const QString& lista, const QString& separatore = QStringLiteral(";"),
             int confronto = 1);

// ------------------------------------------------------------ paths, files

// Folder part of a path ("/" or "\" separators), without the final separator
// (the root keeps it: "/x" -> "/", "C:\x" -> "C:\"); no folder gives "".
QString DirDaPath(const QString& percorso);
// A file name that opens a file dialog in that folder: folder + separator +
// mask ("*.*"); an empty folder gives the mask alone.
QString PathMaschera(const QString& cartella, const QString& maschera = QStringLiteral("*.*"));
// File name joined to drive and folder, with one separator between parts.
QString ComponiPath(const QString& nomeFile, const QString& drive, const QString& cartella);
bool EsisteFile(const QString& percorso);
// Machine-wide folder searched for the program INI: the environment
// variable PAKREL_DIR_SISTEMA when set, else "/etc".
QString DirSistema();
// The program's decimal separator: always "," (Italian texts everywhere).
QString SepDecimale();

// --------------------------------------------------------- command line

// The command line of this process (arguments after the program, joined by
// one blank).
QString RigaComando();
// Value of a switch in a command line or launch parameter. A switch is
// written "/NAME:value" or "/NAME=value" (only "/": a "-" inside a value, as
// in "/P:ORD -5", is part of it); the name is compared without regard to
// case; the value runs to the next switch (a blank followed by "/", a name
// of letters and ":", "=", a blank or the end) or to the end, blanks
// included, and is returned untrimmed; a value in double quotes may hold
// anything but a quote. A switch written without value ("/RO") yields
// itself as written ("/RO"). A missing switch gives "".
QString ValSwitch(const QString& riga, const QString& nome);

// --------------------------------------------------------------- INI files

// Reads a key of an INI file (platform/fileini.h). Returns 1 and the value
// when found, else 0 and the default. A missing file reads as empty.
int LeggiIni(const QString& sezione, const QString& chiave, const QString& predefinito, QString& valore,
             const QString& fileIni);
// The first file, then the second: returns 1 (first), 2 (second) or 0
// (neither: valore = default). An empty second path is skipped.
int LeggiIniDoppio(const QString& sezione, const QString& chiave, const QString& predefinito,
                   QString& valore, const QString& fileIni1, const QString& fileIni2);

// ------------------------------------------------------------- error numbers

// The number to compare and to show: unchanged. Database errors already
// carry the data-access numbers (3022, 3197, 3260 ...) from the one mapping
// of the database layer (platform/erroredb.h).
long NumErrore(long numero);

// Repairs a damaged SQLite database file (index rebuild, compaction, then an
// integrity check). 0 when the file is sound afterwards; -1 when it is not a
// readable SQLite file or stays damaged.
int RiparaDb(const QString& fileDb);

// -------------------------------------------------------------- arithmetic

// The type two numbers are compared in: their common type, but a signed
// one when a signed and an unsigned whole number meet, so that
// Minimo(-1, size) is -1 and not a huge unsigned value.
template <typename A, typename B>
using TipoConfronto =
    std::conditional_t<std::is_integral_v<A> && std::is_integral_v<B> &&
                           std::is_signed_v<A> != std::is_signed_v<B>,
                       long long, std::common_type_t<A, B>>;

template <typename A, typename B>
    requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
constexpr TipoConfronto<A, B> Massimo(A a, B b)
{
    using C = TipoConfronto<A, B>;
    return std::max<C>(static_cast<C>(a), static_cast<C>(b));
}
template <typename A, typename B, typename... R>
    requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && (std::is_arithmetic_v<R> && ...) &&
             (sizeof...(R) > 0)
constexpr auto Massimo(A a, B b, R... resto)
{
    return Massimo(Massimo(a, b), resto...);
}
template <typename A, typename B>
    requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B>
constexpr TipoConfronto<A, B> Minimo(A a, B b)
{
    using C = TipoConfronto<A, B>;
    return std::min<C>(static_cast<C>(a), static_cast<C>(b));
}
template <typename A, typename B, typename... R>
    requires std::is_arithmetic_v<A> && std::is_arithmetic_v<B> && (std::is_arithmetic_v<R> && ...) &&
             (sizeof...(R) > 0)
constexpr auto Minimo(A a, B b, R... resto)
{
    return Minimo(Minimo(a, b), resto...);
}
inline Importo Massimo(Importo a, Importo b) { return a < b ? b : a; }
inline Importo Minimo(Importo a, Importo b) { return b < a ? b : a; }

// Quotient of two amounts (or numbers); a zero divisor gives 0.
double Dividi(Importo dividendo, Importo divisore);
double Dividi(double dividendo, double divisore);

} // namespace UtilGlob
