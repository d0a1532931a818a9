#pragma once
// Agent commission reduction, cost-centre key and payment discount in the
// lines.

#include <QString>
#include <optional>

namespace AziendaUtil {

// Reduction values handed in by the line's discount searches.
inline constexpr double RidProvvNessuna = -1.0;    // no reduction
inline constexpr double RidProvvNonCercata = -2.0; // not searched yet

// The reduction that applies to a line (step 2 of the commission rule):
// - the quantity reduction is -1/-2, or the mode is "T"/"N": the table one;
// - mode "2"/"3": the quantity one;
// - otherwise both in cascade, like a discount chain (10 and 20 give 28),
//   a reduction of 0 dropping out. A table reduction that is still a
//   marker (-1 or -2) has no percentage to add: the quantity reduction
//   alone applies (or the marker stands, when the quantity one is 0).
// Decimals are kept: 12,5 and 10 give 21,25.
double RiduzioneProvvEffettiva(double ridTab, double ridQta, const QString& modoQta);

// The commission reduced by `riduzione` percent, rounded ("A") to
// `decimali` and never below 0.
double ProvvRidotta(double provvigione, double riduzione, int decimali);

// The commission percentage to apply to a line for one agent.
// `provvigione` std::nullopt stands for an empty commission, which comes
// back empty. `impostazione` is the decimals of the reduced commission
// (personal parameter RidPercAgenti of section Tutti, read when not given;
// below 0 the reduction is off). A positive effective reduction lowers the
// commission; otherwise the table ScontiProvv decides by the equivalent
// discount of `catenaSconti` (the row with the greatest APartireDa not
// above it), and with no such row the commission is unchanged.
// Errors (a personal parameter that cannot be read, a database failure)
// are shown with the message dialog and leave the commission unchanged,
// unless `errore` is given: the text then goes there and nothing is shown.
std::optional<double> RiduzProvvAgente(const QString& catenaSconti, std::optional<double> provvigione,
                                       std::optional<int> impostazione, double ridTab, double ridQta,
                                       const QString& modoQta, QString* errore = nullptr);

// PercRidProvv of the ScontiProvv row with the greatest APartireDa not above
// `scontoEquiv`; std::nullopt when there is none. A database error reaches
// the caller.
std::optional<double> LeggiRidScontiProvv(double scontoEquiv);

// Key of a cost-centre and accrual item: "C" + cost centre + "D" + accrual
// code, joined as they are ("12", "M" -> "C12DM"; "", "" -> "CD").
QString ChiaveCdcComp(const QString& centroDiCosto, const QString& competenza);

// True when `tipoDoc` is one of the comma-separated document types of
// `lista`, compared as whole elements (blanks around an element ignored,
// case ignored): "nc" is in "FT,NC", "T" is not. An empty type or list
// gives false.
bool TipoDocInLista(const QString& tipoDoc, const QString& lista);

// True when the payment discount of the document type is applied in its
// lines: the type is listed in the personal parameter ScontoPagInDet of
// `sezione` (the order header passes "Ordini").
bool ScontoPagInDettaglio(const QString& tipoDoc, const QString& sezione);

} // namespace AziendaUtil
