#pragma once
// Discount chains: every discount of the program (article, customer,
// quantity, table, header, payment) is typed and stored as a chain of
// percentages applied in cascade, such as "10+5" or "20+10-3", where a "-"
// term is a surcharge. The comma is the decimal separator inside a term
// ("10,5+3"); blanks carry no meaning; a point is not allowed.
//
// These procedures are stateless and never raise.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <initializer_list>

namespace AziendaUtil {

// Decimals value that leaves the equivalent percentage unrounded.
inline constexpr int ScontoNonArrotondato = -999;

// True when the chain is well formed: after removing the blanks it holds
// only digits, "+", "-" and "," and never two signs in a row ("+-", "-+",
// "--", "++"). The empty chain, a leading sign ("-5") and a trailing sign
// ("10+") are well formed.
bool ControllaSconti(const QString& catena);

// The single percentage equivalent to the chain applied in cascade on top
// of `percIniziale`: for each term t, p = 100 - (100 - p) x (100 - t) / 100.
// The result is rounded half away from zero to `decimali` decimals, unless
// `decimali` is ScontoNonArrotondato. An empty (or blank) chain returns
// `percIniziale` unrounded. A malformed chain, or a term that cannot be
// read ("10,5,3"), sets `*nonValido` (when given) and returns
// `percIniziale`; otherwise `*nonValido` becomes false. The callers pass
// 0 and 6 decimals. Values above 100 or below 0 are not limited.
double CalcScontoEquiv(const QString& catena, bool* nonValido = nullptr, double percIniziale = 0.0,
                       int decimali = 6);
inline double CalcScontoEquiv(const QString& catena, bool& nonValido, double percIniziale = 0.0,
                              int decimali = 6)
{
    return CalcScontoEquiv(catena, &nonValido, percIniziale, decimali);
}

// Joins separate discounts into one chain, in list order: each element is
// trimmed; an empty element or exactly "0" is skipped ("0,0" and "00" are
// kept); "+" goes between two elements unless the second already begins
// with "+" or "-". Nothing is validated: {"10","5","","0","-2"} gives
// "10+5-2".
QString UnisciSconti(const QStringList& valori);
inline QString UnisciSconti(std::initializer_list<QString> valori)
{
    return UnisciSconti(QStringList(valori));
}
// The same for mixed values: texts are taken as they are, numbers are
// written as chain terms with a decimal comma (see TestoTermineSconto), so
// that 12.5 becomes "12,5" and stays a valid term; a null value is empty.
QString UnisciSconti(const QVariantList& valori);

// A number written as a chain term: decimal comma, no grouping, no
// exponent, at most eight decimals and no trailing zeros (12.5 -> "12,5",
// -3 -> "-3", 0.125 -> "0,125").
QString TestoTermineSconto(double valore);

} // namespace AziendaUtil
