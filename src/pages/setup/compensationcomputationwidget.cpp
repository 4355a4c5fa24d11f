/*
 * Runs the compensation wizard as two stacked pages that share one calibration. The chamber
 * selection shows first; once it is validated, the threshold page receives the selection, computes
 * thresholds and is shown. runCompensationWizard keeps the calibration on its own stack and shows
 * the pages in a modal popup that closes on the threshold page's done signal. It then computes the
 * compensation from the filled calibration.
 */
#include "pages/setup/compensationcomputationwidget.h"

#include "pages/setup/compensationchamberselection.h"
#include "pages/setup/compensationexperimentdata.h"
#include "pages/setup/compensationthresholdselectionwidget.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/popupwidget.h"

#include "liblumetqt/compensation/compensationcomputation.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/displayhelpers.h"
#include "liblumetqt/zoning/zoning.h"

#include <gsl/assert>

#include <QDialog>
#include <QLayout>

#include <stdexcept>

namespace Korvan::Gui {

CompensationComputationWidget::CompensationComputationWidget(LibLumetQt::Data::ExperimentDataSet* dataSet,
                                                             CompensationCalibration* calibration, QWidget* parent)
    : QStackedWidget(parent)
    , m_dataSet(dataSet)
    , m_calibration(calibration)
{
    Expects(dataSet != nullptr && calibration != nullptr);
    setObjectName(QStringLiteral("CompensationComputationWidget"));
    // The thresholds are filled before either page exists.
    m_calibration->thresholds = initialThresholds(*dataSet);
    m_chambers = new CompensationChamberSelection(dataSet, calibration, this);
    m_thresholds = new CompensationThresholdSelectionWidget(dataSet, calibration, this);
    layout()->setSizeConstraint(QLayout::SetMaximumSize);
    layout()->setContentsMargins(0, 0, 0, 0);
    addWidget(m_chambers);
    addWidget(m_thresholds);
    setCurrentWidget(m_chambers);
    connect(m_chambers, &CompensationChamberSelection::chambers_validation, this,
            [this] { LibLumetGui::guardedCall(this, [this] { onChambersValidated(); }); });
    connect(m_thresholds, &CompensationThresholdSelectionWidget::done, this, &CompensationComputationWidget::done);
}

void CompensationComputationWidget::onChambersValidated()
{
    // The order matters: the selection must be handed over before the thresholds are computed from
    // it, and the page is shown only afterwards.
    m_thresholds->setChamberSelection();
    m_thresholds->computeThresholds();
    setCurrentWidget(m_thresholds);
}

std::map<std::uint64_t, std::uint64_t> CompensationComputationWidget::initialThresholds(const LibLumetQt::Data::ExperimentDataSet& dataSet)
{
    std::map<std::uint64_t, std::uint64_t> thresholds;
    const auto& zoning = dataSet.experiment().appliedZoning();
    // Reading needs at least one chamber in both the data set and the applied zoning; otherwise
    // every channel gets 0.
    const bool readable = dataSet.chamberCount() > 0 && LibLumetQt::Zoning::chamberCount(zoning) > 0;
    for (const auto channel : dataSet.channelIds()) {
        std::uint64_t value = 0;
        if (readable) {
            try {
                // The value for chamber 0 stands for the whole channel. If the lookup throws
                // out_of_range, the channel falls back to 0.
                value = LibLumetQt::Zoning::zoningThresholdOfChannel(zoning, channel, LibLumet::Index(0));
            } catch (const std::out_of_range&) {
                value = 0;
            }
        }
        thresholds[channel] = value;
    }
    return thresholds;
}

LibLumet::Compensation runCompensationWizard(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
{
    Expects(dataSet != nullptr);
    CompensationCalibration calibration;
    // The channels are set before the wizard is built, so both pages and validateChambers see the
    // same order.
    calibration.channels = experimentChannels(*dataSet);
    auto* wizard = new CompensationComputationWidget(dataSet, &calibration);
    LibLumetGui::PopUpWidget popup(parent, wizard, QSize(1280, 768), nullptr, true, true, true, QStringLiteral("PopUpWidget"),
                                   LibLumetQt::backgroundRect());
    QObject::connect(wizard, &CompensationComputationWidget::done, &popup, &QDialog::accept);
    // Any result other than Accepted returns a compensation built from the channel count alone.
    if (LibLumetGui::dialogs().runModal(popup) != QDialog::Accepted)
        return LibLumet::Compensation(calibration.channels.size());
    // Reached only after the popup was accepted, with the chamber lists and thresholds that the
    // pages wrote into the calibration.
    return LibLumetQt::CompensationComputation(dataSet->pipeline(), calibration).compute();
}

} // namespace Korvan::Gui
