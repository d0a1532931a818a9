#pragma once
// RsModello: a read-only table model over an open recordset of RecDat, for
// QTableView grids. Display texts are Italian (dates "dd/MM/yyyy", numbers
// with the decimal comma); the edit role gives the value itself. Header
// titles are the column names unless set with ImpostaTitolo.

#include "platform/recdat.h"

#include <QAbstractTableModel>
#include <QHash>

class RecDat;

class RsModello : public QAbstractTableModel {
    Q_OBJECT
public:
    RsModello(RecDat::Recordset* rs, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& indice, int ruolo = Qt::DisplayRole) const override;
    QVariant headerData(int sezione, Qt::Orientation orientamento, int ruolo = Qt::DisplayRole) const override;

    void ImpostaTitolo(int colonna, const QString& titolo);
    // Decimals shown for a numeric column (-1: as many as the value needs).
    void ImpostaDecimali(int colonna, int decimali);

    // Called by the recordset manager.
    void inizioRiapertura();
    void fineRiapertura();
    void rigaCambiata(int riga);
    void inizioAggiunta(int riga);
    void fineAggiunta();
    void inizioCancellazione(int riga);
    void fineCancellazione();
    void scollega(); // the recordset is closing

private:
    RecDat::Recordset* m_rs;
    QHash<int, QString> m_titoli;
    QHash<int, int> m_decimali;
};
