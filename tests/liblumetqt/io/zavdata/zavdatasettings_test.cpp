/*
 * Checks that the run-archive import applies the analysis settings (stored.lma) and plot settings
 * (stored.lmp) that an assay stores. The fixture builds a one-chip, two-chamber run whose chambers
 * name assay 4 on channels 0, 1 and 2, attaching each file only when one is given. load writes the
 * archive into a temporary folder and imports it while capturing what console logging prints. The
 * tests compare the loaded zoning, populations, post-processing, thresholds and plot sets with the
 * stored documents. When a file is unreadable or names another channel, they compare with a plain
 * import or the default plots instead.
 */
#include "liblumetqt/io/settingsfiles/lmadocument.h"
#include "liblumetqt/io/settingsfiles/plotsettingsfile.h"
#include "liblumetqt/io/zavdata/zavdataimport.h"

#include "libutils/log.h"
#include "libutils/runtimeerror.h"

#include "support/streamcapture.h"
#include "support/tempfolder.h"
#include "support/zavrunbuilder.h"

#include <QPolygonF>

#include <gtest/gtest.h>

#include <iostream>

using namespace Korvan::LibLumetQt;
using namespace Korvan::TestSupport;
using Korvan::LibLumet::Index;
using nlohmann::json;

namespace {

// The analysis and plot settings an assay stores, applied by the run-archive import.
class ZavDataStoredSettings : public ::testing::Test
{
protected:
    // One chip of two chambers naming assay 4 over channels 0, 1 and 2, which stores these files.
    ZavRunBuilder run(const std::optional<std::string>& lma, const std::optional<std::string>& lmp)
    {
        ZavRunBuilder builder;
        // The assay's hardware indexes 0, 1 and 2 are the channels the stored settings must match.
        // Settings naming channel 3 or 5 are refused or dropped in the tests below.
        builder.assay(4, json::array({{{"hardware_index", 0}}, {{"hardware_index", 1}}, {{"hardware_index", 2}}}));
        // Each file is attached only when given, so a test can load a run without it and compare
        // against that.
        if (lma)
            builder.raw().assayFile(4, "stored.lma", *lma);
        if (lmp)
            builder.raw().assayFile(4, "stored.lmp", *lmp);
        ZavChamber withAssay;
        withAssay.assayId = 4;
        builder.chip(0).chamber(0, "A1", withAssay).chamber(0, "B1", withAssay);
        return builder;
    }

    // The loaded experiment and what the import logged.
    std::pair<IO::LoadedExperiment, std::string> load(ZavRunBuilder& builder)
    {
        const auto path = m_folder.file("run.zavdata");
        builder.write(path);
        // The capture is set up before console logging starts, so the import's log lines land in
        // out.text().
        StreamCapture out(std::cout);
        Korvan::LibUtils::initConsoleLogging();
        try {
            auto loaded = IO::loadZavData(QString::fromStdString(path.string()));
            // Sinks are removed on the success path and on the throwing path alike. That way a
            // failing import, as in the incoherent-channels test, leaves no sink behind for the
            // next test.
            Korvan::LibUtils::removeLogSinks();
            return {std::move(loaded), out.text()};
        } catch (...) {
            Korvan::LibUtils::removeLogSinks();
            throw;
        }
    }

    // Every load writes the same run.zavdata here, so a test that loads twice overwrites the first
    // archive with the second.
    TempFolder m_folder;
};

// A polygon zoning over the run's channels with two zones, populations on them and a MAF set-up.
IO::LmaDocument storedAnalysis(std::vector<std::size_t> channels = {0, 1, 2})
{
    // The zoning is built for a single chamber. The import must spread it to both chambers of the
    // run, which is checked polygon by polygon below.
    Zoning::Polygons polygons(channels, 1, true);
    // Zones span consecutive pairs of the given channels, so passing {0, 1, 3} puts the second
    // zone on channel 3, which the run lacks.
    polygons.addZone(channels[0], channels[1], QPolygonF({QPointF(0, 0), QPointF(9000, 0), QPointF(9000, 9000)}));
    polygons.addZone(channels[1], channels[2], QPolygonF({QPointF(100, 100), QPointF(200, 100), QPointF(200, 200)}));
    std::vector<Population::Population> populations{{{0}, QStringLiteral("Mutant"), QColor(Qt::red)},
                                                    {{1}, QStringLiteral("Wild"), QColor(Qt::blue)}};
    PostProcessors::Maf maf;
    // One MAF target takes population 0 against reference population 1, the two populations
    // defined just above.
    maf.targets.push_back({});
    maf.targets[0].color = QColor(Qt::green);
    maf.targets[0].target = Population::Index(0);
    maf.targets[0].reference = Population::Index(1);
    return {Zoning::Zoning(std::move(polygons)), Population::PopulationHolder(std::move(populations)), std::move(maf)};
}

// There is a histogram on channel 1 and a 2D dot plot of channel 0 against yChannel. Passing 5
// makes the dot plot name a channel the run lacks.
Data::PlotSets storedPlots(std::uint64_t yChannel = 2)
{
    Data::PlotSets sets;
    sets.histograms.push_back({{Data::GridCell{0, 0}, Data::HistogramPlotSet{std::nullopt, 1, false}}});
    sets.dotplots2D.push_back({{Data::GridCell{1, 0}, Data::Dotplot2DSet{std::nullopt, 0, yChannel}}});
    return sets;
}

TEST_F(ZavDataStoredSettings, StoredPlotSettingsGiveThePlotSets)
{
    auto builder = run(std::nullopt, IO::writePlotSettings(storedPlots()));
    const auto [loaded, logged] = load(builder);
    // The stored plot sets must come back exactly, cell for cell.
    EXPECT_EQ(loaded.experiment.plotSets(), storedPlots());
}

TEST_F(ZavDataStoredSettings, StoredAnalysisSettingsGiveZoningPopulationsAndPostProcessing)
{
    const auto stored = storedAnalysis();
    auto builder = run(IO::writeLmaDocument(stored, Index(0)), std::nullopt);
    const auto [loaded, logged] = load(builder);
    const auto& experiment = loaded.experiment;

    const auto& zoning = std::get<Zoning::Polygons>(experiment.appliedZoning());
    EXPECT_EQ(zoning.zoneCount(), 2u);
    EXPECT_EQ(zoning.chamberCount(), 2u);
    const auto& storedZoning = std::get<Zoning::Polygons>(stored.zoning);
    // Both chambers must carry the polygon the one-chamber stored zoning held for its only
    // chamber.
    for (const std::size_t chamber : {0, 1})
        EXPECT_EQ(zoning.polygon(1, Index(chamber), {1, 2}), storedZoning.polygon(1, Index(0), {1, 2}));
    ASSERT_EQ(experiment.populationCount(), 2u);
    EXPECT_EQ(experiment.population(Population::Index(1)), stored.populations.at(Population::Index(1)));
    EXPECT_EQ(experiment.appliedPostProcessor(), stored.postProcessor);
    // The stored post-processor becomes both the applied one and the temporary one.
    EXPECT_EQ(experiment.temporaryPostProcessor(), stored.postProcessor);

    // The thresholds start again from a locked set of zeros.
    const auto& thresholds = experiment.thresholds();
    EXPECT_TRUE(thresholds.areValuesLockedTogether());
    EXPECT_EQ(thresholds.chamberCount(), 2u);
    // Chamber 1 holds a zero threshold for each of the run's channels 0, 1 and 2.
    EXPECT_EQ(thresholds.thresholds(Index(1)), (std::map<std::size_t, std::size_t>{{0, 0}, {1, 0}, {2, 0}}));
}

TEST_F(ZavDataStoredSettings, StoredAnalysisSettingsOfOtherChannelsFailTheImport)
{
    auto builder = run(IO::writeLmaDocument(storedAnalysis({0, 1, 3}), Index(0)), std::nullopt);
    try {
        // The import must throw. Reaching the next line means the archive loaded.
        load(builder);
        FAIL() << "loaded";
    } catch (const Korvan::LibUtils::RuntimeError& e) {
        EXPECT_EQ(e.message(), L"Unable to load lma file, incoherent channels");
    }
}

TEST_F(ZavDataStoredSettings, UnreadableStoredFilesLeaveTheDefaults)
{
    // The lma has an unreadable version and the lmp is a bare array. Neither is taken, and each
    // file's name must show up in the log.
    auto withSettings = run("{\"version\": \"abc\"}", "[1, 2]");
    const auto [loaded, logged] = load(withSettings);
    // A run without stored files gives the reference defaults.
    auto plain = run(std::nullopt, std::nullopt);
    const auto [defaults, quiet] = load(plain);

    EXPECT_EQ(loaded.experiment.plotSets(), defaults.experiment.plotSets());
    EXPECT_EQ(loaded.experiment.populationCount(), defaults.experiment.populationCount());
    EXPECT_TRUE(loaded.experiment.appliedZoning() == defaults.experiment.appliedZoning());
    EXPECT_NE(logged.find("stored.lma"), std::string::npos) << logged;
    EXPECT_NE(logged.find("stored.lmp"), std::string::npos) << logged;
}

TEST_F(ZavDataStoredSettings, StoredPlotSettingsOfAnotherChannelLeaveTheDefaultPlots)
{
    auto builder = run(std::nullopt, IO::writePlotSettings(storedPlots(5)));
    const auto [loaded, logged] = load(builder);
    // The whole plot set falls back to the defaults for channels 0, 1 and 2, and a warning names
    // channel 5.
    EXPECT_EQ(loaded.experiment.plotSets(), Data::makeDefaultPlotSets({0, 1, 2}));
    EXPECT_NE(logged.find("[warning]"), std::string::npos) << logged;
    EXPECT_NE(logged.find("channel 5"), std::string::npos) << logged;
}

} // namespace
