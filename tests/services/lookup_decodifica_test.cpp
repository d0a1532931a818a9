// Decoding of coded fields on the demo company: description and record
// fields of a found code, the marks of a code that is not there, account
// codes, inactive articles, and the automatic look-up that follows a code
// that is not found.

#include "lookup_prova.h"

#include "services/decodifica.h"
#include "services/frmmsgcom.h"

#include <QTest>
#include <gtest/gtest.h>

using lookupprova::LookupDb;
using lookupprova::Risponditore;

namespace {

// Fixture with nothing of its own beyond LookupDb. It gives these decoding tests their own name
// for the instantiation at the end of the namespace.
class LookupDecodifica : public LookupDb {};

TEST_P(LookupDecodifica, CodiceTrovatoMostraLaDescrizioneAltrimentiInesistente)
{
    // Each case has a table, a typed code, the filter passed as the fourth argument, the expected
    // outcome and the expected description. The outcome is -1 when the code is found and 0 when it
    // is not. A nullptr description only requires a non-empty text. The cases show several rules:
    // a dashed account code decodes like the plain one, and the same supplier code fails with
    // filter "3" but is found with filter 0. For Livello the filter is an article and a level
    // number, and a code valid at one level is not found at another.
    struct Caso {
        const char* tabella;
        const char* codice;
        QVariant filtro;
        int esito;
        const char* descrizione; // "" = "** INESISTENTE **" when the outcome is 0
    } casi[] = {
        {"Conto", "01050001", QVariant("3"), -1, "Ferramenta Dell'Orto S.r.l."},
        {"Conto", "01-05-0002", QVariant("3"), -1, "Edilizia L'Aquila S.p.A."},
        {"Conto", "01059999", QVariant("3"), 0, ""},
        {"Conto", "02100001", QVariant("3"), 0, ""},         // a supplier is not a customer
        {"Conto", "02100001", QVariant(0), -1, "Metalli Lombardi S.p.A."}, // any kind
        {"Conto", "07010001", QVariant("1"), -1, "Ricavi vendita merci"},
        {"Articolo", "dell'orto-01", QVariant(), -1, "Cassetta attrezzi Dell'Orto"},
        {"Articolo", "X' OR '1'='1", QVariant(), 0, ""},
        {"Iva", "22", QVariant(), -1, "Imponibile 22%"},
        {"Tabiva", "10", QVariant(), -1, "Imponibile 10%"},
        {"Pagamento", "CONT", QVariant(), -1, nullptr},
        {"Magazzino", "02", QVariant(), -1, "Deposito di Bergamo"},
        {"Zona", "SUD", QVariant(), -1, "Italia meridionale e isole"},
        {"Agente", "AG99", QVariant(), 0, ""},
        {"PdcDicIntenti", "1", QVariant("01-05-0002"), -1, "Dichiarazione d'intento 2026"},
        {"PdcDicIntenti", "1", QVariant("01050001"), 0, ""}, // the declaration of another customer
        {"IndSped", "02", QVariant("01050001"), -1, "Ferramenta Dell'Orto S.r.l."},
        {"Livello", "M", QVariantList{"GUANTI", 1}, -1, "Medium"},
        {"Livello", "RO", QVariantList{"GUANTI", 1}, 0, ""}, // a colour is no size
        {"Livello", "RO", QVariantList{"GUANTI", 2}, -1, "Rosso"},
        {"Livello", "M", QVariantList{"VITI-M6", 1}, 0, ""}, // an article without levels
    };
    // Before each case the description is reset to "prima" and the box gets the lost-focus colour.
    // Without this, a description or an error colour left by the previous case could make the
    // checks pass.
    for (const auto& c : casi) {
        codice->setText(QString::fromUtf8(c.codice));
        descr->setText(QStringLiteral("prima"));
        UtilGlob::ImpostaColoreSfondo(codice.get(), CostAzienda::glColBackLostFocus);
        // The outcome is also streamed into the failure message with the table and code, so a
        // failing row of the table can be told apart from the others.
        const int esito = AziendaUtil::DecodCodice(QString::fromUtf8(c.tabella), codice.get(), descr.get(), c.filtro);
        EXPECT_EQ(esito, c.esito) << c.tabella << " " << c.codice;
        // On success the description must be replaced and the box must not be marked. On failure
        // the description becomes the not-found text and the box is marked.
        if (c.esito == -1) {
            if (c.descrizione) {
                EXPECT_EQ(descr->text(), QString::fromUtf8(c.descrizione)) << c.codice;
            } else {
                EXPECT_FALSE(descr->text().isEmpty()) << c.codice;
            }
            EXPECT_FALSE(inErrore(codice.get())) << c.codice;
        } else {
            EXPECT_EQ(descr->text(), QStringLiteral("** INESISTENTE **")) << c.codice;
            EXPECT_TRUE(inErrore(codice.get())) << c.codice;
        }
        // With separate code and description controls, the typed text is never rewritten, even
        // when the code is not found.
        EXPECT_EQ(codice->text(), QString::fromUtf8(c.codice)) << "the typed code stays";
    }
    // The table survived the code that tried to be SQL.
    EXPECT_EQ(gc()->LeggiValore(conn(), QStringLiteral("SELECT COUNT(*) FROM Articoli")).toInt(), 16);
}

// An empty code counts as valid. Starting from an error colour, an old description and two
// requested fields, the call must return -1, blank the description, clear the mark and give back
// one empty value per requested field. The automatic look-up is enabled with "C", yet it must not
// open for an empty code.
TEST_P(LookupDecodifica, CodiceVuotoEValidoEAzzeraDescrizioneECampi)
{
    codice->clear();
    descr->setText(QStringLiteral("vecchia"));
    UtilGlob::ImpostaColoreSfondo(codice.get(), publicquelbo::glColErrore);
    QVariant campi = QStringList{QStringLiteral("Listino"), QStringLiteral("Pagamento")};
    AziendaUtil::gsDecodHelpAbil = QStringLiteral("C");
    // Counts openings of the look-up window; its handler rejects, so an unexpected opening would
    // still return instead of waiting for input.
    Risponditore mai([](frmAiuto& f) { f.reject(); });
    EXPECT_EQ(AziendaUtil::DecodCodice(QStringLiteral("Conto"), codice.get(), descr.get(), QVariant("3"), 0, 0,
                                       QString(), &campi),
              -1);
    EXPECT_EQ(descr->text(), QString());
    EXPECT_FALSE(inErrore(codice.get()));
    EXPECT_EQ(campi.toList(), (QVariantList{QString(), QString()}));
    EXPECT_EQ(mai.aperture, 0);
}

// Here the same control serves as code box and description. On failure the typed code is replaced
// by the not-found text, and on success it is replaced by the country name.
TEST_P(LookupDecodifica, UnSoloControlloPerCodiceEDescrizioneTornaValidoConUnCodiceTrovato)
{
    // The country of the customer is decoded in the VAT-number box itself,
    // its ISO code asked for: a country not found marks the box, the next
    // customer's country found clears the mark again.
    const auto stato = [this](const char* paese) {
        // The lambda types the country, asks for the Iso field, and returns the outcome paired
        // with the value read back. The -1 in the fifth place is the decode-only value used at the
        // end of this file, so no look-up window can open.
        codice->setText(QString::fromUtf8(paese));
        QVariant iso = QStringLiteral("Iso");
        const int esito = AziendaUtil::DecodCodice(QStringLiteral("Stato"), codice.get(), codice.get(), QVariant(),
                                                   -1, 0, QString(), &iso);
        return std::pair{esito, iso.toString().toStdString()};
    };
    // A country that is not found gives outcome 0, and the requested field comes back empty rather
    // than keeping "Iso".
    EXPECT_EQ(stato("XX"), (std::pair{0, std::string()}));
    EXPECT_EQ(codice->text(), QStringLiteral("** INESISTENTE **"));
    EXPECT_TRUE(inErrore(codice.get()));
    EXPECT_EQ(stato("DE"), (std::pair{-1, std::string("DE")}));
    EXPECT_EQ(codice->text(), QStringLiteral("Germania"));
    EXPECT_FALSE(inErrore(codice.get()));
    // The box now holds a country name; "XX" fails again, and the empty code then succeeds and
    // clears the mark, as in the empty-code test.
    EXPECT_EQ(stato("XX").first, 0);
    EXPECT_EQ(stato("").first, -1);
    EXPECT_FALSE(inErrore(codice.get()));
}

// Requested fields come back as a list aligned by position with the names asked for. The unknown
// column gets an empty value in its own slot rather than shortening the list, so the later fields
// keep their positions.
TEST_P(LookupDecodifica, CampiRichiestiTornanoNelloStessoOrdine)
{
    codice->setText(QStringLiteral("01050001"));
    QVariant campi = QStringList{QStringLiteral("Listino"), QStringLiteral("ColonnaCheNonCe"),
                                 QStringLiteral("Pagamento"), QStringLiteral("Provv1")};
    ASSERT_EQ(AziendaUtil::DecodCodice(QStringLiteral("Conto"), codice.get(), descr.get(), QVariant("3"), 0, 0,
                                       QString(), &campi),
              -1);
    const QVariantList v = campi.toList();
    ASSERT_EQ(v.size(), 4);
    EXPECT_EQ(v[0].toString(), QStringLiteral("L1"));
    EXPECT_EQ(v[1].toString(), QString());
    EXPECT_EQ(v[2].toString(), QStringLiteral("RB3060"));
    // ValNum reads the numeric value whatever type the field comes back as, so 5 is compared as a
    // number.
    EXPECT_DOUBLE_EQ(UtilGlob::ValNum(v[3]), 5.0);

    // One name in, one value out; a code not found gives empty values.
    codice->setText(QStringLiteral("22"));
    // A single field name passed as a string comes back as a single value in the same QVariant,
    // not as a list.
    QVariant aliquota = QStringLiteral("Aliquota");
    AziendaUtil::DecodCodice(QStringLiteral("Iva"), codice.get(), descr.get(), QVariant(), 0, 0, QString(), &aliquota);
    EXPECT_DOUBLE_EQ(UtilGlob::ValNum(aliquota), 22.0);
    codice->setText(QStringLiteral("99"));
    // The QVariant still holds 22 from the previous call; the code that is not found must
    // overwrite it with an empty value.
    AziendaUtil::DecodCodice(QStringLiteral("Iva"), codice.get(), descr.get(), QVariant(), 0, 0, QString(), &aliquota);
    EXPECT_EQ(aliquota.toString(), QString());
}

// With the setting "S", the inactive article is not found whatever case it is typed in. The active
// article and the one with a NULL Inattivo are found. With "N", everything is found. DecodArticolo
// follows the same rule as DecodCodice.
TEST_P(LookupDecodifica, ArticoliInattiviNascostiSoloSeRichiesto)
{
    // An article with no value at all in Inattivo counts as active.
    gc()->EseguiSqlPar(conn(), QStringLiteral("INSERT INTO Articoli (Articolo, Descrizione, Inattivo) VALUES (?, ?, ?)"),
                       {QStringLiteral("SENZA-FLAG"), QStringLiteral("Articolo senza indicazione"), QVariant()});
    struct Caso {
        const char* impostazione;
        const char* articolo;
        int esito;
    } casi[] = {
        {"S", "ZAINO", 0},  {"S", "zaino", 0}, {"S", "VITI-M6", -1}, {"S", "SENZA-FLAG", -1},
        {"N", "ZAINO", -1}, {"N", "VITI-M6", -1},
    };
    for (const auto& c : casi) {
        // The setting changes from case to case, so the cached gsNoDecInattivi is cleared each
        // time; otherwise the value read for the first case would stay for all.
        personale(QStringLiteral("Articoli"), QStringLiteral("NoDecInattivi"), QString::fromUtf8(c.impostazione));
        AziendaUtil::gsNoDecInattivi.clear(); // read again, as at the next start
        codice->setText(QString::fromUtf8(c.articolo));
        EXPECT_EQ(AziendaUtil::DecodCodice(QStringLiteral("Articolo"), codice.get(), descr.get()), c.esito)
            << c.impostazione << " " << c.articolo;
        QString sconto;
        // Only the outcome of DecodArticolo is checked; the value read into sconto is not.
        EXPECT_EQ(AziendaUtil::DecodArticolo(QStringLiteral("Articolo"), QString::fromUtf8(c.articolo), sconto,
                                             QVariant(), 0, 8, QStringLiteral("Sconto")),
                  c.esito)
            << c.impostazione << " " << c.articolo;
    }
    // The last case used "N", so the cache now holding "N" shows that the decode read the setting
    // again after the clear.
    EXPECT_EQ(AziendaUtil::gsNoDecInattivi, QStringLiteral("N"));
}

// The typed "zain" is not a code, and Escape closes any window, so both passes return 0. With "S"
// inactive articles are not offered, and as with a code that matches nothing, no window opens.
// With "N" the window opens once.
TEST_P(LookupDecodifica, LaRicercaAutomaticaDegliArticoliNonOffreGliInattivi)
{
    AziendaUtil::gsDecodHelpAbil = QStringLiteral("C");
    for (const char* impostazione : {"S", "N"}) {
        personale(QStringLiteral("Articoli"), QStringLiteral("NoDecInattivi"), QString::fromUtf8(impostazione));
        AziendaUtil::gsNoDecInattivi.clear();
        codice->setText(QStringLiteral("zain"));
        Risponditore esci([](frmAiuto& f) { QTest::keyClick(f.txtCerca, Qt::Key_Escape); });
        EXPECT_EQ(AziendaUtil::DecodCodice(QStringLiteral("Articolo"), codice.get(), descr.get()), 0);
        EXPECT_EQ(esci.aperture, QLatin1String(impostazione) == QLatin1String("S") ? 0 : 1) << impostazione;
    }
}

// DecodConto accepts the plain account code and rewrites the box in its dashed display form.
// Decoding that dashed text again with filter "3" still finds it.
TEST_P(LookupDecodifica, ContoDecodificatoInFormaDiVisualizzazione)
{
    codice->setText(QStringLiteral("01050003"));
    EXPECT_EQ(AziendaUtil::DecodConto(codice.get(), descr.get(), 0, 0, nullptr, -1), -1);
    EXPECT_EQ(codice->text(), QStringLiteral("01-05-0003"));
    EXPECT_EQ(descr->text(), QStringLiteral("Bianchi & Figli S.n.c."));
    // The same code decoded again as the order list does right after.
    EXPECT_EQ(AziendaUtil::DecodCodice(QStringLiteral("Conto"), codice.get(), descr.get(), QVariant("3")), -1);
}

TEST_P(LookupDecodifica, AltreVieDiDecodifica)
{
    // A field of a record whose code is a text.
    QString valore;
    // DecodArticolo reads the named field of the record found by a text code, here Ivato of a
    // price list, into valore.
    EXPECT_EQ(AziendaUtil::DecodArticolo(QStringLiteral("Listino"), QStringLiteral("LI"), valore, QVariant(), 0, 8,
                                         QStringLiteral("Ivato")),
              -1);
    EXPECT_EQ(valore, QStringLiteral("S"));
    // A field name passed through the last pointer brings back a second field: Sconto goes into
    // valore and ScontoLire into lire.
    QVariant lire = QStringLiteral("ScontoLire");
    EXPECT_EQ(AziendaUtil::DecodArticolo(QStringLiteral("Zona"), QStringLiteral("CENTRO"), valore, QVariant(), 0, 8,
                                         QStringLiteral("Sconto"), 0, &lire),
              -1);
    EXPECT_DOUBLE_EQ(UtilGlob::ValNum(valore), 0.10);
    EXPECT_DOUBLE_EQ(UtilGlob::ValNum(lire), 194.0);
    // With only table, code and output given, the value returned is the description.
    EXPECT_EQ(AziendaUtil::DecodArticolo(QStringLiteral("ArtClasseAttr"), QStringLiteral("INOX"), valore), -1);
    EXPECT_EQ(valore, QStringLiteral("Acciaio inox")); // no field named: the description
    // A code that is not found gives 0 and empties valore, which still held the description from
    // the previous call.
    EXPECT_EQ(AziendaUtil::DecodArticolo(QStringLiteral("MagCausale"), QStringLiteral("XX"), valore, QVariant(), 0, 8,
                                         QStringLiteral("QualeImporto")),
              0);
    EXPECT_EQ(valore, QString());

    // By table and key field.
    codice->setText(QStringLiteral("bu01"));
    // DecodCodiceObj names the table and its key field explicitly; the lower-case "bu01" is still
    // found.
    EXPECT_EQ(AziendaUtil::DecodCodiceObj(QStringLiteral("BeniUsati"), QStringLiteral("BeneUsato"), codice.get(),
                                          descr.get(), 0, 0, 8, QStringLiteral("Descrizione")),
              -1);
    EXPECT_EQ(descr->text(), QStringLiteral("Attrezzatura usata ritirata da cliente"));

    // The expense grid's decoding answers -1 when NO record has the code.
    QString d;
    QVariant spesa = QStringList{QStringLiteral("TipoAddebito"), QStringLiteral("Iva")};
    // Found gives 0 here. The description goes into d, and the requested fields come back by
    // position, so index 1 holds the Iva value.
    EXPECT_EQ(lib->DecodCampi(QStringLiteral("Spese"), QStringLiteral("Spesa"), QStringLiteral("TRA"), d, 0, 8,
                              QString(), 0, &spesa, QString()),
              0);
    EXPECT_EQ(d, QStringLiteral("Spese di trasporto"));
    EXPECT_EQ(spesa.toList().value(1).toString(), QStringLiteral("22"));
    EXPECT_EQ(lib->DecodCampi(QStringLiteral("Tabiva"), QStringLiteral("Iva"), QStringLiteral("77"), d, 0, 8,
                              QString(), 0, nullptr, QString()),
              -1);

    // The exchange rate valid at a date.
    QLineEdit cambio;
    // DecodControllo writes the rate in force at the date into cambio, using the format mask, and
    // writes into data the date of the rate record rather than the date asked.
    QVariant data;
    EXPECT_EQ(AziendaUtil::DecodControllo(QStringLiteral("USD"), QDate(2025, 6, 30), &cambio, data,
                                          QStringLiteral("#,###.^^^^^^")),
              -1);
    EXPECT_EQ(cambio.text(), QStringLiteral("1,035"));
    EXPECT_EQ(data.toDate(), QDate(2025, 1, 2));
    // At the earlier date no rate is in force, so the outcome is 0. Data is still overwritten,
    // with the value checked next, and not left at the date of the rate found before.
    EXPECT_EQ(AziendaUtil::DecodControllo(QStringLiteral("USD"), QDate(2024, 6, 30), &cambio, data,
                                          QStringLiteral("#,###.^^^^^^")),
              0);
    EXPECT_EQ(data.toDate(), QDate(100, 1, 1));
}

TEST_P(LookupDecodifica, ArticoloCercatoAncheConIlCodiceABarre)
{
    // The barcode is read from the table rather than written into the test, so the check follows
    // the demo data.
    const QString barre =
        gc()->LeggiValore(conn(), QStringLiteral("SELECT BarCode FROM Articoli WHERE Articolo = ?"),
                          {QStringLiteral("TRAP-18V")})
            .toString();
    ASSERT_FALSE(barre.isEmpty());
    QVariant campi = QStringLiteral("Articolo");
    codice->setText(barre);
    // With filter 1, ArticoloCod also matches the barcode. The requested Articolo field returns
    // the article's own code.
    EXPECT_EQ(AziendaUtil::DecodCodice(QStringLiteral("ArticoloCod"), codice.get(), descr.get(), QVariant(1), 0, 0,
                                       QString(), &campi),
              -1);
    EXPECT_EQ(campi.toString(), QStringLiteral("TRAP-18V"));
    EXPECT_EQ(descr->text(), QStringLiteral("Trapano avvitatore 18V"));
    // The switch given as a truth value, or as VB's True, serves as well.
    for (const QVariant& acceso : {QVariant(true), QVariant(-1)})
        EXPECT_EQ(AziendaUtil::DecodCodice(QStringLiteral("ArticoloCod"), codice.get(), descr.get(), acceso), -1)
            << acceso.toString().toStdString();
    // Without the barcode switch the barcode is no code.
    EXPECT_EQ(AziendaUtil::DecodCodice(QStringLiteral("ArticoloCod"), codice.get(), descr.get(), QVariant(0)), 0);
    // Filter 0 and false both leave the barcode switch off, so the same text is not found.
    EXPECT_EQ(AziendaUtil::DecodCodice(QStringLiteral("ArticoloCod"), codice.get(), descr.get(), QVariant(false)), 0);
}

// ------------------------------------------------------ automatic look-up

TEST_P(LookupDecodifica, CodiceNonTrovatoApreLaRicercaDaSolaEScegliendoRidecodifica)
{
    // With "C", a code that is not found opens the window in code mode, seeded with the typed
    // text. Return takes the first row. The decode then runs again on the chosen code, filling the
    // box and the description, clearing the mark and returning -1.
    AziendaUtil::gsDecodHelpAbil = QStringLiteral("C");
    codice->setText(QStringLiteral("trap"));
    Risponditore scegli([](frmAiuto& f) { QTest::keyClick(f.txtCerca, Qt::Key_Return); });
    EXPECT_EQ(AziendaUtil::DecodCodice(QStringLiteral("Articolo"), codice.get(), descr.get()), -1);
    EXPECT_EQ(scegli.aperture, 1);
    EXPECT_EQ(scegli.modo.value(0), QStringLiteral("Cerca per Codice (F2):"));
    EXPECT_EQ(scegli.testoIniziale.value(0), QStringLiteral("trap"));
    EXPECT_EQ(codice->text(), QStringLiteral("TRAP-18V"));
    EXPECT_EQ(descr->text(), QStringLiteral("Trapano avvitatore 18V"));
    EXPECT_FALSE(inErrore(codice.get()));
}

// Escape closes the window without a choice: the outcome is 0, the typed text is put back, and the
// not-found text and mark are applied.
TEST_P(LookupDecodifica, RicercaAutomaticaChiusaSenzaSceltaRimetteIlTesto)
{
    AziendaUtil::gsDecodHelpAbil = QStringLiteral("C");
    codice->setText(QStringLiteral("trap"));
    Risponditore esci([](frmAiuto& f) { QTest::keyClick(f.txtCerca, Qt::Key_Escape); });
    EXPECT_EQ(AziendaUtil::DecodCodice(QStringLiteral("Articolo"), codice.get(), descr.get()), 0);
    EXPECT_EQ(esci.aperture, 1);
    EXPECT_EQ(codice->text(), QStringLiteral("trap"));
    EXPECT_EQ(descr->text(), QStringLiteral("** INESISTENTE **"));
    EXPECT_TRUE(inErrore(codice.get()));
}

TEST_P(LookupDecodifica, QualeTastoApreLaRicercaAutomatica)
{
    // Each case gives the help setting, whether the per-table key is used, the table, the typed
    // text, the expected number of openings and the mode label shown.
    struct Caso {
        const char* abil;
        bool tastoPersonale;
        const char* tabella;
        const char* digitato;
        int aperture;
        const char* modo;
    } casi[] = {
        {"N", false, "Articolo", "trap", 0, ""},
        {"C", false, "Articolo", "trap", 1, "Cerca per Codice (F2):"},
        {"D", false, "Articolo", "trapano", 1, "Cerca per Descrizione (F3):"},
        // a number n: the n-th column of the list (2 = the description)
        {"2", false, "Articolo", "trapano", 1, "Cerca per Descrizione (F3):"},
        // per-table key: "Hlp" + "Articolo" = 3 opens as F3, also for ArticoloCod
        {"C", true, "Articolo", "trapano", 1, "Cerca per Descrizione (F3):"},
        {"C", true, "ArticoloCod", "trapano", 1, "Cerca per Descrizione (F3):"},
        // nothing begins with the code: F2 finds no row, F3 opens instead
        {"C", false, "Articolo", "Trapano", 1, "Cerca per Descrizione (F3):"},
        // nothing anywhere: no window at all
        {"C", false, "Articolo", "QQQ", 0, ""},
    };
    // HelpArticolo is written once with 3. It matters only in the cases that set
    // gbDecodHelpPersKey, and the ArticoloCod case shows it serves that table too.
    personale(QStringLiteral("Tutti"), QStringLiteral("HlpArticolo"), QStringLiteral("3"));
    for (const auto& c : casi) {
        AziendaUtil::gsDecodHelpAbil = QString::fromUtf8(c.abil);
        AziendaUtil::gbDecodHelpPersKey = c.tastoPersonale;
        codice->setText(QString::fromUtf8(c.digitato));
        // A new responder per case keeps aperture counting one case only. Escape makes every case
        // return 0 and leave the typed text.
        Risponditore esci([](frmAiuto& f) { QTest::keyClick(f.txtCerca, Qt::Key_Escape); });
        EXPECT_EQ(AziendaUtil::DecodCodice(QString::fromUtf8(c.tabella), codice.get(), descr.get()), 0) << c.abil;
        EXPECT_EQ(esci.aperture, c.aperture) << c.abil << " " << c.tabella << " " << c.digitato;
        if (c.aperture > 0) {
            EXPECT_EQ(esci.modo.value(0), QString::fromUtf8(c.modo)) << c.abil << " " << c.digitato;
        }
        EXPECT_EQ(codice->text(), QString::fromUtf8(c.digitato));
        EXPECT_EQ(descr->text(), QStringLiteral("** INESISTENTE **"));
    }
    // The "RetZeroRec" option is back to what it was.
    EXPECT_FALSE(lib->FrmRicerca()->ovLeggiPar(QStringLiteral("RetZeroRec")).isValid());
}

// An account typed in dashed form reaches the window as plain digits. The row chosen returns in
// dashed display form, and a cancelled search gives back the text exactly as typed.
TEST_P(LookupDecodifica, RicercaAutomaticaDelContoInFormaPiana)
{
    AziendaUtil::gsDecodHelpAbil = QStringLiteral("C");
    // Chosen: the account comes back in display form.
    codice->setText(QStringLiteral("01-05-00"));
    QString visto;
    {
        // The inner block ends scegli's lifetime before esci is created for the second decode.
        // Visto captures the box text while the window is open.
        Risponditore scegli([&visto, this](frmAiuto& f) {
            visto = codice->text();
            QTest::keyClick(f.txtCerca, Qt::Key_Return);
        });
        EXPECT_EQ(AziendaUtil::DecodCodice(QStringLiteral("Conto"), codice.get(), descr.get(), QVariant("3")), -1);
    }
    EXPECT_EQ(visto, QStringLiteral("010500"));
    EXPECT_EQ(codice->text(), QStringLiteral("01-05-0001"));
    EXPECT_EQ(descr->text(), QStringLiteral("Ferramenta Dell'Orto S.r.l."));

    // Cancelled: the text as it was.
    codice->setText(QStringLiteral("01-05-00"));
    Risponditore esci([](frmAiuto& f) { QTest::keyClick(f.txtCerca, Qt::Key_Escape); });
    EXPECT_EQ(AziendaUtil::DecodCodice(QStringLiteral("Conto"), codice.get(), descr.get(), QVariant("3")), 0);
    EXPECT_EQ(codice->text(), QStringLiteral("01-05-00"));
}

// DecodLocale returns 0 here, opens no window, and writes 0 through the last pointer. The 7 set
// beforehand makes that write visible.
TEST_P(LookupDecodifica, NessunaRicercaAutomaticaSenzaPermessoOConUnMessaggioAperto)
{
    AziendaUtil::gsDecodHelpAbil = QStringLiteral("C");
    codice->setText(QStringLiteral("trap"));
    Risponditore esci([](frmAiuto& f) { f.reject(); });
    int aperta = 7;
    EXPECT_EQ(AziendaUtil::DecodLocale(QStringLiteral("Articolo"), codice.get(), descr.get(), QVariant(), 0, 0,
                                       QString(), nullptr, QString(), QString(), 0, std::nullopt, -1, 0, QString(),
                                       &aperta),
              0);
    EXPECT_EQ(aperta, 0);
    // The decode-only flag decodes directly.
    EXPECT_EQ(AziendaUtil::DecodCodice(QStringLiteral("Articolo"), codice.get(), descr.get(), QVariant(), -1), 0);
    EXPECT_EQ(esci.aperture, 0);
}

PAKREL_SU_ENTRAMBI_I_MOTORI(LookupDecodifica);

} // namespace
