// Document locks between terminals, on a real company database (SQLite file
// and PostgreSQL). The program's own terminal is the module (ComLock::...,
// handle "Standard", its user from a test menu program); a second terminal
// works on a connection manager of its own, as another PC would.
#include "runtime/comlock.h"

#include "platform/gestconn.h"
#include "runtime/stato.h"
#include "services/frmmsgcom.h"
#include "support/db_fixture.h"
#include "support/menu_prova.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

namespace {

const QString Tipo = QStringLiteral("O");
const QString Descr = QStringLiteral("l'Ordine");

struct RigaBlocco {
    bool esiste = false;
    QString utente, stato, gestione, varie, padreTipo;
    int padreAnno = -1;
    long padreNumReg = -1;
};

class LocksTest : public testsupport::DbTest {
protected:
    bool conDemo() const override { return false; }

    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        menu = std::make_unique<testsupport::MenuDiProva>();
        menu->server().impostaUtente(QStringLiteral("Dell'Orto Mario"), QStringLiteral("mario"));
        menu->collega();
        // The program's terminal: the company connection of the fixture and
        // a lock connection of its own, opened by the module.
        ComLock::ImpostaConnessioni(gc(), conn());
        // Another PC: its own connection manager, company and lock connections.
        altroPc = std::make_unique<GestConn>();
        const QString dati = db().ApriAltraConnessione(*altroPc);
        const QString blocchi = db().ApriAltraConnessione(*altroPc);
        altro = std::make_unique<ComLock::Terminale>(altroPc.get(), dati, blocchi, [this] { return utenteAltro; });
    }

    void TearDown() override
    {
        ComLock::Chiudi();
        altro.reset();
        altroPc.reset();
        menu.reset();
        DbTest::TearDown();
    }

    RigaBlocco riga(int anno, long num, const QString& tipo = Tipo) const
    {
        QSqlQuery q = gc()->Esegui(conn(),
                                   QStringLiteral("Select Utente, Stato, Gestione, Varie, PadreTipo, PadreAnno, "
                                                  "PadreNumReg from LockGest Where Tipo = ? And Anno = ? And NumReg = ?"),
                                   {tipo, anno, qlonglong(num)});
        RigaBlocco r;
        if (!q.next())
            return r;
        r.esiste = true;
        r.utente = q.value(0).toString();
        r.stato = q.value(1).toString();
        r.gestione = q.value(2).toString();
        r.varie = q.value(3).toString();
        r.padreTipo = q.value(4).toString();
        r.padreAnno = q.value(5).toInt();
        r.padreNumReg = long(q.value(6).toLongLong());
        return r;
    }
    long righe() const
    {
        return long(gc()->LeggiValore(conn(), QStringLiteral("Select Count(*) from LockGest")).toLongLong());
    }

    // The other PC takes a lock the way the program's callers do.
    int bloccaAltro(int anno, long num, bool messaggi, QString* utente = nullptr, QString* stato = nullptr,
                    QString* gestione = nullptr, int stessoUtente = 0)
    {
        QString g = Tipo;
        if (!gestione)
            gestione = &g;
        return altro->BloccaRecord(QStringLiteral("0"), Tipo, anno, num, true, messaggi, ComLock::ManigliaStandard,
                                   Descr, utente, gestione, nullptr, QString(), 0, 0, stato, 0, stessoUtente);
    }

    std::unique_ptr<testsupport::MenuDiProva> menu;
    std::unique_ptr<GestConn> altroPc;
    std::unique_ptr<ComLock::Terminale> altro;
    QString utenteAltro = QStringLiteral("Bianchi");
};

TEST_P(LocksTest, RefusedTerminalIsToldTheHolderAndReleasesNothing)
{
    QString gestione = Tipo;
    ASSERT_EQ(ComLock::BloccaRecord(QStringLiteral("0"), Tipo, 2024, 15, true, true, ComLock::ManigliaStandard, Descr,
                                    nullptr, &gestione),
              0);
    EXPECT_FALSE(ComLock::gsKeyLock.isEmpty());
    RigaBlocco r = riga(2024, 15);
    ASSERT_TRUE(r.esiste);
    EXPECT_EQ(r.utente, QStringLiteral("Dell'Orto Mario"));
    EXPECT_EQ(r.stato, QStringLiteral("0"));
    EXPECT_EQ(r.gestione, QStringLiteral("O"));
    EXPECT_EQ(r.varie, QString());
    EXPECT_EQ(r.padreAnno, 0);
    EXPECT_EQ(r.padreNumReg, 0);

    // The other PC is refused, told who holds the order, and its release
    // after the refusal deletes nothing.
    frmMsgCom::RispostaAutomatica ok(1);
    QString titolare = QStringLiteral("vecchio"), statoTitolare, gestTitolare = Tipo;
    EXPECT_EQ(bloccaAltro(2024, 15, true, &titolare, &statoTitolare, &gestTitolare), 1);
    EXPECT_EQ(titolare, QStringLiteral("Dell'Orto Mario"));
    EXPECT_EQ(statoTitolare, QStringLiteral("0"));
    EXPECT_EQ(gestTitolare, QStringLiteral("O"));
    ASSERT_EQ(ok.Testi().size(), 1);
    EXPECT_EQ(ok.Testi().at(0), QStringLiteral("l'Ordine (anno: 2024 - Num.: 15) è in uso da:\r\n"
                                               "Dell'Orto Mario\r\n"
                                               "Impossibile effettuare variazioni\r\n"
                                               "Se nessuno lo sta usando sbloccare con l'utility: \r\n"
                                               "Gestione Ordini Vendita Interrotti"));
    altro->SbloccaRecord(ComLock::ManigliaStandard, true);
    EXPECT_TRUE(riga(2024, 15).esiste);
    // Nor can it write a step code into the holder's row.
    EXPECT_EQ(altro->BloccaRecord(QStringLiteral("9"), QString(), 0, 0, false, false, ComLock::ManigliaStandard,
                                  Descr),
              3);
    EXPECT_EQ(riga(2024, 15).stato, QStringLiteral("0"));

    // The holder moves its step on and releases.
    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("7"), QString(), 0, 0, false, true, ComLock::ManigliaStandard,
                                    QStringLiteral("Il movimento")),
              0);
    EXPECT_EQ(riga(2024, 15).stato, QStringLiteral("7"));
    ComLock::SbloccaRecord(true);
    EXPECT_FALSE(riga(2024, 15).esiste);
    EXPECT_TRUE(ComLock::gsKeyLock.isEmpty());

    // Now the other PC gets it.
    EXPECT_EQ(bloccaAltro(2024, 15, true), 0);
    EXPECT_EQ(riga(2024, 15).utente, QStringLiteral("Bianchi"));
    EXPECT_EQ(ok.Testi().size(), 1);
}

TEST_P(LocksTest, SameUserElsewhereIsRefusedWithOwnNameUnlessReentryIsAllowed)
{
    utenteAltro = QStringLiteral("Dell'Orto Mario");
    ASSERT_EQ(bloccaAltro(2023, 7, false), 0);

    // An earlier run of the same user (another terminal) holds the order.
    frmMsgCom::RispostaAutomatica ok(1);
    QString titolare;
    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("0"), Tipo, 2023, 7, true, true, ComLock::ManigliaStandard, Descr,
                                    &titolare),
              1);
    EXPECT_EQ(titolare, QStringLiteral("Dell'Orto Mario"));
    ASSERT_EQ(ok.Testi().size(), 1);
    EXPECT_TRUE(ok.Testi().at(0).contains(QStringLiteral("è in uso da:\r\nDell'Orto Mario\r\n")));

    // Re-entry of the same user takes no lock of its own: releasing keeps
    // the other terminal's row.
    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("0"), Tipo, 2023, 7, true, true, ComLock::ManigliaStandard, Descr,
                                    nullptr, nullptr, nullptr, QString(), 0, 0, nullptr, 0, 1),
              5);
    EXPECT_EQ(ok.Testi().size(), 1);
    ComLock::SbloccaRecord(true);
    EXPECT_TRUE(riga(2023, 7).esiste);
    EXPECT_EQ(righe(), 1);
}

TEST_P(LocksTest, MessageNamesTheUtilityOfTheHolderProgram)
{
    struct Caso {
        const char* gestione;
        const char* finale;
    };
    const Caso casi[] = {
        {"M", "Gestione Movimenti Interrotti"},
        {"d", "Gestione DDT Interrotti"},
        {"F", "Gestione Fatture Interrotte"},
        {"O", "Gestione Ordini Vendita Interrotti"},
        {"A", "Gestione Ordini Acquisto Interrotti"},
        {"P", "Gestione Preventivi Interrotti"},
        {"E", "Gestione Evasione Ddt in fattura: Interrotta"},
        {"0", "Gestione Evasione Ddt in fattura: Interrotta"},
        {"1", "Gestione Ripristino Ddt da stampa: Interrotto"},
        {"c", "Gestione Prima Nota Interrotti"},
        {"X", "Gestione "},
        {"", "Gestione "},
    };
    long num = 100;
    for (const Caso& c : casi) {
        ++num;
        // A lock of another program of the suite.
        gc()->EseguiSqlPar(conn(),
                           QStringLiteral("Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, Varie)"
                                          " Values (?, ?, ?, ?, ?, ?, ?)"),
                           {Tipo, 2024, qlonglong(num), QStringLiteral("Verdi"), QStringLiteral("B"),
                            QString::fromUtf8(c.gestione), QStringLiteral("altro")});
        frmMsgCom::RispostaAutomatica ok(1);
        QString gestione = Tipo, titolare, stato, varie;
        EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("I"), Tipo, 2024, num, true, true, ComLock::ManigliaStandard,
                                        Descr, &titolare, &gestione, &varie, QString(), 0, 0, &stato),
                  1);
        ASSERT_EQ(ok.Testi().size(), 1);
        EXPECT_TRUE(ok.Testi().at(0).endsWith(QStringLiteral("sbloccare con l'utility: \r\n") +
                                              QString::fromUtf8(c.finale)))
            << ok.Testi().at(0).toStdString();
        EXPECT_EQ(gestione, QString::fromUtf8(c.gestione));
        EXPECT_EQ(titolare, QStringLiteral("Verdi"));
        EXPECT_EQ(stato, QStringLiteral("B"));
        EXPECT_EQ(varie, QStringLiteral("altro"));
        ComLock::SbloccaRecord(true);
        EXPECT_TRUE(riga(2024, num).esiste);
    }

    // Without messages nothing is shown, and the holder is still told.
    frmMsgCom::RispostaAutomatica ok(1);
    QString titolare, stato;
    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("I"), Tipo, 2024, 101, true, false, ComLock::ManigliaStandard,
                                    Descr, &titolare, nullptr, nullptr, QString(), 0, 0, &stato),
              1);
    EXPECT_TRUE(ok.Testi().isEmpty());
    EXPECT_EQ(titolare, QStringLiteral("Verdi"));
    EXPECT_EQ(stato, QStringLiteral("B"));
}

TEST_P(LocksTest, ASecondLockStacksOnTheFirstInsteadOfOrphaningIt)
{
    QString g = Tipo;
    ASSERT_EQ(ComLock::BloccaRecord(QStringLiteral("U"), Tipo, 2024, 1, true, false, ComLock::ManigliaStandard, Descr,
                                    nullptr, &g),
              0);
    const QString chiave = ComLock::gsKeyLock;
    ASSERT_EQ(ComLock::BloccaRecord(QStringLiteral("0"), Tipo, 2024, 2, true, false, ComLock::ManigliaStandard, Descr,
                                    nullptr, &g),
              0);
    EXPECT_EQ(ComLock::gsKeyLock, chiave);
    EXPECT_EQ(righe(), 2);

    // A refused lock on top of them: its release releases nothing.
    ASSERT_EQ(bloccaAltro(2024, 3, false), 0);
    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("0"), Tipo, 2024, 3, true, false, ComLock::ManigliaStandard, Descr),
              1);
    EXPECT_FALSE(ComLock::BloccoAttivo());
    ComLock::SbloccaRecord(true);
    EXPECT_EQ(righe(), 3);

    // Step codes go to the newest lock, releases take the newest first.
    ASSERT_TRUE(ComLock::BloccoAttivo());
    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("8"), QString(), 0, 0, false, false, ComLock::ManigliaStandard,
                                    Descr),
              0);
    EXPECT_EQ(riga(2024, 2).stato, QStringLiteral("8"));
    EXPECT_EQ(riga(2024, 1).stato, QStringLiteral("U"));
    ComLock::SbloccaRecord(true);
    EXPECT_FALSE(riga(2024, 2).esiste);
    ASSERT_TRUE(riga(2024, 1).esiste) << "the first lock is still held";
    EXPECT_TRUE(ComLock::BloccoAttivo());
    EXPECT_EQ(ComLock::gsKeyLock, chiave);
    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("P"), QString(), 0, 0, false, false, ComLock::ManigliaStandard,
                                    Descr),
              0);
    EXPECT_EQ(riga(2024, 1).stato, QStringLiteral("P"));
    ComLock::SbloccaRecord(true);
    EXPECT_FALSE(riga(2024, 1).esiste);
    EXPECT_TRUE(ComLock::gsKeyLock.isEmpty());
    EXPECT_TRUE(riga(2024, 3).esiste) << "the other terminal's lock is untouched";

    // With nothing held a release does nothing and leaves no error behind.
    ComLock::SbloccaRecord(true);
    ComLock::SbloccaRecord(false);
    EXPECT_EQ(righe(), 1);
    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("0"), Tipo, 2024, 1, true, false, ComLock::ManigliaStandard, Descr),
              0);
}

TEST_P(LocksTest, LockingAgainADocumentItHoldsLeavesTheHandleOnItsOwnLock)
{
    // The expenses window holds the order; the save that follows its close
    // tries the same lock, is refused with the user's own name, and the
    // release that follows releases the order: no row is left behind.
    frmMsgCom::RispostaAutomatica ok(1);
    ASSERT_EQ(ComLock::BloccaRecord(QStringLiteral("S"), Tipo, 2024, 8, true, true, ComLock::ManigliaStandard, Descr),
              0);
    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("I"), Tipo, 2024, 8, true, true, ComLock::ManigliaStandard, Descr),
              1);
    ASSERT_EQ(ok.Testi().size(), 1);
    EXPECT_TRUE(ok.Testi().at(0).contains(QStringLiteral("è in uso da:\r\nDell'Orto Mario\r\n")));
    EXPECT_TRUE(ComLock::BloccoAttivo());
    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("V"), QString(), 0, 0, false, false, ComLock::ManigliaStandard,
                                    Descr),
              0);
    EXPECT_EQ(riga(2024, 8).stato, QStringLiteral("V"));
    ComLock::SbloccaRecord(true);
    EXPECT_FALSE(riga(2024, 8).esiste);
    EXPECT_TRUE(ComLock::gsKeyLock.isEmpty());

    // With two locks held, locking the older again brings it to the top:
    // releases then take it first and the other one after.
    ASSERT_EQ(ComLock::BloccaRecord(QStringLiteral("0"), Tipo, 2024, 10, true, false, ComLock::ManigliaStandard, Descr),
              0);
    ASSERT_EQ(ComLock::BloccaRecord(QStringLiteral("0"), Tipo, 2024, 11, true, false, ComLock::ManigliaStandard, Descr),
              0);
    // A refusal by another terminal in between leaves its marker.
    ASSERT_EQ(bloccaAltro(2024, 12, false), 0);
    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("0"), Tipo, 2024, 12, true, false, ComLock::ManigliaStandard, Descr),
              1);
    EXPECT_FALSE(ComLock::BloccoAttivo());
    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("0"), Tipo, 2024, 10, true, false, ComLock::ManigliaStandard, Descr),
              1);
    ComLock::SbloccaRecord(true);
    EXPECT_FALSE(riga(2024, 10).esiste);
    EXPECT_TRUE(riga(2024, 11).esiste);
    ComLock::SbloccaRecord(true);
    EXPECT_FALSE(riga(2024, 11).esiste);
    EXPECT_TRUE(riga(2024, 12).esiste) << "the other terminal's lock is untouched";
    EXPECT_TRUE(ComLock::gsKeyLock.isEmpty());

    // A row of the same document written by another terminal (after the
    // recovery utility removed this terminal's) is not this terminal's lock.
    ASSERT_EQ(ComLock::BloccaRecord(QStringLiteral("0"), Tipo, 2024, 13, true, false, ComLock::ManigliaStandard, Descr),
              0);
    gc()->EseguiSql(conn(), QStringLiteral("Delete from LockGest Where NumReg = 13"));
    ASSERT_EQ(bloccaAltro(2024, 13, false), 0);
    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("0"), Tipo, 2024, 13, true, false, ComLock::ManigliaStandard, Descr),
              1);
    ComLock::SbloccaRecord(true);
    EXPECT_EQ(riga(2024, 13).utente, QStringLiteral("Bianchi"));
}

TEST_P(LocksTest, ReleaseTouchesOnlyTheRowThisTerminalWrote)
{
    ASSERT_EQ(ComLock::BloccaRecord(QStringLiteral("I"), Tipo, 2022, 9, true, false, ComLock::ManigliaStandard, Descr),
              0);
    // The suite's recovery utility removes the lock, and another terminal
    // takes the order.
    gc()->EseguiSql(conn(), QStringLiteral("Delete from LockGest"));
    ASSERT_EQ(bloccaAltro(2022, 9, false), 0);

    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("V"), QString(), 0, 0, false, false, ComLock::ManigliaStandard,
                                    Descr),
              3);
    ComLock::SbloccaRecord(true);
    const RigaBlocco r = riga(2022, 9);
    ASSERT_TRUE(r.esiste);
    EXPECT_EQ(r.utente, QStringLiteral("Bianchi"));
    EXPECT_EQ(r.stato, QStringLiteral("0"));
}

TEST_P(LocksTest, RowRefusedByTheUniqueKeyNamesTheHolder)
{
    // Another terminal is inserting the same lock: its row is not visible
    // yet when this terminal looks, and it commits while this terminal's own
    // insert waits on the unique key.
    std::atomic<bool> inserita = false;
    std::thread concorrente([&] {
        GestConn g;
        const QString c = db().ApriAltraConnessione(g);
        g.IniziaTrans(c);
        g.EseguiSqlPar(c,
                       QStringLiteral("Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, Gestione, Varie)"
                                      " Values ('O', 2024, 50, 'Neri', '0', 'O', '')"),
                       {});
        inserita = true;
        QThread::msleep(600);
        g.ConfermaTrans(c);
    });
    while (!inserita)
        QThread::msleep(1);
    frmMsgCom::RispostaAutomatica ok(1);
    QString titolare, gestione = Tipo;
    const int esito = ComLock::BloccaRecord(QStringLiteral("0"), Tipo, 2024, 50, true, true,
                                            ComLock::ManigliaStandard, Descr, &titolare, &gestione);
    concorrente.join();
    EXPECT_EQ(esito, 2);
    EXPECT_EQ(titolare, QStringLiteral("Neri"));
    ASSERT_EQ(ok.Testi().size(), 1);
    EXPECT_TRUE(ok.Testi().at(0).startsWith(QStringLiteral("l'Ordine (anno: 2024 - Num.: 50) è in uso da:\r\nNeri\r\n")))
        << ok.Testi().at(0).toStdString();
    ComLock::SbloccaRecord(true);
    EXPECT_EQ(riga(2024, 50).utente, QStringLiteral("Neri"));
}

TEST_P(LocksTest, EmptyTextsAreWrittenAsTextsAndAnEmptyUserStillOwnsItsLock)
{
    utenteAltro = QString();
    ASSERT_EQ(bloccaAltro(2024, 70, false), 0);
    EXPECT_EQ(gc()->LeggiValore(conn(), QStringLiteral("Select Count(*) from LockGest Where Utente = '' And Varie = ''"
                                                       " And PadreTipo = '' And PadreAnno = 0 And PadreNumReg = 0"))
                  .toInt(),
              1);
    altro->SbloccaRecord(ComLock::ManigliaStandard, true);
    EXPECT_EQ(righe(), 0);
}

TEST_P(LocksTest, CheckOnlyLooksWithoutTakingOrShowing)
{
    frmMsgCom::RispostaAutomatica ok(1);
    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("6"), Tipo, 2024, 40, true, true, ComLock::ManigliaStandard, Descr,
                                    nullptr, nullptr, nullptr, QString(), 0, 0, nullptr, -1),
              4);
    EXPECT_EQ(righe(), 0);
    ASSERT_EQ(bloccaAltro(2024, 40, false), 0);
    QString titolare;
    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("6"), Tipo, 2024, 40, false, true, ComLock::ManigliaStandard, Descr,
                                    &titolare, nullptr, nullptr, QString(), 0, 0, nullptr, -1),
              0);
    EXPECT_EQ(titolare, QStringLiteral("Bianchi"));
    EXPECT_TRUE(ok.Testi().isEmpty());
    ComLock::SbloccaRecord(true);
    EXPECT_TRUE(riga(2024, 40).esiste);
}

TEST_P(LocksTest, ParentAndOwnHandlesAreKeptApart)
{
    QString g = QStringLiteral("D");
    ASSERT_EQ(ComLock::BloccaRecord(QStringLiteral("A"), QStringLiteral("D"), 2024, 5, true, false,
                                    QStringLiteral("MiaManiglia"), Descr, nullptr, &g, nullptr, QStringLiteral("O"),
                                    2024, 77),
              0);
    EXPECT_TRUE(ComLock::gsKeyLock.isEmpty()) << "an own handle is not the module's";
    const RigaBlocco r = riga(2024, 5, QStringLiteral("D"));
    EXPECT_EQ(r.gestione, QStringLiteral("D"));
    EXPECT_EQ(r.padreTipo, QStringLiteral("O"));
    EXPECT_EQ(r.padreAnno, 2024);
    EXPECT_EQ(r.padreNumReg, 77);
    ComLock::SbloccaRecord(true); // the Standard handle holds nothing
    EXPECT_TRUE(riga(2024, 5, QStringLiteral("D")).esiste);
    ComLock::SbloccaRecord(QStringLiteral("miamaniglia"), true);
    EXPECT_FALSE(riga(2024, 5, QStringLiteral("D")).esiste);
}

TEST_P(LocksTest, AHandleWrittenAsALiteralReleasesThatHandleOnly)
{
    ASSERT_EQ(ComLock::BloccaRecord(QStringLiteral("S"), Tipo, 2024, 8, true, false, ComLock::ManigliaStandard, Descr),
              0);
    ASSERT_EQ(ComLock::BloccaRecord(QStringLiteral("A"), Tipo, 2024, 9, true, false, QStringLiteral("MiaManiglia"),
                                    Descr),
              0);
    // One argument, the handle as a literal: the close flag is the default.
    ComLock::SbloccaRecord("MiaManiglia");
    EXPECT_FALSE(riga(2024, 9).esiste) << "the named handle's lock is released";
    EXPECT_TRUE(riga(2024, 8).esiste) << "the Standard lock is not the one named";
    EXPECT_TRUE(ComLock::BloccoAttivo());
    EXPECT_FALSE(ComLock::BloccoAttivo(QStringLiteral("MiaManiglia")));
    ComLock::SbloccaRecord(QStringLiteral("Standard"));
    EXPECT_FALSE(riga(2024, 8).esiste);
    EXPECT_TRUE(ComLock::gsKeyLock.isEmpty());
}

TEST_P(LocksTest, LockInsideAnOpenSaveIsTakenAtOnce)
{
    // A save of the program is in progress on its company connection.
    gc()->IniziaTrans(conn());
    gc()->EseguiSql(conn(), QStringLiteral("Insert into PakrelTest (Anno, NumRif) Values (2024, 1)"));
    ASSERT_EQ(ComLock::BloccaRecord(QStringLiteral("I"), Tipo, 2024, 1, true, false, ComLock::ManigliaStandard, Descr),
              0);
    // This terminal sees its own lock while the save is still open.
    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("I"), Tipo, 2024, 1, true, false, ComLock::ManigliaStandard, Descr),
              1);
    EXPECT_TRUE(ComLock::BloccoAttivo()) << "the handle stays on this terminal's own lock";
    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("V"), QString(), 0, 0, false, false, ComLock::ManigliaStandard,
                                    Descr),
              0);
    if (postgres()) {
        // The lock is written on its own connection: the other PC sees it at
        // once, and it outlives the rolled-back save.
        EXPECT_EQ(bloccaAltro(2024, 1, false), 1);
        gc()->AnnullaTrans(conn());
        EXPECT_TRUE(riga(2024, 1).esiste);
        EXPECT_EQ(bloccaAltro(2024, 1, false), 1);
    } else {
        // A database file has one writer: the lock joins the open save
        // instead of waiting for it, and is there once the save commits.
        gc()->ConfermaTrans(conn());
        EXPECT_EQ(bloccaAltro(2024, 1, false), 1);
    }
    ComLock::SbloccaRecord(true);
    EXPECT_FALSE(riga(2024, 1).esiste);
    EXPECT_EQ(bloccaAltro(2024, 1, false), 0);
}

TEST_P(LocksTest, DatabaseErrorsGiveThree)
{
    gc()->EseguiSql(conn(), QStringLiteral("Drop table LockGest"));
    QString titolare = QStringLiteral("x");
    EXPECT_EQ(ComLock::BloccaRecord(QStringLiteral("0"), Tipo, 2024, 1, true, false, ComLock::ManigliaStandard, Descr,
                                    &titolare),
              3);
    EXPECT_TRUE(titolare.isEmpty());
    EXPECT_FALSE(ComLock::BloccoAttivo());
    ComLock::SbloccaRecord(true);
}

TEST_P(LocksTest, ConnectionManagerClosedFirstIsNoCrash)
{
    // At shutdown the connection manager may go before the lock module.
    auto gestore = std::make_unique<GestConn>();
    const QString c = db().ApriAltraConnessione(*gestore);
    ComLock::ImpostaConnessioni(gestore.get(), c);
    ASSERT_EQ(ComLock::BloccaRecord(QStringLiteral("0"), Tipo, 2024, 60, true, false, ComLock::ManigliaStandard, Descr),
              0);
    gestore.reset();
    ComLock::SbloccaRecord(true);
    EXPECT_EQ(ComLock::Processo().gestConn(), gc()) << "the program's terminal follows the company connection";
    EXPECT_EQ(bloccaAltro(2024, 60, false), 1) << "the lock row of the closed terminal stays for the recovery utility";
    ComLock::Chiudi();
    EXPECT_TRUE(ComLock::gsKeyLock.isEmpty());
}

PAKREL_SU_ENTRAMBI_I_MOTORI(LocksTest);

} // namespace
