/*
 * Reads the shape of a SELECT statement in two stages. tokenizza splits the text into names,
 * quoted names, strings, numbers and single-character signs, and drops whitespace and comments.
 * analizza then walks the tokens at parenthesis depth zero: it cuts the select list at commas into
 * Voce items through leggiVoce and hands the FROM tokens to leggiFrom, which fills the table list
 * and unaTabella. The reading is tolerant: unknown shapes become Espressione items or are stepped
 * over. A text that does not start with SELECT, after any opening parentheses, leaves Analisi::ok
 * false.
 */
#include "platform/recdat_sql.h"

#include <QSet>

namespace RecDatSql {
namespace {

// Keywords are not a separate kind: they are Nome tokens recognised through parola or riservata.
struct Token {
    enum Tipo { Nome, NomeQuotato, Stringa, Numero, Segno };
    Tipo tipo;
    QString testo; // for NomeQuotato without its quotes

    bool parola(const char* p) const
    {
        // Case is ignored, so FROM and From both match parola("from"); a quoted "from" is
        // NomeQuotato and never matches.
        return tipo == Nome && testo.compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
    }
    // Every sign is one character, so "<=" arrives as two tokens.
    bool segno(char c) const { return tipo == Segno && testo.size() == 1 && testo.at(0) == QLatin1Char(c); }
    bool nome() const { return tipo == Nome || tipo == NomeQuotato; }
};

std::vector<Token> tokenizza(const QString& sql)
{
    std::vector<Token> t;
    const int n = static_cast<int>(sql.size());
    int i = 0;
    // Reads a quoted token whose opening character is at i; with doppia a doubled closer is one
    // literal character, e.g. 'it''s' gives it's. An unclosed quote takes the rest of the text.
    auto chiusaDa = [&](QChar fine, bool doppia, Token::Tipo tipo) {
        QString testo;
        ++i;
        while (i < n) {
            if (sql.at(i) == fine) {
                if (doppia && i + 1 < n && sql.at(i + 1) == fine) {
                    testo += fine;
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            testo += sql.at(i++);
        }
        t.push_back({tipo, testo});
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            // A line comment runs up to the newline, which the next pass skips as whitespace.
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int fine = sql.indexOf(QLatin1String("*/"), i + 2);
            // An unterminated block comment swallows the rest of the text.
            i = fine < 0 ? n : fine + 2;
        } else if (c == QLatin1Char('\'')) {
            chiusaDa(QLatin1Char('\''), true, Token::Stringa);
        } else if (c == QLatin1Char('"')) {
            chiusaDa(QLatin1Char('"'), true, Token::NomeQuotato);
        } else if (c == QLatin1Char('`')) {
            chiusaDa(QLatin1Char('`'), true, Token::NomeQuotato);
        } else if (c == QLatin1Char('[')) {
            // Bracketed names have no doubling escape: the first ']' ends them.
            chiusaDa(QLatin1Char(']'), false, Token::NomeQuotato);
        } else if (c.isLetter() || c == QLatin1Char('_')) {
            const int inizio = i;
            // '$' may appear inside a name but cannot start one.
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_') || sql.at(i) == QLatin1Char('$')))
                ++i;
            t.push_back({Token::Nome, sql.mid(inizio, i - inizio)});
        } else if (c.isDigit()) {
            const int inizio = i;
            // Numbers are read loosely as digits, letters and dots, so "1.5e3" is one token while
            // "1e-3" splits at the '-'.
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('.')))
                ++i;
            t.push_back({Token::Numero, sql.mid(inizio, i - inizio)});
        } else {
            t.push_back({Token::Segno, QString(c)});
            ++i;
        }
    }
    return t;
}

bool riservata(const Token& t)
{
    static const QSet<QString> parole = {
        QStringLiteral("as"),      QStringLiteral("on"),      QStringLiteral("using"),   QStringLiteral("inner"),
        QStringLiteral("left"),    QStringLiteral("right"),   QStringLiteral("full"),    QStringLiteral("outer"),
        QStringLiteral("cross"),   QStringLiteral("join"),    QStringLiteral("natural"), QStringLiteral("where"),
        QStringLiteral("group"),   QStringLiteral("order"),   QStringLiteral("having"),  QStringLiteral("limit"),
        QStringLiteral("union"),   QStringLiteral("except"),  QStringLiteral("intersect"), QStringLiteral("offset"),
        QStringLiteral("window"),  QStringLiteral("for"),     QStringLiteral("fetch"),   QStringLiteral("from"),
        QStringLiteral("select"),  QStringLiteral("end"),     QStringLiteral("null"),    QStringLiteral("true"),
        QStringLiteral("false"),   QStringLiteral("and"),     QStringLiteral("or"),      QStringLiteral("not"),
        QStringLiteral("is"),      QStringLiteral("in"),      QStringLiteral("like"),    QStringLiteral("then"),
        QStringLiteral("else"),    QStringLiteral("when"),    QStringLiteral("case"),    QStringLiteral("between"),
        QStringLiteral("asc"),     QStringLiteral("desc"),    QStringLiteral("escape"),  QStringLiteral("distinct"),
        QStringLiteral("all"),     QStringLiteral("collate"), QStringLiteral("with"),
    };
    // Lowercased so that the lookup ignores case; only plain names can be reserved.
    return t.tipo == Token::Nome && parole.contains(t.testo.toLower());
}

bool fineFrom(const Token& t)
{
    // Tokens that end the FROM clause; analizza also stops the select list at them.
    return t.segno(';') || t.parola("where") || t.parola("group") || t.parola("order") || t.parola("having")
           || t.parola("limit") || t.parola("union") || t.parola("except") || t.parola("intersect")
           || t.parola("offset") || t.parola("window") || t.parola("for") || t.parola("fetch");
}

bool paroleDiJoin(const Token& t)
{
    return t.parola("join") || t.parola("inner") || t.parola("left") || t.parola("right") || t.parola("full")
           || t.parola("outer") || t.parola("cross") || t.parola("natural");
}

// Takes the tokens by value because it cuts the alias off the end before classifying what is left.
Voce leggiVoce(std::vector<Token> v)
{
    Voce voce;
    const auto n = v.size();
    // Explicit alias, e.g. "price AS p"; at least three tokens so that a bare "AS p" is never
    // split.
    if (n >= 3 && v[n - 2].parola("as") && v[n - 1].nome()) {
        voce.alias = v[n - 1].testo;
        v.resize(n - 2);
    } else if (n >= 2 && v[n - 1].nome() && !riservata(v[n - 1])
               && (v[n - 2].nome() || v[n - 2].segno(')') || v[n - 2].tipo == Token::Stringa
                   || v[n - 2].tipo == Token::Numero)
               && !riservata(v[n - 2])) {
        // Implicit alias after a name, ')', string or number, e.g. "f(x) total"; neither token may
        // be a keyword, so "CASE ... ELSE 0 END" keeps END.
        voce.alias = v[n - 1].testo;
        v.resize(n - 1);
    }
    const auto m = v.size();
    // The classification looks at the tokens left once the alias is removed.
    if (m == 1 && v[0].segno('*')) {
        voce.tipo = Voce::Stella;
    } else if (m == 3 && v[0].nome() && v[1].segno('.') && v[2].segno('*')) {
        voce.tipo = Voce::StellaTabella;
        voce.qualificatore = v[0].testo;
    } else if (m == 1 && v[0].nome() && !riservata(v[0])) {
        voce.tipo = Voce::Colonna;
        voce.colonna = v[0].testo;
    } else if (m == 3 && v[0].nome() && v[1].segno('.') && v[2].nome()) {
        voce.tipo = Voce::Colonna;
        voce.qualificatore = v[0].testo;
        voce.colonna = v[2].testo;
    } else if (m == 5 && v[0].nome() && v[1].segno('.') && v[2].nome() && v[3].segno('.') && v[4].nome()) {
        // Three-part name such as schema.T.C: the middle name is the table and the first is
        // dropped.
        voce.tipo = Voce::Colonna;
        voce.qualificatore = v[2].testo;
        voce.colonna = v[4].testo;
    } else {
        // Anything else, e.g. "a + b" or "f(x)".
        voce.tipo = Voce::Espressione;
    }
    return voce;
}

// Reads the optional "[as] alias" after a table of the FROM list and adds the
// table to the analysis.
void aggiungiTabella(const std::vector<Token>& t, size_t& i, TabellaFrom& tab, Analisi& a)
{
    // i moves past the alias so leggiFrom resumes after it; a keyword such as WHERE or JOIN is
    // never taken as an alias.
    const size_t n = t.size();
    if (i < n && t[i].parola("as"))
        ++i;
    if (i < n && t[i].nome() && !riservata(t[i]))
        tab.alias = t[i++].testo;
    a.tabelle.push_back(tab);
}

// A small state machine: attesaTabella tells whether the next plain name is a table, while join
// and virgola record whether tables were combined, which rules out unaTabella.
void leggiFrom(const std::vector<Token>& t, Analisi& a)
{
    const auto n = t.size();
    std::size_t i = 0;
    bool attesaTabella = true;
    bool join = false;
    bool virgola = false;
    while (i < n) {
        const Token& k = t[i];
        if (k.segno('(')) {
            if (i + 1 < n && t[i + 1].parola("select")) {
                // A subquery as a table: skip it, keep its alias.
                int livello = 0;
                std::size_t j = i;
                // Depth counts from the '(' itself, so the loop stops at its matching ')'.
                for (; j < n; ++j) {
                    if (t[j].segno('('))
                        ++livello;
                    else if (t[j].segno(')') && --livello == 0)
                        break;
                }
                i = j + 1;
                TabellaFrom tab;
                tab.derivata = true;
                aggiungiTabella(t, i, tab, a);
                attesaTabella = false;
                continue;
            }
            // Any other '(' (a parenthesised join group or a function) is stepped over and its
            // contents are read as flat tokens.
            ++i;
            continue;
        }
        if (k.segno(')')) {
            ++i;
            continue;
        }
        if (k.segno(',')) {
            virgola = true;
            attesaTabella = true;
            ++i;
            continue;
        }
        // A join word followed by '(' is a function call such as left(...), not a join.
        if (paroleDiJoin(k) && !(i + 1 < n && t[i + 1].segno('('))) {
            join = true;
            // Only JOIN opens a table slot; LEFT, OUTER and the rest keep the state, so in "a LEFT
            // OUTER JOIN b" the name b is read after JOIN.
            attesaTabella = k.parola("join") || attesaTabella;
            ++i;
            continue;
        }
        if (k.parola("on") || k.parola("using")) {
            // Skip the join condition up to the next join, comma or the
            // parenthesis that closes the group it stands in.
            int livello = 0;
            ++i;
            while (i < n) {
                if (t[i].segno('(')) {
                    ++livello;
                } else if (t[i].segno(')')) {
                    // A ')' at depth zero closes the enclosing join group and is left for the main
                    // loop.
                    if (livello == 0)
                        break;
                    --livello;
                } else if (livello == 0 && ((paroleDiJoin(t[i]) && !(i + 1 < n && t[i + 1].segno('(')))
                                            || t[i].segno(','))) {
                    break;
                }
                ++i;
            }
            // After a condition no name counts as a table until the next comma or JOIN.
            attesaTabella = false;
            continue;
        }
        if (attesaTabella && k.nome() && !riservata(k)) {
            TabellaFrom tab;
            tab.nome = k.testo;
            ++i;
            // Dotted names keep the last part, e.g. main.Articoli gives Articoli.
            while (i + 1 < n && t[i].segno('.') && t[i + 1].nome()) {
                tab.nome = t[i + 1].testo; // schema.table: the table
                i += 2;
            }
            aggiungiTabella(t, i, tab, a);
            attesaTabella = false;
            continue;
        }
        ++i;
    }
    // "FROM Articoli a" gives true; "FROM a, b", "FROM a JOIN b" and "FROM (SELECT ...) s" give
    // false.
    a.unaTabella = a.tabelle.size() == 1 && !a.tabelle[0].derivata && !join && !virgola;
}

} // namespace

Analisi analizza(const QString& sql)
{
    Analisi a;
    const std::vector<Token> t = tokenizza(sql);
    std::size_t i = 0;
    // Leading parentheses are skipped so that "(SELECT ...) UNION ..." is read.
    while (i < t.size() && t[i].segno('('))
        ++i;
    if (i >= t.size() || !t[i].parola("select"))
        return a;
    ++i;
    while (i < t.size() && (t[i].parola("distinct") || t[i].parola("all") || t[i].parola("distinctrow")))
        ++i;
    // TOP n [PERCENT] is skipped; the token after TOP is taken as the count whatever its kind.
    if (i < t.size() && t[i].parola("top")) {
        ++i;
        if (i < t.size())
            ++i; // the count
        if (i < t.size() && t[i].parola("percent"))
            ++i;
    }
    std::vector<Token> voce;
    int livello = 0;
    bool fromTrovato = false;
    // Commas and FROM count only at depth zero, so "f(a, b)" stays one item.
    for (; i < t.size(); ++i) {
        const Token& k = t[i];
        if (k.segno('('))
            ++livello;
        else if (k.segno(')'))
            --livello;
        if (livello == 0 && (k.parola("from") || fineFrom(k))) {
            fromTrovato = k.parola("from");
            break;
        }
        if (livello == 0 && k.segno(',')) {
            // An empty item, as in "SELECT , a" or "a,, b", leaves ok false.
            if (voce.empty())
                return a;
            a.voci.push_back(leggiVoce(voce));
            voce.clear();
            continue;
        }
        voce.push_back(k);
    }
    if (voce.empty())
        return a;
    a.voci.push_back(leggiVoce(voce));
    // A SELECT with no FROM (e.g. "SELECT 1") is still ok, with no tables and unaTabella false.
    if (fromTrovato) {
        ++i;
        std::vector<Token> from;
        livello = 0;
        for (; i < t.size(); ++i) {
            if (t[i].segno('('))
                ++livello;
            else if (t[i].segno(')'))
                --livello;
            // The clause ends at the first end keyword outside parentheses; a ')' that closes a
            // leading '(' only drops the depth below zero.
            if (livello <= 0 && fineFrom(t[i]))
                break;
            from.push_back(t[i]);
        }
        leggiFrom(from, a);
    }
    a.ok = true;
    return a;
}

} // namespace RecDatSql
