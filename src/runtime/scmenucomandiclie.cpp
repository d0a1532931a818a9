/*
 * Links a menu client to the program. The constructor creates and wires a client that this object
 * owns, and setOgMenuClient swaps in another client. Each EseguiComando event stores the command
 * and its parameter, then passes them to mainPakrel::EseguiComandoMenu, whose reply goes back
 * through the event's reference argument.
 */
#include "runtime/scmenucomandiclie.h"

#include "platform/menuclient.h"
#include "runtime/mainpakrel.h"

scMenuComandiClie::scMenuComandiClie(QObject* parent) : QObject(parent)
{
    collega(new MenuClient(this));
}

scMenuComandiClie::~scMenuComandiClie() = default;

void scMenuComandiClie::setOgMenuClient(MenuClient* pgMenuClient)
{
    if (mgMenuClient == pgMenuClient)
        return;
    if (mgMenuClient) {
        disconnect(mgMenuClient, nullptr, this, nullptr);
        // Only a client this link created, and so parented to it, is deleted; a client with
        // another parent is only disconnected.
        if (mgMenuClient->parent() == this)
            mgMenuClient->deleteLater();
    }
    collega(pgMenuClient);
}

void scMenuComandiClie::collega(MenuClient* client)
{
    mgMenuClient = client;
    if (!client)
        return;
    // Direct: the handler writes the reply into the event's argument.
    connect(client, &MenuClient::EseguiComando, this, &scMenuComandiClie::mgMenuClient_EseguiComando,
            Qt::DirectConnection);
}

void scMenuComandiClie::mgMenuClient_EseguiComando(const QString& psIdMenu, const QString& psKeySec,
                                                   const QString& psCom, const QVariant& pvParam,
                                                   QVariant& pvRitComando)
{
    msUltCom = psCom;
    // For a list parameter only its first element is kept as text, e.g. ["A","B"] gives "A";
    // mvUltParam keeps the whole value.
    if (pvParam.typeId() == QMetaType::QVariantList || pvParam.typeId() == QMetaType::QStringList)
        msUltParam = pvParam.toList().value(0).toString();
    else
        msUltParam = pvParam.toString();
    mvUltParam = pvParam;
    // A command that fails must not end the program: its reply stays empty.
    try {
        mainPakrel::EseguiComandoMenu(psIdMenu, psKeySec, psCom, pvParam, pvRitComando);
    } catch (...) {
        pvRitComando = QString();
    }
}
