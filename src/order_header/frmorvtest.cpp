/*
 * Keeps a single default order window behind a guarded pointer, builds its placeholder layout in
 * Load, and takes part in the launch protocol. oiLoadOk is -1 while Load runs and 1 once it has
 * finished; closing reports to UtilClient only in the second case. The QPointer becomes null when
 * the window is destroyed, so the next Istanza call creates a fresh, unloaded window.
 */
#include "order_header/frmorvtest.h"

#include "platform/menuclient.h"
#include "runtime/mainpakrel.h"
#include "runtime/stato.h"
#include "runtime/utilclient.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPointer<frmOrvTest> gIstanza;
}

frmOrvTest* frmOrvTest::Istanza()
{
    // A new window is only constructed here; the caller must still call Load.
    if (!gIstanza)
        gIstanza = new frmOrvTest();
    return gIstanza.data();
}

frmOrvTest* frmOrvTest::SeEsiste()
{
    return gIstanza.data();
}

frmOrvTest::frmOrvTest()
{
    setObjectName(QStringLiteral("frmOrvTest"));
    setWindowTitle(QStringLiteral("Gestione Ordini Vendite"));
}

void frmOrvTest::Load()
{
    // If the window is closed before Load reaches its end, closeEvent sees -1 and skips
    // ChiusuraForm.
    oiLoadOk = -1;
    AziendaUtil::InizioForm(this, {}, true, false, false);
    auto* disposizione = new QVBoxLayout(this);
    auto* titolo = new QLabel(QStringLiteral("Gestione Ordini Vendite"), this);
    QFont f = titolo->font();
    f.setPointSize(f.pointSize() + 6);
    f.setBold(true);
    titolo->setFont(f);
    disposizione->addWidget(titolo);
    disposizione->addWidget(new QLabel(QStringLiteral("La gestione degli ordini è in preparazione."), this));
    labChiavi = new QLabel(this);
    labChiavi->setObjectName(QStringLiteral("labChiavi"));
    disposizione->addWidget(labChiavi);
    auto* menu = new QPushButton(QStringLiteral("&Menu"), this);
    // The Menu button goes through ButtonComando with the key "MenuFrm", the same path a command
    // from elsewhere would take.
    connect(menu, &QPushButton::clicked, this, [this]() { ButtonComando(QStringLiteral("MenuFrm")); });
    auto* chiudi = new QPushButton(QStringLiteral("&Chiudi"), this);
    connect(chiudi, &QPushButton::clicked, this, [this]() { close(); });
    disposizione->addWidget(menu);
    disposizione->addWidget(chiudi);
    resize(520, 260);
    aggiornaChiavi();
    AziendaUtil::DopoLoadForm(this, {}, false, false);
    oiLoadOk = 1;
}

void frmOrvTest::aggiornaChiavi()
{
    // labChiavi is null until Load, so a call made earlier does nothing.
    if (labChiavi)
        labChiavi->setText(QStringLiteral("Chiave: %1\nLanciato da: %2").arg(osKeySec, osKeyLancia));
}

void frmOrvTest::PassaA()
{
    // Without a menu client there is nothing to register with, and PassaA does nothing.
    if (mainPakrel::ggMenuClient)
        mainPakrel::ggMenuClient->RegistraPassaA(QStringLiteral("Gestione Ordini Vendite"),
                                                 QStringLiteral("frmOrVTest"), osKeySec);
}

void frmOrvTest::AttivatoDaAltri()
{
    aggiornaChiavi();
}

void frmOrvTest::ButtonComando(const QString& psChiave)
{
    // The key is compared without regard to case. Any other key is ignored.
    if (psChiave.compare(QLatin1String("MenuFrm"), Qt::CaseInsensitive) == 0)
        mainPakrel::TornaAlMenu();
}

void frmOrvTest::closeEvent(QCloseEvent* evento)
{
    // The close is always accepted; the window never refuses to close.
    evento->accept();
    if (oiLoadOk == 1)
        UtilClient::ChiusuraForm(this, true);
}
