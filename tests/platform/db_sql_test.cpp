// The reading of SELECT statements behind "Table.Column" names and
// updatable recordsets: select lists and FROM clauses as the program writes
// them (Jet-style parenthesised joins, aliases with and without AS, quoted
// names, subqueries).
#include "platform/recdat_sql.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// One statement and its expected parse, written in the text form produced by descriviVoci and
// descriviTabelle. An empty voci means analizza must reject the statement.
struct Caso {
    const char* sql;
    const char* voci;   // kind:qualifier.column>alias, joined by " | "
    const char* tabelle; // name>alias, joined by " | "
    bool unaTabella;
};

// Kinds print as * for a bare star, T* for a qualified star, C for a column and E for any other
// expression. For example, "a.Descrizione AS D" gives "C:a.Descrizione>D" and "Count(*) quanti"
// gives "E:.>quanti", because an expression has an empty qualifier and column.
QString descriviVoci(const RecDatSql::Analisi& a)
{
    QStringList parti;
    for (const auto& v : a.voci) {
        const char* tipo = v.tipo == RecDatSql::Voce::Stella           ? "*"
                           : v.tipo == RecDatSql::Voce::StellaTabella ? "T*"
                           : v.tipo == RecDatSql::Voce::Colonna       ? "C"
                                                                       : "E";
        QString p = QString::fromLatin1(tipo) + QLatin1Char(':') + v.qualificatore + QLatin1Char('.') + v.colonna;
        if (!v.alias.isEmpty())
            p += QLatin1Char('>') + v.alias;
        parti << p;
    }
    return parti.join(QStringLiteral(" | "));
}

QString descriviTabelle(const RecDatSql::Analisi& a)
{
    QStringList parti;
    for (const auto& t : a.tabelle)
        parti << (t.derivata ? QStringLiteral("(sub)") : t.nome) + (t.alias.isEmpty() ? QString() : ">" + t.alias);
    return parti.join(QStringLiteral(" | "));
}

TEST(RecDatSqlTest, SelectListsAndFromClausesAreRead)
{
    // The cases include commas inside strings, calls and comments that must not split the list,
    // nested parenthesised joins, bracketed and quoted names, and one Update that must be refused.
    const Caso casi[] = {
        {"Select * from LockGest Where Tipo = 'O'", "*:.", "LockGest", true},
        {"select top 1 numrif from PakrelTest where anno = 2026 order by numrif DESC", "C:.numrif", "PakrelTest",
         true},
        {"Select PakrelTest.*, PianoConti.Descrizione From PakrelTest Left Join PianoConti On PakrelTest.GruppoCli = "
         "PianoConti.Gruppo",
         "T*:PakrelTest. | C:PianoConti.Descrizione", "PakrelTest | PianoConti", false},
        {"SELECT a.Descrizione AS D, g.Descrizione, Count(*) quanti FROM Articoli a, LivGruppi AS g GROUP BY 1, 2",
         "C:a.Descrizione>D | C:g.Descrizione | E:.>quanti", "Articoli>a | LivGruppi>g", false},
        {"Select Articoli.Articolo, LivGruppi_1.Descrizione From ((Articoli Left Join LivGruppi As LivGruppi_1 On "
         "Articoli.LivGruppo1 = LivGruppi_1.LivGruppo) Left Join LivGruppi LivGruppi_2 On (Articoli.LivGruppo2 = "
         "LivGruppi_2.LivGruppo and left(Articoli.Articolo, 2) = 'AB'))",
         "C:Articoli.Articolo | C:LivGruppi_1.Descrizione",
         "Articoli | LivGruppi>LivGruppi_1 | LivGruppi>LivGruppi_2", false},
        {"Select iif(a = 1, 'x, y', b) As Esito, [Nome Strano], \"0_TrubalOrd\".Riga from \"0_TrubalOrd\"",
         "E:.>Esito | C:.Nome Strano | C:0_TrubalOrd.Riga", "0_TrubalOrd", true},
        {"Select x.* from (Select Anno, sum(TotDocum) As Totale from PakrelTest group by Anno) x",
         "T*:x.", "(sub)>x", false},
        {"Select distinct Livello from LivComp -- commento, con virgola\n where LivGruppo = 'TAGLIE'", "C:.Livello",
         "LivComp", true},
        {"Select CASE WHEN Stato Is Null THEN 'A' ELSE Stato END From PakrelTest", "E:.", "PakrelTest", true},
        {"Update LockGest set Stato = '7'", "", "", false},
    };
    for (const Caso& c : casi) {
        const RecDatSql::Analisi a = RecDatSql::analizza(QString::fromUtf8(c.sql));
        // For a rejected statement only ok is checked; the other fields are not compared.
        if (QLatin1String(c.voci).isEmpty()) {
            EXPECT_FALSE(a.ok) << c.sql;
            continue;
        }
        ASSERT_TRUE(a.ok) << c.sql;
        EXPECT_EQ(descriviVoci(a), QString::fromUtf8(c.voci)) << c.sql;
        EXPECT_EQ(descriviTabelle(a), QString::fromUtf8(c.tabelle)) << c.sql;
        // unaTabella is true only for a single plain table. Joins, comma lists and a subquery in
        // FROM give false.
        EXPECT_EQ(a.unaTabella, c.unaTabella) << c.sql;
    }
}

} // namespace
