#pragma once

#include "liblumetqt/experimentmvc/experimentmodelcolumnmanager.h"
#include "liblumetqt/experimentmvc/groupedtreemodel.h"
#include "liblumetqt/model/index.h"
#include "liblumetqt/model/populationindex.h"

#include <vector>

namespace Korvan::LibLumetQt::ExperimentMvc {

enum Roles : int {
    DelegateTypeRole = 256,
    QualityFlagRole = 257,
    ExclusionRole = 258,
    GroupCaptionRole = 259,
    SortBehaviorRole = 260,
};

// Every chamber table's view of the loaded experiment: poolings and unpooled chambers at the top,
// a pooling's chambers under it, one column per flat column of the column manager. Values are read
// under the data set's read lock, only tried: while a writer holds it, cells and headers are empty
// and flags the defaults.
//
// Rows and columns are the ones last announced: the model keeps the poolings and counts it was
// told of and takes them again from the experiment only when it ends an announcement, when the
// writer that changed them waits. So the GUI thread never reads the experiment's structure while a
// writer on another thread changes it, and views never see rows or columns they were not told of.
class ExperimentModel : public GroupedTreeModel<std::vector<std::vector<LibLumet::Index>>>,
                        public ExperimentModelColumnManager
{
    Q_OBJECT

public:
    ExperimentModel(Data::ExperimentDataSet* dataSet, QObject* parent);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Never lets an exception reach the event loop: a value that cannot be set answers false.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    std::size_t topLevelRowOfChamber(LibLumet::Index chamber) const { return topLevelRowOfItem(chamber.position); }
    // The chamber's cell in the column (scanning top-level rows and every pooling's children).
    QModelIndex indexOfChamber(LibLumet::Index chamber, int column) const;

    void beginInsertChamberRows(std::size_t firstRow, std::size_t count);
    void endInsertChamberRows();
    void beginAppendPopulationColumns();
    void endAppendPopulationColumns();
    void beginRemovePopulationColumns();
    void endRemovePopulationColumns();
    void beginRemoveChamberRows(LibLumet::Index first, LibLumet::Index last);
    void endRemoveChamberRows();
    void beginReset() { beginResetModel(); }
    void endReset() { endResetModel(); }
    // Reads nothing of the experiment: the refresh may arrive while a writer holds it.
    void announcePopulationColumns(Population::Index population);

signals:
    void valueModified(Korvan::LibLumetQt::Population::Index population_index);
    void clearSelection();

protected slots:
    // Every reset, through whichever helper it came, takes the new structure here, before the
    // views hear of the reset's end.
    void resetInternalData();

protected:
    QVariant itemData(LibLumet::Index chamber, std::size_t column, int role) const override;
    QVariant groupData(std::size_t pooling, std::size_t column, int role) const override;
    bool setItemData(LibLumet::Index chamber, std::size_t column, const QVariant& value, int role) override;
    bool setGroupData(std::size_t pooling, std::size_t column, const QVariant& value, int role) override;
    Qt::ItemFlags itemFlags(LibLumet::Index chamber, std::size_t column, Qt::ItemFlags flags) const override;
    Qt::ItemFlags groupFlags(std::size_t pooling, std::size_t column, Qt::ItemFlags flags) const override;
    const std::vector<std::vector<LibLumet::Index>>& groups() const override;
    std::size_t itemCount() const override;

private:
    void refreshShape();
    // Under the read lock: whether the experiment still has the rows and columns last announced.
    bool matchesExperiment() const;
    QVariant rowData(const RowId& row, std::size_t column, int role) const;
    Qt::ItemFlags cellFlags(LibLumet::Index chamber, std::size_t column, Qt::ItemFlags flags) const;

    Data::ExperimentDataSet* m_mutableDataSet;
    std::vector<std::vector<LibLumet::Index>> m_poolings;
    std::size_t m_chamberCount = 0;
};

} // namespace Korvan::LibLumetQt::ExperimentMvc
