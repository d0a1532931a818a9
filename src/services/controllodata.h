#pragma once
// The promotion notice of an order line and the financial-year date check.
//
// The warehouse financial year is the configuration of the suite: Mag.AnnoCorr
// (the current stock year), Mag.DataInizio and Mag.DataFine (its first and
// last day), read at every check. A date is placed in that year, in the year
// before it or in the year after it; "before" reaches back one calendar year
// from the first day, "after" one calendar year on from the last day, both
// bounds included.

#include <QDate>
#include <QString>

class RecDat;

namespace AziendaUtil {

// Results of ControllaDataEsercizio.
enum EsitoDataEsercizio : int {
    DataNellEsercizio = 0,  // in the current year, or in the year before or after it
    ConfigurazioneErrata = 3, // reading or converting the configuration (or the date) failed
    DataPrecedente = 4,     // more than one year before the start of the current year
    DataSuccessiva = 5,     // more than one year after its end
};

// Places pdData in the financial year: returns an EsitoDataEsercizio and
// sets piAnno to the stock year (Mag.AnnoCorr, or one less or one more; 0
// when the result is not 0). With psMsg, the result 4 or 5 also leaves its
// text there ("La data di stampa è precedente all' esercizio", "... successiva
// ..."); otherwise psMsg is emptied. Never raises: every failure is 3.
int ControllaDataEsercizio(const QDate& pdData, int& piAnno, QString* psMsg = nullptr);
// The same for a date as the suite's day number (days since 30/12/1899, the
// time of day as the fraction).
int ControllaDataEsercizio(double pdData, int& piAnno, QString* psMsg = nullptr);

// Shows the promotion notice when the current row of the promotion recordset
// asks for it (MessProm "S", without regard to case) with its Descrizione.
void AvvisoPromozione(RecDat& pgRecDat, const QString& psKey);
// Shows "Articolo con prezzo in promozione: " and the description.
void MsgPromozione(const QString& psDescrizione);

} // namespace AziendaUtil
