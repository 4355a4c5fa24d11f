// The compensation page's synchronous work on the GUI thread: the wizard's thresholds and the
// computation for 6 channels with positive controls of 20,000 droplets, and the preview redraw of
// the three plots over 100,000 droplets after one edit of the matrix.
#include "pages/setup/compensationcalibration.h"
#include "pages/setup/compensationthresholdselectionwidget.h"
#include "pages/setup/compensationwidget2d.h"
#include "visualization/matrixwidget.h"

#include "support/spilloverfixtures.h"
#include "support/stubuserservice.h"

#include "liblumetqt/compensation/compensationcomputation.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <qwt_plot_curve.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Korvan;

// Creates the QApplication only when none exists yet. The static argc and argv stay valid for as
// long as the application object, which Qt requires, and repeated calls do nothing more.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "korvan_compensation_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* application = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)application;
}

// Members are built in declaration order, so the stub is in place before the data set is created
// and loaded in the constructor body. They are destroyed in reverse order, so the data set goes
// first and the stub last.
struct LoadedRun
{
    LibElectronicRecords::Testing::InstalledStub stub{false};
    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSet = std::make_unique<LibLumetQt::Data::ExperimentDataSet>();

    explicit LoadedRun(const TestSupport::SpilloverRun& run) { dataSet->loadExperiment(TestSupport::spilloverRun(run)); }
};

// One no-template chamber and one positive control per channel.
TestSupport::SpilloverRun controls(std::size_t channels, std::size_t droplets)
{
    TestSupport::SpilloverRun run;
    // The fixture's default channel list is emptied so that only the channels pushed below remain.
    run.channels.clear();
    // Chamber 0 is all 'N'. Each channel c then adds a chamber with a single 'P' at position c.
    // For three channels this gives "NNN", "PNN", "NPN", "NNP", which is four chambers.
    run.chamberTypes = {std::wstring(channels, L'N')};
    for (std::size_t c = 0; c < channels; ++c) {
        run.channels.push_back(c);
        std::wstring types(channels, L'N');
        types[c] = L'P';
        run.chamberTypes.push_back(types);
    }
    run.dropletsPerChamber = droplets;
    return run;
}

// Chamber 0 becomes the no-template chamber, and chamber c + 1 the positive control of the c-th
// entry of channelIds, the order in which controls adds them. Every threshold starts at zero.
Gui::CompensationCalibration calibrationOf(const LibLumetQt::Data::ExperimentDataSet& dataSet)
{
    Gui::CompensationCalibration calibration;
    calibration.channels = dataSet.channelIds();
    calibration.ntcChambers = {LibLumet::Index(0)};
    for (std::size_t c = 0; c < calibration.channels.size(); ++c) {
        calibration.ptcChambers[calibration.channels[c]] = {LibLumet::Index(c + 1)};
        calibration.thresholds[calibration.channels[c]] = 0;
    }
    return calibration;
}

// The work area on screen with every chamber selected, as after a load.
std::unique_ptr<Gui::CompensationWidget2d> shownArea(LibLumetQt::Data::ExperimentDataSet& dataSet)
{
    // Configures the axes from the data set, reports the load, and then selects each chamber with
    // a row id equal to its index. Processing events after show lets the first paint finish before
    // the caller starts timing.
    auto area = std::make_unique<Gui::CompensationWidget2d>(&dataSet);
    area->resize(1600, 1000);
    area->processNewChannelConfiguration(dataSet.axisParameters());
    area->onExperimentLoaded();
    QList<LibLumet::Index> chambers;
    QList<LibLumetQt::ExperimentMvc::RowId> rows;
    for (std::size_t c = 0; c < dataSet.chamberCount(); ++c) {
        chambers.append(LibLumet::Index(c));
        rows.append(LibLumet::Index(c));
    }
    area->onChamberSelectionChanged(chambers, rows);
    area->show();
    QApplication::processEvents();
    return area;
}

void wizardThresholdsAndComputation(benchmark::State& state)
{
    ensureApplication();
    const LoadedRun loaded(controls(6, 20000));
    auto calibration = calibrationOf(*loaded.dataSet);
    // The step keeps a pointer to calibration, so calibration must outlive it. Each iteration
    // recomputes the thresholds into it before the computation reads them.
    Gui::CompensationThresholdSelectionWidget step(loaded.dataSet.get(), &calibration);
    for (auto _ : state) {
        step.computeThresholds();
        benchmark::DoNotOptimize(LibLumetQt::CompensationComputation(loaded.dataSet->pipeline(), calibration).compute());
    }
}
BENCHMARK(wizardThresholdsAndComputation)->Unit(benchmark::kMillisecond);

void previewRedrawOfThreePlots(benchmark::State& state)
{
    ensureApplication();
    // Five chambers of 20,000 droplets over three channels.
    auto run = controls(3, 20000);
    // Adds a fifth chamber with no positive control.
    run.chamberTypes.push_back(L"NNN");
    const LoadedRun loaded(run);
    const auto shown = shownArea(*loaded.dataSet);
    auto& area = *shown;
    // Clicked once before timing, so every timed edit goes through the editor in the state this
    // click leaves it in.
    area.editButton()->click();
    auto* cell = area.matrixWidget()->spinBox(1, 1);
    double value = 0.1;
    for (auto _ : state) {
        // Alternates between 0.1 and 0.2 so that every setValue is a real change. A spin box does
        // not emit valueChanged when the value is unchanged.
        value = value == 0.1 ? 0.2 : 0.1;
        // One edit: the three visible plots redraw with the new preview.
        cell->setValue(value);
    }
    // Counts the points of curve 1 across the plots after the last edit, so the report shows how
    // many points each timed redraw carried.
    std::size_t previewed = 0;
    for (const auto* plot : area.plotsInCellOrder())
        previewed += plot->curve(1)->dataSize();
    state.counters["previewed_points"] = static_cast<double>(previewed);
}
BENCHMARK(previewRedrawOfThreePlots)->Unit(benchmark::kMillisecond);

void sixChannelMatrixIntoTheEditor(benchmark::State& state)
{
    ensureApplication();
    auto run = controls(6, 4000);
    const LoadedRun loaded(run);
    const auto shown = shownArea(*loaded.dataSet);
    auto& area = *shown;
    std::vector<double> flat(42, 0.0);
    for (std::size_t k = 0; k < 6; ++k)
        flat[k * 6 + k] = 1.0;
    for (std::size_t k = 0; k < 6; ++k)
        flat[k * 6 + (k + 1) % 6] = 0.05;
    const LibLumet::Compensation matrix(flat);
    bool named = false;
    for (auto _ : state) {
        // An applied compensation shown in the editor: 42 boxes change, each plot redraws once.
        named = !named;
        area.onNewCompensation({named ? L"a.lmm" : L"b.lmm", named ? matrix : LibLumet::Compensation(6)});
    }
}
BENCHMARK(sixChannelMatrixIntoTheEditor)->Unit(benchmark::kMillisecond);

} // namespace
