/*
 * Runs the menu side of the protocol. A local server listens under the name built from the menu
 * identifier, and each accepted socket becomes a Sessione with its own CanaleMenu, whose requests
 * all pass through gestisci. Configuration, personal parameters, control-key answers, program
 * executables and run values live in maps guarded by mMutex, so the getters and setters can be
 * used from other threads, while socket work and launches run on this object's thread. Programs
 * are started by lancia, and a later Connetti is matched to its launch to hand over the launch
 * data. Commands go to programs asynchronously through inviaComando; the two DaAltroThread methods
 * move that work onto the object's thread.
 */
#include "platform/menuserver.h"

#include "platform/erroredb.h"
#include "platform/fileini.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <memory>

namespace {
// Returned by config for a personal key that has no entry, in place of the caller's default, so an
// unset key can be told apart from an empty one.
const QString NonImpostato = QStringLiteral("§ç~$!^");
// Prefix, compared case-insensitively, that sends a configuration key to mPersonali instead of
// mConfig; salvaIni cuts off its length to recover the section and the key.
const QString PrefissoPersonale = QStringLiteral("personal.");
} // namespace

// Server-side state of one socket. The channel is a QPointer, so it reads null once the channel is
// deleted; info is the snapshot returned by sessioni() and sessione().
struct ServerMenu::Sessione {
    QPointer<CanaleMenu> canale;
    InfoSessione info;
};

ServerMenu::ServerMenu(QObject* parent) : QObject(parent) {}

// Stops listening and aborts the sockets first, then kills each launched program still running,
// waiting up to 3 seconds for each, and finally frees the Sessione records, which are owned only
// by this list.
ServerMenu::~ServerMenu()
{
    ferma();
    for (const auto& l : std::as_const(mLanci)) {
        if (l.processo && l.processo->state() != QProcess::NotRunning) {
            l.processo->kill();
            l.processo->waitForFinished(3000);
        }
    }
    qDeleteAll(mSessioni);
}

// Returns false, with a text in *errore when one is given, for an invalid identifier, for a live
// menu already using the name, or for a failed listen.
bool ServerMenu::avvia(const QString& idMenu, QString* errore)
{
    const QString nome = MenuClient::NomeServer(idMenu);
    if (nome.isEmpty()) {
        if (errore)
            *errore = QStringLiteral("Identificativo del menu non valido");
        return false;
    }
    {
        // A live menu already listening under this name keeps it.
        QLocalSocket prova;
        // The 300 ms probe separates a live owner from a leftover name: the name is removed and
        // reused only when nobody answers.
        prova.connectToServer(nome);
        if (prova.waitForConnected(300)) {
            prova.abort();
            if (errore)
                *errore = QStringLiteral("Un menu con questo identificativo è già in esecuzione");
            return false;
        }
    }
    QLocalServer::removeServer(nome); // a stale name left by a menu that ended abruptly
    mServer = new QLocalServer(this);
    // UserAccessOption limits the socket to the same user.
    mServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(mServer, &QLocalServer::newConnection, this, &ServerMenu::nuovaConnessione);
    if (!mServer->listen(nome)) {
        if (errore)
            *errore = mServer->errorString();
        delete mServer;
        mServer = nullptr;
        return false;
    }
    // Set only after a successful listen. lancia passes it as /M and inviaComando sends it as the
    // first argument of every command.
    QMutexLocker lock(&mMutex);
    msIdMenu = idMenu;
    return true;
}

void ServerMenu::ferma()
{
    // Only the server and the sockets are closed here; the sessions and their records stay in
    // mSessioni.
    for (Sessione* s : std::as_const(mSessioni)) {
        if (s->canale && s->canale->socket())
            s->canale->socket()->abort();
    }
    if (mServer) {
        mServer->close();
        delete mServer;
        mServer = nullptr;
    }
}

QString ServerMenu::idMenu() const
{
    QMutexLocker lock(&mMutex);
    return msIdMenu;
}

// ------------------------------------------------------------ stored values

void ServerMenu::impostaConfig(const QString& chiave, const QVariant& valore)
{
    QMutexLocker lock(&mMutex);
    // Personal keys are stored as text. Other keys keep their original spelling beside the value,
    // so chiaviConfig and salvaIni can show it.
    if (chiave.startsWith(PrefissoPersonale, Qt::CaseInsensitive))
        mPersonali.insert(norm(chiave), valore.toString());
    else
        mConfig.insert(norm(chiave), {chiave, valore});
}

// Lookup order: a personal key gives its value or NonImpostato (predefinito is ignored), then the
// stored configuration, then the computed keys "login" (msLogin) and "menuprocid" (this process
// id), which apply only when not stored, then predefinito.
QVariant ServerMenu::config(const QString& chiave, const QVariant& predefinito) const
{
    QMutexLocker lock(&mMutex);
    if (chiave.startsWith(PrefissoPersonale, Qt::CaseInsensitive))
        return mPersonali.value(norm(chiave), NonImpostato);
    const auto it = mConfig.constFind(norm(chiave));
    if (it != mConfig.constEnd())
        return it->second;
    const QString k = norm(chiave);
    if (k == QLatin1String("login"))
        return msLogin;
    if (k == QLatin1String("menuprocid"))
        return static_cast<qint64>(QCoreApplication::applicationPid());
    return predefinito;
}

QStringList ServerMenu::chiaviConfig() const
{
    QMutexLocker lock(&mMutex);
    QStringList chiavi;
    for (const auto& v : mConfig)
        chiavi.append(v.first);
    // Only mConfig keys are listed, with their original spelling; personal keys are not included.
    chiavi.sort(Qt::CaseInsensitive);
    return chiavi;
}

QString ServerMenu::configDaMostrare(const QString& chiave) const
{
    // config takes the lock itself, so none is held here. A key containing "pwd" or "password"
    // with a non-empty value shows "***": "DbPwd" = "x" gives "***", while an empty value still
    // goes through TogliSegreti.
    const QString valore = config(chiave).toString();
    if ((chiave.contains(QLatin1String("pwd"), Qt::CaseInsensitive) ||
         chiave.contains(QLatin1String("password"), Qt::CaseInsensitive)) &&
        !valore.isEmpty())
        return QStringLiteral("***");
    return TogliSegreti(valore);
}

void ServerMenu::impostaPersonale(const QString& sezione, const QString& chiave, const QString& valore)
{
    QMutexLocker lock(&mMutex);
    // Builds the same composite key that caricaIni builds and salvaIni splits. Section "Stampa"
    // and key "Copie" give "Personal.Stampa.§Copie" before norm.
    mPersonali.insert(norm(QStringLiteral("Personal.") + sezione + QStringLiteral(".§") + chiave), valore);
}

void ServerMenu::togliPersonale(const QString& sezione, const QString& chiave)
{
    QMutexLocker lock(&mMutex);
    mPersonali.remove(norm(QStringLiteral("Personal.") + sezione + QStringLiteral(".§") + chiave));
}

void ServerMenu::impostaTastoCtrl(int codice, const QString& risposta)
{
    QMutexLocker lock(&mMutex);
    // EseguiFunzione "tastictrl" answers with this text; a code with no entry gives an empty text.
    mTastiCtrl.insert(codice, risposta);
}

void ServerMenu::impostaUtente(const QString& utente, const QString& login)
{
    QMutexLocker lock(&mMutex);
    msUtente = utente;
    msLogin = login;
}

void ServerMenu::impostaTerminale(const QString& terminale)
{
    QMutexLocker lock(&mMutex);
    msTerminale = terminale;
}

void ServerMenu::impostaDataLavoro(QDate data)
{
    QMutexLocker lock(&mMutex);
    mDataLavoro = data;
}

void ServerMenu::impostaFileIni(const QString& percorso)
{
    QMutexLocker lock(&mMutex);
    msFileIni = percorso;
}

QString ServerMenu::fileIni() const
{
    QMutexLocker lock(&mMutex);
    return msFileIni;
}

QString ServerMenu::utente() const
{
    QMutexLocker lock(&mMutex);
    return msUtente;
}

QString ServerMenu::login() const
{
    QMutexLocker lock(&mMutex);
    return msLogin;
}

QDate ServerMenu::dataLavoro() const
{
    QMutexLocker lock(&mMutex);
    // An unset date falls back to today's date on every call, so it follows the clock until a date
    // is set.
    return mDataLavoro.isValid() ? mDataLavoro : QDate::currentDate();
}

void ServerMenu::registraProgramma(const QString& chiave, const QString& eseguibile)
{
    QMutexLocker lock(&mMutex);
    // avviaProgrammaRichiesto looks up the executable here from a program's "keyprgprim" answer.
    mProgrammi.insert(norm(chiave), eseguibile);
}

QVariant ServerMenu::valRun(const QString& nome) const
{
    QMutexLocker lock(&mMutex);
    // A missing name gives an invalid QVariant, which reaches the client as null.
    return mValRun.value(norm(nome));
}

// Merges into the current state instead of replacing it. Empty Generale entries leave the current
// values, and each section adds or overwrites single keys. If the file can't be read, it returns
// false and nothing changes. The file is read before the lock is taken.
bool ServerMenu::caricaIni(const QString& percorso, QString* errore)
{
    FileIni ini;
    if (!ini.carica(percorso)) {
        if (errore)
            *errore = QStringLiteral("Impossibile leggere %1").arg(percorso);
        return false;
    }
    const QString utente = ini.leggi(QStringLiteral("Generale"), QStringLiteral("Utente"));
    const QString login = ini.leggi(QStringLiteral("Generale"), QStringLiteral("Login"));
    QMutexLocker lock(&mMutex);
    if (!utente.isEmpty())
        msUtente = utente;
    if (!login.isEmpty())
        msLogin = login;
    const QString terminale = ini.leggi(QStringLiteral("Generale"), QStringLiteral("Terminale"));
    if (!terminale.isEmpty())
        msTerminale = terminale;
    const QDate data =
        QDate::fromString(ini.leggi(QStringLiteral("Generale"), QStringLiteral("DataLavoro")), Qt::ISODate);
    if (data.isValid())
        mDataLavoro = data;
    const QString fileIni = ini.leggi(QStringLiteral("Generale"), QStringLiteral("FileIni"));
    if (!fileIni.isEmpty())
        msFileIni = fileIni;
    for (const QString& sezione : ini.sezioni()) {
        if (sezione.compare(QLatin1String("Configurazione"), Qt::CaseInsensitive) == 0) {
            for (const QString& k : ini.chiavi(sezione))
                mConfig.insert(norm(k), {k, ini.leggi(sezione, k)});
        } else if (sezione.startsWith(QLatin1String("Personal."), Qt::CaseInsensitive)) {
            // mid(9) drops the nine characters of "Personal.", so "Personal.Stampa" gives section
            // "Stampa"; the match ignores case.
            const QString sez = sezione.mid(9);
            for (const QString& k : ini.chiavi(sezione))
                mPersonali.insert(norm(QStringLiteral("Personal.") + sez + QStringLiteral(".§") + k),
                                  ini.leggi(sezione, k));
        } else if (sezione.compare(QLatin1String("TastiCtrl"), Qt::CaseInsensitive) == 0) {
            for (const QString& k : ini.chiavi(sezione)) {
                bool ok = false;
                const int codice = k.toInt(&ok);
                // Keys of TastiCtrl that are not integers are skipped.
                if (ok)
                    mTastiCtrl.insert(codice, ini.leggi(sezione, k));
            }
        } else if (sezione.compare(QLatin1String("Programmi"), Qt::CaseInsensitive) == 0) {
            for (const QString& k : ini.chiavi(sezione))
                mProgrammi.insert(norm(k), ini.leggi(sezione, k));
        }
    }
    return true;
}

bool ServerMenu::salvaIni(const QString& percorso, QString* errore) const
{
    FileIni ini;
    // The existing file is loaded first, and a failed load is ignored, so sections and keys this
    // code does not write keep their content.
    ini.carica(percorso);
    QMutexLocker lock(&mMutex);
    ini.scrivi(QStringLiteral("Generale"), QStringLiteral("Utente"), msUtente);
    ini.scrivi(QStringLiteral("Generale"), QStringLiteral("Login"), msLogin);
    if (!msTerminale.isEmpty())
        ini.scrivi(QStringLiteral("Generale"), QStringLiteral("Terminale"), msTerminale);
    if (!msFileIni.isEmpty())
        ini.scrivi(QStringLiteral("Generale"), QStringLiteral("FileIni"), msFileIni);
    for (const auto& v : mConfig) {
        // Passwords stay in memory: they are never written in the clear.
        if (v.first.contains(QLatin1String("pwd"), Qt::CaseInsensitive) ||
            v.first.contains(QLatin1String("password"), Qt::CaseInsensitive))
            continue;
        ini.scrivi(QStringLiteral("Configurazione"), v.first, v.second.toString());
    }
    for (auto it = mPersonali.constBegin(); it != mPersonali.constEnd(); ++it) {
        // "personal.<sez>.§<key>"
        const QString resto = it.key().mid(PrefissoPersonale.size());
        const qsizetype p = resto.indexOf(QStringLiteral(".§"));
        if (p <= 0)
            continue;
        ini.scrivi(QStringLiteral("Personal.") + resto.left(p), resto.mid(p + 2), it.value());
    }
    for (auto it = mTastiCtrl.constBegin(); it != mTastiCtrl.constEnd(); ++it)
        ini.scrivi(QStringLiteral("TastiCtrl"), QString::number(it.key()), it.value());
    for (auto it = mProgrammi.constBegin(); it != mProgrammi.constEnd(); ++it)
        ini.scrivi(QStringLiteral("Programmi"), it.key(), it.value());
    return ini.salvaCome(percorso, errore);
}

// ------------------------------------------------------------------ records

QList<ServerMenu::Chiamata> ServerMenu::chiamate() const
{
    // Returns a copy taken under the lock, so a caller on another thread gets a stable snapshot.
    QMutexLocker lock(&mMutex);
    return mChiamate;
}

QList<ServerMenu::Chiamata> ServerMenu::chiamate(const QString& op) const
{
    QMutexLocker lock(&mMutex);
    QList<Chiamata> r;
    // The operation name is matched case-insensitively.
    for (const auto& c : mChiamate)
        if (c.op.compare(op, Qt::CaseInsensitive) == 0)
            r.append(c);
    return r;
}

QStringList ServerMenu::messaggi() const
{
    QMutexLocker lock(&mMutex);
    return mMessaggi;
}

QList<ServerMenu::PassaA> ServerMenu::passaA() const
{
    QMutexLocker lock(&mMutex);
    return mPassaA;
}

QList<ServerMenu::InfoSessione> ServerMenu::sessioni() const
{
    QMutexLocker lock(&mMutex);
    QList<InfoSessione> r;
    for (const Sessione* s : mSessioni)
        r.append(s->info);
    return r;
}

ServerMenu::InfoSessione ServerMenu::sessione(int numero) const
{
    QMutexLocker lock(&mMutex);
    for (const Sessione* s : mSessioni)
        if (s->info.numero == numero)
            return s->info;
    // An unknown session number gives a default-built InfoSessione.
    return InfoSessione();
}

// Clears only the call, message and RegistraPassaA records; sessions, configuration and launches
// are kept.
void ServerMenu::azzeraRegistri()
{
    QMutexLocker lock(&mMutex);
    mChiamate.clear();
    mMessaggi.clear();
    mPassaA.clear();
}

// Takes no lock. In this file only nuovaConnessione appends to mSessioni, and nothing removes from
// it before the destructor.
ServerMenu::Sessione* ServerMenu::trova(int numero) const
{
    for (Sessione* s : mSessioni)
        if (s->info.numero == numero)
            return s;
    return nullptr;
}

// ------------------------------------------------------------ network side

void ServerMenu::nuovaConnessione()
{
    // Accepts every pending connection. Session numbers start at 1 and only grow, so a number is
    // never reused. The session is registered before its channel exists, so a concurrent
    // sessioni() may list it while its channel is still null.
    while (mServer && mServer->hasPendingConnections()) {
        QLocalSocket* socket = mServer->nextPendingConnection();
        auto* s = new Sessione();
        {
            QMutexLocker lock(&mMutex);
            s->info.numero = ++miUltimaSessione;
            mSessioni.append(s);
        }
        s->canale = new CanaleMenu(socket, this);
        // The handler captures the raw Sessione pointer. That pointer stays valid because sessions
        // are freed only in the destructor.
        s->canale->impostaGestore([this, s](const QString& op, const QJsonArray& args) { return gestisci(s, op, args); });
        // On disconnection the session is marked closed, its channel is deleted later (the signal
        // comes from the channel itself) and sessioneChiusa is emitted; the Sessione entry stays.
        connect(s->canale, &CanaleMenu::disconnesso, this, [this, s]() {
            bool eraConnessa = false;
            {
                QMutexLocker lock(&mMutex);
                eraConnessa = s->info.connessa;
                s->info.connessa = false;
            }
            if (s->canale)
                s->canale->deleteLater();
            Q_UNUSED(eraConnessa);
            emit sessioneChiusa(s->info.numero);
        });
    }
}

QJsonValue ServerMenu::gestisci(Sessione* s, const QString& op, const QJsonArray& args)
{
    // Every request is converted, recorded and announced before dispatch, so even an unknown
    // operation shows up in mChiamate. arg(i) gives an empty text for a missing argument.
    QVariantList argomenti;
    for (const QJsonValue& a : args)
        argomenti.append(MenuClient::daJson(a));
    {
        QMutexLocker lock(&mMutex);
        mChiamate.append({s->info.numero, op, argomenti});
    }
    emit chiamataRicevuta(s->info.numero, op);
    const auto arg = [&](int i) { return argomenti.value(i).toString(); };

    if (op == QLatin1String("Connetti")) {
        QMutexLocker lock(&mMutex);
        s->info.connessa = true;
        s->info.idMenu = arg(0);
        s->info.paramPrg = arg(1);
        s->info.keySec = arg(2);
        s->info.pid = argomenti.value(3).toLongLong();
        s->info.lancio = DatiLancio{};
        // "0" is the window state used when no launch matches this program.
        s->info.lancio.osTipoForm = QStringLiteral("0");
        // The launch this program comes from: same process first, else the
        // same parameter and key.
        LancioInCorso* scelto = nullptr;
        // An unattached launch whose process id equals the program's pid wins at once. Otherwise
        // the first unattached launch with the same paramPrg and keySec is kept as a fallback
        // while the loop keeps looking for a pid match. Attached launches are skipped, so each
        // launch feeds at most one session.
        for (auto& l : mLanci) {
            if (l.agganciato)
                continue;
            if (l.processo && l.processo->processId() == s->info.pid) {
                scelto = &l;
                break;
            }
            if (!scelto && l.paramPrg == s->info.paramPrg && l.keySec == s->info.keySec)
                scelto = &l;
        }
        if (scelto) {
            scelto->agganciato = true;
            s->info.lancio = scelto->dati;
        }
        // The lock is released before emitting. QMutex is not recursive, and a slot that calls a
        // getter would otherwise block forever.
        lock.unlock();
        emit sessioneConnessa(s->info.numero);
        return QJsonValue();
    }
    if (op == QLatin1String("Disconnetti")) {
        QMutexLocker lock(&mMutex);
        s->info.connessa = false;
        return QJsonValue();
    }
    if (op == QLatin1String("EseguiFunzione"))
        return eseguiFunzione(s, arg(0), argomenti.value(2));
    if (op == QLatin1String("InfoLancio")) {
        QMutexLocker lock(&mMutex);
        const DatiLancio& d = s->info.lancio;
        return QJsonObject{{QStringLiteral("osParam"), d.osParam},
                           {QStringLiteral("osChiLancia"), d.osChiLancia},
                           {QStringLiteral("osKeySecLancia"), d.osKeySecLancia},
                           {QStringLiteral("osParamLancia"), d.osParamLancia},
                           {QStringLiteral("osTipoForm"), d.osTipoForm}};
    }
    if (op == QLatin1String("FileIni"))
        return fileIni();
    if (op == QLatin1String("LeggiConfig")) {
        // The hook runs before the lookup and without the lock, so it can store the password
        // through impostaConfig and this same read returns it.
        if (arg(0).compare(QLatin1String("ChiediPwdSql"), Qt::CaseInsensitive) == 0 && mRichiestaPwdSql)
            mRichiestaPwdSql(*this);
        return MenuClient::aJson(config(arg(0), argomenti.value(1)));
    }
    if (op == QLatin1String("ScriviConfig")) {
        impostaConfig(arg(0), argomenti.value(1));
        return QJsonValue();
    }
    if (op == QLatin1String("Attiva")) {
        QMutexLocker lock(&mMutex);
        // Launch data prepared by attiva() for this secondary key replaces the session's data once
        // and is then removed; the key itself is always updated.
        const auto it = mAttivazioni.find(arg(0));
        if (it != mAttivazioni.end()) {
            s->info.lancio = *it;
            mAttivazioni.erase(it);
        }
        s->info.keySec = arg(0);
        return QJsonValue();
    }
    if (op == QLatin1String("TornaAChiLancia") || op == QLatin1String("LiberaKeySec"))
        return QJsonValue(); // recorded above; the stand-in keeps no key book
    if (op == QLatin1String("MostraMenu")) {
        emit mostraMenuRichiesto();
        return QJsonValue();
    }
    if (op == QLatin1String("RegistraPassaA")) {
        QMutexLocker lock(&mMutex);
        mPassaA.append({s->info.numero, arg(0), arg(1), arg(2)});
        return QJsonValue();
    }
    if (op == QLatin1String("Utente"))
        return utente();
    if (op == QLatin1String("Login"))
        return login();
    if (op == QLatin1String("Terminale")) {
        QMutexLocker lock(&mMutex);
        // With no terminal set, the machine's host name is used.
        return msTerminale.isEmpty() ? QSysInfo::machineHostName() : msTerminale;
    }
    if (op == QLatin1String("DataLavoro"))
        return dataLavoro().toString(Qt::ISODate);
    if (op == QLatin1String("PrgInEsecuzione")) {
        // "menuprginesec" "|" key "~" text
        QString richiesta = arg(0);
        const qsizetype barra = richiesta.indexOf(QLatin1Char('|'));
        QString chiave = barra >= 0 ? richiesta.mid(barra + 1) : richiesta;
        chiave = chiave.section(QLatin1Char('~'), 0, 0);
        QMutexLocker lock(&mMutex);
        for (const Sessione* altra : std::as_const(mSessioni))
            if (altra != s && altra->info.connessa && altra->info.paramPrg.compare(chiave, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
    if (op == QLatin1String("ScriviValRun")) {
        QMutexLocker lock(&mMutex);
        // Only the name (index 0) and the value (index 3) are kept; type and flag are ignored.
        mValRun.insert(norm(arg(0)), argomenti.value(3));
        return QJsonValue();
    }
    if (op == QLatin1String("LeggiValRun")) {
        QMutexLocker lock(&mMutex);
        const auto it = mValRun.constFind(norm(arg(0)));
        // A missing name answers with the caller's default at index 1.
        return MenuClient::aJson(it != mValRun.constEnd() ? *it : argomenti.value(1));
    }
    if (op == QLatin1String("InviaComando")) {
        if (arg(1).compare(QLatin1String("SelezioneDaFile"), Qt::CaseInsensitive) == 0) {
            {
                QMutexLocker lock(&mMutex);
                // Clears the previous result and counts a pending start, so "partito" answers 1
                // until the start is over.
                mValRun.insert(QStringLiteral("risultprglanc"), QString());
                ++miAvviiInAttesa;
            }
            // The keys of the program to start come from the program itself,
            // which can answer only once this call is over.
            QPointer<ServerMenu> vivo(this);
            const int numero = s->info.numero;
            // The start runs after this answer is sent, through the event loop. QPointer and the
            // lookup by session number make it do nothing if the server or the session is gone by
            // then.
            QMetaObject::invokeMethod(
                this,
                [vivo, numero]() {
                    if (!vivo)
                        return;
                    if (Sessione* ss = vivo->trova(numero))
                        vivo->avviaProgrammaRichiesto(ss);
                },
                Qt::QueuedConnection);
        }
        return QJsonValue();
    }
    // The channel turns this into an error answer carrying number 438.
    throw ErroreMenu(438, QStringLiteral("Operazione sconosciuta: %1").arg(op));
}

QJsonValue ServerMenu::eseguiFunzione(Sessione* s, const QString& funzione, const QVariant& dati)
{
    // Names are compared after norm; an unknown function answers with an empty text.
    const QString f = norm(funzione);
    if (f == QLatin1String("prepproccorr"))
        return QStringLiteral("PC%1").arg(s->info.numero);
    if (f == QLatin1String("addseg")) {
        QMutexLocker lock(&mMutex);
        s->info.codicePrg = dati;
        const QVariantList l = dati.toList();
        // A list of at least two items gives "second;first", so ["A","B"] gives "B;A"; any other
        // data gives its text.
        if (l.size() >= 2)
            return l.value(1).toString() + QStringLiteral(";") + l.value(0).toString();
        return dati.toString();
    }
    if (f == QLatin1String("msgbox")) {
        const QString testo = dati.toString();
        {
            QMutexLocker lock(&mMutex);
            mMessaggi.append(testo);
        }
        emit messaggioRicevuto(testo);
        // A message box is recorded and signalled; the answer is always 1.
        return 1;
    }
    if (f == QLatin1String("tastictrl")) {
        QMutexLocker lock(&mMutex);
        return mTastiCtrl.value(dati.toInt());
    }
    if (f == QLatin1String("partito")) {
        QMutexLocker lock(&mMutex);
        // A stored status is 1 while a start runs, then 3 if lancia returned a launch number and 2
        // if it did not. With no entry, the answer is 1 while any requested start is pending,
        // otherwise 3.
        const auto it = mStatoAvvio.constFind(norm(dati.toString()));
        if (it != mStatoAvvio.constEnd())
            return *it;
        // A start asked for whose program is not known yet is still starting.
        return miAvviiInAttesa > 0 ? 1 : 3;
    }
    return QString();
}

// Asks the program for "keyprgprim", then "keyprgsec", then looks up the executable and launches
// it. concluso lowers the pending-start count, never below zero, on every path that ends the
// chain, including failed or lost answers.
void ServerMenu::avviaProgrammaRichiesto(Sessione* s)
{
    QPointer<ServerMenu> vivo(this);
    const auto concluso = [vivo]() {
        if (!vivo)
            return;
        QMutexLocker lock(&vivo->mMutex);
        if (vivo->miAvviiInAttesa > 0)
            --vivo->miAvviiInAttesa;
    };
    if (!s->canale) {
        concluso();
        return;
    }
    const int numero = s->info.numero;
    // Shared so the primary key from the first answer is still available inside the second
    // callback.
    auto prim = std::make_shared<QString>();
    inviaComando(numero, QStringLiteral("keyprgprim"), QString(), QString(),
                 [vivo, numero, prim, concluso](bool ok, const QVariant& r) {
        if (!vivo || !ok) {
            concluso();
            return;
        }
        *prim = r.toString();
        vivo->inviaComando(numero, QStringLiteral("keyprgsec"), QString(), QString(),
                           [vivo, prim, concluso](bool ok2, const QVariant& sec) {
                               if (!vivo || !ok2) {
                                   concluso();
                                   return;
                               }
                               QString eseguibile;
                               {
                                   QMutexLocker lock(&vivo->mMutex);
                                   eseguibile = vivo->mProgrammi.value(norm(*prim));
                                   // Status 1 is written before the launch and replaced by 3 or 2
                                   // afterwards. A key with no registered executable leaves esito
                                   // 0 and so gets 2.
                                   vivo->mStatoAvvio.insert(norm(*prim), 1);
                               }
                               int esito = 0;
                               if (!eseguibile.isEmpty()) {
                                   Lancio l;
                                   l.eseguibile = eseguibile;
                                   l.paramPrg = *prim;
                                   l.keySec = sec.toString();
                                   esito = vivo->lancia(l);
                               }
                               {
                                   QMutexLocker lock(&vivo->mMutex);
                                   vivo->mStatoAvvio.insert(norm(*prim), esito ? 3 : 2);
                                   // The failure text goes to the run value "risultprglanc", which
                                   // the program can read with LeggiValRun.
                                   if (!esito)
                                       vivo->mValRun.insert(QStringLiteral("risultprglanc"),
                                                            QStringLiteral("Programma %1 non disponibile").arg(*prim));
                               }
                               concluso();
                           });
    });
}

// With idMenu "A1", paramPrg "VEN" and keySec "K2", the arguments are "/M:A1" and "/P:VEN K2",
// plus /F and /I when set. Extra environment entries are appended to the system environment.
// Output is forwarded to this process, or merged into fileUscita.
int ServerMenu::lancia(const Lancio& lancio)
{
    auto* processo = new QProcess(this);
    QStringList argomenti;
    argomenti << QStringLiteral("/M:") + idMenu();
    QString p = lancio.paramPrg;
    if (!lancio.keySec.isEmpty())
        p += QLatin1Char(' ') + lancio.keySec;
    argomenti << QStringLiteral("/P:") + p;
    if (!lancio.form.isEmpty())
        argomenti << QStringLiteral("/F:") + lancio.form;
    if (!lancio.fileIni.isEmpty())
        argomenti << QStringLiteral("/I:") + lancio.fileIni;
    if (!lancio.ambiente.isEmpty()) {
        QStringList ambiente = QProcess::systemEnvironment();
        ambiente << lancio.ambiente;
        processo->setEnvironment(ambiente);
    }
    if (lancio.fileUscita.isEmpty()) {
        processo->setProcessChannelMode(QProcess::ForwardedChannels);
    } else {
        processo->setProcessChannelMode(QProcess::MergedChannels);
        processo->setStandardOutputFile(lancio.fileUscita);
    }
    processo->start(lancio.eseguibile, argomenti);
    // Blocks for up to 10 seconds. Launch numbers start at 1, so 0 always means the program did
    // not start.
    if (!processo->waitForStarted(10000)) {
        delete processo;
        return 0;
    }
    int numero = 0;
    {
        QMutexLocker lock(&mMutex);
        numero = ++miUltimoLancio;
        // The record, with its launch data, is what a later Connetti matches against; the process
        // stays a child of this object.
        mLanci.append({numero, lancio.paramPrg, lancio.keySec, lancio.dati, processo});
    }
    // The launch stays in mLanci after the program ends; only programmaTerminato reports the exit
    // code.
    connect(processo, &QProcess::finished, this,
            [this, numero](int codice, QProcess::ExitStatus) { emit programmaTerminato(numero, codice); });
    return numero;
}

QProcess* ServerMenu::processo(int numeroLancio) const
{
    QMutexLocker lock(&mMutex);
    // An unknown launch number gives null.
    for (const auto& l : mLanci)
        if (l.numero == numeroLancio)
            return l.processo;
    return nullptr;
}

void ServerMenu::inviaComando(int sessione, const QString& comando, const QString& keySec, const QVariant& param,
                              RispostaComando risposta)
{
    Sessione* s = trova(sessione);
    // When the session, channel or connection is missing, the callback runs at once with false,
    // before this method returns.
    if (!s || !s->canale || !s->canale->connesso()) {
        if (risposta)
            risposta(false, QVariant());
        return;
    }
    // Arguments follow EseguiComando: [idMenu, keySec, command, param]. The callback gets only ok
    // and the converted value; the error number and text are dropped.
    s->canale->chiamaAsync(QStringLiteral("EseguiComando"),
                           QJsonArray{idMenu(), keySec, comando, MenuClient::aJson(param)},
                           [risposta](bool ok, const QJsonValue& val, int, const QString&) {
                               if (risposta)
                                   risposta(ok, MenuClient::daJson(val));
                           });
}

void ServerMenu::attiva(int sessione, const QString& keySec, const DatiLancio& dati, RispostaComando risposta)
{
    {
        QMutexLocker lock(&mMutex);
        // Stored before the command goes out, so the program's Attiva call that answers it finds
        // the data; a later attiva with the same key replaces it.
        mAttivazioni.insert(keySec, dati);
    }
    inviaComando(sessione, QStringLiteral("attiva"), keySec, QString(), std::move(risposta));
}

void ServerMenu::chiudiTutti(std::function<void(const QStringList&)> fatto)
{
    QList<int> aperte;
    {
        QMutexLocker lock(&mMutex);
        for (const Sessione* s : std::as_const(mSessioni))
            if (s->info.connessa && s->canale && s->canale->connesso())
                aperte.append(s->info.numero);
    }
    // With no connected session, fatto runs at once with an empty list.
    if (aperte.isEmpty()) {
        if (fatto)
            fatto(QStringList());
        return;
    }
    struct Stato {
        int mancanti;
        QStringList rifiuti;
        std::function<void(const QStringList&)> fatto;
    };
    // Shared countdown. fatto runs once, after every session has answered or its call has ended,
    // and receives every non-empty reply as a refusal.
    auto stato = std::make_shared<Stato>(Stato{static_cast<int>(aperte.size()), {}, std::move(fatto)});
    for (int numero : aperte) {
        inviaComando(numero, QStringLiteral("fine"), QString(), QString(), [stato](bool ok, const QVariant& r) {
            // A program that went away without answering has closed.
            if (ok && !r.toString().isEmpty())
                stato->rifiuti.append(r.toString());
            if (--stato->mancanti == 0 && stato->fatto)
                stato->fatto(stato->rifiuti);
        });
    }
}

ServerMenu::Esito ServerMenu::comandoDaAltroThread(int sessione, const QString& comando, const QString& keySec,
                                                   const QVariant& param, int timeoutMs)
{
    struct Condiviso {
        QMutex m;
        bool fatto = false;
        Esito esito;
    };
    // Shared, so a callback that arrives after the timeout still writes into live memory.
    auto c = std::make_shared<Condiviso>();
    QMetaObject::invokeMethod(
        this,
        [this, c, sessione, comando, keySec, param]() {
            inviaComando(sessione, comando, keySec, param, [c](bool ok, const QVariant& r) {
                QMutexLocker lock(&c->m);
                c->esito = Esito{ok, r};
                c->fatto = true;
            });
        },
        Qt::QueuedConnection);
    QElapsedTimer orologio;
    orologio.start();
    // Polls about every 12 ms, running this thread's events meanwhile; on timeout it returns a
    // default Esito.
    while (orologio.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        {
            QMutexLocker lock(&c->m);
            if (c->fatto)
                return c->esito;
        }
        QThread::msleep(2);
    }
    return Esito{};
}

int ServerMenu::lanciaDaAltroThread(const Lancio& lancio)
{
    int numero = 0;
    // BlockingQueuedConnection waits for lancia on the object's thread. Qt deadlocks if it is used
    // from that same thread, so this must be called from another one.
    QMetaObject::invokeMethod(
        this, [this, &numero, lancio]() { numero = lancia(lancio); }, Qt::BlockingQueuedConnection);
    return numero;
}
