/*
 * Routes the program's settings to their three sources. INI reads go through
 * UtilGlob::LeggiIniDoppio over the paths in FunVarie::gsFileIni and FunVarie::gsFileIniDb. INI
 * writes pick a target file, load it whole into a FileIni, change it and save it. Menu
 * configuration and personal parameters go through the menu client reached by client(), so those
 * helpers raise ErroreMenu when no client is connected, while ScriviParIni catches everything and
 * reports failure only through its result.
 */
#include "runtime/config.h"

#include "platform/fileini.h"
#include "platform/menuclient.h"
#include "platform/utilglob.h"
#include "runtime/stato.h"

#include <QMessageBox>

namespace {

// Every menu access goes through here, so a missing menu client raises ErroreMenu with
// MenuNonDisponibile before any call is made on it.
MenuClient& client()
{
    if (!mainPakrel::ggMenuClient)
        throw ErroreMenu(ErroreMenu::MenuNonDisponibile, QStringLiteral("Il menu non è collegato"));
    return *mainPakrel::ggMenuClient;
}

} // namespace

namespace Config {

QString ChiavePersonale(const QString& sezione, const QString& chiave)
{
    // For example, section "Stampa" and key "Copie" give "Personal.Stampa.§Copie".
    return QStringLiteral("Personal.") + sezione + QStringLiteral(".§") + chiave;
}

} // namespace Config

namespace FunVarie {

QString LeggiParIni(const QString& sezione, const QString& chiave, const QString& predefinito, QString& valore)
{
    const int stato =
        UtilGlob::LeggiIniDoppio(sezione, chiave, predefinito, valore, FunVarie::gsFileIni, FunVarie::gsFileIniDb);
    // The numeric status from LeggiIniDoppio is returned as text, while the value itself comes
    // back through valore.
    return QString::number(stato);
}

QString LeggiParIni(const QString& sezione, const QString& chiave, const QString& predefinito)
{
    QString valore;
    // The status is discarded here; the caller gets the value, or the default when neither INI
    // holds the key.
    LeggiParIni(sezione, chiave, predefinito, valore);
    return valore;
}

} // namespace FunVarie

namespace mainPakrel {

bool ScriviParIni(const QString& sezione, const QString& chiave, const QString& valore, bool cancellaSezione,
                  bool cancellaChiave, const QString& fileIni)
{
    // Default options mean no message box on failure and a missing key is created in the program
    // INI.
    return ScriviParIni(sezione, chiave, valore, OpzioniScriviIni{}, cancellaSezione, cancellaChiave, fileIni);
}

bool ScriviParIni(const QString& sezione, const QString& chiave, const QString& valore,
                  const OpzioniScriviIni& opzioni, bool cancellaSezione, bool cancellaChiave,
                  const QString& fileIni)
{
    // Shows the message only when mostraMessaggi is set, and always returns false, so every
    // failure path can end with return fallito(...). The suffix of the message tells which stage
    // failed.
    const auto fallito = [&](const QString& fine) {
        if (opzioni.mostraMessaggi) {
            QMessageBox::warning(nullptr, QString(),
                                 QStringLiteral("Aggiornamento del valore : ") + valore + QStringLiteral("\r\n") +
                                     QStringLiteral("nella sezione : ") + sezione + QStringLiteral("\r\n") +
                                     QStringLiteral("parametro : ") + chiave + QStringLiteral("\r\n") +
                                     QStringLiteral("NON RIUSCITO.") + QStringLiteral("\r\n") + fine);
        }
        return false;
    };
    try {
        QString destinazione = fileIni;
        if (destinazione.isEmpty()) {
            const QString& programma = FunVarie::gsFileIni;
            const QString& database = FunVarie::gsFileIniDb;
            // The database INI takes part only when it has a path that differs from the program
            // INI, compared case-insensitively. This keeps the same file from being searched twice
            // or chosen as a second target.
            const bool dbDistinto =
                !database.isEmpty() && database.compare(programma, Qt::CaseInsensitive) != 0;
            const auto contiene = [&](const QString& file) {
                if (file.isEmpty())
                    return false;
                FileIni ini(file);
                // With cancellaSezione and an empty key the file must hold the section; in every
                // other case it must hold the key itself.
                return cancellaSezione && chiave.isEmpty() ? ini.esisteSezione(sezione)
                                                           : ini.esisteChiave(sezione, chiave);
            };
            // The program INI is searched first, so a key present in both files is written in the
            // program INI.
            if (contiene(programma))
                destinazione = programma;
            else if (dbDistinto && contiene(database))
                destinazione = database;
            else if (cancellaSezione || cancellaChiave)
                destinazione = programma; // nothing to remove anywhere: the write still reports success
            else if (!opzioni.creaSeManca)
                return fallito(QStringLiteral("durante la ricerca"));
            else
                destinazione = (opzioni.destinazione >= 2 && dbDistinto) ? database : programma;
        }
        // Reached when the program INI path is empty and the chosen target is that path.
        if (destinazione.isEmpty())
            return fallito(QStringLiteral("durante l' aggiornamento(1)"));
        FileIni ini;
        if (!ini.carica(destinazione))
            return fallito(QStringLiteral("durante l' aggiornamento(1)"));
        if (cancellaSezione || cancellaChiave) {
            const bool tolta = cancellaSezione ? ini.cancellaSezione(sezione) : ini.cancellaChiave(sezione, chiave);
            // A deletion that finds nothing returns success without saving, so the file is not
            // rewritten.
            if (!tolta)
                return true; // nothing to remove: the file is left as it is
        } else if (!ini.scrivi(sezione, chiave, valore))
            return fallito(QStringLiteral("durante l' aggiornamento(1)"));
        if (!ini.salva())
            return fallito(QStringLiteral("durante l' aggiornamento(1)"));
        return true;
    } catch (...) {
        return fallito(QStringLiteral("durante l' aggiornamento(2)"));
    }
}

} // namespace mainPakrel

namespace AziendaUtil {

QVariant LeggiParMenu(const QString& chiave)
{
    // The empty second argument is passed on every menu configuration read and write here.
    return client().LeggiConfig(chiave, QString());
}

void ScriviParMenu(const QString& chiave, const QVariant& valore)
{
    client().ScriviConfig(chiave, QString(), valore);
}

QVariant LeggiPiattaforma()
{
    return client().LeggiConfig(QStringLiteral("OSPlatform"), QString());
}

QVariant LeggiParPers(const QString& sezione, const QString& chiave, const std::optional<QVariant>& predefinito,
                      QVariant* grezzo, const std::optional<QString>& sezione2, const std::optional<QString>& chiave2)
{
    const auto nonImpostato = [](const QVariant& v) {
        // The answer is compared as text and case-insensitively against the unset sentinel.
        return v.toString().compare(Config::NonImpostato, Qt::CaseInsensitive) == 0;
    };
    QVariant risposta = client().LeggiConfig(Config::ChiavePersonale(sezione, chiave), QString());
    // The fallback parameter is read only when both its section and its key are given and the
    // first parameter is unset.
    if (nonImpostato(risposta) && sezione2 && chiave2)
        risposta = client().LeggiConfig(Config::ChiavePersonale(*sezione2, *chiave2), QString());
    // The raw answer is taken after the fallback and before the default is substituted.
    if (grezzo)
        *grezzo = risposta;
    if (nonImpostato(risposta) && predefinito)
        return *predefinito;
    return risposta;
}

QString LeggiParPersTesto(const QString& sezione, const QString& chiave, const QString& predefinito)
{
    // The default is always passed as a value, even an empty one, so an unset parameter gives
    // predefinito and never the sentinel.
    return LeggiParPers(sezione, chiave, QVariant(predefinito)).toString();
}

} // namespace AziendaUtil
