/*
 * Helper functions for the program's windows, built on one idea of a "control": a widget together
 * with the inner parts of a combo box, spin box or scroll area. From that, controlliInOrdineTab
 * lists a window's controls by walking the focus chain, and ControlloAttivo, IndiceTab and
 * SpostaFocus build on that list. The sound functions turn the gsBeepCome setting into a Suono,
 * and RiproduciSuono either hands it to the gfRiproduciSuono hook or plays it through an external
 * player, via a temporary WAV file for tones. The only state kept here is the clessidreAttive
 * counter shared by the Clessidra calls.
 */
#include "services/funvarie.h"

#include "platform/utilglob.h"
#include "platform/utilglob_ui.h"
#include "runtime/forms.h"
#include "services/finestra.h"
#include "runtime/stato.h"
#include "services/finestra_controlli.h"
#include "services/frmmsgcom.h"
#include "services/windll.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextEdit>
#include <QtEndian>
#include <cmath>

namespace FunVarie {

namespace {

// A control made of inner widgets: the inner widgets are parts of it.
bool composto(const QWidget* w)
{
    // QScrollArea is itself a QAbstractScrollArea but holds separate controls, so it is excluded
    // first; otherwise every widget placed in it would collapse into the scroll area.
    if (qobject_cast<const QScrollArea*>(w))
        return false;
    // Combo boxes, spin boxes and the other scroll areas (text edits, item views) count as one
    // control together with their inner line edits and viewports.
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QAbstractScrollArea*>(w);
}

// The control a widget belongs to: the outermost compound control between
// it and its window, or the widget itself.
QWidget* controlloDi(QWidget* w)
{
    if (!w)
        return nullptr;
    QWidget* risultato = w;
    // Stops below the window, and each compound ancestor found overwrites the result, so the
    // outermost one wins, e.g. a line edit inside a spin box reports the spin box.
    for (QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (composto(p))
            risultato = p;
    return risultato;
}

// The window's controls in tab order (the focus chain from the window).
QList<QWidget*> controlliInOrdineTab(QWidget* finestra)
{
    QList<QWidget*> lista;
    if (!finestra)
        return lista;
    QWidget* w = finestra->nextInFocusChain();
    // Bounds the walk in case the focus chain never leads back to the window.
    int guardia = 0;
    while (w && w != finestra && guardia++ < 100000) {
        // Inner parts of compound controls and widgets of other windows, such as child dialogs,
        // are skipped, so each control appears once.
        if (w->window() == finestra && controlloDi(w) == w)
            lista << w;
        w = w->nextInFocusChain();
    }
    return lista;
}

bool siFermaSuTab(const QWidget* w)
{
    // Widgets that take focus only by click do not count.
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

bool immagine(const QWidget* w)
{
    // Controls whose name starts with "pic", in any case, are never chosen by SpostaFocus even
    // when they accept Tab.
    return Controlli::Nome(w).startsWith(QLatin1String("pic"), Qt::CaseInsensitive);
}

// Wait cursors pushed by Clessidra and not yet restored; Clessidra(false) pops only while this is
// positive, so an unmatched call never pops another override cursor.
int clessidreAttive = 0;

QString lettore()
{
    // The first player found on the search path in this order is used.
    for (const char* nome : {"paplay", "pw-play", "aplay"}) {
        const QString percorso = QStandardPaths::findExecutable(QString::fromLatin1(nome));
        if (!percorso.isEmpty())
            return percorso;
    }
    return {};
}

QStringList argomentiLettore(const QString& programma, const QString& file)
{
    // aplay gets -q to keep it quiet; the other players take only the file.
    if (QFileInfo(programma).fileName() == QLatin1String("aplay"))
        return {QStringLiteral("-q"), file};
    return {file};
}

void riproduciFile(const QString& file, bool attendi, long durataMs)
{
    const QString programma = lettore();
    if (programma.isEmpty()) {
        QApplication::beep();
        return;
    }
    // Without waiting, the player is started detached and its failure to start goes unnoticed.
    if (!attendi) {
        QProcess::startDetached(programma, argomentiLettore(programma, file));
        return;
    }
    QProcess processo;
    processo.start(programma, argomentiLettore(programma, file));
    if (!processo.waitForStarted(2000)) {
        QApplication::beep();
        return;
    }
    // The duration is capped at 60 s and given 3 s more, e.g. 20 ms waits up to 3020 ms; a player
    // still running then is killed.
    const int limite = static_cast<int>(std::min<long>(durataMs, 60000L)) + 3000;
    if (!processo.waitForFinished(limite)) {
        processo.kill();
        processo.waitForFinished(1000);
    }
}

void riproduciWav(const QByteArray& wav, long durataMs)
{
    // QTemporaryFile makes the name unique and deletes the file when it goes out of scope, so
    // playback must end before returning; that is why riproduciFile waits here.
    QTemporaryFile file(QDir::temp().filePath(QStringLiteral("pakrel-tono-XXXXXX.wav")));
    if (!file.open() || file.write(wav) != wav.size()) {
        QApplication::beep();
        return;
    }
    // Written data must reach the disk before the player opens the file.
    file.flush();
    riproduciFile(file.fileName(), true, durataMs);
}

} // namespace

QWidget* FinestraAttiva()
{
    // The active window comes first, then the window of the focus widget; null when the
    // application has neither.
    if (QWidget* attiva = QApplication::activeWindow())
        return attiva;
    if (QWidget* fuoco = QApplication::focusWidget())
        return fuoco->window();
    return nullptr;
}

QWidget* ControlloAttivo(QWidget* finestra)
{
    QWidget* f = finestra ? finestra->window() : FinestraAttiva();
    if (!f)
        return nullptr;
    QWidget* fuoco = f->focusWidget();
    // focusWidget keeps the last focused widget even for an inactive window; one outside the
    // window counts as no focus.
    if (!fuoco || fuoco->window() != f)
        return nullptr;
    // Focus inside a compound control reports the control, e.g. a combo box rather than its line
    // edit.
    return controlloDi(fuoco);
}

void SelezionaTesto()
{
    SelezionaTesto(ControlloAttivo());
}

void SelezionaTesto(QWidget* c)
{
    if (auto* riga = qobject_cast<QLineEdit*>(c)) {
        riga->selectAll();
    } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
        // A non-editable combo box has no line edit, so nothing is selected.
        if (combo->lineEdit())
            combo->lineEdit()->selectAll();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(c)) {
        spin->selectAll();
    } else if (auto* testo = qobject_cast<QPlainTextEdit*>(c)) {
        testo->selectAll();
    } else if (auto* ricco = qobject_cast<QTextEdit*>(c)) {
        ricco->selectAll();
    }
}

int IndiceTab(const QWidget* controllo)
{
    if (!controllo)
        return -1;
    // -1 for a widget not in the list, such as an inner part of a compound control.
    return static_cast<int>(controlliInOrdineTab(controllo->window()).indexOf(const_cast<QWidget*>(controllo)));
}

bool SpostaFocus(int piPassi, std::optional<int> pvDirezione, QWidget* finestra)
{
    QWidget* f = finestra ? finestra->window() : FinestraAttiva();
    if (!f)
        return false;
    // With a direction, the sign of piPassi is ignored: 1 means backward, any other value forward;
    // without one, the sign decides.
    int passi = piPassi;
    if (pvDirezione) {
        passi = std::abs(passi);
        if (*pvDirezione == 1)
            passi = -passi;
    }
    const QList<QWidget*> controlli = controlliInOrdineTab(f);
    // massimo is the last position that accepts Tab; controls after it are outside the cycle.
    int massimo = -1;
    for (int i = 0; i < controlli.size(); ++i)
        if (siFermaSuTab(controlli[i]))
            massimo = i;
    if (massimo < 0)
        return false;

    // -1 when no control of the window has focus.
    const int partenza = static_cast<int>(controlli.indexOf(ControlloAttivo(f)));
    const int n = massimo + 1;
    // One wrap around the cycle, e.g. massimo 4, partenza 3, passi 3 gives 6 and then 6 - 4 - 1 =
    // 1; passi -2 from 0 gives -2 and then 4 - 2 + 1 = 3.
    int obiettivo = partenza + passi;
    if (obiettivo > massimo)
        obiettivo = obiettivo - massimo - 1;
    else if (obiettivo < 0)
        obiettivo = massimo + obiettivo + 1;
    // Larger steps are reduced again, e.g. n 5 and 12 give 2.
    obiettivo = ((obiettivo % n) + n) % n; // steps longer than the window
    const bool indietro = passi < 0;

    // Every tab index is tried at most once.
    for (int tentativi = 0; tentativi < n; ++tentativi) {
        QWidget* c = controlli.value(obiettivo);
        // Disabled controls and controls hidden within the window (for instance on a hidden page)
        // are passed over.
        if (c && siFermaSuTab(c) && !immagine(c) && c->isEnabled() && c->isVisibleTo(f)) {
            c->setFocus(Qt::TabFocusReason);
            return true;
        }
        // An unsuitable target moves one more place in the direction of travel, wrapping within
        // 0..massimo.
        if (indietro)
            obiettivo = obiettivo == 0 ? massimo : obiettivo - 1;
        else
            obiettivo = obiettivo == massimo ? 0 : obiettivo + 1;
        // Coming back to the starting control ends the search with false, and focus stays where it
        // was.
        if (obiettivo == partenza)
            return false;
    }
    return false;
}

int MsgErrore(std::optional<QString> pvDescr, std::optional<long> pvNumero, const QString& psPri,
              const QString& psDop)
{
    QString descrizione = pvDescr.value_or(QString());
    long numero = pvNumero.value_or(0);
    // The current exception is read once for whichever of the two is missing; its source is
    // appended to the description after " - ".
    if (!pvDescr || !pvNumero) {
        const frmMsgCom::ErroreCorrente corrente = frmMsgCom::LeggiErroreCorrente();
        if (!pvDescr) {
            descrizione = corrente.descrizione;
            if (!corrente.origine.isEmpty())
                descrizione += QStringLiteral(" - ") + corrente.origine;
        }
        if (!pvNumero)
            numero = corrente.numero;
    }
    // The report goes through a QMessageBox warning over the active window, titled with the
    // application display name, and 1 is returned in every case.
    QMessageBox::warning(FinestraAttiva(), QApplication::applicationDisplayName(),
                         frmMsgCom::TestoErrore(descrizione, numero, psPri, psDop));
    return 1;
}

int ControllaData(QLineEdit* txtData, int piFormato, int piModo, std::optional<long> plColNormale, QString* psMsg,
                  bool pbMsg)
{
    const long normale = plColNormale.value_or(publicquelbo::glColNormale);
    // piModo 1 colours the field, 2 gives it focus, 3 does both; exceptions while signalling are
    // ignored.
    auto segnala = [&]() {
        try {
            if (piModo == 1 || piModo == 3)
                UtilGlob::ImpostaColoreSfondo(txtData, publicquelbo::glColErrore);
            if (piModo == 2 || piModo == 3)
                txtData->setFocus(Qt::OtherFocusReason);
        } catch (...) {
        }
    };
    // A missing field counts as an invalid date and nothing is signalled.
    if (!txtData)
        return UtilGlob::DataNonValida;
    int codice = 0;
    try {
        // An exception from the check counts as an invalid date.
        codice = UtilGlob::VerificaData(txtData, piFormato, pbMsg, psMsg);
    } catch (...) {
        codice = UtilGlob::DataNonValida;
    }
    // Out-of-range and invalid codes are signalled and returned as they are; any other code goes
    // on to the minimum-date check.
    if (codice == UtilGlob::DataFuoriLimiti || codice == UtilGlob::DataNonValida) {
        segnala();
        return codice;
    }
    try {
        // Checked only when both texts are non-empty and both parse to valid dates, e.g. a date
        // before the minimum shows "Data troppo piccola" when pbMsg is set and returns
        // DataFuoriLimiti.
        if (!UtilGlob::Vuoto(txtData->text()) && !UtilGlob::Vuoto(publicquelbo::gsDataMinima)) {
            const QDate data = UtilGlob::ValData(txtData->text());
            const QDate minima = UtilGlob::ValData(publicquelbo::gsDataMinima);
            if (data.isValid() && minima.isValid() && data < minima) {
                const QString testo = QStringLiteral("Data troppo piccola");
                if (pbMsg)
                    QMessageBox::information(txtData->window(), QApplication::applicationDisplayName(), testo);
                if (psMsg)
                    *psMsg = testo;
                segnala();
                return UtilGlob::DataFuoriLimiti;
            }
        }
        // A date that passes gets the normal background back and keeps the code from VerificaData.
        UtilGlob::ImpostaColoreSfondo(txtData, normale);
    } catch (...) {
    }
    return codice;
}

bool FormCaricata(const QString& psNome)
{
    return Forms::Trova(psNome) != nullptr;
}

int IndiceForm(const QString& psNome, const QString& pvParteCaption)
{
    return Forms::Indice(psNome, pvParteCaption);
}

void NascondiForm()
{
    const QList<QWidget*> finestre = Forms::Elenco();
    // Visible windows are visited from the last listed to the first.
    for (auto it = finestre.crbegin(); it != finestre.crend(); ++it) {
        QWidget* w = *it;
        if (!w || !w->isVisible())
            continue;
        if (auto* f = dynamic_cast<FinestraStd*>(w)) {
            // Only windows with oiNoHelp above 0 are hidden, and their oiNoHelp is set to 2 first.
            if (f->oiNoHelp > 0) {
                f->oiNoHelp = 2;
                w->hide();
            }
            continue;
        }
        // Windows that are not FinestraStd are handled through a member read by name; without that
        // member the QVariant is invalid and the window stays visible.
        const QVariant membro = Forms::LeggiMembro(w, "oiNoHelp");
        if (membro.isValid() && membro.toInt() > 0) {
            Forms::ScriviMembro(w, "oiNoHelp", 2);
            w->hide();
        }
    }
}

void Clessidra(bool pbAttiva)
{
    if (pbAttiva) {
        const QCursor* attuale = QApplication::overrideCursor();
        // When a wait cursor is already on top, no new one is pushed, so repeated calls do not
        // nest and one Clessidra(false) undoes them.
        if (attuale && attuale->shape() == Qt::WaitCursor)
            return;
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        ++clessidreAttive;
    } else if (clessidreAttive > 0) {
        QApplication::restoreOverrideCursor();
        --clessidreAttive;
    }
}

QString ValoreDaLista(const QWidget* lista, const QStringList& valori)
{
    int indice = -1;
    // The index comes from a combo box, a list widget or any item view; for other widgets it stays
    // -1 and the result is empty.
    if (auto* combo = qobject_cast<const QComboBox*>(lista))
        indice = combo->currentIndex();
    else if (auto* elenco = qobject_cast<const QListWidget*>(lista))
        indice = elenco->currentRow();
    else if (auto* vista = qobject_cast<const QAbstractItemView*>(lista))
        indice = vista->currentIndex().isValid() ? vista->currentIndex().row() : -1;
    if (indice < 0 || indice >= valori.size())
        return {};
    return valori.at(indice);
}

int PosizionaLista(QWidget* lista, const QString& psValore, const QStringList& valori, bool pbSeleziona,
                   bool pbSelezSeAssente)
{
    int trovato = -1;
    for (int i = 0; i < valori.size(); ++i) {
        // The first case-insensitive match wins.
        if (valori.at(i).compare(psValore, Qt::CaseInsensitive) == 0) {
            trovato = i;
            break;
        }
    }
    // With pbSelezSeAssente, a missing value sets index -1, which clears the selection of a combo
    // box or list widget.
    if (pbSeleziona && (trovato >= 0 || pbSelezSeAssente)) {
        if (auto* combo = qobject_cast<QComboBox*>(lista))
            combo->setCurrentIndex(trovato);
        else if (auto* elenco = qobject_cast<QListWidget*>(lista))
            elenco->setCurrentRow(trovato);
    }
    return trovato;
}

int ConfrontaValori(const QVariant& pvVal1, const QVariant& pvVal2, int piEsponente)
{
    // With a null second value, the result is 0 for an empty or missing first value and 1
    // otherwise, never -1.
    if (pvVal2.isNull()) {
        // Only an empty text (or nothing) counts as empty: an amount, a
        // number or a date is a value whatever its text conversion.
        if (!pvVal1.isValid() || pvVal1.isNull())
            return 0;
        const int tipo = pvVal1.typeId();
        if (tipo == QMetaType::QString || tipo == QMetaType::QByteArray || tipo == QMetaType::QChar)
            return pvVal1.toString().isEmpty() ? 0 : 1;
        return 1;
    }
    // Both values become numbers and are rounded by UtilGlob::Arrotonda with the given exponent
    // before the three-way comparison.
    const double a = UtilGlob::Arrotonda(UtilGlob::ValNum(pvVal1), QStringLiteral("A"), 1.0, piEsponente);
    const double b = UtilGlob::Arrotonda(UtilGlob::ValNum(pvVal2), QStringLiteral("A"), 1.0, piEsponente);
    if (a < b)
        return -1;
    return a > b ? 1 : 0;
}

QString EstraiCampo(const QString& psTesto, const QString& psSeparatore, int piCampo)
{
    if (piCampo < 0)
        return {};
    // With an empty separator, the whole text is field 0.
    if (psSeparatore.isEmpty())
        return piCampo == 0 ? psTesto : QString();
    // The separator matches in any case and empty fields are kept, so "a;;b" has "b" as field 2; a
    // field past the end is empty.
    const QStringList campi = psTesto.split(psSeparatore, Qt::KeepEmptyParts, Qt::CaseInsensitive);
    return piCampo < campi.size() ? campi.at(piCampo) : QString();
}

QByteArray CreaWavTono(float pfFrequenza, long plDurataMs)
{
    // 8-bit mono at 11025 Hz: one byte per sample, so the data size equals the sample count.
    constexpr quint32 Campionamento = 11025;
    // Duration x 11025 / 1000 to the nearest integer, halves to even.
    const long long prodotto = static_cast<long long>(plDurataMs) * Campionamento;
    long long n = prodotto / 1000;
    const long long resto = prodotto % 1000;
    // e.g. 60 ms gives 661500, which is 661 with 500 left over; 661 is odd, so 662 samples.
    if (resto > 500 || (resto == 500 && (n % 2) != 0))
        ++n;
    // A negative duration leaves a WAV with only the 44-byte header.
    if (n < 0)
        n = 0;
    const auto campioni = static_cast<quint32>(n);

    QByteArray wav;
    wav.reserve(static_cast<qsizetype>(44 + campioni));
    auto testo = [&wav](const char* t) { wav.append(t, 4); };
    auto u32 = [&wav](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&wav](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    testo("RIFF");
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the samples.
    u32(campioni + 36);
    testo("WAVE");
    testo("fmt ");
    u32(16);
    u16(1);           // PCM
    u16(1);           // mono
    u32(Campionamento);
    u32(Campionamento); // bytes per second
    u16(1);           // block alignment
    u16(8);           // bits per sample
    testo("data");
    u32(campioni);
    // 8 * atan(1) is 2 pi.
    const double duePi = 8.0 * std::atan(1.0);
    const double f = static_cast<double>(pfFrequenza);
    for (quint32 i = 0; i < campioni; ++i) {
        // The sine is shifted to 0..2 and scaled by 128, so silence is 128, e.g. sin -1 gives 0
        // and sin 0 gives 128.
        const double v = std::trunc((std::sin(duePi * f * i / Campionamento) + 1.0) * 128.0);
        // A sine of exactly 1 would give 256: kept at the top of the byte.
        wav.append(static_cast<char>(static_cast<quint8>(std::clamp(v, 0.0, 255.0))));
    }
    return wav;
}

void RiproduciSuono(const Suono& suono)
{
    // A set hook replaces all playback below.
    if (gfRiproduciSuono) {
        gfRiproduciSuono(suono);
        return;
    }
    switch (suono.tipo) {
    case Suono::Tipo::Sistema:
        QApplication::beep();
        break;
    case Suono::Tipo::Bip:
        // No speaker beep of a chosen pitch here: the same tone through the
        // sound server.
        riproduciWav(CreaWavTono(static_cast<float>(suono.frequenza), suono.durataMs), suono.durataMs);
        break;
    case Suono::Tipo::Tono:
        riproduciWav(suono.wav, suono.durataMs);
        break;
    case Suono::Tipo::File:
        // A file is played without waiting.
        riproduciFile(suono.file, false, 0);
        break;
    }
}

void SuonaAvviso()
{
    // gsBeepCome is empty for the default sound, "frequency;duration" in numbers for a tone, or
    // otherwise a WAV file path.
    const QString impostazione = publicquelbo::gsBeepCome;
    if (impostazione.isEmpty()) {
        RiproduciSuono(Suono{});
        return;
    }
    const qsizetype pv = impostazione.indexOf(QLatin1Char(';'));
    const QString parteFrequenza = pv < 0 ? impostazione : impostazione.left(pv);
    QString parteDurata = pv < 0 ? QString() : impostazione.mid(pv + 1);
    // A missing or blank duration means 20 ms, e.g. "880" plays 880 Hz for 20 ms.
    if (parteDurata.trimmed().isEmpty())
        parteDurata = QStringLiteral("20");

    const std::optional<double> frequenza = UtilGlob::NumeroDaTesto(parteFrequenza);
    if (frequenza) {
        // A duration that is not a number keeps the usual 20 ms instead of
        // failing the message that wanted the sound.
        const long durata = static_cast<long>(std::lround(UtilGlob::NumeroDaTesto(parteDurata).value_or(20.0)));
        Suono s;
        s.durataMs = durata;
        // A positive frequency becomes a Bip generated at playback; zero or negative builds the
        // WAV now and plays it as a Tono.
        if (*frequenza > 0) {
            s.tipo = Suono::Tipo::Bip;
            s.frequenza = *frequenza;
        } else {
            s.tipo = Suono::Tipo::Tono;
            s.frequenza = *frequenza;
            s.wav = CreaWavTono(static_cast<float>(*frequenza), durata);
        }
        RiproduciSuono(s);
        return;
    }
    // A WAV file; silent when it does not exist.
    const QString file = impostazione.trimmed();
    if (!QFileInfo(file).isFile())
        return;
    Suono s;
    s.tipo = Suono::Tipo::File;
    s.file = file;
    RiproduciSuono(s);
}

double FattoreRisoluzione(int& piLarghezza, int& piAltezza)
{
    const Windll::MetricheSchermo m = Windll::Metriche();
    // The screen size in pixels is passed back through the two reference parameters.
    piLarghezza = m.pixel.width();
    piAltezza = m.pixel.height();
    // The smaller of the two ratios to 800 x 600, e.g. 1920 x 1080 gives min(2.4, 1.8) = 1.8.
    const double f = UtilGlob::Minimo(piLarghezza / 800.0, piAltezza / 600.0);
    const double arrotondato = UtilGlob::Arrotonda(f, QStringLiteral("A"), 1.0, -2);
    // A factor that rounds to 0 becomes 1.0, so callers never scale by zero.
    return arrotondato == 0 ? 1.0 : arrotondato;
}

} // namespace FunVarie
