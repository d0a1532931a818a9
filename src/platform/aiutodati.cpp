/*
 * Turns one registry key into SQL for a single named connection: it decodes a typed code into its
 * record and pages through the look-up list. Every column name passes through Risolvi, which
 * accepts it only if the connection lists that column for the main or a joined table, and every
 * value goes in as a "?" parameter. Decodifica runs ValoriCodice, then SqlDecodifica with
 * aggiungiFiltri, then Esegui, and reads the row through valoreLetto. Pagina runs SqlPagina the
 * same way. Valida and ColonneLista are the checks that fit before these calls. The builders
 * append WHERE terms and parameters in lock step, so each "?" meets its value.
 */
#include "platform/aiutodati.h"

#include "platform/gestconn.h"
#include "platform/sqlportabile.h"
#include "platform/utilglob.h"
#include "services/decodifica.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace AiutoDati {

using AiutoChiavi::Chiave;
using AiutoChiavi::TipoFiltro;

namespace {

// "~ç~": the level code of a price row that does not depend on a level.
const QString LivelloNeutro = QStringLiteral("~ç~");

// A NULL becomes an empty string, and anything else becomes its text.
QString testo(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// A value as read, a number as a number: the connection reads NUMERIC and
// double columns in high precision, and a driver then hands them over as
// SQL text ("0.125", "1.125000"), which the Italian reading of a number
// takes for thousands ("0.125" = 125). As GestConn::LeggiValore does.
QVariant valoreLetto(const QSqlQuery& q, int i)
{
    // Non-string and null values pass unchanged. Text is converted only when the field reports
    // Double or Float and parses, so "0.125" becomes 0.125, and unparsable text stays text.
    const QVariant v = q.value(i);
    if (v.isNull() || v.typeId() != QMetaType::QString)
        return v;
    const int tipo = q.record().field(i).metaType().id();
    if (tipo != QMetaType::Double && tipo != QMetaType::Float)
        return v;
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok ? QVariant(d) : v;
}

} // namespace

QString FinePrefisso(const QString& prefisso)
{
    // An empty prefix has no upper bound; the prefisso helper in SqlPagina never asks for one.
    if (prefisso.isEmpty())
        return QString();
    // U+FFFF sorts after every character in code-point order (SQLite, a
    // "C" database) and has the highest weight in a language's order (ICU
    // gives it so on purpose, as the end of a prefix range).
    return prefisso + QChar(0xFFFF);
}

Sorgente::Sorgente(GestConn* gestConn, QString nomeConn, Chiave chiave)
    : mGestConn(gestConn), mNomeConn(std::move(nomeConn)), mChiave(std::move(chiave))
{
}

// Both an empty list and a failure to reach the database make every Risolvi call on that table
// fail, so the caller drops those columns or rejects the key.
QStringList Sorgente::colonneTabella(const QString& tabella) const
{
    if (!mGestConn || tabella.isEmpty())
        return {};
    try {
        return mGestConn->ColonneTabella(mNomeConn, tabella);
    } catch (const std::exception&) {
        return {}; // no connection: nothing can be named
    }
}

QString Sorgente::tabellaDiAlias(const QString& aliasTabella) const
{
    // An empty alias, the main alias or the main table name all mean the main table. A joined
    // alias maps to its table, and any other alias gives an empty string, which Risolvi rejects.
    if (aliasTabella.isEmpty() || aliasTabella.compare(alias(), Qt::CaseInsensitive) == 0
        || aliasTabella.compare(mChiave.tabella, Qt::CaseInsensitive) == 0)
        return mChiave.tabella;
    for (const auto& u : mChiave.tabelleUnite)
        if (u.first.compare(aliasTabella, Qt::CaseInsensitive) == 0)
            return u.second;
    return QString();
}

// Returns "alias.Column" with the column spelled as the database lists it. Example for ArtListino:
// "Listino.descrizione" is split at the dot, maps to Listini, is found there as "Descrizione", and
// comes back as "Listino.Descrizione".
std::optional<QString> Sorgente::Risolvi(const QString& tabella, const QString& colonna) const
{
    QString t = tabella;
    QString c = colonna.trimmed();
    if (t.isEmpty() && c.contains(QLatin1Char('.'))) {
        t = c.section(QLatin1Char('.'), 0, 0);
        c = c.section(QLatin1Char('.'), 1);
    }
    if (!AiutoCampi::NomeSemplice(c) || (!t.isEmpty() && !AiutoCampi::NomeSemplice(t)))
        return std::nullopt;
    const QString reale = tabellaDiAlias(t);
    if (reale.isEmpty())
        return std::nullopt;
    QString aliasUsato = alias();
    // The SQL keeps the alias as registered in tabelleUnite rather than the caller's spelling. A
    // name of the main table keeps alias().
    if (!t.isEmpty() && reale != mChiave.tabella)
        for (const auto& u : mChiave.tabelleUnite)
            if (u.first.compare(t, Qt::CaseInsensitive) == 0)
                aliasUsato = u.first;
    for (const QString& nome : colonneTabella(reale))
        if (nome.compare(c, Qt::CaseInsensitive) == 0)
            return aliasUsato + QLatin1Char('.') + nome;
    return std::nullopt;
}

bool Sorgente::Valida(QString* errore) const
{
    auto manca = [errore](const QString& t) {
        if (errore)
            *errore = t;
        return false;
    };
    // Checks stop at the first failure, in this order: connection, table, code columns, then
    // description columns. Only that first message is written, and only if errore is not null.
    if (!mGestConn)
        return manca(QStringLiteral("Il database dell'azienda non è aperto."));
    if (!mGestConn->EsisteTabella(mNomeConn, mChiave.tabella))
        return manca(QStringLiteral("L'archivio %1 non esiste nel database dell'azienda.").arg(mChiave.tabella));
    for (const QString& c : mChiave.codice)
        if (!Risolvi(QString(), c))
            return manca(QStringLiteral("L'archivio %1 non ha la colonna %2.").arg(mChiave.tabella, c));
    for (const QString& c : mChiave.descrizione)
        if (!Risolvi(QString(), c))
            return manca(QStringLiteral("L'archivio %1 non ha la colonna %2.").arg(mChiave.tabella, c));
    return true;
}

QList<Colonna> Sorgente::ColonneLista(const QList<AiutoCampi::Voce>& extra, QStringList* rifiutate) const
{
    QList<Colonna> l;
    // Registry columns that the installed table lacks are dropped silently. Only the caller's
    // extra columns are reported.
    for (const AiutoChiavi::Colonna& c : mChiave.colonne) {
        const auto e = Risolvi(QString(), c.espressione);
        if (!e)
            continue; // a column this installation's table does not have
        // Registry columns always take false for the flag that extra columns take from v.prima.
        l << Colonna{*e, c.nome, c.titolo, c.larghezza, false, c.formato};
    }
    for (const AiutoCampi::Voce& v : extra) {
        const auto e = Risolvi(v.tabella, v.colonna);
        if (!e) {
            // Rejected entries are listed as the caller wrote them: "table.column", or just the
            // column when no table was given.
            if (rifiutate)
                *rifiutate << (v.tabella.isEmpty() ? v.colonna : v.tabella + QLatin1Char('.') + v.colonna);
            continue;
        }
        l << Colonna{*e, v.nome(), v.nome(), 0, v.prima, QString()};
    }
    return l;
}

QString Sorgente::from() const
{
    // The key's unione text is appended as it stands, so it must carry its own leading space.
    QString f = mChiave.tabella;
    if (!mChiave.alias.isEmpty())
        f += QLatin1Char(' ') + mChiave.alias;
    return f + mChiave.unione;
}

QString Sorgente::colonnaCodice(int i) const
{
    // If the name cannot be resolved, it falls back to alias.column unchecked. This keeps one
    // select item per code column, so the positions that Decodifica and Pagina read stay aligned.
    const auto e = Risolvi(QString(), mChiave.codice.value(i));
    return e ? *e : alias() + QLatin1Char('.') + mChiave.codice.value(i);
}

std::optional<QVariantList> Sorgente::ValoriCodice(const QString& codice) const
{
    // Blank input decodes to nothing; no query is run.
    const QString c = codice.trimmed();
    if (c.isEmpty())
        return std::nullopt;
    if (mChiave.codiceConto) {
        // 2-2-rest, typed plain ("0102123") or shown ("01-02-123").
        const QString piano = UtilGlob::TogliFormato(c, QStringLiteral("Conto"));
        // Fewer than five characters cannot hold two group digits, two mastro digits and an
        // account. Example: "01-02-123" becomes "0102123" and splits into "01", "02" and "123".
        if (piano.size() < 5)
            return std::nullopt;
        QString g, m, c;
        AziendaUtil::SplitConto(piano, g, m, c);
        return QVariantList{g, m, c};
    }
    if (mChiave.codiceNumerico) {
        bool ok = false;
        // Example: "12a" fails the conversion and gives std::nullopt, so a non-number never
        // reaches the query.
        const qlonglong n = c.toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return QVariantList{n};
    }
    return QVariantList{c};
}

void Sorgente::aggiungiFiltri(QStringList& dove, QVariantList& par, const Contesto& contesto) const
{
    const QString a = alias();
    // Each filter applies only when the key's filtro matches and the context asks for it. A column
    // the installed table lacks leaves its condition out instead of failing.
    if (mChiave.filtro == TipoFiltro::TipoConto && !contesto.tipoConto.isEmpty()) {
        if (const auto tipo = Risolvi(QString(), QStringLiteral("Tipo"))) {
            dove << *tipo + QStringLiteral(" = ?");
            par << contesto.tipoConto;
        }
    }
    if (mChiave.filtro == TipoFiltro::ContoCliente && contesto.perConto) {
        const QStringList parti{QStringLiteral("Gruppo"), QStringLiteral("Mastro"), QStringLiteral("Conto")};
        const QStringList valori{contesto.gruppo, contesto.mastro, contesto.conto};
        // Each of the three parts is added only if its column resolves, so a table missing one of
        // them is filtered on the rest.
        for (int i = 0; i < 3; ++i) {
            if (const auto e = Risolvi(QString(), parti[i])) {
                dove << *e + QStringLiteral(" = ?");
                par << valori[i];
            }
        }
        if (!contesto.tipoCliente.isEmpty())
            if (const auto tipo = Risolvi(QString(), QStringLiteral("Tipo"))) {
                dove << *tipo + QStringLiteral(" = ?");
                par << contesto.tipoCliente;
            }
    }
    if (mChiave.filtro == TipoFiltro::LivelloArticolo && contesto.perLivello
        && !contesto.articoloLivello.trimmed().isEmpty()) {
        const QString gruppo = GruppoLivelli(contesto.articoloLivello, contesto.numLivello);
        // An empty group, whether the article lacks that group or has a blank one, becomes "1 =
        // 0", and the list shows nothing.
        if (gruppo.isEmpty()) {
            // An article without that level group has no valid level.
            dove << QStringLiteral("1 = 0");
        } else {
            dove << colonnaCodice(0)
                        + QStringLiteral(" IN (SELECT LivComp.Livello FROM LivComp WHERE LivComp.LivGruppo = ?)");
            par << gruppo;
        }
    }
    if (mChiave.filtro == TipoFiltro::PrezziArticolo && contesto.perPrezzi) {
        // A blank level is replaced by the neutral code. Each level condition then accepts either
        // the level given or the neutral code, so rows that do not depend on a level are always
        // included.
        const QString l1 = contesto.livello1.trimmed().isEmpty() ? LivelloNeutro : contesto.livello1.trimmed();
        const QString l2 = contesto.livello2.trimmed().isEmpty() ? LivelloNeutro : contesto.livello2.trimmed();
        const QDate data = contesto.data.isValid() ? contesto.data : QDate::currentDate();
        dove << a + QStringLiteral(".Articolo = ?");
        par << contesto.articoloPrezzi.trimmed();
        dove << a + QStringLiteral(".Livello1 IN (?, ?)");
        par << l1 << LivelloNeutro;
        dove << a + QStringLiteral(".Livello2 IN (?, ?)");
        par << l2 << LivelloNeutro;
        // The price of each list valid at the date: its latest start.
        dove << a + QStringLiteral(".DataInizio = (SELECT MAX(x.DataInizio) FROM ") + mChiave.tabella
                    + QStringLiteral(" x WHERE x.Articolo = ") + a + QStringLiteral(".Articolo AND x.Listino = ") + a
                    + QStringLiteral(".Listino AND x.Livello1 = ") + a + QStringLiteral(".Livello1 AND x.Livello2 = ")
                    + a + QStringLiteral(".Livello2 AND x.DataInizio <= ?)");
        par << data;
    }
    // Added in parentheses, so an OR inside the caller's condition cannot break out of the AND
    // chain.
    if (!contesto.condizione.trimmed().isEmpty())
        dove << QStringLiteral("(") + contesto.condizione + QStringLiteral(")");
}

Sql Sorgente::SqlDecodifica(const QVariantList& codice, const Contesto& contesto,
                            const QStringList& campiRisolti) const
{
    QStringList sel;
    // The select order is codes, then descriptions, then requested fields. Decodifica reads the
    // row back in exactly this order.
    for (int i = 0; i < mChiave.codice.size(); ++i)
        sel << colonnaCodice(i);
    for (const QString& d : mChiave.descrizione) {
        const auto e = Risolvi(QString(), d);
        // A NULL stands in for an unresolvable description column, so the positions after it do
        // not shift.
        sel << (e ? *e : QStringLiteral("NULL"));
    }
    for (const QString& c : campiRisolti)
        sel << (c.isEmpty() ? QStringLiteral("NULL") : c);

    Sql sql;
    QStringList dove;
    QString ordine;
    const auto barCode = Risolvi(QString(), QStringLiteral("BarCode"));
    // The OR form is used only when the key is the barcode variant, the context switches it on,
    // and the table has BarCode. Otherwise the code columns are compared one by one.
    if (mChiave.filtro == TipoFiltro::CodiceBarre && contesto.codiceBarre && barCode) {
        // The article's own code or its barcode; a barcode wins, as the
        // clerk scanning in barcode mode expects.
        dove << QStringLiteral("(") + colonnaCodice(0) + QStringLiteral(" = ? OR ") + *barCode
                    + QStringLiteral(" = ?)");
        sql.parametri << codice.value(0) << codice.value(0);
        // The ORDER BY "?" comes after all WHERE text, so its value must be appended only after
        // aggiungiFiltri has added the filter parameters.
        ordine = QStringLiteral(" ORDER BY CASE WHEN ") + *barCode + QStringLiteral(" = ? THEN 0 ELSE 1 END");
    } else {
        for (int i = 0; i < mChiave.codice.size(); ++i) {
            dove << colonnaCodice(i) + QStringLiteral(" = ?");
            sql.parametri << codice.value(i);
        }
    }
    aggiungiFiltri(dove, sql.parametri, contesto);
    if (!ordine.isEmpty())
        sql.parametri << codice.value(0);
    sql.testo = QStringLiteral("SELECT ") + sel.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from()
                + QStringLiteral(" WHERE ") + dove.join(QStringLiteral(" AND ")) + ordine + QStringLiteral(" LIMIT 1");
    return sql;
}

std::optional<Record> Sorgente::Decodifica(const QString& codice, const Contesto& contesto,
                                           const QStringList& campi) const
{
    const auto valori = ValoriCodice(codice);
    if (!valori)
        return std::nullopt;
    QStringList risolti;
    for (const QString& c : campi) {
        // Blank or unresolvable fields become empty strings here and NULL in the select. Each
        // requested field therefore still gets one slot in r.campi.
        const auto e = c.trimmed().isEmpty() ? std::nullopt : Risolvi(QString(), c);
        risolti << (e ? *e : QString());
    }
    const Sql sql = SqlDecodifica(*valori, contesto, risolti);
    QSqlQuery q = mGestConn->Esegui(mNomeConn, sql.testo, sql.parametri,
                                    QStringLiteral("Decodifica in %1").arg(mChiave.tabella));
    if (!q.next())
        return std::nullopt;
    Record r;
    int i = 0;
    for (int k = 0; k < mChiave.codice.size(); ++k)
        r.codice << valoreLetto(q, i++);
    QVariantList descr;
    for (int k = 0; k < mChiave.descrizione.size(); ++k)
        descr << valoreLetto(q, i++);
    r.descrizione = PrimaNonVuota(descr);
    for (int k = 0; k < risolti.size(); ++k) {
        const QVariant v = valoreLetto(q, i++);
        // Missing fields and NULL values both come back as an empty string, never as a null
        // variant.
        r.campi << (risolti[k].isEmpty() || v.isNull() ? QVariant(QString()) : v);
    }
    return r;
}

Sql Sorgente::SqlPagina(const QList<Colonna>& colonne, Ricerca ricerca, int numeroColonna, const QString& testoRic,
                        const Contesto& contesto, int da, int quanti) const
{
    QStringList sel;
    for (int i = 0; i < mChiave.codice.size(); ++i)
        sel << colonnaCodice(i);
    QStringList descr;
    for (const QString& d : mChiave.descrizione) {
        const auto e = Risolvi(QString(), d);
        descr << (e ? *e : QStringLiteral("NULL"));
    }
    sel << descr;
    for (const Colonna& c : colonne)
        sel << c.espressione;
    // The description the list shows is the first of its columns that is
    // not empty (an account: its company name, else the description of a
    // general account), so it is what a description search looks at. One
    // column is searched as it stands, on its index.
    QString descrizione = descr.value(0);
    // Several description columns become, for example, COALESCE(NULLIF(TRIM(RagSoc), ''),
    // Descrizione). Every column but the last is blanked when empty, and the whole expression is
    // wrapped by TestoCi for the engine in use.
    if (descr.size() > 1) {
        QStringList parti;
        for (int i = 0; i < descr.size(); ++i)
            parti << (i + 1 < descr.size() ? QStringLiteral("NULLIF(TRIM(%1), '')").arg(descr[i]) : descr[i]);
        descrizione = SqlPortabile::TestoCi(QStringLiteral("COALESCE(%1)").arg(parti.join(QStringLiteral(", "))),
                                            SqlPortabile::MotoreDi(mGestConn, mNomeConn));
    }

    Sql sql;
    QStringList dove;
    QStringList ordine;
    const QString t = testoRic.trimmed();

    // The searched column: its prefix as a range, so that the column's
    // index serves both the filter and the order.
    auto prefisso = [&](const QString& colonna, const QString& p) {
        // For example, "AB" becomes col >= "AB" AND col < "AB" followed by U+FFFF. Empty search
        // text adds no condition, so the list starts from the top.
        if (p.isEmpty())
            return;
        dove << colonna + QStringLiteral(" >= ?");
        sql.parametri << p;
        const QString fine = FinePrefisso(p);
        if (!fine.isEmpty()) {
            dove << colonna + QStringLiteral(" < ?");
            sql.parametri << fine;
        }
    };
    QStringList codici;
    for (int i = 0; i < mChiave.codice.size(); ++i)
        codici << colonnaCodice(i);

    // Columns 1 and 2 of the list are the code and the description. Column 3 onward indexes
    // colonne from 0.
    if (ricerca == Ricerca::Colonna && numeroColonna <= 1)
        ricerca = Ricerca::Codice;
    if (ricerca == Ricerca::Colonna && numeroColonna == 2)
        ricerca = Ricerca::Descrizione;

    switch (ricerca) {
    case Ricerca::Codice:
        if (mChiave.codiceConto) {
            // The parts typed so far: the last one as a prefix.
            const QString piano = UtilGlob::TogliFormato(t, QStringLiteral("Conto"));
            QString g, m, c;
            AziendaUtil::SplitConto(piano, g, m, c);
            // Example: "0102" is four characters, so Gruppo must equal "01" and Mastro must start
            // with "02".
            if (piano.size() <= 2) {
                prefisso(codici[0], g);
            } else if (piano.size() <= 4) {
                dove << codici[0] + QStringLiteral(" = ?");
                sql.parametri << g;
                prefisso(codici[1], m);
            } else {
                dove << codici[0] + QStringLiteral(" = ?") << codici[1] + QStringLiteral(" = ?");
                sql.parametri << g << m;
                prefisso(codici[2], c);
            }
        } else if (mChiave.codiceNumerico) {
            bool ok = false;
            const qlonglong n = t.toLongLong(&ok);
            // A number lists codes from that value upward, not codes that begin with it. Text that
            // is not a number adds no condition.
            if (ok) {
                dove << codici[0] + QStringLiteral(" >= ?");
                sql.parametri << n;
            }
        } else {
            prefisso(codici[0], t);
        }
        ordine = codici;
        break;
    case Ricerca::Descrizione:
        prefisso(descrizione, t);
        ordine << descrizione << codici;
        break;
    case Ricerca::Contiene: {
        // Every word somewhere in the description, without regard to case.
        // The word is folded by the engine, as the description is: SQLite's
        // UPPER folds only ASCII letters, so a word folded here ("CITTÀ")
        // would never match the description it folds ("CITTà").
        const QStringList parole = t.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        for (const QString& p : parole) {
            dove << QStringLiteral("UPPER(") + descrizione + QStringLiteral(") LIKE UPPER(?) ESCAPE '!'");
            QString esc = p;
            esc.replace(QLatin1Char('!'), QStringLiteral("!!"));
            esc.replace(QLatin1Char('%'), QStringLiteral("!%"));
            esc.replace(QLatin1Char('_'), QStringLiteral("!_"));
            // The escape keeps the user's wildcards literal. Example: "50%" is sent as "%50!%%",
            // and every word must match.
            sql.parametri << QStringLiteral("%") + esc + QStringLiteral("%");
        }
        ordine << descrizione << codici;
        break;
    }
    case Ricerca::Colonna: {
        // A column number past the end yields an empty Colonna, which gives an unfiltered list in
        // code order.
        const Colonna c = colonne.value(numeroColonna - 3);
        if (c.espressione.isEmpty()) {
            ordine = codici;
            break;
        }
        prefisso(c.espressione, t);
        ordine << c.espressione << codici;
        break;
    }
    }
    aggiungiFiltri(dove, sql.parametri, contesto);

    sql.testo = QStringLiteral("SELECT ") + sel.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + from();
    if (!dove.isEmpty())
        sql.testo += QStringLiteral(" WHERE ") + dove.join(QStringLiteral(" AND "));
    // The order always ends with the code columns, so paging by OFFSET returns rows in a stable
    // sequence.
    sql.testo += QStringLiteral(" ORDER BY ") + ordine.join(QStringLiteral(", "));
    // Keeps at least one row per page and no negative offset.
    sql.testo += QStringLiteral(" LIMIT %1 OFFSET %2").arg(qMax(1, quanti)).arg(qMax(0, da));
    return sql;
}

QList<QVariantList> Sorgente::Pagina(const QList<Colonna>& colonne, Ricerca ricerca, int numeroColonna,
                                     const QString& testoRic, const Contesto& contesto, int da, int quanti) const
{
    const Sql sql = SqlPagina(colonne, ricerca, numeroColonna, testoRic, contesto, da, quanti);
    QSqlQuery q = mGestConn->Esegui(mNomeConn, sql.testo, sql.parametri,
                                    QStringLiteral("Ricerca in %1").arg(mChiave.tabella));
    // Must equal the select list built in SqlPagina: codes, descriptions, then colonne.
    const int n = mChiave.codice.size() + mChiave.descrizione.size() + colonne.size();
    QList<QVariantList> righe;
    while (q.next()) {
        QVariantList r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r << valoreLetto(q, i);
        righe << r;
    }
    return righe;
}

QString Sorgente::CodiceTesto(const QVariantList& valoriCodice) const
{
    QString c;
    // Parts are joined with no separator. Example: {"01", "02", "123"} gives "0102123".
    for (const QVariant& v : valoriCodice)
        c += testo(v).trimmed();
    return c;
}

QString Sorgente::CodiceVisibile(const QVariantList& valoriCodice) const
{
    if (mChiave.codiceConto)
        return UtilGlob::Formatta(CodiceTesto(valoriCodice), QStringLiteral("Conto"));
    return CodiceTesto(valoriCodice);
}

QString Sorgente::PrimaNonVuota(const QVariantList& valori)
{
    for (const QVariant& v : valori)
        if (!testo(v).trimmed().isEmpty())
            return testo(v);
    return QString();
}

QString Sorgente::GruppoLivelli(const QString& articolo, int n) const
{
    if (!mGestConn || articolo.trimmed().isEmpty())
        return QString();
    // Any n other than 2 reads the first group column.
    const QString colonna = n == 2 ? QStringLiteral("LivGruppo2") : QStringLiteral("LivGruppo1");
    const QVariant v = mGestConn->LeggiValore(
        mNomeConn, QStringLiteral("SELECT ") + colonna + QStringLiteral(" FROM Articoli WHERE Articolo = ?"),
        QVariantList{articolo.trimmed()});
    return testo(v).trimmed();
}

} // namespace AiutoDati
