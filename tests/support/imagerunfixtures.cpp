/*
 * Builds in-memory experiment fixtures for the chamber-image widgets. imageRun makes one chamber
 * per requested count, each with twelve droplets, one synthetic greyscale image per channel, fixed
 * artefacts and fixed quality. It then applies thresholds, adds one population and wraps the
 * result as a LoadedExperiment. imageRunDropletCentres gives the positions used both for the
 * droplets and for the bright squares drawn on the images, so tests can find droplets in pixels.
 */
#include "support/imagerunfixtures.h"

#include "support/datasetfixtures.h"
#include "support/experimentfixtures.h"

#include "liblumetqt/model/experiment.h"
#include "liblumetqt/zoning/populationchannels.h"

#include <QImage>

namespace Korvan::TestSupport {

std::vector<QPoint> imageRunDropletCentres()
{
    std::vector<QPoint> centres;
    // The order is row-major, so droplet d sits at row d / 4 and column d % 4, and d < 4 is the
    // top row. The farthest centre is (55, 38), so its 3 × 3 square stays inside 64 × 48.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 4; ++i)
            centres.emplace_back(10 + 15 * i, 10 + 14 * j);
    return centres;
}

LibLumetQt::IO::LoadedExperiment imageRun(const ImageRunOptions& options)
{
    const auto& channels = options.channels;
    LibLumetQt::Data::ChannelValues values;
    // Every channel gets the same exposure time, 100.
    for (const auto id : channels)
        values.exposureTimes.emplace(id, 100);
    LibLumet::ImageAnalysisConfig config;
    config.m_chip_type = options.chipType;
    std::optional<LibElectronicRecords::RegulatoryData> records;
    if (options.withRecords)
        records.emplace(std::nullopt, std::vector<LibElectronicRecords::AuditTrailEntry>{});
    LibLumetQt::Data::Experiment experiment(L"E", experimentChannels(channels), values, L"", config, L"e.lmr",
                                            std::move(records), {});
    const auto centres = imageRunDropletCentres();
    for (std::size_t c = 0; c < options.chambers; ++c) {
        std::vector<LibLumet::Droplet> droplets;
        for (std::size_t d = 0; d < centres.size(); ++d) {
            LibLumet::Droplet droplet;
            droplet.x = centres[d].x();
            droplet.y = centres[d].y();
            for (const auto channel : channels)
                droplet.fluo[channel] = (channel == channels.front() && d < 4) ? 5000 : 100;
            droplets.push_back(droplet);
        }
        std::vector<QImage> images;
        for (std::size_t k = 0; k < channels.size(); ++k) {
            QImage image(imageRunWidth, imageRunHeight, QImage::Format_Grayscale8);
            // The background steps by channel index: 10, 20 and 30 for three channels.
            const int grey = 10 * static_cast<int>(k + 1);
            image.fill(QColor(grey, grey, grey));
            for (const auto& centre : centres)
                for (int dx = -1; dx <= 1; ++dx)
                    for (int dy = -1; dy <= 1; ++dy)
                        image.setPixelColor(centre.x() + dx, centre.y() + dy, QColor(200, 200, 200));
            images.push_back(image);
        }
        LibLumetQt::Data::Chamber::ChannelData channelData;
        for (const auto channel : channels)
            channelData.emplace(channel, LibLumetQt::Data::ChamberChannelData{});
        LibLumetQt::Data::ChamberQuality quality{
            L"Green",
            {{L"Droplet Count", {L"Green", L"12"}}, {L"Image Sharpness", {L"Yellow", L"0.5"}}, {L"Artifacts", {L"Red", L"2"}}}};
        if (options.indicators)
            quality.indicators = *options.indicators;
        // Chamber ids run A1, A2, … from c + 1. The two points are the artefacts.
        experiment.addChamber(LibLumetQt::Data::Chamber(L"C1", L"A" + std::to_wstring(c + 1), L"S", L"", std::move(droplets),
                                                        std::move(channelData), {{3, 3}, {60, 44}}, std::move(images),
                                                        L"run.zavdata", quality, {}, std::nullopt, std::nullopt));
    }
    // Thresholds come before the population, whose zones are those positive in channel index 0 out
    // of channels.size().
    applyThresholdsOf1000(experiment, channels);
    const auto population = experiment.addPopulation();
    experiment.population(population).name = "P0";
    experiment.population(population).color = QColor(Qt::magenta);
    experiment.population(population).zones = LibLumetQt::Zoning::zonesPositiveInChannel(channels.size(), 0);
    // Clears the modified flag that the setup edits set, so the fixture starts unmodified.
    experiment.setModified(false);
    return LibLumetQt::IO::LoadedExperiment(std::move(experiment), {}, {});
}

} // namespace Korvan::TestSupport
