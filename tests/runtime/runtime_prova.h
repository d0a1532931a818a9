#pragma once
// In-process frame of the program for the runtime tests: the hidden main
// window, a real menu server (in its own thread) and the menu link connected
// to it, as the start-up leaves them. Everything is torn down afterwards, so
// each test starts from a program with no window of its own.

#include "platform/menuclient.h"
#include "runtime/forms.h"
#include "runtime/frmprincipale.h"
#include "runtime/mainpakrel.h"
#include "runtime/scmenucomandiclie.h"
#include "runtime/stato.h"
#include "support/menu_prova.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

class RuntimeInProva : public ::testing::Test {
protected:
    void SetUp() override
    {
        principale = new frmPrincipale();
        Forms::Registra(principale);
        publicquelbo::ggFormPrincipale = principale;
        menu = std::make_unique<testsupport::MenuDiProva>();
        auto* link = new scMenuComandiClie();
        link->ogMenuClient()->Connetti(menu->id(), QStringLiteral("OrdVen"), QStringLiteral("S1"));
        mainPakrel::ggMenuComandi = link;
        mainPakrel::ggMenuClient = link->ogMenuClient();
        sessione = menu->ultimaSessione();
        connessione = QObject::connect(mainPakrel::Eventi::istanza(), &mainPakrel::Eventi::programmaChiuso,
                                       [this]() { ++chiusure; });
        UtilClient::gsMotivoNonChiuso.clear();
        mainPakrel::gbInChiusura = false;
    }

    void TearDown() override
    {
        QObject::disconnect(connessione);
        if (principale)
            principale->timChiudi->stop();
        for (QWidget* w : Forms::Elenco())
            delete w;
        if (mainPakrel::ggMenuComandi)
            delete mainPakrel::ggMenuComandi;
        mainPakrel::ggMenuComandi = nullptr;
        mainPakrel::ggMenuClient = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        menu.reset();
        UtilClient::gsMotivoNonChiuso.clear();
        UtilClient::gsStatoFinestra.clear();
        mainPakrel::gbInChiusura = false;
    }

    // Lets events (timers included) run for a while, or until the condition.
    static bool gira(int ms, const std::function<bool()>& finoA = nullptr)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (finoA && finoA())
                return true;
            QThread::msleep(2);
        }
        return finoA ? finoA() : true;
    }

    // A plain window of the program, registered as loaded.
    static QWidget* finestra(const QString& nome, const QString& titolo = QString())
    {
        auto* w = new QWidget();
        w->setObjectName(nome);
        w->setWindowTitle(titolo.isEmpty() ? nome : titolo);
        Forms::Registra(w);
        w->show();
        return w;
    }

    QStringList operazioni() const
    {
        QStringList l;
        for (const auto& c : menu->server().chiamate())
            l << c.op;
        return l;
    }

    QPointer<frmPrincipale> principale;
    std::unique_ptr<testsupport::MenuDiProva> menu;
    int sessione = 0;
    int chiusure = 0;
    QMetaObject::Connection connessione;
};
