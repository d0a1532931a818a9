/*
 * Runs a ServerMenu on a private QThread under a random identifier so that a MenuClient in the
 * test's thread can connect to it. Calls that must run on the server thread go through
 * BlockingQueuedConnection, so the constructor and destructor wait for them. While waiting for a
 * session, the test thread keeps its own events running. Teardown puts back the global client,
 * closes the client, deletes the server on its own thread, then stops the thread.
 */
#include "support/menu_prova.h"

#include "runtime/stato.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUuid>
#include <stdexcept>

namespace testsupport {

MenuDiProva::MenuDiProva()
{
    // "t" plus 16 hex digits of a fresh UUID keeps the identifiers of parallel tests apart.
    msId = QStringLiteral("t") + QUuid::createUuid().toString(QUuid::Id128).left(16);
    mServer = new ServerMenu();
    // Moved before start so that avvia runs on the server thread.
    mServer->moveToThread(&mThread);
    mThread.start();
    bool ok = false;
    QString errore;
    QMetaObject::invokeMethod(
        mServer, [this, &ok, &errore]() { ok = mServer->avvia(msId, &errore); }, Qt::BlockingQueuedConnection);
    if (!ok)
        throw std::runtime_error(("menu di prova: " + errore).toStdString());
}

MenuDiProva::~MenuDiProva()
{
    if (mbGlobale)
        mainPakrel::ggMenuClient = mPrecedente;
    mClient.reset();
    QMetaObject::invokeMethod(
        mServer, [this]() { delete mServer; }, Qt::BlockingQueuedConnection);
    mThread.quit();
    mThread.wait();
}

MenuClient* MenuDiProva::collega(const QString& paramPrg, const QString& keySec, bool impostaGlobale)
{
    mClient = std::make_unique<MenuClient>();
    mClient->Connetti(msId, paramPrg, keySec);
    if (impostaGlobale) {
        // Only the first global replacement saves the previous client, so repeated calls still
        // restore the original.
        if (!mbGlobale)
            mPrecedente = mainPakrel::ggMenuClient;
        mbGlobale = true;
        mainPakrel::ggMenuClient = mClient.get();
    }
    return mClient.get();
}

int MenuDiProva::ultimaSessione() const
{
    int numero = 0;
    for (const auto& s : mServer->sessioni())
        if (s.connessa)
            numero = s.numero;
    return numero;
}

bool MenuDiProva::attendiSessione(int timeoutMs) const
{
    QElapsedTimer orologio;
    orologio.start();
    while (orologio.elapsed() < timeoutMs) {
        if (ultimaSessione() > 0)
            return true;
        // Processing events lets a client in this thread finish connecting.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return false;
}

ServerMenu::Esito MenuDiProva::comando(int sessione, const QString& com, const QString& keySec,
                                       const QVariant& param, int timeoutMs)
{
    return mServer->comandoDaAltroThread(sessione, com, keySec, param, timeoutMs);
}

} // namespace testsupport
