// Terminal sessions, the desktop panel and the usable height, window
// geometry with its markers, and the progress window with its driver.
#include "services/geometria.h"
#include "services/windll.h"
#include "ui_supporto.h"

#include "platform/avanzelab.h"
#include "services/frminelab.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QTest>

namespace {

using uitest::AmbienteUi;

// Environment of the remote session, put back after the test.
class Sessioni : public AmbienteUi {
protected:
    // Each of the four variables is read, its presence recorded and then removed, so every test
    // starts with no remote session in the environment. The base set-up runs first so the screen
    // and module state are in place.
    void SetUp() override
    {
        AmbienteUi::SetUp();
        for (const char* n : mNomi) {
            mSalvati.append(qgetenv(n));
            // Presence is kept apart from the value because qgetenv gives an empty array both for
            // an unset variable and for one set to empty. Without it, TearDown would turn an unset
            // variable into a set, empty one.
            mPresenti.append(qEnvironmentVariableIsSet(n));
            qunsetenv(n);
        }
    }
    void TearDown() override
    {
        // The bound matches the four names and the four entries SetUp appends to each list, so
        // index i pairs each name with its own saved value and presence.
        for (int i = 0; i < 4; ++i) {
            if (mPresenti.at(i))
                qputenv(mNomi[i], mSalvati.at(i));
            else
                qunsetenv(mNomi[i]);
        }
        // The base tear-down runs last, the reverse of SetUp, after the environment is back.
        AmbienteUi::TearDown();
    }

private:
    const char* mNomi[4] = {"SSH_CONNECTION", "SSH_CLIENT", "XRDP_SESSION", "DISPLAY"};
    QList<QByteArray> mSalvati;
    QList<bool> mPresenti;
};

// Every case first clears all four variables and sets at most one, so the address comes from that
// variable alone. It is the first field of SSH_CONNECTION or SSH_CLIENT, the IPv4 inside an
// IPv4-mapped IPv6 address, or the host before the colon of DISPLAY. An unmapped IPv6 address and
// XRDP_SESSION give a session with address 0.0.0.0. A local DISPLAY such as ":0" or
// "localhost:10.0" counts as no session.
TEST_F(Sessioni, TheClientAddressComesFromTheRemoteSession)
{
    struct Caso {
        const char* variabile;
        const char* valore;
        const char* indirizzo; // "" = no remote session
    };
    for (const Caso c : {Caso{nullptr, nullptr, ""}, Caso{"SSH_CONNECTION", "192.168.1.20 50022 10.0.0.5 22", "192.168.1.20"},
                         Caso{"SSH_CLIENT", "10.1.2.3 40000 22", "10.1.2.3"},
                         Caso{"SSH_CLIENT", "fe80::1 40000 22", "0.0.0.0"},
                         Caso{"SSH_CLIENT", "::ffff:172.16.0.9 40000 22", "172.16.0.9"},
                         Caso{"DISPLAY", "10.9.8.7:10.0", "10.9.8.7"}, Caso{"DISPLAY", ":0", ""},
                         Caso{"DISPLAY", "localhost:10.0", ""}, Caso{"XRDP_SESSION", "1", "0.0.0.0"}}) {
        for (const char* n : {"SSH_CONNECTION", "SSH_CLIENT", "XRDP_SESSION", "DISPLAY"})
            qunsetenv(n);
        if (c.variabile)
            qputenv(c.variabile, c.valore);
        // The address starts non-empty, so the empty expectation proves the call clears it when
        // there is no session.
        QString indirizzo = QStringLiteral("non toccato");
        const long sessione = Windll::SessioneClientTS(indirizzo);
        const QString atteso = QString::fromLatin1(c.indirizzo);
        EXPECT_EQ(indirizzo, atteso) << (c.valore ? c.valore : "nessuna");
        // With no remote session the session number is 0, listing sessions fails and the address
        // query falls back to 0.0.0.0.
        if (atteso.isEmpty()) {
            EXPECT_EQ(sessione, 0);
            QStringList elenco;
            EXPECT_FALSE(Windll::ElencaSessioniTS(elenco));
            long s = -1;
            EXPECT_EQ(Windll::IndirizzoClientTS(s), QStringLiteral("0.0.0.0"));
        } else {
            EXPECT_NE(sessione, 0);
        }
    }
}

// At 1024x768 and 15 twips per pixel the full height is 768 x 15 = 11520 twips. A bottom panel
// that stays shown leaves 728 pixels, and 728 x 15 = 10920. A hidden bottom panel, or a panel on
// any other edge, leaves the full height. Edges are numbered 0 left, 1 top, 2 right and 3 bottom,
// and -1 means no panel.
TEST_F(AmbienteUi, TheUsableHeightStopsAtABottomPanelThatStaysShown)
{
    struct Caso {
        const char* nome;
        QRect disponibile;
        bool autoNascosta;
        int bordo;
        double altezza;
    };
    const QList<Caso> casi{
        {"sotto", QRect(0, 0, 1024, 728), false, 3, 10920},
        {"sotto nascosta", QRect(0, 0, 1024, 728), true, 3, 11520},
        {"sinistra", QRect(60, 0, 964, 768), false, 0, 11520},
        {"sopra", QRect(0, 30, 1024, 738), false, 1, 11520},
        {"destra", QRect(0, 0, 964, 768), false, 2, 11520},
        {"nessuna", QRect(0, 0, 1024, 768), false, -1, 11520},
    };
    for (const Caso& c : casi) {
        // Fresh metrics are built for each case, so no field of the previous case leaks into the
        // next.
        Windll::MetricheSchermo m = uitest::Schermo(1024, 768);
        m.disponibile = c.disponibile;
        m.barraAutoNascosta = c.autoNascosta;
        Windll::ImpostaMetriche(m);
        // The out values start at 9 and -9, values no case expects, so each check proves the call
        // wrote it.
        int bordo = 9, sopra = 9;
        long alto = -9, sinistra = -9, destra = -9, basso = -9;
        // The return value is the auto-hide flag, not whether a panel exists.
        EXPECT_EQ(Windll::StatoBarraApplicazioni(bordo, sopra, alto, sinistra, destra, basso), c.autoNascosta) << c.nome;
        EXPECT_EQ(bordo, c.bordo) << c.nome;
        EXPECT_EQ(sopra, c.bordo >= 0 ? -1 : 0) << c.nome;
        // For the bottom panel, the top of the panel is the bottom of the available area, 728, and
        // its bottom is the screen height, 768.
        if (c.bordo == 3) {
            EXPECT_EQ(alto, 728);
            EXPECT_EQ(basso, 768);
        }
        EXPECT_DOUBLE_EQ(Windll::AltezzaSchermoUtile(), c.altezza) << c.nome;
    }
}

// ----------------------------------------------------------------- geometry

TEST_F(AmbienteUi, AMaximisedWindowIsSavedAndRestoredMaximised)
{
    QWidget finestra;
    finestra.setGeometry(50, 60, 300, 200);
    finestra.showMaximized();
    // The last two values start at 7, so the zeros checked below are known to be written by the
    // call.
    long l = 0, a = 0, s = 7, t = 7;
    // A maximised window is saved as -2 in the first two values and 0 in the last two.
    utilprg::SalvaPosForm(&finestra, l, a, s, t);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(a, -2);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(t, 0);

    QWidget altra;
    altra.setGeometry(10, 10, 100, 100);
    // A first value of -2 maximises the window, whatever the other three say.
    utilprg::RipristinaPosForm(&altra, -2, 4500, 1500, 750);
    EXPECT_TRUE(altra.windowState() & Qt::WindowMaximized);
}

// Values are saved in twips at 15 per pixel, in the order width, height, left, top, so 400 x 300
// at (100, 50) becomes 6000, 4500, 1500, 750. A window as wide as the screen saves -1 as width and
// a left of 0. One as high as the screen saves -1 as height and a top of 0. Restoring each set
// onto a different window must give back the original rectangle.
TEST_F(AmbienteUi, GeometryMarkersForScreenWideAndHighWindows)
{
    struct Caso {
        QRect geometria;
        long l, a, s, t;
    };
    const QList<Caso> casi{
        {QRect(100, 50, 400, 300), 6000, 4500, 1500, 750},
        {QRect(0, 40, 1024, 300), -1, 4500, 0, 600},
        {QRect(30, 0, 400, 768), 6000, -1, 450, 0},
    };
    for (const Caso& c : casi) {
        QWidget finestra;
        finestra.setGeometry(c.geometria);
        long l = 0, a = 0, s = 0, t = 0;
        utilprg::SalvaPosForm(&finestra, l, a, s, t);
        EXPECT_EQ(std::make_tuple(l, a, s, t), std::make_tuple(c.l, c.a, c.s, c.t));

        QWidget altra;
        // A different starting rectangle shows that every coordinate comes from the restore.
        altra.setGeometry(5, 5, 50, 50);
        utilprg::RipristinaPosForm(&altra, l, a, s, t);
        EXPECT_EQ(altra.geometry(), c.geometria);
    }
}

TEST_F(AmbienteUi, AWindowReopenedTakesTheSizeItWasClosedWith)
{
    // The header stays open while the lines window is closed and loaded
    // again: each load restores, before the window is shown, the geometry
    // saved at the last close; the window must not grow by its frame.
    QWidget testata;
    testata.setGeometry(20, 20, 500, 400);
    testata.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&testata));
    QWidget dettaglio;
    dettaglio.setGeometry(100, 100, 300, 200);
    dettaglio.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dettaglio));
    // The frame rectangle is read after the window is exposed, so it includes any decoration the
    // window system adds.
    const QRect cornice = dettaglio.frameGeometry();
    long l = 0, a = 0, s = 0, t = 0;
    utilprg::SalvaPosForm(&dettaglio, l, a, s, t);
    dettaglio.hide();
    // Three rounds of save and restore are run. If the restore applied the saved outer size to the
    // inner area, the window would grow by its frame each round and a later check would fail.
    for (int volta = 1; volta <= 3; ++volta) {
        QWidget nuova;
        // A start size of 50 x 50 shows that the size comes from the restore, not from the widget.
        nuova.resize(50, 50);
        utilprg::RipristinaPosForm(&nuova, l, a, s, t);
        nuova.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&nuova));
        EXPECT_EQ(nuova.frameGeometry(), cornice) << volta;
        utilprg::SalvaPosForm(&nuova, l, a, s, t);
    }

    // Only a width: the window keeps the place and the height of its load.
    QWidget solo;
    solo.setGeometry(100, 100, 300, 200);
    // The frame margins are taken from the shown window, as the gap between its frame and its
    // inner rectangle on each side.
    const QMargins bordo(dettaglio.geometry().left() - cornice.left(), dettaglio.geometry().top() - cornice.top(),
                         cornice.right() - dettaglio.geometry().right(),
                         cornice.bottom() - dettaglio.geometry().bottom());
    utilprg::RipristinaPosForm(&solo, 6000, 0, 0, 0);
    solo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&solo));
    // 6000 twips are 400 pixels for the whole frame, so the inner width is 400 less the left and
    // right borders. Place and height stay as set because the zeros are not applied.
    EXPECT_EQ(solo.geometry(), QRect(100, 100, 400 - bordo.left() - bordo.right(), 200));
}

TEST_F(AmbienteUi, ZeroMeansNotSet)
{
    QWidget finestra;
    finestra.setGeometry(70, 80, 200, 100);
    utilprg::RipristinaPosForm(&finestra, 0, 0, 0, 0);
    EXPECT_EQ(finestra.geometry(), QRect(70, 80, 200, 100));
    // 4500 twips give a width of 300 and 1500 give a top of 100; the zero height leaves 100
    // unchanged.
    utilprg::RipristinaPosForm(&finestra, 4500, 0, 0, 1500);
    EXPECT_EQ(finestra.geometry(), QRect(70, 100, 300, 100)); // a left of 0 is never applied
}

// ----------------------------------------------------------- progress window

TEST_F(AmbienteUi, TheDriverShowsStepsMessagesAndClosesTheWindow)
{
    RisVid::gdRisVidGen = -1; // designed size
    auto* finestra = new frmInElab;
    EXPECT_EQ(finestra->windowTitle(), QStringLiteral("In Elaborazione"));
    EXPECT_EQ(finestra->size(), QSize(581, 194)); // 8715 x 2910 twips
    // The window is handed to the driver before the run starts; the start then shows it with the
    // given caption and message.
    AvanzElab::ImpostaForm(finestra);
    AvanzElab::Inizia(40, QStringLiteral("Calcolo cambio dettagli"), 0, true, true, 24,
                      QStringLiteral("Calcolo cambio dettagli"), 2, true);
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(finestra->windowTitle(), QStringLiteral("Calcolo cambio dettagli"));
    EXPECT_EQ(finestra->LabMsgElab->text(), QStringLiteral("Calcolo cambio dettagli"));
    // A step sets both the done counter and the bar value, while the total given at the start, 40,
    // stays as the to-do count.
    AvanzElab::Passo(12);
    AvanzElab::Messaggio(QStringLiteral("Dati bloccati tentativo n. 1"));
    EXPECT_EQ(finestra->LabFatti->text(), QStringLiteral("12"));
    EXPECT_EQ(finestra->labDaFare->text(), QStringLiteral("40"));
    EXPECT_EQ(finestra->proDaFare->value(), 12);
    EXPECT_EQ(finestra->LabMsgElab->text(), QStringLiteral("Dati bloccati tentativo n. 1"));
    // The user cannot close it; the driver can.
    finestra->close();
    EXPECT_TRUE(finestra->isVisible());
    // Ending the run hides the window and drops it from the driver, so later driver calls have no
    // window.
    AvanzElab::Fine(true);
    EXPECT_FALSE(finestra->isVisible());
    EXPECT_EQ(AvanzElab::Finestra(), nullptr);
    AvanzElab::Passo(3); // no window: nothing happens
    // The window was created here with new and is deleted here.
    delete finestra;
}

// Given a null pointer, the start creates the window and writes it back through the reference, and
// the driver keeps that same window.
TEST_F(AmbienteUi, IniziaConFormCreatesTheWindowWhenNoneIsHanded)
{
    RisVid::gdRisVidGen = -1;
    frmInElab* finestra = nullptr;
    long totale = 5;
    AvanzElab::IniziaConForm(finestra, totale, QStringLiteral("Creazione Automatica Livelli in corso"), 0, true, true,
                             24, QString(), 0, false);
    ASSERT_NE(finestra, nullptr);
    EXPECT_EQ(AvanzElab::Finestra(), finestra);
    EXPECT_TRUE(finestra->isVisible());
    // Steps 0 to 4 are passed, so the current step is the last value given, 4, not a count of
    // calls.
    for (long i = 0; i < totale; ++i)
        AvanzElab::Passo(i);
    EXPECT_EQ(AvanzElab::PassoCorrente(), 4);
    AvanzElab::Fine(true);
    // Pending events run before the fixture puts the module state back.
    QApplication::processEvents();
}

TEST_F(AmbienteUi, TheWindowHandedBackServesTheNextRunAsItWasDesigned)
{
    RisVid::gdRisVidGen = -1; // designed size
    frmInElab* finestra = nullptr;
    long totale = 3;
    AvanzElab::IniziaConForm(finestra, totale, QStringLiteral("Spostamento righe"), 0, true, true, 16,
                             QStringLiteral("Aggiornamento archivi"), 2, false);
    ASSERT_NE(finestra, nullptr);
    // The font size of 16 passed at the start is applied to the message label.
    EXPECT_EQ(finestra->LabMsgElab->font().pointSizeF(), 16.0);
    // The guarded pointer turns null if the window is deleted, which lets the checks below tell a
    // hidden window from a destroyed one.
    const QPointer<frmInElab> tenuta(finestra);
    AvanzElab::Fine(true);
    // Running pending deferred deletions makes the check below meaningful: a deleteLater issued by
    // the end of the run would have taken effect by now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The caller keeps the window handed back as its progress window.
    ASSERT_FALSE(tenuta.isNull());
    EXPECT_FALSE(finestra->isVisible());

    // Handed in again: the same window, with the design caption and font
    // where the new run gives none, and still not closable by the user.
    AvanzElab::IniziaConForm(finestra, totale, QStringLiteral("Secondo passaggio"), 0, true, true, 0, QString(), 2,
                             false);
    EXPECT_EQ(finestra, tenuta.data());
    EXPECT_TRUE(finestra->isVisible());
    EXPECT_EQ(finestra->windowTitle(), QStringLiteral("In Elaborazione"));
    EXPECT_EQ(finestra->LabMsgElab->font().pointSizeF(), 18.0);
    finestra->close();
    // Close from outside is still refused on the reused window.
    EXPECT_TRUE(finestra->isVisible());
    AvanzElab::Fine(true);

    // A start without a window takes the driver's own again.
    frmInElab* altra = nullptr;
    // A null pointer now gets the window the driver keeps, the same one as before, rather than a
    // new one.
    AvanzElab::IniziaConForm(altra, totale, QStringLiteral("Terzo"), 0, true, true, 0, QString(), 2, false);
    EXPECT_EQ(altra, tenuta.data());
    AvanzElab::Fine(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // After the second end and another deferred-delete pass, the window still exists.
    EXPECT_FALSE(tenuta.isNull());
}

} // namespace
