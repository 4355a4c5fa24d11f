#pragma once

class QAbstractItemModel;

namespace Korvan::LibLumetQt {

// Announces one row appended at the end of a table model; the caller closes it with the model's
// endInsertRows once the row exists.
void beginAppendRow(QAbstractItemModel& model);
// Begins and at once ends a reset of the model.
void resetModel(QAbstractItemModel& model);

} // namespace Korvan::LibLumetQt
