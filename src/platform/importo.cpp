#include "platform/importo.h"

#include "platform/arrotondamento.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using Int128 = Arrotondamento::Intero128; // exact products of two 64-bit values

// Divides n by d (d > 0) rounding half away from zero.
Int128 dividiArrotondando(Int128 n, Int128 d) { return Arrotondamento::dividi(n, d, Arrotondamento::Modo::Vicino); }

// A double factor or divisor as the decimal it stands for: fifteen
// significant digits (all a double holds reliably, so 0,07 is 7/100 and
// 0,1 + 0,2 is 3/10), as mantissa / 10^scala with scala at most eighteen.
// A fixed number of decimals would not do: 1 / 1936,27 to nine decimals is
// 0,000516457, a cent off on a hundred million lire.
struct Decimale {
    Int128 mantissa = 0;
    Int128 scala = 1;
};

Decimale decimaleDa(double valore)
{
    Decimale d;
    if (valore == 0.0)
        return d;
    const long double grandezza = std::fabs(static_cast<long double>(valore));
    int cifre = 14 - static_cast<int>(std::floor(std::log10(grandezza)));
    cifre = std::clamp(cifre, 0, 18);
    long double potenza = 1.0L;
    for (int i = 0; i < cifre; ++i)
        potenza *= 10.0L;
    d.mantissa = static_cast<Int128>(std::roundl(static_cast<long double>(valore) * potenza));
    d.scala = static_cast<Int128>(potenza);
    return d;
}

// Factors beyond this go through a long double (the product of such a
// factor cannot be an amount with exact cents anyway).
constexpr double LimiteFattore = 1e18;

// oltreQuattro: more than four decimals are rounded half away from zero on
// the fifth instead of refused.
std::optional<Importo> parseNumero(QStringView t, QChar separatoreDecimale, QChar separatoreGruppi,
                                   bool oltreQuattro = false)
{
    t = t.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool negativo = false;
    if (t.front() == QLatin1Char('-') || t.front() == QLatin1Char('+')) {
        negativo = t.front() == QLatin1Char('-');
        t = t.mid(1).trimmed();
    }
    if (t.isEmpty())
        return std::nullopt;
    const qsizetype posDec = t.indexOf(separatoreDecimale);
    QStringView intera = posDec < 0 ? t : t.left(posDec);
    QStringView decimali = posDec < 0 ? QStringView() : t.mid(posDec + 1);
    if (intera.isEmpty() && decimali.isEmpty())
        return std::nullopt;
    bool arrotondaSu = false;
    if (decimali.size() > Importo::Decimali) {
        if (!oltreQuattro)
            return std::nullopt;
        for (QChar c : decimali.mid(Importo::Decimali))
            if (!c.isDigit() || c.unicode() > 127)
                return std::nullopt;
        arrotondaSu = decimali[Importo::Decimali] >= QLatin1Char('5');
        decimali = decimali.left(Importo::Decimali);
    }

    Int128 unita = 0;
    int cifreDopoGruppo = -1; // -1: no group separator seen yet
    int cifreIniziali = 0;
    for (QChar c : intera) {
        if (!separatoreGruppi.isNull() && c == separatoreGruppi) {
            if (cifreDopoGruppo == -1) {
                // "0.500" is no grouping of five hundred.
                if (cifreIniziali == 0 || cifreIniziali > 3 || intera.front() == QLatin1Char('0'))
                    return std::nullopt;
            } else if (cifreDopoGruppo != 3) {
                return std::nullopt;
            }
            cifreDopoGruppo = 0;
            continue;
        }
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
        unita = unita * 10 + (c.unicode() - '0');
        if (unita > std::numeric_limits<std::int64_t>::max() / Importo::Scala)
            return std::nullopt;
        if (cifreDopoGruppo == -1)
            ++cifreIniziali;
        else
            ++cifreDopoGruppo;
    }
    if (cifreDopoGruppo != -1 && cifreDopoGruppo != 3)
        return std::nullopt;
    std::int64_t frazione = 0;
    int n = 0;
    for (QChar c : decimali) {
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
        frazione = frazione * 10 + (c.unicode() - '0');
        ++n;
    }
    for (; n < Importo::Decimali; ++n)
        frazione *= 10;
    std::int64_t grezzo = static_cast<std::int64_t>(unita) * Importo::Scala + frazione;
    if (arrotondaSu) {
        if (grezzo == std::numeric_limits<std::int64_t>::max())
            return std::nullopt;
        ++grezzo;
    }
    return Importo::daGrezzo(negativo ? -grezzo : grezzo);
}

} // namespace

Importo Importo::daDouble(double valore)
{
    if (!std::isfinite(valore))
        return Importo();
    // The same rule as rounding "A" to four decimals: the representation error
    // of the double is cleaned first, so a double meant as 1,00005 becomes
    // 1,0001 and 0,1 + 0,2 becomes 0,3, as a currency column would store them.
    const double arrotondato = Arrotondamento::arrotonda(valore, u"A", 1, -Decimali);
    const long double grezzo = std::roundl(static_cast<long double>(arrotondato) * Scala);
    // Beyond the range of the type the nearest end, not a wrapped value of
    // the other sign.
    if (grezzo >= static_cast<long double>(std::numeric_limits<std::int64_t>::max()))
        return daGrezzo(std::numeric_limits<std::int64_t>::max());
    if (grezzo <= static_cast<long double>(std::numeric_limits<std::int64_t>::min()))
        return daGrezzo(std::numeric_limits<std::int64_t>::min());
    return daGrezzo(static_cast<std::int64_t>(grezzo));
}

std::optional<Importo> Importo::daTesto(QStringView testo)
{
    return parseNumero(testo, QLatin1Char(','), QLatin1Char('.'));
}

std::optional<Importo> Importo::daTestoSql(QStringView testo)
{
    return parseNumero(testo, QLatin1Char('.'), QChar());
}

std::optional<Importo> Importo::daVariant(const QVariant& valore)
{
    if (!valore.isValid() || valore.isNull())
        return std::nullopt;
    switch (valore.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return daDouble(valore.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return daIntero(valore.toLongLong());
    case QMetaType::Bool:
        return daIntero(valore.toBool() ? 1 : 0);
    default:
        break;
    }
    if (valore.canConvert<Importo>() && valore.userType() == qMetaTypeId<Importo>())
        return valore.value<Importo>();
    const QString t = valore.toString().trimmed();
    // PostgreSQL hands NUMERIC(19,6) prices back as "500554857.968247":
    // rounded exactly on the fifth decimal, not through a double.
    if (auto v = parseNumero(t, QLatin1Char('.'), QChar(), true))
        return v;
    // Some drivers hand back "1.5E+2": read the text as a double and round
    // once.
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (ok)
        return daDouble(d);
    return std::nullopt;
}

QString Importo::testo(int decimali, bool gruppi) const
{
    if (decimali < 0)
        decimali = 0;
    if (decimali > Decimali)
        decimali = Decimali;
    Int128 v = m_valore;
    Int128 divisore = 1;
    for (int i = decimali; i < Decimali; ++i)
        divisore *= 10;
    v = dividiArrotondando(v, divisore); // now in units of 10^-decimali
    const bool negativo = v < 0;
    if (negativo)
        v = -v;
    Int128 scala = 1;
    for (int i = 0; i < decimali; ++i)
        scala *= 10;
    const auto intera = static_cast<unsigned long long>(v / scala);
    const auto frazione = static_cast<unsigned long long>(v % scala);
    QString parteIntera = QString::number(intera);
    if (gruppi) {
        for (qsizetype i = parteIntera.size() - 3; i > 0; i -= 3)
            parteIntera.insert(i, QLatin1Char('.'));
    }
    QString risultato;
    if (negativo && (intera != 0 || frazione != 0))
        risultato += QLatin1Char('-');
    risultato += parteIntera;
    if (decimali > 0)
        risultato += QLatin1Char(',') + QStringLiteral("%1").arg(frazione, decimali, 10, QLatin1Char('0'));
    return risultato;
}

QString Importo::testoSql() const
{
    const bool negativo = m_valore < 0;
    const unsigned long long assoluto = negativo ? 0ULL - static_cast<unsigned long long>(m_valore)
                                                 : static_cast<unsigned long long>(m_valore);
    QString t = QString::number(assoluto / Scala);
    unsigned long long frazione = assoluto % Scala;
    if (frazione != 0) {
        QString f = QStringLiteral("%1").arg(frazione, Decimali, 10, QLatin1Char('0'));
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
        t += QLatin1Char('.') + f;
    }
    return negativo ? QLatin1Char('-') + t : t;
}

Importo Importo::per(double fattore) const
{
    if (!std::isfinite(fattore))
        return Importo();
    if (std::fabs(fattore) >= LimiteFattore)
        return daDouble(static_cast<double>(static_cast<long double>(m_valore) / Scala * fattore));
    const Decimale f = decimaleDa(fattore);
    return daGrezzo(static_cast<std::int64_t>(dividiArrotondando(static_cast<Int128>(m_valore) * f.mantissa, f.scala)));
}

Importo Importo::diviso(double divisore) const
{
    if (divisore == 0.0 || !std::isfinite(divisore))
        return Importo();
    const Decimale d = decimaleDa(divisore);
    if (d.mantissa == 0 || std::fabs(divisore) >= LimiteFattore)
        return daDouble(static_cast<double>(static_cast<long double>(m_valore) / Scala / divisore));
    const Int128 n = static_cast<Int128>(m_valore) * d.scala;
    const bool negativo = d.mantissa < 0;
    const Int128 q = dividiArrotondando(n, negativo ? -d.mantissa : d.mantissa);
    return daGrezzo(static_cast<std::int64_t>(negativo ? -q : q));
}

double Importo::rapporto(Importo divisore) const
{
    if (divisore.m_valore == 0)
        return 0.0;
    return static_cast<double>(static_cast<long double>(m_valore) / divisore.m_valore);
}
