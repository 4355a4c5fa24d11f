/*
 * Shows the data set's populations as a three-column table (colour, name, check mark) and tracks
 * one optional selected population. m_rows is refreshed from the data set only when a reset,
 * append or removal announcement finishes. Until then views see the old row count, and reads
 * return empty while the data set's count disagrees. The selection changes through setData,
 * selectionChangedInSomeView, resets and removals. Each change announces the affected rows and
 * emits populationSelectionChanged.
 */
#include "liblumetqt/experimentmvc/populationmodel.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/zoning/population.h"
#include "liblumetqt/dataset/tryreadlock.h"

#include <gsl/assert>
#include <gsl/narrow>

namespace Korvan::LibLumetQt {

namespace {
constexpr int ColumnCount = 3;
// Column 0 answers with its colour only under this role, not under the display role.
constexpr int ColorRole = Qt::UserRole + 1;
} // namespace

PopulationModel::PopulationModel(Data::ExperimentDataSet* dataSet, QObject* parent)
    : ExperimentMvc::AnnouncedTableModel(ColumnCount, parent)
    , m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
    // Registering under this name lets the type cross queued connections whose signatures spell
    // the full name.
    qRegisterMetaType<OptionalPopulation>("Korvan::LibLumetQt::OptionalPopulation");
    m_rows = m_dataSet->populationCount();
}

// Qt calls this slot inside endResetModel, before modelReset is emitted, so views re-query against
// the new count.
void PopulationModel::resetInternalData()
{
    m_rows = m_dataSet->populationCount();
}

void PopulationModel::endAppendRow()
{
    // Set before endInsertRows so rowCount already includes the new row when rowsInserted reaches
    // views.
    m_rows = m_dataSet->populationCount();
    endInsertRows();
}

QVariant PopulationModel::data(const QModelIndex& index, int role) const
{
    if (!isInside(index))
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    const Population::Index population(gsl::narrow<std::size_t>(index.row()));
    switch (index.column()) {
    case 0:
    case 1: {
        if (role != (index.column() == 0 ? ColorRole : int(Qt::DisplayRole)))
            return {};
        TryReadLock locked(m_dataSet->lock());
        // Empty when a writer holds the lock. Also empty when the data set has rows that no
        // announcement has finished for yet, so the row read stays within what was announced.
        if (!locked || m_dataSet->populationCount() != m_rows)
            return {};
        const auto& definition = m_dataSet->population(population);
        return index.column() == 0 ? QVariant(definition.color) : QVariant(definition.name);
    }
    default:
        if (role != Qt::CheckStateRole)
            return {};
        return (m_selected && m_selected->position == population.position) ? int(Qt::Checked) : int(Qt::Unchecked);
    }
}

Qt::ItemFlags PopulationModel::flags(const QModelIndex& index) const
{
    if (index.column() == 2)
        return Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    return QAbstractTableModel::flags(index);
}

void PopulationModel::announceRow(std::size_t population)
{
    const int row = gsl::narrow<int>(population);
    // An empty role list tells views that every role of the three cells may have changed.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {});
}

bool PopulationModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!isInside(index))
        return false;
    if (index.column() == 2 && role == Qt::CheckStateRole) {
        // Only the previously checked row is repainted here. Any value other than Qt::Checked
        // clears the selection.
        const auto previous = m_selected;
        if (value == QVariant(int(Qt::Checked)))
            m_selected = Population::Index(gsl::narrow<std::size_t>(index.row()));
        else
            m_selected.reset();
        if (previous)
            announceRow(previous->position);
        emit populationSelectionChanged(m_selected);
    }
    // Other columns and roles are accepted without storing anything.
    return true;
}

void PopulationModel::beginReset()
{
    // Cleared before the reset starts, and without a signal, unlike the removal paths.
    m_selected.reset();
    beginResetModel();
}

void PopulationModel::endReset()
{
    endResetModel();
}

void PopulationModel::onPopulationUpdated(Population::Index population_index)
{
    announceRow(population_index.position);
}

void PopulationModel::selectionChangedInSomeView(OptionalPopulation pop)
{
    // An empty selection from a view leaves the current selection in place.
    if (!pop)
        return;
    const auto previous = m_selected;
    m_selected = pop;
    if (previous)
        announceRow(previous->position);
    announceRow(pop->position);
    emit populationSelectionChanged(m_selected);
}

void PopulationModel::beginPopulationRemoval(Population::Index population)
{
    // The selection is dropped and announced before the rows go, so listeners never act on a
    // removed population.
    if (m_selected && *m_selected == population) {
        m_selected.reset();
        emit populationSelectionChanged(m_selected);
    }
    const int row = gsl::narrow<int>(population.position);
    beginRemoveRows(QModelIndex(), row, row);
}

void PopulationModel::endPopulationRemoval()
{
    m_rows = m_dataSet->populationCount();
    endRemoveRows();
    // Positions are not shifted after a removal. For example, with 3 rows, population 2 selected
    // and population 0 removed, m_rows becomes 2 and the selection at position 2 is cleared.
    if (m_selected && m_selected->position >= m_rows) {
        m_selected.reset();
        emit populationSelectionChanged(m_selected);
    }
}

std::vector<std::size_t> PopulationModel::selectedPopulationZones() const
{
    // A view may select a number the list no longer has; it selects nothing to highlight.
    if (!m_selected)
        return {};
    TryReadLock locked(m_dataSet->lock());
    if (!locked || m_selected->position >= m_dataSet->populationCount())
        return {};
    return m_dataSet->population(*m_selected).zones;
}

} // namespace Korvan::LibLumetQt
