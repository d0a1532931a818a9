/*
 * Sets up and loads the menu's data folder. PercorsiIn derives every file path from one folder.
 * Prepara then creates the folder, completes the menu's INI with any missing demo values, and
 * writes the program and database INIs only when they do not exist. With conDatabase it also
 * builds the demo company database. It stops at the first failure, with the reason in errore.
 * Carica gives the server the built-in configuration values before loading the menu's INI, so
 * valoriPredefiniti both seeds the file and answers the keys the file lacks.
 */
#include "datimenu.h"

#include "db/aziendademo.h"
#include "platform/fileini.h"
#include "platform/menuserver.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <exception>

namespace DatiMenu {

QString CartellaDemo()
{
    // QStandardPaths returns an empty string when it finds no writable location; the fallback
    // builds the same .local/share path under the home folder, so the data still lands in
    // velmaris/demo there.
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::home().filePath(QStringLiteral(".local/share"));
    return QDir(base).filePath(QStringLiteral("velmaris/demo"));
}

// Paths are made absolute because some of them are written into other files (NomeDBAzie,
// Generale/FileIni, OrdIniDBase), and those entries must still resolve when a program starts from
// another working directory.
Percorsi PercorsiIn(const QString& cartella)
{
    const QDir d(cartella);
    Percorsi p;
    p.cartella = d.absolutePath();
    p.iniMenu = d.absoluteFilePath(QStringLiteral("menu.ini"));
    p.iniProgramma = d.absoluteFilePath(QStringLiteral("tolvek.ini"));
    p.iniDatabase = d.absoluteFilePath(QStringLiteral("dbase.ini"));
    p.database = d.absoluteFilePath(QStringLiteral("azienda.sqlite"));
    return p;
}

namespace {

// The configuration values of the demo company.
void valoriPredefiniti(FileIni& ini, const Percorsi& p)
{
    // The warehouse year and its first and last day follow today's date: a folder created in year
    // Y gets the range 01/01/Y to 31/12/Y, and a later start keeps the year already written.
    const QString anno = QString::number(QDate::currentDate().year());
    const QList<QPair<QString, QString>> valori = {
        {QStringLiteral("NomeDBAzie"), p.database},
        {QStringLiteral("ConnectDBAzie"), QString()},
        {QStringLiteral("DescAzie"), QStringLiteral("Velmaris Forniture S.r.l.")},
        {QStringLiteral("CodiceAzie"), QStringLiteral("DEMO")},
        {QStringLiteral("Versione"), QStringLiteral("1.0.0")},
        {QStringLiteral("DataVersione"), QStringLiteral("12/12/2026")},
        {QStringLiteral("VersMenu"), QStringLiteral("1.07")},
        {QStringLiteral("OSPlatform"), QStringLiteral("2")},
        {QStringLiteral("Ditta.Moneta"), QStringLiteral("Euro")},
        {QStringLiteral("Ditta.CodLira"), QStringLiteral("L.")},
        {QStringLiteral("Ditta.CodEuro"), QStringLiteral("Euro")},
        {QStringLiteral("Ditta.OperCambio"), QStringLiteral("/")},
        {QStringLiteral("Ditta.CambioLiraEuro"), QStringLiteral("1936,27")},
        {QStringLiteral("Mag.NumDecQta"), QStringLiteral("2")},
        {QStringLiteral("Mag.AnnoCorr"), anno},
        {QStringLiteral("Mag.DataInizio"), QStringLiteral("01/01/") + anno},
        {QStringLiteral("Mag.DataFine"), QStringLiteral("31/12/") + anno},
        {QStringLiteral("Mag.ListinoPrincipale"), QStringLiteral("L1")},
        {QStringLiteral("Mag.MagPrincipale"), QStringLiteral("01")},
        {QStringLiteral("Mag.GesTaglie"), QStringLiteral("S")},
        {QStringLiteral("Mag.KeyRicDDT"), QStringLiteral("0")},
        {QStringLiteral("Mag.GesArtFor"), QStringLiteral("N")},
        {QStringLiteral("Mag.Segnalazione"), QStringLiteral("N")},
        {QStringLiteral("Fat.DocOrd"), QStringLiteral("ORD")},
        {QStringLiteral("Fat.Trasporto"), QStringLiteral("VET")},
        {QStringLiteral("Fat.ScontoQta"), QStringLiteral("S")},
        {QStringLiteral("Fat.Onlus"), QStringLiteral("N")},
        {QStringLiteral("Fat.MessDichIntenti"), QString()},
        {QStringLiteral("CauCon.SpesaCassaPrev"), QStringLiteral("CPR")},
        {QStringLiteral("CauCon.GruppoVen"), QStringLiteral("07")},
        {QStringLiteral("CauCon.MastroVen"), QStringLiteral("01")},
        {QStringLiteral("CauCon.ContoVen"), QStringLiteral("0001")},
        {QStringLiteral("SqlLogin"), QString()},
        {QStringLiteral("SqlPwd"), QString()},
        {QStringLiteral("PwdDbAzie"), QString()},
        {QStringLiteral("AccMenuPwd"), QString()},
    };
    // Only keys the file lacks are written, so values the user edited survive every start, while
    // keys added to this list later still reach older files.
    for (const auto& [chiave, valore] : valori)
        if (!ini.esisteChiave(QStringLiteral("Configurazione"), chiave))
            ini.scrivi(QStringLiteral("Configurazione"), chiave, valore);
    // Generale follows the same write-if-missing rule. The Personal sections are seeded only when
    // the whole section is absent, so a section that exists without its key is left alone.
    const auto generale = [&](const QString& k, const QString& v) {
        if (!ini.esisteChiave(QStringLiteral("Generale"), k))
            ini.scrivi(QStringLiteral("Generale"), k, v);
    };
    generale(QStringLiteral("Utente"), QStringLiteral("Mario Rossi"));
    generale(QStringLiteral("Login"), QStringLiteral("mrossi"));
    generale(QStringLiteral("FileIni"), p.iniProgramma);
    if (!ini.esisteSezione(QStringLiteral("Personal.Tutti")))
        ini.scrivi(QStringLiteral("Personal.Tutti"), QStringLiteral("DataMinima"), QStringLiteral("01/01/2000"));
    if (!ini.esisteSezione(QStringLiteral("Personal.Ordini")))
        ini.scrivi(QStringLiteral("Personal.Ordini"), QStringLiteral("QtaDef"), QStringLiteral("1"));
}

// Loads the file, lets riempi change it in memory and saves it. On a load failure riempi is never
// called and the reason names the unreadable file; otherwise the save's own result and error text
// reach the caller. It does not itself test whether the file exists.
bool scriviSeManca(const QString& file, const std::function<void(FileIni&)>& riempi, QString* errore)
{
    FileIni ini;
    if (!ini.carica(file)) {
        if (errore)
            *errore = QStringLiteral("Impossibile leggere %1").arg(file);
        return false;
    }
    riempi(ini);
    return ini.salva(errore);
}

} // namespace

bool Prepara(const Percorsi& p, bool conDatabase, QString* errore)
{
    // mkpath also succeeds when the folder already exists, so this fails only when the folder
    // cannot be created.
    if (!QDir().mkpath(p.cartella)) {
        if (errore)
            *errore = QStringLiteral("Impossibile creare la cartella %1").arg(p.cartella);
        return false;
    }
    // The menu's INI is always loaded and completed, since valoriPredefiniti adds only missing
    // keys. The two INIs below are handled only when absent, because their lambdas write every key
    // unconditionally and would overwrite the user's values.
    if (!scriviSeManca(p.iniMenu, [&](FileIni& ini) { valoriPredefiniti(ini, p); }, errore))
        return false;
    if (!QFileInfo::exists(p.iniProgramma)) {
        const bool ok = scriviSeManca(
            p.iniProgramma,
            [&](FileIni& ini) {
                ini.scrivi(QStringLiteral("Parametri Generali"), QStringLiteral("NumIni"), QStringLiteral("0"));
                ini.scrivi(QStringLiteral("Parametri Generali"), QStringLiteral("OrdIniDBase"), p.iniDatabase);
                ini.scrivi(QStringLiteral("Parametri Generali"), QStringLiteral("VisParam"), QString());
                ini.scrivi(QStringLiteral("Configurazioni"), QStringLiteral("FormatData"),
                           QStringLiteral("dd/mm/yyyy"));
                ini.scrivi(QStringLiteral("Risoluzione Video"), QStringLiteral("Generale"), QStringLiteral("0"));
                ini.scrivi(QStringLiteral("Config"), QStringLiteral("LisSpostaCurs"), QStringLiteral("N"));
                ini.scrivi(QStringLiteral("Config"), QStringLiteral("LisClickNoSel"), QStringLiteral("N"));
            },
            errore);
        if (!ok)
            return false;
    }
    if (!QFileInfo::exists(p.iniDatabase)) {
        const bool ok = scriviSeManca(
            p.iniDatabase,
            [&](FileIni& ini) {
                ini.scrivi(QStringLiteral("NomiParagLettFile"), QStringLiteral("Ordini"),
                           QStringLiteral("LettArtDafile"));
            },
            errore);
        if (!ok)
            return false;
    }
    // A database file that already exists is neither recreated nor checked.
    if (conDatabase && !QFileInfo::exists(p.database)) {
        try {
            AziendaDemo::CreaFileSqlite(p.database, true);
        } catch (const std::exception& e) {
            // The partial file is removed because otherwise the existence test above would skip
            // creation on the next start and keep the incomplete file.
            QFile::remove(p.database);
            if (errore)
                *errore = QStringLiteral("Impossibile creare l'azienda dimostrativa: %1")
                              .arg(QString::fromLocal8Bit(e.what()));
            return false;
        }
    }
    return true;
}

bool Carica(ServerMenu& server, const Percorsi& p, QString* errore)
{
    // Built-in values first, so that a key missing from the INI still answers.
    FileIni predefiniti;
    // predefiniti is never loaded from disk or saved: it only collects the built-in values. Only
    // its Configurazione section reaches the server, and caricaIni below then layers the file's
    // values over them.
    valoriPredefiniti(predefiniti, p);
    for (const QString& k : predefiniti.chiavi(QStringLiteral("Configurazione")))
        server.impostaConfig(k, predefiniti.leggi(QStringLiteral("Configurazione"), k));
    // The server learns the program INI's path before loading; Carica's result is caricaIni's
    // result.
    server.impostaFileIni(p.iniProgramma);
    return server.caricaIni(p.iniMenu, errore);
}

} // namespace DatiMenu
