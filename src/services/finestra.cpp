/*
 * FinestraStd ties a top-level window to its numbered text boxes, txt and txtAppo, and routes key
 * and focus events to the AziendaUtil handlers. InizioForm and DopoLoadForm are the two halves of
 * window setup, one before loading and one after. InizioForm stores the flags and sets the
 * colours, caption, key preview and read-only state, and asks for the screen factor. DopoLoadForm
 * applies the user's window state, passes the read-write state to the page frameworks, closes the
 * splash and applies the scaling. The focus-colour functions keep a single registered box in the
 * focus colour, so boxes must be registered before they are coloured or their index is looked up.
 */
#include "services/finestra.h"

#include "platform/utilglob.h"
#include "platform/utilglob_ui.h"
#include "runtime/stato.h"
#include "services/finestra_controlli.h"
#include "services/frmmsgcom.h"
#include "services/funvarie.h"
#include "services/tastiera.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>

FinestraStd::FinestraStd(QWidget* finestra)
    : mpFinestra(finestra)
{
    // The Tasti key filter is installed as the window is built.
    Tasti::InstallaFiltro();
}

FinestraStd::~FinestraStd() = default;

FinestraStd* FinestraStd::Di(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    // The FinestraStd is found through the widget's top-level window; a widget whose window is of
    // another class gives nullptr.
    return dynamic_cast<FinestraStd*>(const_cast<QWidget*>(widget)->window());
}

void FinestraStd::RegistraTxt(int piIndice, QWidget* casella)
{
    if (!casella)
        return;
    // Controlli::Imposta receives the index under the name txt, alongside the map entry.
    Controlli::Imposta(casella, QStringLiteral("txt"), piIndice);
    // insert replaces the box already registered under the same index.
    txt.insert(piIndice, casella);
}

void FinestraStd::RegistraTxtAppo(int piIndice, QWidget* casella)
{
    if (!casella)
        return;
    Controlli::Imposta(casella, QStringLiteral("txtAppo"), piIndice);
    txtAppo.insert(piIndice, casella);
}

namespace {
int indiceIn(const QMap<int, QWidget*>& caselle, const QWidget* widget, const QWidget* finestra)
{
    // Walks up from the widget through its parents, stopping at the window, so a child inside a
    // registered box still finds that box's index; the answer is -1 when nothing matches.
    for (const QWidget* w = widget; w && w != finestra; w = w->parentWidget()) {
        for (auto it = caselle.constBegin(); it != caselle.constEnd(); ++it)
            if (it.value() == w)
                return it.key();
    }
    return -1;
}
} // namespace

int FinestraStd::IndiceTxt(const QWidget* widget) const
{
    return indiceIn(txt, widget, mpFinestra);
}

int FinestraStd::IndiceTxtAppo(const QWidget* widget) const
{
    return indiceIn(txtAppo, widget, mpFinestra);
}

void FinestraStd::Form_KeyDown(int& KeyCode, int Shift)
{
    // A positive result from GestTastiForm means the key was handled, so the function keys are not
    // tried.
    if (AziendaUtil::GestTastiForm(KeyCode, Shift, this, oFlag, obInvioGriglie, true) > 0)
        return;
    AziendaUtil::GestTastiFunzione(KeyCode, Shift, this, oFlag);
}

void FinestraStd::Form_KeyPress(int& KeyAscii)
{
    KeyAscii = AziendaUtil::GestKeyPress(KeyAscii, this);
}

void FinestraStd::txt_GotFocus(int piIndice)
{
    FunVarie::SelezionaTesto(txt.value(piIndice));
    AziendaUtil::ColoreGotFocus(txt.value(piIndice), obColoreForzato);
}

void FinestraStd::txt_LostFocus(int piIndice)
{
    // Never forced: a field that a check marked in error while it had the
    // focus keeps the error colour when the focus leaves it.
    AziendaUtil::ColoreLostFocus(txt.value(piIndice), false);
}

void FinestraStd::ErroreGestore()
{
    frmMsgCom::MsgErrfrm();
}

namespace {

// The system colour of button faces: the colour a control shows when its
// design did not give it one of its own.
bool coloreFacciaPulsante(const QWidget* w)
{
    // Compares the control's background with the button and window colours of the application
    // palette for that widget.
    const QPalette sistema = QApplication::palette(w);
    const long attuale = UtilGlob::ColoreSfondo(w);
    return attuale == UtilGlob::LongDaColore(sistema.color(QPalette::Button))
           || attuale == UtilGlob::LongDaColore(sistema.color(QPalette::Window));
}

void impostaParametro(FinestraStd* f, FlagPagine flag, const QString& nome, const QVariant& valore)
{
    auto imposta = [&](PaginaFramework* p) {
        if (p)
            p->ovLeggiPar(nome, valore);
    };
    if (flag.comPag)
        imposta(f->ogComPag);
    if (flag.linPag)
        imposta(f->ogLinPag);
    // The list-page flag also reaches ogComlin, so that page gets the parameter when either the
    // lisPag or the comlin flag is set.
    if (flag.lisPag) {
        imposta(f->ogLisPag);
        imposta(f->ogComlin);
    }
    if (flag.comlin)
        imposta(f->ogComlin);
}

} // namespace

namespace AziendaUtil {

QString TitoloForm(const QString& psTitolo, const std::optional<QString>& pvTesto)
{
    return psTitolo + QStringLiteral(" - ") + (pvTesto ? *pvTesto : mainPakrel::gsDescAzie);
}

void InizioForm(FinestraStd* finestra, FlagPagine flag, bool pbControlloRO, bool pbNoSplash, bool pbScala,
                const QString& psNonColorare)
{
    if (!finestra)
        return;
    QWidget* w = finestra->Finestra();
    finestra->oFlag = flag;

    // 1. Window colour: the window and the controls still in the button-face
    //    colour take the user's colour, except those listed.
    if (CostAzienda::glColBackForm != 0) {
        try {
            const QString esclusi = psNonColorare.toLower();
            const QList<QWidget*> controlli = w->findChildren<QWidget*>();
            QList<QWidget*> daColorare;
            QList<QPair<QWidget*, long>> daTenere;
            // Colours are read before the window's colour changes, because a child that inherits
            // its background would otherwise report the new colour.
            for (QWidget* c : controlli) {
                if (c->isWindow())
                    continue;
                const QString nome = c->objectName().toLower();
                // psNonColorare is compared in lower case, and each name must be followed by a
                // comma, as in txtnota,lblinfo, with a comma after the last name too.
                const bool escluso = !nome.isEmpty() && esclusi.contains(nome + QLatin1Char(','));
                if (!escluso && coloreFacciaPulsante(c))
                    daColorare << c;
                else
                    daTenere << qMakePair(c, UtilGlob::ColoreSfondo(c));
            }
            UtilGlob::ImpostaColoreSfondo(w, CostAzienda::glColBackForm);
            for (QWidget* c : daColorare)
                UtilGlob::ImpostaColoreSfondo(c, CostAzienda::glColBackForm);
            // The others keep their colour although the window's changed.
            for (const auto& [c, colore] : daTenere)
                UtilGlob::ImpostaColoreSfondo(c, colore);
        } catch (...) {
        }
    }

    // 2. Loading splash.
    if (!pbNoSplash && gfMostraSplash) {
        try {
            gfMostraSplash(QStringLiteral("Caricamento maschera ") + w->windowTitle());
        } catch (...) {
        }
    }

    // 3. Labels show "&" as a character: a Qt label marks an access key only
    //    when it has a buddy, and the windows give none.

    // 4. Caption with the company.
    w->setWindowTitle(TitoloForm(w->windowTitle()));

    // 5. Key preview.
    finestra->obKeyPreview = true;

    // 6. Read-only launch.
    if (pbControlloRO) {
        const QString ro = UtilGlob::ValSwitch(finestra->osParam, QStringLiteral("RO"));
        // Only the switch value /RO, in any case, makes the window read-only (0); anything else
        // makes it read-write (1).
        finestra->oiAbilRW = ro.compare(QLatin1String("/RO"), Qt::CaseInsensitive) == 0 ? 0 : 1;
    }

    // 7. The screen factor for the frameworks (not applied yet).
    if (pbScala) {
        try {
            // The factor goes in as -2, and only a positive factor coming back is passed to the
            // frameworks as RisVid.
            double fattore = -2;
            RisVid::AdattaRisVid(w, true, fattore);
            if (fattore > 0)
                impostaParametro(finestra, flag, QStringLiteral("RisVid"), fattore);
        } catch (...) {
        }
    }
}

void DopoLoadForm(FinestraStd* finestra, FlagPagine flag, bool pbTieniSplash, bool pbScala,
                  const std::optional<RisVid::ListaControlli>& pvControlli)
{
    if (!finestra)
        return;
    QWidget* w = finestra->Finestra();

    // 1. Window state of the user ("2" = maximised).
    bool ok = false;
    // A state that is not a number leaves the window as it is; 1 minimises it and 0 clears both
    // maximised and minimised.
    const int stato = UtilClient::gsStatoFinestra.trimmed().toInt(&ok);
    if (ok) {
        if (stato == 2)
            w->setWindowState(w->windowState() | Qt::WindowMaximized);
        else if (stato == 1)
            w->setWindowState(w->windowState() | Qt::WindowMinimized);
        else if (stato == 0)
            w->setWindowState(w->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    }

    // 2-3. Read-write state into the frameworks; record counter.
    if (flag.comPag && finestra->ogComPag)
        finestra->ogComPag->oiAbilRW = finestra->oiAbilRW;
    if (flag.linPag && finestra->ogLinPag) {
        finestra->ogLinPag->oiAbilRW = finestra->oiAbilRW;
        QString corrente, totale;
        finestra->ogLinPag->RecCorrSuTot(corrente, totale);
        if (finestra->txtRiga)
            finestra->txtRiga->setText(corrente + QStringLiteral(" / ") + totale);
    }

    // 4. Splash closed.
    if (!pbTieniSplash && gfChiudiSplash) {
        try {
            gfChiudiSplash();
        } catch (...) {
        }
    }

    // 5. Screen scaling applied.
    if (pbScala) {
        try {
            double fattore = -2;
            // Scaling is applied to pvControlli or to an empty list, and a positive answer marks
            // RisVidFatta on the frameworks.
            const double deciso = RisVid::AdattaRisVid(w, false, fattore, pvControlli.value_or(RisVid::ListaControlli{}));
            if (deciso > 0)
                impostaParametro(finestra, flag, QStringLiteral("RisVidFatta"), true);
        } catch (...) {
        }
    }
}

void ColoreGotFocus(QWidget* controllo, bool pbForza)
{
    if (!controllo)
        return;
    const long fuoco = CostAzienda::glColBackGotFocus;
    const long normale = CostAzienda::glColBackLostFocus;
    // When the focus and normal colours are equal nothing can look focused, so the scan is
    // skipped.
    if (fuoco != normale) {
        // Only one field looks focused.
        if (FinestraStd* f = FinestraStd::Di(controllo)) {
            for (QWidget* box : std::as_const(f->txt))
                if (box && box != controllo && UtilGlob::ColoreSfondo(box) == fuoco)
                    UtilGlob::ImpostaColoreSfondo(box, normale);
        }
    }
    // A box marked in error keeps its colour unless pbForza is set.
    if (pbForza || !UtilGlob::InErrore(controllo))
        UtilGlob::ImpostaColoreSfondo(controllo, fuoco);
}

void ColoreLostFocus(QWidget* controllo, bool pbForza)
{
    if (!controllo)
        return;
    if (pbForza || !UtilGlob::InErrore(controllo))
        UtilGlob::ImpostaColoreSfondo(controllo, CostAzienda::glColBackLostFocus);
}

int OrdinaTab(int piLimite, FinestraStd* finestra, const QList<int>& plIndici)
{
    if (!finestra)
        return 0;
    // Returns the position within plIndici (not the index or the tab) of the box with the highest
    // tab index below piLimite, or the highest of all when piLimite is negative. Boxes without a
    // tab index are skipped. For tabs 5, 2, 8 and limit 6 the answer is 0; when no box qualifies
    // it is also 0.
    int migliore = 0;
    int tabMigliore = -1;
    for (int posizione = 0; posizione < plIndici.size(); ++posizione) {
        const int tab = FunVarie::IndiceTab(finestra->txt.value(plIndici.at(posizione)));
        if (tab < 0)
            continue;
        if ((piLimite < 0 || tab < piLimite) && tab > tabMigliore) {
            tabMigliore = tab;
            migliore = posizione;
        }
    }
    return migliore;
}

} // namespace AziendaUtil

namespace FunVarie {

void RieseguiKeyUp(FinestraStd* finestra, int piIndice, int piKeyCode, bool pbAppo)
{
    if (!finestra)
        return;
    QWidget* box = (pbAppo ? finestra->txtAppo : finestra->txt).value(piIndice);
    if (box)
        box->setFocus(Qt::OtherFocusReason);
    // Pending events run so the focus change is delivered before the key-up handler is called
    // again.
    QApplication::processEvents();
    if (pbAppo)
        finestra->txtAppo_KeyUp(piIndice, piKeyCode, 0);
    else
        finestra->txt_KeyUp(piIndice, piKeyCode, 0);
}

} // namespace FunVarie
