// The promotion notice, read from promotion rows of a real company database.
#include "services/controllodata.h"

#include "platform/gestconn.h"
#include "platform/recdat.h"
#include "services/frmmsgcom.h"
#include "support/db_fixture.h"

#include <gtest/gtest.h>

namespace {

class PromozioneTest : public testsupport::DbTest {
protected:
    // The promotion rows read below are the ones this test inserts, one for each article.
    bool conDemo() const override { return false; }
};

TEST_P(PromozioneTest, NoticeOnlyWhenThePromotionAsksForIt)
{
    struct Caso {
        const char* articolo;
        QVariant messProm;
        bool avviso;
    };
    // Only an "s" in MessProm asks for the notice, whatever its case; "N", an empty text and a
    // null value give none.
    const Caso casi[] = {
        {"A1", QStringLiteral("s"), true},
        {"A2", QStringLiteral("S"), true},
        {"A3", QStringLiteral("N"), false},
        {"A4", QString(), false},
        {"A5", QVariant(), false},
    };
    // Every row has the same price list and start date. The description ends with the article
    // code, so each notice can be matched to its own row.
    for (const Caso& c : casi)
        gc()->EseguiSqlPar(conn(),
                           QStringLiteral("Insert into ArtLisPromozioni (Articolo, Listino, Livello1, Livello2,"
                                          " DataInizioProm, MessProm, Descrizione) Values (?, 'L1', '~ç~', '~ç~', ?, ?, ?)"),
                           {QString::fromUtf8(c.articolo), QDate(2024, 1, 1), c.messProm,
                            QStringLiteral("Sottocosto d'estate ") + QString::fromUtf8(c.articolo)});

    RecDat rd;
    for (const Caso& c : casi) {
        QString chiave;
        rd.ApriRsPar(gc(), conn(), chiave, QStringLiteral("Select * from ArtLisPromozioni Where Articolo = ?"),
                     {QString::fromUtf8(c.articolo)});
        // A new automatic answer for each article collects only the texts shown for that article,
        // with no window opened.
        frmMsgCom::RispostaAutomatica ok(1);
        AziendaUtil::AvvisoPromozione(rd, chiave);
        if (c.avviso) {
            ASSERT_EQ(ok.Testi().size(), 1) << c.articolo;
            EXPECT_EQ(ok.Testi().at(0), QStringLiteral("Articolo con prezzo in promozione: \r\nSottocosto d'estate ") +
                                            QString::fromUtf8(c.articolo));
        } else {
            EXPECT_TRUE(ok.Testi().isEmpty()) << c.articolo;
        }
        // The record set is closed by the key that ApriRsPar returned, before the same RecDat
        // opens the next article.
        rd.ChiudiRs(chiave);
    }
}

PAKREL_SU_ENTRAMBI_I_MOTORI(PromozioneTest);

} // namespace
