#pragma once
// What the look-up tests share: the demo company with the look-up library
// linked to it, a test menu for the personal parameters, and a helper that
// acts on the modal look-up window as soon as it shows.

#include "platform/aziaiutodecod.h"
#include "platform/utilglob_ui.h"
#include "runtime/stato.h"
#include "services/decodifica.h"
#include "services/frmaiuto.h"
#include "support/db_fixture.h"
#include "support/menu_prova.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <memory>

namespace lookupprova {

// The library on the demo company, with the module state the decodings read
// set to known values and put back afterwards.
class LookupDb : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (IsSkipped())
            return;
        menu = std::make_unique<testsupport::MenuDiProva>();
        menu->collega();
        lib = std::make_unique<AziAiutoDecod>();
        QWidget* principale = nullptr;
        MenuClient* client = mainPakrel::ggMenuClient;
        AmbGlob* amb = nullptr;
        GestConn* conn = gc();
        QString nome = this->conn();
        long normale = publicquelbo::glColNormale;
        long errore = publicquelbo::glColErrore;
        QString tipo = QStringLiteral("p");
        QString formato = QStringLiteral("dd/mm/yyyy");
        lib->Inizializza(principale, client, amb, conn, nome, QVariant(), normale, errore, tipo, formato);
        mVecchiaLib = AziendaUtil::ggAziAiuti;
        AziendaUtil::ggAziAiuti = lib.get();
        mHelpAbil = AziendaUtil::gsDecodHelpAbil;
        mPersKey = AziendaUtil::gbDecodHelpPersKey;
        AziendaUtil::gsDecodHelpAbil = QStringLiteral("N");
        AziendaUtil::gbDecodHelpPersKey = false;
        AziendaUtil::gsNoDecInattivi.clear();
        codice = std::make_unique<QLineEdit>();
        descr = std::make_unique<QLabel>();
    }

    void TearDown() override
    {
        if (!lib) {
            DbTest::TearDown();
            return;
        }
        codice.reset();
        descr.reset();
        AziendaUtil::ggAziAiuti = mVecchiaLib;
        AziendaUtil::gsDecodHelpAbil = mHelpAbil;
        AziendaUtil::gbDecodHelpPersKey = mPersKey;
        AziendaUtil::gsNoDecInattivi.clear();
        lib.reset();
        menu.reset();
        DbTest::TearDown();
    }

    void personale(const QString& sezione, const QString& chiave, const QString& valore)
    {
        menu->server().impostaPersonale(sezione, chiave, valore);
    }

    bool inErrore(const QWidget* w) const { return UtilGlob::ColoreSfondo(w) == publicquelbo::glColErrore; }

    std::unique_ptr<testsupport::MenuDiProva> menu;
    std::unique_ptr<AziAiutoDecod> lib;
    std::unique_ptr<QLineEdit> codice;
    std::unique_ptr<QLabel> descr;

private:
    AziAiutoDecod* mVecchiaLib = nullptr;
    QString mHelpAbil;
    bool mPersKey = false;
};

// Acts on the look-up window each time it shows (the call that opens it
// does not return before the window closes). Counts the openings and keeps
// what the window showed when it opened.
class Risponditore {
public:
    explicit Risponditore(std::function<void(frmAiuto&)> azione) : mAzione(std::move(azione))
    {
        mTimer.setInterval(5);
        QObject::connect(&mTimer, &QTimer::timeout, [this] {
            frmAiuto* f = AziendaUtil::ggAziAiuti ? AziendaUtil::ggAziAiuti->FormAiuto() : nullptr;
            if (!f || !f->isVisible() || mInCorso)
                return;
            mInCorso = true;
            ++aperture;
            modo << f->labModo->text();
            testoIniziale << f->txtCerca->text();
            righe << (f->Modello() ? f->Modello()->rowCount() : -1);
            messaggio = f->labMessaggio->text();
            mAzione(*f);
            mInCorso = false;
        });
        mTimer.start();
    }
    ~Risponditore() { mTimer.stop(); }

    int aperture = 0;
    QStringList modo;
    QStringList testoIniziale;
    QList<int> righe;
    QString messaggio;

private:
    std::function<void(frmAiuto&)> mAzione;
    QTimer mTimer;
    bool mInCorso = false;
};

} // namespace lookupprova
