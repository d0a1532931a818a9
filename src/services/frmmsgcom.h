#pragma once
// The program's modal message dialog: every question, warning and error
// report. It shows a text and one to three buttons whose captions the caller
// chooses, sizes itself to the text and the buttons, and returns the number
// of the button pressed. A long text goes into a read-only scrolling box that
// fills the usable screen height.
//
// Result of frmMsgCom::msgCom:
//   1, 2, 3  the button pressed (Enter presses button 1 when there are one or
//            two buttons; Esc presses button 2 when there are exactly two);
//   0        (NessunaScelta) a dialog was already open: nothing was shown;
//   closed by the window manager (Alt+F4, close box) without a button:
//            the cancel button 2 when there are exactly two buttons (the same
//            answer as Esc), otherwise NessunaScelta. A close is therefore
//            never the affirmative first button of a question.
//
// Sizes follow the dialog's design in twips and become pixels only when they
// are applied to the widgets (Windll::PixelX/PixelY); the twips layout that
// was applied stays readable in FrmMsgComFinestra::Layout.

#include "printing/risvid.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTextEdit;

namespace frmMsgCom {
inline constexpr int NessunaScelta = 0;
}

// The dialog window. One instance exists per call of frmMsgCom::msgCom.
class FrmMsgComFinestra : public QDialog, public FinestraScalabile {
    Q_OBJECT
public:
    explicit FrmMsgComFinestra(QWidget* padre = nullptr);
    ~FrmMsgComFinestra() override;

    // The twips layout decided by the last call (window = client area).
    struct Disposizione {
        double larghezza = 0, altezza = 0;
        double labSinistra = 0, labAlto = 0, labLarghezza = 0, labAltezza = 0;
        bool labACapo = false;   // the label wraps inside the inner width
        bool casellaTesto = false; // the text is in the scrolling box
        double txtSinistra = 0, txtAlto = 0, txtLarghezza = 0, txtAltezza = 0;
        double comAlto = 0, comLarghezza = 0, comAltezza = 0;
        QList<double> comSinistra;
        double intervallo = 0;
    };
    const Disposizione& Layout() const { return moLayout; }

    QLabel* LabMessaggio = nullptr;
    QTextEdit* txtMessaggio = nullptr;
    QList<QPushButton*> ComEsegui; // buttons 1..3 are elements 0..2
    QString Testo() const { return msTesto; }
    int PulsanteDefault() const;   // 1-based; 0 = none
    int PulsanteAnnulla() const;   // 1-based; 0 = none

    // A button press: records index + 1 and ends the modal wait.
    void ComEsegui_Click(int indice);

    // Lays the dialog out, shows it modally and returns the button pressed
    // (the steps of frmMsgCom::msgCom after the already-open check).
    int Mostra(const QString& psLabel, const QString& psCom1, const std::optional<QString>& pvCom2,
               const std::optional<QString>& pvCom3, const std::optional<QString>& pvTitolo, int piLargForm,
               bool pbSuona, int piLatiForm, std::optional<double> pvFontSize, int piComDefault,
               std::optional<int> pvWidthCom, bool pbSempreTxt);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void reject() override;

private:
    Disposizione moLayout;
    QString msTesto;
    int miPulsanteDefault = 0;
    int miPulsanteAnnulla = 0;
    int txtComRit = frmMsgCom::NessunaScelta; // the number of the pressed button
    // Design sizes after the screen scaling, in twips.
    double mdLabAlto = 180, mdTxtAlto = 120, mdComLarghezza = 1515, mdComAltezza = 435;
};

namespace frmMsgCom {

// Shows the message modally and returns the button pressed (see above).
// psLabel        the message; may contain line breaks
// psCom1         caption of button 1 (an access key as in "&Ok")
// pvCom2, pvCom3 captions of buttons 2 and 3 (button 3 only with button 2)
// pvTitolo       window caption; missing = the application title
// piLargForm     starting width in percent of the screen width (usually 80)
// pbSuona        play the warning sound first (FunVarie::SuonaAvviso)
// piLatiForm     side margin in twips added to the text width (usually 600)
// pvFontSize     font size of the message; missing = the design font
// piComDefault   button (1..3) that has the focus first (usually 1)
// pvWidthCom     width of every button in twips; missing = 1515
// pbSempreTxt    always show the message in the scrolling box
int msgCom(const QString& psLabel, const QString& psCom1, const std::optional<QString>& pvCom2 = std::nullopt,
           const std::optional<QString>& pvCom3 = std::nullopt, const std::optional<QString>& pvTitolo = std::nullopt,
           int piLargForm = 80, bool pbSuona = false, int piLatiForm = 600,
           std::optional<double> pvFontSize = std::nullopt, int piComDefault = 1,
           std::optional<int> pvWidthCom = std::nullopt, bool pbSempreTxt = false);

// Error report: psMsgAggPri + "Errore(" + number + "): " + description +
// psMsgAggDop with the one button "&Ok". A missing description or number is
// taken from the exception being handled (call it inside a catch block): its
// text, followed by " - " and its source when it has one, and its number
// mapped by UtilGlob::NumErrore.
int MsgErrfrm(const std::optional<QString>& pvError = std::nullopt, std::optional<long> pverr = std::nullopt,
              const QString& psMsgAggPri = QString(), const QString& psMsgAggDop = QString(),
              const std::optional<QString>& pvTitolo = std::nullopt);

// The exception being handled (inside a catch block), as the error report
// shows it: its number (database and menu errors carry theirs, mapped by
// UtilGlob::NumErrore; any other error has 0), its text and its source.
struct ErroreCorrente {
    long numero = 0;
    QString descrizione;
    QString origine;
};
ErroreCorrente LeggiErroreCorrente();

// The text MsgErrfrm shows.
QString TestoErrore(const QString& descrizione, long numero, const QString& pri, const QString& dop);

// True while a message is showing.
bool Aperto();

// Answers every dialog shown while it lives, through the dialog's own
// buttons once it is on screen: the button number given (0 = close the
// window without choosing), or an action on the dialog. For tests and
// unattended runs; the texts shown are collected. Nested instances: the
// innermost answers.
class RispostaAutomatica {
public:
    explicit RispostaAutomatica(int piPulsante);
    explicit RispostaAutomatica(std::function<void(FrmMsgComFinestra&)> azione);
    ~RispostaAutomatica();
    RispostaAutomatica(const RispostaAutomatica&) = delete;
    RispostaAutomatica& operator=(const RispostaAutomatica&) = delete;

    const QStringList& Testi() const { return mTesti; }
    QStringList& Testi() { return mTesti; }
    std::function<void(FrmMsgComFinestra&)> Azione() const { return mAzione; }

private:
    std::function<void(FrmMsgComFinestra&)> mAzione;
    QStringList mTesti;
};

} // namespace frmMsgCom
