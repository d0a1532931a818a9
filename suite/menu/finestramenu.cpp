/*
 * Implements the menu window on top of the ServerMenu it is given. Its buttons start or
 * re-activate the order program and send commands to every connected program. The server's signals
 * feed the activity log, pop up messages and bring the window back to the front. registra is the
 * single path to the log and, with traccia, to standard output with a MENU prefix. Closing is a
 * two-step handshake: the first close is refused while chiudiTutti asks the programs to end, and
 * only its callback, when no program refused, lets a second close through.
 */
#include "finestramenu.h"

#include "platform/menuserver.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cstdio>

FinestraMenu::FinestraMenu(ServerMenu& server, const DatiMenu::Percorsi& percorsi, const QString& programma,
                           bool traccia, QWidget* parent)
    : QMainWindow(parent), mServer(server), mPercorsi(percorsi), msProgramma(programma), mbTraccia(traccia)
{
    setWindowTitle(QStringLiteral("Velmaris - Menu"));
    auto* centrale = new QWidget(this);
    auto* colonna = new QVBoxLayout(centrale);

    mAzienda = new QLabel(centrale);
    QFont f = mAzienda->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    mAzienda->setFont(f);
    mUtente = new QLabel(centrale);
    colonna->addWidget(mAzienda);
    colonna->addWidget(mUtente);

    auto* schede = new QTabWidget(centrale);
    // Programs
    auto* programmi = new QWidget(schede);
    auto* colProgrammi = new QVBoxLayout(programmi);
    auto* ordini = new QPushButton(QStringLiteral("&Gestione Ordini Vendite"), programmi);
    connect(ordini, &QPushButton::clicked, this, [this]() { GestioneOrdini(); });
    auto* ordineChiave = new QPushButton(QStringLiteral("Apri un &ordine..."), programmi);
    // The typed text becomes the session key after trimming, for example "2026 1". Cancelling does
    // nothing. An empty answer still launches, and GestioneOrdini then generates an S key.
    connect(ordineChiave, &QPushButton::clicked, this, [this]() {
        bool ok = false;
        const QString chiave = QInputDialog::getText(this, QStringLiteral("Apri un ordine"),
                                                     QStringLiteral("Anno e numero dell'ordine (es. 2026 1)"),
                                                     QLineEdit::Normal, QString(), &ok);
        if (ok)
            GestioneOrdini(QStringLiteral("frmOrvTest"), chiave.trimmed());
    });
    mSolaLettura = new QCheckBox(QStringLiteral("Apri in sola &lettura"), programmi);
    auto* passa = new QPushButton(QStringLiteral("&Passa a..."), programmi);
    // Sent through Comando, so every connected program gets it and each reply is logged.
    connect(passa, &QPushButton::clicked, this, [this]() { Comando(QStringLiteral("preppassaa")); });
    colProgrammi->addWidget(ordini);
    colProgrammi->addWidget(ordineChiave);
    colProgrammi->addWidget(mSolaLettura);
    colProgrammi->addWidget(passa);
    colProgrammi->addStretch();
    schede->addTab(programmi, QStringLiteral("Programmi"));
    // Log
    mRegistro = new QListWidget(schede);
    schede->addTab(mRegistro, QStringLiteral("Attività"));
    // Configuration
    mConfigurazione = new QTableWidget(schede);
    mConfigurazione->setColumnCount(2);
    mConfigurazione->setHorizontalHeaderLabels({QStringLiteral("Chiave"), QStringLiteral("Valore")});
    mConfigurazione->horizontalHeader()->setStretchLastSection(true);
    // The table only shows values; it is filled by aggiornaConfigurazione.
    mConfigurazione->setEditTriggers(QAbstractItemView::NoEditTriggers);
    schede->addTab(mConfigurazione, QStringLiteral("Configurazione"));
    colonna->addWidget(schede);
    colonna->addWidget(new QLabel(QStringLiteral("Dati: ") + mPercorsi.cartella, centrale));
    setCentralWidget(centrale);
    resize(640, 480);

    // Company, user and configuration are read once here; nothing in this class refreshes them
    // when the server's values change later.
    mAzienda->setText(mServer.config(QStringLiteral("DescAzie")).toString());
    mUtente->setText(QStringLiteral("Utente: %1 (%2) - Data di lavoro: %3")
                         .arg(mServer.utente(), mServer.login(),
                              mServer.dataLavoro().toString(QStringLiteral("dd/MM/yyyy"))));
    aggiornaConfigurazione();

    // The session is looked up by number when the signal arrives, so the log shows the program
    // parameter, key and process id it connected with.
    connect(&mServer, &ServerMenu::sessioneConnessa, this, [this](int n) {
        const auto s = mServer.sessione(n);
        registra(QStringLiteral("Programma collegato: %1 %2 (processo %3)").arg(s.paramPrg, s.keySec).arg(s.pid));
    });
    connect(&mServer, &ServerMenu::sessioneChiusa, this,
            [this](int n) { registra(QStringLiteral("Programma scollegato (%1)").arg(n)); });
    connect(&mServer, &ServerMenu::chiamataRicevuta, this, [this](int n, const QString& op) {
        // Program calls are traced only with traccia. The flush makes each line visible at once to
        // a process reading the pipe.
        if (mbTraccia)
            std::printf("CHIAMATA %d %s\n", n, op.toUtf8().constData()), std::fflush(stdout);
    });
    connect(&mServer, &ServerMenu::messaggioRicevuto, this, [this](const QString& testo) {
        registra(QStringLiteral("Messaggio: ") + testo);
        // The box is non-modal and deletes itself when closed. The slot therefore returns at once
        // instead of waiting for Ok, and several messages can stay open together.
        auto* box = new QMessageBox(QMessageBox::Information, windowTitle(), testo, QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    });
    // The program hands control back: the window is shown, raised and activated, even if it was
    // hidden.
    connect(&mServer, &ServerMenu::mostraMenuRichiesto, this, [this]() {
        show();
        raise();
        activateWindow();
        registra(QStringLiteral("Il programma ha restituito il controllo al menu"));
    });
}

void FinestraMenu::registra(const QString& riga)
{
    // Each line is prefixed with the time of day, and the list scrolls to the newest line.
    mRegistro->addItem(QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss ")) + riga);
    mRegistro->scrollToBottom();
    if (mbTraccia) {
        std::printf("MENU %s\n", riga.toUtf8().constData());
        std::fflush(stdout);
    }
}

void FinestraMenu::aggiornaConfigurazione()
{
    // Rows are sized first so that setItem can fill each one; the table takes ownership of every
    // new item.
    const QStringList chiavi = mServer.chiaviConfig();
    mConfigurazione->setRowCount(static_cast<int>(chiavi.size()));
    for (int i = 0; i < chiavi.size(); ++i) {
        // Passwords are never shown, neither alone nor inside a connect string.
        const QString valore = mServer.configDaMostrare(chiavi[i]);
        mConfigurazione->setItem(i, 0, new QTableWidgetItem(chiavi[i]));
        mConfigurazione->setItem(i, 1, new QTableWidgetItem(valore));
    }
}

// Returns the number of a connected session whose program parameter is OrdVen, compared without
// regard to case. With several such sessions the last in the server's list wins. 0 means none, and
// GestioneOrdini reads it as "not running".
int FinestraMenu::sessioneOrdini() const
{
    int numero = 0;
    for (const auto& s : mServer.sessioni())
        if (s.connessa && s.paramPrg.compare(QLatin1String("OrdVen"), Qt::CaseInsensitive) == 0)
            numero = s.numero;
    return numero;
}

void FinestraMenu::GestioneOrdini(const QString& form, const QString& chiave)
{
    // An empty key is replaced by one built from a counter: the first call gives S1, the next S2.
    // The counter advances only for generated keys.
    const QString keySec = chiave.isEmpty() ? QStringLiteral("S%1").arg(++miChiave) : chiave;
    DatiLancio dati;
    // For example "/F:frmOrvTest", or "/F:frmOrvTest /RO" when the read-only box is ticked.
    dati.osParam = QStringLiteral("/F:") + form;
    if (mSolaLettura->isChecked())
        dati.osParam += QStringLiteral(" /RO");
    dati.osTipoForm = QStringLiteral("0");
    if (const int sessione = sessioneOrdini()) {
        // A running order program is re-activated with the new key and data instead of a second
        // one being started; the outcome is only logged.
        mServer.attiva(sessione, keySec, dati, [this](bool ok, const QVariant&) {
            registra(ok ? QStringLiteral("Gestione ordini riattivata")
                        : QStringLiteral("La gestione ordini non risponde"));
        });
        return;
    }
    // The executable is checked only before a launch, since re-activation does not need it; a
    // missing file shows a warning and starts nothing.
    if (!QFileInfo::exists(msProgramma)) {
        QMessageBox::warning(this, windowTitle(),
                             QStringLiteral("Programma non trovato:\n%1").arg(msProgramma));
        return;
    }
    ServerMenu::Lancio lancio;
    lancio.eseguibile = msProgramma;
    lancio.paramPrg = QStringLiteral("OrdVen");
    lancio.keySec = keySec;
    lancio.form = form;
    lancio.dati = dati;
    // lancia returns 0 when the process could not be started. The later connection is logged
    // separately by the sessioneConnessa handler.
    if (mServer.lancia(lancio) == 0)
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Impossibile avviare %1").arg(msProgramma));
    else
        registra(QStringLiteral("Avviata la gestione ordini (%1)").arg(keySec));
}

void FinestraMenu::Comando(const QString& comando, const QVariant& param)
{
    for (const auto& s : mServer.sessioni()) {
        if (!s.connessa)
            continue;
        // Each connected session gets the command with its own key. comando is captured by value
        // because the reply arrives after this method has returned. Each reply adds one log line,
        // or "nessuna risposta" when ok is false.
        mServer.inviaComando(s.numero, comando, s.keySec, param, [this, comando](bool ok, const QVariant& r) {
            registra(QStringLiteral("Comando %1: %2").arg(comando, ok ? r.toString() : QStringLiteral("nessuna risposta")));
        });
    }
}

void FinestraMenu::Chiudi()
{
    // Goes through close() so that this request takes the same path as the user's close,
    // closeEvent included.
    close();
}

void FinestraMenu::closeEvent(QCloseEvent* evento)
{
    if (mbChiusuraConcessa) {
        // What the programs wrote are run-time values: the menu's INI is
        // left as the user wrote it.
        evento->accept();
        return;
    }
    // The first close is always refused. mbInChiusura stops a further close, made while the answer
    // is pending, from asking the programs again.
    evento->ignore();
    if (mbInChiusura)
        return;
    mbInChiusura = true;
    registra(QStringLiteral("Chiusura del menu: richiesta di chiusura ai programmi"));
    // The callback runs later. With no refusals it grants the close and calls close() again, which
    // now reaches the accept branch. With refusals it clears mbInChiusura so that the user can try
    // again, and the window stays open.
    mServer.chiudiTutti([this](const QStringList& rifiuti) {
        mbInChiusura = false;
        if (rifiuti.isEmpty()) {
            mbChiusuraConcessa = true;
            registra(QStringLiteral("Programmi chiusi"));
            close();
            return;
        }
        registra(QStringLiteral("Chiusura rifiutata: ") + rifiuti.join(QStringLiteral(", ")));
        QMessageBox::information(this, windowTitle(),
                                 QStringLiteral("Un programma non si è chiuso (%1).\nIl menu resta aperto.")
                                     .arg(rifiuti.join(QStringLiteral(", "))));
    });
}
