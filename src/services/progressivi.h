#pragma once
// Stock figures and article levels.
//
// An article may have up to two level groups ("livelli": size and colour, for
// example). Rows that do not depend on a level carry the text "~ç~" in its
// place, in the stock progressives (ArticoliProg) and in the price tables
// alike, so conditions on levels are always complete.
//
// No operation here traps errors: a failing query or configuration read
// (ErroreDb, ErroreMenu) reaches the caller.

#include <QString>
#include <QVariant>
#include <optional>

class QLabel;

namespace AziendaUtil {

// The level code of a row that has no such level.
inline const QString LivelloAssente = QStringLiteral("~ç~");

// Sums the stock progressives (ArticoliProg) of an article for a stock year,
// over all warehouses or only pvMagazzino (when given and not empty), and
// over all levels or only the given level codes (a null QVariant adds no
// condition on that level; any other value, an empty text included, is
// matched as a code).
//   on hand      = opening + in - out, rounded ("A") to giNumDecQtaArr decimals
//   ordered      = quantity ordered from suppliers, rounded ("A") to a whole number
//   availability = on hand + ordered - committed to customers (the exact
//                  ordered quantity), rounded like the on-hand quantity
// No matching row counts as zero. The figures go to the optional pointers.
// psTipo "D" returns the availability, anything else the quantity on hand;
// without psTipo, "D" when pdDisponibilita is given, else the on-hand
// quantity.
double LeggiProgressivi(const QString& psArticolo, int piAnno, const std::optional<QString>& pvMagazzino,
                        const QVariant& pvLivello1, const QVariant& pvLivello2, double* pdDisponibilita = nullptr,
                        double* pdGiacenza = nullptr, double* pdOrdinato = nullptr,
                        const std::optional<QString>& psTipo = std::nullopt);

// The condition on an article's levels that the price search and the stock
// posting append to their queries:
//   " And Livello1 = '<level 1>' And Livello2 = '<level 2>'"
// A level's own code is used when the company manages levels (configuration
// Mag.GesTaglie "S"), the code was given, the article has that many level
// groups (piNumLiv >= 1 for the first, >= 2 for the second) or levels are
// forced (piForzaLivelli), and levels are not excluded (piNoLivelli 0);
// otherwise "~ç~". The flags count as set when not 0 (-1 or true).
QString FiltroLivelli(int piNumLiv, const std::optional<QString>& pvLivello1,
                      const std::optional<QString>& pvLivello2, int piNoLivelli, int piForzaLivelli);

// The captions of an article's two level groups ("Livello 1:", "Livello 2:"
// or the groups' descriptions followed by ":") and its number of level
// groups (2 when the second group is set, else 1 when the first is, else 0).
// With level management off, or an article not found, the captions are the
// defaults and piNumLiv is left as the caller set it. The caller's article
// code loses its trailing blanks.
void DescLivelliArticolo(QString& psArticolo, QString& psCaption1, QString& psCaption2, int& piNumLiv);
void DescLivelliArticolo(QString& psArticolo, QLabel* lab1, QLabel* lab2, int& piNumLiv);

// The value without trailing blanks; Null stays Null.
QVariant TrimDx(const QVariant& valore);
QString TrimDx(const QString& valore);

// The level-code prefix configured for a barcode type ("12", "39", "13",
// "E8", "UA", without regard to case): personal parameter BarCode /
// "CodIniLiv" + type, read once and kept for the run. An unknown type gives
// an empty text and reads nothing.
QString PrefissoBarCode(const QString& psTipo);

} // namespace AziendaUtil
