#pragma once
// Company state the business arithmetic reads (currencies, decimals, VAT
// rounding, band caches), set to a known company for a test and restored
// afterwards.

#include "runtime/stato.h"
#include "services/calcoli_valute.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable amounts in failure messages (internal to each test file).
[[maybe_unused]] static void PrintTo(const Importo& importo, std::ostream* os)
{
    *os << importo.testo(4, false).toStdString();
}

// While it lives: euro company, lira "L." at 1936,27 with operator "/", lire
// with 0 decimals, euro with 2, normal VAT rounding, empty band caches.
class AziendaDiProva {
public:
    AziendaDiProva()
        : m_monetaDitta(AziendaUtil::gsMonetaDitta), m_codLira(AziendaUtil::gsCodLira),
          m_codEuro(AziendaUtil::gsCodEuro), m_operCambio(AziendaUtil::gsOperCambio),
          m_cambio(AziendaUtil::gsCambioLiraEuro), m_arrotIva(AziendaUtil::gsArrotIvaEuro),
          m_decLire(AziendaUtil::giNumDecLire), m_decEuro(AziendaUtil::giNumDecEuro)
    {
        AziendaUtil::gsMonetaDitta = QStringLiteral("Euro");
        AziendaUtil::gsCodLira = QStringLiteral("L.");
        AziendaUtil::gsCodEuro = QStringLiteral("Euro");
        AziendaUtil::gsOperCambio = QStringLiteral("/");
        AziendaUtil::gsCambioLiraEuro = QStringLiteral("1936,27");
        AziendaUtil::gsArrotIvaEuro = QStringLiteral("A");
        AziendaUtil::giNumDecLire = 0;
        AziendaUtil::giNumDecEuro = 2;
        AziendaUtil::AzzeraBandeArrot();
    }
    ~AziendaDiProva()
    {
        AziendaUtil::gsMonetaDitta = m_monetaDitta;
        AziendaUtil::gsCodLira = m_codLira;
        AziendaUtil::gsCodEuro = m_codEuro;
        AziendaUtil::gsOperCambio = m_operCambio;
        AziendaUtil::gsCambioLiraEuro = m_cambio;
        AziendaUtil::gsArrotIvaEuro = m_arrotIva;
        AziendaUtil::giNumDecLire = m_decLire;
        AziendaUtil::giNumDecEuro = m_decEuro;
        AziendaUtil::AzzeraBandeArrot();
    }
    AziendaDiProva(const AziendaDiProva&) = delete;
    AziendaDiProva& operator=(const AziendaDiProva&) = delete;

private:
    QString m_monetaDitta, m_codLira, m_codEuro, m_operCambio, m_cambio, m_arrotIva;
    int m_decLire, m_decEuro;
};

class StatoCalcoli : public ::testing::Test {
private:
    AziendaDiProva m_azienda;
};
