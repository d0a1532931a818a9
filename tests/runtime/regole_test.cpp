// Small rules of the runtime: screen factors, the F9 search mode, the login
// lists and the window state of a login.
#include "runtime/avvio.h"
#include "runtime/loginterminali.h"
#include "runtime/mainpakrel.h"
#include "runtime/parazienda.h"
#include "runtime/stato.h"

#include <QMap>
#include <gtest/gtest.h>

// Each case feeds the key/value pairs of the screen-resolution section, with 1.28 as the screen's
// own factor. The expectations trace the rules: with no section, gen and pers are 0 and the rest
// take the screen factor. Generale alone sets every factor. Generale -2 takes pers from PersBase,
// and the other factors follow it, or the screen factor if PersBase is absent. -1 is copied
// everywhere. A Help of "0" falls back to the screen factor.
TEST(FattoriVideo, CasiDellaSezioneRisoluzioneVideo)
{
    const double schermo = 1.28; // 1024 x 768
    struct Caso {
        const char* nome;
        QMap<QString, QString> chiavi;
        double gen, pers, sta, help, msgCom;
    };
    const Caso casi[] = {
        {"sezione assente", {}, 0, 0, schermo, schermo, schermo},
        {"solo Generale", {{"Generale", "1,5"}}, 1.5, 1.5, 1.5, 1.5, 1.5},
        {"Generale -2 e PersBase", {{"Generale", "-2"}, {"PersBase", "1,2"}}, -2, 1.2, 1.2, 1.2, 1.2},
        {"Generale -2 senza PersBase", {{"Generale", "-2"}}, -2, 0, schermo, schermo, schermo},
        {"valori propri", {{"Generale", "1"}, {"StaVid", "0,8"}, {"Help", "0"}, {"MsgCom", "2"}}, 1, 1, 0.8, schermo,
         2},
        {"Generale -1 (nessuna scala)", {{"Generale", "-1"}}, -1, -1, -1, -1, -1},
    };
    for (const auto& c : casi) {
        // The reader lambda answers from the case's map and returns the caller's default d for a
        // missing key, so an absent key behaves exactly like a missing setting.
        const auto f = AziendaUtil::CalcolaFattoriVideo(
            [&](const QString& k, const QString& d) { return c.chiavi.value(k, d); }, schermo);
        EXPECT_DOUBLE_EQ(f.gen, c.gen) << c.nome;
        EXPECT_DOUBLE_EQ(f.pers, c.pers) << c.nome;
        EXPECT_DOUBLE_EQ(f.sta, c.sta) << c.nome;
        EXPECT_DOUBLE_EQ(f.help, c.help) << c.nome;
        EXPECT_DOUBLE_EQ(f.msgCom, c.msgCom) << c.nome;
    }
}

TEST(RicercaF9, DuePressioniRiportanoAlModoDiPartenza)
{
    // The global mode is saved here and restored at the end, so tests run afterwards still see the
    // value they expect.
    const int prima = mainPakrel::gbRicCodBarre;
    mainPakrel::gbRicCodBarre = 0;
    EXPECT_EQ(mainPakrel::DescRicercaF9(), "Ricerca per Codice (F9)");
    EXPECT_EQ(mainPakrel::CambiaRicercaF9(), "Ricerca per Codice a Barre (F9)");
    EXPECT_EQ(mainPakrel::gbRicCodBarre, 1);
    EXPECT_EQ(mainPakrel::CambiaRicercaF9(), "Ricerca per Codice (F9)");
    EXPECT_EQ(mainPakrel::gbRicCodBarre, 0);
    mainPakrel::gbRicCodBarre = 5; // any value other than 0 is the barcode mode
    EXPECT_EQ(mainPakrel::DescRicercaF9(), "Ricerca per Codice a Barre (F9)");
    EXPECT_EQ(mainPakrel::CambiaRicercaF9(), "Ricerca per Codice (F9)");
    // Starting from 5, two presses give 0 and then 1: the toggle writes 0 or 1 rather than
    // inverting the stored value.
    EXPECT_EQ(mainPakrel::CambiaRicercaF9(), "Ricerca per Codice a Barre (F9)");
    EXPECT_EQ(mainPakrel::gbRicCodBarre, 1);
    mainPakrel::gbRicCodBarre = prima;
}

TEST(ListeLogin, SiConfrontanoElementiInteri)
{
    struct Caso {
        const char* login;
        const char* ammessi;
        const char* negati;
        bool abilitato;
    };
    // Lists are split on ';', and elements are trimmed and compared without case. Any non-empty
    // allowed list demands membership, and a denial wins even when the login is also allowed.
    const Caso casi[] = {
        {"mario", "", "", true},
        {"", "", "", true},
        {"", "", "mario;ana", true},
        {"ana", "", "mariana;", true},
        {"ana", "", "mario;ana", false},
        {"ANA", "", "mario; ana ;", false},
        {"mari", "", "mario;ana", true},
        {"mario", "mario;luigi", "", true},
        {"anna", "mario;luigi", "", false},
        {"mario", "mario", "mario", false},
    };
    for (const auto& c : casi)
        EXPECT_EQ(LoginTerminali::LoginAbilitato(c.login, c.ammessi, c.negati), c.abilitato)
            << c.login << " / " << c.ammessi << " / " << c.negati;
}

TEST(ListeLogin, FinestreMassimizzatePerLogin)
{
    struct Caso {
        const char* lista;
        const char* login;
        const char* stato;
    };
    // "Tutti" in any case, as a whole comma-separated element, matches every login and gives "2".
    // A named login gives "2" only on an exact element match. Otherwise, or for an empty login,
    // the result is empty.
    const Caso casi[] = {
        {"Tutti", "chiunque", "2"},  {"tutti,", "x", "2"},     {"mario,ana", "ana", "2"},
        {"mario,ana,", "MARIO", "2"}, {"mariana,", "ana", ""}, {"", "ana", ""},
        {"mario", "", ""},            {"Tutti i giorni", "x", ""},
    };
    for (const auto& c : casi)
        EXPECT_EQ(AziendaUtil::StatoFinestraPerLogin(c.lista, c.login), QString(c.stato))
            << c.lista << " / " << c.login;
}
