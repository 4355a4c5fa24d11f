#pragma once

#include "pages/setup/compensationcalibration.h"

#include "liblumetqt/compensation/compensation.h"

#include <QStackedWidget>

#include <cstdint>
#include <map>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui {

class CompensationChamberSelection;
class CompensationThresholdSelectionWidget;

// The two steps of the compensation wizard: control chambers, then thresholds. A validated chamber
// choice moves on to the thresholds once; there is no way back (the user closes the pop-up and
// starts again).
class CompensationComputationWidget : public QStackedWidget
{
    Q_OBJECT

public:
    // Contract: both pointers set; the calibration outlives the widget. Sets the calibration's
    // thresholds from the applied zoning.
    CompensationComputationWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, CompensationCalibration* calibration,
                                  QWidget* parent = nullptr);

    CompensationChamberSelection* chamberStep() const { return m_chambers; }
    CompensationThresholdSelectionWidget* thresholdStep() const { return m_thresholds; }

    // Per channel, the applied threshold zoning's value in the first chamber; 0 under polygon
    // zoning, without chambers, or for a channel the zoning lacks.
    static std::map<std::uint64_t, std::uint64_t> initialThresholds(const LibLumetQt::Data::ExperimentDataSet& dataSet);

signals:
    void done();

private:
    void onChambersValidated();

    LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    CompensationCalibration* m_calibration;
    CompensationChamberSelection* m_chambers = nullptr;
    CompensationThresholdSelectionWidget* m_thresholds = nullptr;
};

// Runs the wizard modally over the parent and computes the compensation from the chosen chambers
// and thresholds; a closed wizard gives the identity of the experiment's channel count. The
// computation's errors (a singular matrix, a threshold that leaves one side of a control split
// empty) reach the caller as LibUtils::RuntimeError.
LibLumet::Compensation runCompensationWizard(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent);

} // namespace Korvan::Gui
