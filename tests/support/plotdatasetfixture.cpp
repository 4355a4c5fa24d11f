/*
 * Builds the experiment behind the plot tests from a PlotFixture: each droplet's pattern bits
 * choose a bright or dark value per channel, chambers are added in order, then thresholds or one
 * polygon zone are applied and an optional population is added. The experiment is marked
 * unmodified, loaded into a new data set, pending events are processed, and only then is the
 * population selected through the population model.
 */
#include "support/plotdatasetfixture.h"

#include "support/datasetfixtures.h"
#include "support/experimentfixtures.h"
#include "support/stubuserservice.h"

#include "liblumetqt/experimentmvc/populationmodel.h"
#include "liblumetqt/zoning/polygons.h"
#include "liblumetqt/zoning/posnegthreshold.h"

#include <QCoreApplication>
#include <QPolygonF>

#include <string>

namespace Korvan::TestSupport {

std::vector<unsigned> dropletsOfPattern(unsigned pattern, std::size_t count)
{
    return std::vector<unsigned>(count, pattern);
}

std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> plotDataSet(const PlotFixture& fixture)
{
    // The stub is installed once, on the first call, and stays for the rest of the process.
    static LibElectronicRecords::Testing::InstalledStub services(false);
    // The offscreen platform is chosen unless the environment names one, and must be set before
    // the application is made.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ensureGuiApplication();

    const std::vector<std::size_t> ids(fixture.channels.begin(), fixture.channels.end());
    auto experiment = experimentOver(fixture.channels);
    for (std::size_t c = 0; c < fixture.chambers.size(); ++c) {
        std::vector<LibLumet::Droplet> droplets;
        const auto& patterns = fixture.chambers[c];
        for (std::size_t d = 0; d < patterns.size(); ++d) {
            LibLumet::Droplet droplet;
            // The droplet index as x keeps droplets of a chamber distinct.
            droplet.x = static_cast<std::int32_t>(d);
            for (std::size_t b = 0; b < ids.size(); ++b)
                droplet.fluo[ids[b]] = ((patterns[d] >> b) & 1U) != 0 ? 5000 + d % 10000 : 100 + d % 800;
            droplets.push_back(droplet);
        }
        experiment.addChamber(chamberWithDroplets(L"C1", L"A" + std::to_wstring(c + 1), fixture.channels, std::move(droplets)));
    }

    if (fixture.zoning == PlotFixture::Zoning::Thresholds) {
        LibLumetQt::Zoning::PosNegThreshold thresholds(ids, experiment.chamberCount(), true);
        for (const auto channel : ids)
            thresholds.setThresholdForAllChambers(channel, 1000);
        experiment.setThresholds(thresholds);
        // Thresholds are set, then applied, so each droplet's zone follows from its pattern.
        experiment.applyTemporaryZoning();
    } else {
        LibLumetQt::Zoning::Polygons polygons(ids, experiment.chamberCount(), true);
        // The polygon case needs at least two channels, since at() throws otherwise.
        polygons.addZone(ids.at(0), ids.at(1),
                         QPolygonF({{1000, 1000}, {20000, 1000}, {20000, 20000}, {1000, 20000}}));
        experiment.resetZoning(LibLumetQt::Zoning::Zoning(std::move(polygons)));
    }
    std::optional<LibLumetQt::Population::Index> selected;
    if (fixture.selectedPopulationZones) {
        selected = experiment.addPopulation();
        experiment.population(*selected).name = "Selected";
        experiment.population(*selected).zones = *fixture.selectedPopulationZones;
    }
    // Cleared after building, so the loaded data set starts unmodified.
    experiment.setModified(false);

    auto dataSet = std::make_unique<LibLumetQt::Data::ExperimentDataSet>();
    dataSet->loadExperiment(LibLumetQt::IO::LoadedExperiment(std::move(experiment), {}, {}));
    // Events queued by the load are handled before the population is selected.
    QCoreApplication::processEvents();
    if (selected) {
        auto* model = qobject_cast<LibLumetQt::PopulationModel*>(dataSet->populationModel());
        model->selectionChangedInSomeView(selected);
    }
    return dataSet;
}

} // namespace Korvan::TestSupport
