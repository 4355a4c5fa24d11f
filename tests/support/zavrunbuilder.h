#pragma once

#include "support/zavdatabuilder.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Korvan::TestSupport {

// One droplet as the reader writes it: position and fluorescence per channel number.
struct ZavDroplet
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::map<std::uint64_t, std::uint64_t> fluo;
};

// Clustered droplets: in each channel a droplet is positive with the channel's fraction
// (values around 30000, else around 5000); `rain` of the droplets sit between the clusters in one
// random channel. Deterministic for a seed, on every platform.
std::vector<ZavDroplet> clusteredDroplets(std::size_t count, const std::map<std::uint64_t, double>& positiveFractions,
                                          std::uint32_t seed, double rain = 0.0);

// The "AnalysisResults.json" text of droplets ("data" version 2).
std::string analysisResultsJson(const std::vector<ZavDroplet>& droplets, std::optional<double> meanVolume = 0.85,
                                const nlohmann::json& artifacts = nlohmann::json::array());

struct ZavChamber
{
    // No value: the chamber has no results file.
    std::optional<std::string> status = "Analyzed";
    std::optional<std::uint64_t> programId = 1;
    std::optional<std::uint64_t> poolingId;
    std::optional<std::uint64_t> assayId;
    std::uint64_t sampleId = 1;
    // No value: "results.json" has no "general_flag".
    std::optional<std::string> generalFlag = "Green";
    nlohmann::json flags = nlohmann::json::array();
    // Empty: 50 clustered droplets of the run's channels.
    std::vector<ZavDroplet> droplets;
    // The reader's mean droplet volume; none leaves the experiment's.
    std::optional<double> meanVolume = 0.85;
    // Channel images (and the mask from file version 3); none with false.
    bool images = true;
    // The grey value of the chamber's images, to tell chambers apart.
    std::uint16_t imageValue = 128;
    // The size of the chamber's images, and the pixels of a channel's picture (row by row) where
    // it should show something other than the flat grey.
    int imageWidth = 4;
    int imageHeight = 3;
    std::map<std::uint64_t, std::vector<std::uint16_t>> channelPixels;
};

// The pixels of a picture of the droplets as the reader images them: a disc of `radius` pixels at
// each droplet, as bright as its value in `channel`, on a dim background.
std::vector<std::uint16_t> dropletPicture(const std::vector<ZavDroplet>& droplets, std::uint64_t channel, int width, int height, int radius);

// A complete, valid run archive built from a few choices: the scanned channels, programs, chips,
// chambers, samples and assays. Everything not chosen takes a value the import accepts.
class ZavRunBuilder
{
public:
    // Channel index -> exposure time of program 1, and the archive's file version.
    explicit ZavRunBuilder(std::map<std::uint64_t, std::int32_t> exposures = {{0, 100}, {1, 200}, {2, 300}}, std::uint64_t fileVersion = 3);

    // Sets (or, with null, removes) a field of Experiment.json.
    ZavRunBuilder& experimentField(const std::string& key, const nlohmann::json& value);
    ZavRunBuilder& program(std::uint64_t id, const std::map<std::uint64_t, std::int32_t>& exposures,
                           const std::optional<std::string>& mixType = "Mix A");
    ZavRunBuilder& chip(std::uint64_t chip, const std::optional<std::string>& barcode = std::nullopt);
    ZavRunBuilder& chamber(std::uint64_t chip, const std::string& id, const ZavChamber& chamber = {});
    ZavRunBuilder& sample(std::uint64_t id, const nlohmann::json& details);
    // An assay folder; channel_data lists {hardware_index, fluorophore, target} objects.
    ZavRunBuilder& assay(std::uint64_t id, const nlohmann::json& channelData);

    const std::map<std::uint64_t, std::int32_t>& exposures() const { return m_exposures; }
    ZavDataBuilder& raw() { return m_archive; }
    void write(const std::filesystem::path& path);

private:
    std::map<std::uint64_t, std::int32_t> m_exposures;
    nlohmann::json m_experiment;
    std::uint64_t m_fileVersion;
    std::uint32_t m_seed = 1;
    ZavDataBuilder m_archive;
};

} // namespace Korvan::TestSupport
