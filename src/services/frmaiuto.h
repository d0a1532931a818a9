#pragma once
// frmAiuto: the look-up window of the look-up library (caption "Aiuto").
// A modal list of the rows of a key's table with incremental search: the
// text typed in the search box filters the list at every key (F2 by the
// beginning of the code, F3 of the description, F4 words anywhere in the
// description); Enter or a double click takes the current row, Esc closes
// without a choice. The rows are read one page at a time (100 rows, more
// as the list scrolls), never the whole table.
//
// One window serves every look-up of the process (AziAiutoDecod::FormAiuto);
// members reached by name: "Visible", "ofrmAttiva", "HideFrm",
// "ButtonComando" ("Aggiorna" reads the list again) and "ChiudiAiuto".

#include "platform/aiutodati.h"
#include "platform/aziaiutodecod.h"

#include <QAbstractTableModel>
#include <QDialog>
#include <QHash>
#include <QPointer>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QGridLayout;

// The rows of one look-up, read page by page.
class AiutoModello : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int RighePagina = 100;

    struct ColonnaVista {
        QString nome;   // name of the value (RetVal)
        QString titolo; // caption
        int indice;     // position in the row read (Sorgente::Pagina)
        int larghezza;  // characters, 0 = by content
        QString formato; // "" as read, "data", or a number mask
    };

    AiutoModello(AiutoDati::Sorgente sorgente, QList<AiutoDati::Colonna> colonne, AiutoDati::Contesto contesto,
                 QObject* padre = nullptr);

    // Reads the first page again with this search.
    void Cerca(AiutoDati::Ricerca ricerca, int numeroColonna, const QString& testo);

    int rowCount(const QModelIndex& padre = QModelIndex()) const override;
    int columnCount(const QModelIndex& padre = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& padre) const override;
    void fetchMore(const QModelIndex& padre) override;

    const AiutoDati::Sorgente& sorgente() const { return mSorgente; }
    const QList<AiutoDati::Colonna>& Colonne() const { return mColonne; }
    const AiutoDati::Contesto& Contesto() const { return mContesto; }
    const QList<ColonnaVista>& ColonneViste() const { return mViste; }
    void ImpostaTitolo(int colonna, const QString& titolo);
    // Values of a row by name (code, description and every column read).
    QHash<QString, QVariant> Valori(int riga) const;
    QString Codice(int riga) const;         // as the code control takes it
    QString Descrizione(int riga) const;
    QVariant ValoreColonna(int riga, const QString& nome) const;
    // A value as a list cell shows it: dates dd/mm/yyyy, numbers with the
    // column's mask (exact numbers come from some drivers as SQL text).
    static QString TestoCella(const QVariant& valore, const QString& formato);
    // The last database error ("" when none).
    QString Errore() const { return msErrore; }
    // Pages read since the last search (for the tests of the paging).
    int PagineLette() const { return miPagine; }

private:
    QList<QVariantList> leggi();

    AiutoDati::Sorgente mSorgente;
    QList<AiutoDati::Colonna> mColonne;
    AiutoDati::Contesto mContesto;
    QList<ColonnaVista> mViste;
    AiutoDati::Ricerca mRicerca = AiutoDati::Ricerca::Codice;
    int miNumeroColonna = 1;
    QString msTesto;
    QList<QVariantList> mRighe;
    bool mbFinito = true;
    int miPagine = 0;
    QString msErrore;
};

class frmAiuto : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool Visible READ isVisible)
    Q_PROPERTY(QWidget* ofrmAttiva READ ofrmAttiva)
    Q_PROPERTY(double odRisVid MEMBER odRisVid)
    Q_PROPERTY(bool obLockSpostaCurs MEMBER obLockSpostaCurs)
    Q_PROPERTY(int oiSpostaCurs MEMBER oiSpostaCurs)
public:
    // Results of Esegui (and of AziAiutoDecod::ApriRicerca).
    static constexpr int Scelto = 0;
    static constexpr int NessunaRiga = 1;
    static constexpr int Annullato = 2;

    explicit frmAiuto(AziAiutoDecod* libreria);
    ~frmAiuto() override;

    // --- options, by name ---
    // "RetZeroRec" 1: an empty list returns at once (NessunaRiga) without
    // showing the window. "MostraImg": article images. After a choice,
    // "RetField" holds the name of the current column and "Text" its text.
    QVariant ovLeggiPar(const QString& psNome) const { return mOpzioni.ovLeggiPar(psNome); }
    void ovLeggiPar(const QString& psNome, const QVariant& pvValore) { mOpzioni.ovLeggiPar(psNome, pvValore); }
    AziComlin* ogComlin() { return &mComlin; }

    // A field of the row chosen last (by name, "Listino.Ivato" or "Ivato");
    // a column of the table that the list did not show is read from the
    // database. An invalid QVariant when nothing was chosen or the table
    // has no such column.
    QVariant RetVal(const QString& psCampo) const;
    QString CodiceScelto() const { return msCodiceScelto; }
    QString DescrizioneScelta() const { return msDescrScelta; }

    QWidget* ofrmAttiva() const { return mAttiva.data(); }
    double odRisVid = 0;
    bool obLockSpostaCurs = false;
    int oiSpostaCurs = 0;

    Q_INVOKABLE void HideFrm();
    Q_INVOKABLE void ButtonComando(const QString& psChiave);
    // Closes the window when no look-up is running in it; true when closed.
    Q_INVOKABLE bool ChiudiAiuto();

    // --- one look-up ---
    struct Richiesta {
        std::optional<AiutoDati::Sorgente> sorgente;
        QList<AiutoDati::Colonna> colonne;  // further columns, already checked
        AiutoDati::Contesto contesto;
        int keyCode = 113;
        QString testo;                      // search text to start with
        QString messaggio;                  // shown in the status line (a refused column list)
        QWidget* attiva = nullptr;          // the window served
        QHash<QString, QString> titoli;     // captions by column name (NomeColN/DescColN)
    };
    // Shows the window modally and returns Scelto, NessunaRiga or Annullato.
    int Esegui(const Richiesta& richiesta);

    // The widgets (the tests drive them).
    QLabel* labTitolo = nullptr;
    QLabel* labModo = nullptr;
    QLineEdit* txtCerca = nullptr;
    QTableView* dbgAiuto = nullptr;
    QLabel* picImmagine = nullptr;
    QLabel* labMessaggio = nullptr;
    QPushButton* comScegli = nullptr;
    QPushButton* comAnnulla = nullptr;
    QPushButton* comMenu = nullptr;
    AiutoModello* Modello() const { return mModello; }

    // The search of a key code (113 code, 114 description, 115 words,
    // negative: a column) and its column number.
    static AiutoDati::Ricerca RicercaDaTasto(int piKeyCode, int* numeroColonna);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void cerca();
    void cambiaRicerca(int piKeyCode);
    void prendiRiga();
    void aggiornaImmagine();
    void disponi();
    void mostraErrore();

    AziAiutoDecod* mLibreria;
    AziOpzioni mOpzioni;
    AziComlin mComlin;
    QPointer<QWidget> mAttiva;
    AiutoModello* mModello = nullptr;
    QGridLayout* mGriglia = nullptr;
    AiutoDati::Ricerca mRicerca = AiutoDati::Ricerca::Codice;
    int miNumeroColonna = 1;
    bool mbInEsecuzione = false;
    bool mbImmagini = false;
    QString msColImmagine;
    QHash<QString, QVariant> mValoriScelti; // by lower-case name
    QString msCodiceScelto;
    QString msDescrScelta;
    std::optional<AiutoDati::Sorgente> mSorgenteScelta;
    AiutoDati::Contesto mContestoScelto; // the filter of the list the row was chosen from
};
