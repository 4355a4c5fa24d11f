/*
 * Lists the zones of the experiment's applied zoning, one per row, with a name column and three
 * check columns for the model's own visible, positive and negative zone lists. A mark is simply
 * whether the row's zone number is in the matching list, and these lists are kept apart from the
 * zoning. Toggling a mark through setData flips that membership and emits zoneCheckedChanged with
 * the positive and negative lists. The setters replace lists from outside, and each change is
 * passed on to the views through refreshCheckStates.
 */
#include "liblumetqt/experimentmvc/zonemodel.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/dataset/tryreadlock.h"
#include "liblumetqt/zoning/zoning.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <QCoreApplication>

#include <algorithm>

namespace Korvan::LibLumetQt {

namespace {
constexpr int ColumnCount = 4;
// Marked for translation here and translated when shown in headerData, under the same ZoneModel
// context.
constexpr const char* Headers[ColumnCount] = {QT_TRANSLATE_NOOP("ZoneModel", "Visible"), QT_TRANSLATE_NOOP("ZoneModel", "Name"),
                                              QT_TRANSLATE_NOOP("ZoneModel", "Positive"),
                                              QT_TRANSLATE_NOOP("ZoneModel", "Negative")};

// A linear search, so the list does not have to be sorted.
bool holds(const LibLumet::ZoneContainer_t& zones, std::size_t zone)
{
    return std::find(zones.begin(), zones.end(), zone) != zones.end();
}

// Removes only the first copy of a zone; adding keeps the list ascending. Example: toggling 3 into
// {1,5} gives {1,3,5}, and toggling it again gives {1,5}.
void toggle(LibLumet::ZoneContainer_t& zones, std::size_t zone)
{
    const auto found = std::find(zones.begin(), zones.end(), zone);
    if (found != zones.end()) {
        zones.erase(found);
    } else {
        zones.push_back(zone);
        std::sort(zones.begin(), zones.end());
    }
}
} // namespace

ZoneModel::ZoneModel(Data::ExperimentDataSet* dataSet, QObject* parent)
    : ExperimentMvc::AnnouncedTableModel(ColumnCount, parent)
    , m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
    // Registered under its fully qualified name, which is how zoneCheckedChanged spells its
    // argument type.
    qRegisterMetaType<LibLumet::ZoneContainer_t>("Korvan::LibLumet::ZoneContainer_t");
    m_rows = Zoning::zoneCount(m_dataSet->experiment().appliedZoning());
}

void ZoneModel::resetInternalData()
{
    m_rows = Zoning::zoneCount(m_dataSet->experiment().appliedZoning());
}

QVariant ZoneModel::data(const QModelIndex& index, int role) const
{
    if (!isInside(index))
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    const auto zone = gsl::narrow<std::size_t>(index.row());
    switch (index.column()) {
    case 0:
        // Check columns are answered from the model's own lists, without taking the data set lock.
        return role == Qt::CheckStateRole ? QVariant(holds(m_visible, zone)) : QVariant();
    case 1: {
        if (role != Qt::DisplayRole)
            return {};
        // Only the name needs the data set: it is empty while a writer holds the lock, and a row
        // past a zoning that shrank before the reset also reads empty.
        TryReadLock locked(m_dataSet->lock());
        if (!locked)
            return {};
        const auto& zoning = m_dataSet->experiment().appliedZoning();
        if (zone >= Zoning::zoneCount(zoning))
            return {};
        return Zoning::zoneName(zoning, zone);
    }
    case 2:
        return role == Qt::CheckStateRole ? QVariant(holds(m_positive, zone)) : QVariant();
    default:
        return role == Qt::CheckStateRole ? QVariant(holds(m_negative, zone)) : QVariant();
    }
}

Qt::ItemFlags ZoneModel::flags(const QModelIndex& index) const
{
    auto flags = QAbstractTableModel::flags(index);
    // Only the three mark columns are checkable; the name column is not.
    if (index.isValid() && index.column() != 1)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant ZoneModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= ColumnCount)
        return {};
    return QCoreApplication::translate("ZoneModel", Headers[section]);
}

bool ZoneModel::setData(const QModelIndex& index, const QVariant&, int role)
{
    if (!isInside(index) || index.column() == 1 || role != Qt::CheckStateRole)
        return false;
    const auto zone = gsl::narrow<std::size_t>(index.row());
    // Column 0 toggles visibility, column 2 the positive list and column 3 the negative list;
    // column 1 was refused above.
    toggle(index.column() == 0 ? m_visible : index.column() == 2 ? m_positive : m_negative, zone);
    refreshCheckStates();
    emit dataChanged(index, index, {Qt::CheckStateRole});
    // Sent on every toggle, a visibility toggle included, with the full positive and negative
    // lists.
    emit zoneCheckedChanged(m_positive, m_negative);
    return true;
}

void ZoneModel::addVisibleZones(const LibLumet::ZoneContainer_t& zones)
{
    // Appended without sorting or removing duplicates; holds() finds a zone either way.
    m_visible.insert(m_visible.end(), zones.begin(), zones.end());
    refreshCheckStates();
}

void ZoneModel::clearVisibleZones()
{
    m_visible.clear();
    refreshCheckStates();
}

void ZoneModel::setPositiveZones(const LibLumet::ZoneContainer_t& zones)
{
    // An identical list changes nothing and sends no signal.
    if (zones == m_positive)
        return;
    m_positive = zones;
    refreshCheckStates();
    emit zoneCheckedChanged(m_positive, m_negative);
}

void ZoneModel::setNegativeZones(const LibLumet::ZoneContainer_t& zones)
{
    // Unlike setPositiveZones, this sends no zoneCheckedChanged.
    m_negative = zones;
    refreshCheckStates();
}

void ZoneModel::refreshCheckStates()
{
    // Any mark of the table may have changed; the invalid corners say so to the views.
    emit dataChanged(QModelIndex(), QModelIndex(), {Qt::CheckStateRole});
}

} // namespace Korvan::LibLumetQt
