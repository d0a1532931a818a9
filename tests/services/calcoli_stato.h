#pragma once
// Company state the business arithmetic reads (currencies, decimals, VAT
// rounding), set to a known company for a test and restored afterwards.

#include "runtime/stato.h"
#include "services/calcoli_valute.h"

#include <gtest/gtest.h>

#include <ostream>

// Readable amounts in failure messages (internal to each test file).
[[maybe_unused]] static void PrintTo(const Importo& importo, std::ostream* os)
{
    *os << importo.testo(4, false).toStdString();
}

class StatoCalcoli : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_salvato = Salvataggio::prendi();
        AziendaUtil::gsMonetaDitta = QStringLiteral("Euro");
        AziendaUtil::gsCodLira = QStringLiteral("L.");
        AziendaUtil::gsCodEuro = QStringLiteral("Euro");
        AziendaUtil::gsOperCambio = QStringLiteral("/");
        AziendaUtil::gsCambioLiraEuro = QStringLiteral("1936,27");
        AziendaUtil::giNumDecLire = 0;
        AziendaUtil::giNumDecEuro = 2;
        AziendaUtil::gsArrotIvaEuro = QStringLiteral("A");
        AziendaUtil::AzzeraBandeArrot();
    }
    void TearDown() override
    {
        m_salvato.rimetti();
        AziendaUtil::AzzeraBandeArrot();
    }

private:
    struct Salvataggio {
        QString monetaDitta, codLira, codEuro, operCambio, cambio, arrotIva;
        int decLire = 0, decEuro = 0;
        static Salvataggio prendi()
        {
            using namespace AziendaUtil;
            return {gsMonetaDitta, gsCodLira,    gsCodEuro,  gsOperCambio, gsCambioLiraEuro,
                    gsArrotIvaEuro, giNumDecLire, giNumDecEuro};
        }
        void rimetti() const
        {
            using namespace AziendaUtil;
            gsMonetaDitta = monetaDitta;
            gsCodLira = codLira;
            gsCodEuro = codEuro;
            gsOperCambio = operCambio;
            gsCambioLiraEuro = cambio;
            gsArrotIvaEuro = arrotIva;
            giNumDecLire = decLire;
            giNumDecEuro = decEuro;
        }
    };
    Salvataggio m_salvato;
};
