/*
 * Keeps named recordsets, each a statement whose rows are all read into memory, with a cursor and
 * an edit buffer. ApriRsPar runs the statement through GestConn, and carica records each column's
 * type, the lookup maps used to find columns by name, the table that may be written and whether a
 * row can be found again in it. The Vai* methods move pos over the loaded rows, and the readers
 * fetch the current row's values. Modifica or Nuovo opens a buffer that ScriviCampo fills with
 * values converted by daScrivere; Aggiorna sends an INSERT or UPDATE with RETURNING and puts the
 * returned row back, and Cancella deletes the row. An RsModello created by RsDao is told about
 * each reopening, addition, change and deletion, and ChiudiRs deletes it.
 */
#include "platform/recdat.h"

#include "platform/arrotondamento.h"
#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "platform/recdat_interno.h"
#include "platform/recdat_modello.h"
#include "platform/recdat_sql.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <algorithm>
#include <cmath>
#include <limits>

#include <sqlite3.h>

namespace {

// Trims and lower-cases a name; it builds the keys of perNome and perQualificato, so " Nome " and
// "nome" give the same key.
QString minuscolo(const QString& s)
{
    return s.trimmed().toLower();
}

// "[Tabella].[Campo]" or "Tabella.Campo" -> "tabella.campo".
QString nomeCampo(const QString& campo)
{
    QString c = campo.trimmed();
    c.remove(QLatin1Char('[')).remove(QLatin1Char(']')).remove(QLatin1Char('"')).remove(QLatin1Char('`'));
    return c.toLower();
}

// Maps a SQLite declared type to a column type. The tests run in this order, so any name
// containing "int" (for example "integer" or "bigint") is Intero before the others are tried.
// scala is set only for numeric or decimal with a precision: "NUMERIC(12, 2)" gives 2, while a
// plain "numeric" leaves -1. An empty declaration, which SQLite gives for expressions, is
// Dinamico.
TipoColonna tipoDaDichiarato(const QString& dichiarato, int& scala)
{
    const QString t = dichiarato.trimmed().toLower();
    scala = -1;
    if (t.isEmpty())
        return TipoColonna::Dinamico;
    if (t.contains(QLatin1String("int")))
        return TipoColonna::Intero;
    if (t.startsWith(QLatin1String("numeric")) || t.startsWith(QLatin1String("decimal"))) {
        // Captures the second number of "(p,s)", which is the count of decimals.
        static const QRegularExpression precisione(QStringLiteral("\\(\\s*\\d+\\s*,\\s*(\\d+)\\s*\\)"));
        const auto m = precisione.match(t);
        if (m.hasMatch())
            scala = m.captured(1).toInt();
        return TipoColonna::Numero;
    }
    if (t.startsWith(QLatin1String("real")) || t.startsWith(QLatin1String("double")) || t.startsWith(QLatin1String("float")))
        return TipoColonna::Numero;
    // Only the exact word "date" is a date; "datetime" and "timestamp" are tested next and become
    // DataOra.
    if (t == QLatin1String("date"))
        return TipoColonna::Data;
    if (t.startsWith(QLatin1String("timestamp")) || t.startsWith(QLatin1String("datetime")))
        return TipoColonna::DataOra;
    if (t.startsWith(QLatin1String("bool")))
        return TipoColonna::Logico;
    // Covers char, varchar, character, text and clob declarations.
    if (t.contains(QLatin1String("char")) || t.contains(QLatin1String("text")) || t.contains(QLatin1String("clob")))
        return TipoColonna::Testo;
    return TipoColonna::Dinamico;
}

// Column type from the Qt type of the field, used when no SQLite statement handle is available.
// Every integer width is Intero, and any type not listed is Dinamico.
TipoColonna tipoDaCampo(const QSqlField& campo)
{
    switch (campo.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return TipoColonna::Intero;
    case QMetaType::Double:
    case QMetaType::Float:
        return TipoColonna::Numero;
    case QMetaType::QDate:
        return TipoColonna::Data;
    case QMetaType::QDateTime:
        return TipoColonna::DataOra;
    case QMetaType::Bool:
        return TipoColonna::Logico;
    case QMetaType::QString:
        return TipoColonna::Testo;
    default:
        return TipoColonna::Dinamico;
    }
}

// Gives an int when the number fits in one, otherwise the qlonglong, so small keys compare as int;
// 5000000000 stays a qlonglong.
QVariant intero(qlonglong n)
{
    if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
        return QVariant(static_cast<int>(n));
    return QVariant(n);
}

// First reads the first ten characters as ISO, so an ISO text followed by a time still gives its
// date. It then tries the part before the first blank in four day-first formats. An invalid QDate
// means none of them matched.
QDate dataDaTesto(const QString& testo)
{
    const QString t = testo.trimmed();
    QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    if (d.isValid())
        return d;
    for (const char* formato : {"dd/MM/yyyy", "d/M/yyyy", "dd-MM-yyyy", "dd.MM.yyyy"}) {
        d = QDate::fromString(t.section(QLatin1Char(' '), 0, 0), QLatin1String(formato));
        if (d.isValid())
            return d;
    }
    return QDate();
}

// Tries each format on the whole trimmed text, in order. A date-only text of at most ten
// characters becomes the start of that day. A longer text whose time part matches no format is
// refused instead of losing its time.
QDateTime dataOraDaTesto(const QString& testo)
{
    const QString t = testo.trimmed();
    for (const char* formato : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd HH:mm", "dd/MM/yyyy HH:mm:ss",
                                "dd/MM/yyyy HH:mm", "yyyy-MM-dd HH:mm:ss.zzz"}) {
        const QDateTime dt = QDateTime::fromString(t, QLatin1String(formato));
        if (dt.isValid())
            return dt;
    }
    const QDate d = dataDaTesto(t);
    if (d.isValid() && t.size() <= 10)
        return d.startOfDay();
    return QDateTime();
}

// A number typed or stored as text: "1.234,56" (Italian, with a comma) or
// "1234.56" (SQL form). Gives the SQL form, or an empty text when invalid.
QString numeroDaTesto(const QString& testo)
{
    // Trace: "1.234,56" loses its dots to give "1234,56", then the comma becomes a point, giving
    // "1234.56". Without a comma the dots are kept as the decimal point, so "1.234" reads as one
    // point two three four.
    QString t = testo.trimmed();
    if (t.contains(QLatin1Char(','))) {
        t.remove(QLatin1Char('.'));
        t.replace(QLatin1Char(','), QLatin1Char('.'));
    }
    bool ok = false;
    t.toDouble(&ok);
    return ok ? t : QString();
}

// Throws ConversioneFallita naming the value and the column. Being [[noreturn]], it can end a
// branch in daScrivere with no value returned after it.
[[noreturn]] void nonConvertibile(const ColonnaRs& c, const QVariant& valore)
{
    throw ErroreDb(ErroriDb::ConversioneFallita, QString(),
                   QStringLiteral("Valore \"%1\" non valido per il campo %2").arg(valore.toString(), c.nome));
}

// A number for a NUMERIC(p,s) column of SQLite. SQLite keeps the binary
// double it is given (0,1 + 0,2 stays 0,30000000000000004, 0,1 + 0,2 - 0,3 a
// tiny non-zero), while PostgreSQL stores it rounded to s decimals: rounded
// here, by the rounding rule of the amounts, both engines store the same value
// and a condition such as "Importo = 0" finds the same rows.
QVariant numeroInScala(const ColonnaRs& c, double d)
{
    // The double is returned unchanged when the scale is unknown (-1) or above 9, when the value
    // is not finite, or when its magnitude is 1e15 or more. Otherwise the rounded value is
    // formatted as text with exactly scala decimals, such as "0.30" for scale 2.
    if (c.scala < 0 || c.scala > 9 || !std::isfinite(d) || std::fabs(d) >= 1e15)
        return d;
    return QString::number(Arrotondamento::arrotonda(d, u"A", 1.0, -c.scala), 'f', c.scala);
}

// The value a column receives, converted for binding.
QVariant daScrivere(const ColonnaRs& c, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    const bool importo = v.userType() == qMetaTypeId<Importo>();
    switch (c.tipo) {
    case TipoColonna::Testo:
        // An Importo written to a text column is stored as its testoSql text.
        if (importo)
            return v.value<Importo>().testoSql();
        // A QDate written to a text column is stored as dd/MM/yyyy text, not as ISO.
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        return v.toString();
    case TipoColonna::Intero: {
        // True is stored as -1 and false as 0, in integer columns and, below, in numeric ones.
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? -1 : 0;
        // llround rounds half away from zero: 2.5 gives 3 and -2.5 gives -3.
        if (importo)
            return static_cast<qlonglong>(std::llround(v.value<Importo>().aDouble()));
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return static_cast<qlonglong>(std::llround(v.toDouble()));
        // A whole-number text is taken as is. Any other text is read as a number and rounded:
        // "1.234,56" becomes 1235.
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            if (t.isEmpty())
                return QVariant();
            bool ok = false;
            const qlonglong n = t.toLongLong(&ok);
            if (ok)
                return n;
            const QString num = numeroDaTesto(t);
            if (num.isEmpty())
                nonConvertibile(c, v);
            return static_cast<qlonglong>(std::llround(num.toDouble()));
        }
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        if (!ok)
            nonConvertibile(c, v);
        return n;
    }
    case TipoColonna::Numero: {
        // An Importo reaches a numeric column unchanged.
        if (importo)
            return v;
        if (v.typeId() == QMetaType::QString) {
            const QString t = v.toString().trimmed();
            if (t.isEmpty())
                return QVariant();
            const QString num = numeroDaTesto(t);
            if (num.isEmpty())
                nonConvertibile(c, v);
            // The text keeps its own digits unless it has more decimals than the scale. With scale
            // 2, "1,005" becomes "1.005", which has three decimals and is rounded through
            // numeroInScala; "12,5" is bound as "12.5".
            const int punto = num.indexOf(QLatin1Char('.'));
            if (c.scala >= 0 && punto >= 0 && num.size() - punto - 1 > c.scala)
                return numeroInScala(c, num.toDouble());
            return num;
        }
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? -1 : 0;
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok)
            nonConvertibile(c, v);
        // Only binary floating values are brought to the column's scale; integers and other types
        // pass through as they are.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            return numeroInScala(c, d);
        return v;
    }
    case TipoColonna::Data: {
        // An invalid date binds as null rather than failing.
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().isValid() ? v : QVariant();
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().isValid() ? QVariant(v.toDateTime().date()) : QVariant();
        // Any other type is read as text; a text that is not a date throws.
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return QVariant();
        const QDate d = dataDaTesto(t);
        if (!d.isValid())
            nonConvertibile(c, v);
        return d;
    }
    case TipoColonna::DataOra: {
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().isValid() ? v : QVariant();
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().isValid() ? QVariant(v.toDate().startOfDay()) : QVariant();
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return QVariant();
        const QDateTime d = dataOraDaTesto(t);
        if (!d.isValid())
            nonConvertibile(c, v);
        return d;
    }
    // Any value is stored as its toBool.
    case TipoColonna::Logico:
        return v.toBool();
    // A column of unknown type receives the value exactly as given.
    case TipoColonna::Dinamico:
        break;
    }
    return v;
}

// A condition that the column still holds the value read.
QString condizione(const QString& colonna, const QVariant& grezzo, QVariantList& parametri)
{
    if (!grezzo.isValid() || grezzo.isNull())
        return GestConn::Identificatore(colonna) + QStringLiteral(" IS NULL");
    parametri << grezzo;
    return GestConn::Identificatore(colonna) + QStringLiteral(" = ?");
}

} // namespace

// Brings a value read from the database to the type its column states. A value that does not
// convert is returned unchanged instead of failing.
QVariant ValoreCanonico(const ColonnaRs& c, const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return QVariant();
    switch (c.tipo) {
    case TipoColonna::Intero: {
        bool ok = false;
        const qlonglong n = v.toLongLong(&ok);
        return ok ? intero(n) : v;
    }
    case TipoColonna::Numero: {
        bool ok = false;
        // A numeric column may come back as text, as a double or as an integer; each is read as a
        // double.
        double d = v.typeId() == QMetaType::QString ? v.toString().toDouble(&ok) : v.toDouble(&ok);
        if (!ok)
            return v;
        if (c.scala >= 0 && c.scala <= 9 && std::isfinite(d)) {
            // A binary value stored in a NUMERIC(p,s) column of SQLite: back
            // to the nearest value of s decimals.
            const double scala = std::pow(10.0, c.scala);
            // Trace for scale 2: 0.30000000000000004 * 100 = 30.000000000000004, which rounds to
            // 30, and 30 / 100 gives 0.3. Products of 9e15 or more are left unrounded.
            const double r = std::round(d * scala);
            if (std::fabs(r) < 9e15)
                d = r / scala;
        }
        return d;
    }
    case TipoColonna::Testo:
        // Any value in a text column is read as its text, for example a number stored in it.
        return v.typeId() == QMetaType::QString ? v : QVariant(v.toString());
    case TipoColonna::Data:
        if (v.typeId() == QMetaType::QDate)
            return v;
        // A date column that returns a date-time keeps only its date part.
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().date();
        if (v.typeId() == QMetaType::QString) {
            const QDate d = dataDaTesto(v.toString());
            return d.isValid() ? QVariant(d) : v;
        }
        return v;
    case TipoColonna::DataOra:
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().startOfDay();
        if (v.typeId() == QMetaType::QString) {
            const QDateTime d = dataOraDaTesto(v.toString());
            return d.isValid() ? QVariant(d) : v;
        }
        return v;
    case TipoColonna::Logico:
        return v.toBool();
    case TipoColonna::Dinamico:
        // Integers of a column with no declared type are normalised like Intero columns.
        if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            return intero(v.toLongLong());
        if (v.typeId() == QMetaType::QString) {
            // An expression over a date column (max(DataRif), coalesce of
            // dates) has no declared type on SQLite, which hands back the ISO
            // text it stores: a date, as PostgreSQL gives it.
            const QVariant d = DataDaTestoIso(v.toString());
            if (d.isValid())
                return d;
        }
        return v;
    }
    return v;
}

// Looks up a column in three steps. It first tries the whole "table.column" key in perQualificato,
// then the whole key in perNome, then the part after the last dot in perNome. So "[Righe].[Qta]"
// becomes "righe.qta", and falls back to "qta" when that qualification is not known. It gives -1
// when nothing matches; a leading dot does not count as a qualifier.
int RecDat::Recordset::indice(const QString& campo) const
{
    const QString k = nomeCampo(campo);
    const int punto = k.lastIndexOf(QLatin1Char('.'));
    if (punto > 0) {
        const auto q = perQualificato.constFind(k);
        if (q != perQualificato.constEnd())
            return *q;
    }
    const auto n = perNome.constFind(k);
    if (n != perNome.constEnd())
        return *n;
    if (punto > 0) {
        const auto b = perNome.constFind(k.mid(punto + 1));
        if (b != perNome.constEnd())
            return *b;
    }
    return -1;
}

namespace {

// Loads the rows and the column description of a recordset.
void carica(RecDat::Recordset& r)
{
    GestConn* gc = r.gc.data();
    const QString contesto = QStringLiteral("Lettura dei dati");
    // Runs the statement with its bound parameters. Everything below depends on the record and
    // rows it returns.
    QSqlQuery q = gc->Esegui(r.nomeConn, r.sql, r.parametri, contesto);
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    r.colonne.assign(static_cast<std::size_t>(n), ColonnaRs{});
    sqlite3_stmt* stmt = nullptr;
    // Declared types are read only on SQLite, and only when the driver's handle is a
    // "sqlite3_stmt*". Otherwise the Qt field types decide.
    if (r.motore == Motore::Sqlite && q.result()) {
        const QVariant h = q.result()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3_stmt*") == 0)
            stmt = *static_cast<sqlite3_stmt* const*>(h.constData());
    }
    for (int i = 0; i < n; ++i) {
        ColonnaRs& c = r.colonne[static_cast<std::size_t>(i)];
        c.nome = rec.fieldName(i);
        if (stmt) {
            // sqlite3_column_decltype gives null for expressions, which tipoDaDichiarato then
            // turns into Dinamico.
            const char* dichiarato = sqlite3_column_decltype(stmt, i);
            c.tipo = tipoDaDichiarato(dichiarato ? QString::fromUtf8(dichiarato) : QString(), c.scala);
        } else {
            c.tipo = tipoDaCampo(rec.field(i));
        }
    }
    r.righe.clear();
    // Every row is copied into memory, and the query is finished. Navigation and reading then
    // never go back to the database.
    while (q.next()) {
        std::vector<QVariant> riga(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            riga[static_cast<std::size_t>(i)] = q.value(i);
        r.righe.push_back(std::move(riga));
    }
    q.finish();

    r.perNome.clear();
    r.perQualificato.clear();
    // When two result columns share a name, as two "id" columns of a join do, perNome keeps the
    // first.
    for (int i = 0; i < n; ++i) {
        const QString k = minuscolo(r.colonne[static_cast<std::size_t>(i)].nome);
        if (!r.perNome.contains(k))
            r.perNome.insert(k, i);
    }

    // Which table and column each result column comes from, as the select
    // list says: the same answer on every engine.
    struct Origine {
        QString qualificatore; // the name the statement gives the table
        QString reale;         // the table's own name
        QString colonna;
    };
    const RecDatSql::Analisi an = RecDatSql::analizza(r.sql);
    std::vector<Origine> origini;
    std::vector<QString> nomiScritti; // each result column's name as the statement writes it
    bool ok = an.ok;
    // A derived table (a subquery in FROM) has no known columns. A "*" over it therefore makes the
    // analysis fail.
    auto colonneDi = [&](const RecDatSql::TabellaFrom& t) -> QStringList {
        if (t.derivata)
            return QStringList();
        return gc->ColonneTabella(r.nomeConn, t.nome);
    };
    // An alias match wins. A table's own name matches only when it has no alias, so with "FROM
    // Righe r" only "r" finds Righe.
    auto trovaTabella = [&](const QString& nome) -> const RecDatSql::TabellaFrom* {
        for (const auto& t : an.tabelle)
            if (t.alias.compare(nome, Qt::CaseInsensitive) == 0)
                return &t;
        for (const auto& t : an.tabelle)
            if (t.alias.isEmpty() && t.nome.compare(nome, Qt::CaseInsensitive) == 0)
                return &t;
        return nullptr;
    };
    for (const auto& voce : an.voci) {
        if (!ok)
            break;
        switch (voce.tipo) {
        // A plain "*" expands every FROM table's columns in FROM order. Any table whose columns
        // are unknown abandons the analysis.
        case RecDatSql::Voce::Stella:
            for (const auto& t : an.tabelle) {
                const QStringList cols = colonneDi(t);
                if (cols.isEmpty()) {
                    ok = false;
                    break;
                }
                for (const QString& col : cols) {
                    origini.push_back({t.nomeVisibile(), t.nome, col});
                    nomiScritti.push_back(col);
                }
            }
            break;
        case RecDatSql::Voce::StellaTabella: {
            const auto* t = trovaTabella(voce.qualificatore);
            const QStringList cols = t ? colonneDi(*t) : QStringList();
            if (cols.isEmpty()) {
                ok = false;
                break;
            }
            for (const QString& col : cols) {
                origini.push_back({t->nomeVisibile(), t->nome, col});
                nomiScritti.push_back(col);
            }
            break;
        }
        // An unqualified column is given a table only when exactly one FROM table has it. An
        // ambiguous or unknown column keeps an empty qualifier, so it is neither written nor
        // indexed by table.
        case RecDatSql::Voce::Colonna: {
            Origine o{voce.qualificatore, QString(), voce.colonna};
            if (!o.qualificatore.isEmpty()) {
                const auto* t = trovaTabella(o.qualificatore);
                o.reale = t ? t->nome : o.qualificatore;
            } else {
                const RecDatSql::TabellaFrom* unica = nullptr;
                int trovate = 0;
                for (const auto& t : an.tabelle) {
                    if (colonneDi(t).contains(voce.colonna, Qt::CaseInsensitive)) {
                        unica = &t;
                        ++trovate;
                    }
                }
                if (trovate == 1) {
                    o.qualificatore = unica->nomeVisibile();
                    o.reale = unica->nome;
                }
            }
            origini.push_back(o);
            nomiScritti.push_back(voce.alias.isEmpty() ? voce.colonna : voce.alias);
            break;
        }
        // An expression has no source table and is named only by its alias, which may be empty.
        case RecDatSql::Voce::Espressione:
            origini.push_back({});
            nomiScritti.push_back(voce.alias);
            break;
        }
    }
    // The analysis is used only when it produced exactly one entry per result column; otherwise
    // the driver's table names are used below.
    ok = ok && static_cast<int>(origini.size()) == n;
    // PostgreSQL folds unquoted names to lower case ("DdtAnno" comes back as
    // "ddtanno"): the names the statement writes are the ones callers and grid
    // headers show, the same on both engines.
    if (ok) {
        for (int i = 0; i < n; ++i) {
            ColonnaRs& c = r.colonne[static_cast<std::size_t>(i)];
            const QString& scritto = nomiScritti[static_cast<std::size_t>(i)];
            // Only a difference of case is corrected. An alias, or any other name, is left as the
            // driver reported it.
            if (!scritto.isEmpty() && scritto.compare(c.nome, Qt::CaseInsensitive) == 0)
                c.nome = scritto;
        }
    }

    r.tabella.clear();
    r.chiavePrimaria.clear();
    // An updatable recordset writes one table: the only one, or, on a join,
    // the first table of the FROM clause (the rows the statement is about:
    // order lines joined with their article and VAT code, level rows joined
    // with their line). Through a join only that table's columns are
    // written, and a deletion removes that table's row; the joined tables
    // are only read. A join is writable only when every result column's
    // table is known from the select list.
    const bool tipoScrive = r.tipo == RecDat::TipoAggiornabile || r.tipo == RecDat::TipoTabella;
    // Writing needs a writable type, a parsed statement, a first FROM table that is not derived,
    // and either a single table or a join whose columns were all resolved.
    const bool aggiornabile = tipoScrive && an.ok && !an.tabelle.empty() && !an.tabelle[0].derivata
                              && (an.unaTabella || ok);
    // With one table every column belongs to it. In a join, a column belongs only when its
    // qualifier equals the first table's visible name, which is its alias when it has one.
    auto dellaTabellaScritta = [&](const Origine& o) {
        return an.unaTabella || o.qualificatore.compare(an.tabelle[0].nomeVisibile(), Qt::CaseInsensitive) == 0;
    };
    // unione makes Nuovo refuse to add rows through a join.
    r.unione = !an.unaTabella;
    if (aggiornabile) {
        r.tabella = an.tabelle[0].nome;
        r.chiavePrimaria = gc->ChiavePrimaria(r.nomeConn, r.tabella);
    }
    for (int i = 0; i < n; ++i) {
        ColonnaRs& c = r.colonne[static_cast<std::size_t>(i)];
        if (ok) {
            const Origine& o = origini[static_cast<std::size_t>(i)];
            if (!o.colonna.isEmpty() && !o.qualificatore.isEmpty()) {
                // The column is indexed under the statement's qualifier. It is also indexed under
                // the table's real name, but only when that table appears once in FROM, since a
                // self-join would make the real name ambiguous, and only when the name differs
                // from the alias.
                const QString q1 = minuscolo(o.qualificatore + QLatin1Char('.') + o.colonna);
                if (!r.perQualificato.contains(q1))
                    r.perQualificato.insert(q1, i);
                int volte = 0;
                for (const auto& t : an.tabelle)
                    volte += t.nome.compare(o.reale, Qt::CaseInsensitive) == 0 ? 1 : 0;
                if (volte == 1 && o.reale.compare(o.qualificatore, Qt::CaseInsensitive) != 0) {
                    const QString q2 = minuscolo(o.reale + QLatin1Char('.') + o.colonna);
                    if (!r.perQualificato.contains(q2))
                        r.perQualificato.insert(q2, i);
                }
            }
            // base is the real column name used in INSERT and UPDATE. An empty base marks a column
            // that ScriviCampo refuses and CopiaRec skips.
            if (aggiornabile && dellaTabellaScritta(o))
                c.base = o.colonna;
        } else {
            // Without the analysis, the driver's table name indexes the column. Here aggiornabile
            // can hold only for a single table, because a join needs the analysis, so every column
            // takes its result name as base.
            const QString origine = rec.field(i).tableName();
            if (!origine.isEmpty()) {
                const QString q1 = minuscolo(origine + QLatin1Char('.') + c.nome);
                if (!r.perQualificato.contains(q1))
                    r.perQualificato.insert(q1, i);
            }
            if (aggiornabile)
                c.base = c.nome;
        }
    }
    r.rigaIdentificabile = false;
    if (aggiornabile) {
        auto selezionata = [&](const QString& colonna) {
            for (const ColonnaRs& c : r.colonne)
                if (c.base.compare(colonna, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        };
        // The columns that identify a row are the primary key, or all the table's columns when it
        // has none. With a key (Anno, Numero) and only Numero selected, the row is not
        // identifiable and dovePerRiga refuses every write.
        const QStringList necessarie =
            r.chiavePrimaria.isEmpty() ? gc->ColonneTabella(r.nomeConn, r.tabella) : r.chiavePrimaria;
        r.rigaIdentificabile = !necessarie.isEmpty() && std::all_of(necessarie.begin(), necessarie.end(), selezionata);
    }
    // After a load, the cursor is on the first row, or at the end when there are no rows, and no
    // edit is pending.
    r.pos = 0;
    r.cancellato = false;
    r.modo = RecDat::Recordset::Modo::Nessuna;
    r.buffer.clear();
    r.scritto.clear();
    r.ultimaModif = -1;
}

// The row of a RETURNING clause, placed into the recordset's columns.
std::vector<QVariant> rigaRestituita(const RecDat::Recordset& r, QSqlQuery& q, const std::vector<QVariant>* prima)
{
    const QSqlRecord rec = q.record();
    QHash<QString, int> posizioni;
    for (int i = 0; i < rec.count(); ++i)
        posizioni.insert(minuscolo(rec.fieldName(i)), i);
    std::vector<QVariant> riga(r.colonne.size());
    for (std::size_t i = 0; i < r.colonne.size(); ++i) {
        const ColonnaRs& c = r.colonne[i];
        const auto it = c.base.isEmpty() ? posizioni.constEnd() : posizioni.constFind(minuscolo(c.base));
        if (it != posizioni.constEnd())
            riga[i] = q.value(*it);
        else if (prima)
            riga[i] = (*prima)[i];
    }
    return riga;
}

// The condition that finds the current row again: its primary key, or, for a
// table without one, all its values (one row of them: rows equal in every
// column are interchangeable). A selection that has neither cannot say which
// row it read, and is refused rather than let it write another one.
QString dovePerRiga(const RecDat::Recordset& r, const std::vector<QVariant>& riga, QVariantList& parametri)
{
    // A write is refused before any SQL is built when the selection lacks the columns that
    // identify the row.
    if (!r.rigaIdentificabile)
        throw ErroreDb(ErroriDb::SolaLettura, QString(),
                       QStringLiteral("Scrittura in %1: la selezione non comprende la chiave della tabella")
                           .arg(r.tabella));
    QStringList condizioni;
    bool chiaveCompleta = !r.chiavePrimaria.isEmpty();
    for (const QString& k : r.chiavePrimaria) {
        int trovata = -1;
        // The loop does not stop at the first match, so when a key column appears twice, the last
        // occurrence is used.
        for (std::size_t i = 0; i < r.colonne.size(); ++i)
            if (r.colonne[i].base.compare(k, Qt::CaseInsensitive) == 0)
                trovata = static_cast<int>(i);
        if (trovata < 0) {
            chiaveCompleta = false;
            break;
        }
        condizioni << condizione(k, riga[static_cast<std::size_t>(trovata)], parametri);
    }
    // The key path is used only when the table has a key and every key column is selected.
    if (chiaveCompleta)
        return condizioni.join(QStringLiteral(" AND "));
    // The partial key conditions have already added parameters, so both lists are emptied before
    // the fallback over all written-table columns.
    parametri.clear();
    condizioni.clear();
    for (std::size_t i = 0; i < r.colonne.size(); ++i)
        if (!r.colonne[i].base.isEmpty())
            condizioni << condizione(r.colonne[i].base, riga[i], parametri);
    // The inner SELECT with LIMIT 1 picks one physical row, rowid on SQLite and ctid otherwise, so
    // only one of several identical rows is touched.
    const QString idRiga = r.motore == Motore::Sqlite ? QStringLiteral("rowid") : QStringLiteral("ctid");
    return QStringLiteral("%1 = (SELECT %1 FROM %2 WHERE %3 LIMIT 1)")
        .arg(idRiga, GestConn::Identificatore(r.tabella), condizioni.join(QStringLiteral(" AND ")));
}

// Throws OggettoNonValido when the recordset's connection pointer is null, instead of
// dereferencing it.
GestConn& connessione(const RecDat::Recordset& r)
{
    if (!r.gc)
        throw ErroreDb(ErroriDb::OggettoNonValido, QString(), QStringLiteral("Connessione del recordset chiusa"));
    return *r.gc;
}

} // namespace

RecDat::RecDat() = default;

// Closing every recordset detaches and deletes its model before the recordsets are destroyed.
RecDat::~RecDat()
{
    ChiudiTutti();
}

// Gives null for an unknown key. The readers and Vai* methods treat that as an empty recordset and
// do nothing.
RecDat::Recordset* RecDat::trova(const QString& chiave) const
{
    const auto it = m_rs.find(chiave);
    return it == m_rs.end() ? nullptr : it->second.get();
}

// Like trova, but a missing recordset throws OggettoNonValido naming the operation.
RecDat::Recordset& RecDat::richiedi(const QString& chiave, const char* operazione) const
{
    Recordset* r = trova(chiave);
    if (!r)
        throw ErroreDb(ErroriDb::OggettoNonValido, QString(),
                       QStringLiteral("%1: recordset \"%2\" non aperto").arg(QLatin1String(operazione), chiave));
    return *r;
}

// The bool is ignored and no parameters are bound. This overload writes a generated key back into
// chiave.
QString RecDat::ApriRs(GestConn* gestConn, const QString& nomeConn, QString& chiave, const QString& sql, bool,
                       int tipo)
{
    return ApriRsPar(gestConn, nomeConn, chiave, sql, QVariantList(), tipo);
}

// chiave is const here, so a generated key is only returned, not written back.
QString RecDat::ApriRs(GestConn* gestConn, const QString& nomeConn, const QString& chiave, const QString& sql,
                       bool, int tipo)
{
    QString k = chiave;
    return ApriRsPar(gestConn, nomeConn, k, sql, QVariantList(), tipo);
}

QString RecDat::ApriRsPar(GestConn* gestConn, const QString& nomeConn, QString& chiave, const QString& sql,
                          const QVariantList& parametri, int tipo)
{
    if (!gestConn)
        throw ErroreDb(ErroriDb::OggettoNonValido, QString(), QStringLiteral("Connessione non aperta"));
    // An empty key gets "Rs" followed by the next counter value, skipping any key already in use.
    QString k = chiave;
    if (k.isEmpty()) {
        do {
            k = QStringLiteral("Rs%1").arg(++m_progressivo);
        } while (m_rs.count(k));
    }
    // Reopening an existing key reuses the same Recordset object, so an attached RsModello stays
    // bound to it and is told before and after.
    Recordset* esistente = trova(k);
    std::unique_ptr<Recordset> nuovo;
    Recordset& r = esistente ? *esistente : *(nuovo = std::make_unique<Recordset>());
    if (r.modello)
        r.modello->inizioRiapertura();
    r.gc = gestConn;
    r.nomeConn = nomeConn;
    r.chiave = k;
    r.sql = sql;
    r.parametri = parametri;
    r.tipo = tipo;
    try {
        r.motore = gestConn->MotoreConn(nomeConn);
        carica(r);
    } catch (...) {
        r.righe.clear();
        r.colonne.clear();
        if (r.modello)
            r.modello->fineRiapertura();
        if (esistente)
            ChiudiRs(k);
        throw;
    }
    if (r.modello)
        r.modello->fineRiapertura();
    // A new recordset is registered only after it loaded without error.
    if (nuovo)
        m_rs[k] = std::move(nuovo);
    chiave = k;
    return k;
}

bool RecDat::Aperto(const QString& chiave) const
{
    return trova(chiave) != nullptr;
}

// A key that is not open counts as empty.
bool RecDat::RsVuoto(const QString& chiave) const
{
    const Recordset* r = trova(chiave);
    return !r || r->righe.empty();
}

// The end is pos equal to the row count, which is where VaiSucc stops; an unknown key is also at
// the end.
bool RecDat::FineRs(const QString& chiave) const
{
    const Recordset* r = trova(chiave);
    return !r || r->righe.empty() || r->pos >= static_cast<long>(r->righe.size());
}

void RecDat::VaiPrimo(const QString& chiave)
{
    if (Recordset* r = trova(chiave)) {
        r->pos = 0;
        r->cancellato = false;
    }
}

// After Cancella, pos already points at the following row, so the first VaiSucc only clears the
// flag. The cursor never moves past the end position.
void RecDat::VaiSucc(const QString& chiave)
{
    Recordset* r = trova(chiave);
    if (!r)
        return;
    if (r->cancellato)
        r->cancellato = false; // the row that followed the deleted one is already here
    else if (r->pos < static_cast<long>(r->righe.size()))
        ++r->pos;
}

// From the first row pos becomes -1, meaning before the first row, and stays there on further
// calls.
void RecDat::VaiPrec(const QString& chiave)
{
    Recordset* r = trova(chiave);
    if (!r)
        return;
    r->cancellato = false;
    if (r->pos >= 0)
        --r->pos;
}

// On an empty recordset pos becomes -1.
void RecDat::VaiUltimo(const QString& chiave)
{
    if (Recordset* r = trova(chiave)) {
        r->pos = static_cast<long>(r->righe.size()) - 1;
        r->cancellato = false;
    }
}

long RecDat::NumRec(const QString& chiave) const
{
    const Recordset* r = trova(chiave);
    return r ? static_cast<long>(r->righe.size()) : 0;
}

// Gives -1 when haRiga is false, for example at the end or before the first row.
long RecDat::PosAss(const QString& chiave) const
{
    const Recordset* r = trova(chiave);
    return r && r->haRiga() ? r->pos : -1;
}

// Clamped to the range -1 to the row count: with 3 rows, 10 becomes 3 (the end) and -5 becomes -1.
void RecDat::VaiAPos(const QString& chiave, long posizione)
{
    Recordset* r = trova(chiave);
    if (!r)
        return;
    r->cancellato = false;
    r->pos = std::clamp(posizione, -1L, static_cast<long>(r->righe.size()));
}

// Gives an invalid QVariant when the recordset is not open, has no current row, or has no such
// field; otherwise the value comes through Recordset::valore.
QVariant RecDat::ValoreCampo(const QString& chiave, const QString& campo) const
{
    const Recordset* r = trova(chiave);
    if (!r || !r->haRiga())
        return QVariant();
    const int i = r->indice(campo);
    if (i < 0)
        return QVariant();
    return r->valore(r->pos, i);
}

// Replaces an invalid value with a default chosen by the hint: 0 for integer and long, 0.0 for
// double, an empty text otherwise.
QVariant RecDat::LeggiCampo(const QString& chiave, const QString& campo, int tipo) const
{
    const QVariant v = ValoreCampo(chiave, campo);
    if (v.isValid())
        return v;
    if (tipo == HintIntero || tipo == HintLungo)
        return QVariant(0);
    if (tipo == HintDoppio)
        return QVariant(0.0);
    return QVariant(QString());
}

// Reads the raw stored value, not the one from Recordset::valore. Any value Importo::daVariant
// cannot convert gives a default Importo.
Importo RecDat::LeggiImporto(const QString& chiave, const QString& campo) const
{
    const Recordset* r = trova(chiave);
    if (!r || !r->haRiga())
        return Importo();
    const int i = r->indice(campo);
    if (i < 0)
        return Importo();
    return Importo::daVariant(r->righe[static_cast<std::size_t>(r->pos)][static_cast<std::size_t>(i)])
        .value_or(Importo());
}

// A text is parsed with dataDaTesto. Any type other than date, date-time or text gives an invalid
// date.
QDate RecDat::LeggiData(const QString& chiave, const QString& campo) const
{
    const QVariant v = ValoreCampo(chiave, campo);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString)
        return dataDaTesto(v.toString());
    return QDate();
}

QDateTime RecDat::LeggiDataOra(const QString& chiave, const QString& campo) const
{
    const QVariant v = ValoreCampo(chiave, campo);
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().startOfDay();
    if (v.typeId() == QMetaType::QString)
        return dataOraDaTesto(v.toString());
    return QDateTime();
}

// Uses the same lookup as the readers, so a qualified name is also found through its bare column
// name.
bool RecDat::CampoSelezionato(const QString& chiave, const QString& campo) const
{
    const Recordset* r = trova(chiave);
    return r && r->indice(campo) >= 0;
}

int RecDat::NumCampi(const QString& chiave) const
{
    const Recordset* r = trova(chiave);
    return r ? static_cast<int>(r->colonne.size()) : 0;
}

QString RecDat::NomeCampo(const QString& chiave, int indice) const
{
    const Recordset* r = trova(chiave);
    if (!r || indice < 0 || indice >= static_cast<int>(r->colonne.size()))
        return QString();
    return r->colonne[static_cast<std::size_t>(indice)].nome;
}

// The buffer starts as a copy of the current row with nothing marked written. Only the fields set
// later by ScriviCampo go into the UPDATE.
void RecDat::Modifica(const QString& chiave)
{
    Recordset& r = richiedi(chiave, "Modifica");
    if (r.tabella.isEmpty())
        throw ErroreDb(ErroriDb::SolaLettura, QString(), QStringLiteral("Modifica di un recordset non aggiornabile"));
    if (!r.haRiga())
        throw ErroreDb(ErroriDb::NessunRecordCorrente, QString(), QStringLiteral("Modifica"));
    r.modo = Recordset::Modo::Modifica;
    r.buffer = r.righe[static_cast<std::size_t>(r.pos)];
    r.scritto.assign(r.colonne.size(), false);
}

// Needs no current row, but is refused on a join. Every buffer value starts null and unmarked.
void RecDat::Nuovo(const QString& chiave)
{
    Recordset& r = richiedi(chiave, "Nuovo");
    if (r.tabella.isEmpty() || r.unione)
        throw ErroreDb(ErroriDb::SolaLettura, QString(), QStringLiteral("Nuovo record in un recordset non aggiornabile"));
    r.modo = Recordset::Modo::Nuovo;
    r.buffer.assign(r.colonne.size(), QVariant());
    r.scritto.assign(r.colonne.size(), false);
}

// The checks run in this order: an edit is open, the field exists, and it has a base column.
// daScrivere may throw, which leaves the buffer as it was.
void RecDat::ScriviCampo(const QString& chiave, const QString& campo, const QVariant& valore)
{
    Recordset& r = richiedi(chiave, "ScriviCampo");
    if (r.modo == Recordset::Modo::Nessuna)
        throw ErroreDb(ErroriDb::SenzaModifica, QString(), QStringLiteral("Campo %1").arg(campo));
    const int i = r.indice(campo);
    if (i < 0)
        throw ErroreDb(ErroriDb::CampoInesistente, QString(), QStringLiteral("Campo %1").arg(campo));
    const ColonnaRs& c = r.colonne[static_cast<std::size_t>(i)];
    if (c.base.isEmpty())
        throw ErroreDb(ErroriDb::CampoNonAggiornabile, QString(), QStringLiteral("Campo %1").arg(campo));
    r.buffer[static_cast<std::size_t>(i)] = daScrivere(c, valore);
    r.scritto[static_cast<std::size_t>(i)] = true;
}

// The Importo is wrapped so that daScrivere can choose its form by the target column's type.
void RecDat::ScriviCampo(const QString& chiave, const QString& campo, Importo valore)
{
    ScriviCampo(chiave, campo, QVariant::fromValue(valore));
}

void RecDat::Aggiorna(const QString& chiave)
{
    Recordset& r = richiedi(chiave, "Aggiorna");
    if (r.modo == Recordset::Modo::Nessuna)
        throw ErroreDb(ErroriDb::SenzaModifica, QString(), QStringLiteral("Aggiorna"));
    GestConn& gc = connessione(r);
    const QString tabella = GestConn::Identificatore(r.tabella);

    // Only the columns marked written are inserted. With none, DEFAULT VALUES is used, and
    // RETURNING * gives back the row as stored, including defaults and generated keys.
    if (r.modo == Recordset::Modo::Nuovo) {
        QStringList colonne;
        QStringList segnaposto;
        QVariantList parametri;
        for (std::size_t i = 0; i < r.colonne.size(); ++i) {
            if (!r.scritto[i])
                continue;
            colonne << GestConn::Identificatore(r.colonne[i].base);
            segnaposto << QStringLiteral("?");
            parametri << r.buffer[i];
        }
        const QString sql = colonne.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES RETURNING *").arg(tabella)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING *")
                                      .arg(tabella, colonne.join(QStringLiteral(", ")),
                                           segnaposto.join(QStringLiteral(", ")));
        QSqlQuery q = gc.Esegui(r.nomeConn, sql, parametri, QStringLiteral("Inserimento in %1").arg(r.tabella));
        // The returned row is used when there is one, otherwise the buffer. Any further rows are
        // read through before the query is finished.
        std::vector<QVariant> riga = q.next() ? rigaRestituita(r, q, nullptr) : r.buffer;
        while (q.next()) {
        }
        q.finish();
        // The new row is appended at the end whatever the statement's order, and pos does not
        // move. ultimaModif points at the new row so that VaiUltModif can reach it.
        if (r.modello)
            r.modello->inizioAggiunta(static_cast<int>(r.righe.size()));
        r.righe.push_back(std::move(riga));
        r.ultimaModif = static_cast<long>(r.righe.size()) - 1;
        r.modo = Recordset::Modo::Nessuna;
        if (r.modello)
            r.modello->fineAggiunta();
        return;
    }

    if (!r.haRiga())
        throw ErroreDb(ErroriDb::NessunRecordCorrente, QString(), QStringLiteral("Aggiorna"));
    const std::vector<QVariant>& originale = r.righe[static_cast<std::size_t>(r.pos)];
    QStringList assegnazioni;
    QVariantList parametri;
    QStringList controlli;
    QVariantList parametriControlli;
    for (std::size_t i = 0; i < r.colonne.size(); ++i) {
        if (!r.scritto[i])
            continue;
        assegnazioni << GestConn::Identificatore(r.colonne[i].base) + QStringLiteral(" = ?");
        parametri << r.buffer[i];
        // The row must still hold what this recordset read in the columns it
        // writes: otherwise another terminal changed it meanwhile.
        controlli << condizione(r.colonne[i].base, originale[i], parametriControlli);
    }
    // When nothing was written, no statement is sent and the edit just ends.
    if (assegnazioni.isEmpty()) {
        r.modo = Recordset::Modo::Nessuna;
        r.ultimaModif = r.pos;
        return;
    }
    QVariantList parametriRiga;
    // The parameters are joined in placeholder order: first SET, then the row condition, then the
    // checks.
    const QString dove = dovePerRiga(r, originale, parametriRiga);
    const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3 AND %4 RETURNING *")
                            .arg(tabella, assegnazioni.join(QStringLiteral(", ")), dove,
                                 controlli.join(QStringLiteral(" AND ")));
    QSqlQuery q = gc.Esegui(r.nomeConn, sql, parametri + parametriRiga + parametriControlli,
                            QStringLiteral("Aggiornamento di %1").arg(r.tabella));
    // An empty result means the WHERE matched no row, because the row was deleted or its written
    // columns changed. The recordset stays in Modifica when this throws.
    if (!q.next()) {
        q.finish();
        throw ErroreDb(ErroriDb::ModificatoDaAltri, QString(),
                       QStringLiteral("Aggiornamento di %1").arg(r.tabella));
    }
    // Returned values replace the row in memory. Columns outside the written table keep what was
    // read.
    std::vector<QVariant> riga = rigaRestituita(r, q, &originale);
    while (q.next()) {
    }
    q.finish();
    r.righe[static_cast<std::size_t>(r.pos)] = std::move(riga);
    r.ultimaModif = r.pos;
    r.modo = Recordset::Modo::Nessuna;
    if (r.modello)
        r.modello->rigaCambiata(static_cast<int>(r.pos));
}

void RecDat::AnnullaModifica(const QString& chiave)
{
    if (Recordset* r = trova(chiave)) {
        r->modo = Recordset::Modo::Nessuna;
        r->buffer.clear();
        r->scritto.clear();
    }
}

bool RecDat::InModifica(const QString& chiave) const
{
    const Recordset* r = trova(chiave);
    return r && r->modo != Recordset::Modo::Nessuna;
}

void RecDat::VaiUltModif(const QString& chiave)
{
    Recordset* r = trova(chiave);
    if (r && r->ultimaModif >= 0 && r->ultimaModif < static_cast<long>(r->righe.size())) {
        r->pos = r->ultimaModif;
        r->cancellato = false;
    }
}

void RecDat::Cancella(const QString& chiave)
{
    Recordset& r = richiedi(chiave, "Cancella");
    if (r.tabella.isEmpty())
        throw ErroreDb(ErroriDb::SolaLettura, QString(), QStringLiteral("Cancellazione da un recordset non aggiornabile"));
    if (!r.haRiga())
        throw ErroreDb(ErroriDb::NessunRecordCorrente, QString(), QStringLiteral("Cancella"));
    GestConn& gc = connessione(r);
    QVariantList parametri;
    // The condition is built from the row before it is removed from memory.
    const QString dove = dovePerRiga(r, r.righe[static_cast<std::size_t>(r.pos)], parametri);
    // A row another terminal has already deleted is simply gone.
    gc.Esegui(r.nomeConn, QStringLiteral("DELETE FROM %1 WHERE %2").arg(GestConn::Identificatore(r.tabella), dove),
              parametri, QStringLiteral("Cancellazione da %1").arg(r.tabella));
    if (r.modello)
        r.modello->inizioCancellazione(static_cast<int>(r.pos));
    // The row is removed from memory and ultimaModif follows it: deleting row 2 turns 5 into 4,
    // and deleting the row it names makes it -1.
    r.righe.erase(r.righe.begin() + r.pos);
    if (r.ultimaModif == r.pos)
        r.ultimaModif = -1;
    else if (r.ultimaModif > r.pos)
        --r.ultimaModif;
    // The flag makes the next VaiSucc stay on the row that moved into pos instead of skipping it.
    r.cancellato = true;
    r.modo = Recordset::Modo::Nessuna;
    if (r.modello)
        r.modello->fineCancellazione();
}

// An unknown key is ignored. The model is detached and deleted before its Recordset is destroyed.
void RecDat::ChiudiRs(const QString& chiave)
{
    const auto it = m_rs.find(chiave);
    if (it == m_rs.end())
        return;
    if (RsModello* m = it->second->modello) {
        m->scollega();
        delete m;
    }
    m_rs.erase(it);
}

void RecDat::ChiudiTutti()
{
    // The loop always takes begin() again, because ChiudiRs erases the entry it closes.
    while (!m_rs.empty())
        ChiudiRs(m_rs.begin()->first);
}

// Only f2 is used. Each destination column with a base is filled from the source column that
// indice finds under that name, copying the raw value without daScrivere. With f2 equal to 0 the
// destination is left in Nuovo for more writes. ErroreDb failures cancel the edit and return minus
// the error number minus 100, so error 5 gives -105; other exceptions propagate.
int RecDat::CopiaRec(const QString& sorgente, const QString& destinazione, int, int f2, int)
{
    Recordset* s = trova(sorgente);
    Recordset* d = trova(destinazione);
    if (!s || !d)
        return -ErroriDb::OggettoNonValido - 100;
    if (!s->haRiga())
        return -ErroriDb::NessunRecordCorrente - 100;
    try {
        Nuovo(destinazione);
        const std::vector<QVariant>& riga = s->righe[static_cast<std::size_t>(s->pos)];
        for (std::size_t j = 0; j < d->colonne.size(); ++j) {
            const ColonnaRs& c = d->colonne[j];
            if (c.base.isEmpty())
                continue;
            const int i = s->indice(c.base);
            if (i < 0)
                continue;
            d->buffer[j] = riga[static_cast<std::size_t>(i)];
            d->scritto[j] = true;
        }
        if (f2 != 0)
            Aggiorna(destinazione);
        return 0;
    } catch (const ErroreDb& e) {
        AnnullaModifica(destinazione);
        return -e.numero() - 100;
    }
}

// Copies each source row in turn, passing f2 = -1 so that every row is inserted at once. It stops
// at the first non-zero result, and the source cursor and deletion flag are restored afterwards.
int RecDat::CopiaTuttiRec(const QString& sorgente, const QString& destinazione, int f1, int, int f3)
{
    Recordset* s = trova(sorgente);
    if (!s || !trova(destinazione))
        return -ErroriDb::OggettoNonValido - 100;
    const long pos = s->pos;
    const bool cancellato = s->cancellato;
    int esito = 0;
    for (long i = 0; i < static_cast<long>(s->righe.size()) && esito == 0; ++i) {
        s->pos = i;
        s->cancellato = false;
        esito = CopiaRec(sorgente, destinazione, f1, -1, f3);
    }
    s->pos = pos;
    s->cancellato = cancellato;
    return esito;
}

// The model is created on the first request and reused afterwards. It lives as long as the
// recordset entry and is deleted by ChiudiRs; an unknown key gives null.
RsModello* RecDat::RsDao(const QString& chiave)
{
    Recordset* r = trova(chiave);
    if (!r)
        return nullptr;
    if (!r->modello)
        r->modello = new RsModello(r);
    return r->modello;
}
