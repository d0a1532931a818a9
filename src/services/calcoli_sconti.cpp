#include "services/calcoli_sconti.h"

#include "platform/utilglob.h"

#include <cmath>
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

// The value of one term as the loop of CalcScontoEquiv cuts it: an optional
// sign, digits with at most one decimal comma, blanks anywhere. A term with
// no digit at all (empty, a bare sign, a lone comma) counts 0; a term with
// two commas does not convert.
std::optional<double> valoreTermine(QStringView termine)
{
    QString pulito;
    pulito.reserve(termine.size());
    for (QChar c : termine) {
        if (c != QLatin1Char(' '))
            pulito.append(c);
    }
    bool negativo = false;
    QStringView resto(pulito);
    if (!resto.isEmpty() && eSegno(resto.front())) {
        negativo = resto.front() == QLatin1Char('-');
        resto = resto.mid(1);
    }
    QString numero;
    bool virgola = false;
    bool cifre = false;
    for (QChar c : resto) {
        if (eCifra(c)) {
            numero.append(c);
            cifre = true;
        } else if (c == QLatin1Char(',')) {
            if (virgola)
                return std::nullopt;
            virgola = true;
            numero.append(QLatin1Char('.'));
        } else {
            return std::nullopt;
        }
    }
    if (!cifre)
        return 0.0;
    if (numero.startsWith(QLatin1Char('.')))
        numero.prepend(QLatin1Char('0'));
    bool ok = false;
    const double v = numero.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return negativo ? -v : v;
}

} // namespace

bool ControllaSconti(const QString& catena)
{
    QString s = catena;
    s.remove(QLatin1Char(' '));
    if (s.contains(QLatin1String("+-")) || s.contains(QLatin1String("-+")) || s.contains(QLatin1String("--"))
        || s.contains(QLatin1String("++")))
        return false;
    for (QChar c : s) {
        if (!eCifra(c) && !eSegno(c) && c != QLatin1Char(','))
            return false;
    }
    return true;
}

double CalcScontoEquiv(const QString& catena, bool* nonValido, double percIniziale, int decimali)
{
    if (nonValido)
        *nonValido = false;
    if (catena.trimmed().isEmpty())
        return percIniziale;
    if (!ControllaSconti(catena)) {
        if (nonValido)
            *nonValido = true;
        return percIniziale;
    }

    double totale = percIniziale;
    QString termine;
    const qsizetype n = catena.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = catena.at(i);
        const bool ultimo = i == n - 1;
        if (eSegno(c) || ultimo) {
            if (ultimo && eCifra(c))
                termine.append(c);
            const std::optional<double> v = valoreTermine(termine);
            if (!v) {
                if (nonValido)
                    *nonValido = true;
                return percIniziale;
            }
            totale = 100.0 - (100.0 - totale) * (100.0 - *v) / 100.0;
            termine.clear();
        }
        termine.append(c);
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
