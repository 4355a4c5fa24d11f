#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QString>

#include <chrono>

namespace Korvan::LibLumetQt {

namespace Data {
class RegulatoryDataHolder;
}

// The instant of a time point counted in 100-nanosecond ticks, truncated to whole milliseconds.
QDateTime toQDateTime(std::chrono::system_clock::time_point time);
// The local date and clock time to the second with the local offset from UTC ("Z" for none), in
// ISO 8601 form: "1970-01-01T01:00:00+01:00".
QString toIsoDateTimeWithOffset(const QDateTime& time);

// The experiment's audit trail as a read-only table: time stamp, user, sentence. Reads the holder
// on every call and announces nothing, so a view shows new entries when it next asks. The holder
// must outlive the model.
class AuditTrailModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit AuditTrailModel(const Data::RegulatoryDataHolder* provider, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    const Data::RegulatoryDataHolder* m_provider;
};

} // namespace Korvan::LibLumetQt
