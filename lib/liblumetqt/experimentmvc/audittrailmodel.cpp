/*
 * Shows the holder's audit trail as a three-column table that answers only display text, and
 * converts entry time stamps for it. Row counts and cells read the trail from the holder on each
 * call. Each cell is checked against the trail it has just read, so a trail shorter than the
 * view's row count yields empty cells rather than out-of-range reads. Time stamps are taken as
 * milliseconds since the epoch and printed as local time with its UTC offset.
 */
#include "liblumetqt/experimentmvc/audittrailmodel.h"

#include "liblumetqt/model/regulatorydataholder.h"

#include <gsl/assert>
#include <gsl/narrow>

namespace Korvan::LibLumetQt {

namespace {
constexpr int ColumnCount = 3;
// 100-nanosecond ticks per millisecond.
constexpr std::int64_t TicksPerMillisecond = 10000;
} // namespace

QDateTime toQDateTime(std::chrono::system_clock::time_point time)
{
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // Example: 1500 ms since the epoch is 15,000,000 ticks, and dividing by 10000 gives 1500 ms
    // again. Any part below a millisecond is dropped by the integer division.
    const auto ticks = std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ticks / TicksPerMillisecond);
}

QString toIsoDateTimeWithOffset(const QDateTime& time)
{
    // The instant is first moved to local time to learn its offset. The same wall-clock fields are
    // then relabelled with that explicit offset, so the ISO string carries it.
    QDateTime local = time.toTimeSpec(Qt::LocalTime);
    const int offset = local.offsetFromUtc();
    local.setTimeSpec(Qt::UTC);
    local.setOffsetFromUtc(offset);
    return local.toString(Qt::ISODate);
}

AuditTrailModel::AuditTrailModel(const Data::RegulatoryDataHolder* provider, QObject* parent)
    : QAbstractTableModel(parent)
    , m_provider(provider)
{
    // Every count and cell reads through the holder, so a null one breaks the precondition.
    Expects(provider != nullptr);
}

int AuditTrailModel::rowCount(const QModelIndex& parent) const
{
    // A table: cells have no children, or tree views would nest the table in every row.
    if (parent.isValid())
        return 0;
    return gsl::narrow<int>(m_provider->auditTrail().size());
}

int AuditTrailModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return ColumnCount;
}

QVariant AuditTrailModel::data(const QModelIndex& index, int role) const
{
    // Only display text is given. This column check, together with the row check after reading the
    // trail, keeps the index inside the table.
    if (role != Qt::DisplayRole || index.row() < 0 || index.column() < 0 || index.column() >= ColumnCount)
        return {};
    const auto trail = m_provider->auditTrail();
    if (index.row() >= gsl::narrow<int>(trail.size()))
        return {};
    const auto& entry = trail[gsl::narrow<std::size_t>(index.row())];
    switch (index.column()) {
    case 0: {
        // The stored stamp counts milliseconds since the system clock's epoch.
        const std::chrono::system_clock::time_point time{std::chrono::milliseconds(entry.timestamp)};
        return toIsoDateTimeWithOffset(toQDateTime(time));
    }
    case 1:
        return QString::fromStdWString(entry.username);
    default:
        // This branch is column 2, since the first check refuses every larger column.
        return QString::fromStdWString(entry.message);
    }
}

QVariant AuditTrailModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and every role except display get an empty value.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return tr("Timestamp");
    case 1:
        return tr("User");
    case 2:
        return tr("Entry");
    default:
        return {};
    }
}

} // namespace Korvan::LibLumetQt
