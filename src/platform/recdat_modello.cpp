/*
 * Exposes a RecDat recordset as a flat Qt table model, reading each cell through the recordset's
 * valore and shaping it by role: the raw value for editing, Italian text for display, and right
 * alignment for numbers. Per-column titles and decimal counts live in two hashes keyed by column
 * index. Resets do not clear these hashes, so the settings outlast a reopening. The recordset
 * manager brackets each change with a matching inizio/fine pair so views stay in step. scollega
 * drops the pointer inside a reset, after which the model reports no rows and no columns.
 */
#include "platform/recdat_modello.h"

#include "platform/recdat_interno.h"

#include <QLocale>

RsModello::RsModello(RecDat::Recordset* rs, QObject* parent)
    : QAbstractTableModel(parent)
    , m_rs(rs)
{
}

int RsModello::rowCount(const QModelIndex& parent) const
{
    // A valid parent would mean a child of a cell, which a flat table never has; a detached model
    // (null m_rs) is empty.
    if (parent.isValid() || !m_rs)
        return 0;
    return static_cast<int>(m_rs->righe.size());
}

int RsModello::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !m_rs)
        return 0;
    return static_cast<int>(m_rs->colonne.size());
}

QVariant RsModello::data(const QModelIndex& indice, int ruolo) const
{
    // Rows or columns outside the current sizes get an empty QVariant instead of reaching valore.
    if (!m_rs || !indice.isValid() || indice.row() >= rowCount() || indice.column() >= columnCount())
        return QVariant();
    const QVariant v = m_rs->valore(indice.row(), indice.column());
    switch (ruolo) {
    case Qt::EditRole:
        return v;
    case Qt::DisplayRole: {
        if (!v.isValid())
            return QString();
        // Built once and shared by every model; it gives a decimal comma and dot grouping, e.g.
        // 1234.5 with 2 decimals shows as "1.234,50".
        static const QLocale italiano(QLocale::Italian, QLocale::Italy);
        switch (v.typeId()) {
        case QMetaType::QDate:
            return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        case QMetaType::QDateTime:
            return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        case QMetaType::Double: {
            // -1 when ImpostaDecimali was never called for the column; then 'g' with 15
            // significant digits drops trailing zeros, e.g. 2.50 shows as "2,5".
            const int decimali = m_decimali.value(indice.column(), -1);
            if (decimali >= 0)
                return italiano.toString(v.toDouble(), 'f', decimali);
            return italiano.toString(v.toDouble(), 'g', 15);
        }
        case QMetaType::Int:
        case QMetaType::LongLong:
            // Int is widened to long long so both kinds share one grouped format, e.g. 1234567
            // shows as "1.234.567".
            return italiano.toString(v.toLongLong());
        default:
            return v.toString();
        }
    }
    case Qt::TextAlignmentRole:
        switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Int:
        case QMetaType::LongLong:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        default:
            return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
        }
    default:
        return QVariant();
    }
}

QVariant RsModello::headerData(int sezione, Qt::Orientation orientamento, int ruolo) const
{
    if (ruolo != Qt::DisplayRole)
        return QVariant();
    // Row headers are 1-based positions, so section 0 shows 1.
    if (orientamento == Qt::Vertical)
        return sezione + 1;
    if (!m_rs || sezione < 0 || sezione >= columnCount())
        return QVariant();
    // A title set with ImpostaTitolo takes precedence over the recordset's column name.
    const auto it = m_titoli.constFind(sezione);
    if (it != m_titoli.constEnd())
        return *it;
    return m_rs->colonne[static_cast<std::size_t>(sezione)].nome;
}

void RsModello::ImpostaTitolo(int colonna, const QString& titolo)
{
    m_titoli.insert(colonna, titolo);
    emit headerDataChanged(Qt::Horizontal, colonna, colonna);
}

void RsModello::ImpostaDecimali(int colonna, int decimali)
{
    m_decimali.insert(colonna, decimali);
    // Only this column's cells are refreshed; with no rows there is no range to signal.
    if (rowCount() > 0)
        emit dataChanged(index(0, colonna), index(rowCount() - 1, colonna));
}

void RsModello::inizioRiapertura()
{
    beginResetModel();
}

void RsModello::fineRiapertura()
{
    endResetModel();
}

void RsModello::rigaCambiata(int riga)
{
    if (columnCount() > 0)
        emit dataChanged(index(riga, 0), index(riga, columnCount() - 1));
}

void RsModello::inizioAggiunta(int riga)
{
    // Announces exactly one row at position riga; fineAggiunta must follow once the row is in the
    // recordset.
    beginInsertRows(QModelIndex(), riga, riga);
}

void RsModello::fineAggiunta()
{
    endInsertRows();
}

void RsModello::inizioCancellazione(int riga)
{
    beginRemoveRows(QModelIndex(), riga, riga);
}

void RsModello::fineCancellazione()
{
    endRemoveRows();
}

void RsModello::scollega()
{
    // The reset brackets the pointer change so that views drop cached cells before rowCount starts
    // returning 0.
    beginResetModel();
    m_rs = nullptr;
    endResetModel();
}
