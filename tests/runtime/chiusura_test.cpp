// The close loop: a window that closes asks for a close; the program closes
// only when no window of its own is left, and never under a modal window or
// over a window that refuses to unload.
#include "runtime/utilclient.h"
#include "runtime_prova.h"

#include <QCloseEvent>
#include <QDialog>

namespace {

class FinestraOstinata : public QWidget {
public:
    bool cede = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        if (cede)
            e->accept();
        else
            e->ignore();
    }
};

} // namespace

using CicloChiusura = RuntimeInProva;

TEST_F(CicloChiusura, ChiuseLeRigheLOrdineTieneVivoIlProgrammaPoiChiudeTutto)
{
    QPointer<QWidget> ordine = finestra("frmOrvTest");
    QPointer<QWidget> righe = finestra("frmOrvDett");
    EXPECT_TRUE(Forms::Scarica(righe));
    EXPECT_FALSE(Forms::Caricata(righe)) << "a window leaves the collection as soon as its close is accepted";
    mainPakrel::RichiediChiusura(0);
    EXPECT_EQ(principale->oiChiudi, 1);
    gira(450);
    EXPECT_TRUE(ordine) << "the order window keeps the program alive";
    EXPECT_EQ(chiusure, 0);
    EXPECT_TRUE(principale->timChiudi->isActive()) << "the loop keeps polling";
    EXPECT_EQ(principale->timChiudi->interval(), 100);
    EXPECT_TRUE(menu->server().chiamate("Disconnetti").isEmpty());

    ordine->close();
    mainPakrel::RichiediChiusura(0);
    mainPakrel::RichiediChiusura(0); // a second request re-arms the same timer
    EXPECT_TRUE(gira(3000, [&] { return chiusure > 0; }));
    gira(200);
    EXPECT_EQ(chiusure, 1) << "the program closes once";
    EXPECT_EQ(Forms::Conta(), 0);
    EXPECT_TRUE(principale.isNull());
    EXPECT_EQ(menu->server().chiamate("Disconnetti").size(), 1);
    EXPECT_EQ(mainPakrel::ggMenuClient, nullptr);
}

TEST_F(CicloChiusura, UnaFinestraCheRifiutaFermaLaChiusuraSenzaRilasciareNulla)
{
    auto* ostinata = new FinestraOstinata();
    ostinata->setObjectName("frmOrvTest");
    Forms::Registra(ostinata);
    ostinata->show();
    QWidget* nuova = finestra("FrmCompetenza");
    EXPECT_FALSE(mainPakrel::ProvaChiusura());
    EXPECT_FALSE(Forms::Caricata(nuova)) << "newest first: the newer window went";
    EXPECT_TRUE(Forms::Caricata(ostinata));
    EXPECT_TRUE(ostinata->isVisible()) << "the newest window left is shown";
    EXPECT_TRUE(mainPakrel::ggMenuClient && mainPakrel::ggMenuClient->Connesso()) << "nothing released";
    EXPECT_EQ(chiusure, 0);
    EXPECT_EQ(publicquelbo::giScaricaForm, 0);

    ostinata->cede = true;
    EXPECT_TRUE(mainPakrel::ProvaChiusura());
    EXPECT_EQ(chiusure, 1);
}

TEST_F(CicloChiusura, ConUnaFinestraModaleNonSiChiudeNienteEIlMotivoEMascheraModal)
{
    QWidget* ordine = finestra("frmOrvTest");
    auto* dialogo = new QDialog();
    dialogo->setModal(true);
    dialogo->show();
    QVariant rit;
    UtilClient::GestComandoMenu(menu->id(), "", "fine", QString(), rit);
    EXPECT_EQ(rit.toString(), "Maschera Modal");
    EXPECT_TRUE(Forms::Caricata(ordine));
    EXPECT_EQ(chiusure, 0);
    delete dialogo;
}

TEST_F(CicloChiusura, UnAvvioFallitoChiudeSenzaConsultareIlControllo)
{
    finestra("frmConn");
    mainPakrel::AbortAvvio();
    EXPECT_EQ(principale->oiChiudi, 0);
    EXPECT_TRUE(gira(2000, [&] { return chiusure > 0; }));
    EXPECT_EQ(Forms::Conta(), 0);
}

TEST_F(CicloChiusura, UnaFinestraDiAiutoChiedeDiChiudersiDaSola)
{
    QWidget* aiuto = finestra("frmAiuto", "Aiuto");
    Q_UNUSED(aiuto);
    // A look-up window that does not answer ChiudiAiuto stays: the close stops.
    EXPECT_FALSE(mainPakrel::ProvaChiusura());
    EXPECT_EQ(chiusure, 0);
    EXPECT_TRUE(Forms::Trova("frmAiuto"));
    // The look-up windows do not keep the program alive for the check.
    EXPECT_FALSE(Forms::Trattengono(Forms::Elenco()));
}
