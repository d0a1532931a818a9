// velmaris-menu: a small stand-in for the suite's menu program. It keeps the
// suite's configuration values and the user's personal parameters, starts
// the order program with its switches, answers its requests and sends it the
// menu's commands.
//
//   velmaris-menu --demo          the demo company in ~/.local/share/velmaris/demo
//                                 (created when missing)
//   velmaris-menu --dati <dir>    another data folder (created like the demo)
//   --avvia                       start the order program at once
//   --comandi                     read commands from standard input, one a line:
//                                 "chiudi", "ordini [chiave]", "comando <nome> [param]"
//   --traccia                     write what happens to standard output
#include "datimenu.h"
#include "finestramenu.h"
#include "platform/menuserver.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

#ifndef PAKREL_PERCORSO
// Empty when the build supplies no path; programmaOrdini then relies on the environment or on
// files near the executable.
#define PAKREL_PERCORSO ""
#endif

namespace {

// Lookup order: first PAKREL_PROGRAMMA from the environment, taken as it is even when the file is
// missing. Then the compiled path, if that file exists. Then pakrel beside this executable, or in
// ../../src relative to it. Finally the compiled path again, possibly empty, which makes
// GestioneOrdini warn that the program was not found.
QString programmaOrdini()
{
    const QString daAmbiente = qEnvironmentVariable("PAKREL_PROGRAMMA");
    if (!daAmbiente.isEmpty())
        return daAmbiente;
    const QString compilato = QStringLiteral(PAKREL_PERCORSO);
    if (!compilato.isEmpty() && QFileInfo::exists(compilato))
        return compilato;
    // Relative to the executable's folder, not the working directory, so the result does not
    // depend on where the menu is started from.
    const QDir qui(QCoreApplication::applicationDirPath());
    for (const QString& candidato : {qui.filePath(QStringLiteral("pakrel")), qui.filePath(QStringLiteral("../../src/pakrel"))})
        if (QFileInfo::exists(candidato))
            return QFileInfo(candidato).absoluteFilePath();
    return compilato;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmaris-menu"));
    QApplication::setApplicationDisplayName(QStringLiteral("Velmaris"));

    QCommandLineParser opzioni;
    opzioni.setApplicationDescription(QStringLiteral("Menu dimostrativo della suite Velmaris"));
    opzioni.addHelpOption();
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Azienda dimostrativa"));
    const QCommandLineOption dati(QStringLiteral("dati"), QStringLiteral("Cartella dei dati"), QStringLiteral("cartella"));
    const QCommandLineOption avvia(QStringLiteral("avvia"), QStringLiteral("Avvia subito la gestione ordini"));
    const QCommandLineOption comandi(QStringLiteral("comandi"), QStringLiteral("Comandi da standard input"));
    const QCommandLineOption traccia(QStringLiteral("traccia"), QStringLiteral("Traccia su standard output"));
    opzioni.addOptions({demo, dati, avvia, comandi, traccia});
    opzioni.process(app);

    // --dati picks the folder; otherwise the demo folder under the user's data location is used.
    const QString cartella = opzioni.isSet(dati) ? opzioni.value(dati) : DatiMenu::CartellaDemo();
    const DatiMenu::Percorsi percorsi = DatiMenu::PercorsiIn(cartella);
    QString errore;
    // The database is created too. Any setup failure shows its reason and ends with exit code 1
    // before a window exists.
    if (!DatiMenu::Prepara(percorsi, true, &errore)) {
        QMessageBox::critical(nullptr, QStringLiteral("Velmaris"), errore);
        return 1;
    }
    ServerMenu server;
    if (!DatiMenu::Carica(server, percorsi, &errore)) {
        QMessageBox::critical(nullptr, QStringLiteral("Velmaris"), errore);
        return 1;
    }
    // The listening name includes the process id, for example vm4321 for process 4321, so two
    // menus on one machine listen under different names.
    const QString id = QStringLiteral("vm%1").arg(QCoreApplication::applicationPid());
    if (!server.avvia(id, &errore)) {
        QMessageBox::critical(nullptr, QStringLiteral("Velmaris"),
                              QStringLiteral("Il menu non può mettersi in ascolto: %1").arg(errore));
        return 1;
    }
    // OrdVen is the program parameter FinestraMenu looks for among the sessions. The executable is
    // looked up anew here and again for the window.
    server.registraProgramma(QStringLiteral("OrdVen"), programmaOrdini());
    // Called when the server needs SQL credentials. The login is prefilled from SqlLogin. Both
    // values are stored only after both dialogs are confirmed, so cancelling either one leaves
    // them unchanged.
    server.impostaRichiestaPwdSql([](ServerMenu& s) {
        bool ok = false;
        const QString utente = QInputDialog::getText(nullptr, QStringLiteral("Accesso al database"),
                                                     QStringLiteral("Utente SQL"), QLineEdit::Normal,
                                                     s.config(QStringLiteral("SqlLogin")).toString(), &ok);
        if (!ok)
            return;
        const QString password = QInputDialog::getText(nullptr, QStringLiteral("Accesso al database"),
                                                       QStringLiteral("Password SQL"), QLineEdit::Password,
                                                       QString(), &ok);
        if (!ok)
            return;
        s.impostaConfig(QStringLiteral("SqlLogin"), utente);
        s.impostaConfig(QStringLiteral("SqlPwd"), password);
    });

    FinestraMenu finestra(server, percorsi, programmaOrdini(), opzioni.isSet(traccia));
    finestra.show();
    // Printed after show, so a script reading the trace knows that the window exists and the
    // server listens under this id.
    if (opzioni.isSet(traccia)) {
        std::printf("MENU pronto %s\n", id.toUtf8().constData());
        std::fflush(stdout);
    }
    // Started only after the window is shown, so the launch is logged in a visible window.
    if (opzioni.isSet(avvia))
        finestra.GestioneOrdini();

    QSocketNotifier* lettore = nullptr;
    if (opzioni.isSet(comandi)) {
        // Standard input is watched by the event loop rather than read in a blocking loop. The
        // notifier is owned by app.
        lettore = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, &app);
        // finestra is the context object, so the connection ends together with the window.
        QObject::connect(lettore, &QSocketNotifier::activated, &finestra, [&finestra, lettore]() {
            char riga[1024];
            // At end of input or on a read error the notifier is disabled; a descriptor at end of
            // file stays readable and would otherwise fire again and again.
            if (!std::fgets(riga, sizeof riga, stdin)) {
                lettore->setEnabled(false);
                return;
            }
            // Words are split on spaces with empty ones dropped. "comando preppassaa a b" gives
            // the verb comando, the name preppassaa and the parameter "a b", while "ordini 2026 1"
            // opens the key "2026 1".
            const QStringList parti = QString::fromUtf8(riga).trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (parti.isEmpty())
                return;
            // The verb is matched without regard to case. Unknown verbs, and comando without a
            // name, are ignored.
            const QString verbo = parti.first().toLower();
            if (verbo == QLatin1String("chiudi"))
                finestra.Chiudi();
            else if (verbo == QLatin1String("ordini"))
                finestra.GestioneOrdini(QStringLiteral("frmOrvTest"), parti.mid(1).join(QLatin1Char(' ')));
            else if (verbo == QLatin1String("comando") && parti.size() >= 2)
                finestra.Comando(parti[1], parti.mid(2).join(QLatin1Char(' ')));
        });
    }
    const int esito = app.exec();
    // Printed only after the event loop ends, that is once the window has closed.
    if (opzioni.isSet(traccia)) {
        std::printf("MENU chiuso\n");
        std::fflush(stdout);
    }
    return esito;
}
