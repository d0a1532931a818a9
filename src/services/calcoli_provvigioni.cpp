/*
 * Holds the arithmetic of the agent commission rule and two string helpers.
 * RiduzioneProvvEffettiva picks or combines the table and quantity reductions, and ProvvRidotta
 * applies the chosen percentage to a commission.
 */
#include "services/calcoli_provvigioni.h"

#include "platform/utilglob.h"
#include "services/calcoli_sconti.h"

#include <QStringList>
#include <algorithm>

namespace AziendaUtil {

namespace {

bool modoE(const QString& modo, const char* lettera)
{
    return modo.trimmed().compare(QLatin1String(lettera), Qt::CaseInsensitive) == 0;
}

bool marcatore(double riduzione)
{
    return riduzione == RidProvvNessuna || riduzione == RidProvvNonCercata;
}

} // namespace

double RiduzioneProvvEffettiva(double ridTab, double ridQta, const QString& modoQta)
{
    // A quantity marker, or mode T or N, returns the table value as it is, even when that value is
    // itself a marker.
    if (marcatore(ridQta) || modoE(modoQta, "T") || modoE(modoQta, "N"))
        return ridTab;
    if (modoE(modoQta, "2") || modoE(modoQta, "3"))
        return ridQta;
    // A table marker with a quantity reduction of 0 returns the marker itself, for example -1.
    if (marcatore(ridTab))
        return ridQta != 0.0 ? ridQta : ridTab;
    // Both in cascade. The reductions are written with a decimal comma, the
    // only decimal separator a chain accepts, so 12.5 counts 12,5.
    const QString catena = UnisciSconti(QStringList{TestoTermineSconto(ridTab), TestoTermineSconto(ridQta)});
    // The chain is rounded to 6 decimals: 10 and 20 give 100 - 90 x 80 / 100 = 28.
    return CalcScontoEquiv(catena, nullptr, 0.0, 6);
}

double ProvvRidotta(double provvigione, double riduzione, int decimali)
{
    const double ridotta =
        UtilGlob::Arrotonda(provvigione * (100.0 - riduzione) / 100.0, QStringLiteral("A"), 1.0, -decimali);
    // A reduction above 100 would make the product negative, so the floor keeps the commission at
    // 0.
    return std::max(0.0, ridotta);
}

QString ChiaveCdcComp(const QString& centroDiCosto, const QString& competenza)
{
    return QLatin1Char('C') + centroDiCosto + QLatin1Char('D') + competenza;
}

bool TipoDocInLista(const QString& tipoDoc, const QString& lista)
{
    const QString tipo = tipoDoc.trimmed();
    if (tipo.isEmpty() || lista.trimmed().isEmpty())
        return false;
    const QStringList elementi = lista.split(QLatin1Char(','));
    return std::any_of(elementi.cbegin(), elementi.cend(), [&tipo](const QString& e) {
        return e.trimmed().compare(tipo, Qt::CaseInsensitive) == 0;
    });
}

} // namespace AziendaUtil
