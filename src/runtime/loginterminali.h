#pragma once
// Login deny lists: functions of the order windows withheld from some logins
// (entering or seeing prices). A list is a text of logins separated by ";";
// elements are compared whole (a login "ana" is not in "mariana;").

#include <QString>

namespace LoginTerminali {

// True when the login passes both lists: an empty deny list passes,
// otherwise the login must not be one of its elements; an empty allow list
// passes, otherwise the login must be one of its elements.
bool LoginAbilitato(const QString& login, const QString& listaAmmessi, const QString& listaNegati);

// Sets mainPakrel::gbDisabTermPrz and gbDisabTermVisPrz for the menu's
// current login from the personal lists Ordini/DisabTermPrz and
// Ordini/DisabTermVisPrz (the order window's load calls it).
void ImpostaDisabTerminali();

} // namespace LoginTerminali
