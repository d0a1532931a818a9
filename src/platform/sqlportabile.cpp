/*
 * Builds SQL fragments as text that runs on both SQLite and PostgreSQL. Most functions wrap their
 * argument in a fixed template, while those taking a Motore pick the engine's own syntax.
 * Arguments are pasted in without quoting, so callers pass SQL expressions; only Come quotes, and
 * only its pattern, through UtilGlob::ValSql. The engine comes from the connection manager, with
 * SQLite when no connection is open.
 */
#include "platform/sqlportabile.h"

#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "platform/utilglob.h"
#include "runtime/stato.h"

namespace SqlPortabile {

Motore MotoreAzienda()
{
    return MotoreDi(mainPakrel::ggConnessione, mainPakrel::gsNomeConn);
}

Motore MotoreDi(GestConn* gestConn, const QString& nomeConn)
{
    // A null manager or a connection that is not open counts as SQLite.
    if (!gestConn || !gestConn->Aperta(nomeConn))
        return Motore::Sqlite;
    return gestConn->MotoreConn(nomeConn);
}

QString Limite(int righe)
{
    // Negative counts clamp to 0, e.g. Limite(-5) gives " LIMIT 0".
    return QStringLiteral(" LIMIT %1").arg(righe < 0 ? 0 : righe);
}

QString Concatena(const QStringList& parti)
{
    // Every part as text: PostgreSQL does not join a number or a date to a
    // text by itself (and would read the '' of COALESCE as a number).
    QStringList p;
    for (const QString& parte : parti)
        p << QStringLiteral("COALESCE(CAST(%1 AS TEXT), '')").arg(parte);
    return QLatin1Char('(') + p.join(QStringLiteral(" || ")) + QLatin1Char(')');
}

QString Se(const QString& condizione, const QString& seVero, const QString& seFalso)
{
    // The multi-argument arg substitutes all three in one pass, so a '%1' inside a piece is not
    // substituted again.
    return QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(condizione, seVero, seFalso);
}

QString EIsNull(const QString& espressione)
{
    return QStringLiteral("(%1 IS NULL)").arg(espressione);
}

QString Nvl(const QString& espressione, const QString& alternativa)
{
    return QStringLiteral("COALESCE(%1, %2)").arg(espressione, alternativa);
}

QString Maiuscolo(const QString& espressione)
{
    return QStringLiteral("UPPER(%1)").arg(espressione);
}

QString Minuscolo(const QString& espressione)
{
    return QStringLiteral("LOWER(%1)").arg(espressione);
}

QString Trim(const QString& espressione)
{
    return QStringLiteral("TRIM(%1)").arg(espressione);
}

QString Lunghezza(const QString& espressione)
{
    return QStringLiteral("LENGTH(CAST(%1 AS TEXT))").arg(espressione);
}

QString TestoCi(const QString& espressione, Motore motore)
{
    if (motore == Motore::Sqlite)
        return QStringLiteral("(%1 COLLATE NOCASE)").arg(espressione);
    return QStringLiteral("CAST(%1 AS CITEXT)").arg(espressione);
}

QString Sinistra(const QString& espressione, int caratteri, Motore motore)
{
    // On the text of the value: PostgreSQL takes no part of a number or a date.
    return TestoCi(QStringLiteral("SUBSTR(CAST(%1 AS TEXT), 1, %2)").arg(espressione).arg(qMax(caratteri, 0)), motore);
}

QString Destra(const QString& espressione, int caratteri, Motore motore)
{
    const int n = qMax(caratteri, 0);
    // SQLite's SUBSTR with a negative start counts from the end, e.g. 3 gives SUBSTR(x, -3); for 0
    // the literal '' is used instead of SUBSTR(x, -0).
    if (motore == Motore::Sqlite)
        return TestoCi(n == 0 ? QStringLiteral("''") : QStringLiteral("SUBSTR(%1, -%2)").arg(espressione).arg(n), motore);
    return TestoCi(QStringLiteral("RIGHT(CAST(%1 AS TEXT), %2)").arg(espressione).arg(n), motore);
}

QString Mid(const QString& espressione, int inizio, int caratteri, Motore motore)
{
    // A start below 1 becomes 1 and a negative length becomes 0.
    return TestoCi(
        QStringLiteral("SUBSTR(CAST(%1 AS TEXT), %2, %3)").arg(espressione).arg(qMax(inizio, 1)).arg(qMax(caratteri, 0)),
        motore);
}

namespace {

QString parteData(const QString& espressione, const char* sqlite, const char* postgres, Motore motore)
{
    if (motore == Motore::Sqlite)
        return QStringLiteral("CAST(STRFTIME('%1', %2) AS INTEGER)").arg(QLatin1String(sqlite), espressione);
    return QStringLiteral("CAST(EXTRACT(%1 FROM %2) AS INTEGER)").arg(QLatin1String(postgres), espressione);
}

} // namespace

QString Anno(const QString& espressione, Motore motore)
{
    return parteData(espressione, "%Y", "YEAR", motore);
}

QString Mese(const QString& espressione, Motore motore)
{
    return parteData(espressione, "%m", "MONTH", motore);
}

QString Giorno(const QString& espressione, Motore motore)
{
    return parteData(espressione, "%d", "DAY", motore);
}

QString Oggi(Motore motore)
{
    // SQLite's 'now' is UTC; the 'localtime' modifier turns it into local time.
    return motore == Motore::Sqlite ? QStringLiteral("DATE('now', 'localtime')") : QStringLiteral("CURRENT_DATE");
}

QString Adesso(Motore motore)
{
    // The (0) precision drops fractional seconds.
    return motore == Motore::Sqlite ? QStringLiteral("DATETIME('now', 'localtime')")
                                    : QStringLiteral("LOCALTIMESTAMP(0)");
}

QString Come(const QString& espressione, const QString& modello, Motore motore)
{
    // SQLite's LIKE ignores case on any text; PostgreSQL's only on a
    // case-insensitive one (a column is one already: the cast leaves it as it is).
    const QString testo = motore == Motore::Sqlite ? espressione : TestoCi(espressione, motore);
    QString p;
    p.reserve(modello.size() + 4);
    // "10%*" becomes "10\%%" and "a?c" becomes "a_c".
    for (const QChar c : modello) {
        if (c == QLatin1Char('*'))
            p += QLatin1Char('%');
        else if (c == QLatin1Char('?'))
            p += QLatin1Char('_');
        else if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            p += QLatin1Char('\\') + QString(c);
        else
            p += c;
    }
    // The C++ '\\' yields ESCAPE '\' in SQL, matching the backslashes added above.
    return QStringLiteral("%1 LIKE %2 ESCAPE '\\'").arg(testo, UtilGlob::ValSql(p, UtilGlob::TipoTesto));
}

QString Identificatore(const QString& nome)
{
    return GestConn::Identificatore(nome);
}

} // namespace SqlPortabile
