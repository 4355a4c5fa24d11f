/*
 * Presents the targets of the data set's temporary post-processor configuration as a five-column
 * table and writes a view's edits back into that configuration. Each read and edit visits the
 * configuration variant: the Cnv, Maf and Gex kinds have a target list, and every other kind gives
 * no rows and refuses edits. m_rows is taken from the configuration only in the constructor and
 * when an announcement closes (reset, append, removal). data() answers empty while the live count
 * differs from it, so a view never reads a list that changed before its announcement closed.
 * Colour, reference, copy-number and references edits each add one audit-trail entry, and setData
 * turns any thrown exception into a refused edit.
 */
#include "liblumetqt/experimentmvc/targetlistmodel.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/model/overloaded.h"
#include "liblumetqt/dataset/tryreadlock.h"

#include "libutils/log.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <QColor>
#include <QVariantList>

#include <exception>

namespace Korvan::LibLumetQt::ExperimentMvc {

namespace {
constexpr int ColumnCount = 5;
constexpr int ColorRole = Qt::UserRole + 1;

// True only for the three configuration kinds that carry a targets list; each visit below compiles
// its target branch only for these.
template <typename Configuration>
constexpr bool hasTargets = std::is_same_v<Configuration, PostProcessors::Cnv> ||
                            std::is_same_v<Configuration, PostProcessors::Maf> ||
                            std::is_same_v<Configuration, PostProcessors::Gex>;

std::wstring wide(const QString& text)
{
    return text.toStdWString();
}

// Derives from QAbstractItemModel only to take the address of the protected beginRemoveRows;
// calling it through that member pointer works on any model, so a free function can announce a
// removal.
class RowRemover : public QAbstractItemModel
{
public:
    // Announces the removal of one top-level row (invalid parent), from row to the same row.
    static void begin(QAbstractItemModel& model, int row) { (model.*(&RowRemover::beginRemoveRows))(QModelIndex(), row, row); }
};
} // namespace

// Pairs with TargetListModel::endRemoveTargetRow; gsl::narrow throws when the target index does
// not fit an int.
void beginRemoveTargetRow(QAbstractItemModel& model, PostProcessors::TargetIndex target)
{
    RowRemover::begin(model, gsl::narrow<int>(target));
}

TargetListModel::TargetListModel(Data::ExperimentDataSet* dataSet, QObject* parent)
    : AnnouncedTableModel(ColumnCount, parent)
    , m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
    // The count is taken here once, because afterwards it is only refreshed when an announcement
    // closes.
    m_rows = targetCount();
}

std::size_t TargetListModel::targetCount() const
{
    // Reads through a const reference so that the const access to temporaryPostProcessor is used;
    // kinds without targets count zero.
    return std::visit(
        [](const auto& configuration) -> std::size_t {
            using T = std::decay_t<decltype(configuration)>;
            if constexpr (hasTargets<T>)
                return configuration.targets.size();
            else
                return 0;
        },
        std::as_const(*m_dataSet).temporaryPostProcessor());
}

// Qt invokes this slot from endResetModel before the reset is signalled, so views re-reading after
// a reset see the new count.
void TargetListModel::resetInternalData()
{
    m_rows = targetCount();
}

// The count is refreshed before endInsertRows so the views, once told of the new row, can already
// read it.
void TargetListModel::endAppendRow()
{
    m_rows = targetCount();
    endInsertRows();
}

void TargetListModel::endRemoveTargetRow()
{
    m_rows = targetCount();
    endRemoveRows();
}

QVariant TargetListModel::data(const QModelIndex& index, int role) const
{
    if (!isInside(index))
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    const auto row = gsl::narrow<std::size_t>(index.row());
    const int column = index.column();
    // The lock is only tried, so painting never waits on a writer; while a writer holds it, or
    // while the count differs from the announced rows, the cell reads empty until the views are
    // told of the change.
    TryReadLock locked(m_dataSet->lock());
    if (!locked || targetCount() != m_rows)
        return {};
    // A set-up may name populations an analysis file has since replaced.
    const auto name = [this](Population::Index population) {
        // An index at or past the population count gives an invalid QVariant instead of reading
        // past the population list.
        return population.position < m_dataSet->populationCount() ? QVariant(m_dataSet->population(population).name) : QVariant();
    };
    return std::visit(
        [&](const auto& configuration) -> QVariant {
            using T = std::decay_t<decltype(configuration)>;
            if constexpr (!hasTargets<T>) {
                return {};
            } else {
                // Indexing relies on the count check above, which matches the live list to the
                // announced rows.
                const auto& target = configuration.targets[row];
                // Column 0 answers only ColorRole with the target's colour; every other role
                // there, display included, is empty.
                if (column == 0)
                    return role == ColorRole ? QVariant(target.color) : QVariant();
                if (role != Qt::DisplayRole)
                    return {};
                switch (column) {
                case 1:
                    return name(target.target);
                case 2:
                    // Gex targets have a list of references instead of one, so column 2 is blank
                    // for them.
                    if constexpr (std::is_same_v<T, PostProcessors::Gex>)
                        return QString();
                    else
                        return name(target.reference);
                case 3:
                    // Only Cnv targets have a reference copy number; it shows with up to six
                    // significant digits, e.g. 2.0 shows as "2", and is blank when unset.
                    if constexpr (std::is_same_v<T, PostProcessors::Cnv>)
                        return target.cn_ref ? QString::number(*target.cn_ref, 'g', 6) : QString();
                    else
                        return QString();
                // Column 4 holds the Gex reference positions as a list of qulonglong, and an empty
                // list for Cnv and Maf.
                default: {
                    QVariantList references;
                    if constexpr (std::is_same_v<T, PostProcessors::Gex>) {
                        for (const auto reference : target.references)
                            references.append(QVariant::fromValue<qulonglong>(reference.position));
                    }
                    return references;
                }
                }
            }
        },
        std::as_const(*m_dataSet).temporaryPostProcessor());
}

Qt::ItemFlags TargetListModel::flags(const QModelIndex& index) const
{
    // Invalid indexes and column 1 keep the base flags, so a view cannot edit the target column,
    // although setData still accepts a population number for it.
    if (!index.isValid() || index.column() == 1)
        return QAbstractTableModel::flags(index);
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;
}

QVariant TargetListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0)
        return {};
    if (orientation == Qt::Vertical)
        return section < rowCount() ? QVariant(QString()) : QVariant();
    if (section >= ColumnCount || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return QString();
    case 1:
        return tr("Target");
    case 2:
        return tr("Reference");
    case 3:
        return tr("Cn Ref");
    default:
        return tr("References");
    }
}

bool TargetListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!isInside(index))
        return false;
    bool changed = false;
    try {
        changed = edit(gsl::narrow<std::size_t>(index.row()), index.column(), value, role);
    } catch (const std::exception& error) {
        // A view's edit must never unwind through the event loop.
        LibUtils::log(L"Target edit refused: " + QString::fromUtf8(error.what()).toStdWString(), LibUtils::Severity::warning);
        return false;
    }
    // The whole table is reported as changed; the empty role list means every role may have
    // changed.
    if (changed)
        emit dataChanged(this->index(0, 0), this->index(rowCount() - 1, ColumnCount - 1), {});
    return changed;
}

bool TargetListModel::edit(std::size_t row, int column, const QVariant& value, int role)
{
    // Taken non-const: edits go straight into the temporary configuration.
    auto& configuration = m_dataSet->temporaryPostProcessor();
    const std::size_t populations = m_dataSet->populationCount();
    return std::visit(
        [&](auto& analysis) -> bool {
            using T = std::decay_t<decltype(analysis)>;
            if constexpr (!hasTargets<T>) {
                return false;
            } else {
                // An out-of-range row, or a target population the data set no longer has, refuses
                // the edit, because the target's name is read for the audit sentence.
                if (row >= analysis.targets.size() || analysis.targets[row].target.position >= populations)
                    return false;
                auto& target = analysis.targets[row];
                const auto targetName = wide(m_dataSet->population(target.target).name);
                if (column == 0 && role == ColorRole) {
                    const QColor colour = value.value<QColor>();
                    // The audit sentence names both colours in QColor::name form, e.g. "from
                    // #ff0000 to #00ff00".
                    m_dataSet->addAuditTrailEntry(L"Target '" + targetName + L"' color has been set from " +
                                                  wide(target.color.name()) + L" to " + wide(colour.name()));
                    target.color = colour;
                    return true;
                }
                if (role != Qt::EditRole)
                    return false;
                // A reference removed since the set-up was made cannot be named in the audit
                // sentence of the change: the edit is refused, as for an unknown population.
                const bool referencesExist = PostProcessors::namesExistingPopulations(configuration, row, populations);
                if (column == 1) {
                    bool ok = false;
                    const auto population = value.toUInt(&ok);
                    // A number that names no population would break every later read.
                    if (!ok || population >= populations)
                        return false;
                    // A new target population is applied without an audit entry.
                    target.target = Population::Index(population);
                    return true;
                }
                if constexpr (std::is_same_v<T, PostProcessors::Cnv> || std::is_same_v<T, PostProcessors::Maf>) {
                    if (column == 2) {
                        bool ok = false;
                        const auto reference = value.toUInt(&ok);
                        if (!ok || reference >= populations || !referencesExist)
                            return false;
                        m_dataSet->addAuditTrailEntry(L"Target '" + targetName + L"' reference has been set from '" +
                                                      wide(m_dataSet->population(target.reference).name) + L"' to '" +
                                                      wide(m_dataSet->population(Population::Index(reference)).name) + L"'");
                        // setReference runs inside a model reset, so views re-read every row and
                        // m_rows is taken again.
                        beginResetModel();
                        analysis.setReference(row, Population::Index(reference));
                        endResetModel();
                        return true;
                    }
                }
                if constexpr (std::is_same_v<T, PostProcessors::Cnv>) {
                    if (column == 3) {
                        const QString text = value.toString();
                        // The editor takes a decimal comma as well as a point; anything else that
                        // is not a number is refused rather than read as 0.
                        bool ok = text.isEmpty();
                        // A comma is turned into a point before parsing, so "1,5" reads as 1.5; an
                        // empty text is accepted and clears the value.
                        const double typed = ok ? 0.0 : QString(text).replace(',', '.').toDouble(&ok);
                        if (!ok)
                            return false;
                        const std::wstring before =
                            target.cn_ref ? QString::asprintf("%f", *target.cn_ref).toStdWString() : L"none";
                        const std::wstring after = text.isEmpty() ? L"none" : wide(text);
                        m_dataSet->addAuditTrailEntry(L"Target '" + targetName + L"' cnref has been set from " + before +
                                                      L" to " + after);
                        if (text.isEmpty())
                            target.cn_ref.reset();
                        else
                            target.cn_ref = typed;
                        return true;
                    }
                }
                if constexpr (std::is_same_v<T, PostProcessors::Gex>) {
                    if (column == 4) {
                        if (!referencesExist)
                            return false;
                        std::vector<Population::Index> references;
                        // The list is checked in full before any change: one entry naming no
                        // population refuses the whole edit.
                        for (const auto& entry : value.toList()) {
                            const auto reference = entry.toULongLong();
                            if (reference >= populations)
                                return false;
                            references.emplace_back(reference);
                        }
                        m_dataSet->addAuditTrailEntry(L"Target '" + targetName + L"' references have been set from " +
                                                      wide(m_dataSet->populationNames(target.references)) + L" to " +
                                                      wide(m_dataSet->populationNames(references)));
                        // Unlike a single reference change, this runs without a model reset; the
                        // dataChanged in setData covers the table.
                        analysis.setReferences(row, references);
                        return true;
                    }
                }
                return false;
            }
        },
        configuration);
}

// A public wrapper, so outside code can bracket a configuration change with the protected reset
// calls.
void TargetListModel::beginReset()
{
    beginResetModel();
}

// Ending the reset runs resetInternalData, which takes the new target count.
void TargetListModel::endReset()
{
    endResetModel();
}

} // namespace Korvan::LibLumetQt::ExperimentMvc
