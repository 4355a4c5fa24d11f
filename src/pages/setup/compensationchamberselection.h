#pragma once

#include "pages/setup/compensationcalibration.h"

#include "liblumetqt/model/index.h"

#include <QWidget>

#include <map>

class QButtonGroup;
class QPushButton;
class QTableWidget;

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

// First step of the compensation wizard: a table of every chamber with a no-template column and
// one positive-control column per channel. Chambers whose sample types say so start checked.
// Validation rebuilds the calibration's chamber lists from the check boxes alone.
class CompensationChamberSelection : public QWidget
{
    Q_OBJECT

public:
    // Contract: both pointers set; the calibration outlives the widget.
    CompensationChamberSelection(LibLumetQt::Data::ExperimentDataSet* dataSet, CompensationCalibration* calibration,
                                 QWidget* parent = nullptr);

    QTableWidget* table() const { return m_table; }
    QPushButton* validateButton() const { return m_validate; }
    // Id 1 the no-template box, c + 2 that of the channel at position c. Contract: a chamber of
    // the table.
    QButtonGroup* buttonsOf(LibLumet::Index chamber) const;

signals:
    void chambers_validation();

public slots:
    void validateChambers();

private:
    void buildTable();
    void addRow(int row, LibLumet::Index chamber);

    CompensationCalibration* m_calibration;
    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    std::map<LibLumet::Index, QButtonGroup*> m_chamberRows;
    QTableWidget* m_table = nullptr;
    QPushButton* m_validate = nullptr;
};

} // namespace Korvan::Gui
