#pragma once
// The order window frmOrvTest. This is the stand-in that the order header
// replaces: it implements the launch protocol so that the program can be
// started by the menu, re-activated, asked to announce itself ("preppassaa")
// and closed, and shows the launch keys it received.
//
// What the runtime relies on (the real window keeps it):
//   - frmOrvTest::Istanza(): the default instance, created (not loaded) on
//     first use; a new one after the window was unloaded;
//   - FormLancio (runtime/forms.h): the launch members, Load(), PassaA();
//   - the property "oiInDett" (-1 no child window open, 1 the lines window,
//     2 the expenses window, other values an import window);
//   - its unload calls UtilClient::ChiusuraForm(this, true) when oiLoadOk is 1.

#include "services/finestra.h"

class QLabel;
class QPushButton;

class frmOrvTest : public Finestra {
    Q_OBJECT
    Q_PROPERTY(int oiInDett MEMBER oiInDett)
public:
    static frmOrvTest* Istanza();
    static frmOrvTest* SeEsiste();

    int oiInDett = -1;

    void Load() override;
    void PassaA() override;
    void AttivatoDaAltri() override;
    void ButtonComando(const QString& psChiave) override;

protected:
    frmOrvTest();
    void closeEvent(QCloseEvent* evento) override;

private:
    void aggiornaChiavi();
    QLabel* labChiavi = nullptr;
};
