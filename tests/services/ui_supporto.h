/*
 * Gives every user-interface test a fixed 1024 x 768 screen at 15 twips per pixel, so twip values
 * are predictable, and puts back the module globals those tests change. SetUp installs the screen
 * metrics, saves the globals, sets gdRisVidMsgCom to 1 and resets the keyboard state. TearDown
 * removes the metrics override, restores each saved value, clears the three hook pointers and
 * resets the keyboard state again. A derived fixture must call the base SetUp first and the base
 * TearDown last.
 */
#pragma once
// Shared set-up of the user-interface tests: a known screen (so that twips
// and screen factors are predictable) and the module state they touch put
// back after each test.
#include "printing/risvid.h"
#include "runtime/stato.h"
#include "services/tastiera.h"
#include "services/windll.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace uitest {

// The available area loses altezzaBarraSotto pixels at the bottom, so Schermo(1024, 768, 40) gives
// an available rectangle of 1024 x 728 at the origin. Only size, available area and twips are set;
// every other field keeps its default.
inline Windll::MetricheSchermo Schermo(int larghezza, int altezza, int altezzaBarraSotto = 0)
{
    Windll::MetricheSchermo m;
    m.pixel = QSize(larghezza, altezza);
    m.disponibile = QRect(0, 0, larghezza, altezza - altezzaBarraSotto);
    m.twipsPerPixelX = 15;
    m.twipsPerPixelY = 15;
    return m;
}

class AmbienteUi : public ::testing::Test {
protected:
    void SetUp() override
    {
        Windll::ImpostaMetriche(Schermo(1024, 768));
        mGen = RisVid::gdRisVidGen;
        mPers = RisVid::gdRisVidPers;
        mMsg = RisVid::gdRisVidMsgCom;
        RisVid::gdRisVidMsgCom = 1; // the dialog at its designed size
        mColFocus = CostAzienda::glColBackGotFocus;
        mColNoFocus = CostAzienda::glColBackLostFocus;
        mColForm = CostAzienda::glColBackForm;
        mVirgola = AziendaUtil::gsTastierinoVirgola;
        mDescAzie = mainPakrel::gsDescAzie;
        mStatoFin = UtilClient::gsStatoFinestra;
        AziendaUtil::Stato() = AziendaUtil::StatoTastiera{};
    }
    void TearDown() override
    {
        // nullopt removes the test metrics rather than installing other values.
        Windll::ImpostaMetriche(std::nullopt);
        RisVid::gdRisVidGen = mGen;
        RisVid::gdRisVidPers = mPers;
        RisVid::gdRisVidMsgCom = mMsg;
        CostAzienda::glColBackGotFocus = mColFocus;
        CostAzienda::glColBackLostFocus = mColNoFocus;
        CostAzienda::glColBackForm = mColForm;
        AziendaUtil::gsTastierinoVirgola = mVirgola;
        mainPakrel::gsDescAzie = mDescAzie;
        UtilClient::gsStatoFinestra = mStatoFin;
        // The hook pointers are cleared, not saved, so a test may set them and leave them set.
        AziendaUtil::gfTastiCtrl = nullptr;
        AziendaUtil::gfInputBox = nullptr;
        AziendaUtil::gfMsgBox = nullptr;
        AziendaUtil::Stato() = AziendaUtil::StatoTastiera{};
    }

private:
    // SetUp overwrites these before any use.
    double mGen = 0, mPers = 0, mMsg = -2;
    long mColFocus = 0, mColNoFocus = 0, mColForm = 0;
    QString mVirgola, mDescAzie, mStatoFin;
};

} // namespace uitest
