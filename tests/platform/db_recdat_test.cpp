// The recordset manager on a real company database, on SQLite and on
// PostgreSQL: reading by key, "Table.Column" in joins, Null against empty,
// writing, adding and deleting rows, copies, and the grid model.
#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "platform/recdat.h"
#include "platform/recdat_modello.h"
#include "support/db_fixture.h"

#include <QPointer>

using testsupport::DbTest;

namespace {

// Each TEST_P below runs once for each parameter of DbTest. gc() and conn() come from the fixture
// and reach the demo company database.
class RecDatTest : public DbTest {};

TEST_P(RecDatTest, ReadingLoopVisitsEveryRowInOrder)
{
    RecDat rd;
    QString k;
    // k starts empty: ApriRs fills it with a new key and also returns that key.
    const QString chiave = rd.ApriRs(gc(), conn(), k,
                                     "Select * from PianoConti where Gruppo = '01' and Mastro = '05' order by Conto",
                                     false, RecDat::TipoSolaLettura);
    EXPECT_EQ(chiave, k);
    ASSERT_FALSE(rd.RsVuoto(k));
    EXPECT_EQ(rd.NumRec(k), 7);
    EXPECT_EQ(rd.PosAss(k), 0);
    QStringList nomi;
    // FineRs and VaiSucc form the reading loop. Positions are zero-based, so after the seventh row
    // PosAss is -1 rather than 7, and reads give empty text instead of failing.
    while (!rd.FineRs(k)) {
        nomi << rd.LeggiCampo(k, "RagSoc").toString();
        rd.VaiSucc(k);
    }
    EXPECT_EQ(nomi.size(), 7);
    EXPECT_EQ(nomi.first(), "Ferramenta Dell'Orto S.r.l.");
    EXPECT_EQ(nomi.at(1), "Edilizia L'Aquila S.p.A.");
    EXPECT_EQ(rd.PosAss(k), -1) << "past the end there is no current row";
    EXPECT_EQ(rd.LeggiCampo(k, "RagSoc").toString(), "");

    // VaiAPos is zero-based: position 3 is the fourth row, account 0004.
    rd.VaiAPos(k, 3);
    EXPECT_EQ(rd.LeggiCampo(k, "Conto").toString(), "0004");
    rd.VaiPrimo(k);
    EXPECT_EQ(rd.LeggiCampo(k, "Conto").toString(), "0001");

    // Reopening a key replaces its rows.
    rd.ApriRs(gc(), conn(), k, "Select * from PianoConti where Conto = 'nessuno'", false, 4);
    // The same key with a new statement: the old rows are dropped and the key stays open, now with
    // no rows.
    EXPECT_TRUE(rd.RsVuoto(k));
    EXPECT_TRUE(rd.FineRs(k));
    rd.ChiudiRs(k);
    EXPECT_FALSE(rd.Aperto(k));
    EXPECT_TRUE(rd.RsVuoto(k)) << "a closed key reads as an empty recordset";
}

TEST_P(RecDatTest, KeysGivenAndNewKeysAreDistinct)
{
    // A default QString passed as key asks for a new key on each call. A named key is used as
    // given and left unchanged, and it can then be passed as a literal.
    RecDat rd;
    const QString a = rd.ApriRs(gc(), conn(), QString(), "Select * from Monete order by Moneta", false, 4);
    const QString b = rd.ApriRs(gc(), conn(), QString(), "Select * from Banche order by Banca", false, 4);
    QString scelta = "Mia";
    rd.ApriRs(gc(), conn(), scelta, "Select * from Lingue order by Lingua", false, 4);
    EXPECT_NE(a, b);
    EXPECT_EQ(scelta, "Mia");
    EXPECT_EQ(rd.LeggiCampo(a, "Moneta").toString(), "Euro");
    EXPECT_EQ(rd.LeggiCampo(b, "Banca").toString(), "BPM01");
    EXPECT_EQ(rd.LeggiCampo("Mia", "Lingua").toString(), "DE");
}

// "Table.Column" where two joined tables both have the column.
struct CasoJoin {
    const char* sql;
    const char* campo;
    const char* atteso;
};

TEST_P(RecDatTest, TableDotColumnReadsTheRightTableInJoins)
{
    // The cases cover qualified names in either table order; a table name in other letter case;
    // aliases; a table name standing for its alias; a bare name, which takes the first matching
    // column of the select list (a.Descrizione); one table under two aliases; a select-list alias;
    // and bracketed names.
    const CasoJoin casi[] = {
        {"Select Articoli.*, LivGruppi.* From Articoli Inner Join LivGruppi On Articoli.LivGruppo1 = "
         "LivGruppi.LivGruppo Where Articoli.Articolo = 'GUANTI'",
         "Articoli.Descrizione", "Guanti da lavoro"},
        {"Select Articoli.*, LivGruppi.* From Articoli Inner Join LivGruppi On Articoli.LivGruppo1 = "
         "LivGruppi.LivGruppo Where Articoli.Articolo = 'GUANTI'",
         "LivGruppi.Descrizione", "Taglia"},
        {"Select * From Articoli, LivGruppi Where Articoli.LivGruppo1 = LivGruppi.LivGruppo And Articolo = 'GUANTI'",
         "livgruppi.descrizione", "Taglia"},
        {"Select * From Articoli, LivGruppi Where Articoli.LivGruppo1 = LivGruppi.LivGruppo And Articolo = 'GUANTI'",
         "Articoli.Descrizione", "Guanti da lavoro"},
        {"Select a.Descrizione, g.Descrizione From Articoli a Inner Join LivGruppi g On a.LivGruppo1 = g.LivGruppo "
         "Where a.Articolo = 'GUANTI'",
         "g.Descrizione", "Taglia"},
        {"Select a.Descrizione, g.Descrizione From Articoli a Inner Join LivGruppi g On a.LivGruppo1 = g.LivGruppo "
         "Where a.Articolo = 'GUANTI'",
         "LivGruppi.Descrizione", "Taglia"},
        {"Select a.Descrizione, g.Descrizione From Articoli a Inner Join LivGruppi g On a.LivGruppo1 = g.LivGruppo "
         "Where a.Articolo = 'GUANTI'",
         "Descrizione", "Guanti da lavoro"},
        // The same table joined twice under two aliases.
        {"Select Articoli.Articolo, LivGruppi_1.Descrizione, LivGruppi_2.Descrizione From (Articoli Left Join "
         "LivGruppi As LivGruppi_1 On Articoli.LivGruppo1 = LivGruppi_1.LivGruppo) Left Join LivGruppi As "
         "LivGruppi_2 On Articoli.LivGruppo2 = LivGruppi_2.LivGruppo Where Articoli.Articolo = 'GUANTI'",
         "LivGruppi_2.Descrizione", "Colore"},
        {"Select Articoli.Articolo, LivGruppi_1.Descrizione, LivGruppi_2.Descrizione From (Articoli Left Join "
         "LivGruppi As LivGruppi_1 On Articoli.LivGruppo1 = LivGruppi_1.LivGruppo) Left Join LivGruppi As "
         "LivGruppi_2 On Articoli.LivGruppo2 = LivGruppi_2.LivGruppo Where Articoli.Articolo = 'GUANTI'",
         "LivGruppi_1.Descrizione", "Taglia"},
        // An alias of the select list, and a column of a bracketed name.
        {"Select Articoli.Descrizione As _Descrizione, LivGruppi.Descrizione From Articoli Inner Join LivGruppi On "
         "Articoli.LivGruppo1 = LivGruppi.LivGruppo Where Articoli.Articolo = 'GUANTI'",
         "_Descrizione", "Guanti da lavoro"},
        {"Select Articoli.Descrizione, LivGruppi.Descrizione From Articoli Inner Join LivGruppi On "
         "Articoli.LivGruppo1 = LivGruppi.LivGruppo Where Articoli.Articolo = 'GUANTI'",
         "[LivGruppi].[Descrizione]", "Taglia"},
    };
    RecDat rd;
    for (const CasoJoin& c : casi) {
        QString k;
        rd.ApriRs(gc(), conn(), k, c.sql, false, 4);
        // Each case has its own key and closes it, so no join's columns can answer another case's
        // lookup. The statement and the column go into the failure message because one loop runs
        // every case.
        EXPECT_EQ(rd.LeggiCampo(k, c.campo).toString(), QString::fromUtf8(c.atteso)) << c.sql << " / " << c.campo;
        rd.ChiudiRs(k);
    }
}

TEST_P(RecDatTest, NullIsSeenByValoreCampoAndEmptyByLeggiCampo)
{
    RecDat rd;
    QString k;
    rd.ApriRs(gc(), conn(), k, "Select Anno, NumRif, Stato, RifCli, PdcDicIntenti from PakrelTest where Anno = 2026 "
                               "and NumRif = 1", false, 4);
    ASSERT_FALSE(rd.RsVuoto(k));
    // ValoreCampo returns the stored value, Null included. LeggiCampo turns Null into empty text,
    // or into 0 with HintIntero.
    EXPECT_TRUE(rd.ValoreCampo(k, "Stato").isNull()) << "an open order has a Null state";
    EXPECT_EQ(rd.LeggiCampo(k, "Stato"), QVariant(QString()));
    EXPECT_EQ(rd.LeggiCampo(k, "PdcDicIntenti", RecDat::HintIntero), QVariant(0));
    EXPECT_EQ(rd.LeggiCampo(k, "PdcDicIntenti").toString(), "");
    // A column the statement did not select.
    EXPECT_FALSE(rd.CampoSelezionato(k, "TotDocum"));
    // An unselected column does not throw: it reads as empty text, as Null and as a zero amount.
    // CampoSelezionato is the way to tell it apart from a real empty column.
    EXPECT_EQ(rd.LeggiCampo(k, "TotDocum").toString(), "");
    EXPECT_TRUE(rd.ValoreCampo(k, "TotDocum").isNull());
    EXPECT_TRUE(rd.LeggiImporto(k, "TotDocum").zero());

    // An empty text is not Null.
    gc()->EseguiSql(conn(), "Update PakrelTest set RifCli = '', Stato = NULL where Anno = 2026 and NumRif = 2");
    // Order 2 now holds an empty RifCli and a Null Stato. The recordset must keep the two apart,
    // and the database count of Null states now includes order 2.
    rd.ApriRs(gc(), conn(), k, "Select * from PakrelTest where Anno = 2026 and NumRif = 2", false, 4);
    EXPECT_FALSE(rd.ValoreCampo(k, "RifCli").isNull());
    EXPECT_EQ(rd.ValoreCampo(k, "RifCli").toString(), "");
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select count(*) from PakrelTest where Stato Is Null").toInt(), 3);
}

TEST_P(RecDatTest, UpdatableRecordsetAddsChangesAndDeletesRows)
{
    RecDat rd;
    QString k;
    // Rows are added through a selection that finds nothing.
    rd.ApriRs(gc(), conn(), k, "Select * from LockGest where Anno = -1", false, RecDat::TipoAggiornabile);
    // Anno = -1 selects nothing but still provides the table's columns; this is how rows are
    // added.
    ASSERT_TRUE(rd.RsVuoto(k));
    // Nuovo, ScriviCampo for each column, then Aggiorna: this stores the row and adds it to the
    // recordset, so NumRec goes from 0 to 1.
    rd.Nuovo(k);
    rd.ScriviCampo(k, "Tipo", "O");
    rd.ScriviCampo(k, "Anno", 2026);
    rd.ScriviCampo(k, "NumReg", 1);
    rd.ScriviCampo(k, "Utente", "Dell'Orto");
    rd.ScriviCampo(k, "Stato", "0");
    rd.ScriviCampo(k, "Ora", QDateTime(QDate(2026, 3, 2), QTime(10, 30)));
    rd.Aggiorna(k);
    EXPECT_EQ(rd.NumRec(k), 1);
    // VaiUltModif returns to the row stored last, now holding the values the database completed,
    // such as column defaults.
    rd.VaiUltModif(k);
    EXPECT_EQ(rd.LeggiCampo(k, "Utente").toString(), "Dell'Orto");
    EXPECT_EQ(rd.LeggiCampo(k, "PadreAnno").toInt(), 0) << "a column not written takes its default";

    // Editing uses the same bracket: Modifica, the writes, then Aggiorna.
    rd.Modifica(k);
    rd.ScriviCampo(k, "Stato", "7");
    rd.Aggiorna(k);
    EXPECT_EQ(rd.LeggiCampo(k, "Stato").toString(), "7");

    // A second RecDat reads from the database, not from the first one's rows, so this shows that
    // both writes reached it.
    RecDat altro;
    QString a;
    altro.ApriRs(gc(), conn(), a, "Select * from LockGest where Tipo = 'o' and Anno = 2026 and NumReg = 1", false, 4);
    ASSERT_FALSE(altro.RsVuoto(a)) << "the row is in the database, its code found without regard to case";
    EXPECT_EQ(altro.LeggiCampo(a, "Stato").toString(), "7");
    EXPECT_EQ(altro.LeggiDataOra(a, "Ora"), QDateTime(QDate(2026, 3, 2), QTime(10, 30)));

    // Deleting the only row leaves the recordset empty, and the second RecDat then finds no row
    // either.
    rd.Cancella(k);
    EXPECT_TRUE(rd.RsVuoto(k)) << "the last row was deleted";
    altro.ApriRs(gc(), conn(), a, "Select * from LockGest where Tipo = 'O'", false, 4);
    EXPECT_TRUE(altro.RsVuoto(a));
}

TEST_P(RecDatTest, DeletingInALoopMovesToTheFollowingRow)
{
    RecDat rd;
    QString k;
    rd.ApriRs(gc(), conn(), k, "Select * from PakrelDett where Anno = 2026 and NumRif = 1 order by RigDet", false, 2);
    ASSERT_EQ(rd.NumRec(k), 6);
    QList<int> restanti;
    // Rows with an even RigDet are deleted during the loop. After Cancella the current row reads
    // empty, and VaiSucc then moves to the row that followed it, so no row is skipped. Of six
    // lines, 1, 3 and 5 remain, both in the loop and in the table.
    while (!rd.FineRs(k)) {
        if (rd.LeggiCampo(k, "RigDet").toInt() % 2 == 0) {
            rd.Cancella(k);
            EXPECT_EQ(rd.LeggiCampo(k, "RigDet").toString(), "") << "a deleted row reads empty until the move";
        } else {
            restanti << rd.LeggiCampo(k, "RigDet").toInt();
        }
        rd.VaiSucc(k);
    }
    EXPECT_EQ(restanti, QList<int>({1, 3, 5}));
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select count(*) from PakrelDett where Anno = 2026 and NumRif = 1").toInt(), 3);
}

TEST_P(RecDatTest, WritingIsRefusedWhereItCannotBeDone)
{
    RecDat rd;
    QString k;
    rd.ApriRs(gc(), conn(), k, "Select * from Monete", false, RecDat::TipoSolaLettura);
    // Runs one operation and returns the number of the ErroreDb it throws, or 0 when it throws
    // nothing; an error that is not raised therefore fails the comparison with 0.
    auto numero = [](auto&& operazione) {
        try {
            operazione();
        } catch (const ErroreDb& e) {
            return e.numero();
        }
        return 0;
    };
    EXPECT_EQ(numero([&] { rd.Modifica(k); }), ErroriDb::SolaLettura);
    // A join accepts Modifica but refuses new rows, and writing a column of a joined table fails.
    // LivGruppi is checked to still hold one row per code, so the refused Nuovo added nothing.
    rd.ApriRs(gc(), conn(), k, "Select Articoli.Articolo, LivGruppi.Descrizione From Articoli Inner Join LivGruppi On "
                               "Articoli.LivGruppo1 = LivGruppi.LivGruppo", false, RecDat::TipoAggiornabile);
    EXPECT_EQ(numero([&] { rd.Nuovo(k); }), ErroriDb::SolaLettura) << "no row is added through a join";
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select count(*) from LivGruppi").toInt(),
              gc()->LeggiValore(conn(), "Select count(distinct LivGruppo) from LivGruppi").toInt());
    rd.VaiPrimo(k);
    rd.Modifica(k);
    EXPECT_EQ(numero([&] { rd.ScriviCampo(k, "Descrizione", "X"); }), ErroriDb::CampoNonAggiornabile)
        << "a joined table is only read";
    rd.AnnullaModifica(k);
    // ScriviCampo outside Modifica fails with SenzaModifica. Inside Modifica, a computed column,
    // an unknown name and text that is not a number each fail with their own error number.
    rd.ApriRs(gc(), conn(), k, "Select Moneta, NumDec, NumDec + 1 As Piu From Monete", false, RecDat::TipoAggiornabile);
    EXPECT_EQ(numero([&] { rd.ScriviCampo(k, "Moneta", "X"); }), ErroriDb::SenzaModifica);
    rd.Modifica(k);
    EXPECT_EQ(numero([&] { rd.ScriviCampo(k, "Piu", 3); }), ErroriDb::CampoNonAggiornabile);
    EXPECT_EQ(numero([&] { rd.ScriviCampo(k, "Inesistente", 3); }), ErroriDb::CampoInesistente);
    EXPECT_EQ(numero([&] { rd.ScriviCampo(k, "NumDec", "due"); }), ErroriDb::ConversioneFallita);
    rd.AnnullaModifica(k);
    // An unknown key is reported as an object that is not valid.
    EXPECT_EQ(numero([&] { rd.Modifica("nessuna"); }), ErroriDb::OggettoNonValido);
    // Without its key a selection cannot say which row it read: it must not
    // write one that merely looks the same.
    rd.ApriRs(gc(), conn(), k, "Select NumDec from Monete where Moneta = 'USD'", false, RecDat::TipoAggiornabile);
    // Moneta is not selected here, so Modifica and ScriviCampo are accepted, but Aggiorna and
    // Cancella refuse with SolaLettura.
    rd.Modifica(k);
    rd.ScriviCampo(k, "NumDec", 3);
    EXPECT_EQ(numero([&] { rd.Aggiorna(k); }), ErroriDb::SolaLettura);
    rd.AnnullaModifica(k);
    EXPECT_EQ(numero([&] { rd.Cancella(k); }), ErroriDb::SolaLettura);
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select count(*) from Monete where NumDec = 2").toInt(), 2)
        << "Euro keeps its 2 decimals";
    // An empty recordset has no current row to modify.
    rd.ApriRs(gc(), conn(), k, "Select * from Monete where Moneta = 'nessuna'", false, 2);
    EXPECT_EQ(numero([&] { rd.Modifica(k); }), ErroriDb::NessunRecordCorrente);
}

TEST_P(RecDatTest, TextNumbersAndDatesAreConvertedForTheColumn)
{
    RecDat rd;
    QString k;
    rd.ApriRs(gc(), conn(), k, "Select * from PakrelTest where Anno = 2026 and NumRif = 1", false, 2);
    rd.Modifica(k);
    // Text is converted by the column's type. "1.234,50" is stored as 1234.5, "28/02/2026" as that
    // date, and empty text becomes Null for both numbers and dates.
    rd.ScriviCampo(k, "Cambio", "1,082500");        // Italian decimal comma
    rd.ScriviCampo(k, "Acconto", "1.234,50");       // with thousands groups
    rd.ScriviCampo(k, "DataCons", "28/02/2026");    // Italian date text
    rd.ScriviCampo(k, "NumDoc", "");                // empty number: Null
    rd.ScriviCampo(k, "DataDoc", QString());        // empty date: Null
    rd.Aggiorna(k);
    // Reopened so that the checks read what the database stored, not values held in memory.
    rd.ApriRs(gc(), conn(), k, "Select * from PakrelTest where Anno = 2026 and NumRif = 1", false, 4);
    EXPECT_DOUBLE_EQ(rd.LeggiCampo(k, "Cambio").toDouble(), 1.0825);
    EXPECT_EQ(rd.LeggiImporto(k, "Acconto"), Importo::daTestoSql(u"1234.5").value());
    EXPECT_EQ(rd.LeggiCampo(k, "DataCons"), QVariant(QDate(2026, 2, 28)));
    EXPECT_TRUE(rd.ValoreCampo(k, "NumDoc").isNull());
    EXPECT_TRUE(rd.ValoreCampo(k, "DataDoc").isNull());
}

TEST_P(RecDatTest, CopiesMoveRowsBetweenTables)
{
    RecDat rd;
    QString sorgente, destinazione;
    rd.ApriRs(gc(), conn(), sorgente, "Select * from PakrelDett where Anno = 2026 and NumRif = 1 order by RigDet",
              false, 4);
    rd.ApriRs(gc(), conn(), destinazione, "Select * from PakrelDettApp where Anno = -1", false, 2);
    // Every source row is copied into the empty destination, and 0 means success. Afterwards the
    // destination holds all six rows and the source keeps its current row.
    EXPECT_EQ(rd.CopiaTuttiRec(sorgente, destinazione, -1, -1, 0), 0);
    EXPECT_EQ(rd.NumRec(destinazione), 6);
    EXPECT_EQ(rd.PosAss(sorgente), 0) << "the source keeps its position";

    // Every column arrives unchanged.
    const QString confronto =
        "Select count(*) from PakrelDett d inner join PakrelDettApp a on a.Anno = d.Anno and a.NumRif = d.NumRif and "
        "a.RigDet = d.RigDet where a.ValTotale = d.ValTotale and a.Qta = d.Qta and a.Articolo = d.Articolo";
    // Copied rows are matched to their originals on the key columns and compared on total,
    // quantity and article.
    EXPECT_EQ(gc()->LeggiValore(conn(), confronto).toInt(), 5) << "the five article lines";

    // A copy left open takes overrides before it is stored.
    rd.ApriRs(gc(), conn(), destinazione, "Select * from PakrelDett where Anno = -1", false, 2);
    // The destination is now the source's own table. With 0 as the fourth argument the copied row
    // is left in modification, so NumRif becomes 99 before Aggiorna, and the stored row carries
    // the overriding quantity.
    EXPECT_EQ(rd.CopiaRec(sorgente, destinazione, -1, 0, 0), 0);
    EXPECT_TRUE(rd.InModifica(destinazione));
    rd.ScriviCampo(destinazione, "NumRif", 99);
    rd.ScriviCampo(destinazione, "Qta", 42.5);
    rd.Aggiorna(destinazione);
    EXPECT_DOUBLE_EQ(gc()->LeggiValore(conn(), "Select Qta from PakrelDett where Anno = 2026 and NumRif = 99").toDouble(),
                     42.5);

    // A refused copy gives -(number) - 100 and leaves nothing pending.
    EXPECT_EQ(rd.CopiaRec(sorgente, destinazione, -1, -1, 0), -ErroriDb::ChiaveDuplicata - 100);
    // The copy just refused had -1 there and was stored at once, but the source row's key already
    // exists in PakrelDett. The error came back as a value, not as an exception: an error number
    // of 5 would give -105. No modification is left pending.
    EXPECT_FALSE(rd.InModifica(destinazione));
}

TEST_P(RecDatTest, GridModelFollowsTheRecordset)
{
    RecDat rd;
    QString k;
    rd.ApriRs(gc(), conn(), k, "Select Anno, NumRif, DataRif, TotDocum from PakrelTest order by Anno, NumRif", false, 2);
    // RsDao gives the recordset's grid model. The QPointer becomes null when the model is deleted,
    // which the last check relies on.
    QPointer<RsModello> m = rd.RsDao(k);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->rowCount(), 5);
    EXPECT_EQ(m->columnCount(), 4);
    EXPECT_EQ(m->headerData(2, Qt::Horizontal).toString().toLower(), "datarif");
    // The display role formats dates as dd/MM/yyyy and amounts with Italian separators, while
    // EditRole gives the plain number.
    EXPECT_EQ(m->data(m->index(2, 2)).toString(), "20/01/2026");
    EXPECT_EQ(m->data(m->index(2, 3), Qt::EditRole).toDouble(), 463.96);
    rd.VaiAPos(k, 2);
    rd.Modifica(k);
    rd.ScriviCampo(k, "TotDocum", Importo::daTestoSql(u"1000.5").value());
    // A row stored through the recordset shows in the same model: 1000.5 is displayed as 1.000,5.
    rd.Aggiorna(k);
    EXPECT_EQ(m->data(m->index(2, 3)).toString(), "1.000,5");
    rd.ApriRs(gc(), conn(), k, "Select Anno, NumRif from PakrelTest where Anno = 2026", false, 4);
    EXPECT_EQ(m->rowCount(), 3) << "reopening the key refreshes the same model";
    rd.ChiudiRs(k);
    EXPECT_TRUE(m.isNull()) << "closing the key deletes its model";
}

// The posting runs open the rows of an order joined with their article and
// VAT code (level rows also with their line), change each row's flag through
// the join and delete rows through it: the first table's row is the one
// written or deleted, the joined tables stay as they are.
TEST_P(RecDatTest, AJoinWritesAndDeletesTheRowsOfItsFirstTable)
{
    // Counts are taken first, to compare with after the deletions.
    const int livelli = gc()->LeggiValore(conn(), "Select count(*) from PakrelLiv").toInt();
    const int righe = gc()->LeggiValore(conn(), "Select count(*) from PakrelDett").toInt();
    const int articoli = gc()->LeggiValore(conn(), "Select count(*) from Articoli").toInt();
    ASSERT_GT(livelli, 1) << "the demo company has level rows";
    RecDat rd;
    QString k;
    // PakrelLiv is the join's first table and so the table written and deleted; the other tables
    // only add columns that are read.
    rd.ApriRs(gc(), conn(), k,
              "Select PakrelLiv.*, PakrelDett.Articolo, Articoli.LivGruppo1, Articoli.ArtMag, TabIva.Aliquota from "
              "((PakrelLiv Inner Join PakrelDett ON (PakrelDett.NumRif = PakrelLiv.NumRif) AND (PakrelDett.Anno = "
              "PakrelLiv.Anno) AND (PakrelDett.RigLiv = PakrelLiv.RigLiv)) Left Join Articoli ON (PakrelDett.Articolo "
              "= Articoli.Articolo)) Left Join TabIva ON PakrelDett.Iva = TabIva.Iva order by PakrelLiv.Anno, "
              "PakrelLiv.NumRif, PakrelLiv.RigLiv, PakrelLiv.Livello1, PakrelLiv.Livello2",
              false, RecDat::TipoAggiornabile);
    // The inner join gives one row for each level row, so the recordset holds as many rows as
    // PakrelLiv.
    ASSERT_EQ(rd.NumRec(k), livelli);
    // The current row's key columns are kept so that the same row can be found in the database
    // afterwards.
    const QVariant anno = rd.LeggiCampo(k, "Anno");
    const QVariant numRif = rd.LeggiCampo(k, "NumRif");
    const QVariant rigLiv = rd.LeggiCampo(k, "RigLiv");
    const QString livello1 = rd.LeggiCampo(k, "Livello1").toString();
    const QString livello2 = rd.LeggiCampo(k, "Livello2").toString();
    const QString articolo = rd.LeggiCampo(k, "Articolo").toString();
    rd.Modifica(k);
    rd.ScriviCampo(k, "FlagStato", "I");
    rd.Aggiorna(k);
    EXPECT_EQ(rd.LeggiCampo(k, "FlagStato").toString(), "I");
    EXPECT_EQ(rd.LeggiCampo(k, "PakrelDett.Articolo").toString(), articolo) << "joined columns stay readable";
    EXPECT_EQ(gc()->LeggiValore(conn(),
                                "Select FlagStato from PakrelLiv where Anno = ? and NumRif = ? and RigLiv = ? and "
                                "Livello1 = ? and Livello2 = ?",
                                {anno, numRif, rigLiv, livello1, livello2})
                  .toString(),
              "I");
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select count(*) from PakrelLiv where FlagStato = 'I'").toInt(), 1)
        << "only the current row changed";

    // Deleting through the join removes the level rows only.
    while (!rd.RsVuoto(k)) {
        // Cancella then VaiPrimo until the recordset is empty: each pass removes one level row.
        rd.Cancella(k);
        rd.VaiPrimo(k);
    }
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select count(*) from PakrelLiv").toInt(), 0);
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select count(*) from PakrelDett").toInt(), righe);
    EXPECT_EQ(gc()->LeggiValore(conn(), "Select count(*) from Articoli").toInt(), articoli);
}

// Column names (and so the grid's headers) as the statement writes them, on
// PostgreSQL too, which folds unquoted names to lower case.
TEST_P(RecDatTest, ColumnNamesKeepTheCaseTheStatementWrites)
{
    RecDat rd;
    QString k;
    // The names come from aliases, a qualified column and a window function, and each must come
    // back with the letter case written here.
    rd.ApriRs(gc(), conn(), k,
              "SELECT Lingue.Descrizione as Tipo, ArtLingue.DesLunga, ArtLingue.Articolo AS CodArt, "
              "count(*) OVER () As NumeroRec FROM ArtLingue INNER JOIN Lingue ON ArtLingue.Lingua = Lingue.Lingua",
              false, 4);
    const QStringList attesi = {"Tipo", "DesLunga", "CodArt", "NumeroRec"};
    ASSERT_EQ(rd.NumCampi(k), attesi.size());
    RsModello* m = rd.RsDao(k);
    for (int i = 0; i < attesi.size(); ++i) {
        // NomeCampo takes a zero-based index, matching the model's section numbers.
        EXPECT_EQ(rd.NomeCampo(k, i), attesi[i]);
        EXPECT_EQ(m->headerData(i, Qt::Horizontal).toString(), attesi[i]);
    }
    EXPECT_TRUE(rd.CampoSelezionato(k, "tipo")) << "names still compare without regard to case";
}

// Parameterized tests run only when their suite is instantiated; without this line none of the
// TEST_P cases above would run.
PAKREL_SU_ENTRAMBI_I_MOTORI(RecDatTest);

} // namespace
