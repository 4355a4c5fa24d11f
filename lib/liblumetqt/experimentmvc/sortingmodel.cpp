/*
 * Sorts the experiment model's two-level chamber and pooling rows. Column 1 holds a position text
 * such as "3-1" that the proxy writes back into the source after each user sort, renumbering in
 * proxy order. Moving a row swaps two position texts and re-sorts on column 1, and lessThan
 * chooses its comparison from the source's SortBehaviorRole. The rest converts between
 * SortedIndex, proxy and source indexes, chambers and poolings, relying on the grouped model's id
 * encoding (number in the bits above the low two).
 */
#include "liblumetqt/experimentmvc/sortingmodel.h"

#include "liblumetqt/experimentmvc/experimentmodel.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <algorithm>

namespace Korvan::LibLumetQt::ExperimentMvc {

namespace {

std::uint64_t numberOf(const QString& text)
{
    bool ok = false;
    const auto value = text.toULongLong(&ok);
    // Text that does not parse counts as 0.
    return ok ? value : 0;
}

bool positionLess(const QString& left, const QString& right)
{
    if (left.isEmpty() || right.isEmpty())
        return false;
    // A text without a dash gives one part, used as both first and last. So "5" compares as 5 then
    // 5.
    const auto a = left.split('-', Qt::KeepEmptyParts);
    const auto b = right.split('-', Qt::KeepEmptyParts);
    const auto firstA = numberOf(a.front());
    const auto firstB = numberOf(b.front());
    if (firstA != firstB)
        return firstA < firstB;
    // Ties on the first number go to the last. For example, "3-1" sorts after "3-0".
    return numberOf(a.back()) < numberOf(b.back());
}

bool chamberIdLess(const QString& left, const QString& right)
{
    // Two-character ids compare by the second character first. For example, "B1" sorts before
    // "A2".
    if (left.size() == 2 && right.size() == 2) {
        if (left[1] != right[1])
            return left[1] < right[1];
        return left[0] < right[0];
    }
    return left < right;
}

double asDouble(const QVariant& value)
{
    // The text "nan" sorts as 0, not by its double value.
    return value.toString() == QStringLiteral("nan") ? 0.0 : value.toDouble();
}

} // namespace

SortingModel::SortingModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
}

void SortingModel::setSourceModel(QAbstractItemModel* model)
{
    if (sourceModel() != nullptr) {
        // The old source's connections are cut so a replaced model no longer renumbers or forwards
        // into this proxy.
        disconnect(m_rowsRemoved);
        disconnect(m_clearSelection);
    }
    QSortFilterProxyModel::setSourceModel(model);
    if (model != nullptr) {
        m_rowsRemoved = connect(model, &QAbstractItemModel::rowsRemoved, this, &SortingModel::renumberPositions);
        // Connected by signature string because clearSelection is not a QAbstractItemModel signal.
        // Direct, so listeners run inside the source's emit.
        m_clearSelection = connect(model, SIGNAL(clearSelection()), this, SIGNAL(clearSelection()), Qt::DirectConnection);
    }
    // Null when the source is not an ExperimentModel; the chamber lookups below then fall back or
    // fail their contracts.
    m_experimentModel = qobject_cast<ExperimentModel*>(model);
}

void SortingModel::sort(int column, Qt::SortOrder order)
{
    QSortFilterProxyModel::sort(column, order);
    // Dynamic sorting is off while positions are written so each setData does not reorder the rows
    // being walked.
    setDynamicSortFilter(false);
    renumberPositions();
    setDynamicSortFilter(true);
    emit sorted(column, order);
}

void SortingModel::enforceSortOnPosition()
{
    invalidate();
    QSortFilterProxyModel::sort(1, Qt::AscendingOrder);
    emit sorted(1, Qt::AscendingOrder);
}

void SortingModel::renumberPositions()
{
    auto* source = sourceModel();
    // Positions live in column 1, so a source without it is left alone.
    if (source == nullptr || source->columnCount() < 2)
        return;
    for (int i = 0; i < rowCount(); ++i) {
        const auto target = mapToSource(index(i, 1));
        const auto sourceRow = mapToSource(index(i, 0));
        const int children = source->rowCount(sourceRow);
        if (children > 0) {
            // A pooling row gets its 0-based proxy row as a number, and each child gets
            // "row-child". For example, a pooling at row 1 with two chambers gives 1, "1-0" and
            // "1-1"; a lone chamber at row 0 gets "0-0".
            source->setData(target, i, Qt::EditRole);
            const auto parent = index(i, 0);
            for (int j = 0; j < rowCount(parent); ++j)
                source->setData(mapToSource(index(j, 1, parent)), QString::number(i) + "-" + QString::number(j), Qt::EditRole);
        } else {
            source->setData(target, QString::number(i) + "-0", Qt::EditRole);
        }
    }
}

void SortingModel::moveRowUp(SortedIndex row)
{
    if (row.row() == 0)
        return;
    const auto parent = row.parent() ? index(gsl::narrow<int>(*row.parent()), 0) : QModelIndex();
    const int r = gsl::narrow<int>(row.row());
    // Swapping the column-1 positions of two siblings and re-sorting moves the rows.
    swapRows(index(r, 1, parent), index(r - 1, 1, parent));
}

void SortingModel::moveRowDown(SortedIndex row)
{
    const auto parent = row.parent() ? index(gsl::narrow<int>(*row.parent()), 0) : QModelIndex();
    const int n = rowCount(parent);
    // The last sibling cannot move down; a parentless row counts against the top-level rows.
    if (gsl::narrow<int>(row.row()) >= n - 1)
        return;
    const int r = gsl::narrow<int>(row.row());
    swapRows(index(r, 1, parent), index(r + 1, 1, parent));
}

void SortingModel::swapRows(const QModelIndex& a, const QModelIndex& b)
{
    // With dynamic sorting off, the first setData cannot reorder the rows before the second one
    // lands.
    setDynamicSortFilter(false);
    const auto textA = data(a, Qt::DisplayRole);
    const auto textB = data(b, Qt::DisplayRole);
    // Persistent indexes keep pointing at the two cells across the writes.
    const QPersistentModelIndex persistentA(a);
    const QPersistentModelIndex persistentB(b);
    setData(persistentA, textB, Qt::EditRole);
    setData(persistentB, textA, Qt::EditRole);
    invalidate();
    QSortFilterProxyModel::sort(1, Qt::AscendingOrder);
    emit sorted(1, Qt::AscendingOrder);
    setDynamicSortFilter(true);
}

bool SortingModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    if (!left.isValid() || !right.isValid())
        return false;
    const auto* source = sourceModel();
    const auto a = source->data(left, Qt::DisplayRole);
    const auto b = source->data(right, Qt::DisplayRole);
    // A null value on either side counts as not less both ways, i.e. equal.
    if (a.isNull() || b.isNull())
        return false;
    Expects(left.column() == right.column());
    // The behaviour is read from the left cell only; both cells share a column.
    const auto behaviourValue = source->data(left, SortBehaviorRole);
    const auto behaviour = behaviourValue.canConvert<CustomSortBehavior>() ? behaviourValue.value<CustomSortBehavior>()
                                                                          : CustomSortBehavior::ByValueType;
    switch (behaviour) {
    case CustomSortBehavior::Position:
        Expects(a.type() == QVariant::String);
        return positionLess(a.toString(), b.toString());
    case CustomSortBehavior::ChamberId:
        Expects(a.type() == QVariant::String);
        return chamberIdLess(a.toString(), b.toString());
    default:
        break;
    }
    // The left value's type picks the comparison, and the right value is converted to match. Any
    // other type compares as text.
    switch (static_cast<QMetaType::Type>(a.type())) {
    case QMetaType::Int:
        return a.toInt() < b.toInt();
    case QMetaType::LongLong:
        return a.toLongLong() < b.toLongLong();
    case QMetaType::ULongLong:
        return a.toULongLong() < b.toULongLong();
    case QMetaType::Double:
        return asDouble(a) < asDouble(b);
    default:
        return a.toString() < b.toString();
    }
}

SortedIndex SortingModel::toSortedIndex(const QModelIndex& proxyIndex) const
{
    // Only two levels exist, so the parent's row is enough.
    if (proxyIndex.parent().isValid())
        return SortedIndex(gsl::narrow<std::uint64_t>(proxyIndex.row()), gsl::narrow<std::uint64_t>(proxyIndex.parent().row()));
    return SortedIndex(gsl::narrow<std::uint64_t>(proxyIndex.row()));
}

SortedIndex SortingModel::sortedIndexOf(LibLumet::Index chamber) const
{
    Expects(m_experimentModel != nullptr);
    // Column 0 of the chamber's source row, mapped into this proxy.
    const auto cell = m_experimentModel->indexOfChamber(chamber, 0);
    return toSortedIndex(mapFromSource(cell));
}

SortedIndex SortingModel::sortedIndexOfRow(const RowId& row) const
{
    if (const auto* chamber = std::get_if<LibLumet::Index>(&row))
        return sortedIndexOf(*chamber);
    Expects(m_experimentModel != nullptr);
    // A pooling is a top-level source row at its position.
    const auto pooling = std::get<PoolingIndex>(row);
    return toSortedIndex(mapFromSource(m_experimentModel->index(gsl::narrow<int>(pooling.position), 0)));
}

std::vector<LibLumet::Index> SortingModel::chambersOfRow(const SortedIndex& row) const
{
    const auto source = mapToSource(row.toModelIndex(*this));
    if (!source.isValid())
        return {};
    if (m_experimentModel == nullptr)
        return {LibLumet::Index(gsl::narrow<std::size_t>(source.row()))};
    if (m_experimentModel->isGroup(source)) {
        std::vector<LibLumet::Index> chambers;
        for (int child = 0; child < m_experimentModel->rowCount(source); ++child)
            chambers.emplace_back(m_experimentModel->index(child, 0, source).internalId() >> 2);
        return chambers;
    }
    return {LibLumet::Index(source.internalId() >> 2)};
}

QList<LibLumet::Index> SortingModel::toChamberIndices(const QList<SortedIndex>& rows) const
{
    QList<LibLumet::Index> chambers;
    for (const auto& row : rows) {
        const auto ofRow = chambersOfRow(row);
        // A row is skipped when its first chamber is already listed. For example, after a pooling,
        // a selected chamber from that pooling only adds something if it is not that pooling's
        // first chamber.
        if (!ofRow.empty() && !chambers.contains(ofRow.front())) {
            for (const auto chamber : ofRow)
                chambers.append(chamber);
        }
    }
    return chambers;
}

RowId SortingModel::rowIdOf(const SortedIndex& row) const
{
    const auto source = mapToSource(row.toModelIndex(*this));
    // Without an ExperimentModel, every row is read as a chamber numbered by its source row.
    if (m_experimentModel == nullptr)
        return LibLumet::Index(gsl::narrow<std::size_t>(source.row()));
    if (m_experimentModel->isGroup(source))
        return PoolingIndex(source.internalId() >> 2);
    return LibLumet::Index(source.internalId() >> 2);
}

QList<RowId> SortingModel::toRowIds(const QList<SortedIndex>& rows) const
{
    QList<RowId> ids;
    for (const auto& row : rows)
        ids.append(rowIdOf(row));
    return ids;
}

} // namespace Korvan::LibLumetQt::ExperimentMvc
