/*
 * Runs one reader archive end to end through import, data set and population statistics, and
 * checks each chamber's results against values recomputed from the droplets that were written.
 * ZavRunBuilder writes two chips of three chambers each, plus a refused chamber D1, and
 * loadZavData reads the archive back. ExperimentDataSet takes the loaded experiment, and
 * per-channel positives and concentrations are compared with a Poisson estimate. The droplets and
 * mean volumes are kept in vectors in the order the chambers were written, so the checks rely on
 * the import keeping that order and leaving D1 out.
 */
#include "support/stubuserservice.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/statistics/poisson.h"
#include "liblumetqt/statistics/populationstatisticscomputer.h"
#include "liblumetqt/io/zavdata/zavdataimport.h"

#include "support/datasetfixtures.h"
#include "support/tempfolder.h"
#include "support/zavrunbuilder.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Korvan;
using namespace Korvan::TestSupport;

// The main road: a reader's archive through the import, the data set, the droplet pipelines and
// the population statistics. The concentrations are computed here from the droplets written into
// the archive, with nothing of the road but the Poisson formula.
TEST(ZavDataRoad, ArchiveToConcentrations)
{
    ensureGuiApplication();
    LibElectronicRecords::Testing::InstalledStub stub{false};

    // Every chamber gets the same fractions. Only the seed, which goes up once per chamber (11 to
    // 16), makes their droplets differ.
    const std::map<std::uint64_t, double> fractions{{0, 0.4}, {1, 0.15}, {2, 0.02}};
    ZavRunBuilder builder;
    builder.chip(0).chip(1);
    std::vector<std::vector<ZavDroplet>> written;
    std::vector<std::optional<double>> volumes;
    std::uint32_t seed = 11;
    for (const std::uint64_t chip : {0, 1}) {
        for (const char* id : {"A1", "B1", "C1"}) {
            ZavChamber chamber;
            // Chip 0 chambers get 3000 droplets and chip 1 chambers get 1500, so the two chips
            // give different n in the Poisson formula.
            chamber.droplets = clusteredDroplets(chip == 0 ? 3000 : 1500, fractions, seed++);
            // B1 loses its mean volume, so its expected concentration must use the volume computed
            // from a diameter of 80.
            if (std::string(id) == "B1")
                chamber.meanVolume.reset();
            // A1 on both chips shares pooling id 1, which yields the single pooling checked after
            // loading.
            if (std::string(id) == "A1")
                chamber.poolingId = 1;
            // Index k of written and volumes is the k-th chamber added: 0 to 2 are chip 0's A1, B1
            // and C1, and 3 to 5 are chip 1's.
            written.push_back(chamber.droplets);
            volumes.push_back(chamber.meanVolume);
            builder.chamber(chip, id, chamber);
        }
    }
    // D1 also carries pooling id 1, but its "Scanned" status keeps it out of the import, which is
    // why six chambers load from seven written.
    ZavChamber refused;
    refused.status = "Scanned";
    refused.poolingId = 1;
    builder.chamber(1, "D1", refused);
    TempFolder folder;
    builder.write(folder.file("road.zavdata"));

    auto loaded = LibLumetQt::IO::loadZavData(QString::fromStdString(folder.file("road.zavdata").string()));
    // There is one exclusion list per loaded chamber, and none of them holds a polygon.
    ASSERT_EQ(loaded.exclusionPolygons.size(), 6u);
    for (const auto& polygons : loaded.exclusionPolygons)
        EXPECT_TRUE(polygons.empty());

    LibLumetQt::Data::ExperimentDataSet dataSet;
    dataSet.loadExperiment(std::move(loaded));
    ASSERT_EQ(dataSet.chamberCount(), 6u);
    EXPECT_EQ(dataSet.experiment().poolings().size(), 1u);
    EXPECT_TRUE(dataSet.populationStatisticsComputer().isConsistent());

    // This is the fallback volume for a chamber without a mean volume. It is the same value_or
    // default the expected value uses below.
    const double diameterVolume = LibLumet::dropletVolumeFromDiameter(80.0);
    for (std::size_t chamber = 0; chamber < written.size(); ++chamber) {
        // Place 0 to 2 is both the droplet's fluo key and the population index asked for.
        for (std::size_t place = 0; place < 3; ++place) {
            SCOPED_TRACE(testing::Message() << "chamber " << chamber << " channel " << place);
            // The clusters lie near 5000 and 30000: a droplet is positive when above the middle.
            std::size_t positives = 0;
            for (const auto& droplet : written[chamber])
                positives += droplet.fluo.at(place) > 17500 ? 1 : 0;
            const double n = static_cast<double>(written[chamber].size());
            const double v = volumes[chamber].value_or(diameterVolume);
            // This is the Poisson estimate. For example, 300 positives of 3000 give -ln(1 - 0.1) =
            // 0.10536, which is then divided by the volume.
            const double expected = -std::log(1.0 - static_cast<double>(positives) / n) / v;

            const auto& statistics = dataSet.populationStatistics(LibLumet::Index(chamber), LibLumetQt::Population::Index(place));
            EXPECT_EQ(statistics.positives, positives);
            EXPECT_EQ(statistics.positives + statistics.negatives, written[chamber].size());
            // The tolerance is relative, 1e-9 of the expected value, but never tighter than 1e-9
            // absolute when the value is below 1.
            EXPECT_NEAR(statistics.concentration, expected, 1e-9 * std::max(1.0, expected));
        }
    }
}
