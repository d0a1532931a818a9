#pragma once
// ComLock: document locks between terminals.
//
// A document being changed in several steps (an order whose lines are in the
// working tables, its expenses, its stock commitments) is protected by one row
// of the suite's table LockGest, keyed by (Tipo, Anno, NumReg). The row exists
// while one terminal holds the document; a second terminal is refused with the
// holder's name. Stato records how far the holder's operation has come, so
// that the suite's recovery utility can finish an interrupted one.
//
// How locks are kept safe with many terminals:
//   - Locks are written on a connection of their own (a second connection on
//     the company database that never opens a transaction), so every other
//     terminal sees a lock the moment it is taken, and rolling back a save does
//     not silently drop the lock that protects it. On a database file (SQLite)
//     only one connection may write at a time: while the program's own company
//     connection has a transaction open, the lock statements run on that
//     connection instead, inside its transaction, rather than waiting for it.
//   - The unique key (Tipo, Anno, NumReg) of LockGest decides between two
//     terminals that both found no row: the second insert is refused as a
//     duplicate key (result 2), and that terminal is told who holds the lock.
//   - A lock belongs to the terminal that took it. A terminal remembers the
//     rows it inserted (key, user and the moment written in Ora) and only ever
//     updates or deletes those, by key: a refused lock never leaves the
//     terminal "pointing at" another terminal's row, so releasing after a
//     refusal deletes nothing.
//   - A handle keeps the locks taken under it as a stack: a lock taken while
//     another is held stacks on it (the first one is not forgotten), step codes
//     go to the newest, and SbloccaRecord releases the newest, after which the
//     handle points again at the one held before. A call that takes no lock
//     (refused, failed, check only) leaves a marker on the handle so that the
//     SbloccaRecord that follows it releases nothing, except when the row it
//     found is a lock this terminal holds under the same handle (the same
//     document locked again before its release): the handle then points at
//     that lock, and the release that follows releases it.
//
// Every caller of the program passes the handle "Standard": the module keeps
// it, and ComLock::gsKeyLock holds its key while anything is on it (empty
// otherwise). Any other handle text names a handle of the caller's own.

#include "platform/gestconn.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace ComLock {

inline const QString ManigliaStandard = QStringLiteral("Standard");

// The key of the handle "Standard" while anything is on it (a lock, or the
// marker of a refused call not yet released); empty otherwise.
inline QString gsKeyLock;

// Results of BloccaRecord.
enum Esito : int {
    Bloccato = 0,        // the lock was taken, or the step code written, or (check only) a lock row exists
    InUso = 1,           // the document is locked (by another terminal, or by the same user elsewhere)
    RigaRifiutata = 2,   // the lock row was refused as a duplicate key: another terminal took it meanwhile
    ErroreBlocco = 3,    // any other error
    NessunaRigaBlocco = 4, // check only: no lock row
    StessoUtente = 5,    // the same user holds it and re-entry was allowed
};

// The name of the suite utility that removes locks left behind, by the
// holder's management code ("O" -> "Ordini Vendita Interrotti"); empty for a
// code the suite does not know.
QString UtilitySblocco(const QString& psGestione);

// The message shown to a refused terminal.
QString TestoInUso(const QString& psDescr, int piAnno, long plNumReg, const QString& psUtente,
                   const QString& psGestione);

// The locks of one terminal: the connection they are written on, the current
// user, and the handles with what they hold. The program has one (Processo());
// tests build several to play several terminals in one process.
class Terminale {
public:
    // gestConn and nomeConnDati: the company connection. nomeConnBlocchi: the
    // connection locks are written on (empty = the company connection itself).
    // utente: the current user, read at every lock taken.
    Terminale(GestConn* gestConn, QString nomeConnDati, QString nomeConnBlocchi,
              std::function<QString()> utente);
    ~Terminale();
    Terminale(const Terminale&) = delete;
    Terminale& operator=(const Terminale&) = delete;

    // See ComLock::BloccaRecord.
    int BloccaRecord(const QString& psStato, const QString& psTipoDoc, int piAnno, long plNumReg, bool pbBlocca,
                     bool pbMessaggi, const QString& psManiglia, const QString& psDescr, QString* psUtente = nullptr,
                     QString* psGestione = nullptr, QString* psVarie = nullptr,
                     const QString& psPadreTipo = QString(), int piPadreAnno = 0, long plPadreNumReg = 0,
                     QString* psStatoTitolare = nullptr, int piSoloVerifica = 0, int piStessoUtente = 0);
    // See ComLock::SbloccaRecord.
    void SbloccaRecord(const QString& psManiglia, bool pbChiudi);

    // True when the handle's newest entry is a lock this terminal holds.
    bool BloccoAttivo(const QString& psManiglia) const;
    // The key of a handle while anything is on it; empty otherwise.
    QString ChiaveManiglia(const QString& psManiglia) const;
    // Number of lock rows this terminal holds, over all its handles.
    int NumBlocchi() const;

    // The connection manager; null once it has been destroyed.
    GestConn* gestConn() const { return mGestConn.data(); }
    const QString& NomeConnDati() const { return msConnDati; }
    const QString& NomeConnBlocchi() const { return msConnBlocchi; }

private:
    struct Riga;     // identity of a lock row this terminal inserted
    struct Maniglia; // what one handle holds
    Maniglia& maniglia(const QString& psManiglia);
    const Maniglia* trovaManiglia(const QString& psManiglia) const;
    QString connAttiva() const;

    GestConn& gc() const; // raises ErroreDb when the manager is gone
    QPointer<GestConn> mGestConn;
    QString msConnDati;
    QString msConnBlocchi;
    std::function<QString()> mUtente;
    std::map<QString, std::unique_ptr<Maniglia>> mManiglie; // by lower-case handle text
    int miProgressivo = 0;
};

// Takes a document lock or writes its step code.
//   psStato        the step code written into Stato ("0", "I", "S", ...)
//   psTipoDoc      document kind (Tipo), year (Anno), number (NumReg)
//   pbBlocca       true: take the lock; false: only write the step code into
//                  the lock held under the handle (kind, year, number unused)
//   pbMessaggi     tell the user when the lock is refused or fails
//   psManiglia     "Standard" (the module's handle) or a handle of the caller
//   psDescr        the words naming the document in messages ("l'Ordine")
//   psUtente       out: the holder's user when refused (cleared on entry)
//   psGestione     in: management code written into a new row (null = the
//                  document kind); out: the holder's code when refused
//   psVarie        out: the holder's further data (cleared on entry)
//   psPadre...     parent document written into a new row
//   psStatoTitolare out: the holder's step code (cleared on entry)
//   piSoloVerifica non-zero: look for the lock row even in step-code mode;
//                  -1: only look (0 = a row exists, 4 = none), never add one
//   piStessoUtente above 0: the holder's own user may come in again (5)
// Returns an Esito; callers go on only with 0.
int BloccaRecord(const QString& psStato, const QString& psTipoDoc, int piAnno, long plNumReg, bool pbBlocca,
                 bool pbMessaggi, const QString& psManiglia, const QString& psDescr, QString* psUtente = nullptr,
                 QString* psGestione = nullptr, QString* psVarie = nullptr, const QString& psPadreTipo = QString(),
                 int piPadreAnno = 0, long plPadreNumReg = 0, QString* psStatoTitolare = nullptr,
                 int piSoloVerifica = 0, int piStessoUtente = 0);

// Releases the newest lock of the handle "Standard" (of psManiglia): deletes
// its row when this terminal inserted it, and with pbChiudi takes it off the
// handle. Errors are ignored; nothing is shown.
void SbloccaRecord(bool pbChiudi = true);
void SbloccaRecord(const QString& psManiglia, bool pbChiudi = true);
// A handle written as a literal ("MiaManiglia") names that handle: without
// this form the text would be taken as the close flag of the "Standard" one.
void SbloccaRecord(const char* psManiglia, bool pbChiudi = true);

// True when the handle's newest entry is a lock held by this program.
bool BloccoAttivo(const QString& psManiglia = ManigliaStandard);

// The program's terminal. Built on first use on the company connection
// (mainPakrel::ggConnessione, mainPakrel::gsNomeConn), with a second
// connection of its own on the same database for the locks, and the menu
// client's current user; built again when the company connection changes.
// Raises ErroreDb when no company database is open.
Terminale& Processo();
// Sets up the program's terminal on given connections (tests, tools); it
// stays until Chiudi or until that connection manager is destroyed. An empty
// nomeConnBlocchi opens a lock connection on the database of nomeConnDati.
void ImpostaConnessioni(GestConn* gestConn, const QString& nomeConnDati, const QString& nomeConnBlocchi = QString());
// Forgets the program's terminal (closing the lock connection it opened);
// the lock rows it holds stay in the table. For shutdown and tests.
void Chiudi();

// The current user as written into new lock rows. When not set, the menu
// client's current user (mainPakrel::ggMenuClient->Utente()).
inline std::function<QString()> gfUtenteCorrente;

} // namespace ComLock
