#pragma once

#include "liblumetqt/postprocessor.h"

#include <QAbstractTableModel>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::LibLumetQt::ExperimentMvc {

// The targets of the post-processing set-up being edited (the temporary configuration): colour,
// target, reference(s) and reference copy number. Edits change the configuration at once and
// add one audit sentence each.
class TargetListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    TargetListModel(Data::ExperimentDataSet* dataSet, QObject* parent);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A value that cannot be applied answers false and changes nothing; no exception leaves.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Close the announcements of beginAppendRow and beginRemoveTargetRow.
    void endAppendRow() { endInsertRows(); }
    void endRemoveTargetRow() { endRemoveRows(); }

public slots:
    void beginReset();
    void endReset();

private:
    bool isInside(const QModelIndex& index) const;
    bool edit(std::size_t row, int column, const QVariant& value, int role);

    Data::ExperimentDataSet* m_dataSet;
};

// Announces the removal of one target's row.
void beginRemoveTargetRow(QAbstractItemModel& model, PostProcessors::TargetIndex target);

} // namespace Korvan::LibLumetQt::ExperimentMvc
