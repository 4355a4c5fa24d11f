#pragma once

#include "support/ziparchivebuilder.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Korvan::TestSupport {

// Builds a reader data archive (".zavdata") from its documented layout: Experiment.json,
// chips under lmts/<holder+1>/<position+1>/, chambers in <row+1>.<column+1>/ folders, samples,
// assays and program folders. Paths are computed here, independently of the library under test.
class ZavDataBuilder
{
public:
    // "lmts/h/p" for a chip index (0..23).
    static std::string chipFolder(std::uint64_t chip);
    // The chamber folder of an id such as "B2".
    static std::string chamberFolder(std::uint64_t chip, const std::string& chamberId);

    ZavDataBuilder& experiment(const nlohmann::json& document);
    ZavDataBuilder& chip(std::uint64_t chip, const nlohmann::json& details = nlohmann::json::object());
    ZavDataBuilder& chamber(std::uint64_t chip, const std::string& chamberId, const nlohmann::json& details);
    ZavDataBuilder& chamberResults(std::uint64_t chip, const std::string& chamberId, const nlohmann::json& results);
    ZavDataBuilder& chamberFile(std::uint64_t chip, const std::string& chamberId, const std::string& name, std::string bytes);
    ZavDataBuilder& sample(std::uint64_t id, const nlohmann::json& details);
    ZavDataBuilder& assayFile(std::uint64_t id, const std::string& name, std::string bytes);
    ZavDataBuilder& programFile(std::uint64_t id, const std::string& name, std::string bytes);
    // Any entry, as given.
    ZavDataBuilder& entry(const std::string& name, std::string bytes);

    ZipArchiveBuilder& zip() { return m_zip; }
    void write(const std::filesystem::path& path) const { m_zip.write(path); }

    // A PNG file of one grey channel (8-bit, or 16-bit when any value is above 255).
    static std::string png(int width, int height, const std::vector<std::uint16_t>& pixels);
    static std::string png(int width, int height, std::uint16_t value);
    // A small grey PNG whose header declares another size (its checksum kept valid), as a
    // decompression bomb would: a decoder that trusts it allocates width x height pixels.
    static std::string pngDeclaring(std::uint32_t width, std::uint32_t height);
    // The same for a small grey TIFF file.
    static std::string tiffDeclaring(std::uint32_t width, std::uint32_t height);

    // A complete detection-settings document (maxima detection, fluorescence by percentile).
    static nlohmann::json detectionSettings();
    // A Scanning.xml that lights LEDs 1 and 3.
    static std::string scanningXml();

private:
    ZipArchiveBuilder m_zip;
};

} // namespace Korvan::TestSupport
