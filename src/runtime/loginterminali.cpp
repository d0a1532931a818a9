/*
 * Applies ';'-separated login lists to decide which price functions are withheld from the menu's
 * current login.
 */
#include "runtime/loginterminali.h"

#include "platform/menuclient.h"
#include "platform/utilglob.h"
#include "runtime/config.h"
#include "runtime/stato.h"

namespace LoginTerminali {

bool LoginAbilitato(const QString& login, const QString& listaAmmessi, const QString& listaNegati)
{
    const QString separatore = QStringLiteral(";");
    const bool negatoOk =
        UtilGlob::Vuoto(listaNegati) || !UtilGlob::InLista(login, listaNegati, separatore, 1);
    const bool ammessoOk = UtilGlob::Vuoto(listaAmmessi) || UtilGlob::InLista(login, listaAmmessi, separatore, 1);
    return negatoOk && ammessoOk;
}

void ImpostaDisabTerminali()
{
    const QString login = mainPakrel::ggMenuClient ? mainPakrel::ggMenuClient->Login() : QString();
    // Only the deny list is passed, so each flag is true exactly when the login is in that list.
    // Without a menu client the login is empty.
    mainPakrel::gbDisabTermPrz = !LoginAbilitato(
        login, QString(), AziendaUtil::LeggiParPersTesto(QStringLiteral("Ordini"), QStringLiteral("DisabTermPrz")));
    mainPakrel::gbDisabTermVisPrz = !LoginAbilitato(
        login, QString(), AziendaUtil::LeggiParPersTesto(QStringLiteral("Ordini"), QStringLiteral("DisabTermVisPrz")));
}

} // namespace LoginTerminali
