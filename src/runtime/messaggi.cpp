/*
 * Routes every message and input box either to a queue of prepared answers or to a real Qt dialog.
 * RisposteAutomatiche objects form a stack kept in pila(): each constructor pushes itself and each
 * destructor removes itself. MsgBox and InputBox consult only the newest holder. AttivaDaAmbiente
 * builds one such holder for the whole run, plus a frmMsgCom automatic answer, and
 * DisattivaDaAmbiente releases both.
 */
#include "runtime/messaggi.h"

#include "services/frmmsgcom.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>
#include <memory>

namespace Messaggi {

namespace {

QList<RisposteAutomatiche*>& pila()
{
    // The holder in daAmbiente is constructed before this list is first built, so a plain static
    // list would be destroyed first at exit and the holder's destructor would then call removeOne
    // on a dead object.
    static auto* p = new QList<RisposteAutomatiche*>(); // outlives every holder
    return *p;
}

std::unique_ptr<RisposteAutomatiche>& daAmbiente()
{
    static std::unique_ptr<RisposteAutomatiche> r;
    return r;
}

std::unique_ptr<frmMsgCom::RispostaAutomatica>& dialogoDaAmbiente()
{
    static std::unique_ptr<frmMsgCom::RispostaAutomatica> r;
    return r;
}

void stampa(const QString& testo)
{
    QString riga = testo;
    riga.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    riga.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    riga.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    std::fprintf(stderr, "PAKREL-MSG: %s\n", riga.toUtf8().constData());
    std::fflush(stderr);
}

// Takes the button set from the low three bits: 36 (Yes/No plus question) gives 4, answered with
// vbYes (6); an unknown set such as 2 falls back to vbOK.
int primoPulsante(int pulsanti)
{
    switch (pulsanti & 7) {
    case vbYesNoCancel:
    case vbYesNo:
        return vbYes;
    case vbRetryCancel:
        return vbRetry;
    default:
        return vbOK;
    }
}

} // namespace

RisposteAutomatiche::RisposteAutomatiche()
{
    pila().append(this);
}

RisposteAutomatiche::~RisposteAutomatiche()
{
    pila().removeOne(this);
}

void DisattivaDaAmbiente()
{
    dialogoDaAmbiente().reset();
    daAmbiente().reset();
}

void Registra(const QString& testo)
{
    if (daAmbiente())
        stampa(testo);
}

int MsgBox(const QString& testo, int pulsantiEIcona, const QString& titolo)
{
    const int pulsanti = pulsantiEIcona & 7;
    if (!pila().isEmpty()) {
        // The newest living holder answers and older ones stay untouched until it goes; an empty
        // queue answers with the first button, and nothing is shown.
        RisposteAutomatiche* r = pila().last();
        r->mTesti.append(testo);
        if (r->mbStampa)
            stampa(testo);
        return r->mMsgBox.isEmpty() ? primoPulsante(pulsanti) : r->mMsgBox.takeFirst();
    }
    QMessageBox box;
    box.setWindowTitle(titolo.isEmpty() ? QApplication::applicationDisplayName() : titolo);
    box.setText(testo);
    // The icon bits 16 to 64 select the icon; 48 (exclamation) maps to Qt's warning icon, and a
    // value with no known icon bits shows none.
    switch (pulsantiEIcona & 0x70) {
    case vbCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    case vbQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case vbExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case vbInformation:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct Voce {
        QMessageBox::StandardButton pulsante;
        int risposta;
    };
    QList<Voce> voci;
    switch (pulsanti) {
    case vbOKCancel:
        voci = {{QMessageBox::Ok, vbOK}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNoCancel:
        voci = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}, {QMessageBox::Cancel, vbCancel}};
        break;
    case vbYesNo:
        voci = {{QMessageBox::Yes, vbYes}, {QMessageBox::No, vbNo}};
        break;
    case vbRetryCancel:
        voci = {{QMessageBox::Retry, vbRetry}, {QMessageBox::Cancel, vbCancel}};
        break;
    default:
        voci = {{QMessageBox::Ok, vbOK}};
        break;
    }
    QMessageBox::StandardButtons insieme;
    for (const auto& v : voci)
        insieme |= v.pulsante;
    box.setStandardButtons(insieme);
    // The first entry of each list is the default button, the same answer unattended mode gives
    // when its queue is empty.
    box.setDefaultButton(voci.first().pulsante);
    const auto scelto = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& v : voci)
        if (v.pulsante == scelto)
            return v.risposta;
    // Closed without a button: the box's cancel (or its only) answer.
    for (const auto& v : voci)
        if (v.risposta == vbCancel)
            return vbCancel;
    // Only reached for Yes/No or OK alone, which have no Cancel entry; Yes/No then counts as No.
    return pulsanti == vbYesNo ? vbNo : vbOK;
}

QString InputBox(const QString& prompt, const QString& titolo, const QString& predefinito, bool* annullato)
{
    if (annullato)
        *annullato = false;
    if (!pila().isEmpty()) {
        RisposteAutomatiche* r = pila().last();
        r->mTesti.append(prompt);
        if (r->mbStampa)
            stampa(prompt);
        // Unattended input never reports a cancel: *annullato stays false, and an empty queue
        // gives the default text.
        return r->mInput.isEmpty() ? predefinito : r->mInput.takeFirst();
    }
    bool ok = false;
    const QString testo = QInputDialog::getText(nullptr, titolo, prompt, QLineEdit::Normal, predefinito, &ok);
    if (!ok) {
        if (annullato)
            *annullato = true;
        return QString();
    }
    return testo;
}

void AttivaDaAmbiente()
{
    // A second call while the mode is on keeps the first holder and its queues.
    if (daAmbiente() || !qEnvironmentVariableIsSet("PAKREL_RISPOSTA_AUTOMATICA"))
        return;
    bool ok = false;
    int pulsante = qEnvironmentVariableIntValue("PAKREL_RISPOSTA_AUTOMATICA", &ok);
    // Only 0 to 3 are kept; a non-number, or a value such as 7, becomes 1.
    if (!ok || pulsante < 0 || pulsante > 3)
        pulsante = 1;
    daAmbiente() = std::make_unique<RisposteAutomatiche>();
    daAmbiente()->mbStampa = true;
    dialogoDaAmbiente() = std::make_unique<frmMsgCom::RispostaAutomatica>([pulsante](FrmMsgComFinestra& f) {
        stampa(f.Testo());
        int n = 0;
        for (const QPushButton* b : std::as_const(f.ComEsegui))
            if (b && !b->isHidden())
                ++n;
        // The chosen number is clamped to the visible buttons: 3 with two visible buttons clicks
        // the second (index 1); 0, or a dialog with none visible, closes the dialog instead.
        int scelto = pulsante;
        if (scelto > n)
            scelto = n;
        if (scelto <= 0)
            f.close();
        else
            f.ComEsegui_Click(scelto - 1);
    });
}

} // namespace Messaggi
