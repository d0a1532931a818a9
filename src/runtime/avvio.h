#pragma once
// The start-up road of the program (AziendaUtil::AvvioProgramma) and its
// small companions: the splash preparation and the screen scale factors.

#include <QString>
#include <functional>

namespace AziendaUtil {

// The start-up road, in its exact order, guarded in three zones; a failure
// shows one message and ends the program through mainPakrel::AbortAvvio.
void AvvioProgramma(int codicePrg, const QString& nomePrg);

// Prepares the splash: loads it (when caricamento), shows the title, the
// version and its date (menu keys Versione and DataVersione) and the logo;
// the database picture follows immagineDb.
void MostraVersione(bool caricamento, bool immagineDb);

// Hooks the splash into the standard window load (AziendaUtil::gfMostraSplash
// and gfChiudiSplash): a loading window shows it prepared without the
// database picture, captioned "Caricamento maschera", with the given text.
void CollegaSplash();

// The screen scale factors of the INI section "Risoluzione Video".
struct FattoriVideo {
    double gen = 0;    // "Generale", as read
    double pers = 0;   // "PersBase" when Generale is -2, else Generale
    double sta = 0;    // "StaVid", resolved
    double help = 0;   // "Help" (the look-up window), resolved
    double msgCom = 0; // "MsgCom", resolved
};
// leggi(key, default) reads a key of the section; fattoreSchermo is the
// factor computed from the screen resolution.
FattoriVideo CalcolaFattoriVideo(const std::function<QString(const QString&, const QString&)>& leggi,
                                 double fattoreSchermo);

} // namespace AziendaUtil
