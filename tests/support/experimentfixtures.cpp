/*
 * Builds experiments, chambers and droplets for tests from the model's constructors.
 * experimentOver and chamberWithDroplets give bare parts that the dataset fixtures fill with
 * droplets and populations. twoGroupDroplets draws seeded droplets that split into a low and a
 * high group per channel. fullExperiment puts fixed values into channels, records, chambers,
 * zoning, populations, pooling, post-processing and plot sets, and clears the modified flag at the
 * end.
 */
#include "support/experimentfixtures.h"

#include "liblumetqt/zoning/polygons.h"
#include "liblumetqt/postprocessing/postprocessor.h"

#include "libelectronicrecords/regulatorydata.h"

#include <QImage>

#include <random>

namespace Korvan::TestSupport {

using LibLumetQt::Data::Chamber;
using LibLumetQt::Data::Experiment;

LibLumetQt::Data::ExperimentChannels experimentChannels(const std::vector<std::uint64_t>& ids)
{
    LibLumetQt::Data::ExperimentChannels channels;
    for (const auto id : ids) {
        // Example: id 2 gives fluorophore F2, target T2 and the name Channel_3.
        channels.emplace(id, LibLumetQt::Data::ExperimentChannel{L"F" + std::to_wstring(id), L"T" + std::to_wstring(id),
                                                                 L"#00ff00", L"Channel_" + std::to_wstring(id + 1)});
    }
    return channels;
}

Experiment experimentOver(const std::vector<std::uint64_t>& channels, LibLumetQt::Data::Protocols protocols)
{
    LibLumetQt::Data::ChannelValues values;
    for (const auto id : channels)
        values.exposureTimes.emplace(id, 100);
    // std::nullopt means the experiment carries no electronic records.
    return Experiment(L"E", experimentChannels(channels), values, L"", LibLumet::ImageAnalysisConfig{}, L"e.lmr",
                      std::nullopt, std::move(protocols));
}

Chamber chamberWithDroplets(std::wstring chipId, std::wstring chamberId, const std::vector<std::uint64_t>& channels,
                            std::vector<LibLumet::Droplet> droplets)
{
    Chamber::ChannelData channelData;
    for (const auto channel : channels)
        channelData.emplace(channel, LibLumetQt::Data::ChamberChannelData{});
    return Chamber(std::move(chipId), std::move(chamberId), L"S", L"", std::move(droplets), std::move(channelData), {},
                   {}, L"run.zavdata", LibLumetQt::Data::ChamberQuality{L"Green", {}}, {}, std::nullopt, std::nullopt);
}

std::vector<LibLumet::Droplet> twoGroupDroplets(std::size_t count, const std::vector<std::size_t>& channels,
                                                std::uint32_t seed, const DropletGroups& groups)
{
    std::mt19937 engine(seed);
    // The bounds are inclusive: within(100, 200) yields 100 plus a remainder mod 101, so values
    // from 100 to 200.
    const auto within = [&](std::size_t low, std::size_t high) {
        return low + static_cast<std::size_t>(engine()) % (high - low + 1);
    };
    std::vector<LibLumet::Droplet> droplets(count);
    for (auto& droplet : droplets) {
        droplet.x = static_cast<std::int32_t>(engine() % 4096);
        droplet.y = static_cast<std::int32_t>(engine() % 4096);
        for (const std::size_t channel : channels) {
            // Each channel takes one draw to decide the group and one for the value, so a droplet
            // can be high in one channel and low in another. With positiveEvery 4, about a quarter
            // of values are high.
            const bool positive = engine() % groups.positiveEvery == 0;
            droplet.fluo[channel] = positive ? within(groups.highMin, groups.highMax) : within(groups.lowMin, groups.lowMax);
        }
    }
    return droplets;
}

namespace {

LibLumet::LumetInfos readingDetails(std::size_t chamber)
{
    LibLumet::LumetInfos infos;
    infos.experimentId = L"exp-1";
    infos.softwareVersion = {2, 1, 0, 14};
    infos.softwareName = L"reader";
    infos.serialNumber = L"SN-42";
    infos.scannerResolution = L"4um";
    infos.userName = L"ann";
    infos.timestamp = L"2024-05-06T07:08:09";
    infos.chipType = LibLumet::ChipType::Tirso;
    infos.scannerType = L"scanner";
    infos.mixName = L"mix";
    infos.templateName = L"template";
    infos.isOfficialTemplate = true;
    infos.kitName = L"kit";
    infos.chipHolderId = L"holder-1";
    infos.holderPosition = 2;
    // chamber / 8 matches the chip ids fullExperiment gives, with eight chambers per chip.
    infos.chipPosition = chamber / 8;
    return infos;
}

} // namespace

LibLumetQt::Data::Experiment fullExperiment(std::size_t chamberCount, std::size_t dropletsPerChamber)
{
    namespace Data = LibLumetQt::Data;
    namespace Records = LibElectronicRecords;
    namespace Zoning = LibLumetQt::Zoning;
    namespace Population = LibLumetQt::Population;
    namespace PostProcessors = LibLumetQt::PostProcessors;
    const std::vector<std::uint64_t> channels{0, 2, 4};

    Data::Protocols protocols;
    auto protocol = LibZavCore::Protocol::create();
    protocol->setName(L"Amplification");
    protocol->setTag(L"tag-1");
    // The protocol sits under key 3, which only chamber 0 refers to.
    protocols.emplace(Data::ProtocolKey(3), std::move(protocol));

    Data::ChannelValues values;
    values.focus = 2.25;
    values.exposureTimes = {{0, 120}, {2, 250}, {4, 400}};
    // One signature and one audit-trail entry, with integer timestamps; the entry's text and the
    // experiment name carry a non-ASCII é.
    Records::RegulatoryData records(Records::Signature{L"ann", 1700000100, L"Approval"},
                                    {Records::AuditTrailEntry(1700000000, L"ann", L"Opened \u00e9")});
    Experiment experiment(L"Experiment \u00e9", experimentChannels(channels), values, L"a comment", LibLumet::ImageAnalysisConfig{},
                          L"", std::move(records), std::move(protocols));

    for (std::size_t c = 0; c < chamberCount; ++c) {
        Chamber::ChannelData channelData;
        std::vector<QImage> images;
        for (const auto channel : channels) {
            // Example: channel 2 of chamber 3 gets {1, 7.5, 4.0}, so the values differ by both
            // channel and chamber.
            channelData.emplace(channel, Data::ChamberChannelData{1, 2.5 * double(channel + 1), 1.0 + double(c)});
            // An 8×6 greyscale image filled with 10·channel + c. For example, channel 4 of chamber
            // 3 is filled with 43.
            QImage image(8, 6, QImage::Format_Grayscale8);
            image.fill(int(10 * channel + c));
            images.push_back(image);
        }
        // Chambers 0–7 sit on chip0 and 8–15 on chip1. Their ids start at A0, odd chambers get
        // context "ctx", and the droplets use seed c + 1. Only chamber 0 has the protocol key and
        // a droplet volume of 0.85.
        Chamber chamber(L"chip" + std::to_wstring(c / 8), L"A" + std::to_wstring(c), L"sample", c % 2 ? L"ctx" : L"",
                        twoGroupDroplets(dropletsPerChamber, {0, 2, 4}, std::uint32_t(c + 1)), std::move(channelData),
                        {{3, 4}, {5, 6}}, std::move(images), L"run.zavdata",
                        Data::ChamberQuality{L"Green", {{L"focus", {L"Green", L"0.9"}}}}, readingDetails(c),
                        c == 0 ? std::optional(Data::ProtocolKey(3)) : std::nullopt, c == 0 ? std::optional(0.85) : std::nullopt);
        // The display position and sub-position follow the same chip and slot split as the chip
        // id.
        chamber.displayPosition = c / 8;
        chamber.displaySubPosition = c % 8;
        chamber.validity = 1;
        experiment.addChamber(std::move(chamber));
    }

    Zoning::PosNegThreshold thresholds({0, 2, 4}, chamberCount, true);
    for (std::size_t c = 0; c < chamberCount; ++c)
        thresholds.setThreshold(2, LibLumet::Index(c), 2500);
    experiment.setThresholds(thresholds);

    Zoning::Polygons polygons({0, 2, 4}, chamberCount, false);
    // One zone, a square from 0 to 3000 on both axes, is assigned directly as the applied zoning
    // before the temporary zoning is reset.
    polygons.addZone(0, 2, QPolygonF({QPointF(0, 0), QPointF(3000, 0), QPointF(3000, 3000), QPointF(0, 3000)}));
    experiment.appliedZoning() = polygons;
    experiment.resetTemporaryZoning();

    // Two populations: "low" over zone 0, and "neg", which also names zone 0 as its own negative
    // zone.
    experiment.population(experiment.addPopulation()) = Population::Population({0}, QStringLiteral("low"), QColor(200, 10, 10));
    Population::Population negative({0}, QStringLiteral("neg"), QColor(10, 10, 200));
    negative.specificNegativeZones = true;
    negative.negativeZones = {0};
    experiment.population(experiment.addPopulation()) = negative;

    // The guard keeps chamber counts of 0 and 1 from pooling indices that do not exist.
    if (chamberCount >= 2)
        experiment.addPooling({LibLumet::Index(0), LibLumet::Index(1)});

    PostProcessors::Cnv cnv;
    // The CNV set-up targets population 0, the "low" population added above.
    PostProcessors::addTarget(cnv, Population::Index(0));
    experiment.setPostProcessor(cnv);

    // Sets read from a file always have bounds.
    auto plotSets = Data::makeDefaultPlotSets(channels);
    // The first histogram page is duplicated, so the plot sets have one more histogram page than
    // the defaults, and every cell of every page gets the same bounds.
    plotSets.histograms.push_back(plotSets.histograms.front());
    const Data::PlotBounds bounds{-10.0, 5000.0, 0.5, 7000.0};
    for (auto& page : plotSets.histograms)
        for (auto& cell : page)
            cell.second.bounds = bounds;
    for (auto& page : plotSets.dotplots1D)
        for (auto& cell : page)
            cell.second.bounds = bounds;
    for (auto& page : plotSets.dotplots2D)
        for (auto& cell : page)
            cell.second.bounds = bounds;
    experiment.setPlotSets(plotSets);
    // All setters above may mark the experiment modified; clearing the flag last leaves it as if
    // freshly read.
    experiment.setModified(false);
    return experiment;
}

std::vector<LibUtils::PolygonContainer_t> exclusionAreasFor(std::size_t chamberCount)
{
    std::vector<LibUtils::PolygonContainer_t> areas(chamberCount);
    // With zero chambers, the vector is empty, and the guard keeps areas[0] from being indexed.
    if (chamberCount > 0)
        areas[0].push_back(LibUtils::Polygon({{0, 0}, {40, 0}, {0, 30}}));
    return areas;
}

} // namespace Korvan::TestSupport
