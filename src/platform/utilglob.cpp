/*
 * Converts values among Italian-style text, numbers, exact Importo amounts, dates and SQL
 * literals, and adds helpers for strings, paths, command-line switches, INI keys, SQLite repair
 * and division. Text numbers are parsed once by leggiDecimale into a sign and digit strings;
 * NumeroDaTesto builds a double from them and ImportoDaTesto an exact amount, and the Val* readers
 * fall back to 0 or an empty value on anything unreadable. Formatting sends each value by type to
 * an Importo path when its digits fit, or to a double path otherwise. Both paths produce plain
 * rounded text that applicaMaschera then groups and trims by the parsed mask. The QVariant
 * overloads of Vuoto, ValSql and Formatta pick a branch by the variant's type and often hand over
 * to their QString forms.
 */
#include "platform/utilglob.h"

#include "platform/arrotondamento.h"
#include "platform/fileini.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include <charconv>
#include <climits>
#include <cmath>

namespace UtilGlob {

namespace {

// A number read from text, kept as decimal digits so that both a double and
// an exact amount can be made from it without a binary step in between.
struct Decimale {
    bool negativo = false;
    QString intero;  // ASCII digits, may be empty
    QString decimali; // ASCII digits, may be empty
};

// An empty view counts as all digits, so callers that need at least one digit test for emptiness
// themselves, as gruppiValidi and the final check in leggiDecimale do.
bool soloCifre(QStringView s)
{
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// "1.234.567" style groups: first group 1-3 digits not starting with 0
// ("0.500" is no grouping of five hundred), the others exactly 3.
bool gruppiValidi(const QStringList& gruppi)
{
    // A single group means no point was present, so it is refused here. "1.234" passes and reads
    // as 1234, while "12.5" fails because its last group has one digit.
    if (gruppi.size() < 2 || gruppi.front().startsWith(u'0'))
        return false;
    for (qsizetype i = 0; i < gruppi.size(); ++i) {
        const QString& g = gruppi[i];
        if (!soloCifre(g) || g.isEmpty())
            return false;
        if (i == 0 ? g.size() > 3 : g.size() != 3)
            return false;
    }
    return true;
}

// Reads Italian notation: one optional sign, a comma as the decimal mark and points as thousands
// groups. Without a comma, a point is grouping if gruppiValidi accepts it, and otherwise a lone
// point is a decimal mark. Gives nullopt for empty text, a second comma, letters or bad groups.
// Examples: "-1.234,5" gives negativo, "1234", "5"; "12.5" gives "12", "5"; "1.2.3" fails.
std::optional<Decimale> leggiDecimale(const QString& testo)
{
    QString t = testo.trimmed();
    Decimale d;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        d.negativo = t.front() == u'-';
        t.remove(0, 1);
        t = t.trimmed();
    }
    if (t.isEmpty())
        return std::nullopt;
    QString interi;
    const qsizetype virgola = t.indexOf(u',');
    if (virgola >= 0) {
        // A second comma makes the text unreadable instead of one of the commas being chosen.
        if (t.indexOf(u',', virgola + 1) >= 0)
            return std::nullopt;
        interi = t.left(virgola);
        d.decimali = t.mid(virgola + 1);
        if (!soloCifre(d.decimali))
            return std::nullopt;
        // Points before a comma can only be grouping, so they must form valid groups: "1.234,5" is
        // accepted, "1.23,5" is not.
        if (interi.contains(u'.')) {
            const QStringList gruppi = interi.split(u'.');
            if (!gruppiValidi(gruppi))
                return std::nullopt;
            interi = gruppi.join(QString());
        }
    } else if (t.contains(u'.')) {
        const QStringList gruppi = t.split(u'.');
        if (gruppiValidi(gruppi)) {
            interi = gruppi.join(QString());
        } else if (gruppi.size() == 2) {
            // "12.5": not Italian grouping, so the point is a decimal point.
            interi = gruppi[0];
            d.decimali = gruppi[1];
        } else {
            return std::nullopt;
        }
    } else {
        interi = t;
    }
    // The integer part is checked here for the paths that did not test it. Text with neither
    // integer nor decimal digits, such as "," alone, is refused, while ",5" reads as 0.5.
    if (!soloCifre(interi) || !soloCifre(d.decimali) || (interi.isEmpty() && d.decimali.isEmpty()))
        return std::nullopt;
    d.intero = interi;
    return d;
}

// Bool counts as a number, so true and false take the numeric paths below as 1 and 0.
bool tipoNumerico(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool eImporto(const QVariant& v) { return v.metaType() == QMetaType::fromType<Importo>(); }

// QByteArray and QChar are read through toString, the same as QString.
bool eTesto(const QVariant& v)
{
    return v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray ||
           v.typeId() == QMetaType::QChar;
}

// Shortest "." decimal text of a double that reads back as the same double,
// never in exponent form.
QString testoDouble(double v)
{
    // Infinities and NaN are written as "0", as is a conversion error below.
    if (!std::isfinite(v))
        return QStringLiteral("0");
    // Also catches -0.0, which compares equal to 0.0, so no "-0" is ever written.
    if (v == 0.0)
        return QStringLiteral("0");
    char buf[400];
    // Fixed format with no precision gives the shortest digits that round-trip: 0.1 gives "0.1"
    // and 1e20 gives "100000000000000000000".
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ec != std::errc())
        return QStringLiteral("0");
    return QString::fromLatin1(buf, r.ptr - buf);
}

long long interoArrotondato(double v, long long minimo, long long massimo)
{
    if (!std::isfinite(v))
        return 0;
    // Rounds to a whole number with mode "A" first and clamps afterwards, so the cast below only
    // sees values inside [minimo, massimo]. Non-finite input gives 0.
    const double r = Arrotondamento::arrotonda(v, u"A", 1.0);
    if (r <= static_cast<double>(minimo))
        return minimo;
    if (r >= static_cast<double>(massimo))
        return massimo;
    return static_cast<long long>(r);
}

// Drops C0 control characters except tab, CR and LF, and also DEL. Characters from 0x80 upward are
// kept.
QString togliControlli(const QString& s)
{
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\r' && u != u'\n') || u == 0x7F)
            continue;
        out.append(c);
    }
    return out;
}

// Two-digit years pivot at 30: 29 gives 2029, 30 gives 1930.
int annoDueCifre(int a) { return a < 30 ? 2000 + a : 1900 + a; }

// Reads ISO "yyyy-MM-dd", digits only as ddMMyy or ddMMyyyy, or day, month and year split by "/",
// "-" or "."; anything after the first blank is ignored. Day and month may have one or two digits,
// the year two or four. Empty or unreadable text gives an invalid QDate, and so does an impossible
// date such as "31/02/2026".
QDate dataDaTesto(const QString& testo)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return {};
    // ISO first: "2026-12-12", with an optional time after it.
    if (t.size() >= 10 && t[4] == u'-' && t[7] == u'-') {
        const QDate d = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid())
            return d;
    }
    QString parteData = t;
    const qsizetype blank = parteData.indexOf(u' ');
    if (blank > 0)
        parteData = parteData.left(blank); // "12/12/2026 10:30:00"
    int g = 0, m = 0, a = 0;
    if (soloCifre(parteData)) {
        if (parteData.size() == 6) {
            g = parteData.mid(0, 2).toInt();
            m = parteData.mid(2, 2).toInt();
            a = annoDueCifre(parteData.mid(4, 2).toInt());
        } else if (parteData.size() == 8) {
            g = parteData.mid(0, 2).toInt();
            m = parteData.mid(2, 2).toInt();
            a = parteData.mid(4, 4).toInt();
        } else {
            return {};
        }
    } else {
        // The first separator found is used for the whole split, so mixed text such as
        // "12/12-2026" gives two parts and is refused.
        QChar sep;
        for (const QChar c : parteData)
            if (c == u'/' || c == u'-' || c == u'.') {
                sep = c;
                break;
            }
        if (sep.isNull())
            return {};
        const QStringList p = parteData.split(sep);
        if (p.size() != 3)
            return {};
        for (const QString& x : p)
            if (x.isEmpty() || !soloCifre(x))
                return {};
        if (p[0].size() > 2 || p[1].size() > 2 || (p[2].size() != 2 && p[2].size() != 4))
            return {};
        g = p[0].toInt();
        m = p[1].toInt();
        a = p[2].size() == 2 ? annoDueCifre(p[2].toInt()) : p[2].toInt();
    }
    // An impossible day or month makes the QDate invalid, and it is returned as a default QDate.
    const QDate d(a, m, g);
    return d.isValid() ? d : QDate();
}

// ----------------------------------------------------------- number masks

struct Maschera {
    // Set only when the integer part of the mask holds a ','.
    bool gruppi = true;
    QChar unita = u'0';  // '0', '^' or '#'
    QString decimali;    // each '0' (fixed) or '^' / '#' (optional)
    int cifreMinime = 0; // the '0' of the integer part: "000" writes 5 as "005"
    // Stays false until leggiMaschera accepts the text; callers then fall back to unmasked output.
    bool valida = false;
};

// Parses a mask such as "#,##0.00". A ',' in the integer part turns on grouping, and '.' splits
// off the decimals. Only '#', '0' and '^' are allowed, plus ',' before the point. The last integer
// character sets how zero is shown. "#,##0.0^" gives gruppi true, cifreMinime 1, unita '0' and
// decimali "0^".
Maschera leggiMaschera(const QString& testo)
{
    Maschera m;
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return m;
    const qsizetype punto = t.indexOf(u'.');
    const QString interi = punto >= 0 ? t.left(punto) : t;
    const QString dec = punto >= 0 ? t.mid(punto + 1) : QString();
    for (const QChar c : interi)
        if (c != u'#' && c != u'0' && c != u'^' && c != u',')
            return m;
    for (const QChar c : dec)
        if (c != u'#' && c != u'0' && c != u'^')
            return m;
    if (interi.isEmpty() && dec.isEmpty())
        return m;
    m.gruppi = interi.contains(u',');
    // Counts every '0' in the integer part, wherever it stands, so "0#0" asks for two digits.
    m.cifreMinime = static_cast<int>(interi.count(u'0'));
    m.unita = interi.isEmpty() ? QChar(u'0') : interi.back();
    // A mask ending in ',', such as "#,", has no digit to set the unit rule, so '0' is assumed.
    if (m.unita == u',')
        m.unita = u'0';
    m.decimali = dec;
    m.valida = true;
    return m;
}

// testoPiano: "-1234.5600" with exactly maschera.decimali.size() decimals,
// already rounded.
QString applicaMaschera(const QString& testoPiano, const Maschera& m)
{
    QString t = testoPiano;
    bool negativo = false;
    if (t.startsWith(u'-')) {
        negativo = true;
        t.remove(0, 1);
    }
    const qsizetype punto = t.indexOf(u'.');
    QString interi = punto >= 0 ? t.left(punto) : t;
    QString dec = punto >= 0 ? t.mid(punto + 1) : QString();
    // Trailing optional decimals that are zero are dropped.
    qsizetype tieni = dec.size();
    // Trims from the right while the mask place is optional and the digit is zero, and stops at
    // the first fixed '0' or nonzero digit. For "-1234.5600" with decimals "0^^^" it keeps "56",
    // and the result is "-1.234,56".
    while (tieni > 0 && m.decimali[tieni - 1] != u'0' && dec[tieni - 1] == u'0')
        --tieni;
    dec.truncate(tieni);

    // Zero is judged on all digits after rounding, so -0.004 rounded to two places prints with no
    // minus sign.
    const bool zero = !std::any_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    if (zero)
        negativo = false;
    while (interi.size() > 1 && interi.front() == u'0')
        interi.remove(0, 1);
    // A zero value prints nothing when the unit is '#'. Under '^' it prints nothing once all its
    // decimals were dropped as optional zeros.
    if (zero) {
        if (m.unita == u'#')
            return QString();
        if (m.unita == u'^' && dec.isEmpty())
            return QString();
    }
    if (interi.isEmpty())
        interi = QStringLiteral("0");
    if (interi.size() < m.cifreMinime)
        interi = QString(m.cifreMinime - interi.size(), u'0') + interi;
    // A '.' goes in wherever the digits still to write are a multiple of three: "1234567" becomes
    // "1.234.567".
    if (m.gruppi && interi.size() > 3) {
        QString g;
        const qsizetype n = interi.size();
        for (qsizetype i = 0; i < n; ++i) {
            if (i > 0 && (n - i) % 3 == 0)
                g.append(u'.');
            g.append(interi[i]);
        }
        interi = g;
    }
    QString out = negativo ? QStringLiteral("-") : QString();
    out += interi;
    // Output uses Italian marks: ',' before the decimals and '.' between groups.
    if (!dec.isEmpty())
        out += u',' + dec;
    return out;
}

// Makes the plain text that applicaMaschera expects from a double. It rounds with mode "A" at
// exponent -decimali and then prints exactly decimali places. Non-finite values print as zero.
QString pianoDaDouble(double v, int decimali)
{
    if (!std::isfinite(v))
        v = 0.0;
    const double r = Arrotondamento::arrotonda(v, u"A", 1.0, -decimali);
    return QString::number(r, 'f', decimali);
}

QString pianoDaImporto(const Importo& v, int decimali)
{
    // Rounds only when the mask keeps fewer places than the amount holds. With more places the
    // amount is already exact and is only padded with zeros.
    const Importo r = decimali < Importo::Decimali ? Arrotondamento::arrotonda(v, u"A", 1.0, -decimali) : v;
    QString s = r.testoSql(); // "." decimals, trailing zeros dropped
    const qsizetype punto = s.indexOf(u'.');
    QString dec = punto >= 0 ? s.mid(punto + 1) : QString();
    const QString interi = punto >= 0 ? s.left(punto) : s;
    // Pads and then cuts to exactly decimali places: with decimali 2, "12.5" becomes "12.50" and
    // "7" becomes "7.00".
    if (dec.size() < decimali)
        dec += QString(decimali - dec.size(), u'0');
    dec.truncate(decimali);
    return decimali > 0 ? interi + u'.' + dec : interi;
}

// Builds a mask from a count of places. The integer part defaults to "#,##0", and each decimal
// place uses the first character of carDec, or '^' if carDec is blank. Two places with the
// defaults give "#,##0.^^", so trailing zero decimals are dropped.
QString costruisciMaschera(int decimali, const QString& maschInt, const QString& carDec)
{
    QString m = maschInt.isEmpty() ? QStringLiteral("#,##0") : maschInt;
    const QChar c = carDec.isEmpty() ? QChar(u'^') : carDec.front();
    if (decimali > 0)
        m += u'.' + QString(decimali, c);
    return m;
}

int decimaliValidi(int decimali) { return std::clamp(decimali, 0, 15); }

bool eMascheraConto(const QString& m) { return m.trimmed().compare(QLatin1String("conto"), Qt::CaseInsensitive) == 0; }

// A mask holding "dd", "mm" and a 'y', in any case, counts as a date mask.
bool eMascheraData(const QString& m)
{
    const QString t = m.trimmed().toLower();
    return t.contains(QLatin1String("dd")) && t.contains(QLatin1String("mm")) && t.contains(u'y');
}

// Splits an account code as two digits, two digits and the rest: "12345678" gives "12-34-5678" and
// "123" gives "12-3". Text that already holds a '-' comes back trimmed and otherwise unchanged.
QString contoFormattato(const QString& valore)
{
    const QString t = valore.trimmed();
    if (t.isEmpty() || t.contains(u'-'))
        return t;
    QStringList parti;
    parti << t.left(2);
    if (t.size() > 2)
        parti << t.mid(2, 2);
    if (t.size() > 4)
        parti << t.mid(4);
    return parti.join(u'-');
}

} // namespace

// ---------------------------------------------------------------- emptiness

bool Vuoto(const QVariant& valore, int tipo, int opzione, bool zeroVuoto)
{
    // Null and invalid variants are empty for every tipo.
    if (valore.isNull() || !valore.isValid())
        return true;
    // Date variants are judged only by validity, and only for TipoData; for other tipi they go on
    // to the text check below.
    if (tipo == TipoData) {
        if (valore.typeId() == QMetaType::QDate)
            return !valore.toDate().isValid();
        if (valore.typeId() == QMetaType::QDateTime)
            return !valore.toDateTime().isValid();
    }
    // Numbers are never empty for text or date tipi. For numeric tipi only zero with zeroVuoto
    // counts as empty.
    if (tipoNumerico(valore) || eImporto(valore)) {
        if (tipo == TipoTesto || tipo == TipoData)
            return false;
        return zeroVuoto && ValNum(valore) == 0.0;
    }
    return Vuoto(valore.toString(), tipo, opzione, zeroVuoto);
}

// Blank text is empty for every tipo. Non-blank text is empty only when a date does not parse,
// when a number does not read, or when zeroVuoto is set and every digit is zero, so "0,00" and
// "-0" count as empty.
bool Vuoto(const QString& valore, int tipo, int, bool zeroVuoto)
{
    const QString t = valore.trimmed();
    if (t.isEmpty())
        return true;
    switch (tipo) {
    case TipoData:
        return !dataDaTesto(t).isValid();
    case TipoIntero:
    case TipoLong:
    case TipoSingle:
    case TipoDouble:
    case TipoValuta: {
        const auto n = leggiDecimale(t);
        if (!n)
            return true;
        if (!zeroVuoto)
            return false;
        return !std::any_of(n->intero.cbegin(), n->intero.cend(), [](QChar c) { return c != u'0'; }) &&
               !std::any_of(n->decimali.cbegin(), n->decimali.cend(), [](QChar c) { return c != u'0'; });
    }
    default:
        return false;
    }
}

// ------------------------------------------------------------- SQL literals

QString ValSql(const QVariant& valore, int tipo)
{
    // Builds a literal to paste into SQL text. Numbers use '.' decimals with no grouping or
    // exponent, and booleans are 1 or 0. Dates are quoted ISO text or Null. Every other tipo
    // becomes a quoted string with control characters removed and quotes doubled.
    switch (tipo) {
    case TipoIntero:
        // Integer tipi go through ValInt and ValLong, so fractional input is rounded by
        // interoArrotondato and unreadable text becomes 0.
        return QString::number(ValInt(valore));
    case TipoLong:
        return QString::number(ValLong(valore));
    case TipoSingle:
    case TipoDouble:
        // An Importo keeps its exact decimal text instead of passing through a double.
        if (eImporto(valore))
            return valore.value<Importo>().testoSql();
        return testoDouble(ValNum(valore));
    case TipoValuta:
        return ValImporto(valore).testoSql();
    case TipoBooleano: {
        if (valore.typeId() == QMetaType::Bool)
            return valore.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        // The yes words are S, SI, TRUE and VERO in any case. Any other text is true only if it
        // reads as a nonzero number, so "NO" gives "0".
        const QString t = valore.toString().trimmed().toUpper();
        if (t == QLatin1String("S") || t == QLatin1String("SI") || t == QLatin1String("TRUE") ||
            t == QLatin1String("VERO"))
            return QStringLiteral("1");
        return ValNum(valore) != 0.0 ? QStringLiteral("1") : QStringLiteral("0");
    }
    case TipoData: {
        if (valore.isNull())
            return QStringLiteral("Null");
        if (valore.typeId() == QMetaType::QDateTime) {
            const QDateTime dt = valore.toDateTime();
            if (!dt.isValid())
                return QStringLiteral("Null");
            // A midnight time is written as a plain date, such as '2026-12-12'.
            if (dt.time() == QTime(0, 0))
                return u'\'' + dt.date().toString(Qt::ISODate) + u'\'';
            return u'\'' + dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\'';
        }
        if (valore.typeId() == QMetaType::QString) {
            // A text with a time: "12/12/2026 10:30" or "2026-12-12T10:30:00".
            const QString t = valore.toString().trimmed();
            const QDate d = dataDaTesto(t);
            if (!d.isValid())
                return QStringLiteral("Null");
            // The time is looked for after an ISO 'T' first and then after a blank. Three time
            // forms are tried in turn.
            qsizetype sep = t.indexOf(u'T');
            if (sep < 0)
                sep = t.indexOf(u' ');
            if (sep > 0) {
                const QString parteOra = t.mid(sep + 1).trimmed();
                QTime ora = QTime::fromString(parteOra, QStringLiteral("HH:mm:ss"));
                if (!ora.isValid())
                    ora = QTime::fromString(parteOra, QStringLiteral("H:mm:ss"));
                if (!ora.isValid())
                    ora = QTime::fromString(parteOra, QStringLiteral("H:mm"));
                // A time that does not parse, or that is 00:00, leaves only the date.
                if (ora.isValid() && ora != QTime(0, 0))
                    return u'\'' + QDateTime(d, ora).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'\'';
            }
            return u'\'' + d.toString(Qt::ISODate) + u'\'';
        }
        const QDate d = ValData(valore);
        return d.isValid() ? u'\'' + d.toString(Qt::ISODate) + u'\'' : QStringLiteral("Null");
    }
    default: {
        QString t;
        if (valore.typeId() == QMetaType::QDate)
            t = valore.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        else if (eImporto(valore))
            t = valore.value<Importo>().testo(Importo::Decimali, false);
        else
            t = valore.toString();
        t = togliControlli(t);
        // Doubling each quote keeps the value inside one SQL string: l'anno becomes 'l''anno'.
        t.replace(u'\'', QStringLiteral("''"));
        return u'\'' + t + u'\'';
    }
    }
}

QString ValSql(const QString& valore, int tipo) { return ValSql(QVariant(valore), tipo); }

// Integer tipi round to whole units first, so dividing the raw value by Scala afterwards drops
// nothing. The text tipo quotes the amount written with all its decimals. Other tipi get testoSql
// without quotes.
QString ValSql(const Importo& valore, int tipo)
{
    switch (tipo) {
    case TipoIntero:
    case TipoLong:
        return QString::number(static_cast<long long>(
            Arrotondamento::arrotonda(valore, u"A", 1.0).grezzo() / Importo::Scala));
    case TipoTesto:
        return ValSql(QVariant(valore.testo(Importo::Decimali, false)), TipoTesto);
    default:
        return valore.testoSql();
    }
}

// ------------------------------------------------------------------ numbers

std::optional<double> NumeroDaTesto(const QString& testo)
{
    const auto d = leggiDecimale(testo);
    if (!d)
        return std::nullopt;
    const QString c = (d->negativo ? QStringLiteral("-") : QString()) + (d->intero.isEmpty() ? QStringLiteral("0") : d->intero) +
                      (d->decimali.isEmpty() ? QString() : u'.' + d->decimali);
    bool ok = false;
    const double v = c.toDouble(&ok);
    // Text too large for a double is refused instead of being returned as infinity.
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<Importo> ImportoDaTesto(const QString& testo)
{
    const auto d = leggiDecimale(testo);
    if (!d)
        return std::nullopt;
    QString intero = d->intero;
    while (intero.size() > 1 && intero.front() == u'0')
        intero.remove(0, 1);
    if (intero.size() > 14) // beyond the range of ten-thousandths in 64 bits
        return std::nullopt;
    // With at most 14 digits, neither toLongLong nor the multiply by Scala leaves the int64 range.
    std::int64_t grezzo = intero.isEmpty() ? 0 : intero.toLongLong();
    grezzo *= Importo::Scala;
    const QString dec = d->decimali;
    std::int64_t frazione = 0;
    // Takes the first Importo::Decimali digits and pads with zeros, so "1,2" gives a fraction of
    // 2000 ten-thousandths.
    for (int i = 0; i < Importo::Decimali; ++i)
        frazione = frazione * 10 + (i < dec.size() ? dec[i].unicode() - u'0' : 0);
    grezzo += frazione;
    // Further decimals: halves away from zero on the fifth one.
    if (dec.size() > Importo::Decimali && dec[Importo::Decimali] >= u'5')
        grezzo += 1;
    return Importo::daGrezzo(d->negativo ? -grezzo : grezzo);
}

// Returns 0 for null, invalid, non-finite, unreadable or non-numeric values, so a caller cannot
// tell zero from failure.
double ValNum(const QVariant& valore, bool opzione)
{
    if (valore.isNull() || !valore.isValid())
        return 0.0;
    if (eImporto(valore))
        return valore.value<Importo>().aDouble();
    if (tipoNumerico(valore)) {
        const double v = valore.toDouble();
        return std::isfinite(v) ? v : 0.0;
    }
    if (eTesto(valore))
        return ValNum(valore.toString(), opzione);
    return 0.0;
}

double ValNum(const QString& valore, bool) { return NumeroDaTesto(valore).value_or(0.0); }

Importo ValImporto(const QVariant& valore)
{
    if (valore.isNull() || !valore.isValid())
        return {};
    if (eImporto(valore))
        return valore.value<Importo>();
    // Integer types convert through daIntero with no double step. Doubles go through daDouble, and
    // infinities and NaN give a zero amount.
    if (tipoNumerico(valore)) {
        if (valore.typeId() == QMetaType::Double || valore.typeId() == QMetaType::Float) {
            const double v = valore.toDouble();
            return std::isfinite(v) ? Importo::daDouble(v) : Importo();
        }
        return Importo::daIntero(valore.toLongLong());
    }
    // Text is read exactly from its decimal digits; unreadable text gives a zero amount.
    if (eTesto(valore))
        return ValImporto(valore.toString());
    return {};
}

Importo ValImporto(const QString& valore) { return ImportoDaTesto(valore).value_or(Importo()); }

int ValInt(const QVariant& valore, bool, bool)
{
    // Integer variants are clamped to the int range, so 5000000000 gives INT_MAX. Doubles, text
    // and other types are rounded and clamped by interoArrotondato.
    if (tipoNumerico(valore) && valore.typeId() != QMetaType::Double && valore.typeId() != QMetaType::Float)
        return static_cast<int>(std::clamp<long long>(valore.toLongLong(), INT_MIN, INT_MAX));
    return static_cast<int>(interoArrotondato(ValNum(valore), INT_MIN, INT_MAX));
}

int ValInt(const QString& valore, bool, bool)
{
    return static_cast<int>(interoArrotondato(ValNum(valore), INT_MIN, INT_MAX));
}

long ValLong(const QVariant& valore, bool)
{
    // Integer variants are cast straight from long long; other values are rounded and clamped to
    // the long range.
    if (tipoNumerico(valore) && valore.typeId() != QMetaType::Double && valore.typeId() != QMetaType::Float)
        return static_cast<long>(valore.toLongLong());
    return static_cast<long>(interoArrotondato(ValNum(valore), LONG_MIN, LONG_MAX));
}

long ValLong(const QString& valore, bool)
{
    return static_cast<long>(interoArrotondato(ValNum(valore), LONG_MIN, LONG_MAX));
}

// Converted as a double, then narrowed to float.
float ValSingle(const QVariant& valore, bool opzione) { return static_cast<float>(ValNum(valore, opzione)); }
float ValSingle(const QString& valore, bool opzione) { return static_cast<float>(ValNum(valore, opzione)); }

// ------------------------------------------------------------------- dates

QDate ValData(const QVariant& valore, bool opzione)
{
    if (valore.isNull() || !valore.isValid())
        return {};
    if (valore.typeId() == QMetaType::QDate)
        return valore.toDate();
    // A QDateTime loses its time, and any other variant is read from its text.
    if (valore.typeId() == QMetaType::QDateTime)
        return valore.toDateTime().date();
    return ValData(valore.toString(), opzione);
}

QDate ValData(const QString& valore, bool) { return dataDaTesto(valore); }

QDate CreaData(int anno, int mese, int giorno)
{
    // A day past the month's end is clamped to its last day: CreaData(2025, 2, 31) gives 28
    // February 2025. A month outside 1-12 or a day below 1 gives an invalid date, and the
    // first-of-month check catches years that QDate rejects.
    if (mese < 1 || mese > 12 || giorno < 1)
        return {};
    const QDate primo(anno, mese, 1);
    if (!primo.isValid())
        return {};
    return QDate(anno, mese, std::min(giorno, primo.daysInMonth()));
}

QDate FineMese(QDate data)
{
    if (!data.isValid())
        return {};
    return QDate(data.year(), data.month(), data.daysInMonth());
}

// ---------------------------------------------------------------- rounding

double Arrotonda(double valore, const QString& modo, double passo, std::optional<int> esponente)
{
    return Arrotondamento::arrotonda(valore, modo, passo, esponente);
}

Importo Arrotonda(Importo valore, const QString& modo, double passo, std::optional<int> esponente)
{
    return Arrotondamento::arrotonda(valore, modo, passo, esponente);
}

double ArrotDecimali(double valore, int decimali)
{
    // Two places are passed as exponent -2, while zero places are passed as -9, not 0.
    return Arrotondamento::arrotonda(valore, u"A", 1.0, decimali == 0 ? -9 : -decimali);
}

// ------------------------------------------------------------ number masks

QString CreaFormato(double valore, int decimali, const QString&, bool mascheraSolo, const QString& maschInt, int,
                    const QString&, const QString& carDec)
{
    // The count of places is clamped to 0-15 before the mask is built. With mascheraSolo only the
    // mask is returned, such as "#,##0.^^" for two places.
    decimali = decimaliValidi(decimali);
    const QString m = costruisciMaschera(decimali, maschInt, carDec);
    if (mascheraSolo)
        return m;
    return Formatta(valore, m);
}

QString CreaFormato(const Importo& valore, int decimali, const QString&, bool mascheraSolo, const QString& maschInt,
                    int, const QString&, const QString& carDec)
{
    decimali = decimaliValidi(decimali);
    const QString m = costruisciMaschera(decimali, maschInt, carDec);
    if (mascheraSolo)
        return m;
    return Formatta(valore, m);
}

QString CreaFormato(const QVariant& valore, int decimali, const QString& segnaposto, bool mascheraSolo,
                    const QString& maschInt, int opzione, const QString& testo, const QString& carDec)
{
    if (eImporto(valore))
        return CreaFormato(valore.value<Importo>(), decimali, segnaposto, mascheraSolo, maschInt, opzione, testo,
                           carDec);
    if (eTesto(valore)) {
        // A text keeps its exact digits on the way (no binary double).
        if (const auto d = ImportoDaTesto(valore.toString()); d && decimali <= Importo::Decimali) {
            const auto v = leggiDecimale(valore.toString());
            if (v && v->decimali.size() <= Importo::Decimali)
                return CreaFormato(*d, decimali, segnaposto, mascheraSolo, maschInt, opzione, testo, carDec);
        }
    }
    return CreaFormato(ValNum(valore), decimali, segnaposto, mascheraSolo, maschInt, opzione, testo, carDec);
}

QString FormatoNumero(double valore, int decimali, const QString& maschInt, const QString& carDec)
{
    return CreaFormato(valore, decimali, QString(), false, maschInt, 0, QString(), carDec);
}

QString FormatoNumero(const Importo& valore, int decimali, const QString& maschInt, const QString& carDec)
{
    return CreaFormato(valore, decimali, QString(), false, maschInt, 0, QString(), carDec);
}

QString Formatta(double valore, const QString& maschera)
{
    // The account mask works on the full digit text of the number.
    if (eMascheraConto(maschera))
        return contoFormattato(testoDouble(valore));
    const Maschera m = leggiMaschera(maschera);
    // An unreadable mask still gives an Italian decimal mark: 1234.5 becomes "1234,5".
    if (!m.valida)
        return testoDouble(valore).replace(u'.', u',');
    const int dec = static_cast<int>(m.decimali.size());
    // The count of decimal characters in the mask sets the rounding, so "#,##0.00" rounds to two
    // places.
    return applicaMaschera(pianoDaDouble(valore, dec), m);
}

QString Formatta(const Importo& valore, const QString& maschera)
{
    const Maschera m = leggiMaschera(maschera);
    // Account masks and unreadable masks have no exact path, so the amount goes through a double.
    if (eMascheraConto(maschera) || !m.valida)
        return Formatta(valore.aDouble(), maschera);
    const int dec = static_cast<int>(m.decimali.size());
    return applicaMaschera(pianoDaImporto(valore, dec), m);
}

QString Formatta(const QString& valore, const QString& maschera)
{
    if (eMascheraConto(maschera))
        return contoFormattato(valore);
    if (eMascheraData(maschera)) {
        const QDate d = dataDaTesto(valore);
        // Text that is not a date comes back trimmed, not blanked.
        if (!d.isValid())
            return valore.trimmed();
        QString f = maschera.trimmed();
        // Qt reads "mm" as minutes, so every "mm" pair becomes "MM" for months. "DD" and "YY"
        // become the lowercase forms Qt uses, so "DD/mm/YYYY" becomes "dd/MM/yyyy".
        f.replace(QLatin1String("mm"), QLatin1String("MM"), Qt::CaseInsensitive);
        f.replace(QLatin1String("DD"), QLatin1String("dd"));
        f.replace(QLatin1String("YY"), QLatin1String("yy"));
        return d.toString(f);
    }
    const Maschera m = leggiMaschera(maschera);
    // With an unreadable mask the text comes back exactly as given, without trimming.
    if (!m.valida)
        return valore;
    const auto d = leggiDecimale(valore);
    if (!d)
        return valore.trimmed();
    // Exact when the text fits an amount, else through a double.
    if (d->decimali.size() <= Importo::Decimali) {
        if (const auto imp = ImportoDaTesto(valore))
            return Formatta(*imp, maschera);
    }
    return Formatta(NumeroDaTesto(valore).value_or(0.0), maschera);
}

QString Formatta(const QVariant& valore, const QString& maschera)
{
    // A null value prints as zero under a number mask, such as "0,00" for "#,##0.00", and as empty
    // text under account or date masks.
    if (valore.isNull() || !valore.isValid())
        return eMascheraConto(maschera) || eMascheraData(maschera) ? QString() : Formatta(0.0, maschera);
    if (eImporto(valore))
        return Formatta(valore.value<Importo>(), maschera);
    // Dates become day/month/year text first, so that a date mask can reformat them.
    if (valore.typeId() == QMetaType::QDate || valore.typeId() == QMetaType::QDateTime)
        return Formatta(ValData(valore).toString(QStringLiteral("dd/MM/yyyy")), maschera);
    if (tipoNumerico(valore)) {
        if (eMascheraConto(maschera))
            return contoFormattato(valore.toString());
        // Integers below 10^14 in magnitude fit the 14-digit limit of an amount and are formatted
        // exactly. Larger integers and floating values go through a double.
        if (valore.typeId() != QMetaType::Double && valore.typeId() != QMetaType::Float &&
            std::llabs(valore.toLongLong()) < 100000000000000LL)
            return Formatta(Importo::daIntero(valore.toLongLong()), maschera);
        return Formatta(valore.toDouble(), maschera);
    }
    return Formatta(valore.toString(), maschera);
}

QString TogliFormato(const QVariant& valore, const QString& maschera)
{
    if (valore.isNull() || !valore.isValid())
        return QString();
    // A number is written in its own editing form: its text through
    // toString() would be "1.234" for 1,234, which reads back as 1234.
    if (!eMascheraConto(maschera)) {
        if (eImporto(valore))
            return valore.value<Importo>().testoSql().replace(u'.', u',');
        if (valore.typeId() == QMetaType::Double || valore.typeId() == QMetaType::Float)
            return testoDouble(valore.toDouble()).replace(u'.', u',');
    }
    return TogliFormato(valore.toString(), maschera);
}

QString TogliFormato(const QString& valore, const QString& maschera)
{
    const QString t = valore.trimmed();
    // Account codes lose their dashes: "12-34-5678" gives "12345678".
    if (eMascheraConto(maschera))
        return QString(t).remove(u'-');
    // A readable number is rewritten without grouping and keeps its decimals as typed: "1.234,50"
    // gives "1234,50" and ",5" gives "0,5". Unreadable text comes back trimmed.
    const auto d = leggiDecimale(t);
    if (!d)
        return t;
    QString out = d->negativo ? QStringLiteral("-") : QString();
    out += d->intero.isEmpty() ? QStringLiteral("0") : d->intero;
    if (!d->decimali.isEmpty())
        out += u',' + d->decimali;
    return out;
}

// --------------------------------------------------------------------- text

QString Sostituisci(const QString& testo, const QString& cerca, const QString& sostituto, int inizio,
                    int confronto)
{
    if (cerca.isEmpty())
        return testo;
    // inizio counts from 1. Text before it is kept unchanged and only the tail is searched, so an
    // inizio past the end replaces nothing. A confronto of 1 ignores case; any other value
    // compares exactly.
    const qsizetype da = std::clamp<qsizetype>(inizio - 1, 0, testo.size());
    QString coda = testo.mid(da);
    coda.replace(cerca, sostituto, confronto == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive);
    return testo.left(da) + coda;
}

int Spezza(const QString& testo, const QString& separatore, QStringList& parti)
{
    parti.clear();
    // Slot 0 is an empty filler so that the pieces are numbered from 1, and the return is the
    // count of pieces. Empty text gives 0, and "a,,b" split on "," gives 3, keeping the empty
    // middle piece.
    parti << QString();
    if (testo.isEmpty())
        return 0;
    if (separatore.isEmpty())
        parti << testo;
    else
        parti << testo.split(separatore, Qt::KeepEmptyParts);
    return static_cast<int>(parti.size() - 1);
}

long CercaIndietro(const QString& testo, const QString& cerca)
{
    if (cerca.isEmpty())
        return 0;
    // Gives the 1-based position of the last match. It gives 0 when there is no match, because
    // lastIndexOf returns -1.
    return static_cast<long>(testo.lastIndexOf(cerca) + 1);
}

bool InLista(const QString& elemento, const QString& lista, const QString& separatore, int confronto)
{
    const QString e = elemento.trimmed();
    if (e.isEmpty() || separatore.isEmpty())
        return false;
    const auto cs = confronto == 1 ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Entries are trimmed before comparing, so "a" is found in "x, a ,y". An empty element or
    // separator never matches.
    const QStringList voci = lista.split(separatore);
    return std::any_of(voci.cbegin(), voci.cend(), [&](const QString& v) { return v.trimmed().compare(e, cs) == 0; });
}

// ------------------------------------------------------------ paths, files

QString DirDaPath(const QString& percorso)
{
    const QString p = percorso.trimmed();
    // Either slash counts as a separator, and a root stays whole. "/file" gives "/", "C:\file"
    // gives "C:\", "C:\dati\file" gives "C:\dati", and a bare name gives empty text.
    const qsizetype ultimo = std::max(p.lastIndexOf(u'/'), p.lastIndexOf(u'\\'));
    if (ultimo < 0)
        return QString();
    if (ultimo == 0)
        return p.left(1);
    if (ultimo == 2 && p[1] == u':')
        return p.left(3);
    return p.left(ultimo);
}

QString PathMaschera(const QString& cartella, const QString& maschera)
{
    const QString c = cartella.trimmed();
    if (c.isEmpty())
        return maschera;
    if (c.endsWith(u'/') || c.endsWith(u'\\'))
        return c + maschera;
    // A backslash is used only when the folder has backslashes and no forward slash.
    const QChar sep = c.contains(u'\\') && !c.contains(u'/') ? QChar(u'\\') : QChar(u'/');
    return c + sep + maschera;
}

QString ComponiPath(const QString& nomeFile, const QString& drive, const QString& cartella)
{
    QString out;
    // Joins drive, folder and name, skips blank parts and adds '/' where neither side has a
    // separator. After a separator, a leading one on the next part is dropped, so "a/" and "/f"
    // give "a/f". After a drive's ':' the part is added as it is, so "C:" and "\dati" give
    // "C:\dati".
    for (const QString& parte : {drive.trimmed(), cartella.trimmed(), nomeFile.trimmed()}) {
        if (parte.isEmpty())
            continue;
        if (out.isEmpty() || out.endsWith(u'/') || out.endsWith(u'\\') || out.endsWith(u':')) {
            if (!out.isEmpty() && !out.endsWith(u':') && (parte.startsWith(u'/') || parte.startsWith(u'\\')))
                out += parte.mid(1);
            else
                out += parte;
        } else if (parte.startsWith(u'/') || parte.startsWith(u'\\')) {
            out += parte;
        } else {
            out += u'/' + parte;
        }
    }
    return out;
}

bool EsisteFile(const QString& percorso)
{
    const QString p = percorso.trimmed();
    // Folders and blank paths count as missing.
    return !p.isEmpty() && QFileInfo(p).isFile();
}

QString DirSistema()
{
    // The environment variable overrides the default folder when it is set and not empty.
    const QString env = qEnvironmentVariable("PAKREL_DIR_SISTEMA");
    return env.isEmpty() ? QStringLiteral("/etc") : env;
}

// Always ',', the same mark that Formatta and TogliFormato write.
QString SepDecimale() { return QStringLiteral(","); }

// --------------------------------------------------------- command line

QString RigaComando()
{
    QStringList a = QCoreApplication::arguments();
    if (!a.isEmpty())
        a.removeFirst();
    return a.join(u' ');
}

namespace {

// Is there a switch at position i ("/" + letters + ":" | "=" | blank | end)?
// On success gives the name's end.
bool inizioSwitch(const QString& riga, qsizetype i, qsizetype* fineNome)
{
    // A slash counts only at the start of the line or after whitespace, so "a/b" is not a switch.
    // The name must be ASCII letters, so "/1" is refused.
    if (i >= riga.size() || riga[i] != u'/')
        return false;
    if (i > 0 && !riga[i - 1].isSpace())
        return false;
    qsizetype j = i + 1;
    while (j < riga.size() && riga[j].isLetter() && riga[j].unicode() < 128)
        ++j;
    if (j == i + 1)
        return false;
    if (j < riga.size() && riga[j] != u':' && riga[j] != u'=' && !riga[j].isSpace())
        return false;
    *fineNome = j;
    return true;
}

} // namespace

// Finds a switch by name, ignoring case, in a line such as "/f:C:\a b /v". An unquoted value runs
// until a blank that is followed by another switch, so it may hold blanks: "f" gives "C:\a b". A
// quoted value comes back without its quotes. A switch without ':' or '=' returns its own text,
// such as "/v". A missing switch gives empty text.
QString ValSwitch(const QString& riga, const QString& nome)
{
    const QString cercato = nome.trimmed();
    if (cercato.isEmpty())
        return QString();
    qsizetype i = 0;
    while (i < riga.size()) {
        qsizetype fineNome = 0;
        if (!inizioSwitch(riga, i, &fineNome)) {
            ++i;
            continue;
        }
        const QString questo = riga.mid(i + 1, fineNome - i - 1);
        const bool conValore = fineNome < riga.size() && (riga[fineNome] == u':' || riga[fineNome] == u'=');
        // Where does this switch's value end?
        qsizetype inizioValore = conValore ? fineNome + 1 : fineNome;
        qsizetype fineValore = inizioValore;
        bool citato = false;
        if (conValore && inizioValore < riga.size() && riga[inizioValore] == u'"') {
            // With no closing quote, the value is read as unquoted text, its quote included.
            const qsizetype chiusa = riga.indexOf(u'"', inizioValore + 1);
            if (chiusa > 0) {
                citato = true;
                fineValore = chiusa + 1;
            }
        }
        if (!citato) {
            qsizetype k = inizioValore;
            qsizetype dummy = 0;
            while (k < riga.size() && !(riga[k].isSpace() && inizioSwitch(riga, k + 1, &dummy)))
                ++k;
            fineValore = k;
        }
        if (questo.compare(cercato, Qt::CaseInsensitive) == 0) {
            if (!conValore)
                return riga.mid(i, fineNome - i);
            if (citato)
                return riga.mid(inizioValore + 1, fineValore - inizioValore - 2);
            return riga.mid(inizioValore, fineValore - inizioValore);
        }
        // Scanning resumes after the value, so a slash inside a value that was passed over is
        // never taken for a switch.
        i = std::max(fineValore, i + 1);
    }
    return QString();
}

// --------------------------------------------------------------- INI files

int LeggiIni(const QString& sezione, const QString& chiave, const QString& predefinito, QString& valore,
             const QString& fileIni)
{
    // Returns 1 and the key's value when a file is named and holds the key; otherwise it returns 0
    // and the default.
    if (!fileIni.trimmed().isEmpty()) {
        if (const auto v = FileIni::leggiChiave(fileIni.trimmed(), sezione, chiave)) {
            valore = *v;
            return 1;
        }
    }
    valore = predefinito;
    return 0;
}

int LeggiIniDoppio(const QString& sezione, const QString& chiave, const QString& predefinito, QString& valore,
                   const QString& fileIni1, const QString& fileIni2)
{
    // The first file wins. The return tells which file had the key, 1 or 2, or 0 when neither did.
    if (LeggiIni(sezione, chiave, predefinito, valore, fileIni1) > 0)
        return 1;
    if (LeggiIni(sezione, chiave, predefinito, valore, fileIni2) > 0)
        return 2;
    valore = predefinito;
    return 0;
}

// ------------------------------------------------------------- error numbers

long NumErrore(long numero) { return numero; }

int RiparaDb(const QString& fileDb)
{
    const QString percorso = fileDb.trimmed();
    if (!EsisteFile(percorso))
        return -1;
    {
        QFile f(percorso);
        // Only files with the SQLite header are opened, so other files are never rewritten.
        if (!f.open(QIODevice::ReadOnly) || !f.read(16).startsWith("SQLite format 3"))
            return -1;
    }
    // A unique connection name keeps this connection apart from any other connection the program
    // has open.
    const QString nome = QStringLiteral("pakrel_ripara_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    int esito = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        db.setDatabaseName(percorso);
        if (db.open()) {
            QSqlQuery q(db);
            // The results of REINDEX and VACUUM are not checked. Only the integrity check decides
            // the outcome: 0 when its first row is "ok", and -1 otherwise or when the file cannot
            // be opened.
            q.exec(QStringLiteral("REINDEX"));
            q.exec(QStringLiteral("VACUUM"));
            if (q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next() &&
                q.value(0).toString().compare(QLatin1String("ok"), Qt::CaseInsensitive) == 0)
                esito = 0;
            q.finish();
            db.close();
        }
    }
    // The database and query objects lived in the block above, so none is left when the connection
    // is removed, as Qt requires.
    QSqlDatabase::removeDatabase(nome);
    return esito;
}

// -------------------------------------------------------------- arithmetic

double Dividi(Importo dividendo, Importo divisore)
{
    // A zero divisor gives 0 instead of an error.
    if (divisore.zero())
        return 0.0;
    return dividendo.rapporto(divisore);
}

double Dividi(double dividendo, double divisore)
{
    // A zero or non-finite divisor, or an overflowing quotient, gives 0: 1e308 / 1e-10 gives 0.
    if (divisore == 0.0 || !std::isfinite(divisore))
        return 0.0;
    const double q = dividendo / divisore;
    return std::isfinite(q) ? q : 0.0;
}

} // namespace UtilGlob
