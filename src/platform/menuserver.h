#pragma once
// The menu program's side of the menu protocol (see platform/menuclient.h
// for the protocol itself): it listens for the suite's programs, keeps the
// suite's configuration values, the user's personal parameters and the
// run-time values, starts programs with their switches and keeps their
// launch data, and sends them commands ("fine", "esiste", "attiva", ...).
//
// It is the heart of the stand-in menu program (suite/menu) and is also run
// in-process by tests, possibly in a thread of its own: the stored values
// and the records of what the programs asked are guarded by a mutex and may
// be read and set from any thread; the network side (commands, launches)
// runs in the thread the server lives in (the *Da* helpers post there).
//
// Configuration keys are compared without regard to case. A key never
// written answers the default the caller passes (the programs always pass an
// empty text). Personal parameters answer "§ç~$!^" when not set.
//
// Persistence: caricaIni/salvaIni read and write a small INI of the menu:
//   [Generale]        Utente, Login, Terminale, DataLavoro (yyyy-MM-dd), FileIni
//   [Configurazione]  key = value (the suite's configuration values)
//   [Personal.<Sez>]  key = value (personal parameters of section <Sez>)
//   [TastiCtrl]       key code = answer of the menu function "TastiCtrl"
//   [Programmi]       key = executable (programs the menu may start on request)
//   salvaIni never writes a password (a key holding "pwd" or "password").

#include "platform/menuclient.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class QLocalServer;

class ServerMenu : public QObject {
    Q_OBJECT
public:
    // A request of a program, as received (for the menu's log and the tests).
    struct Chiamata {
        int sessione = 0;
        QString op;
        QVariantList args;
    };
    // A window that announced itself for "passa a" (RegistraPassaA).
    struct PassaA {
        int sessione = 0;
        QString titolo, nomeForm, keySec;
    };
    // What the menu knows of one connected program.
    struct InfoSessione {
        int numero = 0;
        bool connessa = false;
        QString idMenu, paramPrg, keySec;
        qint64 pid = 0;
        DatiLancio lancio;
        QVariant codicePrg; // what the program registered with "AddSeg"
    };
    // A program start.
    struct Lancio {
        QString eseguibile;  // path of the program
        QString paramPrg;    // switch P before its first blank
        QString keySec;      // switch P after its first blank
        QString form;        // switch F
        QString fileIni;     // switch I (empty = not given)
        DatiLancio dati;     // the launch data the program will read
        QStringList ambiente; // extra environment variables "NAME=value"
        QString fileUscita;   // when given, the program's output and errors go to this file
    };

    explicit ServerMenu(QObject* parent = nullptr);
    ~ServerMenu() override;

    // Starts listening under the identifier (see MenuClient::NomeServer).
    // False when the identifier is invalid or already in use by a live menu.
    bool avvia(const QString& idMenu, QString* errore = nullptr);
    void ferma();
    QString idMenu() const;

    // --- stored values (any thread) ------------------------------------
    void impostaConfig(const QString& chiave, const QVariant& valore);
    QVariant config(const QString& chiave, const QVariant& predefinito = QString()) const;
    QStringList chiaviConfig() const;
    // The value as a person may see it: a password key shows "***" when set,
    // and a connect string shows "PWD=***" in place of its password.
    QString configDaMostrare(const QString& chiave) const;
    void impostaPersonale(const QString& sezione, const QString& chiave, const QString& valore);
    void togliPersonale(const QString& sezione, const QString& chiave);
    void impostaTastoCtrl(int codice, const QString& risposta);
    void impostaUtente(const QString& utente, const QString& login);
    void impostaTerminale(const QString& terminale);
    void impostaDataLavoro(QDate data);
    void impostaFileIni(const QString& percorso);
    QString fileIni() const;
    QString utente() const;
    QString login() const;
    QDate dataLavoro() const;
    void registraProgramma(const QString& chiave, const QString& eseguibile);
    // Run (in the server's thread) when a program reads "ChiediPwdSql": the
    // menu asks the user for the SQL user and password and stores them as
    // "SqlLogin" and "SqlPwd".
    void impostaRichiestaPwdSql(std::function<void(ServerMenu&)> richiesta) { mRichiestaPwdSql = std::move(richiesta); }
    QVariant valRun(const QString& nome) const;

    bool caricaIni(const QString& percorso, QString* errore = nullptr);
    bool salvaIni(const QString& percorso, QString* errore = nullptr) const;

    // --- records (any thread) ---------------------------------------------
    QList<Chiamata> chiamate() const;
    QList<Chiamata> chiamate(const QString& op) const;
    QStringList messaggi() const; // texts of "MsgBox"
    QList<PassaA> passaA() const;
    QList<InfoSessione> sessioni() const;
    InfoSessione sessione(int numero) const;
    void azzeraRegistri();

    // --- network side (the server's thread) ----------------------------------
    // Starts a program; returns the launch number (0 when the start failed at
    // once). The program's launch data are kept for its Connetti.
    int lancia(const Lancio& lancio);
    QProcess* processo(int numeroLancio) const;
    // Sends a command to a program; the callback gets (ok, reply).
    using RispostaComando = std::function<void(bool ok, const QVariant& risposta)>;
    void inviaComando(int sessione, const QString& comando, const QString& keySec, const QVariant& param,
                      RispostaComando risposta);
    // Re-activates a program for a new key ("attiva"): the fresh launch data
    // are given to it at its Attiva.
    void attiva(int sessione, const QString& keySec, const DatiLancio& dati, RispostaComando risposta);
    // Sends "fine" to every connected program. The callback gets the reasons
    // of the programs that refused (empty when all closed).
    void chiudiTutti(std::function<void(const QStringList& rifiuti)> fatto);

    // --- the same from another thread --------------------------------------
    // Posts the call to the server's thread and lets the calling thread's
    // events run until the reply comes or the time runs out. Use from a
    // thread other than the server's (the tests).
    struct Esito {
        bool ok = false;
        QVariant risposta;
    };
    Esito comandoDaAltroThread(int sessione, const QString& comando, const QString& keySec,
                               const QVariant& param, int timeoutMs = 15000);
    int lanciaDaAltroThread(const Lancio& lancio);

signals:
    void sessioneConnessa(int numero);
    void sessioneChiusa(int numero);
    void chiamataRicevuta(int sessione, const QString& op);
    void messaggioRicevuto(const QString& testo);
    void mostraMenuRichiesto();
    void programmaTerminato(int numeroLancio, int codiceUscita);

private slots:
    void nuovaConnessione();

private:
    struct Sessione;
    QJsonValue gestisci(Sessione* s, const QString& op, const QJsonArray& args);
    QJsonValue eseguiFunzione(Sessione* s, const QString& funzione, const QVariant& dati);
    void avviaProgrammaRichiesto(Sessione* s);
    Sessione* trova(int numero) const;
    static QString norm(const QString& chiave) { return chiave.toLower(); }

    QLocalServer* mServer = nullptr;
    QString msIdMenu;
    mutable QMutex mMutex; // guards everything below
    QHash<QString, QPair<QString, QVariant>> mConfig; // lower key -> (key, value)
    QHash<QString, QString> mPersonali;               // lower "personal.sez.§key" -> value
    QHash<int, QString> mTastiCtrl;
    QHash<QString, QString> mProgrammi;               // lower key -> executable
    QHash<QString, QVariant> mValRun;
    QHash<QString, int> mStatoAvvio;                  // lower program name -> 1 starting, 2 failed, 3 running
    int miAvviiInAttesa = 0;                          // start requests whose keys are not known yet
    QString msUtente = QStringLiteral("Utente"), msLogin = QStringLiteral("utente");
    QString msTerminale;
    QDate mDataLavoro;
    QString msFileIni;
    QList<Chiamata> mChiamate;
    QStringList mMessaggi;
    QList<PassaA> mPassaA;
    QList<Sessione*> mSessioni;
    int miUltimaSessione = 0;
    struct LancioInCorso {
        int numero;
        QString paramPrg, keySec;
        DatiLancio dati;
        QProcess* processo;
        bool agganciato = false;
    };
    QList<LancioInCorso> mLanci;
    int miUltimoLancio = 0;
    QHash<QString, DatiLancio> mAttivazioni; // keySec -> launch data of a pending "attiva"
    std::function<void(ServerMenu&)> mRichiestaPwdSql;
};
