#pragma once
// The stand-in menu's data folder: the menu's own INI (configuration values,
// personal parameters, user, Ctrl keys), the program INI "tolvek.ini" and the
// database INI the program reads, and, for the demo, the demo company
// database. Missing files are created with the demo company's values; files
// that exist are left as the user edited them.

#include <QString>

class ServerMenu;

namespace DatiMenu {

// ~/.local/share/velmaris/demo (the XDG data folder of the user).
QString CartellaDemo();

struct Percorsi {
    QString cartella;
    QString iniMenu;     // the menu's own INI
    QString iniProgramma; // "tolvek.ini", handed to the programs (FileIni)
    QString iniDatabase; // the database INI named by the program INI
    QString database;    // the company database file
};
Percorsi PercorsiIn(const QString& cartella);

// Creates what is missing in the folder: the INIs and, with conDatabase, the
// demo company database. False (with the reason) when something cannot be
// written.
bool Prepara(const Percorsi& p, bool conDatabase, QString* errore);

// Loads the menu's INI into the server over the built-in defaults, so that a
// key the INI lacks still answers sensibly.
bool Carica(ServerMenu& server, const Percorsi& p, QString* errore);

} // namespace DatiMenu
