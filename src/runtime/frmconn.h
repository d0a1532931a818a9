#pragma once
// The splash window shown while the company database is opened. One default
// instance, created on first use; unloading it drops the instance, so the
// next use creates a fresh one.

#include <QDialog>

class QLabel;
class QLineEdit;

class frmConn : public QDialog {
    Q_OBJECT
public:
    // The default instance, created (loaded, not shown) on first use.
    static frmConn* istanza();
    // The default instance when it is loaded, else null.
    static frmConn* seCaricata();
    // Unloads the default instance, when there is one.
    static void Scarica();

    QLineEdit* txtNomeDb = nullptr; // a line of progress text
    QLabel* imgLogo = nullptr;
    QLabel* labTitolo = nullptr;
    QLabel* labVersione = nullptr;
    QLabel* LabDataVer = nullptr;
    QLabel* imgAccess = nullptr;
    QLabel* imgOracle = nullptr;

protected:
    explicit frmConn(QWidget* parent = nullptr);
};
