// Transactions, and what a second terminal sees: nested commit and roll
// back, the scope guard, a duplicate key (3022), a row held by another
// terminal (3260) and a row changed by another terminal (3197), on SQLite
// and on PostgreSQL.
#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "platform/recdat.h"
#include "platform/transazioni.h"
#include "runtime/stato.h"
#include "runtime/utilprg_trans.h"
#include "support/db_fixture.h"

#include <stdexcept>

using testsupport::DbTest;

namespace {

class TransTest : public DbTest {
protected:
    int contaLock() const { return gc()->LeggiValore(conn(), "Select count(*) from LockGest where Tipo = 'O'").toInt(); }
    void blocca(int numero) const
    {
        gc()->EseguiSql(conn(), QStringLiteral("Insert into LockGest (Tipo, Anno, NumReg, Utente) values ('O', 2026, %1, "
                                               "'Rossi')")
                                    .arg(numero));
    }
};

template <typename F>
int numeroErrore(F&& operazione)
{
    try {
        operazione();
    } catch (const ErroreDb& e) {
        return e.numero();
    }
    return 0;
}

TEST_P(TransTest, NestedLevelsCommitAndRollBackOnTheirOwn)
{
    utilprg::InizioTrans();
    blocca(1);
    utilprg::InizioTrans();
    blocca(2);
    utilprg::AnnullaTrans(); // undoes only the inner work
    EXPECT_EQ(gc()->LivelloTrans(conn()), 1);
    utilprg::InizioTrans();
    blocca(3);
    utilprg::FineTrans(); // kept for the outer level
    EXPECT_EQ(contaLock(), 2);
    utilprg::FineTrans();
    EXPECT_EQ(gc()->LivelloTrans(conn()), 0);
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select sum(NumReg) from LockGest where Tipo = 'O'").toInt(), 4);

    utilprg::InizioTrans();
    utilprg::InizioTrans();
    blocca(4);
    utilprg::FineTrans();
    utilprg::AnnullaTrans(); // the outer rollback takes the committed inner work too
    EXPECT_EQ(contaLock(), 2);

    EXPECT_EQ(numeroErrore([] { utilprg::FineTrans(); }), ErroriDb::TransNonIniziata);
    EXPECT_EQ(numeroErrore([] { utilprg::AnnullaTrans(); }), 0) << "nothing open: nothing to undo";
}

TEST_P(TransTest, TheGuardRollsBackOnEveryEarlyExit)
{
    auto lavoro = [&](int numero, bool fallisci) {
        utilprg::GuardiaTrans trans;
        blocca(numero);
        if (fallisci)
            throw std::runtime_error("interrotto");
        trans.Conferma();
    };
    EXPECT_THROW(lavoro(1, true), std::runtime_error);
    EXPECT_EQ(gc()->LivelloTrans(conn()), 0);
    EXPECT_EQ(contaLock(), 0);
    lavoro(2, false);
    EXPECT_EQ(contaLock(), 1);
    {
        utilprg::GuardiaTrans trans;
        blocca(3);
    } // no Conferma: the work goes
    EXPECT_EQ(contaLock(), 1);

    // A duplicate inside a transaction is refused alone: the transaction goes
    // on (the new-number retry of an order relies on it).
    utilprg::GuardiaTrans trans;
    EXPECT_EQ(numeroErrore([&] { blocca(2); }), ErroriDb::ChiaveDuplicata);
    blocca(4);
    trans.Conferma();
    EXPECT_EQ(contaLock(), 2);
}

TEST_P(TransTest, DuplicateKeyIs3022ThroughEveryPath)
{
    RecDat rd;
    QString k;
    rd.ApriRs(gc(), conn(), k, "Select * from LockGest where Anno = -1", false, 2);
    rd.Nuovo(k);
    rd.ScriviCampo(k, "Tipo", "f"); // codes compare without regard to case
    rd.ScriviCampo(k, "Anno", 2026);
    rd.ScriviCampo(k, "NumReg", 1);
    try {
        rd.Aggiorna(k);
        FAIL() << "the demo company already locks F 2026/1";
    } catch (const ErroreDb& e) {
        EXPECT_EQ(e.numero(), ErroriDb::ChiaveDuplicata);
        EXPECT_FALSE(e.descrizione().isEmpty());
    }
    EXPECT_TRUE(rd.InModifica(k)) << "the refused row stays pending until cancelled";
    rd.AnnullaModifica(k);
    EXPECT_EQ(numeroErrore([&] {
                  gc()->EseguiSql(conn(), "Insert into PakrelTest (Anno, NumRif) values (2026, 1)");
              }),
              ErroriDb::ChiaveDuplicata);
}

TEST_P(TransTest, ARowHeldByAnotherTerminalIs3260ThenChangedIs3197)
{
    GestConn secondo;
    const QString c2 = db().ApriAltraConnessione(secondo);
    gc()->ScriviPar(conn() + ":AttesaBlocco", GestConn::TipoParametro, 300);

    const QString sql = "Select * from ArticoliProg where Anno = 2026 and Magazzino = '01' and Articolo = 'VITI-M6' "
                        "and Livello1 = '~ç~' and Livello2 = '~ç~'";
    RecDat rd;
    QString k;
    rd.ApriRs(gc(), conn(), k, sql, false, 2);
    ASSERT_EQ(rd.NumRec(k), 1);
    const Importo prima = rd.LeggiImporto(k, "QtaImpCli");

    // The other terminal changes the row inside a transaction it keeps open.
    secondo.IniziaTrans(c2);
    secondo.EseguiSql(c2, "Update ArticoliProg set QtaImpCli = QtaImpCli + 5 where Anno = 2026 and Magazzino = '01' "
                          "and Articolo = 'VITI-M6'");
    rd.Modifica(k);
    rd.ScriviCampo(k, "QtaImpCli", prima + Importo::daIntero(1));
    EXPECT_EQ(numeroErrore([&] { rd.Aggiorna(k); }), ErroriDb::BloccatoDaAltri);
    rd.AnnullaModifica(k);

    // Once it commits, the value this recordset read is stale.
    secondo.ConfermaTrans(c2);
    rd.Modifica(k);
    rd.ScriviCampo(k, "QtaImpCli", prima + Importo::daIntero(1));
    EXPECT_EQ(numeroErrore([&] { rd.Aggiorna(k); }), ErroriDb::ModificatoDaAltri);
    rd.AnnullaModifica(k);

    // A retry reads again and keeps both changes.
    rd.ApriRs(gc(), conn(), k, sql, false, 2);
    rd.Modifica(k);
    rd.ScriviCampo(k, "QtaImpCli", rd.LeggiImporto(k, "QtaImpCli") + Importo::daIntero(1));
    rd.Aggiorna(k);
    EXPECT_EQ(rd.LeggiImporto(k, "QtaImpCli"), prima + Importo::daIntero(6));
}

TEST_P(TransTest, AWriterWaitsForTheOtherTerminalsTransaction)
{
    // Two terminals both inside a transaction: the second begin (SQLite) or
    // the second write (PostgreSQL) fails with 3260 after the wait instead of
    // hanging or deadlocking, and the first terminal's work is unharmed.
    GestConn secondo;
    const QString c2 = db().ApriAltraConnessione(secondo);
    secondo.ScriviPar(c2 + ":AttesaBlocco", GestConn::TipoParametro, 300);
    utilprg::GuardiaTrans trans;
    blocca(7);
    const int numero = numeroErrore([&] {
        utilprg::GuardiaTrans altra(&secondo, c2);
        secondo.EseguiSql(c2, "Insert into LockGest (Tipo, Anno, NumReg, Utente) values ('O', 2026, 7, 'Verdi')");
        altra.Conferma();
    });
    EXPECT_EQ(numero, ErroriDb::BloccatoDaAltri);
    trans.Conferma();
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select Utente from LockGest where Tipo = 'O' and NumReg = 7").toString(),
              "Rossi");
}

TEST_P(TransTest, UtilGlobTransactionsNameTheirConnection)
{
    GestConn secondo;
    const QString c2 = db().ApriAltraConnessione(secondo);
    UtilGlob::TransInizia(0, true, &secondo, c2);
    EXPECT_EQ(secondo.LivelloTrans(c2), 1);
    EXPECT_EQ(gc()->LivelloTrans(conn()), 0);
    UtilGlob::TransAnnulla(0, true, &secondo, c2);
    EXPECT_EQ(secondo.LivelloTrans(c2), 0);
    // The company connection of the module state is the default.
    UtilGlob::TransInizia();
    EXPECT_EQ(gc()->LivelloTrans(mainPakrel::gsNomeConn), 1);
    UtilGlob::TransConferma();
    EXPECT_EQ(gc()->LivelloTrans(conn()), 0);
}

TEST_P(TransTest, ServerTransactionsReadOnlyCommittedRows)
{
    if (!postgres()) {
        EXPECT_FALSE(gc()->LeggiPar(conn() + ":DbTipoSql").toBool()) << "a database file is not a server";
        return;
    }
    EXPECT_TRUE(gc()->LeggiPar(conn() + ":DbTipoSql").toBool());
    utilprg::GuardiaTrans trans;
    EXPECT_EQ(gc()->LeggiValore(conn(), "SHOW transaction_isolation").toString(), "read committed");
    // What another terminal has not committed yet is not seen.
    GestConn secondo;
    const QString c2 = db().ApriAltraConnessione(secondo);
    secondo.IniziaTrans(c2);
    secondo.EseguiSql(c2, "Update ArticoliProg set QtaImpCli = QtaImpCli + 1000 where Articolo = 'VITI-M6'");
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select sum(QtaImpCli) from ArticoliProg where Articolo = 'VITI-M6'").toInt(),
              1000);
    secondo.AnnullaTrans(c2);
    trans.Conferma();
    EXPECT_EQ(gc()->LeggiValore(conn(), "SHOW transaction_isolation").toString(), "read committed");
}

PAKREL_SU_ENTRAMBI_I_MOTORI(TransTest);

} // namespace
