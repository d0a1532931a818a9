// The menu protocol between a program and the menu program: calls, answers,
// commands, and what happens when the menu is missing, gone, silent or
// speaks nonsense.
#include "platform/menuclient.h"
#include "platform/menuserver.h"
#include "support/menu_prova.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtEndian>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QUuid>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A peer of the protocol in a thread of its own: a local server that hands
// each connection to `suConnessione` (run in the peer's thread).
class PeerInThread {
public:
    // The server is created without a parent, because QObject::moveToThread refuses an object that
    // has one. Listening happens inside the peer thread through a BlockingQueuedConnection. That
    // blocking is what makes it valid to capture the local `ok` by reference and read it right
    // after.
    explicit PeerInThread(std::function<void(QLocalSocket*)> suConnessione)
    {
        // Each peer gets a new random name made of "p" plus 16 characters of a UUID. Tests that
        // run one after another, or at the same time, therefore never meet a server left listening
        // under an old name.
        msId = QStringLiteral("p") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        mServer = new QLocalServer();
        // The move must come before start and listen, so that the server, its accepted sockets and
        // its slots all live in mThread rather than in the test thread.
        mServer->moveToThread(&mThread);
        mThread.start();
        bool ok = false;
        QMetaObject::invokeMethod(
            mServer,
            [this, &ok, f = std::move(suConnessione)]() {
                // Using mServer as the context object makes the slot run in the peer thread. The
                // while loop drains every pending connection, since one newConnection signal can
                // stand for more than one client.
                QObject::connect(mServer, &QLocalServer::newConnection, mServer, [this, f]() {
                    while (QLocalSocket* s = mServer->nextPendingConnection())
                        f(s);
                });
                // NomeServer turns the id into the local socket name, so the client finds this
                // peer by passing the same id to Connetti.
                ok = mServer->listen(MenuClient::NomeServer(msId));
            },
            Qt::BlockingQueuedConnection);
        // A non-fatal EXPECT is used because gtest's fatal ASSERT macros cannot be used in a
        // constructor.
        EXPECT_TRUE(ok);
    }
    // Deleting the server also deletes the sockets it accepted, which are its children, along with
    // any CanaleMenu parented to it. The delete runs in the server's own thread and completes
    // before quit. If the thread were stopped first, the blocking invoke could not return.
    ~PeerInThread()
    {
        QMetaObject::invokeMethod(mServer, [this]() { delete mServer; }, Qt::BlockingQueuedConnection);
        mThread.quit();
        mThread.wait();
    }
    QString id() const { return msId; }

private:
    QThread mThread;
    QLocalServer* mServer = nullptr;
    QString msId;
};

// Lets the test's events run until the condition holds or the time is over.
bool attendi(const std::function<bool()>& condizione, int ms = 10000)
{
    // Polls the condition, letting the calling thread's events run for up to 10 ms per round, with
    // a 2 ms pause between rounds. One last check after the time runs out catches a condition that
    // became true during the final round.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (condizione())
            return true;
        // The client's socket lives in the test thread, so replies and commands are read only
        // while this call lets events run.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return condizione();
}

} // namespace

TEST(ProtocolloMenu, UnMessaggioFaIlGiroCompletoEUnoMalformatoERifiutato)
{
    // The arguments include non-ASCII characters and an empty string, to show that both survive
    // encoding and decoding unchanged.
    const QJsonObject m{{"k", "req"}, {"id", 7}, {"op", "LeggiConfig"}, {"args", QJsonArray{"Dell'Orto §ç", ""}}};
    // A frame is a 4-byte big-endian length followed by the body. decodifica takes only the body,
    // which is why the next lines skip the first 4 bytes.
    const QByteArray frame = CanaleMenu::codifica(m);
    ASSERT_GT(frame.size(), 4);
    EXPECT_EQ(qFromBigEndian<quint32>(frame.constData()), static_cast<quint32>(frame.size() - 4));
    QJsonObject letto;
    ASSERT_TRUE(CanaleMenu::decodifica(frame.mid(4), letto));
    EXPECT_EQ(letto, m);

    struct Caso {
        const char* nome;
        QByteArray corpo;
    };
    // Each body fails a different check: it does not parse, the top level is not an object, "k" is
    // unknown, "id" is missing, or a request has no "op".
    const Caso malformati[] = {
        {"non JSON", "ciao"},
        {"un array", "[1,2]"},
        {"tipo sconosciuto", R"({"k":"xyz","id":1})"},
        {"senza id", R"({"k":"req","op":"X"})"},
        {"richiesta senza operazione", R"({"k":"req","id":1})"},
    };
    for (const auto& c : malformati) {
        QJsonObject o;
        EXPECT_FALSE(CanaleMenu::decodifica(c.corpo, o)) << c.nome;
    }
}

TEST(ProtocolloMenu, LeChiamateLeggonoEScrivonoIValoriDelMenu)
{
    testsupport::MenuDiProva menu;
    menu.server().impostaConfig("Mag.NumDecQta", "3");
    menu.server().impostaPersonale("Ordini", "QtaDef", "5");
    menu.server().impostaUtente("Anna Dell'Orto", "adellorto");
    menu.server().impostaDataLavoro(QDate(2026, 3, 15));
    menu.server().impostaFileIni("/opt/velmaris/tolvek.ini");
    MenuClient* c = menu.collega("OrdVen", "S1", false);

    // The key is looked up in lower case while it was stored in mixed case, and it is still found.
    EXPECT_EQ(c->LeggiConfig("mag.numdecqta").toString(), "3") << "keys compare without regard to case";
    // A key that was never written reads back as an empty string rather than raising an error.
    EXPECT_EQ(c->LeggiConfig("Chiave.MaiScritta").toString(), "");
    // Personal parameters are read through a key of the form "Personal.<section>.§<name>".
    EXPECT_EQ(c->LeggiConfig("Personal.Ordini.§QtaDef").toString(), "5");
    // A missing personal parameter returns this fixed marker, which differs from the empty result
    // of an unknown configuration key.
    EXPECT_EQ(c->LeggiConfig("Personal.Ordini.§Mancante").toString(), QStringLiteral("§ç~$!^"));
    // The write goes through the client and is read back in upper case, so a write is visible to
    // later reads with the same case-insensitive lookup.
    c->ScriviConfig("UsaPdfCreator", "", "S");
    EXPECT_EQ(c->LeggiConfig("USAPDFCREATOR").toString(), "S");
    EXPECT_EQ(c->Utente(), "Anna Dell'Orto");
    EXPECT_EQ(c->Login(), "adellorto");
    EXPECT_EQ(c->DataLavoro(), QDate(2026, 3, 15));
    EXPECT_EQ(c->FileIni(), "/opt/velmaris/tolvek.ini");
    // The fake menu records the message text and answers 1. The next line checks that exactly this
    // one message was recorded.
    EXPECT_EQ(c->EseguiFunzione("MsgBox", "Tutti", "Errore(3022): doppio").toInt(), 1);
    EXPECT_EQ(menu.server().messaggi(), QStringList{"Errore(3022): doppio"});
    // A run value written by the program can be read back by name in another case. A name that was
    // never written returns the third argument, "vuoto", as its default.
    c->ScriviValRun("StaOrdProgramma", 12, true, "OrdVenS1");
    EXPECT_EQ(c->LeggiValRun("staordprogramma", {}, "", {}).toString(), "OrdVenS1");
    EXPECT_EQ(c->LeggiValRun("RisUltPrgLanc", {}, "vuoto", {}).toString(), "vuoto");

    // Connecting registered one session carrying the program name, the key passed to collega and
    // this process's pid.
    const auto sessioni = menu.server().sessioni();
    ASSERT_EQ(sessioni.size(), 1);
    EXPECT_EQ(sessioni[0].paramPrg, "OrdVen");
    EXPECT_EQ(sessioni[0].keySec, "S1");
    EXPECT_EQ(sessioni[0].pid, QCoreApplication::applicationPid());
}

TEST(ProtocolloMenu, IComandiDelMenuArrivanoDalCicloDegliEventiConLaRisposta)
{
    testsupport::MenuDiProva menu;
    MenuClient* c = menu.collega("OrdVen", "", false);
    QStringList ricevuti;
    // The QVariant& argument is what goes back to the menu as the answer. The slot must therefore
    // run synchronously within the emission, which is why Qt::DirectConnection is used.
    QObject::connect(c, &MenuClient::EseguiComando, c,
                     [&](const QString& id, const QString& keySec, const QString& com, const QVariant& param,
                         QVariant& rit) {
                         ricevuti << (id + "|" + keySec + "|" + com + "|" + param.toString());
                         // The slot answers true for "esiste" and an echo of the parameter
                         // otherwise, so the two replies below show which branch ran.
                         rit = com == "esiste" ? QVariant(true) : QVariant(QStringLiteral("eco ") + param.toString());
                     },
                     Qt::DirectConnection);
    const int s = menu.ultimaSessione();
    auto e = menu.comando(s, "esiste", "K1");
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.risposta, QVariant(true));
    e = menu.comando(s, "passaa", "K2", "frmOrVTest");
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.risposta.toString(), "eco frmOrVTest");
    // The slot receives the menu's id, then the key, the command and the parameter. A command sent
    // without a parameter arrives as an empty string, which is why the first entry ends in "|".
    EXPECT_EQ(ricevuti, (QStringList{menu.id() + "|K1|esiste|", menu.id() + "|K2|passaa|frmOrVTest"}));

    // A list parameter arrives as a list.
    QVariant lista;
    // This second connection is added on top of the first one, so both slots run for FEInvio; only
    // `lista` is checked.
    QObject::connect(c, &MenuClient::EseguiComando, c,
                     [&](const QString&, const QString&, const QString&, const QVariant& p, QVariant&) { lista = p; },
                     Qt::DirectConnection);
    // The list mixes strings, a zero and an empty string. Indices 6 and 2 confirm that integers
    // keep their values and that a zero is not lost.
    menu.comando(s, "FEInvio", "", QVariantList{"a", "b", 0, "", "e", "f", 1234});
    EXPECT_EQ(lista.toList().value(6).toInt(), 1234);
    EXPECT_EQ(lista.toList().value(2).toInt(), 0);
}

TEST(ProtocolloMenu, UnComandoArrivatoDuranteUnaChiamataVieneConsegnatoDopo)
{
    // The menu sends a command just before answering a call: the program
    // must not run it in the middle of its call.
    PeerInThread peer([](QLocalSocket* socket) {
        // The peer's handler answers LeggiConfig by first queuing an EseguiComando request to the
        // client and then returning "valore". The command frame therefore reaches the client ahead
        // of the answer.
        auto* canale = new CanaleMenu(socket, socket->parent());
        canale->impostaGestore([canale](const QString& op, const QJsonArray&) -> QJsonValue {
            if (op == "LeggiConfig")
                canale->chiamaAsync("EseguiComando", QJsonArray{"m", "", "esiste", ""},
                                    [](bool, const QJsonValue&, int, const QString&) {});
            return QStringLiteral("valore");
        });
    });
    MenuClient c;
    c.Connetti(peer.id(), "OrdVen", "");
    bool inChiamata = false;
    bool consegnatoDentro = false;
    int consegne = 0;
    QObject::connect(&c, &MenuClient::EseguiComando, &c,
                     [&](const QString&, const QString&, const QString&, const QVariant&, QVariant& rit) {
                         // The flag latches: once a delivery happens while the call is in
                         // progress, it stays true.
                         consegnatoDentro = consegnatoDentro || inChiamata;
                         ++consegne;
                         rit = true;
                     },
                     Qt::DirectConnection);
    inChiamata = true;
    EXPECT_EQ(c.LeggiConfig("X").toString(), "valore");
    inChiamata = false;
    // The command that arrived first is delivered only later, from the event loop that attendi
    // drives.
    EXPECT_EQ(consegne, 0) << "nothing runs inside the call";
    EXPECT_TRUE(attendi([&] { return consegne == 1; }));
    EXPECT_FALSE(consegnatoDentro);
}

TEST(ProtocolloMenu, MenuAssenteOIdentificativoNonValidoDannoErrore5)
{
    MenuClient c;
    // A short timeout keeps the ids that reach no server from stalling the loop.
    c.setTimeoutMs(2000);
    // The cases are an empty id, a path-like id, an id with a space, and a well-formed id that no
    // server listens on. Each must fail with MenuNonDisponibile.
    const QString casi[] = {"", "../etc/passwd", "a b", "nessunmenu" + QUuid::createUuid().toString(QUuid::Id128).left(12)};
    for (const QString& id : casi) {
        try {
            c.Connetti(id, "OrdVen", "");
            ADD_FAILURE() << "connected to " << id.toStdString();
        } catch (const ErroreMenu& e) {
            EXPECT_EQ(e.numero(), ErroreMenu::MenuNonDisponibile) << id.toStdString();
        }
    }
    // After the failed attempts the client is not connected, a call throws, and Disconnetti on a
    // client that never connected does not throw.
    EXPECT_FALSE(c.Connesso());
    EXPECT_THROW(c.LeggiConfig("X"), ErroreMenu);
    EXPECT_NO_THROW(c.Disconnetti());
}

TEST(ProtocolloMenu, UnMenuCheSparisceOTaceOParlaASproposito)
{
    {
        // Gone: the call fails at once, it does not wait for the timeout.
        auto menu = std::make_unique<testsupport::MenuDiProva>();
        MenuClient* c = menu->collega("OrdVen", "", false);
        c->setTimeoutMs(20000);
        // ferma runs in the server's thread and completes before the call begins. The 20 s timeout
        // and the 10 s bound show that the failure comes from the closed link, not from the
        // timeout.
        QMetaObject::invokeMethod(&menu->server(), [&] { menu->server().ferma(); }, Qt::BlockingQueuedConnection);
        QElapsedTimer t;
        t.start();
        EXPECT_THROW(c->LeggiConfig("X"), ErroreMenu);
        EXPECT_LT(t.elapsed(), 10000);
    }
    {
        // Silent: the call ends after the timeout.
        PeerInThread muto([](QLocalSocket* s) { s->setParent(s->parent()); });
        MenuClient c;
        c.setTimeoutMs(300);
        QElapsedTimer t;
        t.start();
        try {
            c.Connetti(muto.id(), "OrdVen", "");
            ADD_FAILURE() << "a silent menu answered";
        } catch (const ErroreMenu& e) {
            EXPECT_EQ(e.numero(), ErroreMenu::MenuNonDisponibile);
        }
        EXPECT_GE(t.elapsed(), 250);
        EXPECT_LT(t.elapsed(), 5000);
    }
    {
        // Nonsense: a broken frame ends the connection instead of a hang.
        PeerInThread confuso([](QLocalSocket* s) {
            // Whatever it receives, this peer replies with 14 bytes that do not form a valid
            // frame. Ending in under 4000 ms against a 5000 ms timeout shows that the client
            // dropped the link instead of waiting.
            QObject::connect(s, &QLocalSocket::readyRead, s, [s]() {
                s->readAll();
                s->write(QByteArray("\xff\xff\xff\xffspazzatura", 14));
                s->flush();
            });
        });
        MenuClient c;
        c.setTimeoutMs(5000);
        QElapsedTimer t;
        t.start();
        EXPECT_THROW(c.Connetti(confuso.id(), "OrdVen", ""), ErroreMenu);
        EXPECT_LT(t.elapsed(), 4000);
    }
}

TEST(ProtocolloMenu, UnaRispostaDErroreDelMenuArrivaColSuoNumero)
{
    PeerInThread peer([](QLocalSocket* socket) {
        auto* canale = new CanaleMenu(socket, socket->parent());
        // The handler throws ErroreMenu for MostraMenu. The test checks that the client rethrows
        // it with the same number and text.
        canale->impostaGestore([](const QString& op, const QJsonArray&) -> QJsonValue {
            if (op == "MostraMenu")
                throw ErroreMenu(462, "Il menu non è più disponibile");
            return QJsonValue();
        });
    });
    MenuClient c;
    c.Connetti(peer.id(), "OrdVen", "");
    try {
        c.MostraMenu("Tutti");
        ADD_FAILURE();
    } catch (const ErroreMenu& e) {
        EXPECT_EQ(e.numero(), 462);
        EXPECT_EQ(e.testo(), "Il menu non è più disponibile");
    }
    EXPECT_TRUE(c.Connesso()) << "an error answer leaves the link in place";
}

TEST(ProtocolloMenu, IComandiTrattenutiArrivanoInOrdineQuandoSiRilascia)
{
    testsupport::MenuDiProva menu;
    MenuClient* c = menu.collega("OrdVen", "", false);
    // Commands are held before any is sent, so none can reach the slot until they are released.
    c->TrattieniComandi(true);
    QStringList ricevuti;
    QObject::connect(c, &MenuClient::EseguiComando, c,
                     [&](const QString&, const QString&, const QString& com, const QVariant&, QVariant& rit) {
                         ricevuti << com;
                         rit = com;
                     },
                     Qt::DirectConnection);
    const int s = menu.ultimaSessione();
    std::atomic<int> risposte{0};
    // The three commands are sent from the server's thread. The reply callback runs there too,
    // which is why `risposte` is atomic while the test thread reads it.
    QMetaObject::invokeMethod(&menu.server(), [&] {
        for (const char* com : {"esiste", "keyprgprim", "fine"})
            menu.server().inviaComando(s, com, "", QString(), [&](bool ok, const QVariant&) {
                if (ok)
                    ++risposte;
            });
    }, Qt::BlockingQueuedConnection);
    // The condition is never true, so this simply lets events run for 300 ms. An empty list
    // afterwards means the commands were held, not still in transit.
    attendi([] { return false; }, 300);
    EXPECT_TRUE(ricevuti.isEmpty()) << "held";
    // Key X was never set, so the call returns "" even while commands are held.
    EXPECT_EQ(c->LeggiConfig("X").toString(), "") << "calls still work while commands are held";
    c->TrattieniComandi(false);
    // Releasing delivers the held commands, in the order they were sent, and each one gets its
    // reply.
    EXPECT_TRUE(attendi([&] { return risposte.load() == 3; }));
    EXPECT_EQ(ricevuti, (QStringList{"esiste", "keyprgprim", "fine"}));
}
