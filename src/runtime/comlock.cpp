#include "runtime/comlock.h"

#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "platform/menuclient.h"
#include "runtime/stato.h"
#include "services/frmmsgcom.h"
#include "services/funvarie.h"

#include <QApplication>
#include <QDateTime>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTime>

namespace ComLock {

namespace {

const QString CrLf = QStringLiteral("\r\n");

bool uguali(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The moment written into Ora: whole seconds, so that the value reads back
// identical on every engine (a Jet date-time has no fractions either).
QDateTime adesso()
{
    const QDateTime ora = QDateTime::currentDateTime();
    const QTime t = ora.time();
    return QDateTime(ora.date(), QTime(t.hour(), t.minute(), t.second()));
}

// A text written as a text: an empty one is '' in the row, never Null, so
// that the row can be found again by it.
QString testo(const QString& s)
{
    return s.isNull() ? QStringLiteral("") : s;
}

// A plain failure of the lock module itself, reported like a database error.
ErroreDb erroreSenzaBlocco()
{
    return ErroreDb(ErroriDb::NessunRecordCorrente,
                    QStringLiteral("Il documento non risulta bloccato da questa postazione"));
}

} // namespace

QString UtilitySblocco(const QString& psGestione)
{
    const QString g = psGestione.toUpper();
    if (g == QLatin1String("M"))
        return QStringLiteral("Movimenti Interrotti");
    if (g == QLatin1String("D"))
        return QStringLiteral("DDT Interrotti");
    if (g == QLatin1String("F"))
        return QStringLiteral("Fatture Interrotte");
    if (g == QLatin1String("O"))
        return QStringLiteral("Ordini Vendita Interrotti");
    if (g == QLatin1String("A"))
        return QStringLiteral("Ordini Acquisto Interrotti");
    if (g == QLatin1String("P"))
        return QStringLiteral("Preventivi Interrotti");
    if (g == QLatin1String("E") || g == QLatin1String("0"))
        return QStringLiteral("Evasione Ddt in fattura: Interrotta");
    if (g == QLatin1String("1"))
        return QStringLiteral("Ripristino Ddt da stampa: Interrotto");
    if (g == QLatin1String("C"))
        return QStringLiteral("Prima Nota Interrotti");
    return QString();
}

QString TestoInUso(const QString& psDescr, int piAnno, long plNumReg, const QString& psUtente,
                   const QString& psGestione)
{
    return psDescr + QStringLiteral(" (anno: ") + QString::number(piAnno) + QStringLiteral(" - Num.: ") +
           QString::number(plNumReg) + QStringLiteral(") è in uso da:") + CrLf + psUtente + CrLf +
           QStringLiteral("Impossibile effettuare variazioni") + CrLf +
           QStringLiteral("Se nessuno lo sta usando sbloccare con l'utility: ") + CrLf + QStringLiteral("Gestione ") +
           UtilitySblocco(psGestione);
}

// ----------------------------------------------------------------- Terminale

// A lock row this terminal inserted: its key and what it wrote into Utente
// and Ora. Updates and deletes name all five, so they can only ever touch the
// row this terminal wrote, never one another terminal inserted after it.
struct Terminale::Riga {
    QString tipo;
    int anno = 0;
    long numReg = 0;
    QString utente;
    QDateTime ora;
};

// The entries of a handle, oldest first. An empty entry is the marker left by
// a call that took no lock.
struct Terminale::Maniglia {
    QString chiave;
    std::vector<std::optional<Riga>> pila;

    void spingi(std::optional<Riga> voce)
    {
        if (!pila.empty() && !pila.back())
            pila.back() = std::move(voce); // a marker only matters until the next call
        else
            pila.push_back(std::move(voce));
    }
};

Terminale::Terminale(GestConn* gestConn, QString nomeConnDati, QString nomeConnBlocchi,
                     std::function<QString()> utente)
    : mGestConn(gestConn)
    , msConnDati(std::move(nomeConnDati))
    , msConnBlocchi(std::move(nomeConnBlocchi))
    , mUtente(std::move(utente))
{
    if (msConnBlocchi.isEmpty())
        msConnBlocchi = msConnDati;
}

Terminale::~Terminale() = default;

Terminale::Maniglia& Terminale::maniglia(const QString& psManiglia)
{
    const QString k = psManiglia.toLower();
    auto it = mManiglie.find(k);
    if (it == mManiglie.end()) {
        auto m = std::make_unique<Maniglia>();
        m->chiave = QStringLiteral("Lock%1").arg(++miProgressivo);
        it = mManiglie.emplace(k, std::move(m)).first;
    }
    return *it->second;
}

const Terminale::Maniglia* Terminale::trovaManiglia(const QString& psManiglia) const
{
    const auto it = mManiglie.find(psManiglia.toLower());
    return it == mManiglie.end() ? nullptr : it->second.get();
}

bool Terminale::BloccoAttivo(const QString& psManiglia) const
{
    const Maniglia* m = trovaManiglia(psManiglia);
    return m && !m->pila.empty() && m->pila.back().has_value();
}

QString Terminale::ChiaveManiglia(const QString& psManiglia) const
{
    const Maniglia* m = trovaManiglia(psManiglia);
    return (m && !m->pila.empty()) ? m->chiave : QString();
}

int Terminale::NumBlocchi() const
{
    int n = 0;
    for (const auto& [nome, m] : mManiglie)
        for (const auto& voce : m->pila)
            n += voce.has_value() ? 1 : 0;
    return n;
}

GestConn& Terminale::gc() const
{
    if (!mGestConn)
        throw ErroreDb(ErroriDb::OggettoNonValido, QStringLiteral("Connessione al database dell'azienda chiusa"));
    return *mGestConn;
}

QString Terminale::connAttiva() const
{
    // A database file admits one writer at a time: while this program's own
    // company connection is inside a transaction, a second connection would
    // wait for it (and time out); the lock statements join that transaction,
    // reads included, so that they see the locks written in it.
    if (msConnBlocchi != msConnDati && gc().Aperta(msConnDati) &&
        gc().MotoreConn(msConnDati) == Motore::Sqlite && gc().LivelloTrans(msConnDati) > 0)
        return msConnDati;
    return msConnBlocchi;
}

int Terminale::BloccaRecord(const QString& psStato, const QString& psTipoDoc, int piAnno, long plNumReg,
                            bool pbBlocca, bool pbMessaggi, const QString& psManiglia, const QString& psDescr,
                            QString* psUtente, QString* psGestione, QString* psVarie, const QString& psPadreTipo,
                            int piPadreAnno, long plPadreNumReg, QString* psStatoTitolare, int piSoloVerifica,
                            int piStessoUtente)
{
    if (psUtente)
        psUtente->clear();
    if (psVarie)
        psVarie->clear();
    if (psStatoTitolare)
        psStatoTitolare->clear();

    Maniglia& m = maniglia(psManiglia.isEmpty() ? ManigliaStandard : psManiglia);
    const bool cerca = pbBlocca || piSoloVerifica != 0;
    int risultato = InUso;
    std::optional<Riga> presa; // the row this call inserted, if any
    int propria = -1;          // the handle's entry whose row this call found, if any

    // The entry of the handle that holds the row of this document, when the
    // row is still the one this terminal wrote; -1 otherwise.
    const auto trovaPropria = [&]() {
        for (int i = static_cast<int>(m.pila.size()) - 1; i >= 0; --i) {
            const std::optional<Riga>& voce = m.pila[static_cast<std::size_t>(i)];
            if (!voce || voce->anno != piAnno || voce->numReg != plNumReg || !uguali(voce->tipo, psTipoDoc))
                continue;
            const QVariant n = gc().LeggiValore(
                connAttiva(),
                QStringLiteral("Select Count(*) from LockGest"
                               " Where Tipo = ? AND Anno = ? AND NumReg = ? AND Utente = ? AND Ora = ?"),
                {voce->tipo, voce->anno, qlonglong(voce->numReg), voce->utente, voce->ora});
            return n.toLongLong() > 0 ? i : -1;
        }
        return -1;
    };

    // Reads the lock row of the document into the out arguments; false when
    // there is none.
    const auto leggiTitolare = [&]() {
        QSqlQuery q = gc().Esegui(
            connAttiva(),
            QStringLiteral("Select Utente, Varie, Stato, Gestione from LockGest"
                           " Where Tipo = ? AND Anno = ? AND NumReg = ?"),
            {psTipoDoc, piAnno, qlonglong(plNumReg)}, QStringLiteral("Lettura del blocco del documento"));
        if (!q.next())
            return false;
        if (psUtente)
            *psUtente = q.value(0).toString();
        if (psVarie)
            *psVarie = q.value(1).toString();
        if (psStatoTitolare)
            *psStatoTitolare = q.value(2).toString();
        if (psGestione)
            *psGestione = q.value(3).toString();
        return true;
    };
    const auto mostraInUso = [&]() {
        if (!pbMessaggi)
            return;
        frmMsgCom::msgCom(TestoInUso(psDescr, piAnno, plNumReg, psUtente ? *psUtente : QString(),
                                     psGestione ? *psGestione : QString()),
                          QStringLiteral("&Ok"), std::nullopt, std::nullopt, std::nullopt, 80, false, 600,
                          std::nullopt, 1);
    };

    // The out arguments are needed for the message even when the caller
    // gives none.
    QString utenteLocale, gestioneLocale, varieLocale, statoLocale;
    if (!psUtente)
        psUtente = &utenteLocale;
    if (!psVarie)
        psVarie = &varieLocale;
    if (!psStatoTitolare)
        psStatoTitolare = &statoLocale;
    const QString gestioneNuova = psGestione ? *psGestione : psTipoDoc;
    if (!psGestione) {
        gestioneLocale = gestioneNuova;
        psGestione = &gestioneLocale;
    }

    try {
        if (!cerca) {
            // Step-code mode: the newest lock of the handle, only when this
            // terminal holds it.
            if (m.pila.empty() || !m.pila.back())
                throw erroreSenzaBlocco();
            const Riga& r = *m.pila.back();
            const int toccate = gc().EseguiSqlPar(
                connAttiva(),
                QStringLiteral("Update LockGest Set Stato = ?"
                               " Where Tipo = ? AND Anno = ? AND NumReg = ? AND Utente = ? AND Ora = ?"),
                {testo(psStato), r.tipo, r.anno, qlonglong(r.numReg), r.utente, r.ora});
            if (toccate == 0)
                throw erroreSenzaBlocco(); // the row was removed from outside
            risultato = Bloccato;
        } else if (leggiTitolare()) {
            // The document is locked already. When the row is this
            // terminal's own lock, the handle stays on it: the release that
            // follows releases it, as the caller means.
            try {
                propria = trovaPropria();
            } catch (const ErroreDb&) {
                propria = -1;
            }
            if (piSoloVerifica != 0)
                risultato = Bloccato; // checking only: a lock row exists
            else if (piStessoUtente > 0 && uguali(psUtente->trimmed(), (mUtente ? mUtente() : QString()).trimmed()))
                risultato = StessoUtente;
            else {
                risultato = InUso;
                mostraInUso();
            }
        } else if (piSoloVerifica == -1) {
            risultato = NessunaRigaBlocco;
        } else {
            Riga r;
            r.tipo = psTipoDoc;
            r.anno = piAnno;
            r.numReg = plNumReg;
            r.utente = testo(mUtente ? mUtente() : QString());
            r.ora = adesso();
            try {
                gc().EseguiSqlPar(
                    connAttiva(),
                    QStringLiteral("Insert into LockGest (Tipo, Anno, NumReg, Utente, Stato, Ora, Gestione, Varie,"
                                   " PadreTipo, PadreAnno, PadreNumReg) Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {r.tipo, r.anno, qlonglong(r.numReg), r.utente, testo(psStato), r.ora, testo(gestioneNuova),
                     testo(QString()), testo(psPadreTipo), piPadreAnno, qlonglong(plPadreNumReg)});
                presa = r;
                risultato = Bloccato;
            } catch (const ErroreDb& e) {
                if (e.numero() != ErroriDb::ChiaveDuplicata)
                    throw;
                // Another terminal inserted the same lock between the search
                // and the insert: it holds the document. Name it when its row
                // can be read.
                risultato = RigaRifiutata;
                bool trovato = false;
                try {
                    trovato = leggiTitolare();
                } catch (const ErroreDb&) {
                    trovato = false;
                }
                if (trovato)
                    mostraInUso();
                else if (pbMessaggi)
                    QMessageBox::critical(FunVarie::FinestraAttiva(), QApplication::applicationDisplayName(),
                                          psDescr + QStringLiteral(" è in uso") + CrLf +
                                              QStringLiteral("Impossibile effettuare variazioni"));
            }
        }
    } catch (const ErroreDb& e) {
        risultato = ErroreBlocco;
        if (pbMessaggi)
            FunVarie::MsgErrore(e.descrizione(), e.numero());
    } catch (const std::exception& e) {
        risultato = ErroreBlocco;
        if (pbMessaggi)
            FunVarie::MsgErrore(QString::fromUtf8(e.what()), ErroriDb::Generico);
    }

    // Record on the handle what this call did. In step-code mode the handle
    // is unchanged.
    if (cerca && propria >= 0) {
        if (!m.pila.back())
            m.pila.pop_back(); // the marker of an earlier call (never the entry found)
        std::optional<Riga> voce = std::move(m.pila[static_cast<std::size_t>(propria)]);
        m.pila.erase(m.pila.begin() + propria);
        m.pila.push_back(std::move(voce));
    } else if (cerca)
        m.spingi(presa);
    else if (m.pila.empty())
        mManiglie.erase((psManiglia.isEmpty() ? ManigliaStandard : psManiglia).toLower());
    return risultato;
}

void Terminale::SbloccaRecord(const QString& psManiglia, bool pbChiudi)
{
    const QString nome = psManiglia.isEmpty() ? ManigliaStandard : psManiglia;
    const auto it = mManiglie.find(nome.toLower());
    if (it == mManiglie.end())
        return;
    Maniglia& m = *it->second;
    if (!m.pila.empty()) {
        if (const std::optional<Riga>& voce = m.pila.back()) {
            try {
                gc().EseguiSqlPar(
                    connAttiva(),
                    QStringLiteral("Delete from LockGest"
                                   " Where Tipo = ? AND Anno = ? AND NumReg = ? AND Utente = ? AND Ora = ?"),
                    {voce->tipo, voce->anno, qlonglong(voce->numReg), voce->utente, voce->ora});
            } catch (const std::exception&) {
                // Releasing never fails for the caller; a row left behind is
                // what the suite's recovery utility is for.
            }
        }
        if (pbChiudi)
            m.pila.pop_back();
        else
            m.pila.back().reset(); // the handle stays, pointing at no lock
    }
    if (m.pila.empty())
        mManiglie.erase(it);
}

// ------------------------------------------------------------ the program's

namespace {

struct StatoProcesso {
    std::unique_ptr<Terminale> terminale;
    bool connPropria = false; // the lock connection was opened here
    bool impostata = false;   // set up by ImpostaConnessioni, not from the module state
};

StatoProcesso& processo()
{
    static StatoProcesso s;
    return s;
}

QString utenteDelMenu()
{
    if (gfUtenteCorrente)
        return gfUtenteCorrente();
    if (mainPakrel::ggMenuClient)
        return mainPakrel::ggMenuClient->Utente();
    throw ErroreMenu(ErroreMenu::MenuNonDisponibile, QStringLiteral("Il menu non è collegato"));
}

// A second connection on the database of an open connection, set up the same
// way (the engine's settings for many terminals, the wait for held rows).
QString apriGemella(GestConn& g, const QString& nomeConn)
{
    const QSqlDatabase db = g.DbDao(nomeConn);
    if (!db.isValid())
        throw ErroreDb(ErroriDb::OggettoNonValido, QStringLiteral("Connessione %1 non aperta").arg(nomeConn));
    const QString gemella = g.MotoreConn(nomeConn) == Motore::Sqlite
                                ? g.CreaConnSqlite(db.databaseName())
                                : g.ApriConn(QStringLiteral("ODBC;") + db.databaseName());
    const QVariant attesa = g.LeggiPar(nomeConn + QStringLiteral(":AttesaBlocco"));
    if (!attesa.toString().isEmpty())
        g.ScriviPar(gemella + QStringLiteral(":AttesaBlocco"), GestConn::TipoParametro, attesa);
    return gemella;
}

void aggiornaChiaveStandard()
{
    const StatoProcesso& s = processo();
    gsKeyLock = s.terminale ? s.terminale->ChiaveManiglia(ManigliaStandard) : QString();
}

} // namespace

namespace {

void costruisci(GestConn* gestConn, const QString& nomeConnDati, const QString& nomeConnBlocchi)
{
    Chiudi();
    StatoProcesso& s = processo();
    QString blocchi = nomeConnBlocchi;
    if (blocchi.isEmpty() && gestConn) {
        blocchi = apriGemella(*gestConn, nomeConnDati);
        s.connPropria = true;
    }
    s.terminale = std::make_unique<Terminale>(gestConn, nomeConnDati, blocchi, utenteDelMenu);
    aggiornaChiaveStandard();
}

} // namespace

void ImpostaConnessioni(GestConn* gestConn, const QString& nomeConnDati, const QString& nomeConnBlocchi)
{
    costruisci(gestConn, nomeConnDati, nomeConnBlocchi);
    processo().impostata = true;
}

Terminale& Processo()
{
    StatoProcesso& s = processo();
    // A terminal set up explicitly stays while its connection manager lives;
    // otherwise the terminal follows the company connection of the module
    // state (a reopened company database gets a terminal of its own).
    const bool valida = s.terminale && s.terminale->gestConn() &&
                        (s.impostata || (s.terminale->gestConn() == mainPakrel::ggConnessione &&
                                         uguali(s.terminale->NomeConnDati(), mainPakrel::gsNomeConn)));
    if (!valida) {
        if (!mainPakrel::ggConnessione)
            throw ErroreDb(ErroriDb::OggettoNonValido, QStringLiteral("Database dell'azienda non aperto"));
        costruisci(mainPakrel::ggConnessione, mainPakrel::gsNomeConn, QString());
    }
    return *s.terminale;
}

void Chiudi()
{
    StatoProcesso& s = processo();
    if (s.terminale && s.connPropria) {
        try {
            GestConn* g = s.terminale->gestConn();
            const QString nome = s.terminale->NomeConnBlocchi();
            if (g && nome != s.terminale->NomeConnDati() && g->Aperta(nome))
                g->ChiudiConn(nome);
        } catch (const std::exception&) {
        }
    }
    s.terminale.reset();
    s.connPropria = false;
    s.impostata = false;
    gsKeyLock.clear();
}

int BloccaRecord(const QString& psStato, const QString& psTipoDoc, int piAnno, long plNumReg, bool pbBlocca,
                 bool pbMessaggi, const QString& psManiglia, const QString& psDescr, QString* psUtente,
                 QString* psGestione, QString* psVarie, const QString& psPadreTipo, int piPadreAnno,
                 long plPadreNumReg, QString* psStatoTitolare, int piSoloVerifica, int piStessoUtente)
{
    Terminale* t = nullptr;
    try {
        t = &Processo();
    } catch (const std::exception& e) {
        if (psUtente)
            psUtente->clear();
        if (psVarie)
            psVarie->clear();
        if (psStatoTitolare)
            psStatoTitolare->clear();
        if (pbMessaggi) {
            const auto* edb = dynamic_cast<const ErroreDb*>(&e);
            FunVarie::MsgErrore(edb ? edb->descrizione() : QString::fromUtf8(e.what()),
                                edb ? edb->numero() : ErroriDb::Generico);
        }
        return ErroreBlocco;
    }
    const int r = t->BloccaRecord(psStato, psTipoDoc, piAnno, plNumReg, pbBlocca, pbMessaggi, psManiglia, psDescr,
                                  psUtente, psGestione, psVarie, psPadreTipo, piPadreAnno, plPadreNumReg,
                                  psStatoTitolare, piSoloVerifica, piStessoUtente);
    aggiornaChiaveStandard();
    return r;
}

void SbloccaRecord(bool pbChiudi)
{
    SbloccaRecord(ManigliaStandard, pbChiudi);
}

void SbloccaRecord(const QString& psManiglia, bool pbChiudi)
{
    StatoProcesso& s = processo();
    if (s.terminale)
        s.terminale->SbloccaRecord(psManiglia, pbChiudi);
    aggiornaChiaveStandard();
}

void SbloccaRecord(const char* psManiglia, bool pbChiudi)
{
    SbloccaRecord(QString::fromUtf8(psManiglia), pbChiudi);
}

bool BloccoAttivo(const QString& psManiglia)
{
    const StatoProcesso& s = processo();
    return s.terminale && s.terminale->BloccoAttivo(psManiglia);
}

} // namespace ComLock
