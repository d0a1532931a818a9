// The look-up window on the demo company: opened by a function key from a
// code box, searching while the user types, taking a row with Enter,
// closing with Esc, the columns a caller and a user add (and those refused),
// the values a caller reads back from the chosen row.

#include "lookup_prova.h"

#include "services/aiutoricerca.h"
#include "services/decodifica.h"
#include "runtime/config.h"
#include "services/funvarie.h"
#include "services/tastiera.h"
#include "services/windll.h"

#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using lookupprova::LookupDb;
using lookupprova::Risponditore;

namespace {

// A window with one code box that opens the look-up of its table on the
// release of a function key, as the program's windows do.
class FinestraProva : public QWidget {
public:
    // Keeps the table and filter for HelpRicerca. The event filter on txt routes its key releases
    // to eventFilter.
    FinestraProva(QString tabella, QVariant filtro) : mTabella(std::move(tabella)), mFiltro(std::move(filtro))
    {
        txt = new QLineEdit(this);
        lab = new QLabel(this);
        txt->installEventFilter(this);
    }

    QLineEdit* txt = nullptr;
    QLabel* lab = nullptr;
    // Esito starts as a text no call returns, so a test can see whether HelpRicerca ran at all.
    // Scelto starts at 7 so that any write to it shows.
    QVariant esito = QStringLiteral("non chiamata");
    int scelto = 7;

protected:
    // Only key releases on txt are handled. Tasti::CodiceTasto turns the Qt event into the key
    // code HelpRicerca works with. Returning false lets the line edit still receive the event.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == txt && e->type() == QEvent::KeyRelease) {
            const int tasto = Tasti::CodiceTasto(static_cast<QKeyEvent*>(e));
            esito = AziendaUtil::HelpRicerca(mTabella, txt, lab, tasto, mFiltro, &scelto);
        }
        return false;
    }

private:
    QString mTabella;
    QVariant mFiltro;
};

// Returns the codes of every row in the window's model, in model order, to check what a search
// shows.
QStringList codiciVisti(const frmAiuto& f)
{
    QStringList c;
    for (int r = 0; r < f.Modello()->rowCount(); ++r)
        c << f.Modello()->Codice(r);
    return c;
}

// Returns the titles of the columns the list shows, including those added by callers or settings.
QStringList titoli(const frmAiuto& f)
{
    QStringList t;
    for (const auto& v : f.Modello()->ColonneViste())
        t << v.titolo;
    return t;
}

class LookupFinestra : public LookupDb {};

// F2 released on the code box opens the window, seeded with the typed prefix and limited to filter
// "3". Two Down presses and Return take the third row. HelpRicerca returns Scelto and writes -1 to
// scelto. The box gets the plain code, and the label gets the description.
TEST_P(LookupFinestra, F2ApreLaRicercaEUnaRigaSceltaRiempieCodiceEDescrizione)
{
    FinestraProva w(QStringLiteral("Conto"), QVariant("3"));
    w.txt->setText(QStringLiteral("01050"));
    QStringList visti;
    Risponditore scegli([&visti](frmAiuto& f) {
        visti = codiciVisti(f);
        QTest::keyClick(f.txtCerca, Qt::Key_Down);
        QTest::keyClick(f.txtCerca, Qt::Key_Down);
        QTest::keyClick(f.txtCerca, Qt::Key_Return);
    });
    QTest::keyRelease(w.txt, Qt::Key_F2);
    EXPECT_EQ(scegli.aperture, 1);
    EXPECT_EQ(scegli.testoIniziale.value(0), QStringLiteral("01050"));
    // Only customers, and only those whose code begins as typed.
    EXPECT_EQ(visti, (QStringList{"01050001", "01050002", "01050003", "01050004", "01050005", "01050006",
                                  "01050007"}));
    EXPECT_EQ(w.esito.toInt(), frmAiuto::Scelto);
    EXPECT_EQ(w.scelto, -1);
    EXPECT_EQ(w.txt->text(), QStringLiteral("01050003"));
    EXPECT_EQ(w.lab->text(), QStringLiteral("Bianchi & Figli S.n.c."));
    // The focus colour was the valid colour only while the window was open.
    EXPECT_EQ(UtilGlob::ColoreSfondo(w.txt), CostAzienda::glColBackGotFocus);
    EXPECT_EQ(lib->ParDecod()->olColBackOk, publicquelbo::glColNormale);
}

// Text typed into the search box is not copied to the code box on Escape. The result is Annullato,
// scelto becomes 0, the label keeps its text and the window is hidden.
TEST_P(LookupFinestra, EscChiudeSenzaSceltaELasciaIlTestoDigitato)
{
    FinestraProva w(QStringLiteral("Articolo"), QVariant());
    w.txt->setText(QStringLiteral("tra"));
    w.lab->setText(QStringLiteral("descrizione di prima"));
    Risponditore esci([](frmAiuto& f) {
        QTest::keyClicks(f.txtCerca, QStringLiteral("p-1"));
        QTest::keyClick(f.txtCerca, Qt::Key_Escape);
    });
    QTest::keyRelease(w.txt, Qt::Key_F2);
    EXPECT_EQ(esci.aperture, 1);
    EXPECT_EQ(w.esito.toInt(), frmAiuto::Annullato);
    EXPECT_EQ(w.scelto, 0);
    EXPECT_EQ(w.txt->text(), QStringLiteral("tra"));
    EXPECT_EQ(w.lab->text(), QStringLiteral("descrizione di prima"));
    EXPECT_FALSE(lib->FrmRicerca()->isVisible());
}

// Each code in the first list makes both look-up calls return an invalid QVariant without opening
// the window. Each code in the second list, and any negative code, opens it once; the rejection
// gives Annullato, four openings in all.
TEST_P(LookupFinestra, SoloF2F12EICodiciNegativiApronoLaRicerca)
{
    Risponditore esci([](frmAiuto& f) { f.reject(); });
    QLineEdit c;
    QLabel d;
    for (int tasto : {112, 124, 13, 0, 27}) {
        EXPECT_FALSE(AziendaUtil::HelpRicerca(QStringLiteral("Iva"), &c, &d, tasto).isValid()) << tasto;
        QVariant codiceNota;
        QString testo;
        EXPECT_FALSE(AziendaUtil::HelpRicercaValore(QStringLiteral("NotaFissa"), QStringLiteral("NotaFissa"),
                                                    codiceNota, testo, tasto, QStringLiteral("TestoNota"))
                         .isValid())
            << tasto;
    }
    EXPECT_EQ(esci.aperture, 0);
    for (int tasto : {113, 123, -1, -5}) {
        EXPECT_EQ(AziendaUtil::HelpRicerca(QStringLiteral("Iva"), &c, &d, tasto).toInt(), frmAiuto::Annullato)
            << tasto;
    }
    EXPECT_EQ(esci.aperture, 4);
}

// The window opens in code mode with the empty text, showing all 16 articles. "ca" matches codes
// beginning with it; F3 switches to the description and F4 to words. The upper-case "ATTREZZI"
// still finds the row whose description has it in lower case. Down and Return then take the second
// of the two rows.
TEST_P(LookupFinestra, RicercaMentreSiScriveSuCodiceDescrizioneEParole)
{
    QLineEdit c;
    QLabel d;
    QStringList perCodice, perDescrizione, perParole, modi;
    Risponditore prova([&](frmAiuto& f) {
        QTest::keyClicks(f.txtCerca, QStringLiteral("ca"));
        perCodice = codiciVisti(f);
        QTest::keyClick(f.txtCerca, Qt::Key_F3);
        modi << f.labModo->text();
        f.txtCerca->clear();
        QTest::keyClicks(f.txtCerca, QStringLiteral("guanti da"));
        perDescrizione = codiciVisti(f);
        QTest::keyClick(f.txtCerca, Qt::Key_F4);
        modi << f.labModo->text();
        f.txtCerca->clear();
        QTest::keyClicks(f.txtCerca, QStringLiteral("ATTREZZI"));
        perParole = codiciVisti(f);
        QTest::keyClick(f.txtCerca, Qt::Key_Down);
        QTest::keyClick(f.txtCerca, Qt::Key_Return);
    });
    EXPECT_EQ(AziendaUtil::HelpRicerca(QStringLiteral("Articolo"), &c, &d, 113).toInt(), frmAiuto::Scelto);
    EXPECT_EQ(prova.righe.value(0), 16); // every article, the empty text filters nothing
    EXPECT_EQ(perCodice, (QStringList{"CASCO"}));
    EXPECT_EQ(perDescrizione, (QStringList{"GUANTI"}));
    EXPECT_EQ(perParole, (QStringList{"DELL'ORTO-01", "ZAINO"}));
    EXPECT_EQ(modi, (QStringList{"Cerca per Descrizione (F3):", "Cerca per Parole (F4):"}));
    EXPECT_EQ(c.text(), QStringLiteral("ZAINO"));
    // A column the list did not show is read for the chosen row.
    EXPECT_TRUE(lib->FrmRicerca()->RetVal(QStringLiteral("DesLunga")).toString().startsWith(QStringLiteral("Zaino")));
    EXPECT_EQ(lib->FrmRicerca()->RetVal(QStringLiteral("NonEsiste")), QVariant());
}

// The user's column list is checked against the table. Aliased real columns are added; a false
// column, a statement, a subquery and another table's column are refused. The refused items are
// named in the message and kept out of the SQL. The caller's own extra column is added as well,
// and Articoli still exists afterwards.
TEST_P(LookupFinestra, ColonnePersonaliSoloSeSonoColonneDellArchivio)
{
    personale(QStringLiteral("Help"), QStringLiteral("ArticoloCampi"),
              QStringLiteral(",BarCode as CodBar,ColonnaFinta,Descrizione; DROP TABLE Articoli,(SELECT 1),"
                             "Utenti.Password"));
    QLineEdit c;
    QLabel d;
    QStringList colonne;
    QString sql;
    QString messaggio;
    {
        Risponditore prova([&](frmAiuto& f) {
            colonne = titoli(f);
            const auto* m = f.Modello();
            // Builds the SQL for the first page of a code search with the current columns, so the
            // refused text can be looked for in it.
            sql = m->sorgente()
                      .SqlPagina(m->Colonne(), AiutoDati::Ricerca::Codice, 1, QString(), m->Contesto(), 0, 100)
                      .testo;
            QTest::keyClicks(f.txtCerca, QStringLiteral("TRAP"));
            QTest::keyClick(f.txtCerca, Qt::Key_Return);
        });
        EXPECT_EQ(AziendaUtil::HelpRicerca(QStringLiteral("Articolo"), &c, &d, 113, QVariant(), nullptr,
                                           QStringLiteral(",ArtUM as UmBase"))
                      .toInt(),
                  frmAiuto::Scelto);
        // The message is copied while prova still exists, since the responder goes out of scope at
        // the end of the block.
        messaggio = prova.messaggio;
    }
    EXPECT_TRUE(colonne.contains(QStringLiteral("CodBar"))) << colonne.join(',').toStdString();
    EXPECT_TRUE(colonne.contains(QStringLiteral("UmBase")));
    for (const char* rifiutata : {"ColonnaFinta", "DROP TABLE Articoli", "(SELECT 1)", "Utenti.Password"}) {
        EXPECT_TRUE(messaggio.contains(QString::fromUtf8(rifiutata))) << rifiutata;
        EXPECT_FALSE(sql.contains(QString::fromUtf8(rifiutata), Qt::CaseInsensitive)) << rifiutata;
    }
    EXPECT_TRUE(messaggio.startsWith(QStringLiteral("Colonne non ammesse")));
    EXPECT_TRUE(gc()->EsisteTabella(conn(), QStringLiteral("Articoli")));
    // The chosen row is read back under the alias CodBar; only its first 12 characters are
    // compared.
    EXPECT_EQ(lib->FrmRicerca()->RetVal(QStringLiteral("CodBar")).toString().left(12), QStringLiteral("800123400002"));

    // A list that begins with ",No," is no list; the caller's columns stay.
    personale(QStringLiteral("Help"), QStringLiteral("ArticoloCampi"), QStringLiteral(",NO,BarCode"));
    Risponditore ancora([&](frmAiuto& f) {
        colonne = titoli(f);
        f.reject();
    });
    AziendaUtil::HelpRicerca(QStringLiteral("Articolo"), &c, &d, 113, QVariant(), nullptr,
                             QStringLiteral(",ArtUM as UmBase"));
    EXPECT_FALSE(colonne.contains(QStringLiteral("BarCode")));
    EXPECT_TRUE(colonne.contains(QStringLiteral("UmBase")));
    EXPECT_TRUE(ancora.messaggio.isEmpty());
}

// ContoCampi3 applies to filter "3" and replaces the general ContoCampi. Filter "1" has no list of
// its own and gets the general one.
TEST_P(LookupFinestra, ColonnePersonaliDelContoPerTipoDiConto)
{
    personale(QStringLiteral("Help"), QStringLiteral("ContoCampi3"), QStringLiteral(",Telefono"));
    personale(QStringLiteral("Help"), QStringLiteral("ContoCampi"), QStringLiteral(",CAP"));
    QLineEdit c;
    QLabel d;
    QList<QStringList> viste;
    Risponditore prova([&](frmAiuto& f) {
        viste << titoli(f);
        f.reject();
    });
    AziendaUtil::HelpRicerca(QStringLiteral("Conto"), &c, &d, 113, QVariant("3"));
    AziendaUtil::HelpRicerca(QStringLiteral("Conto"), &c, &d, 113, QVariant("1"));
    ASSERT_EQ(viste.size(), 2);
    EXPECT_TRUE(viste[0].contains(QStringLiteral("Telefono")));
    EXPECT_FALSE(viste[0].contains(QStringLiteral("CAP")));
    EXPECT_TRUE(viste[1].contains(QStringLiteral("CAP")));
    // The pass-through setting is taken, and changes no SQL.
    personale(QStringLiteral("Help"), QStringLiteral("ContoSQLPass"), QStringLiteral("s"));
    AziendaUtil::HelpRicerca(QStringLiteral("Conto"), &c, &d, 113, QVariant("3"));
    EXPECT_TRUE(lib->FrmRicerca()->ogComlin()->ovLeggiPar(QStringLiteral("ForzaPassThrough")).toBool());
}

// Down and Return take the second note. HelpRicercaValore returns 0 here rather than Scelto,
// putting the note code into nota and its TestoNota field into testo.
TEST_P(LookupFinestra, RicercaCheRestituisceUnValore)
{
    QVariant nota;
    QString testo;
    Risponditore prova([](frmAiuto& f) {
        QTest::keyClick(f.txtCerca, Qt::Key_Down);
        QTest::keyClick(f.txtCerca, Qt::Key_Return);
    });
    EXPECT_EQ(AziendaUtil::HelpRicercaValore(QStringLiteral("NotaFissa"), QStringLiteral("NotaFissa"), nota, testo,
                                             118, QStringLiteral("TestoNota"))
                  .toInt(),
              0);
    EXPECT_EQ(nota.toString(), QStringLiteral("N02"));
    EXPECT_EQ(testo, QStringLiteral("Per i nuovi clienti il primo ordine si paga anticipato."));
}

// The fourth filter item is the date at which prices are read. The code and price boxes keep their
// texts; the chosen row's values are read through RetVal, using the qualified name for the list's
// Ivato field.
TEST_P(LookupFinestra, PrezziDiListinoDellArticoloLettiDallaRigaScelta)
{
    QLineEdit articolo;
    QLineEdit prezzo;
    articolo.setText(QStringLiteral("VITI-M6"));
    prezzo.setText(QStringLiteral("1,00"));
    QStringList listini;
    Risponditore prova([&](frmAiuto& f) {
        listini = codiciVisti(f);
        QTest::keyClick(f.txtCerca, Qt::Key_Return);
    });
    int scelto = 0;
    const QVariantList filtro{QString(), QString(), QVariant(), QDate(2026, 6, 1)};
    EXPECT_EQ(AziendaUtil::HelpRicerca(QStringLiteral("ArtListino"), &articolo, &prezzo, 114, filtro, &scelto).toInt(),
              frmAiuto::Scelto);
    EXPECT_EQ(scelto, -1);
    // One row per list, the price in force at the date; by description.
    EXPECT_EQ(listini, (QStringList{"LI", "L1", "LUSD", "L2"}));
    EXPECT_EQ(articolo.text(), QStringLiteral("VITI-M6"));
    EXPECT_EQ(prezzo.text(), QStringLiteral("1,00"));
    frmAiuto* f = lib->FrmRicerca();
    EXPECT_EQ(f->RetVal(QStringLiteral("Listino.Ivato")).toString(), QStringLiteral("S"));
    EXPECT_EQ(UtilGlob::ValImporto(f->RetVal(QStringLiteral("Prezzo"))), Importo::daGrezzo(54900)); // 4,50 x 1,22

    // Before 2026 only the old price of the base list was in force.
    const QVariantList vecchio{QString(), QString(), QVariant(), QDate(2025, 6, 1)};
    // At the earlier date only the base list has a price, so the list shows one row and RetVal
    // gives that older price.
    AziendaUtil::HelpRicerca(QStringLiteral("ArtListino"), &articolo, &prezzo, 113, vecchio, &scelto);
    EXPECT_EQ(listini, (QStringList{"L1"}));
    EXPECT_EQ(UtilGlob::ValImporto(f->RetVal(QStringLiteral("Prezzo"))), Importo::daGrezzo(42800));
}

TEST_P(LookupFinestra, UnaColonnaNonMostrataSiLeggeDallaRigaScelta)
{
    // Destination "01" exists for two customers: a field the list did not
    // show comes from the destination chosen, the one of the customer asked.
    QLineEdit destinazione;
    QLineEdit ragSoc;
    Risponditore prova([](frmAiuto& f) { QTest::keyClick(f.txtCerca, Qt::Key_Return); });
    int scelto = 0;
    // Filtered by the customer, the list has one row. The fields not shown come from that
    // customer's destination, not from the other customer's destination with the same code.
    EXPECT_EQ(AziendaUtil::HelpRicerca(QStringLiteral("IndSped"), &destinazione, &ragSoc, 113,
                                       QVariant(QStringLiteral("01-05-0002")), &scelto)
                  .toInt(),
              frmAiuto::Scelto);
    EXPECT_EQ(prova.righe.value(0), 1);
    EXPECT_EQ(destinazione.text(), QStringLiteral("01"));
    frmAiuto* f = lib->FrmRicerca();
    EXPECT_EQ(f->RetVal(QStringLiteral("RagSoc2")).toString().toStdString(), "Cantiere di Coppito");
    EXPECT_EQ(f->RetVal(QStringLiteral("CAP")).toString().toStdString(), "67100");
}

// The window's menu button emits ClsMainMenuFrm once. A ClsPrepDecod handler that returns false
// for Iva stops that decode: outcome 0, description untouched, no mark. For Banca it returns true,
// so the decode runs and "22" is not found.
TEST_P(LookupFinestra, EventiDellaLibreria)
{
    // The window's menu button asks for the menu program.
    int menu = 0;
    QObject::connect(lib.get(), &AziAiutoDecod::ClsMainMenuFrm, [&menu] { ++menu; });
    QLineEdit c;
    QLabel d;
    Risponditore prova([](frmAiuto& f) {
        f.comMenu->click();
        f.reject();
    });
    AziendaUtil::HelpRicerca(QStringLiteral("Banca"), &c, &d, 113);
    EXPECT_EQ(menu, 1);

    // A preparation that answers false stops the decoding, marking nothing.
    QObject::connect(lib.get(), &AziAiutoDecod::ClsPrepDecod,
                     [](const QString&, const QString& base, const QString&, QVariant&, QVariant&, QVariant&,
                        QVariant& ritorno) { ritorno = base != QLatin1String("Iva"); });
    c.setText(QStringLiteral("22"));
    d.setText(QStringLiteral("prima"));
    EXPECT_EQ(AziendaUtil::DecodCodice(QStringLiteral("Iva"), &c, &d), 0);
    EXPECT_EQ(d.text(), QStringLiteral("prima"));
    EXPECT_FALSE(inErrore(&c));
    EXPECT_EQ(AziendaUtil::DecodCodice(QStringLiteral("Banca"), &c, &d), 0);
    EXPECT_EQ(d.text(), QStringLiteral("** INESISTENTE **"));

    // The launch keys.
    QStringList chiavi;
    // LanciaProgramma emits the primary key and then the secondary one, in that order.
    QObject::connect(lib.get(), &AziAiutoDecod::LanciaKeyPrim, [&chiavi](const QString& k) { chiavi << k; });
    QObject::connect(lib.get(), &AziAiutoDecod::LanciaKeySec, [&chiavi](const QString& k) { chiavi << k; });
    lib->LanciaProgramma(QStringLiteral("P1"), QStringLiteral("S1"));
    EXPECT_EQ(chiavi, (QStringList{"P1", "S1"}));

    // Closed on request when no look-up is running in it.
    EXPECT_TRUE(lib->FrmRicerca()->ChiudiAiuto());
}

// Sets up an image for the drill, an INI naming its folder, a screen of 1000 by 800 pixels and
// three user settings. The cached image settings are cleared so they are read again. The program
// INI paths are saved here and restored after the calls.
TEST_P(LookupFinestra, ImmaginiDegliArticoliNelMargineDelLatoScelto)
{
    // An image of the demo drill in a folder named by the program INI.
    QTemporaryDir cartella;
    ASSERT_TRUE(cartella.isValid());
    QImage immagine(40, 30, QImage::Format_RGB32);
    immagine.fill(Qt::darkBlue);
    ASSERT_TRUE(immagine.save(cartella.filePath(QStringLiteral("trapano.png"))));
    gc()->EseguiSqlPar(conn(), QStringLiteral("UPDATE Articoli SET Immagine = ? WHERE Articolo = ?"),
                       {QStringLiteral("trapano.png"), QStringLiteral("TRAP-18V")});
    const QString ini = cartella.filePath(QStringLiteral("tolvek.ini"));
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("[Base]\nDirImgArt=%1\n").arg(cartella.path()).toUtf8());
    }
    const QString vecchioIni = FunVarie::gsFileIni;
    const QString vecchioIniDb = FunVarie::gsFileIniDb;
    FunVarie::gsFileIni = ini;
    FunVarie::gsFileIniDb.clear();
    Windll::MetricheSchermo schermo;
    schermo.pixel = QSize(1000, 800); // 12000 twips high
    schermo.disponibile = QRect(0, 0, 1000, 800);
    Windll::ImpostaMetriche(schermo);
    AziendaUtil::gsImmaginiArt.clear();
    AziendaUtil::gsImgDove.clear();
    personale(QStringLiteral("Articoli"), QStringLiteral("Immagini"), QStringLiteral("S"));
    personale(QStringLiteral("Articoli"), QStringLiteral("ImgDove"), QStringLiteral("B"));
    personale(QStringLiteral("Articoli"), QStringLiteral("ImgSpazio"), QStringLiteral("8000"));

    QLineEdit c;
    QLabel d;
    bool vista = false;
    bool immagineCaricata = false;
    QVariant margineSotto;
    bool vistaAltrove = true;
    {
        // The same responder serves both openings. For the Articoli window it types the drill's
        // code so the image of that row is loaded. For any other table it only records whether the
        // image is visible.
        Risponditore prova([&](frmAiuto& f) {
            if (f.labTitolo->text() != QLatin1String("Articoli")) {
                vistaAltrove = f.picImmagine->isVisible();
                f.reject();
                return;
            }
            QTest::keyClicks(f.txtCerca, QStringLiteral("TRAP"));
            vista = f.picImmagine->isVisible();
            immagineCaricata = !f.picImmagine->pixmap().isNull();
            margineSotto = f.ogComlin()->ovLeggiPar(QStringLiteral("MargSotto"));
            f.reject();
        });
        AziendaUtil::HelpRicerca(QStringLiteral("Articolo"), &c, &d, 113);
        AziendaUtil::HelpRicerca(QStringLiteral("Iva"), &c, &d, 113);
    }
    // Screen metrics and INI paths are restored right after the calls and before the checks. Later
    // tests therefore do not see the temporary folder.
    Windll::ImpostaMetriche(std::nullopt);
    FunVarie::gsFileIni = vecchioIni;
    FunVarie::gsFileIniDb = vecchioIniDb;
    EXPECT_TRUE(vista);
    EXPECT_TRUE(immagineCaricata);
    // Half the screen height is less than the space asked for.
    EXPECT_EQ(margineSotto.toLongLong(), 6000);
    EXPECT_EQ(AziendaUtil::glImgSpazio, 6000);
    EXPECT_EQ(AziendaUtil::gsDirImgArt, cartella.path());
    EXPECT_FALSE(vistaAltrove); // never for another table
    // MostraImg is off again, both in the library and in the window, once the searches have
    // closed.
    EXPECT_FALSE(lib->LeggiPar(QStringLiteral("MostraImg")).toBool());
    EXPECT_FALSE(lib->FrmRicerca()->ovLeggiPar(QStringLiteral("MostraImg")).toBool());
    // The image caches are cleared so later tests read their settings again rather than this
    // test's values.
    AziendaUtil::gsImmaginiArt.clear();
    AziendaUtil::gsImgDove.clear();
}

PAKREL_SU_ENTRAMBI_I_MOTORI(LookupFinestra);

} // namespace
