#pragma once
// Configuration access: the three sources of the program's settings.
//
// - INI files: the program INI (FunVarie::gsFileIni) and the database INI
//   (FunVarie::gsFileIniDb), whose paths the start-up settles.
// - Configuration values of the suite, kept by the menu program and read or
//   written by key through the menu client (mainPakrel::ggMenuClient). An
//   unset value reads as an empty text.
// - Personal parameters, also kept by the menu program, read under the key
//   "Personal." + section + ".§" + key; the menu answers "§ç~$!^" for a
//   parameter that is not set.
//
// Errors of the menu client (ErroreMenu) and of the INI reader reach the
// caller; only ScriviParIni reports its failures through its result.

#include <QString>
#include <QVariant>
#include <optional>

namespace Config {
inline const QString NonImpostato = QStringLiteral("§ç~$!^"); // personal parameter not set
// "Personal." + section + ".§" + key
QString ChiavePersonale(const QString& sezione, const QString& chiave);
} // namespace Config

namespace FunVarie {
// Reads an INI key from the program INI, otherwise from the database INI;
// the value (or the default when neither holds the key) goes to valore.
// Returns the status as text: "1" program INI, "2" database INI, "0" neither.
QString LeggiParIni(const QString& sezione, const QString& chiave, const QString& predefinito, QString& valore);
// Convenience form: the value alone.
QString LeggiParIni(const QString& sezione, const QString& chiave, const QString& predefinito = QString());
} // namespace FunVarie

namespace mainPakrel {

// Options of the INI write used by the print options.
struct OpzioniScriviIni {
    bool mostraMessaggi = false; // show a failure in a message box
    bool creaSeManca = true;     // a key found in no file is created
    int destinazione = 0;        // where a new key goes: below 2 the program INI, else the database INI
};

// Writes (or deletes) an INI key or a whole section. Target file: the given
// path; else the program INI when it holds the key; else the database INI
// when it is another, non-empty file that holds the key; else, for a new
// key, the program INI (or, with destinazione >= 2 and a database INI, the
// database INI). True when the file was written.
bool ScriviParIni(const QString& sezione, const QString& chiave, const QString& valore,
                  bool cancellaSezione = false, bool cancellaChiave = false, const QString& fileIni = QString());
bool ScriviParIni(const QString& sezione, const QString& chiave, const QString& valore,
                  const OpzioniScriviIni& opzioni, bool cancellaSezione = false, bool cancellaChiave = false,
                  const QString& fileIni = QString());

} // namespace mainPakrel

namespace AziendaUtil {

// The menu client's configuration read of the key, with an empty default.
QVariant LeggiParMenu(const QString& chiave);
// The menu client's configuration write of the key.
void ScriviParMenu(const QString& chiave, const QVariant& valore);
// The menu configuration value OSPlatform.
QVariant LeggiPiattaforma();

// Reads a personal parameter. When it is not set and both a fallback
// section and a fallback key are given, that one is read instead. The raw
// answer (the sentinel included) goes to *grezzo. The result is the default
// when the answer is the sentinel and a default was given, otherwise the
// answer itself (an empty text stays an empty text; without a default an
// unset parameter gives the sentinel).
QVariant LeggiParPers(const QString& sezione, const QString& chiave,
                      const std::optional<QVariant>& predefinito = std::nullopt, QVariant* grezzo = nullptr,
                      const std::optional<QString>& sezione2 = std::nullopt,
                      const std::optional<QString>& chiave2 = std::nullopt);
// The same as a text.
QString LeggiParPersTesto(const QString& sezione, const QString& chiave, const QString& predefinito = QString());

} // namespace AziendaUtil
