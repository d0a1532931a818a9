#pragma once
// The hidden main window of the program. It is loaded first and unloaded
// last; it carries the close loop (timer timChiudi) and the deferred focus of
// a window by name (timer TimVarie). The user sees it only while a close
// runs ("Chiusura in corso") or as the parent of a fatal message.

#include <QString>
#include <QWidget>

class QLabel;
class QTimer;

class frmPrincipale : public QWidget {
    Q_OBJECT
public:
    explicit frmPrincipale(QWidget* parent = nullptr);
    ~frmPrincipale() override;

    // The one instance (null before the start-up and after the final unload).
    static frmPrincipale* istanza();

    int oiChiudi = 0;     // 1 = a close waits for the check; 0 = close without it
    int oiFlagVarie = 0;  // 1 = a deferred focus is pending
    QString osNomeForm;   // the window to focus
    int oiTmpAttesa = 100; // ms between two ticks of the close loop while it waits

    QLabel* lblChiusura = nullptr;
    QTimer* timChiudi = nullptr;
    QTimer* TimVarie = nullptr;

    // Tick handlers (also run directly by tests).
    void timChiudi_Timer();
    void TimVarie_Timer();
};
