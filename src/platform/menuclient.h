#pragma once
// The menu client: the one object through which a program of the suite talks
// to the suite's menu program (configuration, personal parameters, launch
// data, hand-back of control, messages shown on the menu side) and receives
// the menu's commands (event EseguiComando).
//
// ---------------------------------------------------------------------------
// Wire protocol (menu program <-> program), shared by MenuClient and by the
// menu's server side through CanaleMenu below.
//
// Transport: one QLocalSocket per program, connected to the local server
//   named NomeServer(menu identifier) = "velmaris-menu-" + identifier.
//   The identifier (switch M) may hold only letters, digits, '-' and '_'
//   (1 to 64 characters): it becomes part of a socket path, so anything else
//   is refused before any connection is tried.
//
// Framing: every message is a 4-byte unsigned big-endian length L
//   (1 <= L <= MaxMessaggio) followed by L bytes of compact UTF-8 JSON
//   holding one object. A frame that breaks these rules ends the connection.
//
// Message kinds:
//   request  {"k":"req","id":N,"op":"<operation>","args":[...]}
//   answer   {"k":"ans","id":N,"ok":true,"val":<value>}
//            {"k":"ans","id":N,"ok":false,"err":<number>,"msg":"<text>"}
//   Either side may send requests. The sender numbers its own requests from
//   1 upwards; an answer carries the id of the request it answers, and each
//   side matches answers only against the requests it sent itself. Every
//   request gets exactly one answer.
//
// Values are JSON values (null, true/false, numbers, texts, arrays); dates
//   travel as "yyyy-MM-dd" texts.
//
// Operations program -> menu (args in order; answer value):
//   Connetti [idMenu, paramPrg, keySec, pid]           -> null
//   Disconnetti []                                      -> null
//   EseguiFunzione [name, scope, data]                  -> value
//   InfoLancio []  -> {"osParam","osChiLancia","osKeySecLancia",
//                      "osParamLancia","osTipoForm"} (texts)
//   FileIni []                                          -> text
//   LeggiConfig [key, default]                          -> value
//   ScriviConfig [key, value]                           -> null
//   Attiva [keySec]                                     -> null
//   TornaAChiLancia [key, keySec, param]                -> null
//   LiberaKeySec [keySec]                               -> null
//   MostraMenu [scope]                                  -> null
//   RegistraPassaA [title, window name, keySec]         -> null
//   Utente [] / Login [] / Terminale []                 -> text
//   DataLavoro []                                       -> "yyyy-MM-dd"
//   PrgInEsecuzione [request, type]                     -> bool
//   ScriviValRun [name, type, flag, value]              -> null
//   LeggiValRun [name, default]                         -> value
//   InviaComando [scope, command]                       -> null
// Operation menu -> program:
//   EseguiComando [idMenu, keySec, command, param]      -> the reply
//
// Waiting: a call of the program is synchronous for its caller. The client
//   writes the request and blocks on the socket (waitForReadyRead) until the
//   answer arrives, at most TimeoutMs milliseconds. No event loop runs during
//   the wait, on purpose: a close-loop tick, a user event or a menu command
//   could otherwise run in the middle of a call and even release the very
//   client that is waiting. A menu command that arrives during a wait is kept
//   and delivered through the event loop as soon as the call is over; every
//   command is delivered on the program's own thread, through the event
//   loop. A loop of the program that waits for the menu to do something that
//   needs a command (for example a program start that asks "keyprgprim")
//   must therefore let events run between its polls.
//   The answer to a command is written as soon as the handler returns.
//
// Errors: an operation that cannot reach the menu program (not connected,
//   connection lost, no answer in time) throws ErroreMenu with number
//   ErroreMenu::MenuNonDisponibile (5); an error answered by the menu throws
//   ErroreMenu with the menu's number and text.
// ---------------------------------------------------------------------------

#include <QByteArray>
#include <QDate>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <stdexcept>

#include <QLocalSocket>

// An error of the menu link, carrying a number as the suite's errors do.
class ErroreMenu : public std::runtime_error {
public:
    static constexpr int MenuNonDisponibile = 5; // menu not running, gone or not answering
    ErroreMenu(int numero, const QString& testo);
    int numero() const { return miNumero; }
    QString testo() const { return msTesto; }

private:
    int miNumero;
    QString msTesto;
};

// The launch data of the current activation (DatiLancio).
struct DatiLancio {
    QString osParam;        // launch parameter of this program, with its switches
    QString osChiLancia;    // key of the program that asked for the window ("" = the menu)
    QString osKeySecLancia; // secondary key of that program
    QString osParamLancia;  // parameter of that program
    QString osTipoForm;     // window state wanted by the menu
};

// One end of the menu protocol over a connected local socket: framing,
// request numbering and answer matching. Used by MenuClient and by the menu
// program's server, so both sides speak exactly the same protocol.
class CanaleMenu : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 MaxMessaggio = 16 * 1024 * 1024;

    // An incoming request: the handler returns the answer value or throws
    // ErroreMenu (sent back as an error answer); any other exception is sent
    // back as error 5 with its text.
    using Gestore = std::function<QJsonValue(const QString& op, const QJsonArray& args)>;

    explicit CanaleMenu(QLocalSocket* socket, QObject* parent = nullptr);
    ~CanaleMenu() override;

    QLocalSocket* socket() const { return mSocket.data(); }
    bool connesso() const;

    // Synchronous call (see "Waiting" above). Throws ErroreMenu.
    QJsonValue chiama(const QString& op, const QJsonArray& args, int timeoutMs);

    // Asynchronous call: the callback receives (ok, value or error text,
    // error number); it is called once, also when the connection ends first.
    using Risposta = std::function<void(bool ok, const QJsonValue& val, int err, const QString& msg)>;
    void chiamaAsync(const QString& op, const QJsonArray& args, Risposta risposta);

    // The handler of the requests of the other side.
    void impostaGestore(Gestore g) { mGestore = std::move(g); }

    // When set, requests arriving while a synchronous call waits are kept
    // and handled later through the event loop (the client side); otherwise
    // they are handled at once.
    void impostaRinvioDuranteAttesa(bool rinvia) { mbRinvia = rinvia; }
    // While set, every request of the other side is kept; they are handled,
    // in order, through the event loop once it is cleared.
    void impostaTrattieni(bool trattieni);

    // Closes the connection once every request being handled has its answer
    // written (at once when none is being handled).
    void chiudiDopoRisposte();

    // Encoding and decoding of one frame, exposed for the tests of the
    // protocol. decodifica returns false on a malformed message.
    static QByteArray codifica(const QJsonObject& messaggio);
    static bool decodifica(const QByteArray& corpo, QJsonObject& messaggio);

signals:
    void disconnesso();

private slots:
    void leggi();
    void suDisconnessione();
    void consegnaRinviati();

private:
    bool estraiMessaggio(QJsonObject& messaggio); // one complete frame from the buffer
    void gestisci(const QJsonObject& messaggio);
    void eseguiRichiesta(const QJsonObject& messaggio);
    void scrivi(const QJsonObject& messaggio);
    void chiudiSeRichiesto();

    QPointer<QLocalSocket> mSocket;
    QByteArray mBuffer;
    qint64 mlUltimoId = 0;
    Gestore mGestore;
    bool mbRinvia = false;
    bool mbTrattieni = false;
    int miInAttesa = 0;        // depth of synchronous calls waiting
    int miInEsecuzione = 0;    // requests of the other side being handled
    bool mbChiudiDopo = false;
    bool mbGuasto = false;     // a malformed frame was received
    QList<QJsonObject> mRinviati;
    struct Attesa {
        qint64 id;
        bool arrivata = false;
        QJsonObject risposta;
    };
    QList<Attesa*> mAttese;
    QList<QPair<qint64, Risposta>> mAsincrone;
};

class MenuClient : public QObject {
    Q_OBJECT
public:
    static constexpr int TimeoutPredefinito = 15000; // milliseconds

    explicit MenuClient(QObject* parent = nullptr);
    ~MenuClient() override;

    // The local server name of a menu identifier; empty when the identifier
    // is not acceptable.
    static QString NomeServer(const QString& idMenu);

    void setTimeoutMs(int ms) { miTimeoutMs = ms; }
    bool Connesso() const;

    // Attaches the program to the menu program. Throws ErroreMenu when the
    // identifier is empty or invalid or the menu cannot be reached.
    void Connetti(const QString& idMenu, const QString& paramPrg, const QString& keySec);
    // Detaches; never throws. A command being handled still gets its answer.
    void Disconnetti();

    QVariant EseguiFunzione(const QString& funzione, const QString& ambito, const QVariant& dati = QVariant());
    DatiLancio InfoLancio();
    QString FileIni();
    QVariant LeggiConfig(const QString& chiave, const QVariant& predefinito = QString());
    // The second argument is the suite's unused slot (always an empty text).
    void ScriviConfig(const QString& chiave, const QVariant& nonUsato, const QVariant& valore);
    void Attiva(const QString& keySec);
    void TornaAChiLancia(const QString& key, const QString& keySec, const QString& param);
    void LiberaKeySec(const QString& keySec);
    void MostraMenu(const QString& ambito);
    void RegistraPassaA(const QString& titolo, const QString& nomeForm, const QString& keySec);
    QString Utente();
    QString Login();
    QString Terminale();
    QDate DataLavoro();
    bool PrgInEsecuzione(const QString& richiesta, int tipo);
    void ScriviValRun(const QString& nome, int tipo, bool flag, const QVariant& valore);
    QVariant LeggiValRun(const QString& nome, const QVariant& nonUsato1 = QVariant(),
                         const QVariant& predefinito = QString(), const QVariant& nonUsato2 = QVariant());
    void InviaComando(const QString& ambito, const QString& comando);

    QString IdMenu() const { return msIdMenu; }

    // While set, the menu's commands are kept and delivered, in order, once
    // it is cleared (the start-up holds them until the program is ready).
    void TrattieniComandi(bool trattieni);

    // Conversions between QVariant and the protocol's JSON values.
    static QJsonValue aJson(const QVariant& v);
    static QVariant daJson(const QJsonValue& v);

signals:
    // A command of the menu program. The handler writes its answer into
    // pvRitComando (connect with a direct connection). Delivered on the
    // program's thread through the event loop.
    void EseguiComando(const QString& psIdMenu, const QString& psKeySec, const QString& psCom,
                       const QVariant& pvParam, QVariant& pvRitComando);

private:
    QJsonValue chiama(const QString& op, const QJsonArray& args);
    QJsonValue comandoRicevuto(const QString& op, const QJsonArray& args);

    QPointer<CanaleMenu> mCanale;
    QString msIdMenu;
    int miTimeoutMs = TimeoutPredefinito;
    bool mbTrattieni = false;
};
