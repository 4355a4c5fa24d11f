// The compensation page while a matrix is edited (a 10 % spill-over of the first dye previewed
// over the plain droplets), and both steps of the computation wizard: the control chambers (one
// no-template chamber and one positive control per channel ticked) and the thresholds computed
// for them.
#include "screens/extrashots.h"

#include "pages/setup/compensationchamberselection.h"
#include "pages/setup/compensationcomputationwidget.h"
#include "pages/setup/compensationthresholdselectionwidget.h"
#include "pages/setup/compensationwidget.h"
#include "pages/setup/compensationwidget2d.h"
#include "shell/centralscreen.h"
#include "shell/mainwindow.h"
#include "visualization/dotplots/abstractplot.h"
#include "visualization/matrixwidget.h"

#include "guisupport/scripteddialogs.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>

#include <iostream>
#include <memory>

namespace {

using Korvan::Gui::CompensationCalibration;
using Korvan::Gui::CompensationComputationWidget;
using Korvan::Gui::MainWindow;

Korvan::Gui::CompensationWidget* compensationPage(MainWindow& window)
{
    return window.findChild<Korvan::Gui::CompensationWidget*>();
}

// The wizard over the window's experiment: chamber k + 1 ticked as the control of channel k,
// chamber 0 as no-template control, whatever their sample types say.
std::unique_ptr<CompensationComputationWidget> wizardWithControls(MainWindow& window, CompensationCalibration& calibration)
{
    auto* dataSet = window.dataSet();
    calibration.channels = dataSet->channelIds();
    auto wizard = std::make_unique<CompensationComputationWidget>(dataSet, &calibration);
    const auto channels = static_cast<int>(calibration.channels.size());
    for (std::size_t chamber = 0; chamber < dataSet->chamberCount(); ++chamber) {
        auto* group = wizard->chamberStep()->buttonsOf(Korvan::LibLumet::Index(chamber));
        for (int id = 1; id <= channels + 1; ++id)
            group->button(id)->setChecked(static_cast<int>(chamber) + 1 == id);
    }
    wizard->resize(1280, 768);
    return wizard;
}

// The wizard's plots queue their redraws: the picture waits for them (ten seconds at most), as the
// user's eye does.
void drawPlots()
{
    QElapsedTimer timer;
    timer.start();
    do
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    while (timer.elapsed() < 100 ||
           (Korvan::Gui::Visualization::Dotplots::AbstractPlot::redrawsPending() && timer.elapsed() < 10000));
}

Korvan::Screens::RegisterShot page("compensation_page_editing", [](MainWindow& window) {
    auto* compensation = compensationPage(window);
    if (compensation == nullptr || window.dataSet()->channelCount() < 2) {
        std::cerr << "compensation_page_editing: no compensation page or too few channels\n";
        return QPixmap();
    }
    window.centralScreen()->openTab(1, 1);
    QApplication::processEvents();
    auto* area = compensation->workArea();
    area->editButton()->click();
    // Dye 0 spills 10 % into channel 1.
    area->matrixWidget()->spinBox(1, 1)->setValue(0.1);
    QApplication::processEvents();
    const QPixmap picture = window.grab();
    area->resetButton()->click();
    QApplication::processEvents();
    return picture;
});

Korvan::Screens::RegisterShot chambers("compensation_wizard_chambers", [](MainWindow& window) {
    CompensationCalibration calibration;
    auto wizard = wizardWithControls(window, calibration);
    wizard->show();
    QApplication::processEvents();
    return wizard->grab();
});

Korvan::Screens::RegisterShot thresholds("compensation_wizard_thresholds", [](MainWindow& window) {
    CompensationCalibration calibration;
    auto wizard = wizardWithControls(window, calibration);
    Korvan::TestSupport::ScriptedDialogs dialogs;
    dialogs.queueQuestionAnswer(QMessageBox::Yes);
    wizard->show();
    wizard->chamberStep()->validateButton()->click();
    drawPlots();
    if (wizard->currentWidget() != wizard->thresholdStep()) {
        std::cerr << "compensation_wizard_thresholds: the chamber step was not validated\n";
        return QPixmap();
    }
    return wizard->grab();
});

} // namespace
