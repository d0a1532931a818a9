// A look-up over 100,000 articles reads one page at a time and every query
// it runs is served by an index: decoding a code is one indexed read, a list
// page walks an index in order and stops at its LIMIT.

#include "lookup_prova.h"

#include "services/aiutoricerca.h"
#include "services/decodifica.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>
#include <gtest/gtest.h>

using lookupprova::Risponditore;

namespace {

// The fixture's size; codes run ART000001 to ART100000 with six zero-padded digits, so both
// engines build the same texts and the same sort order.
constexpr int NumeroArticoli = 100000;

// Fills Articoli with generated rows, and gives the look-up source for the "Articolo" key plus
// helpers that read and classify query plans.
class LookupPaginazione : public lookupprova::LookupDb {
protected:
    void SetUp() override
    {
        // The base setup must run first; when it skips, there is no connection to insert into, so
        // the early return avoids any SQL.
        LookupDb::SetUp();
        if (IsSkipped())
            return;
        // ART000001 ... ART100000; every tenth is inactive.
        if (postgres()) {
            // PostgreSQL builds the rows with generate_series and lpad; for i = 42 this gives
            // ART000042, "Articolo numero 000042" and the 13-character barcode 9900000000042, and
            // i % 10 = 0 marks every tenth article inactive ('S').
            gc()->EseguiSql(conn(),
                            QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, BarCode, Inattivo) "
                                           "SELECT 'ART' || lpad(i::text, 6, '0'), "
                                           "'Articolo numero ' || lpad(i::text, 6, '0'), "
                                           "'99' || lpad(i::text, 11, '0'), "
                                           "CASE WHEN i % 10 = 0 THEN 'S' ELSE 'N' END "
                                           "FROM generate_series(1, %1) AS i")
                                .arg(NumeroArticoli));
            // ANALYZE refreshes the planner statistics after the bulk insert, because the plans
            // checked later are chosen from them.
            gc()->EseguiSql(conn(), QStringLiteral("ANALYZE Articoli"));
            // The return keeps the SQLite statement below from running on PostgreSQL.
            return;
        }
        // SQLite counts 1..N with a recursive CTE and pads by keeping the last characters: '00000'
        // || 42 is '0000042', and substr(..., -6) gives '000042'.
        gc()->EseguiSql(conn(),
                        QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, BarCode, Inattivo) "
                                       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                       "SELECT 'ART' || substr('00000' || i, -6), "
                                       "'Articolo numero ' || substr('00000' || i, -6), "
                                       "'99' || substr('0000000000' || i, -11), "
                                       "CASE WHEN i % 10 = 0 THEN 'S' ELSE 'N' END FROM n")
                            .arg(NumeroArticoli));
    }

    AiutoDati::Sorgente articoli() const
    {
        // The source is built from the key definition that the look-up window itself uses for
        // articles.
        return AiutoDati::Sorgente(gc(), conn(), *AiutoChiavi::Trova(QStringLiteral("Articolo")));
    }

    // The plan lines of a statement (EXPLAIN QUERY PLAN on SQLite, EXPLAIN
    // on PostgreSQL).
    QStringList piano(const AiutoDati::Sql& sql) const
    {
        // The same statement is prefixed with the engine's own plan command, and the same
        // parameters are bound, so the plan is the one the real query gets.
        QSqlQuery q = gc()->Esegui(conn(), (postgres() ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN "))
                                               + sql.testo,
                                   sql.parametri);
        QStringList righe;
        while (q.next())
            righe << q.value(postgres() ? 0 : 3).toString();
        return righe;
    }

    // A read of every row of the table.
    static bool scansioneCompleta(const QStringList& piano)
    {
        // The match is anchored at the end, so "SCAN Articoli USING INDEX ..." is an index walk
        // and does not count. The check is case-insensitive because PostgreSQL prints the table
        // name in lower case, optionally after "->" or as a Parallel scan.
        static const QRegularExpression re(
            QStringLiteral("^(SCAN (TABLE )?Articoli$|(->\\s*)?(Parallel )?Seq Scan on articoli)"),
            QRegularExpression::CaseInsensitiveOption);
        for (const QString& r : piano)
            if (re.match(r.trimmed()).hasMatch())
                return true;
        return false;
    }
    // A sort of every row before the first is given (an incremental sort of
    // the rows that tie on an indexed column is not one).
    static bool ordinamentoCompleto(const QStringList& piano)
    {
        // Only a line that begins with "Sort (" counts, so "Incremental Sort (" is not taken.
        // SQLite's "TEMP B-TREE FOR RIGHT PART OF ORDER BY" also lacks the searched phrase.
        static const QRegularExpression re(QStringLiteral("^(->\\s*)?Sort\\s+\\("));
        for (const QString& r : piano)
            if (r.contains(QStringLiteral("TEMP B-TREE FOR ORDER BY")) || re.match(r.trimmed()).hasMatch())
                return true;
        return false;
    }
};

TEST_P(LookupPaginazione, LaListaLeggeUnaPaginaAllaVolta)
{
    const auto s = articoli();
    AiutoModello m(s, s.ColonneLista({}), AiutoDati::Contesto{});
    m.Cerca(AiutoDati::Ricerca::Codice, 1, QString());
    EXPECT_EQ(m.rowCount(), AiutoModello::RighePagina);
    EXPECT_EQ(m.PagineLette(), 1);
    EXPECT_TRUE(m.canFetchMore(QModelIndex()));
    m.fetchMore(QModelIndex());
    EXPECT_EQ(m.rowCount(), 2 * AiutoModello::RighePagina);
    // Row 0 is ART000001, so row RighePagina being ART000101 also fixes a page at 100 rows.
    EXPECT_EQ(m.Codice(AiutoModello::RighePagina), QStringLiteral("ART000101"));

    struct Caso {
        AiutoDati::Ricerca ricerca;
        const char* testo;
        bool soloAttivi;
        int righe;
        // The expected first code is empty when no row comes back.
        const char* primo;
    } casi[] = {
        {AiutoDati::Ricerca::Codice, "art0500", false, 100, "ART050000"},
        {AiutoDati::Ricerca::Codice, "ART00001", false, 10, "ART000010"},
        {AiutoDati::Ricerca::Codice, "ART00001", true, 9, "ART000011"},
        {AiutoDati::Ricerca::Descrizione, "articolo numero 09999", false, 10, "ART099990"},
        {AiutoDati::Ricerca::Codice, "NESSUNO", false, 0, ""},
    };
    for (const auto& c : casi) {
        AiutoDati::Contesto contesto;
        if (c.soloAttivi)
            contesto.condizione = AziendaUtil::CondizioneArticoliAttivi();
        AiutoModello cerca(s, s.ColonneLista({}), contesto);
        cerca.Cerca(c.ricerca, 1, QString::fromUtf8(c.testo));
        while (cerca.canFetchMore(QModelIndex()))
            cerca.fetchMore(QModelIndex());
        EXPECT_EQ(cerca.rowCount(), c.righe) << c.testo;
        EXPECT_EQ(cerca.Codice(0), QString::fromUtf8(c.primo)) << c.testo;
        // Each case fits in one page, so at most one more read is needed to learn that the list
        // has ended.
        EXPECT_LE(cerca.PagineLette(), 2) << c.testo;
    }
}

TEST_P(LookupPaginazione, OgniInterrogazioneUsaUnIndice)
{
    const auto s = articoli();
    const auto colonne = s.ColonneLista({});
    AiutoDati::Contesto attivi;
    attivi.condizione = AziendaUtil::CondizioneArticoliAttivi();
    AiutoDati::Contesto barre;
    barre.codiceBarre = true;
    const auto sCod = AiutoDati::Sorgente(gc(), conn(), *AiutoChiavi::Trova(QStringLiteral("ArticoloCod")));

    // The barcode 9900000000123 belongs to article 123, so a decode by barcode must also use an
    // index.
    const QList<std::pair<const char*, AiutoDati::Sql>> decodifiche = {
        {"codice", s.SqlDecodifica({QStringLiteral("ART000123")}, AiutoDati::Contesto{}, {})},
        {"codice attivo", s.SqlDecodifica({QStringLiteral("ART000123")}, attivi, {QStringLiteral("Articoli.Sconto")})},
        {"codice a barre", sCod.SqlDecodifica({QStringLiteral("9900000000123")}, barre, {})},
    };
    for (const auto& [nome, sql] : decodifiche)
        EXPECT_FALSE(scansioneCompleta(piano(sql))) << nome << ": " << piano(sql).join(" | ").toStdString();

    const QList<std::pair<const char*, AiutoDati::Sql>> pagine = {
        {"tutti per codice", s.SqlPagina(colonne, AiutoDati::Ricerca::Codice, 1, QString(), {}, 0, 100)},
        {"pagina lontana", s.SqlPagina(colonne, AiutoDati::Ricerca::Codice, 1, QString(), {}, 50000, 100)},
        {"prefisso del codice", s.SqlPagina(colonne, AiutoDati::Ricerca::Codice, 1, QStringLiteral("ART05"), attivi, 0, 100)},
        {"tutti per descrizione", s.SqlPagina(colonne, AiutoDati::Ricerca::Descrizione, 1, QString(), {}, 0, 100)},
        {"prefisso della descrizione",
         s.SqlPagina(colonne, AiutoDati::Ricerca::Descrizione, 1, QStringLiteral("Articolo numero 05"), attivi, 0, 100)},
    };
    for (const auto& [nome, sql] : pagine) {
        const QStringList p = piano(sql);
        EXPECT_FALSE(scansioneCompleta(p)) << nome << ": " << p.join(" | ").toStdString();
        EXPECT_FALSE(ordinamentoCompleto(p)) << nome << ": " << p.join(" | ").toStdString();
    }
    // The check sees a search on a column without an index (the unit of
    // sale, column 3) for what it is.
    const QStringList senzaIndice =
        piano(s.SqlPagina(colonne, AiutoDati::Ricerca::Colonna, 3, QStringLiteral("PZ"), {}, 0, 100));
    EXPECT_TRUE(scansioneCompleta(senzaIndice) || ordinamentoCompleto(senzaIndice))
        << senzaIndice.join(" | ").toStdString();
}

TEST_P(LookupPaginazione, LaFinestraSiApreConLaPrimaPaginaESiStringeMentreSiScrive)
{
    QLineEdit c;
    QLabel d;
    int dopoLaRicerca = 0;
    // The look-up call is modal, so the typing happens in the helper's timer while the window is
    // open.
    Risponditore prova([&](frmAiuto& f) {
        // Typing this prefix narrows the list to ART099990..ART099999, which is 10 rows.
        QTest::keyClicks(f.txtCerca, QStringLiteral("ART09999"));
        dopoLaRicerca = f.Modello()->rowCount();
        QTest::keyClick(f.txtCerca, Qt::Key_End);
        QTest::keyClick(f.txtCerca, Qt::Key_Down);
        QTest::keyClick(f.txtCerca, Qt::Key_Return);
    });
    EXPECT_EQ(AziendaUtil::HelpRicerca(QStringLiteral("Articolo"), &c, &d, 113).toInt(), frmAiuto::Scelto);
    // When it opened, the window held exactly one page.
    EXPECT_EQ(prova.righe.value(0), AiutoModello::RighePagina);
    EXPECT_EQ(dopoLaRicerca, 10);
    // The choice writes the code into the line edit and the description into the label.
    EXPECT_EQ(c.text(), QStringLiteral("ART099991"));
    EXPECT_EQ(d.text(), QStringLiteral("Articolo numero 099991"));

    // The decoding of one of them, found at once.
    c.setText(QStringLiteral("art077777"));
    EXPECT_EQ(AziendaUtil::DecodCodice(QStringLiteral("Articolo"), &c, &d), -1);
    EXPECT_EQ(d.text(), QStringLiteral("Articolo numero 077777"));
}

PAKREL_SU_ENTRAMBI_I_MOTORI(LookupPaginazione);

} // namespace
