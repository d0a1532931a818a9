#pragma once
// Lire/euro conversion, price-rounding bands and currency records.
//
// An amount of a currency with operator "/" is worth amount / rate euro;
// with any other operator (in practice "*") amount x rate euro. The euro has
// rate 1; the lira always uses the company rate AziendaUtil::gsCambioLiraEuro
// ("1936,27") with AziendaUtil::gsOperCambio, whatever the caller passes.
// Currency codes, operators, mode and unit letters compare without regard
// to case.
//
// A currency other than the euro whose rate is missing (empty) or zero
// cannot be converted: the conversions then answer "no value" together with
// MsgCambioMancante, never an unconverted amount or 0 euro passed off as a
// result.
//
// Results are doubles, rounded as asked; a value meant for a currency column
// is turned into money with Importo::daDouble (exact once rounded to at most
// four decimals), e.g. through ValoriValuta::importoLire().

#include "platform/importo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace AziendaUtil {

// An exchange rate as the windows hold it: std::nullopt stands for the
// empty text. LeggiCambio reads a typed rate ("1936,27", "1,0825"); an
// empty or unreadable text gives std::nullopt.
using Cambio = std::optional<double>;
Cambio LeggiCambio(const QString& testo);

// The company rate of the lira (gsCambioLiraEuro read as a number).
Cambio CambioLiraEuro();

// Italian message for a currency that has no usable rate.
QString MsgCambioMancante(const QString& moneta);

// True when `moneta` is the lira / the euro code of the company.
bool EMonetaLira(const QString& moneta);
bool EMonetaEuro(const QString& moneta);

// Into euro: the value in euro of an amount in `moneta` (empty: the company
// currency gsMonetaDitta), with `cambio` and `operatore` (empty: gsOperCambio)
// for a foreign currency. `tabella` rounds by the euro price bands
// (ArrotondaPrezzo "E") and wins over `arrotonda`, which rounds ("A") to
// `decimali` (default giNumDecEuro). std::nullopt: the rate is missing.
std::optional<double> ConvValutaInEuro(double importo, Cambio cambio, const QString& operatore,
                                       const QString& moneta, bool arrotonda, std::optional<int> decimali,
                                       bool tabella);

// From euro: the value in `moneta` of an amount in euro; `tabella` rounds by
// the lire price bands (ArrotondaPrezzo "L"), `arrotonda` to `decimali`
// (default giNumDecLire). std::nullopt: the rate is missing.
std::optional<double> ConvEuroInValuta(double importo, Cambio cambio, const QString& operatore,
                                       const QString& moneta, bool arrotonda, std::optional<int> decimali,
                                       bool tabella);

// Settings of ConvertiValuta. The defaults are those of nearly every call:
// all three values rounded to the company decimals, no price bands, mode
// "E", unit "E", no chain.
struct OpzioniValuta {
    bool arrotLire = true;
    bool arrotEuro = true;
    bool arrotDoc = true;
    std::optional<int> decLire; // default giNumDecLire
    std::optional<int> decEuro; // default giNumDecEuro
    std::optional<int> decDoc;  // default giNumDecEuro
    bool tabellaLire = false;
    bool tabellaEuro = false;
    // "M": the amount is in lire (unit "L") or in euro (any other unit) and
    // is brought into the document currency; any other mode: the amount is
    // in the document currency. With `catena`, mode "E" makes the euro value
    // primary and the lire value follow from it, any other mode the reverse.
    QString modo = QStringLiteral("E");
    QString unita = QStringLiteral("E");
    bool catena = false;
};

// The three values of one amount.
struct ValoriValuta {
    double lire = 0.0;
    double euro = 0.0;
    double documento = 0.0;
    // Mode "M": the document value; other modes: the value in the company
    // currency (lire when gsMonetaDitta is the lira, else euro).
    double risultato = 0.0;
    // Not empty: the amount could not be converted (a foreign currency
    // without a rate); every value is then 0 and none may be stored.
    QString errore;

    bool ok() const { return errore.isEmpty(); }
    Importo importoLire() const { return Importo::daDouble(lire); }
    Importo importoEuro() const { return Importo::daDouble(euro); }
    Importo importoDocumento() const { return Importo::daDouble(documento); }
    Importo importoRisultato() const { return Importo::daDouble(risultato); }
};

// The lire, euro and document-currency values of an amount (`moneta` empty:
// the company currency).
ValoriValuta ConvertiValuta(double importo, Cambio cambio, const QString& operatore, const QString& moneta,
                            const OpzioniValuta& opzioni = {});
ValoriValuta ConvertiValuta(Importo importo, Cambio cambio, const QString& operatore, const QString& moneta,
                            const OpzioniValuta& opzioni = {});

// Short forms at the company rate: lire -> euro and euro -> lire. `tabella`
// rounds by the price bands of the target unit (and wins over `arrotonda`);
// the decimals default to those of the company. std::nullopt: the company's
// lira rate (gsCambioLiraEuro) is empty, zero or unreadable, so there is no
// value (MsgCambioMancante(gsCodLira) tells the user), never a 0 passed off
// as a price.
std::optional<double> ConvDaLire(double lire, bool tabella, bool arrotonda,
                                 std::optional<int> decEuro = std::nullopt);
std::optional<double> ConvDaEuro(double euro, bool tabella, bool arrotonda,
                                 std::optional<int> decLire = std::nullopt);

// Price-rounding bands of one money unit (tables ArrotLire, ArrotEuro), in
// FinoA order. No band, or a first mode "Nessuno", means: round to the
// unit's decimals instead.
struct BandeArrot {
    QList<double> finoA;    // upper bound of each band, inclusive
    QList<double> valArrot; // rounding step of each band (an absolute amount)
    QStringList tipoArrot;  // mode letter of each band
    bool caricata = false;
};

// The band caches, filled from the database at the first rounding of their
// unit and kept until the process ends.
inline BandeArrot gBandeLire;
inline BandeArrot gBandeEuro;
// Empties both caches, so that the next rounding reads the tables again.
void AzzeraBandeArrot();

// Rounds a price by the bands: the first band whose FinoA is >= the value,
// or the last band for a value above every bound, rounded with that band's
// letter to a multiple of its step; without bands, "A" to giNumDecLire
// (letter "L") or giNumDecEuro (any other letter).
double ArrotondaConBande(double valore, const QString& lettera, const BandeArrot& bande);

// The value rounded by the lire ("L") or euro (any other letter) bands,
// reading the table once per process.
double ArrotondaPrezzo(double valore, const QString& lettera);
// The same on a cache of the caller's, loaded from the table when it is not
// marked loaded.
double ArrotondaDaTabella(double valore, const QString& lettera, BandeArrot& bande);

// Reads the bands of ArrotLire ("L") or ArrotEuro (any other letter) from
// the company database; a database error reaches the caller.
BandeArrot LeggiBandeArrot(const QString& lettera);

// A currency's record of Monete (a missing row gives 2, 2, "/", "N").
// `operatore` and `cee` are always written. With `decImporti` given it gets
// NumDec, `decPrezzi` (when given) NumDecGest, and the result is NumDec;
// with only `decPrezzi` given it gets NumDecGest and that is the result;
// with neither the result is NumDec.
int LeggiMoneta(const QString& moneta, int* decPrezzi, int* decImporti, QString& operatore, QString& cee);

} // namespace AziendaUtil
