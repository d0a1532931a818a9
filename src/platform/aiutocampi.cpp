/*
 * Checks column lists typed by users against a strict column-name pattern. Analizza keeps the
 * items that fit and collects the others for MessaggioRifiuto.
 */
#include "platform/aiutocampi.h"

#include <QRegularExpression>
#include <QStringList>

namespace AiutoCampi {

bool NomeSemplice(const QString& nome)
{
    // The first character plus up to 63 more gives at most 64. For example, "Cod1" passes, while
    // "1Cod" and "Des-1" fail.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,63}$"));
    return re.match(nome).hasMatch();
}

Esito Analizza(const QString& elenco)
{
    // [table.]column [as alias], nothing else: no functions, quotes,
    // operators, comments or sub-queries.
    static const QRegularExpression voceRe(
        QStringLiteral("^\\s*(?:([A-Za-z_][A-Za-z0-9_]{0,63})\\.)?([A-Za-z_][A-Za-z0-9_]{0,63})"
                       "(?:\\s+[Aa][Ss]\\s+([A-Za-z_][A-Za-z0-9_]{0,63}))?\\s*$"));
    Esito esito;
    // The marker state carries from item to item. After a "§pri§" with no "§dop§", every remaining
    // item goes first.
    bool prima = false;
    // Splitting on commas happens before matching, so ",DescLib1 as Chiuso" gives an empty item,
    // which is skipped, and then the column "DescLib1" with the alias "Chiuso".
    const QStringList parti = elenco.split(QLatin1Char(','));
    for (const QString& parte : parti) {
        const QString t = parte.trimmed();
        if (t.isEmpty())
            continue;
        if (t.compare(QStringLiteral("§pri§"), Qt::CaseInsensitive) == 0) {
            prima = true;
            continue;
        }
        if (t.compare(QStringLiteral("§dop§"), Qt::CaseInsensitive) == 0) {
            prima = false;
            continue;
        }
        // "as" is accepted in any mix of upper and lower case. "Art.Cod" gives the table "Art" and
        // the column "Cod".
        const QRegularExpressionMatch m = voceRe.match(t);
        if (!m.hasMatch()) {
            // At most 80 characters of a refused item are kept for the message.
            esito.rifiutate << t.left(80);
            continue;
        }
        Voce v;
        v.tabella = m.captured(1);
        v.colonna = m.captured(2);
        v.alias = m.captured(3);
        v.prima = prima;
        esito.voci << v;
    }
    return esito;
}

QString MessaggioRifiuto(const QStringList& rifiutate)
{
    // An empty string lets the caller tell that there is nothing to show.
    if (rifiutate.isEmpty())
        return QString();
    QStringList voci;
    for (const QString& r : rifiutate)
        voci << QLatin1Char('"') + r + QLatin1Char('"');
    return QStringLiteral("Colonne non ammesse nell'elenco dei campi della ricerca, non mostrate: %1. "
                          "Sono ammessi solo nomi di colonne dell'archivio, eventualmente seguiti da "
                          "\"as\" e da un nome.")
        .arg(voci.join(QStringLiteral(", ")));
}

} // namespace AiutoCampi
