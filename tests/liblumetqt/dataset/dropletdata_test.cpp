/*
 * Tests DropletData, which holds one experiment together with its per-chamber exclusion polygons
 * and compensation and keeps a pipeline of per-chamber buffers in step with them. The helpers
 * build chambers whose droplets lie along the x axis, so that a rectangle from firstDroplets
 * excludes an exact count, and give every droplet the same value in both channels so that
 * compensated values are easy to work out. FakeWriter stands in for the file writer that
 * DropletData is built with, recording what save and saveAs hand it or throwing on demand. The
 * tests cover loading, refused loads, axis ranges, adding and removing chambers, saving, the audit
 * trail and the display helpers.
 */
#include "support/stubuserservice.h"
#include "liblumetqt/compensation/compensationfile.h"
#include "liblumetqt/dataset/dropletdata.h"
#include "liblumetqt/statistics/poisson.h"
#include "liblumetqt/zoning/zoning.h"

#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include "support/experimentfixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Korvan::LibLumetQt::Data;
using Korvan::LibLumet::Compensation;
using Korvan::LibLumet::CompensationWithName;
using Korvan::LibLumet::Droplet;
using Korvan::LibLumet::Index;
using Korvan::LibUtils::Polygon;
using Korvan::LibUtils::PolygonContainer_t;
namespace Records = Korvan::LibElectronicRecords;
namespace TS = Korvan::TestSupport;

// Every experiment built here has channel ids 0 and 2, so channel 4 in the "extra" case and
// channel 1 in the "other" experiment are foreign to it.
const std::vector<std::uint64_t> channels{0, 2};

// count droplets at x = 0, 1, 2, ... (y = 0) with blue and green values from first, step by step.
std::vector<Droplet> dropletsAlongX(std::size_t count, std::size_t first = 1000, std::size_t step = 1)
{
    // Only x and fluo are set; the rest of each droplet keeps its default value.
    std::vector<Droplet> droplets(count);
    for (std::size_t i = 0; i < count; ++i) {
        droplets[i].x = static_cast<int>(i);
        // Both channels get the same value, for example 1003 at i = 3 with the defaults, so a
        // matrix that mixes the channels gives predictable results.
        droplets[i].fluo = {{0, first + i * step}, {2, first + i * step}};
    }
    return droplets;
}

// Excludes the droplets at x = 0 .. count - 1 of dropletsAlongX.
Polygon firstDroplets(int count)
{
    // The rectangle spans x from -1 to count. The droplet at x = count lies on its right edge, and
    // the tests count it as kept: firstDroplets(3) leaves 7 of 10.
    return Polygon(std::vector<Polygon::Point>{{-1, -1}, {count, -1}, {count, 1}, {-1, 1}});
}

// Chamber c gets well "A" + c on chip "C1", which the error and audit messages show as C1-A0_S.
// The modified flag is cleared so that isModified checks see only DropletData's own changes.
Experiment experimentWith(std::vector<std::vector<Droplet>> chambers, std::wstring name = L"run",
                          std::optional<Records::RegulatoryData> records = std::nullopt, std::wstring path = L"C:/d/run.lmr")
{
    ChannelValues values;
    Experiment experiment(std::move(name), TS::experimentChannels(channels), values, L"", Korvan::LibLumet::ImageAnalysisConfig{},
                          std::move(path), std::move(records), {});
    for (std::size_t c = 0; c < chambers.size(); ++c)
        experiment.addChamber(TS::chamberWithDroplets(L"C1", L"A" + std::to_wstring(c), channels, std::move(chambers[c])));
    experiment.setModified(false);
    return experiment;
}

// The tests expect 1003 to become 502 on channel 0 under this matrix, and its name to come back
// from the pipeline, the writer and the audit message.
const CompensationWithName spill{L"spill.lmm", Compensation(std::vector<double>{1, 0, 0.5, 1, 0, 0})};

// A writer that remembers where it wrote, or fails.
struct FakeWriter
{
    // The lambda captures this, so the FakeWriter must outlive every DropletData it is given. When
    // fail is set it throws before recording anything, so a failed save leaves the vectors as they
    // were.
    DropletData::ExperimentFileWriter function()
    {
        return [this](Experiment& experiment, const CompensationWithName& compensation, const DropletData::ExclusionPolygons& polygons,
                      const QString& path) {
            if (fail)
                throw Korvan::LibUtils::RuntimeError(L"disk full");
            paths.push_back(path);
            names.push_back(experiment.name);
            compensations.push_back(compensation.name);
            polygonCounts.push_back(polygons.size());
        };
    }
    bool fail = false;
    std::vector<QString> paths;
    std::vector<std::wstring> names;
    std::vector<std::wstring> compensations;
    std::vector<std::size_t> polygonCounts;
};

// Counts the droplets left in a chamber's buffer after exclusion: 10 droplets under
// firstDroplets(3) leave 7.
std::size_t bufferedIn(const DropletData& data, std::size_t position)
{
    return data.pipeline().bufferModel().buffer(position).droplets().size();
}

} // namespace

TEST(DropletData, LoadingBuildsThePipelinesWithTheLoadedExclusionAndCompensation)
{
    DropletData data;
    EXPECT_FALSE(data.hasExperiment());
    data.setExperiment(experimentWith({dropletsAlongX(10), dropletsAlongX(5)}), spill, {{firstDroplets(3)}, {}});
    // The experiment's own zoning is applied before the zones of the buffered droplets are checked
    // below.
    data.pipeline().setZoning(data.experiment().appliedZoning());

    EXPECT_TRUE(data.hasExperiment());
    EXPECT_EQ(data.pipeline().chamberCount(), 2u);
    EXPECT_EQ(bufferedIn(data, 0), 7u);
    EXPECT_EQ(bufferedIn(data, 1), 5u);
    EXPECT_EQ(data.exclusionPolygons(Index(0)).size(), 1u);
    EXPECT_EQ(data.exclusionPolygonsPerChamber().size(), 2u);
    EXPECT_EQ(data.pipeline().compensation().name, L"spill.lmm");
    // 1003 - 0.5 * 1003, rounded.
    EXPECT_EQ(data.pipeline().bufferModel().buffer(0).droplets()[0].fluorescence(0), 502u);
    EXPECT_EQ(data.pipeline().bufferModel().buffer(0).droplets()[0].zones.size(), 1u);
    EXPECT_TRUE(data.isCompensated());
}

TEST(DropletData, BadLoadsAreRefusedClearlyAndKeepTheCurrentExperiment)
{
    DropletData data;
    data.setExperiment(experimentWith({dropletsAlongX(4)}, L"kept"), {}, {});

    auto lacking = dropletsAlongX(3);
    lacking[1].fluo.erase(2);
    auto extra = dropletsAlongX(3);
    extra[2].fluo[4] = 7;
    struct Case
    {
        const char* what;
        Experiment experiment;
        CompensationWithName compensation;
        DropletData::ExclusionPolygons polygons;
        std::wstring message;
    };
    std::vector<Case> cases;
    // lacking[1] is the second droplet of the second chamber, and the message reports it as
    // "droplet 2" of C1-A1_S. Droplet numbers in the messages start at one, while well letters
    // follow the zero-based chamber index.
    cases.push_back({"lacking", experimentWith({dropletsAlongX(2), lacking}), {}, {}, L"Chamber C1-A1_S, droplet 2 has no value for channel 2"});
    cases.push_back({"extra", experimentWith({extra}), {}, {}, L"Chamber C1-A0_S, droplet 3 has a value for channel 4, which the experiment does not have"});
    // A list holding one empty entry gives polygons for one chamber while the experiment has two.
    cases.push_back({"exclusion count", experimentWith({dropletsAlongX(2), dropletsAlongX(2)}), {}, {{}}, L"The exclusion areas are given for 1 chambers but the experiment has 2"});
    // Twelve values make a three-channel matrix, against the two channels of the experiment.
    cases.push_back({"compensation", experimentWith({dropletsAlongX(2)}), {L"3", Compensation(std::vector<double>{1, 0, 0, 0.5, 1, 0, 0, 0, 1, 0, 0, 0})}, {},
                     L"The compensation matrix covers 3 channels but the experiment has 2"});
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            data.setExperiment(std::move(c.experiment), c.compensation, c.polygons);
            ADD_FAILURE() << "accepted";
        } catch (const Korvan::LibUtils::RuntimeError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
        // After every refused case the earlier experiment, its 4 buffered droplets and the enabled
        // buffer model must be untouched.
        EXPECT_EQ(data.experiment().name, L"kept");
        EXPECT_EQ(bufferedIn(data, 0), 4u);
        EXPECT_TRUE(data.pipeline().bufferModel().enabled());
    }
}

TEST(DropletData, ZeroChambersGiveEmptyRangesAndFullSensorAxes)
{
    DropletData data;
    data.setExperiment(experimentWith({}), {}, {});
    data.pipeline().setZoning(data.experiment().appliedZoning());
    // hasExperiment is false for an experiment without chambers, even though one was set.
    EXPECT_FALSE(data.hasExperiment());
    EXPECT_TRUE(data.exclusionPolygonsPerChamber().empty());
    EXPECT_EQ(data.chipOffset(), 0u);
    const auto axes = data.axisParameters();
    ASSERT_EQ(axes.size(), 2);
    for (const auto& axis : axes) {
        EXPECT_EQ(axis.min, 0u);
        EXPECT_EQ(axis.max, 75365u); // 65535 and 15 % of it, 9830.25, rounded
    }
    EXPECT_EQ(axes[1].channelId, 2u);
    EXPECT_EQ(axes[1].fluorophore, "F2");
    // With no compensation set the label ends in " *"; the next test shows the label without it
    // once a compensation is applied.
    EXPECT_EQ(axes[1].label, "F2 *");
}

TEST(DropletData, AxisRangesWidenTheBufferedSpanAndLabelsShowCompensation)
{
    struct Case
    {
        std::size_t first, step;
        std::uint64_t min, max;
    };
    // The values are first, first + step and first + 2 * step, widened by 15 % of the span on each
    // side. 1000..3000 widens by 300 to 700..3300. 100..3000 widens by 435 to give a maximum of
    // 3435, but the minimum stays at 100, since 100 - 435 would fall below zero. A zero span gives
    // 500..500.
    for (const auto& c : {Case{1000, 1000, 700, 3300}, Case{100, 1450, 100, 3435}, Case{500, 0, 500, 500}}) {
        DropletData data;
        data.setExperiment(experimentWith({dropletsAlongX(3, c.first, c.step)}), {}, {});
        const auto ranges = data.axisRanges();
        ASSERT_EQ(ranges.size(), 2u);
        EXPECT_EQ(ranges[0], (std::pair<std::uint64_t, std::uint64_t>{c.min, c.max})) << c.first;
        EXPECT_FALSE(data.isCompensated());
        data.setCompensation({L"", Compensation(std::vector<double>{1, 0, 0.1, 1, 0, 0})});
        EXPECT_TRUE(data.isCompensated());
        EXPECT_EQ(data.axisParameters()[0].label, "F0");
        // Compensation(2) under an empty name counts as uncompensated, and giving it a name alone
        // turns isCompensated back on and marks the data modified.
        data.setCompensation({L"", Compensation(2)});
        EXPECT_FALSE(data.isCompensated());
        data.setCompensationName(L"named identity");
        EXPECT_TRUE(data.isCompensated());
        EXPECT_TRUE(data.isModified());
    }
}

TEST(DropletData, AddingAnExperimentAppendsChambersUnderTheCurrentCompensationAndZoning)
{
    DropletData data;
    data.setExperiment(experimentWith({dropletsAlongX(4)}), spill, {});
    data.pipeline().setZoning(data.experiment().appliedZoning());
    // The compensation passed with the added experiment is ignored and spill.lmm stays, while its
    // polygons go to the new chambers: the second one, index 2, keeps 1 of its 2 droplets.
    data.addExperiment(experimentWith({dropletsAlongX(6), dropletsAlongX(2)}), {L"dropped", Compensation(2)}, {{}, {firstDroplets(1)}});

    EXPECT_EQ(data.experiment().chamberCount(), 3u);
    EXPECT_EQ(data.pipeline().chamberCount(), 3u);
    EXPECT_EQ(data.pipeline().compensation().name, L"spill.lmm");
    EXPECT_EQ(data.exclusionPolygons(Index(2)).size(), 1u);
    EXPECT_EQ(bufferedIn(data, 2), 1u);
    const auto& added = data.pipeline().bufferModel().buffer(1).droplets();
    ASSERT_EQ(added.size(), 6u);
    // 1000 on both channels under spill gives 1000 - 0.5 * 1000 = 500.
    EXPECT_EQ(added[0].fluorescence(0), 500u);
    EXPECT_EQ(added[0].zones.size(), 1u);
    EXPECT_TRUE(data.isModified());

    // Other channels: refused by the merge, nothing changed, updates on.
    ChannelValues values;
    Experiment other(L"other", TS::experimentChannels({0, 1}), values, L"", {}, L"", std::nullopt, {});
    // Channels 0 and 1 do not match 0 and 2, so the merge throws, and the chamber count and the
    // enabled buffer model must be unchanged.
    EXPECT_THROW(data.addExperiment(std::move(other), {}, {}), Korvan::LibUtils::RuntimeError);
    EXPECT_EQ(data.pipeline().chamberCount(), 3u);
    EXPECT_TRUE(data.pipeline().bufferModel().enabled());
}

TEST(DropletData, RemovingChambersKeepsPipelinesAndChambersInStep)
{
    DropletData data;
    data.setExperiment(experimentWith({dropletsAlongX(1), dropletsAlongX(2), dropletsAlongX(3), dropletsAlongX(4)}), {}, {});
    // Indices are passed out of order. Chambers 1 and 3, with 2 and 4 droplets, remain at the new
    // indices 0 and 1, and each pipeline source is renumbered with them.
    data.removeChambers({Index(2), Index(0)});
    ASSERT_EQ(data.experiment().chamberCount(), 2u);
    EXPECT_EQ(data.experiment().chamber(Index(1)).dropletCount(), 4u);
    EXPECT_EQ(bufferedIn(data, 0), 2u);
    EXPECT_EQ(bufferedIn(data, 1), 4u);
    EXPECT_EQ(data.pipeline().bufferModel().sources()[1]->chamberIndex(), Index(1));
}

TEST(DropletData, SaveWritesReaderArchivesAsExperimentFiles)
{
    const std::vector<std::pair<std::wstring, std::wstring>> cases{
        {L"C:/d/run.lmx", L"C:/d/run.lmr"},
        {L"C:/d/run.zavdata", L"C:/d/run.zavresult"},
        {L"C:/d/run.LMX", L"C:/d/run.LMX"},
        {L"C:/d/run.lmr", L"C:/d/run.lmr"},
    };
    // .lmx becomes .lmr and .zavdata becomes .zavresult. The uppercase .LMX is written unchanged,
    // so the extension match is case-sensitive. The writer receives one polygon entry for the
    // single chamber even though none were loaded.
    for (const auto& [path, written] : cases) {
        FakeWriter writer;
        DropletData data(writer.function());
        data.setExperiment(experimentWith({dropletsAlongX(2)}, L"run", std::nullopt, path), spill, {});
        data.save();
        ASSERT_EQ(writer.paths.size(), 1u);
        EXPECT_EQ(writer.paths[0].toStdWString(), written);
        EXPECT_EQ(data.experimentFilePath(), written);
        EXPECT_EQ(writer.compensations[0], L"spill.lmm");
        EXPECT_EQ(writer.polygonCounts[0], 1u);

        writer.fail = true;
        // The original path is put back before the failing save, so the check below shows that a
        // failed save does not change the file path.
        data.experiment().filePath = path;
        EXPECT_THROW(data.save(), Korvan::LibUtils::RuntimeError);
        EXPECT_EQ(data.experimentFilePath(), path);
    }
}

TEST(DropletData, SaveAsNamesTheExperimentAfterTheFileAndRestoresBothOnFailure)
{
    FakeWriter writer;
    DropletData data(writer.function());
    data.setExperiment(experimentWith({dropletsAlongX(2)}, L"run", std::nullopt, L"C:/d/run.lmr"), {}, {});
    data.saveAs("C:/e/run.v2.lmr");
    // The name is the file name without its last extension only: run.v2.lmr gives run.v2.
    EXPECT_EQ(writer.names.at(0), L"run.v2");
    EXPECT_EQ(data.experiment().name, L"run.v2");
    EXPECT_EQ(data.experimentFilePath(), L"C:/e/run.v2.lmr");

    writer.fail = true;
    EXPECT_THROW(data.saveAs("C:/f/other.lmr"), Korvan::LibUtils::RuntimeError);
    EXPECT_EQ(data.experiment().name, L"run.v2");
    EXPECT_EQ(data.experimentFilePath(), L"C:/e/run.v2.lmr");

    // A DropletData built without a writer throws on save.
    DropletData unwired;
    EXPECT_THROW(unwired.save(), Korvan::LibUtils::RuntimeError);
}

TEST(DropletData, ExclusionAndCompensationAreAudited)
{
    // The stub is installed with true and a user is logged in, and the experiment carries
    // RegulatoryData, so changes are recorded in its audit trail.
    Records::Testing::InstalledStub stub(true);
    stub.logIn(Records::User{L"erin", L"Erin Analyst", {}, L"Analyst"});
    DropletData data;
    data.setExperiment(experimentWith({dropletsAlongX(200)}, L"run", Records::RegulatoryData(std::nullopt, {})), {}, {{firstDroplets(3)}});
    ASSERT_EQ(data.pipeline().excludedDropletCount(0), 3u);

    // The polygons overlap: x 0..99 and x 80..119 (79 lies on the second polygon's edge). Their
    // union excludes x 0..119, which gives 120 rather than 100 + 40.
    data.setExclusionPolygons(Index(0), {firstDroplets(100), Polygon(std::vector<Polygon::Point>{{79, -1}, {120, -1}, {120, 1}, {79, 1}})});
    EXPECT_EQ(data.pipeline().excludedDropletCount(0), 120u);
    data.setCompensation(spill);

    const auto trail = data.experiment().auditTrail();
    ASSERT_EQ(trail.size(), 2u);
    EXPECT_EQ(trail[0].message, L"Drop exclusion performed on chamber C1-A0_S. Number of excluded droplet before: 3 and after: 120");
    EXPECT_EQ(trail[1].message, L"Setting compensation matrix named: spill.lmm\nContent: "
                                      + Korvan::LibUtils::fromUtf8(Korvan::LibLumet::compensationToJson(spill.compensation)));

    // A refused compensation leaves no entry.
    EXPECT_THROW(data.setCompensation({L"3", Compensation(std::vector<double>{1, 0, 0, 0.5, 1, 0, 0, 0, 1, 0, 0, 0})}),
                 Korvan::LibUtils::RuntimeError);
    // The refused three-channel matrix adds no third entry.
    EXPECT_EQ(data.experiment().auditTrail().size(), 2u);
}

TEST(DropletData, DisplayNameChipOffsetLettersAndVolume)
{
    DropletData data;
    EXPECT_EQ(data.experimentDisplayName(), "---");
    data.setExperiment(experimentWith({dropletsAlongX(1), dropletsAlongX(1)}, L""), {}, {});
    data.setModified(true);
    // An empty name shows "---" even when the data is modified, and hasExperiment stays false
    // until the experiment has a name.
    EXPECT_EQ(data.experimentDisplayName(), "---");
    EXPECT_FALSE(data.hasExperiment());
    data.experiment().name = L"run";
    EXPECT_EQ(data.experimentDisplayName(), "*run");
    data.setModified(false);
    EXPECT_EQ(data.experimentDisplayName(), "run");
    EXPECT_TRUE(data.hasExperiment());

    // The expected offset is the largest chip position rounded up to a multiple of three, and
    // never below three: 0 gives 3, 4 and 5 give 6, and 7 gives 9.
    for (const auto& [largest, offset] : std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 0}, {3, 3}, {4, 6}, {5, 6}, {7, 9}}) {
        data.experiment().chamber(Index(0)).infos.chipPosition = 1;
        data.experiment().chamber(Index(1)).infos.chipPosition = largest;
        EXPECT_EQ(data.chipOffset(), std::max<std::uint64_t>(offset, 3)) << largest;
    }

    // Letters follow channel order 0 then 2. Sample type 2 shows as P and 3 as S, and chamber 0,
    // left at its defaults, shows U for both channels.
    data.experiment().chamber(Index(1)).channelData.at(0).sampleType = 2;
    data.experiment().chamber(Index(1)).channelData.at(2).sampleType = 3;
    EXPECT_EQ(data.channelTypeLetters(Index(1)), "PS");
    EXPECT_EQ(data.channelTypeLetters(Index(0)), "UU");
    EXPECT_DOUBLE_EQ(data.dropletVolume(), Korvan::LibLumet::dropletVolumeFromDiameter(126.0));
}
