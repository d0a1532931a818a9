#include "services/calcoli_sconti.h"

#include "platform/utilglob.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace AziendaUtil {

namespace {

bool eSegno(QChar c)
{
    return c == QLatin1Char('+') || c == QLatin1Char('-');
}

bool eCifra(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

constexpr double PotenzeDieci[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,
                                   1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// A term of more digits than a 64-bit mantissa holds, read as text.
std::optional<double> valoreTermineLungo(QStringView termine)
{
    QString numero;
    for (QChar c : termine) {
        if (c == QLatin1Char(' '))
            continue;
        numero.append(c == QLatin1Char(',') ? QLatin1Char('.') : c);
    }
    if (numero.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    bool ok = false;
    const double v = numero.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The value of one term as the loop of CalcScontoEquiv cuts it: an optional
// sign, digits with at most one decimal comma, blanks anywhere. A term with
// no digit at all (empty, a bare sign, a lone comma) counts 0; a term with
// two commas does not convert. Read without allocating: the chain of every
// line of a document goes through here.
std::optional<double> valoreTermine(QStringView termine)
{
    bool negativo = false;
    bool segnoLetto = false;
    bool virgola = false;
    int cifre = 0;
    int decimali = 0;
    std::int64_t mantissa = 0;
    for (QChar c : termine) {
        if (c == QLatin1Char(' '))
            continue;
        if (eSegno(c) && !segnoLetto && cifre == 0 && !virgola) {
            negativo = c == QLatin1Char('-');
            segnoLetto = true;
        } else if (eCifra(c)) {
            if (cifre == 0 && c == QLatin1Char('0') && !virgola)
                continue; // leading zeros add nothing
            if (cifre >= 18)
                return valoreTermineLungo(termine);
            mantissa = mantissa * 10 + (c.unicode() - '0');
            ++cifre;
            if (virgola)
                ++decimali;
        } else if (c == QLatin1Char(',') && !virgola) {
            virgola = true;
        } else {
            return std::nullopt;
        }
    }
    // An exact integer below 2^53 divided by an exact power of ten is the
    // correctly rounded value of the decimal text.
    if (mantissa >= (std::int64_t(1) << 53))
        return valoreTermineLungo(termine);
    double v = static_cast<double>(mantissa);
    if (decimali > 0)
        v /= PotenzeDieci[static_cast<size_t>(decimali)];
    return negativo ? -v : v;
}

} // namespace

bool ControllaSconti(const QString& catena)
{
    // Blanks are removed before the pairs of signs are looked for, so
    // "10+ -5" is as bad as "10+-5".
    bool segnoPrima = false;
    for (QChar c : catena) {
        if (c == QLatin1Char(' '))
            continue;
        const bool segno = eSegno(c);
        if (segno && segnoPrima)
            return false;
        if (!segno && !eCifra(c) && c != QLatin1Char(','))
            return false;
        segnoPrima = segno;
    }
    return true;
}

double CalcScontoEquiv(const QString& catena, bool* nonValido, double percIniziale, int decimali)
{
    if (nonValido)
        *nonValido = false;
    if (std::all_of(catena.cbegin(), catena.cend(), [](QChar c) { return c.isSpace(); }))
        return percIniziale;
    if (!ControllaSconti(catena)) {
        if (nonValido)
            *nonValido = true;
        return percIniziale;
    }

    // A sign closes the term before it and opens the next one; the last
    // position closes the last term (with its character when it is a digit).
    double totale = percIniziale;
    const QStringView testo(catena);
    const qsizetype n = testo.size();
    qsizetype inizio = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = testo[i];
        const bool ultimo = i == n - 1;
        if (!eSegno(c) && !ultimo)
            continue;
        const qsizetype fine = ultimo && eCifra(c) ? i + 1 : i;
        const std::optional<double> v = valoreTermine(testo.sliced(inizio, fine - inizio));
        if (!v) {
            if (nonValido)
                *nonValido = true;
            return percIniziale;
        }
        totale = 100.0 - (100.0 - totale) * (100.0 - *v) / 100.0;
        inizio = i;
    }

    if (decimali != ScontoNonArrotondato)
        totale = UtilGlob::Arrotonda(totale, QStringLiteral("A"), 1.0, -decimali);
    if (!std::isfinite(totale)) {
        if (nonValido)
            *nonValido = true;
        return percIniziale;
    }
    return totale;
}

QString UnisciSconti(const QStringList& valori)
{
    QString catena;
    for (const QString& valore : valori) {
        const QString s = valore.trimmed();
        if (s.isEmpty() || s == QLatin1String("0"))
            continue;
        if (!catena.isEmpty() && !s.startsWith(QLatin1Char('-')) && !s.startsWith(QLatin1Char('+')))
            catena.append(QLatin1Char('+'));
        catena.append(s);
    }
    return catena;
}

QString UnisciSconti(const QVariantList& valori)
{
    QStringList testi;
    testi.reserve(valori.size());
    for (const QVariant& v : valori) {
        if (!v.isValid() || v.isNull()) {
            testi.append(QString());
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            testi.append(TestoTermineSconto(v.toDouble()));
            break;
        default:
            testi.append(v.toString());
            break;
        }
    }
    return UnisciSconti(testi);
}

QString TestoTermineSconto(double valore)
{
    if (!std::isfinite(valore))
        return QString();
    QString t = QString::number(valore, 'f', 8);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    return t;
}

} // namespace AziendaUtil
