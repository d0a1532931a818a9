/*
 * Runs the modal look-up window: a caller hands Esegui a request (data source, extra columns,
 * search text, key code), and the window builds an AiutoModello over that source. It shows the
 * model's rows page by page in the dbgAiuto grid, and re-runs the search on each keystroke of
 * txtCerca. The model reads rows from AiutoDati::Sorgente in pages as the view scrolls and maps
 * each row's code, description and extra fields onto the visible columns. Choosing a row copies
 * its values, code, description, source and context into the window, and RetVal later answers
 * fields from them. One instance serves repeated look-ups, so Esegui refuses to start while
 * another run is still in exec.
 */
#include "services/frmaiuto.h"

#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "platform/utilglob.h"
#include "platform/utilglob_ui.h"
#include "services/windll.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

using AiutoDati::Ricerca;

// ------------------------------------------------------------------ model

AiutoModello::AiutoModello(AiutoDati::Sorgente sorgente, QList<AiutoDati::Colonna> colonne,
                           AiutoDati::Contesto contesto, QObject* padre)
    : QAbstractTableModel(padre), mSorgente(std::move(sorgente)), mColonne(std::move(colonne)),
      mContesto(std::move(contesto))
{
    // Each row from Sorgente::Pagina holds the code fields, then the description fields, then one
    // value per entry of mColonne, in that order; nCod and nDes are the sizes of the first two
    // blocks.
    const auto& chiave = mSorgente.chiave();
    const int nCod = chiave.codice.size();
    const int nDes = chiave.descrizione.size();
    // Code, the columns asked to come first, description, the others.
    mViste << ColonnaVista{QStringLiteral("Codice"), QStringLiteral("Codice"), -1, chiave.codiceConto ? 11 : 12,
                           QString()};
    // Visible column order is code, columns marked prima, description, then the remaining columns.
    // Indice -1 and -2 mark the computed code and description; any other index is the position in
    // the row, e.g. with one code and one description field, mColonne[0] sits at index 2.
    for (int i = 0; i < mColonne.size(); ++i)
        if (mColonne[i].prima)
            mViste << ColonnaVista{mColonne[i].nome, mColonne[i].titolo, nCod + nDes + i, mColonne[i].larghezza,
                                   mColonne[i].formato};
    mViste << ColonnaVista{QStringLiteral("Descrizione"),
                           chiave.codiceConto ? QStringLiteral("Ragione sociale") : QStringLiteral("Descrizione"),
                           -2, 36, QString()};
    // Non-first columns whose name starts with "§" stay hidden; Esegui adds its image column under
    // such a name, so it is read but not shown.
    for (int i = 0; i < mColonne.size(); ++i)
        if (!mColonne[i].prima && !mColonne[i].nome.startsWith(QStringLiteral("§")))
            mViste << ColonnaVista{mColonne[i].nome, mColonne[i].titolo, nCod + nDes + i, mColonne[i].larghezza,
                                   mColonne[i].formato};
}

void AiutoModello::Cerca(Ricerca ricerca, int numeroColonna, const QString& testo)
{
    // The reset brackets the whole change, so the view never sees cleared rows mixed with old
    // search settings; clearing mRighe before leggi makes the first page start at offset 0.
    beginResetModel();
    mRicerca = ricerca;
    miNumeroColonna = numeroColonna;
    msTesto = testo;
    mRighe.clear();
    mbFinito = false;
    miPagine = 0;
    msErrore.clear();
    mRighe = leggi();
    endResetModel();
}

QList<QVariantList> AiutoModello::leggi()
{
    try {
        // The offset of the next page is the number of rows already held, so fetchMore continues
        // exactly after the last row read.
        const QList<QVariantList> pagina =
            mSorgente.Pagina(mColonne, mRicerca, miNumeroColonna, msTesto, mContesto, mRighe.size(), RighePagina);
        ++miPagine;
        // A page shorter than RighePagina means the source has no more rows; canFetchMore then
        // returns false and no further reads happen.
        mbFinito = pagina.size() < RighePagina;
        return pagina;
    } catch (const ErroreDb& e) {
        msErrore = e.descrizione();
    } catch (const std::exception& e) {
        msErrore = QString::fromUtf8(e.what());
    }
    // On a failed read the error text is kept for mostraErrore, and paging stops, so a broken
    // source is not queried again on every scroll.
    mbFinito = true;
    return {};
}

int AiutoModello::rowCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(mRighe.size());
}

int AiutoModello::columnCount(const QModelIndex& padre) const
{
    return padre.isValid() ? 0 : static_cast<int>(mViste.size());
}

QVariant AiutoModello::data(const QModelIndex& indice, int ruolo) const
{
    // Guards against indexes outside the rows or columns held, e.g. a stale index after a reset.
    if (!indice.isValid() || indice.row() >= mRighe.size() || indice.column() >= mViste.size())
        return {};
    if (ruolo != Qt::DisplayRole && ruolo != Qt::ToolTipRole)
        return {};
    const ColonnaVista& v = mViste[indice.column()];
    // The code column joins the code fields through CodiceVisibile, and the description column
    // takes the first non-empty description field.
    if (v.indice == -1)
        return mSorgente.CodiceVisibile(mRighe[indice.row()].mid(0, mSorgente.chiave().codice.size()));
    if (v.indice == -2)
        return Descrizione(indice.row());
    return TestoCella(mRighe[indice.row()].value(v.indice), v.formato);
}

QString AiutoModello::TestoCella(const QVariant& valore, const QString& formato)
{
    if (!valore.isValid() || valore.isNull())
        return QString();
    // A cell is shown as a date when its format is "data", when the value itself is a date or
    // datetime, or when an unformatted text matches the ISO pattern below.
    bool data = formato.compare(QStringLiteral("data"), Qt::CaseInsensitive) == 0;
    if (!data && formato.isEmpty() && valore.typeId() == QMetaType::QString) {
        // SQLite hands a date over as its ISO text, PostgreSQL as a date: a
        // column of the user's own list (no format of ours) shows it as a
        // date on both.
        static const QRegularExpression iso(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}([ T]00:00:00(\\.0+)?)?$"));
        data = iso.match(valore.toString()).hasMatch();
    }
    if (valore.typeId() == QMetaType::QDate || valore.typeId() == QMetaType::QDateTime || data) {
        // Text goes through UtilGlob::ValData; if the date cannot be built the raw text is shown
        // unchanged.
        const QDate d = valore.typeId() == QMetaType::QString ? UtilGlob::ValData(valore.toString()) : valore.toDate();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : valore.toString();
    }
    if (!formato.isEmpty()) {
        // Drivers hand exact numbers over as SQL text ("4.500000").
        bool ok = true;
        // A value that does not parse as a number is shown as raw text rather than formatted as
        // zero.
        const double n = valore.typeId() == QMetaType::QString ? valore.toString().trimmed().toDouble(&ok)
                                                                : valore.toDouble(&ok);
        return ok ? UtilGlob::Formatta(n, formato) : valore.toString();
    }
    // Unformatted doubles use the shared pattern with four optional decimals.
    if (valore.typeId() == QMetaType::Double)
        return UtilGlob::Formatta(valore.toDouble(), QStringLiteral("#,##0.^^^^"));
    return valore.toString();
}

QVariant AiutoModello::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (orientamento == Qt::Horizontal && ruolo == Qt::DisplayRole && sezione < mViste.size())
        return mViste[sezione].titolo;
    return QAbstractTableModel::headerData(sezione, orientamento, ruolo);
}

bool AiutoModello::canFetchMore(const QModelIndex& padre) const
{
    // Only the flat top level pages; mbFinito is set by a short page or a read error.
    return !padre.isValid() && !mbFinito;
}

void AiutoModello::fetchMore(const QModelIndex& padre)
{
    if (padre.isValid() || mbFinito)
        return;
    const QList<QVariantList> nuove = leggi();
    // An empty page, including one from a failed read, inserts nothing, because beginInsertRows
    // with no rows would give a range ending before its start.
    if (nuove.isEmpty())
        return;
    const int prima = static_cast<int>(mRighe.size());
    // New rows are appended after the existing ones: with 50 rows held and 50 new, rows 50..99 are
    // inserted.
    beginInsertRows(QModelIndex(), prima, prima + static_cast<int>(nuove.size()) - 1);
    mRighe += nuove;
    endInsertRows();
}

void AiutoModello::ImpostaTitolo(int colonna, const QString& titolo)
{
    if (colonna < 0 || colonna >= mViste.size())
        return;
    mViste[colonna].titolo = titolo;
    // Tells the view to repaint just this header section.
    emit headerDataChanged(Qt::Horizontal, colonna, colonna);
}

QString AiutoModello::Codice(int riga) const
{
    if (riga < 0 || riga >= mRighe.size())
        return {};
    // CodiceTesto joins the code fields into the code returned to callers, which may differ from
    // the displayed CodiceVisibile form.
    return mSorgente.CodiceTesto(mRighe[riga].mid(0, mSorgente.chiave().codice.size()));
}

QString AiutoModello::Descrizione(int riga) const
{
    if (riga < 0 || riga >= mRighe.size())
        return {};
    const int nCod = mSorgente.chiave().codice.size();
    return AiutoDati::Sorgente::PrimaNonVuota(mRighe[riga].mid(nCod, mSorgente.chiave().descrizione.size()));
}

QHash<QString, QVariant> AiutoModello::Valori(int riga) const
{
    QHash<QString, QVariant> v;
    if (riga < 0 || riga >= mRighe.size())
        return v;
    const auto& chiave = mSorgente.chiave();
    const QVariantList& r = mRighe[riga];
    int i = 0;
    // Keys are lowercase. Code fields are stored under the part after the last dot, so "a.codice"
    // becomes "codice"; that key is overwritten below by the joined code.
    for (const QString& c : chiave.codice)
        v.insert(c.section(QLatin1Char('.'), -1).toLower(), r.value(i++));
    for (const QString& d : chiave.descrizione) {
        const QVariant val = r.value(i++);
        v.insert(d.toLower(), val);
        // A description field is stored under its full name, and under its short name only if no
        // earlier field took it.
        if (!v.contains(d.section(QLatin1Char('.'), -1).toLower()))
            v.insert(d.section(QLatin1Char('.'), -1).toLower(), val);
    }
    for (const AiutoDati::Colonna& c : mColonne) {
        const QVariant val = r.value(i++);
        v.insert(c.nome.toLower(), val);
        // Also under the column's own name, and qualified by its alias.
        const QString col = c.espressione.section(QLatin1Char('.'), -1).toLower();
        if (!v.contains(col))
            v.insert(col, val);
        v.insert(c.espressione.toLower(), val);
    }
    v.insert(QStringLiteral("codice"), Codice(riga));
    // A field that already stored a value under "descrizione" keeps it; otherwise the computed
    // first non-empty description is used.
    v.insert(QStringLiteral("descrizione"), v.value(QStringLiteral("descrizione"), Descrizione(riga)));
    return v;
}

QVariant AiutoModello::ValoreColonna(int riga, const QString& nome) const
{
    return Valori(riga).value(nome.toLower());
}

// ----------------------------------------------------------------- window

frmAiuto::frmAiuto(AziAiutoDecod* libreria) : QDialog(nullptr), mLibreria(libreria)
{
    // Application-modal: the caller's windows stay blocked while exec runs in Esegui.
    setObjectName(QStringLiteral("frmAiuto"));
    setWindowTitle(QStringLiteral("Aiuto"));
    setModal(true);
    setWindowModality(Qt::ApplicationModal);

    labTitolo = new QLabel(this);
    labTitolo->setObjectName(QStringLiteral("labTitolo"));
    QFont f = labTitolo->font();
    f.setBold(true);
    labTitolo->setFont(f);
    labModo = new QLabel(this);
    labModo->setObjectName(QStringLiteral("labModo"));
    txtCerca = new QLineEdit(this);
    txtCerca->setObjectName(QStringLiteral("txtCerca"));
    // The filter lets arrow and page keys typed in the search box move the grid, see eventFilter.
    txtCerca->installEventFilter(this);
    dbgAiuto = new QTableView(this);
    dbgAiuto->setObjectName(QStringLiteral("dbgAiuto"));
    dbgAiuto->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgAiuto->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgAiuto->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgAiuto->verticalHeader()->setVisible(false);
    dbgAiuto->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    dbgAiuto->horizontalHeader()->setStretchLastSection(true);
    dbgAiuto->installEventFilter(this);
    // Double-clicking a cell chooses its row, as Enter and Scegli do.
    connect(dbgAiuto, &QTableView::doubleClicked, this, [this](const QModelIndex&) { prendiRiga(); });
    picImmagine = new QLabel(this);
    picImmagine->setObjectName(QStringLiteral("picImmagine"));
    picImmagine->setAlignment(Qt::AlignCenter);
    picImmagine->hide();
    labMessaggio = new QLabel(this);
    labMessaggio->setObjectName(QStringLiteral("labMessaggio"));
    labMessaggio->setWordWrap(true);
    labMessaggio->hide();
    comScegli = new QPushButton(QStringLiteral("&Scegli"), this);
    comAnnulla = new QPushButton(QStringLiteral("&Annulla"), this);
    comMenu = new QPushButton(QStringLiteral("&Menu"), this);
    comMenu->setToolTip(QStringLiteral("Porta in primo piano il menu"));
    // The buttons take no focus and are never default, so Enter stays with keyPressEvent and the
    // search box keeps the focus.
    for (QPushButton* b : {comScegli, comAnnulla, comMenu}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
    }
    connect(comScegli, &QPushButton::clicked, this, [this] { prendiRiga(); });
    connect(comAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(comMenu, &QPushButton::clicked, this, [this] {
        if (mLibreria)
            emit mLibreria->ClsMainMenuFrm();
    });
    // textEdited fires only on user typing, not on the setText in Esegui, which starts its own
    // search through cambiaRicerca.
    connect(txtCerca, &QLineEdit::textEdited, this, [this](const QString&) { cerca(); });

    auto* alto = new QHBoxLayout;
    alto->addWidget(labModo);
    alto->addWidget(txtCerca, 1);
    auto* basso = new QHBoxLayout;
    basso->addWidget(labMessaggio, 1);
    basso->addWidget(comMenu);
    basso->addWidget(comScegli);
    basso->addWidget(comAnnulla);
    // A 3x3 grid with the list in the centre cell; disponi sizes the outer rows and columns as
    // margins and may place the image in one of them.
    mGriglia = new QGridLayout;
    mGriglia->addWidget(dbgAiuto, 1, 1);
    auto* tutto = new QVBoxLayout(this);
    tutto->addWidget(labTitolo);
    tutto->addLayout(alto);
    tutto->addLayout(mGriglia, 1);
    tutto->addLayout(basso);
    resize(720, 460);
}

frmAiuto::~frmAiuto() = default;

Ricerca frmAiuto::RicercaDaTasto(int piKeyCode, int* numeroColonna)
{
    // Defaults to searching by code, column 1, for any key code outside the two ranges handled.
    int n = 1;
    Ricerca r = Ricerca::Codice;
    if (piKeyCode < -1) {
        // -(n + 1): the n-th column of the list, 1 the code, 2 the description.
        n = -piKeyCode - 1;
        r = n == 1 ? Ricerca::Codice : (n == 2 ? Ricerca::Descrizione : Ricerca::Colonna);
    } else if (piKeyCode >= 113 && piKeyCode <= 123) {
        // F5..F12 as F2..F9 (an article look-up opened with Shift).
        int k = piKeyCode >= 116 ? piKeyCode - 3 : piKeyCode;
        // 113..123 are F2..F12: F2..F4 stay, F5..F7 become F2..F4, and every key from F8 up lands
        // above 115 and falls back to F2, code search.
        if (k > 115)
            k = 113;
        r = k == 114 ? Ricerca::Descrizione : (k == 115 ? Ricerca::Contiene : Ricerca::Codice);
    }
    if (numeroColonna)
        *numeroColonna = n;
    return r;
}

int frmAiuto::Esegui(const Richiesta& richiesta)
{
    // A call arriving while a previous look-up is still inside exec, or with no source, returns
    // Annullato without touching the open list.
    if (mbInEsecuzione || !richiesta.sorgente)
        return Annullato;
    // Clears the previous choice so RetVal and the RetField and Text parameters answer nothing
    // until a row is chosen in this run.
    mValoriScelti.clear();
    msCodiceScelto.clear();
    msDescrScelta.clear();
    mSorgenteScelta.reset();
    mContestoScelto = AiutoDati::Contesto{};
    ovLeggiPar(QStringLiteral("RetField"), QString());
    ovLeggiPar(QStringLiteral("Text"), QString());
    mAttiva = richiesta.attiva;

    // Images: only for a key with an image column, when asked.
    QList<AiutoDati::Colonna> colonne = richiesta.colonne;
    const auto& chiave = richiesta.sorgente->chiave();
    mbImmagini = false;
    msColImmagine.clear();
    // Images are shown when either this window's parameter or the library's MostraImg is set, and
    // only if the source's key names an image column that Risolvi can resolve.
    const bool mostraImg = ovLeggiPar(QStringLiteral("MostraImg")).toBool()
                           || (mLibreria && mLibreria->LeggiPar(QStringLiteral("MostraImg")).toBool());
    if (mostraImg && !chiave.colImmagine.isEmpty()) {
        QString nomeCol = mLibreria ? mLibreria->LeggiPar(QStringLiteral("NomeColImg")).toString() : QString();
        if (nomeCol.isEmpty())
            nomeCol = chiave.colImmagine;
        if (const auto e = richiesta.sorgente->Risolvi(QString(), nomeCol)) {
            colonne << AiutoDati::Colonna{*e, QStringLiteral("§img§"), QString(), 0, false, QString()};
            msColImmagine = QStringLiteral("§img§");
            mbImmagini = true;
        }
    }

    AiutoModello* vecchioModello = mModello;
    // The new model is parented to the window and replaces the old one on each run.
    mModello = new AiutoModello(*richiesta.sorgente, colonne, richiesta.contesto, this);
    for (int i = 0; i < mModello->ColonneViste().size(); ++i) {
        const QString t = richiesta.titoli.value(mModello->ColonneViste()[i].nome.toLower());
        if (!t.isEmpty())
            mModello->ImpostaTitolo(i, t);
    }
    // The view does not release the selection model of the list before.
    QItemSelectionModel* vecchia = dbgAiuto->selectionModel();
    dbgAiuto->setModel(mModello);
    delete vecchia;
    delete vecchioModello;
    // setModel creates a new selection model, so the row-change signal is connected again on each
    // run.
    connect(dbgAiuto->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex&, const QModelIndex&) { aggiornaImmagine(); });

    labTitolo->setText(chiave.titolo.isEmpty() ? chiave.nome : chiave.titolo);
    mRicerca = RicercaDaTasto(richiesta.keyCode, &miNumeroColonna);
    txtCerca->setText(richiesta.testo.trimmed());
    // Zero keeps the search mode derived from the request's key code, updates the label and runs
    // the first search.
    cambiaRicerca(0);
    labMessaggio->setText(richiesta.messaggio);
    labMessaggio->setVisible(!richiesta.messaggio.isEmpty());
    mostraErrore();

    // With the RetZeroRec parameter at 1, an empty result with no read error returns NessunaRiga
    // without showing the window.
    if (mModello->rowCount() == 0 && mModello->Errore().isEmpty()
        && ovLeggiPar(QStringLiteral("RetZeroRec")).toInt() == 1)
        return NessunaRiga;

    disponi();
    mbInEsecuzione = true;
    txtCerca->setFocus();
    txtCerca->selectAll();
    // Blocks until prendiRiga accepts or Annulla, a close or HideFrm rejects.
    const int esito = exec();
    mbInEsecuzione = false;
    picImmagine->clear();
    return esito == QDialog::Accepted ? Scelto : Annullato;
}

void frmAiuto::cambiaRicerca(int piKeyCode)
{
    if (piKeyCode != 0)
        mRicerca = RicercaDaTasto(piKeyCode, &miNumeroColonna);
    QString modo;
    switch (mRicerca) {
    case Ricerca::Codice: modo = QStringLiteral("Codice (F2):"); break;
    case Ricerca::Descrizione: modo = QStringLiteral("Descrizione (F3):"); break;
    case Ricerca::Contiene: modo = QStringLiteral("Parole (F4):"); break;
    case Ricerca::Colonna: {
        // Finds the title of the n-th list column: column 3 is mColonne[0], so the match is on the
        // offset past the code and description fields; with no match the label reads "Colonna n".
        const auto& viste = mModello ? mModello->ColonneViste() : QList<AiutoModello::ColonnaVista>{};
        QString titolo;
        for (const auto& v : viste)
            if (v.indice >= 0 && v.indice - (mModello->sorgente().chiave().codice.size()
                                             + mModello->sorgente().chiave().descrizione.size())
                                     == miNumeroColonna - 3)
                titolo = v.titolo;
        modo = (titolo.isEmpty() ? QStringLiteral("Colonna %1").arg(miNumeroColonna) : titolo) + QLatin1Char(':');
        break;
    }
    }
    labModo->setText(QStringLiteral("Cerca per ") + modo);
    cerca();
}

void frmAiuto::cerca()
{
    if (!mModello)
        return;
    mModello->Cerca(mRicerca, miNumeroColonna, txtCerca->text());
    // Makes the first row current so Enter chooses it at once and the image follows it.
    if (mModello->rowCount() > 0)
        dbgAiuto->setCurrentIndex(mModello->index(0, 0));
    mostraErrore();
    aggiornaImmagine();
}

void frmAiuto::mostraErrore()
{
    if (!mModello || mModello->Errore().isEmpty())
        return;
    // A read error replaces any message of the request and makes the label visible.
    labMessaggio->setText(QStringLiteral("Impossibile leggere l'archivio: ") + mModello->Errore());
    labMessaggio->setVisible(true);
}

void frmAiuto::prendiRiga()
{
    if (!mModello)
        return;
    const QModelIndex corrente = dbgAiuto->currentIndex();
    // Nothing is chosen when no row is current, e.g. an empty list, so Enter on an empty list
    // leaves the window open.
    if (!corrente.isValid() || corrente.row() >= mModello->rowCount())
        return;
    const int riga = corrente.row();
    mValoriScelti = mModello->Valori(riga);
    msCodiceScelto = mModello->Codice(riga);
    msDescrScelta = mModello->Descrizione(riga);
    mSorgenteScelta = mModello->sorgente();
    mContestoScelto = mModello->Contesto();
    const int col = corrente.column();
    if (col >= 0 && col < mModello->ColonneViste().size()) {
        // The clicked column's name and its shown text are left in the RetField and Text
        // parameters for the caller.
        ovLeggiPar(QStringLiteral("RetField"), mModello->ColonneViste()[col].nome);
        ovLeggiPar(QStringLiteral("Text"), mModello->data(corrente).toString());
    }
    accept();
}

QVariant frmAiuto::RetVal(const QString& psCampo) const
{
    // Only a row chosen in the last run is answered; an empty value comes back otherwise.
    if (!mSorgenteScelta)
        return {};
    const QString nome = psCampo.trimmed().toLower();
    if (mValoriScelti.contains(nome))
        return mValoriScelti.value(nome);
    // A qualified name such as "x.campo" also matches the short key "campo" stored by Valori.
    const QString semplice = nome.section(QLatin1Char('.'), -1);
    if (mValoriScelti.contains(semplice))
        return mValoriScelti.value(semplice);
    // A column the list did not show: one indexed read of the chosen row,
    // under the filter of the list (a destination code or a price list is
    // a code of one customer's or one article's rows only).
    try {
        // A field the list did not read is fetched through Decodifica with the chosen code and the
        // list's context; a name the source cannot resolve, or a failing read, gives an empty
        // value.
        const auto e = mSorgenteScelta->Risolvi(QString(), psCampo.trimmed());
        if (!e)
            return {};
        const auto r =
            mSorgenteScelta->Decodifica(msCodiceScelto, mContestoScelto, QStringList{psCampo.trimmed()});
        return r ? r->campi.value(0) : QVariant();
    } catch (const std::exception&) {
        return {};
    }
}

void frmAiuto::aggiornaImmagine()
{
    if (!mbImmagini || !mModello) {
        picImmagine->hide();
        return;
    }
    picImmagine->show();
    const QModelIndex corrente = dbgAiuto->currentIndex();
    const QString file = corrente.isValid() ? mModello->ValoreColonna(corrente.row(), msColImmagine).toString().trimmed()
                                            : QString();
    QPixmap immagine;
    if (!file.isEmpty()) {
        const QString cartella = mLibreria ? mLibreria->LeggiPar(QStringLiteral("DirImgArt")).toString() : QString();
        // Relative file names are taken from the library's DirImgArt folder; absolute ones are
        // used as they are.
        const QString percorso = QFileInfo(file).isAbsolute() ? file : QDir(cartella).filePath(file);
        immagine.load(percorso);
    }
    if (immagine.isNull()) {
        picImmagine->setPixmap(QPixmap());
        // A missing or unreadable file leaves the text "Immagine non trovata", while a row without
        // a file name shows an empty box.
        picImmagine->setText(file.isEmpty() ? QString() : QStringLiteral("Immagine non trovata"));
        return;
    }
    const bool reale = mLibreria && mLibreria->LeggiPar(QStringLiteral("ImgDimReali")).toBool();
    // With ImgDimReali an image is shown at its own size only if it fits the box; larger ones, and
    // every image without that setting, are scaled keeping their aspect ratio.
    if (reale && immagine.width() <= picImmagine->width() && immagine.height() <= picImmagine->height()) {
        picImmagine->setPixmap(immagine);
        return;
    }
    picImmagine->setPixmap(immagine.scaled(picImmagine->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void frmAiuto::disponi()
{
    // Margins of the list (twips), the image in the margin of its side.
    const auto margine = [this](const char* nome) {
        // Margins come from the mComlin parameters in twips, negatives clamped to zero, converted
        // to pixels by Windll::PixelX.
        return Windll::PixelX(qMax(0.0, mComlin.ovLeggiPar(QString::fromLatin1(nome)).toDouble()));
    };
    mGriglia->removeWidget(picImmagine);
    const int sopra = margine("MargSopra"), sotto = margine("MargSotto");
    const int sin = margine("MargSin"), destra = margine("MargDestra");
    // Sizes left from a previous run are reset before the new margins are set.
    for (int i = 0; i < 3; ++i) {
        mGriglia->setRowMinimumHeight(i, 0);
        mGriglia->setColumnMinimumWidth(i, 0);
    }
    mGriglia->setRowMinimumHeight(0, sopra);
    mGriglia->setRowMinimumHeight(2, sotto);
    mGriglia->setColumnMinimumWidth(0, sin);
    mGriglia->setColumnMinimumWidth(2, destra);
    if (mbImmagini) {
        // Placement codes: A above, B below, S left, any other value (default D) right of the
        // list.
        const QString dove = mLibreria ? mLibreria->LeggiPar(QStringLiteral("DoveMostraImg")).toString().toUpper()
                                       : QStringLiteral("D");
        if (dove == QLatin1String("A"))
            mGriglia->addWidget(picImmagine, 0, 1);
        else if (dove == QLatin1String("B"))
            mGriglia->addWidget(picImmagine, 2, 1);
        else if (dove == QLatin1String("S"))
            mGriglia->addWidget(picImmagine, 1, 0);
        else
            mGriglia->addWidget(picImmagine, 1, 2);
        picImmagine->show();
    } else {
        picImmagine->hide();
    }
    // Column widths from the characters each column asks for.
    if (mModello) {
        const int car = fontMetrics().averageCharWidth();
        for (int i = 0; i < mModello->ColonneViste().size(); ++i) {
            const int l = mModello->ColonneViste()[i].larghezza;
            if (l > 0)
                dbgAiuto->setColumnWidth(i, (l + 2) * car);
        }
    }
    // The base 720x460 size is scaled by odRisVid; 1.25 gives 900x575.
    if (odRisVid > 0 && odRisVid != 1)
        resize(static_cast<int>(720 * odRisVid), static_cast<int>(460 * odRisVid));
    if (mAttiva && mAttiva->isVisible()) {
        const QRect r = mAttiva->window()->frameGeometry();
        // Centres the window over the window of the control that opened it, when that control is
        // visible.
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

void frmAiuto::keyPressEvent(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter chooses the current row; the 113..115 passed below are the key codes of F2..F4,
        // switching the search mode and searching again.
        prendiRiga();
        return;
    case Qt::Key_F2:
        cambiaRicerca(113);
        return;
    case Qt::Key_F3:
        cambiaRicerca(114);
        return;
    case Qt::Key_F4:
        cambiaRicerca(115);
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(evento);
}

bool frmAiuto::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Up, Down, PageUp and PageDown are sent to the grid and swallowed, so the cursor in the
    // search box does not move.
    if (oggetto == txtCerca && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The list moves while the search box keeps the focus.
            QApplication::sendEvent(dbgAiuto, evento);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(oggetto, evento);
}

void frmAiuto::showEvent(QShowEvent* evento)
{
    // The window serves every look-up of the process: closing it must not
    // release it (the collection of loaded windows asks for that).
    setAttribute(Qt::WA_DeleteOnClose, false);
    QDialog::showEvent(evento);
}

void frmAiuto::closeEvent(QCloseEvent* evento)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Rejecting ends a running exec, so Esegui returns Annullato instead of being left waiting.
    if (mbInEsecuzione)
        reject();
    evento->accept();
}

void frmAiuto::HideFrm()
{
    // Ends a running look-up as cancelled before hiding.
    if (mbInEsecuzione)
        reject();
    hide();
}

void frmAiuto::ButtonComando(const QString& psChiave)
{
    // "Aggiorna" re-runs the current search with the text in the box.
    if (psChiave.compare(QStringLiteral("Aggiorna"), Qt::CaseInsensitive) == 0)
        cerca();
}

bool frmAiuto::ChiudiAiuto()
{
    // Refuses to close while Esegui is waiting in exec, returning false so the caller knows the
    // window stays.
    if (mbInEsecuzione)
        return false;
    close();
    return true;
}
