#pragma once

#include "liblumetqt/experimentmvc/announcedtablemodel.h"
#include "liblumetqt/postprocessing/postprocessor.h"


namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::LibLumetQt::ExperimentMvc {

// The targets of the post-processing set-up being edited (the temporary configuration): colour,
// target, reference(s) and reference copy number. Edits change the configuration at once and
// add one audit sentence each. The rows are the targets last announced (taken from the set-up
// when an announcement ends); cells are read under the data set's read lock, only tried: empty
// while a writer holds it.
class TargetListModel : public AnnouncedTableModel
{
    Q_OBJECT

public:
    TargetListModel(Data::ExperimentDataSet* dataSet, QObject* parent);

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A value that cannot be applied answers false and changes nothing; no exception leaves.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Close the announcements of beginAppendRow and beginRemoveTargetRow.
    void endAppendRow();
    void endRemoveTargetRow();

protected slots:
    void resetInternalData();

public slots:
    void beginReset();
    void endReset();

private:
    bool edit(std::size_t row, int column, const QVariant& value, int role);
    std::size_t targetCount() const;

    Data::ExperimentDataSet* m_dataSet;
};

// Announces the removal of one target's row.
void beginRemoveTargetRow(QAbstractItemModel& model, PostProcessors::TargetIndex target);

} // namespace Korvan::LibLumetQt::ExperimentMvc
