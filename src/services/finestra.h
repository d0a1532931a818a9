#pragma once
// The standard window of the program. Every window (the order header and
// its list, the lines and level windows, the expense grid, the small
// dialogs) derives from FinestraT<QWidget>, FinestraT<QDialog> or
// FinestraT<QMainWindow> (aliases Finestra, FinestraDialogo,
// FinestraPrincipale) and so gets:
//   - the standard load: AziendaUtil::InizioForm at the start of its load,
//     AziendaUtil::DopoLoadForm at its end (colours, caption with the
//     company, "/RO" read-only mode, screen scaling, window state);
//   - key preview: one application event filter hands every key of the
//     window to Form_KeyDown and Form_KeyPress before its controls see it
//     (Qt keys become VB key codes in one place, services/tastiera.h); the
//     default handlers run the standard chain GestTastiForm,
//     GestTastiFunzione and GestKeyPress;
//   - the text boxes of the control array txt (RegistraTxt): on getting the
//     focus their text is selected and they take the focus colour, on losing
//     it the normal colour; a field in the error colour keeps it.
//
// A window built in code:
//
//   class FrmCompetenza : public FinestraDialogo {
//       Q_OBJECT
//   public:
//       FrmCompetenza() { setObjectName("FrmCompetenza"); setWindowTitle("Competenza"); ... }
//       void Load() override {
//           oiLoadOk = -1;
//           AziendaUtil::InizioForm(this, {}, true, false, true);
//           RegistraTxt(0, new QLineEdit(this)); ...
//           AziendaUtil::DopoLoadForm(this, {}, false, true);
//           oiLoadOk = 1;
//       }
//       void ButtonComando(const QString& chiave) override { ... }
//   };
//
// The launch members (osKeySec, osParam, oiLoadOk...) come from FormLancio
// (runtime/forms.h); the scaling members (osRisVidKey, odRisVidVal) from
// FinestraScalabile (printing/risvid.h).

#include "printing/risvid.h"
#include "runtime/forms.h"

#include <QDialog>
#include <QHash>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;
class QLineEdit;
class QToolBar;

// What the standard procedures need of a page framework (the header page
// ComPag, the line page LinPag, the list page LisPag, the grid list Comlin).
// The frameworks derive from it.
class PaginaFramework {
public:
    virtual ~PaginaFramework() = default;

    int oiAbilRW = 1; // 1 read-write, 0 read-only

    // Named parameters ("RisVid", "RisVidFatta", ...); names ignore case.
    virtual void ovLeggiPar(const QString& psNome, const QVariant& pvValore) { mParametri[psNome.toLower()] = pvValore; }
    virtual QVariant ovLeggiPar(const QString& psNome) const { return mParametri.value(psNome.toLower()); }

    // The key of the toolbar button that Alt plus this key code stands for,
    // or "".
    virtual QString TastoPremuto(int /*piKeyCode*/) { return {}; }

    // Line page: the current record number and the total, as texts.
    virtual void RecCorrSuTot(QString& psCorrente, QString& psTotale)
    {
        psCorrente.clear();
        psTotale.clear();
    }

protected:
    QHash<QString, QVariant> mParametri;
};

// Which page frameworks a window runs on (the four framework flags).
struct FlagPagine {
    bool comPag = false; // header page, member ogComPag, toolbar tolComPag
    bool comlin = false; // grid list, member ogComlin, toolbar tolComlin
    bool linPag = false; // line page, member ogLinPag, toolbar tolLinPag
    bool lisPag = false; // list page, members ogLisPag and ogComlin, toolbar tolComlin
};

class FinestraStd : public FinestraScalabile, public FormLancio {
public:
    explicit FinestraStd(QWidget* finestra);
    ~FinestraStd() override;
    FinestraStd(const FinestraStd&) = delete;
    FinestraStd& operator=(const FinestraStd&) = delete;

    // The standard window a widget belongs to (its window), or null.
    static FinestraStd* Di(const QWidget* widget);

    QWidget* Finestra() override { return mpFinestra; }
    const QWidget* Finestra() const { return mpFinestra; }
    void Load() override {}

    // --- members read and written by the standard procedures ---
    int oiAbilRW = 1; // 1 read-write, 0 read-only (the "/RO" launch switch)
    int oiNoHelp = 0; // > 0: the window hides itself while a look-up window is open

    PaginaFramework* ogComPag = nullptr;
    PaginaFramework* ogLinPag = nullptr;
    PaginaFramework* ogLisPag = nullptr;
    PaginaFramework* ogComlin = nullptr;
    QToolBar* tolComPag = nullptr;
    QToolBar* tolLinPag = nullptr;
    QToolBar* tolComlin = nullptr;
    QLineEdit* txtRiga = nullptr; // line page: "current / total"

    // The text boxes of the control arrays txt and txtAppo, by index.
    QMap<int, QWidget*> txt;
    QMap<int, QWidget*> txtAppo;
    // Names the box txt(indice) (txtAppo(indice)) and gives it the standard
    // focus behaviour. The box may be a QLineEdit, a QPlainTextEdit or a
    // QTextEdit (multi-line).
    void RegistraTxt(int piIndice, QWidget* casella);
    void RegistraTxtAppo(int piIndice, QWidget* casella);
    // The index of a txt box (or of the box a widget belongs to); -1 if none.
    int IndiceTxt(const QWidget* widget) const;
    int IndiceTxtAppo(const QWidget* widget) const;

    // Force flag of the focus colouring on entering a field (the order
    // header passes true); leaving a field is never forced.
    bool obColoreForzato = false;
    // Key preview: switched on by InizioForm.
    bool obKeyPreview = false;
    // The frameworks this window declared to InizioForm.
    FlagPagine oFlag;
    // Enter in a data grid also moves on (false for every window).
    bool obInvioGriglie = false;

    // --- hooks ---
    // A command (toolbar key, function key or internal call).
    virtual void ButtonComando(const QString& /*psChiave*/) {}
    // Keys reach the window first (key preview), then the txt or txtAppo box
    // that has the focus, in this order for each key:
    //   Form_KeyDown, txt_KeyDown      key code (0 = the key is consumed)
    //   Form_KeyPress, txt_KeyPress    character (0 = dropped; another
    //                                  character is typed in its place)
    //   Form_KeyUp, txt_KeyUp          key released (auto-repeat excluded)
    // The defaults of the form handlers run the standard chain:
    // GestTastiForm and, unless it handled the key, GestTastiFunzione with
    // oFlag; GestKeyPress. A window that wants its own keys handles them in
    // its override and calls the base for the others. Enter moves to the
    // next field and Esc is dropped (neither closes a dialog): a dialog that
    // confirms on Enter or cancels on Esc handles key code 13 or 27 in its
    // Form_KeyDown. Qt shortcuts of actions bypass the preview: give the
    // toolbar actions no shortcut and answer TastoPremuto instead.
    virtual void Form_KeyDown(int& KeyCode, int Shift);
    virtual void Form_KeyPress(int& KeyAscii);
    virtual void Form_KeyUp(int& /*KeyCode*/, int /*Shift*/) {}
    // The text boxes. The defaults: select the text and colour the box
    // (got focus); colour it back (lost focus).
    virtual void txt_GotFocus(int piIndice);
    virtual void txt_LostFocus(int piIndice);
    virtual void txt_KeyDown(int /*piIndice*/, int& /*KeyCode*/, int /*Shift*/) {}
    virtual void txt_KeyPress(int /*piIndice*/, int& /*KeyAscii*/) {}
    virtual void txt_KeyUp(int /*piIndice*/, int /*KeyCode*/, int /*Shift*/) {}
    virtual void txtAppo_KeyDown(int /*piIndice*/, int& /*KeyCode*/, int /*Shift*/) {}
    virtual void txtAppo_KeyPress(int /*piIndice*/, int& /*KeyAscii*/) {}
    virtual void txtAppo_KeyUp(int /*piIndice*/, int /*KeyCode*/, int /*Shift*/) {}

    // An error that escaped a key or focus handler; the default reports it
    // with frmMsgCom::MsgErrfrm (call it inside a catch block).
    virtual void ErroreGestore();

    // The txt box that got the focus last (kept by the focus filter, so
    // that a window coming back to the front does not "enter" it again).
    QPointer<QWidget> mpUltimoTxtEntrato;

private:
    QWidget* mpFinestra;
};

template <class Base>
class FinestraT : public Base, public FinestraStd {
public:
    explicit FinestraT(QWidget* padre = nullptr, Qt::WindowFlags flag = Qt::WindowFlags())
        : Base(padre, flag), FinestraStd(this)
    {
    }
};
using Finestra = FinestraT<QWidget>;
using FinestraDialogo = FinestraT<QDialog>;
using FinestraPrincipale = FinestraT<QMainWindow>;

namespace AziendaUtil {

// Hooks of the loading splash, set by the start-up to its splash window
// frmConn: show it modeless captioned "Caricamento maschera" with psTesto
// ("Caricamento maschera" + blank + the window's design caption) in its
// txtNomeDb, repainted at once; close it. Unset: no splash.
inline std::function<void(const QString& psTesto)> gfMostraSplash;
inline std::function<void()> gfChiudiSplash;

// The standard first step of a window's load.
//   pbControlloRO  read the switch "RO" of osParam: "/RO" -> oiAbilRW 0, else 1
//   pbNoSplash     do not show the loading splash
//   pbScala        ask the screen scaling for the window's factor and hand
//                  it to the frameworks as their parameter "RisVid"
//   psNonColorare  controls left out of the window colour ("nome," each)
void InizioForm(FinestraStd* finestra, FlagPagine flag, bool pbControlloRO, bool pbNoSplash, bool pbScala,
                const QString& psNonColorare = QString());

// The standard last step of a window's load: window state, read-write state
// into the frameworks, "current / total" of the line page, splash closed
// (unless pbTieniSplash), screen scaling applied (parameter "RisVidFatta").
void DopoLoadForm(FinestraStd* finestra, FlagPagine flag, bool pbTieniSplash, bool pbScala,
                  const std::optional<RisVid::ListaControlli>& pvControlli = std::nullopt);

// psTitolo + " - " + psTesto, or + the company description when no text.
QString TitoloForm(const QString& psTitolo, const std::optional<QString>& pvTesto = std::nullopt);

// Focus colours: the control takes CostAzienda::glColBackGotFocus (and the
// other txt boxes of its window showing it go back to the normal colour),
// or glColBackLostFocus on losing the focus; a control in the error colour
// keeps it unless pbForza.
void ColoreGotFocus(QWidget* controllo, bool pbForza = false);
void ColoreLostFocus(QWidget* controllo, bool pbForza = false);

} // namespace AziendaUtil
