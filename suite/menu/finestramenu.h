#pragma once
// The stand-in menu's window: the company and the user, the programs it can
// start, what the programs ask of it, and its configuration values. Closing
// it sends "fine" to every program and closes only when they all closed.

#include "datimenu.h"

#include <QMainWindow>
#include <QStringList>

class QLabel;
class QListWidget;
class QCheckBox;
class QTableWidget;
class ServerMenu;

class FinestraMenu : public QMainWindow {
    Q_OBJECT
public:
    FinestraMenu(ServerMenu& server, const DatiMenu::Percorsi& percorsi, const QString& programma,
                 bool traccia, QWidget* parent = nullptr);

    // Starts the order program, or re-activates it when it already runs.
    void GestioneOrdini(const QString& form = QStringLiteral("frmOrvTest"), const QString& chiave = QString());
    // Sends a command to every program and logs the replies.
    void Comando(const QString& comando, const QVariant& param = QString());
    // As the person's close: "fine" to every program, then the menu closes.
    void Chiudi();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void registra(const QString& riga);
    void aggiornaConfigurazione();
    int sessioneOrdini() const;

    ServerMenu& mServer;
    DatiMenu::Percorsi mPercorsi;
    QString msProgramma;
    bool mbTraccia;
    bool mbChiusuraConcessa = false;
    bool mbInChiusura = false;
    int miChiave = 0;
    QLabel* mAzienda = nullptr;
    QLabel* mUtente = nullptr;
    QCheckBox* mSolaLettura = nullptr;
    QListWidget* mRegistro = nullptr;
    QTableWidget* mConfigurazione = nullptr;
};
