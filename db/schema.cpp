/*
 * Reads the schema's .sql files from the resource folder once, splits them into statements,
 * expands each "CREATE TABLE x LIKE y" into a copy of y's definition under the name x, and maps
 * the neutral type words to SQLite or PostgreSQL types. Istruzioni gives the ready statements in
 * file-name order. Crea runs them on a connection inside one transaction, after creating the
 * citext extension on PostgreSQL. Tabelle lists the table names as the files write them. Impronta
 * hashes the raw file text, so any edit to a file changes it.
 */
#include "schema.h"

#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "runtime/utilprg_trans.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

namespace {

struct Sorgente {
    // Statements are kept with the neutral type words still in them, so one source serves both
    // engines and the type mapping happens per call.
    QStringList istruzioni; // as written, type words included
    QByteArray testo;       // all files, for the fingerprint
};

// Splits a file into statements: comments dropped, ";" outside quotes ends one.
QStringList dividi(const QString& testo)
{
    // A quote character opens a literal that lasts until the same character appears again. A
    // doubled quote ('') closes the literal and at once reopens it, so escaped quotes stay inside.
    QStringList istruzioni;
    QString corrente;
    QChar quota;
    for (int i = 0; i < testo.size(); ++i) {
        const QChar c = testo.at(i);
        // Inside quotes everything is kept, so a ";" or "--" in a literal neither ends the
        // statement nor starts a comment.
        if (!quota.isNull()) {
            corrente += c;
            if (c == quota)
                quota = QChar();
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < testo.size() && testo.at(i + 1) == QLatin1Char('-')) {
            // Stops on the newline itself; the loop's ++i then steps past it, and a newline is put
            // in its place so the words on either side of the comment stay apart.
            while (i < testo.size() && testo.at(i) != QLatin1Char('\n'))
                ++i;
            corrente += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quota = c;
        if (c == QLatin1Char(';')) {
            // Blank pieces, such as a ";;" or a file that ends in a comment, give no statement.
            if (!corrente.trimmed().isEmpty())
                istruzioni << corrente.trimmed();
            corrente.clear();
            continue;
        }
        corrente += c;
    }
    if (!corrente.trimmed().isEmpty())
        istruzioni << corrente.trimmed();
    return istruzioni;
}

const Sorgente& sorgente()
{
    // Built on first use and kept for the life of the process, so the files are read only once.
    static const Sorgente s = [] {
        Sorgente r;
        QDir dir(QStringLiteral(":/db/schema"));
        const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        for (const QString& nome : files) {
            QFile f(dir.filePath(nome));
            // A file that cannot be opened is left out of both the statements and the fingerprint.
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray dati = f.readAll();
            // The file name goes into the fingerprint text too, so renaming a file changes the
            // fingerprint.
            r.testo += nome.toUtf8() + '\n' + dati;
            r.istruzioni << dividi(QString::fromUtf8(dati));
        }
        return r;
    }();
    return s;
}

QString tipi(const QString& istruzione, Motore motore)
{
    // \b keeps words such as TESTO1 or DATAORA_X untouched. DATAORA is listed before DATA, and \b
    // would in any case stop DATA from matching inside DATAORA.
    static const QRegularExpression parole(
        QStringLiteral("\\b(TESTO|MEMO|INT16|INT32|DOPPIO|IMPORTO|PREZZO|DATAORA|DATA)\\b"));
    static const QHash<QString, QString> sqlite = {
        {QStringLiteral("TESTO"), QStringLiteral("TEXT COLLATE NOCASE")},
        {QStringLiteral("MEMO"), QStringLiteral("TEXT COLLATE NOCASE")},
        {QStringLiteral("INT16"), QStringLiteral("SMALLINT")},
        {QStringLiteral("INT32"), QStringLiteral("INTEGER")},
        {QStringLiteral("DOPPIO"), QStringLiteral("REAL")},
        {QStringLiteral("IMPORTO"), QStringLiteral("NUMERIC(19,4)")},
        {QStringLiteral("PREZZO"), QStringLiteral("NUMERIC(19,6)")},
        {QStringLiteral("DATA"), QStringLiteral("DATE")},
        {QStringLiteral("DATAORA"), QStringLiteral("TIMESTAMP")},
    };
    static const QHash<QString, QString> postgres = {
        {QStringLiteral("TESTO"), QStringLiteral("CITEXT")},
        {QStringLiteral("MEMO"), QStringLiteral("CITEXT")},
        {QStringLiteral("INT16"), QStringLiteral("SMALLINT")},
        {QStringLiteral("INT32"), QStringLiteral("INTEGER")},
        {QStringLiteral("DOPPIO"), QStringLiteral("DOUBLE PRECISION")},
        {QStringLiteral("IMPORTO"), QStringLiteral("NUMERIC(19,4)")},
        {QStringLiteral("PREZZO"), QStringLiteral("NUMERIC(19,6)")},
        {QStringLiteral("DATA"), QStringLiteral("DATE")},
        {QStringLiteral("DATAORA"), QStringLiteral("TIMESTAMP(0)")},
    };
    // Every engine other than Sqlite gets the PostgreSQL types. For example, "Nome TESTO" becomes
    // "Nome TEXT COLLATE NOCASE" on SQLite and "Nome CITEXT" otherwise.
    const auto& mappa = motore == Motore::Sqlite ? sqlite : postgres;
    QString r;
    qsizetype ultimo = 0;
    auto it = parole.globalMatch(istruzione);
    while (it.hasNext()) {
        const auto m = it.next();
        r += istruzione.mid(ultimo, m.capturedStart() - ultimo);
        r += mappa.value(m.captured(1));
        ultimo = m.capturedEnd();
    }
    r += istruzione.mid(ultimo);
    return r;
}

QString nomeTabella(const QString& t)
{
    QString n = t.trimmed();
    // Drops the first and last character, on the assumption that a quoted name also ends with a
    // quote.
    if (n.startsWith(QLatin1Char('"')))
        n = n.mid(1, n.size() - 2);
    return n;
}

} // namespace

namespace SchemaDb {

QStringList Istruzioni(Motore motore)
{
    static const QRegularExpression crea(QStringLiteral("^CREATE\\s+TABLE\\s+(\"[^\"]+\"|\\w+)\\s*\\("),
                                         QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression copia(QStringLiteral("^CREATE\\s+TABLE\\s+(\"[^\"]+\"|\\w+)\\s+LIKE\\s+(\"[^\"]+\"|\\w+)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Holds the untranslated text, so a copy is mapped by tipi exactly once. Keys are lower case,
    // so "LIKE articoli" finds "Articoli".
    QHash<QString, QString> create; // lower-case table -> its CREATE TABLE
    QStringList risultato;
    for (const QString& istruzione : sorgente().istruzioni) {
        QString testo = istruzione;
        const auto mc = copia.match(testo);
        // The source table must be created earlier in file order; otherwise the lookup is empty
        // and ErroreDb is raised.
        if (mc.hasMatch()) {
            const QString originale = create.value(nomeTabella(mc.captured(2)).toLower());
            if (originale.isEmpty())
                throw ErroreDb(ErroriDb::TabellaInesistente, mc.captured(2),
                               QStringLiteral("Schema: tabella da copiare non ancora definita"));
            const auto mo = crea.match(originale);
            // Only the table name is swapped. Columns and constraints are kept as the original
            // writes them.
            testo = originale.left(mo.capturedStart(1)) + mc.captured(1) + originale.mid(mo.capturedEnd(1));
        }
        const auto m = crea.match(testo);
        // Copies are stored as well, so a later statement can in turn copy a copy.
        if (m.hasMatch())
            create.insert(nomeTabella(m.captured(1)).toLower(), testo);
        risultato << tipi(testo, motore);
    }
    return risultato;
}

void Crea(GestConn& gestConn, const QString& nomeConn)
{
    const Motore motore = gestConn.MotoreConn(nomeConn);
    // The extension is created outside the transaction, before any CITEXT column is needed.
    if (motore == Motore::Postgres)
        gestConn.EseguiSql(nomeConn, QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
    const QStringList istruzioni = Istruzioni(motore);
    utilprg::GuardiaTrans trans(&gestConn, nomeConn);
    for (const QString& istruzione : istruzioni)
        gestConn.EseguiSql(nomeConn, istruzione);
    // Conferma is reached only when every statement has run. If EseguiSql throws, the exception
    // leaves the function before it.
    trans.Conferma();
}

QStringList Tabelle()
{
    // Without the "(" of Istruzioni, so tables made by LIKE are listed too. Names keep their case,
    // with the quotes removed.
    static const QRegularExpression crea(QStringLiteral("^CREATE\\s+TABLE\\s+(\"[^\"]+\"|\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    QStringList tabelle;
    for (const QString& istruzione : sorgente().istruzioni) {
        const auto m = crea.match(istruzione);
        if (m.hasMatch())
            tabelle << nomeTabella(m.captured(1));
    }
    return tabelle;
}

QString Impronta()
{
    // Bumped when the loader changes what it makes of the same files.
    static const QByteArray versioneCaricatore = QByteArrayLiteral("caricatore 1\n");
    // The result is the first 12 hex digits of a SHA-1 over the loader version line followed by
    // every file name and its contents.
    return QString::fromLatin1(
        QCryptographicHash::hash(versioneCaricatore + sorgente().testo, QCryptographicHash::Sha1).toHex().left(12));
}

} // namespace SchemaDb
