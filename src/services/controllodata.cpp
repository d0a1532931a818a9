/*
 * Places a date in the warehouse financial year and shows the promotion notice of an article. The
 * day-number overload turns its number into a QDate and hands over to the QDate overload. That
 * overload reads Mag.AnnoCorr, Mag.DataInizio and Mag.DataFine again on every call.
 * AvvisoPromozione reads the current promotion row and passes its description to MsgPromozione.
 */
#include "services/controllodata.h"

#include "platform/recdat.h"
#include "platform/utilglob.h"
#include "runtime/config.h"
#include "services/frmmsgcom.h"

#include <cmath>
#include <optional>

namespace AziendaUtil {

namespace {

// The stock year of the configuration, taken as a whole number.
std::optional<int> annoConfigurato(const QVariant& valore)
{
    // A text that is not a number gives no year, and the range check keeps the year inside a
    // 16-bit signed integer before rounding.
    const std::optional<double> n = UtilGlob::NumeroDaTesto(valore.toString());
    if (!n || *n < -32768.0 || *n > 32767.0)
        return std::nullopt;
    return static_cast<int>(std::lround(*n));
}

} // namespace

int ControllaDataEsercizio(const QDate& pdData, int& piAnno, QString* psMsg)
{
    // The outputs are reset first, so every early return leaves piAnno at 0 and psMsg empty unless
    // a branch sets them.
    piAnno = 0;
    if (psMsg)
        psMsg->clear();
    try {
        const std::optional<int> annoCorr = annoConfigurato(LeggiParMenu(QStringLiteral("Mag.AnnoCorr")));
        const QDate inizio = UtilGlob::ValData(LeggiParMenu(QStringLiteral("Mag.DataInizio")));
        const QDate fine = UtilGlob::ValData(LeggiParMenu(QStringLiteral("Mag.DataFine")));
        if (!annoCorr || !inizio.isValid() || !fine.isValid() || !pdData.isValid())
            return ConfigurazioneErrata;

        if (pdData >= inizio && pdData <= fine) {
            piAnno = *annoCorr;
            return DataNellEsercizio;
        }
        if (pdData < inizio) {
            // With a first day of 1/1/2024 the lower bound is 1/1/2023: that day still gives
            // AnnoCorr - 1, while 31/12/2022 gives DataPrecedente.
            if (pdData < inizio.addYears(-1)) {
                if (psMsg)
                    *psMsg = QStringLiteral("La data di stampa è precedente all' esercizio");
                return DataPrecedente;
            }
            piAnno = *annoCorr - 1;
            return DataNellEsercizio;
        }
        // With a last day of 31/12/2024 the upper bound is 31/12/2025: that day gives AnnoCorr +
        // 1, while 1/1/2026 gives DataSuccessiva.
        if (pdData > fine.addYears(1)) {
            if (psMsg)
                *psMsg = QStringLiteral("La data di stampa è successiva all' esercizio");
            return DataSuccessiva;
        }
        piAnno = *annoCorr + 1;
        return DataNellEsercizio;
    } catch (...) {
        // Any exception raised while reading the configuration ends as ConfigurazioneErrata with
        // year 0.
        piAnno = 0;
        return ConfigurazioneErrata;
    }
}

int ControllaDataEsercizio(double pdData, int& piAnno, QString* psMsg)
{
    // Accepts only the suite's day-number range, 1 January 100 to 31 December 9999; NaN,
    // infinities and numbers outside that range count as a failure.
    if (!std::isfinite(pdData) || pdData < -657434.0 || pdData > 2958465.999999) {
        piAnno = 0;
        if (psMsg)
            psMsg->clear();
        return ConfigurazioneErrata;
    }
    // trunc drops the time of day, so 45292.75 gives 45292 days after 30/12/1899, which is
    // 1/1/2024.
    const QDate data = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::trunc(pdData)));
    return ControllaDataEsercizio(data, piAnno, psMsg);
}

void AvvisoPromozione(RecDat& pgRecDat, const QString& psKey)
{
    const QString messProm = pgRecDat.LeggiCampo(psKey, QStringLiteral("MessProm")).toString();
    // Any value other than S, including an empty field, leaves without a message.
    if (messProm.compare(QLatin1String("S"), Qt::CaseInsensitive) != 0)
        return;
    MsgPromozione(pgRecDat.LeggiCampo(psKey, QStringLiteral("Descrizione")).toString());
}

void MsgPromozione(const QString& psDescrizione)
{
    frmMsgCom::msgCom(QStringLiteral("Articolo con prezzo in promozione: ") + QStringLiteral("\r\n") + psDescrizione,
                      QStringLiteral("&Ok"), std::nullopt, std::nullopt, std::nullopt, 80, false, 600, std::nullopt, 1,
                      std::nullopt, false);
}

} // namespace AziendaUtil
