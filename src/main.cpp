// The order program's entry point: start-up is handed to the runtime, which
// attaches to the menu program and opens the requested window; the program
// then lives in its windows until the close loop ends it.
#include "runtime/mainpakrel.h"
#include "runtime/messaggi.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pakrel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Pakrel"));
    // The program ends through its close loop, never because a window closed.
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(mainPakrel::Eventi::istanza(), &mainPakrel::Eventi::programmaChiuso, &app,
                     &QCoreApplication::quit, Qt::QueuedConnection);
    Messaggi::AttivaDaAmbiente();

    mainPakrel::Main();
    const int esito = app.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Messaggi::DisattivaDaAmbiente();
    return esito;
}
