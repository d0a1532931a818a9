/*
 * Carries request/answer messages between this program and a menu process over a local socket.
 * Each message is framed as a 4-byte big-endian length followed by a compact JSON object with "k"
 * ("req" or "ans"), a numeric "id", and for requests "op" and "args". CanaleMenu parses bytes into
 * messages and matches each answer either to a blocking chiama waiting on the stack or to a queued
 * async callback. It runs each incoming request through its handler, deferring requests while they
 * are held or while a blocking call is pending. MenuClient must be connected with Connetti first
 * (otherwise its calls throw); it then wraps every menu operation as a blocking call, converting
 * QVariant to and from JSON.
 */
#include "platform/menuclient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QtEndian>

// ---------------------------------------------------------------- ErroreMenu

ErroreMenu::ErroreMenu(int numero, const QString& testo)
    : std::runtime_error(testo.toStdString()), miNumero(numero), msTesto(testo)
{
}

// ---------------------------------------------------------------- CanaleMenu

CanaleMenu::CanaleMenu(QLocalSocket* socket, QObject* parent) : QObject(parent), mSocket(socket)
{
    // The channel owns its socket (a server's pending socket would otherwise
    // die with the server).
    mSocket->setParent(this);
    // readyRead feeds leggi, which parses complete frames; disconnected runs suDisconnessione,
    // which fails every pending async callback.
    connect(mSocket, &QLocalSocket::readyRead, this, &CanaleMenu::leggi);
    connect(mSocket, &QLocalSocket::disconnected, this, &CanaleMenu::suDisconnessione);
}

CanaleMenu::~CanaleMenu()
{
    // Answers still expected asynchronously learn that none will come.
    auto asincrone = std::move(mAsincrone);
    // The callbacks run on a local copy, so a callback that starts a new async call does not
    // disturb the loop, and the member is left empty.
    mAsincrone.clear();
    for (auto& [id, risposta] : asincrone) {
        Q_UNUSED(id);
        if (risposta)
            risposta(false, QJsonValue(), ErroreMenu::MenuNonDisponibile, QStringLiteral("Collegamento chiuso"));
    }
}

bool CanaleMenu::connesso() const
{
    // Once framing has broken (mbGuasto), the channel counts as disconnected even while the socket
    // still reports ConnectedState.
    return mSocket && mSocket->state() == QLocalSocket::ConnectedState && !mbGuasto;
}

// The length prefix counts only the body: an 18-byte body such as {"id":1,"k":"ans"} gets the
// header 00 00 00 12.
QByteArray CanaleMenu::codifica(const QJsonObject& messaggio)
{
    const QByteArray corpo = QJsonDocument(messaggio).toJson(QJsonDocument::Compact);
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(corpo.size()), frame.data());
    frame += corpo;
    return frame;
}

// Accepts only an object with "k" equal to "req" or "ans", a numeric "id", and a string "op" for
// requests; on false the caller treats the whole stream as broken.
bool CanaleMenu::decodifica(const QByteArray& corpo, QJsonObject& messaggio)
{
    QJsonParseError errore;
    const QJsonDocument doc = QJsonDocument::fromJson(corpo, &errore);
    if (errore.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    messaggio = doc.object();
    const QString tipo = messaggio.value(QStringLiteral("k")).toString();
    if (tipo != QLatin1String("req") && tipo != QLatin1String("ans"))
        return false;
    if (!messaggio.value(QStringLiteral("id")).isDouble())
        return false;
    if (tipo == QLatin1String("req") && !messaggio.value(QStringLiteral("op")).isString())
        return false;
    return true;
}

// Returns true with exactly one message taken from the buffer. Returns false either when the next
// frame is still incomplete or when the stream is broken. Once mbGuasto is set, every later call
// clears the buffer and aborts the socket.
bool CanaleMenu::estraiMessaggio(QJsonObject& messaggio)
{
    while (!mbGuasto) {
        if (mBuffer.size() < 4)
            return false;
        const quint32 lunghezza = qFromBigEndian<quint32>(mBuffer.constData());
        // A zero length or one above MaxMessaggio cannot be a valid frame, so the stream is marked
        // broken instead of waiting for that many bytes.
        if (lunghezza == 0 || lunghezza > MaxMessaggio) {
            mbGuasto = true;
            break;
        }
        // Waits for the whole frame: a header announcing 18 bytes needs 22 buffered bytes.
        if (mBuffer.size() < 4 + static_cast<qsizetype>(lunghezza))
            return false;
        const QByteArray corpo = mBuffer.mid(4, lunghezza);
        // The frame is removed before decoding, so a body that fails to decode is never read
        // again.
        mBuffer.remove(0, 4 + lunghezza);
        if (decodifica(corpo, messaggio))
            return true;
        mbGuasto = true;
    }
    // A peer that breaks the framing cannot be resynchronised: drop it.
    mBuffer.clear();
    if (mSocket)
        mSocket->abort();
    return false;
}

void CanaleMenu::leggi()
{
    if (!mSocket || !mSocket->isOpen())
        return;
    mBuffer += mSocket->readAll();
    // A request handler run by gestisci may delete this channel; the QPointer stops the loop once
    // that happens.
    QPointer<CanaleMenu> vivo(this);
    QJsonObject messaggio;
    while (vivo && estraiMessaggio(messaggio))
        gestisci(messaggio);
}

void CanaleMenu::gestisci(const QJsonObject& messaggio)
{
    // JSON numbers are doubles; ids come from mlUltimoId and stay exact up to 2^53.
    const qint64 id = static_cast<qint64>(messaggio.value(QStringLiteral("id")).toDouble());
    if (messaggio.value(QStringLiteral("k")).toString() == QLatin1String("ans")) {
        // Blocking waits are checked first. Only the first unanswered one with this id is marked;
        // chiama itself reads the stored answer after its loop ends.
        for (Attesa* attesa : std::as_const(mAttese)) {
            if (attesa->id == id && !attesa->arrivata) {
                attesa->arrivata = true;
                attesa->risposta = messaggio;
                return;
            }
        }
        for (qsizetype i = 0; i < mAsincrone.size(); ++i) {
            if (mAsincrone[i].first == id) {
                // The entry is removed before the callback runs, so the callback may start new
                // calls without upsetting the index.
                Risposta risposta = std::move(mAsincrone[i].second);
                mAsincrone.removeAt(i);
                if (risposta) {
                    if (messaggio.value(QStringLiteral("ok")).toBool())
                        risposta(true, messaggio.value(QStringLiteral("val")), 0, QString());
                    else
                        risposta(false, QJsonValue(), messaggio.value(QStringLiteral("err")).toInt(),
                                 messaggio.value(QStringLiteral("msg")).toString());
                }
                return;
            }
        }
        return; // an answer nobody waits for any more (a call that timed out)
    }
    // A request of the other side.
    if (mbTrattieni || (mbRinvia && (miInAttesa > 0 || !mRinviati.isEmpty()))) {
        // Requests are deferred while held, or in rinvio mode while a blocking call is pending or
        // earlier deferred requests are still queued; the last case keeps arrival order. Delivery
        // is scheduled here only when nothing blocks it; otherwise the end of the last blocking
        // call or the release of the hold schedules it.
        mRinviati.append(messaggio);
        if (miInAttesa == 0 && !mbTrattieni)
            QMetaObject::invokeMethod(this, &CanaleMenu::consegnaRinviati, Qt::QueuedConnection);
        return;
    }
    eseguiRichiesta(messaggio);
}

void CanaleMenu::impostaTrattieni(bool trattieni)
{
    mbTrattieni = trattieni;
    // Delivery goes through a queued call, so deferred requests never run inside the caller's
    // stack.
    if (!trattieni && !mRinviati.isEmpty())
        QMetaObject::invokeMethod(this, &CanaleMenu::consegnaRinviati, Qt::QueuedConnection);
}

void CanaleMenu::consegnaRinviati()
{
    QPointer<CanaleMenu> vivo(this);
    // Stops as soon as a handler starts a blocking call, a hold is set or the link drops; the rest
    // stay queued in order.
    while (vivo && miInAttesa == 0 && !mbTrattieni && !mRinviati.isEmpty() && connesso()) {
        const QJsonObject messaggio = mRinviati.takeFirst();
        eseguiRichiesta(messaggio);
    }
}

// Every outcome becomes an answer with the request's id. An ErroreMenu keeps its number and text;
// any other exception is reported as MenuNonDisponibile.
void CanaleMenu::eseguiRichiesta(const QJsonObject& messaggio)
{
    const QJsonValue id = messaggio.value(QStringLiteral("id"));
    const QString op = messaggio.value(QStringLiteral("op")).toString();
    const QJsonArray args = messaggio.value(QStringLiteral("args")).toArray();
    QJsonObject risposta{{QStringLiteral("k"), QStringLiteral("ans")}, {QStringLiteral("id"), id}};
    QPointer<CanaleMenu> vivo(this);
    // miInEsecuzione lets chiudiSeRichiesto postpone closing until the running handlers have
    // written their answers.
    ++miInEsecuzione;
    try {
        if (!mGestore)
            throw ErroreMenu(438, QStringLiteral("Operazione non gestita: %1").arg(op));
        const QJsonValue valore = mGestore(op, args);
        risposta.insert(QStringLiteral("ok"), true);
        risposta.insert(QStringLiteral("val"), valore);
    } catch (const ErroreMenu& e) {
        risposta.insert(QStringLiteral("ok"), false);
        risposta.insert(QStringLiteral("err"), e.numero());
        risposta.insert(QStringLiteral("msg"), e.testo());
    } catch (const std::exception& e) {
        risposta.insert(QStringLiteral("ok"), false);
        risposta.insert(QStringLiteral("err"), ErroreMenu::MenuNonDisponibile);
        risposta.insert(QStringLiteral("msg"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        risposta.insert(QStringLiteral("ok"), false);
        risposta.insert(QStringLiteral("err"), ErroreMenu::MenuNonDisponibile);
        risposta.insert(QStringLiteral("msg"), QStringLiteral("Errore sconosciuto"));
    }
    // If the handler destroyed the channel, no member is touched and no answer is sent.
    if (!vivo)
        return;
    --miInEsecuzione;
    scrivi(risposta);
    chiudiSeRichiesto();
}

void CanaleMenu::scrivi(const QJsonObject& messaggio)
{
    // Writes are dropped silently when not connected; flush sends the frame immediately instead of
    // at the next event loop turn.
    if (!mSocket || mSocket->state() != QLocalSocket::ConnectedState)
        return;
    mSocket->write(codifica(messaggio));
    mSocket->flush();
}

// Blocks while reading the socket itself, so it works without an event loop. The Attesa lives in
// this frame and is registered in mAttese by pointer. In rinvio mode, requests that arrive during
// the wait are deferred.
QJsonValue CanaleMenu::chiama(const QString& op, const QJsonArray& args, int timeoutMs)
{
    if (!connesso())
        throw ErroreMenu(ErroreMenu::MenuNonDisponibile, QStringLiteral("Il menu non è collegato"));
    Attesa attesa;
    // Blocking and async calls share one id counter, so an answer can never match both kinds.
    attesa.id = ++mlUltimoId;
    mAttese.append(&attesa);
    ++miInAttesa;
    QPointer<CanaleMenu> vivo(this);
    // Fine's destructor runs on every exit, including a throw, and unregisters the stack Attesa so
    // gestisci never reaches a dead one. vivo is declared before fine, so it still exists when
    // Fine checks it.
    struct Fine {
        CanaleMenu* c;
        QPointer<CanaleMenu>& vivo;
        Attesa* a;
        ~Fine()
        {
            if (!vivo)
                return;
            c->mAttese.removeOne(a);
            --c->miInAttesa;
            // The end of the last pending blocking call releases the requests deferred meanwhile.
            if (c->miInAttesa == 0 && !c->mbTrattieni && !c->mRinviati.isEmpty())
                QMetaObject::invokeMethod(c, &CanaleMenu::consegnaRinviati, Qt::QueuedConnection);
        }
    } fine{this, vivo, &attesa};

    scrivi(QJsonObject{{QStringLiteral("k"), QStringLiteral("req")},
                       {QStringLiteral("id"), static_cast<double>(attesa.id)},
                       {QStringLiteral("op"), op},
                       {QStringLiteral("args"), args}});
    QElapsedTimer orologio;
    orologio.start();
    while (!attesa.arrivata) {
        QJsonObject messaggio;
        // Frames already buffered, for example by an outer leggi, are handled before waiting on
        // the socket.
        while (vivo && !attesa.arrivata && estraiMessaggio(messaggio))
            gestisci(messaggio);
        if (!vivo)
            throw ErroreMenu(ErroreMenu::MenuNonDisponibile, QStringLiteral("Collegamento col menu chiuso"));
        if (attesa.arrivata)
            break;
        if (!connesso())
            throw ErroreMenu(ErroreMenu::MenuNonDisponibile, QStringLiteral("Il menu non è più disponibile"));
        // The remaining time shrinks with each wait: with timeoutMs 5000 and 1200 ms elapsed, the
        // next wait lasts at most 3800 ms.
        const qint64 resto = timeoutMs - orologio.elapsed();
        if (resto <= 0)
            throw ErroreMenu(ErroreMenu::MenuNonDisponibile, QStringLiteral("Il menu non risponde"));
        // waitForReadyRead may itself emit readyRead, which runs leggi(): the
        // answer is then matched there.
        mSocket->waitForReadyRead(static_cast<int>(resto));
        if (!vivo)
            throw ErroreMenu(ErroreMenu::MenuNonDisponibile, QStringLiteral("Collegamento col menu chiuso"));
        // Bytes read here are parsed at the top of the next iteration.
        if (mSocket && mSocket->isOpen())
            mBuffer += mSocket->readAll();
    }
    const QJsonObject& r = attesa.risposta;
    // A failure answer without "err" is reported as MenuNonDisponibile.
    if (!r.value(QStringLiteral("ok")).toBool())
        throw ErroreMenu(r.value(QStringLiteral("err")).toInt(ErroreMenu::MenuNonDisponibile),
                         r.value(QStringLiteral("msg")).toString());
    return r.value(QStringLiteral("val"));
}

// The callback is called at most once: immediately when not connected, when the answer arrives, or
// when the link closes or the channel is destroyed.
void CanaleMenu::chiamaAsync(const QString& op, const QJsonArray& args, Risposta risposta)
{
    if (!connesso()) {
        if (risposta)
            risposta(false, QJsonValue(), ErroreMenu::MenuNonDisponibile, QStringLiteral("Collegamento chiuso"));
        return;
    }
    const qint64 id = ++mlUltimoId;
    // If scrivi drops the frame, the callback stays queued until disconnection or destruction
    // fails it.
    mAsincrone.append({id, std::move(risposta)});
    scrivi(QJsonObject{{QStringLiteral("k"), QStringLiteral("req")},
                       {QStringLiteral("id"), static_cast<double>(id)},
                       {QStringLiteral("op"), op},
                       {QStringLiteral("args"), args}});
}

void CanaleMenu::suDisconnessione()
{
    // Deferred requests of the peer are dropped, since their answers could no longer be sent.
    mRinviati.clear();
    auto asincrone = std::move(mAsincrone);
    mAsincrone.clear();
    for (auto& [id, risposta] : asincrone) {
        Q_UNUSED(id);
        if (risposta)
            risposta(false, QJsonValue(), ErroreMenu::MenuNonDisponibile, QStringLiteral("Collegamento chiuso"));
    }
    emit disconnesso();
}

void CanaleMenu::chiudiDopoRisposte()
{
    mbChiudiDopo = true;
    chiudiSeRichiesto();
}

void CanaleMenu::chiudiSeRichiesto()
{
    // Runs after a close request and after each handler; the socket is closed only once no handler
    // is running.
    if (!mbChiudiDopo || miInEsecuzione > 0 || !mSocket)
        return;
    mbChiudiDopo = false;
    if (mSocket->state() == QLocalSocket::ConnectedState) {
        mSocket->flush();
        // The last answers get up to 2000 ms to leave before the disconnect.
        if (mSocket->bytesToWrite() > 0)
            mSocket->waitForBytesWritten(2000);
        mSocket->disconnectFromServer();
    }
}

// ---------------------------------------------------------------- MenuClient

MenuClient::MenuClient(QObject* parent) : QObject(parent) {}

MenuClient::~MenuClient()
{
    // abort closes without waiting for pending writes; the channel itself is a QObject child and
    // goes with this object.
    if (mCanale && mCanale->connesso() && mCanale->socket())
        mCanale->socket()->abort();
}

QString MenuClient::NomeServer(const QString& idMenu)
{
    // Only ids of 1 to 64 letters, digits, "_" or "-" are accepted; anything else gives an empty
    // name, which Connetti refuses.
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    if (!valido.match(idMenu).hasMatch())
        return QString();
    return QStringLiteral("velmaris-menu-") + idMenu;
}

void MenuClient::TrattieniComandi(bool trattieni)
{
    // Stored so that a later Connetti applies the same hold to the new channel.
    mbTrattieni = trattieni;
    if (mCanale)
        mCanale->impostaTrattieni(trattieni);
}

bool MenuClient::Connesso() const
{
    return mCanale && mCanale->connesso();
}

// Validates the id, discards any previous channel, connects with a blocking wait of up to
// miTimeoutMs, then configures the new channel before the "Connetti" handshake. That handshake
// sends the id, the parameters and this process id. If the handshake throws, the new channel stays
// in place.
void MenuClient::Connetti(const QString& idMenu, const QString& paramPrg, const QString& keySec)
{
    const QString nome = NomeServer(idMenu);
    if (nome.isEmpty())
        throw ErroreMenu(ErroreMenu::MenuNonDisponibile, QStringLiteral("Identificativo del menu mancante o non valido"));
    if (mCanale) {
        delete mCanale;
        mCanale = nullptr;
    }
    auto* socket = new QLocalSocket();
    socket->connectToServer(nome);
    // No channel owns the socket yet, so it is deleted here on failure.
    if (!socket->waitForConnected(miTimeoutMs)) {
        const QString motivo = socket->errorString();
        delete socket;
        throw ErroreMenu(ErroreMenu::MenuNonDisponibile, QStringLiteral("Il menu non è raggiungibile: %1").arg(motivo));
    }
    mCanale = new CanaleMenu(socket, this);
    mCanale->impostaRinvioDuranteAttesa(true);
    mCanale->impostaTrattieni(mbTrattieni);
    mCanale->impostaGestore([this](const QString& op, const QJsonArray& args) { return comandoRicevuto(op, args); });
    msIdMenu = idMenu;
    chiama(QStringLiteral("Connetti"),
           QJsonArray{idMenu, paramPrg, keySec, static_cast<double>(QCoreApplication::applicationPid())});
}

void MenuClient::Disconnetti()
{
    if (!mCanale)
        return;
    // Errors of the farewell call are ignored; the link is then closed once the running handlers
    // have answered.
    try {
        if (mCanale->connesso())
            mCanale->chiama(QStringLiteral("Disconnetti"), QJsonArray(), miTimeoutMs);
    } catch (const ErroreMenu&) {
        // The menu may already be gone: detaching is what we wanted anyway.
    }
    if (mCanale)
        mCanale->chiudiDopoRisposte();
}

QJsonValue MenuClient::chiama(const QString& op, const QJsonArray& args)
{
    if (!mCanale)
        throw ErroreMenu(ErroreMenu::MenuNonDisponibile, QStringLiteral("Il menu non è collegato"));
    return mCanale->chiama(op, args, miTimeoutMs);
}

QJsonValue MenuClient::comandoRicevuto(const QString& op, const QJsonArray& args)
{
    // Any other operation is answered with error 438.
    if (op != QLatin1String("EseguiComando"))
        throw ErroreMenu(438, QStringLiteral("Operazione non gestita dal programma: %1").arg(op));
    QVariant rit = QString();
    // Missing arguments read as Undefined, giving empty strings or an invalid QVariant. A
    // connected slot answers by writing rit, which defaults to an empty string.
    emit EseguiComando(args.at(0).toString(), args.at(1).toString(), args.at(2).toString(), daJson(args.at(3)),
                       rit);
    return aJson(rit);
}

QJsonValue MenuClient::aJson(const QVariant& v)
{
    // Invalid or null values become JSON null. Dates become ISO text, lists are converted element
    // by element, every numeric type becomes a double, and anything else becomes its text.
    if (!v.isValid() || v.isNull())
        return QJsonValue(QJsonValue::Null);
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate);
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        QJsonArray a;
        for (const QVariant& e : v.toList())
            a.append(aJson(e));
        return a;
    }
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return v.toDouble();
    default:
        return v.toString();
    }
}

QVariant MenuClient::daJson(const QJsonValue& v)
{
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QVariant();
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double: {
        const double d = v.toDouble();
        // Whole values become int and others stay double: 3.0 gives int 3, 2.5 stays 2.5.
        if (d == static_cast<double>(static_cast<qint32>(d)))
            return static_cast<int>(d);
        return d;
    }
    case QJsonValue::String:
        return v.toString();
    case QJsonValue::Array: {
        QVariantList l;
        for (const QJsonValue& e : v.toArray())
            l.append(daJson(e));
        return l;
    }
    case QJsonValue::Object:
        // Objects become a QVariantMap, whose values follow Qt's own JSON conversion rather than
        // daJson.
        return v.toObject().toVariantMap();
    }
    return QVariant();
}

QVariant MenuClient::EseguiFunzione(const QString& funzione, const QString& ambito, const QVariant& dati)
{
    return daJson(chiama(QStringLiteral("EseguiFunzione"), QJsonArray{funzione, ambito, aJson(dati)}));
}

DatiLancio MenuClient::InfoLancio()
{
    const QJsonObject o = chiama(QStringLiteral("InfoLancio"), QJsonArray()).toObject();
    DatiLancio d;
    d.osParam = o.value(QStringLiteral("osParam")).toString();
    d.osChiLancia = o.value(QStringLiteral("osChiLancia")).toString();
    d.osKeySecLancia = o.value(QStringLiteral("osKeySecLancia")).toString();
    d.osParamLancia = o.value(QStringLiteral("osParamLancia")).toString();
    d.osTipoForm = o.value(QStringLiteral("osTipoForm")).toString();
    return d;
}

QString MenuClient::FileIni()
{
    return chiama(QStringLiteral("FileIni"), QJsonArray()).toString();
}

QVariant MenuClient::LeggiConfig(const QString& chiave, const QVariant& predefinito)
{
    return daJson(chiama(QStringLiteral("LeggiConfig"), QJsonArray{chiave, aJson(predefinito)}));
}

void MenuClient::ScriviConfig(const QString& chiave, const QVariant& nonUsato, const QVariant& valore)
{
    // Only the key and the value are sent to the menu.
    Q_UNUSED(nonUsato);
    chiama(QStringLiteral("ScriviConfig"), QJsonArray{chiave, aJson(valore)});
}

void MenuClient::Attiva(const QString& keySec)
{
    chiama(QStringLiteral("Attiva"), QJsonArray{keySec});
}

void MenuClient::TornaAChiLancia(const QString& key, const QString& keySec, const QString& param)
{
    chiama(QStringLiteral("TornaAChiLancia"), QJsonArray{key, keySec, param});
}

void MenuClient::LiberaKeySec(const QString& keySec)
{
    chiama(QStringLiteral("LiberaKeySec"), QJsonArray{keySec});
}

void MenuClient::MostraMenu(const QString& ambito)
{
    chiama(QStringLiteral("MostraMenu"), QJsonArray{ambito});
}

void MenuClient::RegistraPassaA(const QString& titolo, const QString& nomeForm, const QString& keySec)
{
    chiama(QStringLiteral("RegistraPassaA"), QJsonArray{titolo, nomeForm, keySec});
}

QString MenuClient::Utente()
{
    return chiama(QStringLiteral("Utente"), QJsonArray()).toString();
}

QString MenuClient::Login()
{
    return chiama(QStringLiteral("Login"), QJsonArray()).toString();
}

QString MenuClient::Terminale()
{
    return chiama(QStringLiteral("Terminale"), QJsonArray()).toString();
}

QDate MenuClient::DataLavoro()
{
    // An empty or invalid date text falls back to the current date.
    const QDate data = QDate::fromString(chiama(QStringLiteral("DataLavoro"), QJsonArray()).toString(), Qt::ISODate);
    // A menu that keeps no working date means "today".
    return data.isValid() ? data : QDate::currentDate();
}

bool MenuClient::PrgInEsecuzione(const QString& richiesta, int tipo)
{
    return chiama(QStringLiteral("PrgInEsecuzione"), QJsonArray{richiesta, tipo}).toBool();
}

void MenuClient::ScriviValRun(const QString& nome, int tipo, bool flag, const QVariant& valore)
{
    chiama(QStringLiteral("ScriviValRun"), QJsonArray{nome, tipo, flag, aJson(valore)});
}

QVariant MenuClient::LeggiValRun(const QString& nome, const QVariant& nonUsato1, const QVariant& predefinito,
                                 const QVariant& nonUsato2)
{
    // Only the name and the default are sent; the two other arguments are ignored.
    Q_UNUSED(nonUsato1);
    Q_UNUSED(nonUsato2);
    return daJson(chiama(QStringLiteral("LeggiValRun"), QJsonArray{nome, aJson(predefinito)}));
}

void MenuClient::InviaComando(const QString& ambito, const QString& comando)
{
    chiama(QStringLiteral("InviaComando"), QJsonArray{ambito, comando});
}
