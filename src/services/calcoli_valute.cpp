/*
 * Converts amounts between a document currency, euro and lire, and rounds prices by tables of
 * bands. ConvValutaInEuro and ConvEuroInValuta each do one step: they take the company lira rate
 * and operator for the lira code and rate 1 for the euro code, and they give nothing when the rate
 * is unusable. ConvertiValuta chains these steps into lire, euro and document values, and
 * ConvDaLire and ConvDaEuro call it with fixed options. The band tables are read into gBandeLire
 * or gBandeEuro the first time they are needed, and later calls reuse them.
 */
#include "services/calcoli_valute.h"

#include "platform/utilglob.h"
#include "runtime/stato.h"

#include <algorithm>
#include <cmath>

namespace AziendaUtil {

namespace {

bool uguali(const QString& a, const QString& b)
{
    // Both sides are trimmed and compared without case, so " eur" matches "EUR".
    return QStringView(a).trimmed().compare(QStringView(b).trimmed(), Qt::CaseInsensitive) == 0;
}

bool operatoreDiviso(const QString& operatore)
{
    // Only "/" after trimming counts here. In ConvValutaInEuro any other operator multiplies.
    return QStringView(operatore).trimmed() == u"/";
}

bool operatorePer(const QString& operatore)
{
    return QStringView(operatore).trimmed() == u"*";
}

double arrotondaA(double valore, int decimali)
{
    return UtilGlob::Arrotonda(valore, QStringLiteral("A"), 1.0, -decimali);
}

bool cambioUsabile(const Cambio& cambio)
{
    // An empty, infinite, NaN or zero rate is refused.
    return cambio && std::isfinite(*cambio) && *cambio != 0.0;
}

// The lira/euro pair: the company rate and operator, whatever is passed.
struct Coppia {
    Cambio cambio;
    QString operatore;
    QString moneta;
};

Coppia coppiaLira()
{
    // The rate 1.0 never takes effect, because both conversion functions replace the rate of the
    // lira code with CambioLiraEuro.
    return {1.0, gsOperCambio, gsCodLira};
}

} // namespace

Cambio LeggiCambio(const QString& testo)
{
    // Text that is not a number, or an infinite value, gives an empty rate. A zero passes here and
    // is refused later by cambioUsabile.
    const std::optional<double> v = UtilGlob::NumeroDaTesto(testo);
    if (!v || !std::isfinite(*v))
        return std::nullopt;
    return v;
}

Cambio CambioLiraEuro()
{
    // Read again only when the company text changes: every lire/euro
    // conversion asks for it.
    thread_local QString testo;
    thread_local Cambio cambio;
    thread_local bool letto = false;
    // Each thread keeps its own copy. A changed gsCambioLiraEuro text is parsed again, and an
    // unreadable text is kept as an empty rate.
    if (!letto || testo != gsCambioLiraEuro) {
        testo = gsCambioLiraEuro;
        cambio = LeggiCambio(testo);
        letto = true;
    }
    return cambio;
}

QString MsgCambioMancante(const QString& moneta)
{
    return QStringLiteral("Manca il cambio della valuta %1 (vuoto o zero): l'importo non puo' essere convertito. "
                          "Indicare il cambio e ripetere l'operazione.")
        .arg(moneta.trimmed());
}

bool EMonetaLira(const QString& moneta)
{
    return uguali(moneta, gsCodLira);
}

bool EMonetaEuro(const QString& moneta)
{
    return uguali(moneta, gsCodEuro);
}

std::optional<double> ConvValutaInEuro(double importo, Cambio cambio, const QString& operatore,
                                       const QString& moneta, bool arrotonda, std::optional<int> decimali,
                                       bool tabella)
{
    // A blank currency means the company currency.
    const QString codice = moneta.trimmed().isEmpty() ? gsMonetaDitta : moneta;
    QString oper;
    if (EMonetaLira(codice)) {
        cambio = CambioLiraEuro();
        oper = gsOperCambio;
    } else if (EMonetaEuro(codice)) {
        cambio = 1.0;
        oper = QStringLiteral("*");
    } else {
        // For other currencies an empty operator falls back to the company operator.
        oper = operatore.isEmpty() ? gsOperCambio : operatore;
    }
    // An empty or zero rate would leave the amount unconverted ("/") or
    // make it 0 ("*"): neither is a value in euro.
    if (!cambioUsabile(cambio))
        return std::nullopt;

    double x = importo;
    // With "/", 100 at rate 2 gives 50. Any other operator gives 200.
    if (operatoreDiviso(oper))
        x = x / *cambio;
    else
        x = x * *cambio;

    // Table rounding takes precedence over `arrotonda` and uses the euro bands.
    if (tabella)
        x = ArrotondaPrezzo(x, QStringLiteral("E"));
    else if (arrotonda)
        x = arrotondaA(x, decimali.value_or(giNumDecEuro));
    return x;
}

std::optional<double> ConvEuroInValuta(double importo, Cambio cambio, const QString& operatore,
                                       const QString& moneta, bool arrotonda, std::optional<int> decimali,
                                       bool tabella)
{
    const QString codice = moneta.trimmed().isEmpty() ? gsMonetaDitta : moneta;
    // Unlike the euro direction, an empty operator is not replaced here, so it takes the
    // multiplying branch below.
    QString oper = operatore;
    if (EMonetaLira(codice)) {
        cambio = CambioLiraEuro();
        oper = gsOperCambio;
    } else if (EMonetaEuro(codice)) {
        cambio = 1.0;
        oper = QStringLiteral("/");
    }
    // An empty rate would count 1 and a zero rate leave the amount as it is:
    // an amount in euro passed off as one in the currency.
    if (!cambioUsabile(cambio))
        return std::nullopt;

    double x = importo;
    // This is the inverse of ConvValutaInEuro: with "*", 100 euro at rate 2 gives 50. Any other
    // operator gives 200.
    if (operatorePer(oper))
        x = x / *cambio;
    else
        x = x * *cambio;

    if (tabella)
        x = ArrotondaPrezzo(x, QStringLiteral("L"));
    else if (arrotonda)
        x = arrotondaA(x, decimali.value_or(giNumDecLire));
    return x;
}

ValoriValuta ConvertiValuta(double importo, Cambio cambio, const QString& operatore, const QString& moneta,
                            const OpzioniValuta& o)
{
    const QString codice = moneta.trimmed().isEmpty() ? gsMonetaDitta : moneta;
    const int decLire = o.decLire.value_or(giNumDecLire);
    const int decEuro = o.decEuro.value_or(giNumDecEuro);
    // Document decimals default to the euro decimals.
    const int decDoc = o.decDoc.value_or(giNumDecEuro);
    const Coppia lira = coppiaLira();

    ValoriValuta v;
    QString senzaCambio; // the first currency found without a usable rate
    // A missing conversion counts 0 and records the first currency that failed. The whole result
    // is later replaced by an error.
    auto valore = [&senzaCambio](std::optional<double> r, const QString& m) {
        if (!r) {
            if (senzaCambio.isEmpty())
                senzaCambio = m;
            return 0.0;
        }
        return *r;
    };
    auto versoEuro = [&](double x, const Coppia& c, bool arr, int dec, bool tab) {
        return valore(ConvValutaInEuro(x, c.cambio, c.operatore, c.moneta, arr, dec, tab), c.moneta);
    };
    auto daEuro = [&](double x, const Coppia& c, bool arr, int dec, bool tab) {
        return valore(ConvEuroInValuta(x, c.cambio, c.operatore, c.moneta, arr, dec, tab), c.moneta);
    };
    const Coppia chiamante{cambio, operatore, codice};

    // In mode M the amount is in lire or euro, according to `unita`. The document value comes from
    // the euro with the caller's rate and operator.
    if (uguali(o.modo, QStringLiteral("M"))) {
        double euro = 0.0;
        if (uguali(o.unita, QStringLiteral("L"))) {
            euro = versoEuro(importo, lira, false, decEuro, false);
            v.lire = importo;
        } else {
            euro = importo;
            v.lire = daEuro(importo, lira, o.arrotLire, decLire, o.tabellaLire);
        }
        v.euro = euro;
        v.documento = daEuro(euro, chiamante, o.arrotDoc, decDoc, false);
        v.risultato = v.documento;
    } else {
        if (EMonetaEuro(codice)) {
            v.lire = daEuro(importo, lira, o.arrotLire, decLire, o.tabellaLire);
            // With `catena` the euro is recomputed from the rounded lire, so the two figures agree
            // with each other.
            v.euro = o.catena ? versoEuro(v.lire, lira, o.arrotEuro, decEuro, o.tabellaEuro) : importo;
            v.documento = v.euro;
        } else if (EMonetaLira(codice)) {
            v.euro = versoEuro(importo, lira, o.arrotEuro, decEuro, o.tabellaEuro);
            v.lire = o.catena ? daEuro(v.euro, lira, o.arrotLire, decLire, o.tabellaLire) : importo;
            v.documento = v.lire;
        } else {
            v.documento = importo;
            if (o.catena && uguali(o.modo, QStringLiteral("E"))) {
                v.euro = versoEuro(importo, chiamante, o.arrotEuro, decEuro, o.tabellaEuro);
                v.lire = daEuro(v.euro, lira, o.arrotLire, decLire, o.tabellaLire);
            } else if (o.catena) {
                // In a chain the euro is taken unrounded, the lire are computed from it, and the
                // final euro comes back from those lire.
                const double e = versoEuro(importo, chiamante, false, decEuro, false);
                v.lire = daEuro(e, lira, o.arrotLire, decLire, o.tabellaLire);
                v.euro = versoEuro(v.lire, lira, o.arrotEuro, decEuro, o.tabellaEuro);
            } else {
                // Without a chain, lire and euro are both derived from the amount independently.
                const double e = versoEuro(importo, chiamante, false, decEuro, false);
                v.lire = daEuro(e, lira, o.arrotLire, decLire, o.tabellaLire);
                v.euro = versoEuro(importo, chiamante, o.arrotEuro, decEuro, o.tabellaEuro);
            }
        }
        // The result is expressed in the company currency.
        v.risultato = EMonetaLira(gsMonetaDitta) ? v.lire : v.euro;
    }

    // Any missing rate discards every computed value and returns only the message.
    if (!senzaCambio.isEmpty()) {
        ValoriValuta errore;
        errore.errore = MsgCambioMancante(senzaCambio);
        return errore;
    }
    return v;
}

ValoriValuta ConvertiValuta(Importo importo, Cambio cambio, const QString& operatore, const QString& moneta,
                            const OpzioniValuta& opzioni)
{
    return ConvertiValuta(importo.aDouble(), cambio, operatore, moneta, opzioni);
}

std::optional<double> ConvDaLire(double lire, bool tabella, bool arrotonda, std::optional<int> decEuro)
{
    OpzioniValuta o;
    o.arrotLire = true;
    o.arrotDoc = true;
    o.arrotEuro = arrotonda;
    o.tabellaEuro = tabella;
    o.tabellaLire = false;
    o.decEuro = decEuro;
    o.modo = QStringLiteral("E");
    o.unita = QStringLiteral("E");
    o.catena = false;
    // The lira code takes the lira branch. Since `catena` is false, lire keep the amount and euro
    // is converted with the euro rounding options.
    const ValoriValuta v = ConvertiValuta(lire, 1.0, gsOperCambio, gsCodLira, o);
    if (!v.ok())
        return std::nullopt;
    return v.euro;
}

std::optional<double> ConvDaEuro(double euro, bool tabella, bool arrotonda, std::optional<int> decLire)
{
    OpzioniValuta o;
    o.arrotLire = arrotonda;
    o.tabellaLire = tabella;
    o.decLire = decLire;
    o.arrotEuro = true;
    o.arrotDoc = true;
    o.tabellaEuro = false;
    o.modo = QStringLiteral("E");
    o.unita = QStringLiteral("E");
    o.catena = false;
    // The euro code takes the euro branch: lire are converted from the amount, and euro keeps it.
    const ValoriValuta v = ConvertiValuta(euro, 1.0, gsOperCambio, gsCodEuro, o);
    if (!v.ok())
        return std::nullopt;
    return v.lire;
}

void AzzeraBandeArrot()
{
    gBandeLire = BandeArrot();
    gBandeEuro = BandeArrot();
}

double ArrotondaConBande(double valore, const QString& lettera, const BandeArrot& bande)
{
    const bool lire = uguali(lettera, QStringLiteral("L"));
    // The shortest of the three lists bounds the search, so lists of different lengths are never
    // indexed past their end.
    const qsizetype n = std::min({bande.finoA.size(), bande.valArrot.size(), bande.tipoArrot.size()});
    // An empty set, or "Nessuno" in its first entry, falls back to plain rounding with the lire or
    // euro decimals.
    if (n == 0 || uguali(bande.tipoArrot.front(), QStringLiteral("Nessuno")))
        return arrotondaA(valore, lire ? giNumDecLire : giNumDecEuro);
    qsizetype i = 0;
    // The first band whose FinoA is not below the value is chosen. With limits 10 and 100, a value
    // of 50 uses band 1, and 500 also uses band 1, the last one.
    while (i < n - 1 && valore > bande.finoA.at(i))
        ++i;
    return UtilGlob::Arrotonda(valore, bande.tipoArrot.at(i), bande.valArrot.at(i));
}

double ArrotondaDaTabella(double valore, const QString& lettera, BandeArrot& bande)
{
    // A set whose caricata flag is false is read from its table before rounding.
    if (!bande.caricata) {
        // If the read throws, `bande` is left untouched, so the next call tries again. An empty
        // table gives "Nessuno" and is still marked as loaded.
        BandeArrot lette = LeggiBandeArrot(lettera);
        lette.caricata = true;
        bande = std::move(lette);
    }
    return ArrotondaConBande(valore, lettera, bande);
}

double ArrotondaPrezzo(double valore, const QString& lettera)
{
    // "L" uses the lire bands, and any other letter uses the euro bands.
    return ArrotondaDaTabella(valore, lettera, uguali(lettera, QStringLiteral("L")) ? gBandeLire : gBandeEuro);
}

} // namespace AziendaUtil
