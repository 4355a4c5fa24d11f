#include "liblumetqt/experimentmvc/itemmodelfunctions.h"

#include <QAbstractItemModel>

namespace Korvan::LibLumetQt {

namespace {
// The protected announcements are reached through a derived type, as Qt's own proxies do.
class Announcer : public QAbstractItemModel
{
public:
    static void beginAppend(QAbstractItemModel& model)
    {
        const int row = model.rowCount(QModelIndex());
        (model.*(&Announcer::beginInsertRows))(QModelIndex(), row, row);
    }
    static void reset(QAbstractItemModel& model)
    {
        (model.*(&Announcer::beginResetModel))();
        (model.*(&Announcer::endResetModel))();
    }
};
} // namespace

void beginAppendRow(QAbstractItemModel& model)
{
    Announcer::beginAppend(model);
}

void resetModel(QAbstractItemModel& model)
{
    Announcer::reset(model);
}

} // namespace Korvan::LibLumetQt
