#pragma once

#include <QWidget>

class QTableView;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

// The targets of the CNV, MAF or GEX set-up being edited, with their reference editors.
class PostProcSetupSelectionTable : public QWidget
{
    Q_OBJECT

public:
    explicit PostProcSetupSelectionTable(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent = nullptr);

    QTableView* view() const { return m_view; }
    // 0 CNV, 1 MAF, 2 GEX; other values change nothing.
    void showColumnsForType(int type);
    void addTarget(int population);
    void removeSelectedTarget();

private:
    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    int m_colorColumn = 0;
    QTableView* m_view;
    int m_targetColumn = 1;
    int m_referenceColumn = 2;
    int m_cnRefColumn = 3;
    int m_referenceListColumn = 4;
};

} // namespace Korvan::Gui
