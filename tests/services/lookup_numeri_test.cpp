// Numbers read through the look-up library come back as numbers, whatever
// the engine hands over: a value with three decimals written with a point
// ("0.125") would read as thousands in Italian ("0.125" = 125), so a field,
// a chosen row's value and the text of DecodArticolo never carry it so.

#include "lookup_prova.h"

#include "services/aiutoricerca.h"
#include "services/decodifica.h"

#include <QTest>
#include <gtest/gtest.h>

using lookupprova::Risponditore;

namespace {

class LookupNumeri : public lookupprova::LookupDb {
protected:
    void SetUp() override
    {
        LookupDb::SetUp();
        if (IsSkipped())
            return;
        gc()->EseguiSqlPar(conn(),
                           QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, Inattivo, FatConVen, "
                                          "Provvigione, Lunghezza) VALUES ('XQNUM', 'Xq numeri', 'N', ?, ?, ?)"),
                           {0.001, 1.125, 2500.0});
        gc()->EseguiSqlPar(conn(),
                           QStringLiteral("INSERT INTO ArtListini (Articolo, Listino, Livello1, Livello2, DataInizio, "
                                          "Prezzo, PrezzoLire) VALUES ('XQNUM', 'L1', '~ç~', '~ç~', ?, ?, ?)"),
                           {QDate(2026, 1, 1), QVariant::fromValue(Importo::daGrezzo(1250)),
                            QVariant::fromValue(Importo::daGrezzo(24200000))});
        gc()->EseguiSqlPar(conn(), QStringLiteral("UPDATE Zona SET Sconto = ?, ScontoLire = ? WHERE Zona = 'SUD'"),
                           {QVariant::fromValue(Importo::daGrezzo(21250)), QVariant::fromValue(Importo::daGrezzo(12345670))});
    }
};

TEST_P(LookupNumeri, IValoriNumericiTornanoComeNumeri)
{
    // Fields of a decoded record.
    codice->setText(QStringLiteral("XQNUM"));
    QVariant campi = QStringList{QStringLiteral("FatConVen"), QStringLiteral("Provvigione"),
                                 QStringLiteral("Lunghezza")};
    ASSERT_EQ(AziendaUtil::DecodCodice(QStringLiteral("Articolo"), codice.get(), descr.get(), QVariant(), 0, 0,
                                       QString(), &campi),
              -1);
    const QVariantList v = campi.toList();
    ASSERT_EQ(v.size(), 3);
    EXPECT_DOUBLE_EQ(UtilGlob::ValNum(v[0]), 0.001);
    EXPECT_DOUBLE_EQ(UtilGlob::ValNum(v[1]), 1.125);
    EXPECT_DOUBLE_EQ(UtilGlob::ValNum(v[2]), 2500.0);

    // The field of DecodArticolo, a text, and the further field by value.
    QString sconto;
    QVariant lire = QStringLiteral("ScontoLire");
    ASSERT_EQ(AziendaUtil::DecodArticolo(QStringLiteral("Zona"), QStringLiteral("SUD"), sconto, QVariant(), 0, 8,
                                         QStringLiteral("Sconto"), 0, &lire),
              -1);
    EXPECT_DOUBLE_EQ(UtilGlob::ValNum(sconto), 2.125) << sconto.toStdString();
    EXPECT_EQ(UtilGlob::ValImporto(lire), Importo::daGrezzo(12345670));

    // A value of the row chosen in a look-up.
    QLineEdit prezzo;
    Risponditore scegli([](frmAiuto& f) { QTest::keyClick(f.txtCerca, Qt::Key_Return); });
    const QVariantList filtro{QString(), QString(), QVariant(), QDate(2026, 6, 1)};
    int scelto = 0;
    ASSERT_EQ(AziendaUtil::HelpRicerca(QStringLiteral("ArtListino"), codice.get(), &prezzo, 113, filtro, &scelto)
                  .toInt(),
              frmAiuto::Scelto);
    frmAiuto* f = lib->FrmRicerca();
    EXPECT_EQ(UtilGlob::ValImporto(f->RetVal(QStringLiteral("Prezzo"))), Importo::daGrezzo(1250));
    EXPECT_EQ(UtilGlob::ValImporto(f->RetVal(QStringLiteral("PrezzoLire"))), Importo::daGrezzo(24200000));
    // The list shows it in Italian form.
    EXPECT_EQ(f->Modello()->data(f->Modello()->index(0, 3)).toString().toStdString(), "0,125");
}

PAKREL_SU_ENTRAMBI_I_MOTORI(LookupNumeri);

} // namespace
