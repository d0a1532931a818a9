#pragma once
// Several terminals as several processes: the test program starts copies of
// itself that run one hidden test each (a DISABLED_ test picked by filter),
// on the same company database. They meet through small files in a shared
// folder: each writes "<name>" files and waits for the ones the others write.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QThread>

#include <memory>

namespace terminaliprova {

inline void Scrivi(const QString& cartella, const QString& nome, const QString& testo = QString())
{
    // Written under another name and renamed, so a reader never sees half.
    const QString finale = QDir(cartella).filePath(nome);
    const QString prova = finale + QStringLiteral(".tmp");
    QFile f(prova);
    if (f.open(QIODevice::WriteOnly)) {
        f.write(testo.toUtf8());
        f.close();
        QFile::rename(prova, finale);
    }
}

inline bool Esiste(const QString& cartella, const QString& nome)
{
    return QFile::exists(QDir(cartella).filePath(nome));
}

inline QString Leggi(const QString& cartella, const QString& nome)
{
    QFile f(QDir(cartella).filePath(nome));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Waits for the file; false after the time runs out.
inline bool Attendi(const QString& cartella, const QString& nome, int timeoutMs = 120000)
{
    QElapsedTimer t;
    t.start();
    while (!Esiste(cartella, nome)) {
        if (t.elapsed() > timeoutMs)
            return false;
        QThread::usleep(500);
    }
    return true;
}

// Starts a copy of this test program running the hidden test `filtro`
// with the extra environment variables.
inline std::unique_ptr<QProcess> AvviaTerminale(const QString& filtro, const QProcessEnvironment& extra)
{
    auto p = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& k : extra.keys())
        env.insert(k, extra.value(k));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p->setProcessEnvironment(env);
    p->setProcessChannelMode(QProcess::MergedChannels);
    p->start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("--gtest_filter=") + filtro, QStringLiteral("--gtest_also_run_disabled_tests")});
    return p;
}

} // namespace terminaliprova
