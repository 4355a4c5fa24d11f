#pragma once

#include "experimentmvc/chamberdatatable.h"
#include "experimentmvc/chambereditionoperations.h"

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui::ExperimentMvc {

// The chamber table of the experiment-editing page, over the data set's data filter model, with
// the buttons that move, pool and unpool rows and ask the page to add or remove chambers.
class EditionView : public ChamberDataTable
{
    Q_OBJECT

public:
    EditionView(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    QWidget* createControlWidget() override;
    // Editing and the buttons follow the right to analyse. Contract: the buttons exist.
    void updatePermissions();
    // The selected rows' keys in key order.
    IndexList_t selectedSortedRows() const;

signals:
    void addClicked();
    void removeClicked();

private slots:
    void onClickedMoveDown();
    void onClickedMoveUp();
    void onClickedPoolChambers();
    void onClickedUnpoolChambers();

private:
    bool mayEdit() const;
    bool hasRows() const;

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    ChamberEditionOperations m_operations;
    QWidget* m_controlWidget = nullptr;
};

} // namespace Korvan::Gui::ExperimentMvc
