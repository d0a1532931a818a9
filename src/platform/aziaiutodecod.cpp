/*
 * Implements the look-up library's entry points for the program's forms: decoding a typed code
 * into its description and extra fields, opening the look-up window, and reading a currency's
 * exchange rate. Each entry point finds the registry key for the archive name through Sorgente and
 * turns the caller's loosely typed filter into an AiutoDati::Contesto through Contesto. It then
 * runs the query on AiutoDati::Sorgente, and decodifica turns the query's exceptions into a
 * message. Results reach the caller through the controls (description text, background colour) and
 * through the in/out fields argument. The integer results are -1 and 0, but their meaning differs
 * by entry point: a found code gives -1 from DecodTab and 0 from DecodCampi.
 */
#include "platform/aziaiutodecod.h"

#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "platform/utilglob.h"
#include "platform/utilglob_ui.h"
#include "runtime/stato.h"
#include "services/frmaiuto.h"
#include "services/decodifica.h"
#include "services/frmmsgcom.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTextEdit>

#include <cmath>

using AiutoChiavi::Chiave;
using AiutoChiavi::TipoFiltro;

// ---------------------------------------------------------------- controls

namespace AiutoControlli {

QString Testo(const QWidget* controllo)
{
    return UtilGlob::TestoControllo(controllo);
}

// Writes the text into the control according to its kind. For a non-editable combo the item with
// that text is selected; a text that is not among the items gives index -1, which clears the
// selection. A null control, or one of another kind, is left as it is.
void ImpostaTesto(QWidget* controllo, const QString& testo)
{
    if (!controllo)
        return;
    if (auto* e = qobject_cast<QLineEdit*>(controllo))
        e->setText(testo);
    else if (auto* l = qobject_cast<QLabel*>(controllo))
        l->setText(testo);
    else if (auto* p = qobject_cast<QPlainTextEdit*>(controllo))
        p->setPlainText(testo);
    else if (auto* t = qobject_cast<QTextEdit*>(controllo))
        t->setPlainText(testo);
    else if (auto* c = qobject_cast<QComboBox*>(controllo)) {
        if (c->isEditable())
            c->setEditText(testo);
        else
            c->setCurrentIndex(c->findText(testo));
    } else if (auto* b = qobject_cast<QAbstractButton*>(controllo))
        b->setText(testo);
}

} // namespace AiutoControlli

namespace {

// A number as text in the Italian form, as the program reads it back
// (UtilGlob::ValNum): decimal comma, no grouping ("2,125", never "2.125",
// which reads as two thousand one hundred and twenty-five).
QString testoNumero(double n)
{
    if (!std::isfinite(n))
        return QString();
    // The number is printed with ten fixed decimals, then trailing zeros and a bare point are cut
    // while a point remains: 2.125 gives "2.1250000000", then "2.125", then "2,125". 10.0 stops at
    // "10" and keeps its zero.
    QString t = QString::number(n, 'f', 10);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.'))))
        t.chop(1);
    t.replace(QLatin1Char('.'), QLatin1Char(','));
    // A tiny negative such as -1e-11 prints as "-0.0000000000" and trims to "-0", which is
    // returned as "0".
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

// The text of a filter element: a control's text, or the value as text.
QString testoDi(const QVariant& v)
{
    // An absent or null value, like a missing filter element, reads as an empty text.
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return testoNumero(v.toDouble());
    // A pointer to a QObject is a control passed as a filter element: a widget's text is read, and
    // any other object gives an empty text.
    if (v.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        QObject* o = v.value<QObject*>();
        if (auto* w = qobject_cast<QWidget*>(o))
            return AiutoControlli::Testo(w);
        return QString();
    }
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    return v.toString();
}

// Turns the filter into a list of elements. A list is taken as it is, a string list item by item,
// an invalid value as no elements, and anything else (a control, one text) as one element.
QVariantList elementi(const QVariant& v)
{
    if (v.typeId() == QMetaType::QVariantList)
        return v.toList();
    if (v.typeId() == QMetaType::QStringList) {
        QVariantList l;
        for (const QString& s : v.toStringList())
            l << s;
        return l;
    }
    if (!v.isValid())
        return {};
    return QVariantList{v};
}

// The account kind a filter names: "1", "2", "3" or "" (any). A filter
// written with a leading "x" ("x1", as the customer e-mail look-up passes)
// does not hold the list to a kind: the kind only chooses the user's column
// list (AziendaUtil::TipoContoHelp gives no kind for it on F2), and the
// accounts looked for (customers with their e-mail addresses) are not of the
// kind written after the "x".
QString tipoContoDa(const QString& filtro)
{
    // Whole numbers count by their absolute value: "-2" gives "2", while "0" and "4" give "".
    // Otherwise the first letter chooses the kind, so "c..." gives "3". The final digit test only
    // sees texts that start with a digit without being a number, so "2A" gives "2".
    QString k = filtro.trimmed();
    bool numerico = false;
    const int n = k.toInt(&numerico);
    if (numerico)
        return (qAbs(n) >= 1 && qAbs(n) <= 3) ? QString::number(qAbs(n)) : QString();
    if (k.startsWith(QLatin1Char('x'), Qt::CaseInsensitive))
        return QString();
    if (k.isEmpty())
        return QString();
    const QChar c = k.at(0).toLower();
    if (c == QLatin1Char('g'))
        return QStringLiteral("1");
    if (c == QLatin1Char('c'))
        return QStringLiteral("3");
    if (c == QLatin1Char('f'))
        return QStringLiteral("2");
    if (c >= QLatin1Char('1') && c <= QLatin1Char('3'))
        return QString(c);
    return QString();
}

// The names a fields argument asks for.
QStringList nomiCampi(const QVariant* campi, bool* lista)
{
    *lista = false;
    // lista tells whether the caller passed a list, so that restituisciCampi hands back the same
    // shape. No argument, or an invalid one, asks for no fields; any other single value is one
    // name, even an empty text.
    if (!campi || !campi->isValid())
        return {};
    if (campi->typeId() == QMetaType::QStringList) {
        *lista = true;
        return campi->toStringList();
    }
    if (campi->typeId() == QMetaType::QVariantList) {
        *lista = true;
        QStringList n;
        for (const QVariant& v : campi->toList())
            n << v.toString();
        return n;
    }
    const QString uno = campi->toString();
    return QStringList{uno};
}

// Pads with empty texts up to quanti, so the caller finds a value for every name it asked for;
// values beyond quanti are kept. For a single name only the first value goes back, or an empty
// text when there is none.
void restituisciCampi(QVariant* campi, bool lista, const QVariantList& valori, int quanti)
{
    if (!campi)
        return;
    QVariantList v = valori;
    while (v.size() < quanti)
        v << QString();
    if (lista)
        *campi = v;
    else
        *campi = v.value(0, QString());
}

// Takes the archive name up to the first ':' for the warning; a name without ':' is kept whole.
QString titoloCodice(const QString& tabella)
{
    return tabella.section(QLatin1Char(':'), 0, 0);
}

} // namespace

// ------------------------------------------------------------------ library

AziAiutoDecod::AziAiutoDecod(QObject* padre) : QObject(padre)
{
    // The colours start from the global defaults, so controls are marked even before Inizializza
    // replaces them.
    mParDecod.olColBackOk = publicquelbo::glColNormale;
    mParDecod.olColBackErr = publicquelbo::glColErrore;
    mColNormale = publicquelbo::glColNormale;
    mColErrore = publicquelbo::glColErrore;
}

AziAiutoDecod::~AziAiutoDecod()
{
    // ggFormAiuto is cleared before the window is deleted when it names that window, so the global
    // does not point at a destroyed window.
    if (mFinestra) {
        if (AziendaUtil::ggFormAiuto == mFinestra.data())
            AziendaUtil::ggFormAiuto = nullptr;
        delete mFinestra.data();
    }
}

void AziAiutoDecod::Inizializza(QWidget*& formPrincipale, MenuClient*& menuClient, AmbGlob*& ambGlob,
                                GestConn*& connessione, QString& nomeConn, const QVariant& db, long& colNormale,
                                long& colErrore, QString& tipoPrg, QString& formatoData)
{
    Q_UNUSED(formPrincipale);
    Q_UNUSED(menuClient);
    Q_UNUSED(ambGlob);
    Q_UNUSED(db);
    // Only the connection, its name, the two colours, the program type and the date format are
    // kept.
    mGestConn = connessione;
    mNomeConn = nomeConn;
    mColNormale = colNormale;
    mColErrore = colErrore;
    mParDecod.olColBackOk = colNormale;
    mParDecod.olColBackErr = colErrore;
    msTipoPrg = tipoPrg;
    msFormatoData = formatoData;
}

frmAiuto* AziAiutoDecod::FormAiuto()
{
    // The window is created once, at the first need, as a child of this object. However the window
    // is destroyed, the connection clears ggFormAiuto if the global still names it.
    if (!mFinestra) {
        mFinestra = new frmAiuto(this);
        connect(mFinestra.data(), &QObject::destroyed, this, [](QObject* o) {
            if (AziendaUtil::ggFormAiuto == o)
                AziendaUtil::ggFormAiuto = nullptr;
        });
    }
    return mFinestra.data();
}

void AziAiutoDecod::ImpostaPar(const QString& psNome, int piTipo, const QVariant& pvValore)
{
    Q_UNUSED(piTipo);
    mPar.ovLeggiPar(psNome, pvValore);
}

std::optional<AiutoDati::Sorgente> AziAiutoDecod::Sorgente(const QString& psTabella,
                                                           const QString& psCampoChiave) const
{
    // An empty key field finds the key by archive name alone; otherwise the key is found by
    // archive and field. The result is also nullopt when no connection is held.
    const std::optional<Chiave> c = psCampoChiave.trimmed().isEmpty()
                                        ? AiutoChiavi::Trova(psTabella)
                                        : AiutoChiavi::TrovaPerCampo(psTabella, psCampoChiave);
    if (!c || !mGestConn)
        return std::nullopt;
    return AiutoDati::Sorgente(mGestConn, mNomeConn, *c);
}

AiutoDati::Contesto AziAiutoDecod::Contesto(const Chiave& chiave, const QVariant& pvFiltro,
                                            const QString& psCondizione, QWidget* pgCodice) const
{
    // The filter is read according to the key's filter kind. Missing elements read as invalid
    // values and therefore as empty texts.
    AiutoDati::Contesto c;
    c.condizione = psCondizione;
    const QVariantList el = elementi(pvFiltro);
    switch (chiave.filtro) {
    case TipoFiltro::Nessuno:
        break;
    case TipoFiltro::TipoConto:
        c.tipoConto = tipoContoDa(testoDi(el.value(0)));
        break;
    case TipoFiltro::ContoCliente: {
        // [kind box, account box] or the account alone.
        QString conto;
        if (el.size() >= 2) {
            c.tipoCliente = testoDi(el.value(0)).trimmed();
            conto = testoDi(el.value(1));
        } else {
            conto = testoDi(el.value(0));
        }
        // The account loses its display form and is split into gruppo, mastro and conto.
        const QString piano = UtilGlob::TogliFormato(conto.trimmed(), QStringLiteral("Conto"));
        if (!piano.isEmpty()) {
            c.perConto = true;
            AziendaUtil::SplitConto(piano, c.gruppo, c.mastro, c.conto);
        } else if (pvFiltro.isValid()) {
            // Asked for one customer's rows without a customer: none.
            c.perConto = true;
        }
        break;
    }
    case TipoFiltro::LivelloArticolo:
        if (!el.isEmpty()) {
            c.perLivello = true;
            c.articoloLivello = testoDi(el.value(0)).trimmed();
            // Any level other than 2, a missing one included, is level 1.
            c.numLivello = UtilGlob::ValInt(testoDi(el.value(1))) == 2 ? 2 : 1;
        }
        break;
    case TipoFiltro::PrezziArticolo:
        c.perPrezzi = true;
        // The article comes from the code control, not from the filter. Elements 0 and 1 are the
        // two levels, and element 3 is the date: it is taken as it is when it is a date, otherwise
        // parsed by ValData. Element 2 is not read.
        c.articoloPrezzi = AiutoControlli::Testo(pgCodice).trimmed();
        c.livello1 = testoDi(el.value(0));
        c.livello2 = testoDi(el.value(1));
        if (el.value(3).typeId() == QMetaType::QDate)
            c.data = el.value(3).toDate();
        else
            c.data = UtilGlob::ValData(testoDi(el.value(3)));
        break;
    case TipoFiltro::CodiceBarre:
        // The switch as a number (1, VB's True -1) or as a truth value.
        c.codiceBarre = el.value(0).typeId() == QMetaType::Bool ? el.value(0).toBool()
                                                                 : UtilGlob::ValInt(testoDi(el.value(0))) != 0;
        break;
    }
    return c;
}

bool AziAiutoDecod::preparaDecod(const QString& tabella, const QString& campo, const QVariant& valore,
                                 int soloDecod)
{
    // Lets a handler of ClsPrepDecod stop a decoding. With no handler connected, or with the
    // return value left unset, decoding goes on; otherwise it goes on when the return is true or
    // -1. Only the return is read back, so changes a handler makes to the value or to the switches
    // have no effect here.
    if (!isSignalConnected(QMetaMethod::fromSignal(&AziAiutoDecod::ClsPrepDecod)))
        return true;
    QVariant v = valore;
    QVariant solo = soloDecod;
    QVariant noFiltro;
    QVariant ritorno;
    emit ClsPrepDecod(tabella, tabella, campo, v, solo, noFiltro, ritorno);
    if (!ritorno.isValid())
        return true;
    return ritorno.toBool() || ritorno.toInt() == -1;
}

void AziAiutoDecod::segnalaErrore(const QString& testo)
{
    frmMsgCom::msgCom(testo, QStringLiteral("&Ok"));
}

// Runs one decoding. Database exceptions and other standard exceptions become a message and set
// *errore, leaving *trovato empty. The fields argument is then filled in every case, with empty
// texts when nothing was found or the query failed. Returns -1 when a record was found and 0
// otherwise.
int AziAiutoDecod::decodifica(const AiutoDati::Sorgente& s, const QString& codice,
                              const AiutoDati::Contesto& contesto, QVariant* pvCampi,
                              std::optional<AiutoDati::Record>* trovato, bool* errore)
{
    bool lista = false;
    const QStringList nomi = nomiCampi(pvCampi, &lista);
    *errore = false;
    trovato->reset();
    try {
        *trovato = s.Decodifica(codice, contesto, nomi);
    } catch (const ErroreDb& e) {
        *errore = true;
        segnalaErrore(QStringLiteral("Impossibile leggere l'archivio %1.\n%2").arg(s.chiave().tabella, e.descrizione()));
    } catch (const std::exception& e) {
        *errore = true;
        segnalaErrore(QStringLiteral("Impossibile leggere l'archivio %1.\n%2")
                          .arg(s.chiave().tabella, QString::fromUtf8(e.what())));
    }
    restituisciCampi(pvCampi, lista, *trovato ? (*trovato)->campi : QVariantList(), static_cast<int>(nomi.size()));
    return *trovato ? -1 : 0;
}

// Decodes the code control's text. When the code is found, the description and the normal colour
// are shown; when it is not found or the key is unknown, the Inesistente text and the error colour
// are shown. Returns -1 for a found or empty code and 0 otherwise; psExtra and piExtra are not
// read.
int AziAiutoDecod::DecodTab(const QString& psTabella, QWidget* pgCodice, QWidget* pgDescr, const QVariant& pvFiltro,
                            int piSoloDecod, const QString& psExtra, int piExtra, QVariant* pvCampi,
                            const QString& psCondizione)
{
    Q_UNUSED(psExtra);
    Q_UNUSED(piExtra);
    const QString codice = AiutoControlli::Testo(pgCodice);
    auto s = Sorgente(psTabella);
    bool lista = false;
    const int quanti = static_cast<int>(nomiCampi(pvCampi, &lista).size());
    if (codice.trimmed().isEmpty()) {
        // An empty code is valid: nothing to show.
        AiutoControlli::ImpostaTesto(pgDescr, QString());
        if (pgCodice)
            UtilGlob::ImpostaColoreSfondo(pgCodice, mParDecod.olColBackOk);
        restituisciCampi(pvCampi, lista, {}, quanti);
        return -1;
    }
    // A stop from ClsPrepDecod returns 0 and leaves the controls as they are. Only an unknown key
    // marks the code as wrong.
    if (!s || !preparaDecod(psTabella, s->chiave().codice.value(0), codice, piSoloDecod)) {
        if (!s)
            qWarning("Chiave di decodifica sconosciuta: %s", qPrintable(psTabella));
        restituisciCampi(pvCampi, lista, {}, quanti);
        if (!s) {
            AiutoControlli::ImpostaTesto(pgDescr, Inesistente);
            UtilGlob::ImpostaColoreSfondo(pgCodice, mColErrore);
        }
        return 0;
    }
    std::optional<AiutoDati::Record> r;
    bool errore = false;
    const int esito = decodifica(*s, codice, Contesto(s->chiave(), pvFiltro, psCondizione, pgCodice), pvCampi, &r,
                                 &errore);
    if (errore)
        return 0; // nothing marked: the code may well be right
    if (r) {
        AiutoControlli::ImpostaTesto(pgDescr, r->descrizione);
        if (pgCodice)
            UtilGlob::ImpostaColoreSfondo(pgCodice, mParDecod.olColBackOk);
    } else {
        AiutoControlli::ImpostaTesto(pgDescr, Inesistente);
        UtilGlob::ImpostaColoreSfondo(pgCodice, mColErrore);
    }
    return esito;
}

// Unlike DecodTab, returns 0 when a record is found, and -1 when it is not found, when the key is
// unknown or when the query failed. An empty code returns 0 with an empty description. No filter
// is passed, so only psCondizione restricts the record.
int AziAiutoDecod::DecodCampi(const QString& psTabella, const QString& psCampoChiave, const QVariant& pvCodice,
                              QString& psDescrizione, int piOpz1, int piTipo, const QString& psExtra, int piExtra,
                              QVariant* pvCampi, const QString& psCondizione)
{
    Q_UNUSED(piOpz1);
    Q_UNUSED(piTipo);
    Q_UNUSED(psExtra);
    Q_UNUSED(piExtra);
    const QString codice = testoDi(pvCodice);
    bool lista = false;
    const int quanti = static_cast<int>(nomiCampi(pvCampi, &lista).size());
    psDescrizione.clear();
    if (codice.trimmed().isEmpty()) {
        restituisciCampi(pvCampi, lista, {}, quanti);
        return 0;
    }
    auto s = Sorgente(psTabella, psCampoChiave);
    if (!s) {
        qWarning("Archivio di decodifica sconosciuto: %s", qPrintable(psTabella));
        restituisciCampi(pvCampi, lista, {}, quanti);
        return -1;
    }
    std::optional<AiutoDati::Record> r;
    bool errore = false;
    decodifica(*s, codice, Contesto(s->chiave(), QVariant(), psCondizione), pvCampi, &r, &errore);
    if (!r)
        return -1;
    psDescrizione = r->descrizione;
    return 0;
}

// The named field is put before the caller's names so that one query reads them all. Its value
// goes to psDestinazione (the description when psCampo is empty), and the rest go back to pvCampi.
// With psCampo "X" and fields {"Y"}, the query asks for {"X", "Y"} and the caller gets back the
// value of Y alone. Returns -1 for a found or empty code and 0 otherwise.
int AziAiutoDecod::DecodArt(const QString& psTabella, const QVariant& pvCodice, QString& psDestinazione,
                            const QVariant& pvFiltro, int piZero, int piFlag, int piTipo, const QString& psCampo,
                            int piExtra, QVariant* pvCampi, const QString& psCondizione)
{
    Q_UNUSED(piZero);
    Q_UNUSED(piFlag);
    Q_UNUSED(piTipo);
    Q_UNUSED(piExtra);
    const QString codice = testoDi(pvCodice);
    bool lista = false;
    const QStringList altri = nomiCampi(pvCampi, &lista);
    psDestinazione.clear();
    if (codice.trimmed().isEmpty()) {
        restituisciCampi(pvCampi, lista, {}, static_cast<int>(altri.size()));
        return -1;
    }
    auto s = Sorgente(psTabella);
    if (!s) {
        qWarning("Chiave di decodifica sconosciuta: %s", qPrintable(psTabella));
        restituisciCampi(pvCampi, lista, {}, static_cast<int>(altri.size()));
        return 0;
    }
    // The named field first, then the further ones.
    QVariant tutti = QVariant(QStringList{psCampo} + altri);
    std::optional<AiutoDati::Record> r;
    bool errore = false;
    decodifica(*s, codice, Contesto(s->chiave(), pvFiltro, psCondizione), &tutti, &r, &errore);
    // decodifica has replaced the names in tutti with their values, or with empty texts, one per
    // name, when nothing was found.
    const QVariantList valori = tutti.toList();
    if (r)
        psDestinazione = psCampo.trimmed().isEmpty() ? r->descrizione : testoDi(valori.value(0));
    restituisciCampi(pvCampi, lista, valori.mid(1), static_cast<int>(altri.size()));
    return r ? -1 : 0;
}

// Works like DecodArt, but the code is read from a control and the result is shown in pgDescr with
// the colours. psCampoMostra chooses the field shown instead of the description. Returns -1 for a
// found or empty code and 0 otherwise.
int AziAiutoDecod::DecodObj(const QString& psTabella, const QString& psCampoChiave, QWidget* pgCodice,
                            QWidget* pgDescr, int piOpz1, int piOpz2, int piTipo, const QString& psCampoMostra,
                            QVariant* pvCampi, const QVariant& pvOpz, const QString& psCondizione)
{
    Q_UNUSED(piOpz1);
    Q_UNUSED(piOpz2);
    Q_UNUSED(piTipo);
    Q_UNUSED(pvOpz);
    const QString codice = AiutoControlli::Testo(pgCodice);
    bool lista = false;
    const QStringList altri = nomiCampi(pvCampi, &lista);
    if (codice.trimmed().isEmpty()) {
        AiutoControlli::ImpostaTesto(pgDescr, QString());
        if (pgCodice)
            UtilGlob::ImpostaColoreSfondo(pgCodice, mParDecod.olColBackOk);
        restituisciCampi(pvCampi, lista, {}, static_cast<int>(altri.size()));
        return -1;
    }
    auto s = Sorgente(psTabella, psCampoChiave);
    if (!s) {
        qWarning("Archivio di decodifica sconosciuto: %s", qPrintable(psTabella));
        AiutoControlli::ImpostaTesto(pgDescr, Inesistente);
        UtilGlob::ImpostaColoreSfondo(pgCodice, mColErrore);
        restituisciCampi(pvCampi, lista, {}, static_cast<int>(altri.size()));
        return 0;
    }
    QVariant tutti = QVariant(QStringList{psCampoMostra} + altri);
    std::optional<AiutoDati::Record> r;
    bool errore = false;
    decodifica(*s, codice, Contesto(s->chiave(), QVariant(), psCondizione, pgCodice), &tutti, &r, &errore);
    const QVariantList valori = tutti.toList();
    // The fields go back before the error check, so even after a failed query the caller gets one
    // empty text per name.
    restituisciCampi(pvCampi, lista, valori.mid(1), static_cast<int>(altri.size()));
    // A failed query leaves the controls as they were.
    if (errore)
        return 0;
    if (r) {
        AiutoControlli::ImpostaTesto(pgDescr,
                                     psCampoMostra.trimmed().isEmpty() ? r->descrizione : testoDi(valori.value(0)));
        if (pgCodice)
            UtilGlob::ImpostaColoreSfondo(pgCodice, mParDecod.olColBackOk);
        return -1;
    }
    AiutoControlli::ImpostaTesto(pgDescr, Inesistente);
    UtilGlob::ImpostaColoreSfondo(pgCodice, mColErrore);
    return 0;
}

// Shows in the control the currency's latest rate dated on or before the reference date (today
// when the reference is not a valid date), formatted by the mask, and writes that rate's date into
// pvData. pvData starts at 1 January 100 and keeps that value when no rate is found. Returns -1
// only when a rate was shown.
int AziAiutoDecod::DecodControllo(const QString& psMoneta, const QVariant& pvRiferimento, QWidget* pgControllo,
                                  QVariant& pvData, const QString& psMaschera, int piOpz1, int piOpz2)
{
    Q_UNUSED(piOpz1);
    Q_UNUSED(piOpz2);
    pvData = QDate(100, 1, 1);
    const QString moneta = psMoneta.trimmed();
    if (moneta.isEmpty() || !mGestConn)
        return 0;
    QDate data = pvRiferimento.typeId() == QMetaType::QDate ? pvRiferimento.toDate()
                                                             : UtilGlob::ValData(testoDi(pvRiferimento));
    if (!data.isValid())
        data = QDate::currentDate();
    try {
        // Without a Cambi table there is no rate to read, so the method returns 0.
        if (!mGestConn->EsisteTabella(mNomeConn, QStringLiteral("Cambi")))
            return 0;
        QSqlQuery q = mGestConn->Esegui(mNomeConn,
                                        QStringLiteral("SELECT Cambio, Data FROM Cambi WHERE Moneta = ? AND Data <= ? "
                                                       "ORDER BY Data DESC LIMIT 1"),
                                        QVariantList{moneta, data}, QStringLiteral("Cambio della moneta"));
        if (!q.next())
            return 0;
        const double cambio = q.value(0).toDouble();
        const QDate quando = UtilGlob::ValData(q.value(1));
        AiutoControlli::ImpostaTesto(pgControllo, UtilGlob::Formatta(cambio, psMaschera));
        pvData = quando.isValid() ? quando : QDate(100, 1, 1);
        return -1;
    } catch (const ErroreDb& e) {
        segnalaErrore(QStringLiteral("Impossibile leggere il cambio della moneta %1.\n%2").arg(moneta, e.descrizione()));
    }
    return 0;
}

// ------------------------------------------------------------------ look-ups

QVariant AziAiutoDecod::ApriRicerca(const QString& psTabella, QWidget* pgCodice, QWidget* pgDescr, int piKeyCode,
                                    QWidget* pgAttiva, const QVariant& pvFiltro, int& piScelto, int piExtra,
                                    const QString& psCampi, const QString& psCondizione)
{
    Q_UNUSED(piExtra);
    // Opens the look-up window for the key and, on a choice, writes the chosen code back. piScelto
    // becomes -1 only on a choice. Returns the window's outcome, or Annullato for an unknown key.
    piScelto = 0;
    auto s = Sorgente(psTabella);
    if (!s) {
        qWarning("Chiave di ricerca sconosciuta: %s", qPrintable(psTabella));
        return frmAiuto::Annullato;
    }
    frmAiuto* f = FormAiuto();
    frmAiuto::Richiesta r;
    QString messaggio;
    QString mancante;
    // A missing table or column does not stop the look-up: the reason is shown as the window's
    // message.
    if (!s->Valida(&mancante))
        messaggio = mancante;

    // The caller's and the user's columns: the strict form, then known
    // columns of the key's tables only.
    QString elenco = psCampi;
    // Only the first comma-separated element is dropped, and only when the list does not begin
    // with a comma.
    if (!elenco.trimmed().startsWith(QLatin1Char(',')) && elenco.section(QLatin1Char(','), 0, 0).contains(QStringLiteral("^|")))
        elenco = elenco.section(QLatin1Char(','), 1); // a context for the article list, not columns
    const AiutoCampi::Esito campi = AiutoCampi::Analizza(elenco);
    QStringList rifiutate = campi.rifiutate;
    // Names that Analizza rejects and names that ColonneLista cannot find end up in one list,
    // which is reported after any Valida text.
    r.colonne = s->ColonneLista(campi.voci, &rifiutate);
    if (!rifiutate.isEmpty())
        messaggio = (messaggio.isEmpty() ? QString() : messaggio + QLatin1Char('\n'))
                    + AiutoCampi::MessaggioRifiuto(rifiutate);

    r.sorgente = s;
    r.contesto = Contesto(s->chiave(), pvFiltro, psCondizione, pgCodice);
    r.keyCode = piKeyCode;
    const QString typed = AiutoControlli::Testo(pgCodice);
    // For an account key the typed text loses its display form, so "01-02-123" is searched as
    // "0102123".
    r.testo = s->chiave().codiceConto ? UtilGlob::TogliFormato(typed, QStringLiteral("Conto")) : typed;
    if (!s->chiave().scriviScelta)
        r.testo.clear(); // the code box holds the article, not a code of this list
    r.messaggio = messaggio;
    r.attiva = pgAttiva;
    // Up to four NomeCol/DescCol parameter pairs give list columns new titles, keyed by the
    // lower-case column name. A pair missing either part is skipped.
    for (int i = 1; i <= 4; ++i) {
        const QString nome = mParDecod.ovLeggiPar(QStringLiteral("NomeCol%1").arg(i)).toString();
        const QString titolo = mParDecod.ovLeggiPar(QStringLiteral("DescCol%1").arg(i)).toString();
        if (!nome.isEmpty() && !titolo.isEmpty())
            r.titoli.insert(nome.toLower(), titolo);
    }

    const int esito = f->Esegui(r);
    if (esito == frmAiuto::Scelto) {
        piScelto = -1;
        // The choice is written back only for keys that allow it. The description is skipped when
        // it would go into the code control itself.
        if (s->chiave().scriviScelta) {
            AiutoControlli::ImpostaTesto(pgCodice, f->CodiceScelto());
            if (pgDescr && pgDescr != pgCodice)
                AiutoControlli::ImpostaTesto(pgDescr, f->DescrizioneScelta());
            UtilGlob::ImpostaColoreSfondo(pgCodice, mParDecod.olColBackOk);
        }
    }
    return esito;
}

QVariant AziAiutoDecod::CercaValore(const QString& psTabella, const QString& psCampoChiave, QVariant& pvCodice,
                                    QString& psTesto, int piKeyCode, const QString& psCampoRit, int piOpz1,
                                    int piOpz2, const QString& psTesto2, const QVariant& pvOpz1,
                                    const QVariant& pvOpz2, const QString& psCondizione)
{
    Q_UNUSED(piOpz1);
    Q_UNUSED(piOpz2);
    Q_UNUSED(psTesto2);
    Q_UNUSED(pvOpz1);
    Q_UNUSED(pvOpz2);
    // Works like ApriRicerca, but for a code held in pvCodice rather than in a control, and with
    // no filter, extra columns or titles. On a choice, pvCodice takes the code and psTesto takes
    // the description, or the value of psCampoRit when that is named.
    auto s = Sorgente(psTabella, psCampoChiave);
    if (!s) {
        qWarning("Archivio di ricerca sconosciuto: %s", qPrintable(titoloCodice(psTabella)));
        return frmAiuto::Annullato;
    }
    frmAiuto* f = FormAiuto();
    frmAiuto::Richiesta r;
    r.sorgente = s;
    r.contesto = Contesto(s->chiave(), QVariant(), psCondizione);
    r.keyCode = piKeyCode;
    r.testo = testoDi(pvCodice);
    QString mancante;
    if (!s->Valida(&mancante))
        r.messaggio = mancante;
    const int esito = f->Esegui(r);
    if (esito == frmAiuto::Scelto) {
        pvCodice = f->CodiceScelto();
        psTesto = psCampoRit.trimmed().isEmpty() ? f->DescrizioneScelta() : testoDi(f->RetVal(psCampoRit));
    }
    return esito;
}

void AziAiutoDecod::LanciaProgramma(const QString& psKeyPrim, const QString& psKeySec)
{
    // The two keys go out as two signals, the primary one first.
    emit LanciaKeyPrim(psKeyPrim);
    emit LanciaKeySec(psKeySec);
}
