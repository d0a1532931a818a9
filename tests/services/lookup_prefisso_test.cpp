// The incremental search of the look-up finds a typed prefix whatever its
// case, on both engines: text columns compare without regard to case, so the
// end of the prefix range must be taken where the engine folds letters, not
// from the text as typed ("Z" + 1 is "[", which folds below every letter).

#include "lookup_prova.h"

#include <gtest/gtest.h>

namespace {

class LookupPrefisso : public lookupprova::LookupDb {
protected:
    void SetUp() override
    {
        LookupDb::SetUp();
        if (IsSkipped())
            return;
        const QList<QStringList> righe = {
            {QStringLiteral("XQAZ01"), QStringLiteral("Xq azalea")},
            {QStringLiteral("XQAZUR"), QStringLiteral("Xq verniz")},
            {QStringLiteral("XQB_01"), QStringLiteral("Xq bullone")},
            {QStringLiteral("XQZA01"), QStringLiteral("Xqz uno")},
            {QStringLiteral("XQZA02"), QStringLiteral("Xqz due")},
            {QStringLiteral("xqzz01"), QStringLiteral("xqzz zoccolo")},
        };
        for (const QStringList& r : righe)
            gc()->EseguiSqlPar(conn(),
                               QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES (?, ?, 'N')"),
                               {r[0], r[1]});
    }

    QStringList trova(AiutoDati::Ricerca ricerca, const QString& testo) const
    {
        const AiutoDati::Sorgente s(gc(), conn(), *AiutoChiavi::Trova(QStringLiteral("Articolo")));
        QStringList codici;
        for (const QVariantList& r : s.Pagina({}, ricerca, 1, testo, AiutoDati::Contesto{}, 0, 100))
            codici << r.value(0).toString().trimmed();
        return codici;
    }
};

TEST_P(LookupPrefisso, UnPrefissoSiTrovaInOgniMaiuscolaOMinuscola)
{
    using R = AiutoDati::Ricerca;
    struct Caso { R ricerca; const char* testo; const char* attesi; };
    const QList<Caso> casi = {
        {R::Codice, "XQZ", "XQZA01 XQZA02 xqzz01"},
        {R::Codice, "xqz", "XQZA01 XQZA02 xqzz01"},
        {R::Codice, "XQZZ", "xqzz01"},
        {R::Codice, "XQAZ", "XQAZ01 XQAZUR"},
        {R::Codice, "xqaz", "XQAZ01 XQAZUR"},
        {R::Codice, "XQB_", "XQB_01"},
        {R::Codice, "xqza0", "XQZA01 XQZA02"},
        {R::Descrizione, "XQZ", "XQZA02 XQZA01 xqzz01"},
        {R::Descrizione, "xqz d", "XQZA02"},
        {R::Descrizione, "XQ VERNIZ", "XQAZUR"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(trova(c.ricerca, QString::fromUtf8(c.testo)).join(QLatin1Char(' ')).toStdString(), c.attesi)
            << c.testo;
}

// A database whose texts sort by a language's rules (an Italian server
// installed with its own locale) puts punctuation before digits and
// letters: the end of a prefix range must still lie after every text that
// begins with the prefix ("xqz" + 1 would be "xq{", before "xqz uno").
TEST_P(LookupPrefisso, UnPrefissoSiTrovaAncheConLOrdinamentoItaliano)
{
    if (!postgres())
        GTEST_SKIP() << "the order of a language is a PostgreSQL collation";
    if (gc()->LeggiValore(conn(), QStringLiteral("SELECT COUNT(*) FROM pg_collation WHERE collname = 'it-IT-x-icu'"))
            .toInt()
        == 0)
        GTEST_SKIP() << "no ICU collation on this server";
    gc()->EseguiSql(conn(), QStringLiteral("ALTER TABLE Articoli ALTER COLUMN Descrizione TYPE CITEXT COLLATE \"it-IT-x-icu\""));
    gc()->EseguiSqlPar(conn(),
                       QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES (?, ?, 'N')"),
                       {QStringLiteral("XQ0999"), QStringLiteral("Xq 0999 viti")});
    using R = AiutoDati::Ricerca;
    struct Caso { const char* testo; const char* attesi; };
    const QList<Caso> casi = {
        {"XQZ", "XQZA02 XQZA01 xqzz01"},
        {"xqz", "XQZA02 XQZA01 xqzz01"},
        {"Xq 09", "XQ0999"},
        {"xq 0999 viti", "XQ0999"},
        {"xq a", "XQAZ01"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(trova(R::Descrizione, QString::fromUtf8(c.testo)).join(QLatin1Char(' ')).toStdString(), c.attesi)
            << c.testo;
}

// Words anywhere in the description (F4) are found with their accented
// letters, on SQLite too, where UPPER folds only the letters of ASCII: the
// typed word and the description go through the same folding.
TEST_P(LookupPrefisso, LeParoleConLettereAccentateSiTrovano)
{
    for (const auto& [codice, descrizione] : {std::pair{"XQCAF1", "Xq caffè in grani"},
                                              std::pair{"XQCAF2", "Xq qualità extra, caffè macinato"},
                                              std::pair{"XQCIT1", "Xq città"}})
        gc()->EseguiSqlPar(conn(),
                           QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES (?, ?, 'N')"),
                           {QString::fromUtf8(codice), QString::fromUtf8(descrizione)});
    using R = AiutoDati::Ricerca;
    struct Caso { const char* testo; const char* attesi; };
    const QList<Caso> casi = {
        {"caffè", "XQCAF1 XQCAF2"},
        {"Caffè GRANI", "XQCAF1"},
        {"qualità", "XQCAF2"},
        {"CITTà", "XQCIT1"},
        {"100%", ""},
        {"xq_c", ""},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(trova(R::Contiene, QString::fromUtf8(c.testo)).join(QLatin1Char(' ')).toStdString(), c.attesi)
            << c.testo;
}

PAKREL_SU_ENTRAMBI_I_MOTORI(LookupPrefisso);

} // namespace
