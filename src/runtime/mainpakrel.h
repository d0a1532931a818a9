#pragma once
// The program's entry module: start-up, the order program's settings, the
// menu commands' pre-filter, opening a window by name and the close loop.
// Module state lives in runtime/stato.h.

#include <QObject>
#include <QString>
#include <QVariant>

class QWidget;

namespace mainPakrel {

// Program entry: the start-up road with the program's code 27. When it
// returns the program lives on in its windows and timers (or is closing).
void Main();

// The order program's own settings (tables, document letter, quantity masks,
// options of the section "Ordini"); runs AziendaUtil::CaricaParAzienda first.
void ImpostaParProgramma();

// Caption of the article search mode and its F9 toggle.
QString DescRicercaF9();
QString CambiaRicercaF9();

// --- close loop -----------------------------------------------------------
// Ends a failed start-up: the close loop runs on the next tick, without the
// window check. Returns true.
bool AbortAvvio();
// Asks the program to close: 0 arms the close loop, -1 runs one step now.
void RichiediChiusura(int flag);
// One step of the close loop; richiesta 0 closes without the check. True
// when the close was carried out (or attempted), false when it must wait.
// richiesta is set to 0.
bool PassoChiusura(int& richiesta);
// Closes everything (UtilClient::ChiudiTutto).
bool ProvaChiusura();
// Unloads every window except those captioned captionDaTenere, newest
// first; true when all are gone. progresso is 1 while it runs.
bool ScaricaTutteLeForm(int& progresso, const QString& captionDaTenere = QString());
// Releases the database, the connection and the menu client.
void RilasciaOggetti();
void RilasciaSeRichiesto(bool rilascia);
QVariant AzzeraErrore(bool rilascia);

// --- menu commands ----------------------------------------------------------
// The close pre-filter of "fine", then UtilClient::GestComandoMenu.
void EseguiComandoMenu(const QString& psIdMenu, const QString& psKeySec, const QString& psCom,
                       const QVariant& pvParam, QVariant& pvRitComando);

// --- windows ----------------------------------------------------------------
// Opens (or re-activates) the window named: only "frmorvtest" (any case)
// exists; any other name ends the program with "La form richiesta e'
// inesistente". True when the window is open and focused.
bool ApriFormRichiesta(const QString& nome, bool statoFinestra, const QString& keySec,
                       const QString& keyLancia, const QString& keySecLancia, const QString& paramLancia);
// Brings the menu program forward.
void TornaAlMenu();
// Gives the control the focus; 0 when that worked, otherwise an error number
// (5), never an exception.
int SetFocusSicuro(QWidget* controllo);

// The default answer to a decoding preparation of the look-up library: a
// missing fifth argument becomes 113 (F2), a missing sixth 1; always true.
bool PrepDecodDefault(const QString& keyBase, const QString& campo, QVariant& valore, QVariant& soloDecod,
                      QVariant& quinto, QVariant& sesto, QVariant& settimo);

// Events of the run that the program's frame listens to.
class Eventi : public QObject {
    Q_OBJECT
public:
    static Eventi* istanza();
signals:
    // Everything was unloaded and released: the process may end.
    void programmaChiuso();
};

} // namespace mainPakrel
