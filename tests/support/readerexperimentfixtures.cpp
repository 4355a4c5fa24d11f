/*
 * Builds reader-side fixtures: an experiment with named channels, chips and sample names,
 * per-chamber results with JSON, XML and constant images, and shared sine-pattern pictures.
 * Droplet values in the JSON are derived from the channel id and droplet index, so tests can
 * predict them; pictures are cached per side for the process.
 */
#include "support/readerexperimentfixtures.h"

#include "libzavcore/image.h"

#include <nlohmann/json.hpp>
#include <opencv2/core.hpp>

#include <cmath>
#include <map>

namespace Korvan::TestSupport {

namespace Reader = LibLumetQt::ReaderExperiment;

Reader::Experiment readerExperiment(std::int32_t chipType, const std::vector<std::uint64_t>& channels)
{
    Reader::Experiment::ChannelMap map;
    for (const std::uint64_t channel : channels)
        map[channel] = Reader::Channel{L"Fluo" + std::to_wstring(channel), L"Target" + std::to_wstring(channel), true};
    Reader::Experiment experiment(chipType, std::move(map), 1.5F);
    // The suspension is held until the function returns, covering every chip id and sample name
    // set below.
    const auto suspension = experiment.suspendRecording();
    for (std::uint64_t chip = 0; chip < Reader::chipsPerHolder; ++chip)
        experiment.setChipId(0, chip, L"ChipID" + std::to_wstring(chip + 1));
    for (const auto& coord : experiment.allChamberCoords())
        experiment.setChamberSampleName(coord, L"S" + std::to_wstring(coord.absoluteNumber(experiment)));
    experiment.setModified(false);
    return experiment;
}

std::string analysisResultsJson(const std::vector<std::uint64_t>& channels, std::size_t dropletCount)
{
    nlohmann::json droplets = nlohmann::json::array();
    for (std::size_t i = 0; i < dropletCount; ++i) {
        nlohmann::json fluo = nlohmann::json::object();
        for (const std::uint64_t channel : channels)
            fluo[std::to_string(channel)] = 1000 * (channel + 1) + i;
        // Positions step with the index: droplet 0 at (10, 20), droplet 1 at (11, 21).
        droplets.push_back({{"x", 10 + i}, {"y", 20 + i}, {"fluo", fluo}});
    }
    const nlohmann::json document{
        {"data", {{"version", 2}, {"droplets", droplets}, {"artifacts", nlohmann::json::array({{{"x", 1}, {"y", 2}}})}}}};
    return document.dump();
}

Reader::ChamberResults readerChamberResults(const std::vector<std::uint64_t>& channels, std::size_t dropletCount, int side)
{
    Reader::ChamberResults results;
    results.qualityFlags.flag = L"Green";
    results.qualityFlags.indicators[L"Focus"] = {L"Green", L"0.9"};
    results.analysisResultsJson = analysisResultsJson(channels, dropletCount);
    // The XML repeats the green flag and the Focus score set above.
    results.analysisResultsXml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                 "<DisplayResults ColoredGeneralQualityFlag=\"Green\">\n"
                                 "  <QualityFlags>\n"
                                 "    <QualityFlag Name=\"Focus\" Color=\"Green\" Score=\"0.9\" />\n"
                                 "  </QualityFlags>\n"
                                 "</DisplayResults>\n";
    for (std::size_t i = 0; i < channels.size(); ++i) {
        // Image i is the constant 0.25 * (i + 1) / n: three channels give about 0.083, 0.167 and
        // 0.25.
        cv::Mat mat(side, side, CV_32FC1, cv::Scalar(0.25 * static_cast<double>(i + 1) / static_cast<double>(channels.size())));
        results.images.push_back(LibImageProcessing::Image::fromMat(mat));
    }
    return results;
}

std::vector<LibImageProcessing::Image> sharedChamberPictures(std::size_t count, int side)
{
    // The picture for each side is computed once, on first use, and every returned image is built
    // from that one cached matrix.
    static std::map<int, cv::Mat> pictures;
    auto& picture = pictures[side];
    if (picture.empty()) {
        picture.create(side, side, CV_32FC1);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                picture.at<float>(y, x) = static_cast<float>(0.5 + 0.4 * std::sin(x / 6.0) * std::sin(y / 6.0));
    }
    std::vector<LibImageProcessing::Image> images;
    for (std::size_t i = 0; i < count; ++i)
        images.push_back(LibImageProcessing::Image::fromMat(picture));
    return images;
}

} // namespace Korvan::TestSupport
