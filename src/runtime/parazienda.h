#pragma once
// The company parameters: the company-wide values every part of the program
// reads from the shared module state (runtime/stato.h), loaded once at
// start-up after the company connection is open.

#include <QString>

namespace AziendaUtil {

// Working date, company description, currencies with their decimals and
// number formats, lira/euro exchange, colours, the preferences valid for all
// programs, the window state of the current login, the company database
// object, the date format and the barcode tables. Errors reach the caller.
void CaricaParAzienda();

// The window state of a login: "2" (maximised) when the list (personal
// Tutti/Massimizzato) is "tutti" or holds the login followed by ",", else "".
QString StatoFinestraPerLogin(const QString& lista, const QString& login);

} // namespace AziendaUtil
