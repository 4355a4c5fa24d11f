/*
 * Builds the colour classes of points for the 3D dot plot. colorClasses makes the empty class list
 * from the applied zoning, and classifiesByZone decides whether droplets are sorted by their first
 * zone. chamberClasses fills a copy of that list from one chamber. selectionClasses runs
 * chamberClasses for every selected chamber in parallel and concatenates the results class by
 * class.
 */
#include "visualization/dotplots/dotplot3dextraction.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/model/datamodelconstants.h"
#include "libutils/future.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <utility>

namespace Korvan::Gui::Visualization::Dotplots::Dotplot3dExtraction {

namespace {
// A droplet's first zone is its class index, so a first zone of 8 or more fails the check in
// chamberClasses.
constexpr int zoneClassCount = 8;
} // namespace

QList<ThreeDee::DataPopulation> colorClasses(const LibLumetQt::Zoning::Zoning& appliedZoning)
{
    const auto& palette = LibLumetQt::zoneColors;
    if (LibLumetQt::Zoning::zoneIds(appliedZoning).empty())
        return {ThreeDee::DataPopulation{palette.front(), {}}};
    const bool polygons = LibLumetQt::Zoning::isPolygonZoning(appliedZoning);
    QList<ThreeDee::DataPopulation> classes;
    for (int zone = 0; zone < zoneClassCount; ++zone)
        classes.push_back({polygons ? palette.front() : palette[static_cast<std::size_t>(zone)], {}});
    return classes;
}

bool classifiesByZone(const LibLumetQt::Data::ExperimentDataSet& dataSet)
{
    const auto& experiment = dataSet.experiment();
    // Both the applied and the temporary zoning must be thresholds; either one being polygons
    // sends every droplet to class 0.
    return dataSet.channelCount() == 3 && !LibLumetQt::Zoning::isPolygonZoning(experiment.appliedZoning()) &&
           !LibLumetQt::Zoning::isPolygonZoning(experiment.temporaryZoning());
}

QList<ThreeDee::DataPopulation> chamberClasses(const LibLumetQt::Data::ExperimentDataSet& dataSet, LibLumet::Index chamber,
                                               const std::array<std::uint64_t, 3>& channels,
                                               QList<ThreeDee::DataPopulation> classes, bool byZone)
{
    Expects(chamber.position < LibLumetQt::Data::pipelineChamberCount(&dataSet));
    Expects(!classes.isEmpty());
    for (const auto& droplet : LibLumetQt::Data::droplets(&dataSet, chamber)) {
        const QVector3D point(gsl::narrow<float>(droplet.fluorescence(channels[0])),
                              gsl::narrow<float>(droplet.fluorescence(channels[1])),
                              gsl::narrow<float>(droplet.fluorescence(channels[2])));
        // Class 0 takes droplets with no zone and every droplet when not classifying by zone.
        int colorClass = 0;
        if (byZone && !droplet.zones.empty()) {
            // gsl::narrow throws if the zone id does not fit in an int.
            colorClass = gsl::narrow<int>(droplet.zones.front());
            Expects(colorClass < classes.size());
        }
        classes[colorClass].points.push_back(point);
    }
    return classes;
}

QList<ThreeDee::DataPopulation> selectionClasses(const LibLumetQt::Data::ExperimentDataSet& dataSet,
                                                 const std::vector<LibLumet::Index>& chambers,
                                                 const std::array<std::uint64_t, 3>& channels)
{
    if (chambers.empty())
        return {};
    // Built once and copied by value into each task, so every chamber fills its own list.
    const QList<ThreeDee::DataPopulation> empty = colorClasses(dataSet.experiment().appliedZoning());
    const bool byZone = classifiesByZone(dataSet);

    using Classes = QList<ThreeDee::DataPopulation>;
    std::vector<LibUtils::Futures::Future<Classes>> futures;
    futures.reserve(chambers.size());
    for (const LibLumet::Index chamber : chambers) {
        // The data set is captured by reference, which holds only because get() below blocks until
        // every task has ended.
        futures.push_back(LibUtils::Futures::async(
            [&dataSet, chamber, channels, empty, byZone] { return chamberClasses(dataSet, chamber, channels, empty, byZone); }));
    }
    // The result starts from the first chamber's classes and appends the others in selection
    // order. For example, 3 and 5 points in class 2 give 8 points, with the first chamber's 3
    // first. Reserving the total first avoids repeated reallocation.
    auto joined = LibUtils::Futures::whenAll(std::move(futures)).then([](const std::vector<Classes>& perChamber) {
        Expects(!perChamber.empty());
        Classes result = perChamber.front();
        for (int k = 0; k < result.size(); ++k) {
            qsizetype total = 0;
            for (const Classes& classes : perChamber)
                total += classes[k].points.size();
            result[k].points.reserve(gsl::narrow<int>(total));
            for (std::size_t c = 1; c < perChamber.size(); ++c)
                result[k].points += perChamber[c][k].points;
        }
        return result;
    });
    return std::move(joined).get();
}

} // namespace Korvan::Gui::Visualization::Dotplots::Dotplot3dExtraction
