/*
 * Keeps the process's single look-up library object and turns its signals into program actions.
 * The constructor creates the object and wires its event source through collega(). setOgAziAiuti
 * swaps the object, cutting the old wiring first. Decoding preparation is answered with the
 * program's defaults, and launch keys land in UtilClient's globals.
 */
#include "runtime/scaziutilprg.h"

#include "platform/aziaiutodecod.h"
#include "runtime/mainpakrel.h"
#include "runtime/stato.h"

#include <QCoreApplication>

scAziUtilPrg* scAziUtilPrg::istanza()
{
    // QPointer notices when the object is deleted together with the application object, so a later
    // call builds a fresh link instead of returning a dangling one.
    static QPointer<scAziUtilPrg> unico;
    if (!unico) {
        unico = new scAziUtilPrg();
        if (QCoreApplication::instance())
            unico->setParent(QCoreApplication::instance()); // lives until the process ends
    }
    return unico.data();
}

scAziUtilPrg::scAziUtilPrg()
{
    mgAziAiuti = new AziAiutoDecod();
    collega();
}

scAziUtilPrg::~scAziUtilPrg()
{
    // The shared pointer is cleared only when it names this object, so a different library object
    // set elsewhere is left alone.
    if (AziendaUtil::ggAziAiuti == mgAziAiuti.data())
        AziendaUtil::ggAziAiuti = nullptr;
    delete mgAziAiuti.data();
}

void scAziUtilPrg::setOgAziAiuti(AziAiutoDecod* oggetto)
{
    if (mgAziAiuti == oggetto)
        return;
    if (mgAziAiuti)
        disconnect(mgAziAiuti->OggettoEventi(), nullptr, this, nullptr);
    mgAziAiuti = oggetto;
    collega();
}

void scAziUtilPrg::collega()
{
    if (!mgAziAiuti)
        return;
    AziAiutoDecod* eventi = mgAziAiuti->OggettoEventi();
    connect(eventi, &AziAiutoDecod::ClsMainMenuFrm, this, &scAziUtilPrg::ClsMainMenuFrm);
    // These slots write their answers through QVariant references, so the connections are direct
    // and the answer is in place when the emit returns.
    connect(eventi, &AziAiutoDecod::ClsPrepDecod, this, &scAziUtilPrg::ClsPrepDecod, Qt::DirectConnection);
    connect(eventi, &AziAiutoDecod::LanciaKeyPrim, this, &scAziUtilPrg::LanciaKeyPrim, Qt::DirectConnection);
    connect(eventi, &AziAiutoDecod::LanciaKeySec, this, &scAziUtilPrg::LanciaKeySec, Qt::DirectConnection);
}

void scAziUtilPrg::ClsMainMenuFrm()
{
    mainPakrel::TornaAlMenu();
}

void scAziUtilPrg::ClsPrepDecod(const QString& psId, const QString& psKeyBase, const QString& psCampo,
                                QVariant& pvValore, QVariant& pvSoloDecod, QVariant& pvSqlNoFiltro,
                                QVariant& pvRitorno)
{
    Q_UNUSED(psId);
    QVariant nonDato;
    QVariant falso = false;
    // No sixth argument is given, so PrepDecodDefault fills it in; the seventh is passed as false.
    pvRitorno = mainPakrel::PrepDecodDefault(psKeyBase, psCampo, pvValore, pvSoloDecod, pvSqlNoFiltro, nonDato, falso);
}

void scAziUtilPrg::LanciaKeyPrim(const QString& psLanciaKeyPrim)
{
    UtilClient::gsKeyPrgPrim = psLanciaKeyPrim;
}

void scAziUtilPrg::LanciaKeySec(const QString& psLanciaKeySec)
{
    UtilClient::gsKeyPrgSec = psLanciaKeySec;
}
