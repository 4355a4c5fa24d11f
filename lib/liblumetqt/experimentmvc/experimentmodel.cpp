/*
 * Presents the experiment's chambers as a tree table. Pooled chambers sit as child rows under
 * their pooling row, and the other chambers are top-level rows; the column manager describes the
 * columns. Reads and flag queries take a non-blocking read lock and compare the cached shape (the
 * poolings and the chamber count) with the data set. They answer nothing while the lock is busy or
 * the shape is out of step. Edits go through column setters, mark the data set modified and
 * announce the edited cell, the other validity box and, for a pooling, its member rows. Structural
 * changes use begin/end pairs, and each end re-reads the shape before Qt's end notice.
 */
#include "liblumetqt/experimentmvc/experimentmodel.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/dataset/tryreadlock.h"
#include "liblumetqt/experimentmvc/experimentmodelcolums.h"

#include "libutils/log.h"

#include <gsl/narrow>

#include <QColor>
#include <QFont>
#include <QReadWriteLock>
#include <QSize>

#include <algorithm>
#include <exception>
#include <optional>

namespace Korvan::LibLumetQt::ExperimentMvc {

namespace {

// Both cells and header sections use this as the height in their size hint.
constexpr int RowHeight = 30;

// Gives the colour of a post-processing target for the three analyses that list targets. Any other
// analysis gives an invalid QColor.
QColor targetColour(const PostProcessors::PostProcessor& configuration, std::uint64_t target)
{
    return std::visit(
        [target](const auto& analysis) -> QColor {
            using T = std::decay_t<decltype(analysis)>;
            if constexpr (std::is_same_v<T, PostProcessors::Cnv> || std::is_same_v<T, PostProcessors::Maf> ||
                          std::is_same_v<T, PostProcessors::Gex>) {
                // The target must index into the analysis's own list.
                Expects(target < analysis.targets.size());
                return analysis.targets[target].color;
            } else {
                return QColor();
            }
        },
        configuration);
}

// One validity value ticks at most one of the two validity boxes: a tick set in one box takes off
// the tick the other box had, which must then be painted again as well.
struct OtherValidityBox
{
    // The column of the other box within the row.
    int column = 0;
    std::int32_t validity = 0; // the value that ticks it
};

// A pairing exists only when the model's leading columns match the layout with validity boxes.
// There the valid box sits one column after context and the other box two after. Example: with
// context = 5, editing column 6 names box 7, ticked by validity 2; editing column 7 names box 6,
// ticked by validity 1.
std::optional<OtherValidityBox> otherValidityBox(const ExperimentModel& model, std::size_t column)
{
    const auto layout = ExperimentModelColums::firstColumnLayout(true);
    if (model.firstColumnCount() != static_cast<std::size_t>(layout.count))
        return std::nullopt;
    const auto valid = static_cast<std::size_t>(layout.context + 1);
    if (column == valid)
        return OtherValidityBox{layout.context + 2, 2};
    if (column == valid + 1)
        return OtherValidityBox{layout.context + 1, 1};
    return std::nullopt;
}

// Announced after the edited cell, and only when its tick went: a view that spreads a change of
// one box to other rows (the result table) reads the announcement as a change the user made.
void announceIfUnticked(ExperimentModel& model, const QModelIndex& cell, const std::optional<OtherValidityBox>& other,
                        bool wasTicked, bool isTicked)
{
    // There is nothing to repaint without a pairing, without a cell, or when the other box's tick
    // did not change.
    if (!other || !cell.isValid() || wasTicked == isTicked)
        return;
    const auto box = cell.siblingAtColumn(other->column);
    emit model.dataChanged(box, box);
}

} // namespace

ExperimentModel::ExperimentModel(Data::ExperimentDataSet* dataSet, QObject* parent)
    : GroupedTreeModel(parent)
    , ExperimentModelColumnManager(dataSet)
    , m_mutableDataSet(dataSet)
{
    qRegisterMetaType<CustomSortBehavior>("Korvan::LibLumetQt::ExperimentMvc::CustomSortBehavior");
    qRegisterMetaType<Delegates::Type>("Korvan::LibLumetQt::ExperimentMvc::Delegates::Type");
    connect(dataSet, &Data::ExperimentDataSet::clearSelection, this, &ExperimentModel::clearSelection);
    // The shape is cached at once, so the first reads already match the experiment.
    refreshShape();
}

void ExperimentModel::refreshShape()
{
    // Caches the poolings and the chamber count. matchesExperiment compares them with the data set
    // to spot a change that the model has not yet been told about.
    m_poolings = m_dataSet->experiment().poolings();
    m_chamberCount = m_dataSet->chamberCount();
    refreshColumns();
}

void ExperimentModel::resetInternalData()
{
    // Qt calls this while ending a reset, so views that read on modelReset see the new shape.
    refreshShape();
}

bool ExperimentModel::matchesExperiment() const
{
    // Only the number of poolings is compared, not their members.
    return m_dataSet->chamberCount() == m_chamberCount && m_dataSet->experiment().poolings().size() == m_poolings.size() &&
           columnsMatchExperiment();
}

const std::vector<std::vector<LibLumet::Index>>& ExperimentModel::groups() const
{
    return m_poolings;
}

std::size_t ExperimentModel::itemCount() const
{
    return m_chamberCount;
}

int ExperimentModel::columnCount(const QModelIndex&) const
{
    return gsl::narrow<int>(totalColumnCount());
}

QVariant ExperimentModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    // The size hint is answered before the base class, so every valid cell gets the fixed row
    // height.
    if (role == Qt::SizeHintRole)
        return QSize(-1, RowHeight);
    return GroupedTreeModel::data(index, role);
}

QVariant ExperimentModel::itemData(LibLumet::Index chamber, std::size_t column, int role) const
{
    // Chamber and pooling rows share one reader, told apart by the RowId variant.
    return rowData(RowId(chamber), column, role);
}

QVariant ExperimentModel::groupData(std::size_t pooling, std::size_t column, int role) const
{
    return rowData(RowId(PoolingIndex(pooling)), column, role);
}

QVariant ExperimentModel::rowData(const RowId& row, std::size_t column, int role) const
{
    // When a writer holds the lock, an empty value is returned instead of blocking.
    TryReadLock locked(m_dataSet->lock());
    if (!locked || column >= totalColumnCount() || !matchesExperiment())
        return {};
    const auto* chamber = std::get_if<LibLumet::Index>(&row);
    // The row bound depends on the kind of row: chambers against the chamber count, poolings
    // against the pooling count.
    if (chamber != nullptr ? chamber->position >= m_chamberCount : std::get<PoolingIndex>(row).position >= m_poolings.size())
        return {};
    if (column == 0) {
        if (role == Qt::BackgroundRole)
            return QColor("#E4E4E4");
        if (role == QualityFlagRole) {
            if (chamber != nullptr)
                return QString::fromStdWString(m_dataSet->chamberQualityFlag(*chamber));
            return QString::fromStdWString(m_dataSet->experiment().poolingQualityFlag(std::get<PoolingIndex>(row).position));
        }
        if (role == ExclusionRole) {
            if (chamber != nullptr)
                return !m_dataSet->exclusionPolygons(*chamber).empty();
            // A pooling counts as excluded if any member has an exclusion polygon.
            const auto& members = groups()[std::get<PoolingIndex>(row).position];
            return std::any_of(members.begin(), members.end(),
                               [this](LibLumet::Index member) { return !m_dataSet->exclusionPolygons(member).empty(); });
        }
    }
    const auto description = columnAt(column);
    // A column is checkable only if it also has a setter. Checkable columns answer CheckStateRole
    // and the others answer DisplayRole, both from the same getter.
    const bool checkable = static_cast<bool>(description.setter) && description.checkable;
    if ((role == Qt::DisplayRole && !checkable) || (role == Qt::CheckStateRole && checkable))
        return description.getter(*m_dataSet, row);
    // Main columns are bold, except column 0.
    if (role == Qt::FontRole && column != 0 && description.mainColumn) {
        QFont font;
        font.setWeight(75);
        font.setPointSize(10);
        return font;
    }
    if (role == SortBehaviorRole)
        return QVariant::fromValue(description.sortBehavior);
    return {};
}

Qt::ItemFlags ExperimentModel::itemFlags(LibLumet::Index chamber, std::size_t column, Qt::ItemFlags flags) const
{
    // Pooled chambers are edited through their pooling row only.
    if (isGrouped(chamber.position))
        return flags;
    return cellFlags(chamber, column, flags);
}

Qt::ItemFlags ExperimentModel::groupFlags(std::size_t pooling, std::size_t column, Qt::ItemFlags flags) const
{
    const auto& members = groups()[pooling];
    // An empty pooling has no chamber to take flags from, so the base flags stand.
    if (members.empty())
        return flags;
    // A pooling's cells take the flags of its first member.
    return cellFlags(members.front(), column, flags);
}

Qt::ItemFlags ExperimentModel::cellFlags(LibLumet::Index chamber, std::size_t column, Qt::ItemFlags flags) const
{
    TryReadLock locked(m_dataSet->lock());
    // While the lock is busy or the shape is out of step, the base flags stand, so no edit is
    // offered.
    if (!locked || column >= totalColumnCount() || chamber.position >= m_chamberCount || !matchesExperiment())
        return flags;
    const auto description = columnAt(column);
    if (!description.setter)
        return flags;
    const auto& record = m_dataSet->experiment().chamber(chamber);
    // A checkable column gets a check box even where its editable test would refuse. setItemData
    // lets such columns through the same way.
    if (description.checkable)
        return flags | Qt::ItemIsUserCheckable;
    // A column with no editable test is editable for every record.
    if (!description.editable || description.editable(record))
        return flags | Qt::ItemIsEditable;
    return flags;
}

bool ExperimentModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // An exception from a setter ends here as a logged warning and false, so it never reaches Qt's
    // view code.
    try {
        return GroupedTreeModel::setData(index, value, role);
    } catch (const std::exception& error) {
        LibUtils::log(L"Edit refused: " + QString::fromUtf8(error.what()).toStdWString(), LibUtils::Severity::warning);
        return false;
    }
}

bool ExperimentModel::setItemData(LibLumet::Index chamber, std::size_t column, const QVariant& value, int)
{
    if (chamber.position >= m_dataSet->chamberCount() || column >= totalColumnCount())
        return false;
    auto& experiment = m_mutableDataSet->experiment();
    auto& record = experiment.chamber(chamber);
    const auto description = columnAt(column);
    // The edit is refused when the column has no setter, or when the editable test rejects the
    // record and the column is not checkable.
    if (!description.setter ||
        !(!description.editable || description.editable(record) || description.checkable))
        return false;
    const auto other = otherValidityBox(*this, column);
    // This is read before the setter runs, since the setter may change the record's validity.
    const bool otherWasTicked = other && record.validity == other->validity;
    // A refused value changes nothing; on the other kinds of failure the setter throws before
    // writing, which the caller turns into false.
    const auto result = description.setter(experiment, record, value);
    // Populations are notified before the setter's result is examined, for every column past the
    // first block.
    if (column >= firstColumnCount()) {
        if (isReferenceColumn(column)) {
            // An edit to a reference column notifies every population that uses its channel.
            for (const auto population : m_dataSet->populationsUsingChannel(keyIndexOfColumn(column)))
                emit valueModified(population);
        } else if (isPopulationColumn(column)) {
            emit valueModified(Population::Index(keyIndexOfColumn(column)));
        }
    }
    switch (result) {
    case SetterReturnType::Changed: {
        // Every chamber value of the table is saved with the experiment.
        m_mutableDataSet->setModified(true);
        // The cell is found through the pooling tree, so a pooled chamber's cell is a child row of
        // its pooling.
        const auto cell = indexOfChamber(chamber, gsl::narrow<int>(column));
        emit dataChanged(cell, cell);
        announceIfUnticked(*this, cell, other, otherWasTicked, other && record.validity == other->validity);
        return true;
    }
    case SetterReturnType::Unchanged:
        return true;
    default:
        return false;
    }
}

bool ExperimentModel::setGroupData(std::size_t pooling, std::size_t column, const QVariant& value, int role)
{
    Expects(pooling < groups().size());
    QVariant handed = value;
    // A pooling's column 1 holds a "major-minor" pair, and only the part before the dash goes to
    // each member. Example: "12-3" hands 12 on, while "12" or "1-2-3" is refused.
    if (column == 1) {
        const auto parts = value.toString().split('-');
        if (parts.size() != 2)
            return false;
        bool ok = false;
        const auto major = parts.front().toULongLong(&ok);
        if (!ok)
            return false;
        handed = QVariant::fromValue<qulonglong>(major);
    }
    const auto members = groups()[pooling];
    const auto other = otherValidityBox(*this, column);
    // For a pooling, the other box counts as ticked only when every member has its validity; an
    // empty pooling never counts.
    const auto otherTicked = [&] {
        return other && !members.empty() && std::all_of(members.begin(), members.end(), [&](LibLumet::Index member) {
                   return m_dataSet->experiment().chamber(member).validity == other->validity;
               });
    };
    const bool otherWasTicked = otherTicked();
    for (const auto member : members) {
        // This stops at the first member that is refused, and the members before it keep their new
        // value.
        if (!setItemData(member, column, handed, role))
            return false;
    }
    const auto row = gsl::narrow<int>(pooling);
    const int c = gsl::narrow<int>(column);
    const auto poolingCell = index(row, c);
    emit dataChanged(poolingCell, poolingCell);
    announceIfUnticked(*this, poolingCell, other, otherWasTicked, otherTicked());
    const auto poolingRow = index(row, 0);
    if (!members.empty()) {
        const int last = gsl::narrow<int>(totalColumnCount()) - 1;
        // The pooling's member rows are repainted from column c-1 to c+1, clamped to the table.
        // Example: c = 0 in a 12-column table covers columns 0 to 1.
        emit dataChanged(index(0, std::max(c - 1, 0), poolingRow),
                         index(gsl::narrow<int>(members.size()) - 1, std::min(c + 1, last), poolingRow));
    }
    return true;
}

// Each pooling is searched first, and only chambers in none of them are placed as top-level rows.
QModelIndex ExperimentModel::indexOfChamber(LibLumet::Index chamber, int column) const
{
    const auto& all = groups();
    for (std::size_t group = 0; group < all.size(); ++group) {
        const auto found = std::find(all[group].begin(), all[group].end(), chamber);
        if (found != all[group].end())
            return index(gsl::narrow<int>(found - all[group].begin()), column, index(gsl::narrow<int>(group), 0));
    }
    if (chamber.position >= m_chamberCount)
        return {};
    return index(gsl::narrow<int>(topLevelRowOfChamber(chamber)), column);
}

QVariant ExperimentModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0)
        return {};
    if (orientation == Qt::Horizontal && section >= columnCount())
        return {};
    // Rows are bounded by the top-level row count before the chamber bound below.
    if (orientation == Qt::Vertical && section >= rowCount())
        return {};
    if (role == Qt::SizeHintRole)
        return QSize(-1, RowHeight);
    TryReadLock locked(m_dataSet->lock());
    if (!locked || !matchesExperiment())
        return {};
    const auto s = static_cast<std::size_t>(section);
    if (orientation == Qt::Vertical) {
        // The section is read as a chamber position.
        if (s >= m_chamberCount)
            return {};
        const LibLumet::Index chamber(s);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return QString::fromStdWString(m_dataSet->experiment().chamber(chamber).displayName());
        case QualityFlagRole:
            return QString::fromStdWString(m_dataSet->chamberQualityFlag(chamber));
        case ExclusionRole:
            return !m_dataSet->exclusionPolygons(chamber).empty();
        default:
            return {};
        }
    }
    // Horizontal sections from here on are column indexes checked against columnCount above.
    const auto description = columnInfo(s);
    switch (role) {
    case Qt::DisplayRole:
        return description.title;
    case Qt::ForegroundRole:
        // The first columns are black, reference columns take their channel colour and population
        // columns their population colour.
        if (isFirstColumn(s))
            return QColor(Qt::black);
        if (isReferenceColumn(s))
            return QColor(QString::fromStdWString(m_dataSet->experiment().channels().at(keyIndexOfColumn(s)).color));
        if (isPopulationColumn(s))
            return m_dataSet->population(Population::Index(keyIndexOfColumn(s))).color;
        // The remaining columns are read as post-processing targets.
        return targetColour(m_dataSet->postProcessorManager().appliedPostProcessor(), keyIndexOfColumn(s));
    case DelegateTypeRole:
        return description.delegateType ? QVariant::fromValue(*description.delegateType) : QVariant();
    case Qt::ToolTipRole:
        if (isPopulationColumn(s) && m_dataSet->population(Population::Index(keyIndexOfColumn(s))).specificNegativeZones)
            return tr("This population has been defined with a specific set of negative droplets (see Population Editor)");
        return {};
    case GroupCaptionRole:
        if (!description.mainColumn)
            return QString();
        if (isPopulationColumn(s)) {
            const auto& population = m_dataSet->population(Population::Index(keyIndexOfColumn(s)));
            // The asterisk marks a population with specific negative zones, as its tooltip
            // explains.
            return population.specificNegativeZones ? population.name + "*" : population.name;
        }
        if (isTotalFragmentColumn(s))
            return tr("Total Fragment");
        return m_dataSet->postProcessorTargetLabel(keyIndexOfColumn(s));
    default:
        return {};
    }
}

void ExperimentModel::beginInsertChamberRows(std::size_t firstRow, std::size_t count)
{
    // An empty insert would give Qt a last row that lies before the first.
    Expects(count > 0);
    // Example: firstRow 4 with count 3 announces rows 4 to 6.
    beginInsertRows(QModelIndex(), gsl::narrow<int>(firstRow), gsl::narrow<int>(firstRow + count - 1));
}

void ExperimentModel::endInsertChamberRows()
{
    // The shape is refreshed before endInsertRows, so views reading on rowsInserted get the new
    // rows.
    refreshShape();
    endInsertRows();
}

void ExperimentModel::endAppendPopulationColumns()
{
    // The refresh comes first here too, so views see the new columns.
    refreshShape();
    endInsertColumns();
}

void ExperimentModel::endRemovePopulationColumns()
{
    // The shape is refreshed before Qt's notice, as with the other end calls.
    refreshShape();
    endRemoveColumns();
}

void ExperimentModel::endRemoveChamberRows()
{
    // The shape is refreshed before endRemoveRows, so views see the smaller table.
    refreshShape();
    endRemoveRows();
}

// The population columns end where the post-processing columns begin: a population's columns go in
// and out there, not at the end of the row.
void ExperimentModel::beginAppendPopulationColumns()
{
    const int n = gsl::narrow<int>(baseColumnCount());
    // Each population brings eight columns. Example: n = 20 announces columns 20 to 27.
    beginInsertColumns(QModelIndex(), n, n + 7);
}

void ExperimentModel::beginRemovePopulationColumns()
{
    const int n = gsl::narrow<int>(baseColumnCount());
    // This is the same eight-column block, ending just before baseColumnCount. Example: n = 28
    // announces columns 20 to 27.
    beginRemoveColumns(QModelIndex(), n - 8, n - 1);
}

void ExperimentModel::beginRemoveChamberRows(LibLumet::Index first, LibLumet::Index last)
{
    const auto& all = groups();
    // The range counts as pooled when its first chamber is in a pooling. Both ends are then places
    // within that pooling, put in order with min and max.
    const auto pooling = std::find_if(all.begin(), all.end(), [first](const auto& members) {
        return std::find(members.begin(), members.end(), first) != members.end();
    });
    if (pooling != all.end()) {
        const auto& members = *pooling;
        const auto place = [&](LibLumet::Index chamber) {
            return gsl::narrow<int>(std::find(members.begin(), members.end(), chamber) - members.begin());
        };
        beginRemoveRows(index(gsl::narrow<int>(pooling - all.begin()), 0), std::min(place(first), place(last)),
                        std::max(place(first), place(last)));
        return;
    }
    // Otherwise both ends are placed as top-level rows.
    beginRemoveRows(QModelIndex(), gsl::narrow<int>(topLevelRowOfChamber(first)), gsl::narrow<int>(topLevelRowOfChamber(last)));
}

void ExperimentModel::announcePopulationColumns(Population::Index population)
{
    // The refresh arrives queued: the population or every row may be gone by then.
    const auto [first, last] = populationColumnRange(population);
    const int rows = rowCount();
    // A population index past the current count means the population is gone.
    if (rows == 0 || population.position >= populationCount())
        return;
    // An empty role list tells views that every role of these cells changed.
    emit dataChanged(index(0, gsl::narrow<int>(first)), index(rows - 1, gsl::narrow<int>(last)), {});
}

} // namespace Korvan::LibLumetQt::ExperimentMvc
