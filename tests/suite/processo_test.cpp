// The real program started as a process: against the menu server run by the
// test (the stand-in menu's own server class) and against the real stand-in
// menu program.
#include "platform/fileini.h"
#include "platform/menuserver.h"
#include "support/db_fixture.h"
#include "support/menu_prova.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Paths are resolved from the test executable's directory, so they do not depend on the working
// directory.
QString binario(const QString& relativo)
{
    return QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(relativo);
}

QString pakrel()
{
    return binario("../src/pakrel");
}

QString menuProgramma()
{
    return binario("../suite/menu/velmaris-menu");
}

// Polls the condition, running events for up to 20 ms and sleeping 10 ms between tries, so signals
// from the server are delivered meanwhile. A last check after the timeout counts a condition met
// at the deadline.
bool attendi(const std::function<bool()>& condizione, int ms = 30000)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        if (condizione())
            return true;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return condizione();
}

QString leggiFile(const QString& percorso)
{
    QFile f(percorso);
    // An unreadable file gives an empty string, so failure messages show nothing instead of
    // stopping the test.
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

QStringList ambienteProva()
{
    // Each entry is NAME=VALUE, and callers split it at the first '='. The offscreen platform lets
    // the program open windows without a display.
    return {QStringLiteral("QT_QPA_PLATFORM=offscreen"), QStringLiteral("PAKREL_RISPOSTA_AUTOMATICA=1")};
}

// The program as the menu server starts it, with a demo company.
class ProgrammaConMenu : public ::testing::Test {
protected:
    // The program INI points to a database INI, and the server gets the test database name and the
    // configuration the program reads at start. The end signal is connected directly, so the flags
    // are set on whichever thread emits it. The atomic members make them safe to read from the
    // polling loop.
    void SetUp() override
    {
        ASSERT_TRUE(QFile::exists(pakrel())) << pakrel().toStdString();
        ASSERT_TRUE(dir.isValid());
        const QString iniProgramma = dir.filePath("tolvek.ini");
        const QString iniDatabase = dir.filePath("dbase.ini");
        ASSERT_TRUE(FileIni::scriviChiave(iniProgramma, "Parametri Generali", "OrdIniDBase", iniDatabase));
        ASSERT_TRUE(FileIni::scriviChiave(iniDatabase, "NomiParagLettFile", "Ordini", "LettArtDafile"));
        ServerMenu& s = menu.server();
        s.impostaFileIni(iniProgramma);
        s.impostaConfig("NomeDBAzie", db.nomeDb());
        s.impostaConfig("DescAzie", "Velmaris Forniture S.r.l.");
        s.impostaConfig("VersMenu", "1.07");
        s.impostaConfig("Mag.NumDecQta", "2");
        // The launched program writes its output to this file, which is read back in checks and
        // failure messages.
        uscita = dir.filePath("uscita.txt");
        QObject::connect(&s, &ServerMenu::programmaTerminato, &s,
                         [this](int, int codice) {
                             codiceUscita = codice;
                             terminato = true;
                         },
                         Qt::DirectConnection);
    }

    // Builds a launch of the program with the given parameter, key and form name, with the form
    // repeated as /F: in the launch data. It starts the launch through the server's cross-thread
    // call, and callers require a result above zero.
    int lancia(const QString& p, const QString& keySec, const QString& form)
    {
        ServerMenu::Lancio l;
        l.eseguibile = pakrel();
        l.paramPrg = p;
        l.keySec = keySec;
        l.form = form;
        l.dati.osParam = "/F:" + form;
        l.dati.osTipoForm = "0";
        l.ambiente = ambienteProva();
        l.fileUscita = uscita;
        return menu.server().lanciaDaAltroThread(l);
    }

    // The operation names of every call the server recorded, in order.
    QStringList operazioni() const
    {
        QStringList l;
        for (const auto& c : menu.server().chiamate())
            l << c.op;
        return l;
    }

    // Members are built in declaration order, so the database exists before the menu and SetUp can
    // use both.
    testsupport::DbAzienda db{testsupport::MotoreTest::Sqlite, true, false};
    testsupport::MenuDiProva menu;
    QTemporaryDir dir;
    QString uscita;
    std::atomic<bool> terminato{false};
    std::atomic<int> codiceUscita{-1};
};

} // namespace

// The program is run with no arguments, and with a /M: menu id made from this process id where no
// server runs. In both cases it must end normally with code 0 and print exactly one PAKREL-MSG
// line on standard error. The expected text holds a backslash followed by n, so the two-line
// message arrives as one line.
TEST(ProgrammaSenzaMenu, SenzaMOConMenuSpentoMessaggioEUscita)
{
    ASSERT_TRUE(QFile::exists(pakrel()));
    const QStringList casi[] = {{}, {"/M:spento" + QString::number(QCoreApplication::applicationPid()), "/P:OrdVen"}};
    for (const auto& argomenti : casi) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& v : ambienteProva())
            env.insert(v.section('=', 0, 0), v.section('=', 1));
        p.setProcessEnvironment(env);
        p.start(pakrel(), argomenti);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        const QString errori = QString::fromUtf8(p.readAllStandardError());
        const QStringList messaggi = errori.split('\n').filter("PAKREL-MSG:");
        EXPECT_EQ(messaggi, QStringList{"PAKREL-MSG: Il menu principale non è in esecuzione\\n"
                                        "Questo programma non può essere eseguito autonomamente"})
            << errori.toStdString();
    }
}

TEST_F(ProgrammaConMenu, AvvioComandiEFine)
{
    ASSERT_GT(lancia("OrdVen", "2026/1", "FRMORVTEST"), 0);
    // Waits for the launched program to open a session with the menu.
    ASSERT_TRUE(menu.attendiSessione(60000)) << leggiFile(uscita).toStdString();
    const int s = menu.ultimaSessione();
    const auto info = menu.server().sessione(s);
    EXPECT_EQ(info.paramPrg, "OrdVen");
    EXPECT_EQ(info.keySec, "2026/1");

    // The order window opened: asked to announce itself, it does, with its key.
    ASSERT_TRUE(attendi([&] {
        menu.comando(s, "preppassaa");
        return !menu.server().passaA().isEmpty();
    })) << leggiFile(uscita).toStdString();
    // The form reports its own name in its own case, though it was launched as FRMORVTEST.
    EXPECT_EQ(menu.server().passaA()[0].nomeForm, "frmOrVTest");
    EXPECT_EQ(menu.server().passaA()[0].keySec, "2026/1");

    // Registered with the menu as program 27, with the current process text.
    const auto addSeg = menu.server().chiamate("EseguiFunzione");
    bool registrato = false;
    for (const auto& c : addSeg)
        if (c.args.value(0).toString() == "AddSeg")
            registrato = c.args.value(2).toList() == QVariantList{27, "PC" + QString::number(s)};
    EXPECT_TRUE(registrato);

    struct Caso {
        const char* comando;
        QVariant risposta;
    };
    // Each command must succeed. esiste answers true and paramprgclie answers $Default$, while an
    // unknown command and comandoprgclie answer empty.
    const Caso casi[] = {{"esiste", true}, {"paramprgclie", "$Default$"}, {"sconosciuto", ""}, {"comandoprgclie", ""}};
    for (const auto& c : casi) {
        const auto e = menu.comando(s, c.comando);
        ASSERT_TRUE(e.ok) << c.comando;
        EXPECT_EQ(e.risposta, c.risposta) << c.comando;
    }

    // The end command answers empty. The program then disconnects, exits with code 0 and writes no
    // message.
    const auto fine = menu.comando(s, "fine");
    ASSERT_TRUE(fine.ok);
    EXPECT_EQ(fine.risposta.toString(), "");
    ASSERT_TRUE(attendi([&] { return terminato.load(); })) << leggiFile(uscita).toStdString();
    EXPECT_EQ(codiceUscita.load(), 0);
    EXPECT_TRUE(operazioni().contains("Disconnetti"));
    EXPECT_FALSE(leggiFile(uscita).contains("PAKREL-MSG")) << leggiFile(uscita).toStdString();
}

TEST_F(ProgrammaConMenu, ChiaveConDueSpaziEFinestraInesistente)
{
    // The form name matches no window, so the program reports it and exits with code 0, still
    // disconnecting from the menu.
    ASSERT_GT(lancia("OrdVen", "A B", "frmAltra"), 0);
    ASSERT_TRUE(attendi([&] { return terminato.load(); }, 60000)) << leggiFile(uscita).toStdString();
    EXPECT_EQ(codiceUscita.load(), 0);
    const auto sessioni = menu.server().sessioni();
    ASSERT_EQ(sessioni.size(), 1);
    EXPECT_EQ(sessioni[0].paramPrg, "OrdVen");
    EXPECT_EQ(sessioni[0].keySec, "A B") << "everything after the first blank";
    EXPECT_TRUE(leggiFile(uscita).contains("PAKREL-MSG: La form richiesta e' inesistente"))
        << leggiFile(uscita).toStdString();
    EXPECT_TRUE(operazioni().contains("Disconnetti"));
}

TEST_F(ProgrammaConMenu, DatabaseMancanteMessaggioChiaroEUscita)
{
    // The database path lies inside folders that do not exist. The program reports an error
    // numbered 3024, exits with code 0 and never announces a window.
    menu.server().impostaConfig("NomeDBAzie", dir.filePath("non/esiste/azienda.sqlite"));
    ASSERT_GT(lancia("OrdVen", "", "frmOrvTest"), 0);
    ASSERT_TRUE(attendi([&] { return terminato.load(); }, 60000)) << leggiFile(uscita).toStdString();
    EXPECT_EQ(codiceUscita.load(), 0);
    const QString testo = leggiFile(uscita);
    EXPECT_TRUE(testo.contains("PAKREL-MSG: Errore(3024)")) << testo.toStdString();
    EXPECT_TRUE(menu.server().passaA().isEmpty());
}

// The menu program runs with HOME in a temporary folder and XDG_DATA_HOME removed, so its demo
// data goes under that HOME. Merged channels put its trace and messages in one stream, and
// commands are written to its standard input.
TEST(MenuDimostrativo, IlMenuAvviaIlProgrammaEChiudendosiLoChiude)
{
    ASSERT_TRUE(QFile::exists(menuProgramma())) << menuProgramma().toStdString();
    QTemporaryDir casa;
    QProcess m;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", casa.path());
    env.remove("XDG_DATA_HOME");
    for (const QString& v : ambienteProva())
        env.insert(v.section('=', 0, 0), v.section('=', 1));
    m.setProcessEnvironment(env);
    m.setProcessChannelMode(QProcess::MergedChannels);
    m.start(menuProgramma(), {"--demo", "--avvia", "--comandi", "--traccia"});
    ASSERT_TRUE(m.waitForStarted(20000));
    QString registro;
    // Appends whatever the menu printed since the last read and returns all output so far.
    const auto leggi = [&]() {
        registro += QString::fromUtf8(m.readAll());
        return registro;
    };
    // The program starts and opens its window (it reads its launch data a
    // second time when it opens the window).
    EXPECT_TRUE(attendi([&] { return leggi().count("CHIAMATA 1 InfoLancio") >= 2; }, 90000)) << registro.toStdString();
    m.write("comando esiste\n");
    EXPECT_TRUE(attendi([&] { return leggi().contains("MENU Comando esiste: true"); })) << registro.toStdString();
    // Closing the menu must close the program it started, so the log must show the program's
    // disconnect and both closing lines.
    m.write("chiudi\n");
    ASSERT_TRUE(m.waitForFinished(60000)) << leggi().toStdString();
    // Reads the output written just before the process ended.
    leggi();
    EXPECT_EQ(m.exitCode(), 0);
    EXPECT_TRUE(registro.contains("CHIAMATA 1 Disconnetti")) << registro.toStdString();
    EXPECT_TRUE(registro.contains("MENU Programmi chiusi"));
    EXPECT_TRUE(registro.contains("MENU chiuso"));
    // The demo database is created under the temporary HOME.
    EXPECT_TRUE(QFile::exists(casa.filePath(".local/share/velmaris/demo/azienda.sqlite")));
}
