#pragma once
// A real menu server for tests: the stand-in menu's server class runs in a
// thread of its own, listening under a fresh identifier, so that a menu
// client in the test's thread (or a real program started by it) talks to it
// exactly as to the menu program. Stored values and records of the server
// may be read and set from the test's thread.

#include "platform/menuclient.h"
#include "platform/menuserver.h"

#include <QString>
#include <QThread>
#include <memory>

namespace testsupport {

class MenuDiProva {
public:
    MenuDiProva();
    ~MenuDiProva();
    MenuDiProva(const MenuDiProva&) = delete;
    MenuDiProva& operator=(const MenuDiProva&) = delete;

    ServerMenu& server() { return *mServer; }
    const ServerMenu& server() const { return *mServer; }
    QString id() const { return msId; }

    // A menu client of the test's thread connected to this menu (owned by
    // the fixture); with impostaGlobale it also becomes
    // mainPakrel::ggMenuClient until the fixture ends.
    MenuClient* collega(const QString& paramPrg = QStringLiteral("ORD"), const QString& keySec = QString(),
                        bool impostaGlobale = true);

    // The number of the newest connected session (0 when none).
    int ultimaSessione() const;
    // Waits (letting the test's events run) until a session is connected.
    bool attendiSessione(int timeoutMs = 20000) const;
    // Sends a command to a session and waits for its reply.
    ServerMenu::Esito comando(int sessione, const QString& com, const QString& keySec = QString(),
                              const QVariant& param = QString(), int timeoutMs = 20000);

private:
    QThread mThread;
    ServerMenu* mServer = nullptr;
    QString msId;
    std::unique_ptr<MenuClient> mClient;
    MenuClient* mPrecedente = nullptr;
    bool mbGlobale = false;
};

} // namespace testsupport
