#pragma once
// The progress window "In Elaborazione", filled and driven by the progress
// driver AvanzElab (platform/avanzelab.h) during long operations: the
// operation's message, the steps done "di" the steps in all, and a bar.
// Positions and sizes are the design's twips, converted at the widgets.

#include "printing/risvid.h"

#include <QFont>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QProgressBar;

class frmInElab : public QWidget, public FinestraScalabile {
    Q_OBJECT
public:
    explicit frmInElab(QWidget* padre = nullptr);
    ~frmInElab() override;

    QFrame* PicMsgElab = nullptr;   // holds the others
    QLabel* LabMsgElab = nullptr;   // the operation's message
    QLabel* LabFatti = nullptr;     // steps done
    QLabel* LabDi = nullptr;        // "di"
    QLabel* labDaFare = nullptr;    // steps in all
    QProgressBar* proDaFare = nullptr;

    // The caption and the message font of the design (the font after the
    // screen scaling): a window driven again starts from them.
    static QString TitoloDisegno();
    QFont FontMessaggioDisegno() const { return mFontMessaggio; }

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    friend void PermettiChiusuraInElab(frmInElab*);
    bool mbChiusuraPermessa = false;
    QFont mFontMessaggio;
};

// The driver closes the window; the user cannot (there is no control box).
void PermettiChiusuraInElab(frmInElab* finestra);
