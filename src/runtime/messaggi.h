#pragma once
// The platform's own message and input boxes (the system MsgBox and
// InputBox of the design), as opposed to the program's message dialog
// frmMsgCom. Button and icon codes and the answers are those of the design:
//   buttons  0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel
//   icons    16 critical, 32 question, 48 warning, 64 information (added)
//   answers  1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No
//
// Unattended runs: while a RisposteAutomatiche object lives (or once
// AttivaDaAmbiente found PAKREL_RISPOSTA_AUTOMATICA in the environment),
// the boxes are not shown: each takes the next queued answer, or its first
// button when none is queued (an input box: its default text), and every
// text is recorded (and, for the environment mode, written to standard
// error as a line "PAKREL-MSG: <text>", line breaks written as "\n"). The
// environment mode also answers the message dialog frmMsgCom with the button
// number given in the variable.

#include <QList>
#include <QString>
#include <QStringList>

namespace Messaggi {

inline constexpr int vbOKOnly = 0, vbOKCancel = 1, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5;
inline constexpr int vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64;
inline constexpr int vbOK = 1, vbCancel = 2, vbRetry = 4, vbYes = 6, vbNo = 7;

// Shows the box and returns the answer.
int MsgBox(const QString& testo, int pulsantiEIcona = vbOKOnly, const QString& titolo = QString());
// Asks for a text; an empty text when the user cancels (*annullato true).
QString InputBox(const QString& prompt, const QString& titolo, const QString& predefinito,
                 bool* annullato = nullptr);

class RisposteAutomatiche {
public:
    RisposteAutomatiche();
    ~RisposteAutomatiche();
    RisposteAutomatiche(const RisposteAutomatiche&) = delete;
    RisposteAutomatiche& operator=(const RisposteAutomatiche&) = delete;

    void accodaMsgBox(int risposta) { mMsgBox.append(risposta); }
    void accodaInput(const QString& risposta) { mInput.append(risposta); }
    // Texts shown, in order (message boxes and input prompts).
    const QStringList& testi() const { return mTesti; }

private:
    friend int MsgBox(const QString&, int, const QString&);
    friend QString InputBox(const QString&, const QString&, const QString&, bool*);
    QList<int> mMsgBox;
    QStringList mInput;
    QStringList mTesti;
    bool mbStampa = false;
    friend void AttivaDaAmbiente();
// Ends it (before the application object goes).
void DisattivaDaAmbiente();
};

// Switches the unattended mode on for the whole run when the environment
// variable PAKREL_RISPOSTA_AUTOMATICA is set (its value: the button of the
// message dialog, 1 when not a number).
void AttivaDaAmbiente();
// Ends it (before the application object goes).
void DisattivaDaAmbiente();

// Writes a shown text to standard error in unattended mode (used for the
// message dialog as well).
void Registra(const QString& testo);

} // namespace Messaggi
