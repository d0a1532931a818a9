// The account look-up on the demo company: a description search looks at
// the description the list shows (the company name of a customer, the
// description of a general account, which has no company name), and the
// account-kind filters the windows pass hold the list to the right accounts.

#include "lookup_prova.h"

#include "services/frmaiuto.h"

#include <gtest/gtest.h>

namespace {

class LookupConti : public lookupprova::LookupDb {
protected:
    // The codes of the accounts found, in the order of the list.
    QStringList trova(AiutoDati::Ricerca ricerca, const QString& testo, const QVariant& filtro) const
    {
        const auto s = lib->Sorgente(QStringLiteral("Conto"));
        EXPECT_TRUE(s.has_value());
        if (!s)
            return {};
        const AiutoDati::Contesto contesto = lib->Contesto(s->chiave(), filtro, QString());
        QStringList codici;
        for (const QVariantList& r : s->Pagina({}, ricerca, 1, testo, contesto, 0, 100))
            codici << s->CodiceTesto(r.mid(0, 3));
        return codici;
    }
};

TEST_P(LookupConti, LaDescrizioneCercataEQuellaCheLaListaMostra)
{
    using R = AiutoDati::Ricerca;
    struct Caso { R ricerca; const char* testo; const char* filtro; const char* attesi; };
    const QList<Caso> casi = {
        // General accounts have no company name: found by their description.
        {R::Descrizione, "ricavi", "1", "07010002 07010001"},
        {R::Descrizione, "RIMBORSI E ADDEBITI (000", "1", "07050001 07050002 07050003 07050004 07050009"},
        {R::Contiene, "prestazioni", "1", "07010002"},
        {R::Contiene, "servizi ricavi", "", "07010002"},
        // Customers by their company name, as before.
        {R::Descrizione, "ferramenta", "3", "01050001"},
        {R::Contiene, "dell", "3", "01050001 01050007"},
        // Every kind together, ordered by the description shown.
        {R::Descrizione, "", "", "01050003 01050005 01050006 01050002 01050001 02100001 01050007 07010002 07010001 "
                                 "07050001 07050002 07050003 07050004 07050009 01050004"},
    };
    for (const Caso& c : casi)
        EXPECT_EQ(trova(c.ricerca, QString::fromUtf8(c.testo), QString::fromUtf8(c.filtro))
                      .join(QLatin1Char(' '))
                      .toStdString(),
                  c.attesi)
            << c.testo;
}

TEST_P(LookupConti, FiltroDelTipoDiConto)
{
    const auto codici = [this](const QVariant& filtro) {
        return trova(AiutoDati::Ricerca::Codice, QString(), filtro).join(QLatin1Char(' ')).toStdString();
    };
    const std::string clienti = "01050001 01050002 01050003 01050004 01050005 01050006 01050007";
    const std::string generali = "07010001 07010002 07050001 07050002 07050003 07050004 07050009";
    const std::string tutti = clienti + " 02100001 " + generali;
    EXPECT_EQ(codici(QStringLiteral("3")), clienti);
    EXPECT_EQ(codici(QStringLiteral("c")), clienti);
    EXPECT_EQ(codici(QStringLiteral("-3")), clienti);
    EXPECT_EQ(codici(QStringLiteral("1")), generali);
    EXPECT_EQ(codici(QStringLiteral("2")), "02100001");
    EXPECT_EQ(codici(0), tutti);
    EXPECT_EQ(codici(QStringLiteral("-4")), tutti);
    // The customer e-mail look-up passes "x1": the customers with their
    // addresses must be there, not the general accounts alone.
    EXPECT_EQ(codici(QStringLiteral("x1")), tutti);
    EXPECT_EQ(codici(QStringLiteral("X3")), tutti);
}

TEST_P(LookupConti, UnaDataDiUnaColonnaPersonaleSiLeggeAllItaliana)
{
    // The closing date of a customer, a column of the user's own list: the
    // same "dd/mm/yyyy" on both engines (SQLite keeps a date as ISO text).
    const auto s = lib->Sorgente(QStringLiteral("Conto"));
    ASSERT_TRUE(s.has_value());
    const auto colonne = s->ColonneLista(AiutoCampi::Analizza(QStringLiteral(",DataChiu as Chiuso")).voci);
    AiutoModello m(*s, colonne, lib->Contesto(s->chiave(), QStringLiteral("3"), QString()));
    m.Cerca(AiutoDati::Ricerca::Codice, 1, QStringLiteral("01050007"));
    ASSERT_EQ(m.rowCount(), 1);
    int colonna = -1;
    for (int i = 0; i < m.ColonneViste().size(); ++i)
        if (m.ColonneViste()[i].nome == QStringLiteral("Chiuso"))
            colonna = i;
    ASSERT_GE(colonna, 0);
    EXPECT_EQ(m.data(m.index(0, colonna)).toString().toStdString(), "31/12/2024");
}

PAKREL_SU_ENTRAMBI_I_MOTORI(LookupConti);

} // namespace
