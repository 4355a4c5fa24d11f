/*
 * Generates synthetic run archives for tests. clusteredDroplets draws seeded fluorescence values,
 * dropletPicture paints them as discs, and analysisResultsJson writes them as text. ZavRunBuilder
 * gathers the experiment document, programs, chips, chambers, samples and assays into a
 * ZavDataBuilder. The constructor already writes program 1 and sample 1, which are the ids a
 * default ZavChamber refers to. Experiment.json is added only in write, so experimentField calls
 * made at any earlier time all take effect.
 */
#include "support/zavrunbuilder.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace Korvan::TestSupport {

namespace {

// Uniform in [0, 1) straight from the engine: the standard distributions differ between
// libraries, the engine does not.
double uniform(std::mt19937& engine)
{
    // Divides the 32-bit engine output by 2^32, so 0 maps to 0 and 4294967295 maps to just under
    // 1; the result never reaches 1.
    return static_cast<double>(engine()) / 4294967296.0;
}

// Box–Muller transform using only the cosine branch, so every normal value costs exactly two
// uniform draws.
double gaussian(std::mt19937& engine, double mean, double sigma)
{
    // 1 - uniform lies in (0, 1], which keeps log(u1) finite; a raw uniform of 0 would give
    // log(0).
    const double u1 = 1.0 - uniform(engine);
    const double u2 = uniform(engine);
    return mean + sigma * std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

// Rounds, then clamps to the 16-bit range before converting. A negative Gaussian draw becomes 0
// and a draw above 65535 saturates instead of wrapping.
std::uint64_t clampedValue(double value)
{
    return static_cast<std::uint64_t>(std::clamp(std::round(value), 0.0, 65535.0));
}

// Channel indices are zero-based here but written one-based: channel 0 with exposure 100 becomes
// IlluminationID "1" ExposureTime "100". Map order keeps the channels ascending.
std::string scanningXml(const std::map<std::uint64_t, std::int32_t>& exposures)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?><ScanningForm><Focus>0.5</Focus><Channels>";
    for (const auto& [channel, exposure] : exposures)
        xml += "<Channel IlluminationID=\"" + std::to_string(channel + 1) + "\" ExposureTime=\"" + std::to_string(exposure) + "\"/>";
    return xml + "</Channels></ScanningForm>";
}

} // namespace

std::vector<ZavDroplet> clusteredDroplets(std::size_t count, const std::map<std::uint64_t, double>& positiveFractions,
                                          std::uint32_t seed, double rain)
{
    std::mt19937 engine(seed);
    std::vector<ZavDroplet> droplets;
    droplets.reserve(count);
    // Side of the smallest square grid holding count droplets. For 50 it is ceil(7.07) = 8, so
    // rows of 8 are spaced 10 apart and droplet 49 sits at (10, 60). A count of 0 gives side 0,
    // but the loop never runs, so nothing is divided by it.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (std::size_t i = 0; i < count; ++i) {
        ZavDroplet droplet;
        droplet.x = static_cast<std::int32_t>(i % static_cast<std::size_t>(side)) * 10;
        droplet.y = static_cast<std::int32_t>(i / static_cast<std::size_t>(side)) * 10;
        // Each channel takes one uniform and then two more for the Gaussian, in map order. Adding
        // or reordering channels therefore shifts every later value drawn from the same seed.
        for (const auto& [channel, fraction] : positiveFractions) {
            const bool positive = uniform(engine) < fraction;
            droplet.fluo[channel] = clampedValue(positive ? gaussian(engine, 30000, 1500) : gaussian(engine, 5000, 500));
        }
        // The rain test draws only when rain > 0, so runs without rain consume no extra values. A
        // rain droplet has one channel, picked by engine() modulo the channel count, overwritten
        // with a value between 8000 and 22000, between the two clusters.
        if (rain > 0 && uniform(engine) < rain && !positiveFractions.empty()) {
            auto channel = positiveFractions.begin();
            std::advance(channel, static_cast<std::ptrdiff_t>(engine() % positiveFractions.size()));
            droplet.fluo[channel->first] = clampedValue(8000 + 14000 * uniform(engine));
        }
        droplets.push_back(std::move(droplet));
    }
    return droplets;
}

std::vector<std::uint16_t> dropletPicture(const std::vector<ZavDroplet>& droplets, std::uint64_t channel, int width, int height, int radius)
{
    const auto w = static_cast<std::size_t>(width);
    // A flat background: noise would look more real but makes the archive many times larger.
    std::vector<std::uint16_t> pixels(w * static_cast<std::size_t>(height), 4);
    for (const auto& droplet : droplets) {
        // Droplets with no value in this channel leave the background untouched.
        const auto value = droplet.fluo.find(channel);
        if (value == droplet.fluo.end())
            continue;
        // Eight-bit pictures, a grey level standing for 255 RFU, as the image label reads them.
        const auto grey = static_cast<std::uint16_t>(std::min<std::uint64_t>(value->second / 255, 255));
        // Fills the disc inside its bounding square, skipping pixels outside the picture; where
        // discs overlap, the later droplet wins. For example, 30000 RFU gives grey 30000 / 255 =
        // 117, and 65535 gives 257, which is capped at 255.
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx) {
                const int x = droplet.x + dx;
                const int y = droplet.y + dy;
                if (dx * dx + dy * dy > radius * radius || x < 0 || y < 0 || x >= width || y >= height)
                    continue;
                pixels[static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x)] = grey;
            }
    }
    return pixels;
}

std::string analysisResultsJson(const std::vector<ZavDroplet>& droplets, std::optional<double> meanVolume, const nlohmann::json& artifacts)
{
    // Written by hand: a large droplet list through a JSON tree costs more than the import itself.
    std::string text = "{\"data\":{\"version\":2,\"droplets\":[";
    bool firstDroplet = true;
    for (const auto& droplet : droplets) {
        // A comma precedes every droplet except the first, so the array stays valid JSON.
        text += firstDroplet ? "" : ",";
        firstDroplet = false;
        text += "{\"x\":" + std::to_string(droplet.x) + ",\"y\":" + std::to_string(droplet.y) + ",\"fluo\":{";
        bool firstChannel = true;
        for (const auto& [channel, value] : droplet.fluo) {
            // Channel numbers are JSON object keys and therefore quoted: a droplet at (10, 0) with
            // channel 0 at 5000 becomes {"x":10,"y":0,"fluo":{"0":5000}}.
            text += (firstChannel ? "\"" : ",\"") + std::to_string(channel) + "\":" + std::to_string(value);
            firstChannel = false;
        }
        text += "}}";
    }
    text += "],\"artifacts\":" + artifacts.dump();
    // With no mean volume the key is omitted entirely rather than written as null.
    if (meanVolume)
        text += ",\"mean_volume\":" + nlohmann::json(*meanVolume).dump();
    // Closes the "data" object and then the top-level object.
    return text + "}}";
}

ZavRunBuilder::ZavRunBuilder(std::map<std::uint64_t, std::int32_t> exposures, std::uint64_t fileVersion)
    : m_exposures(std::move(exposures))
    , m_fileVersion(fileVersion)
{
    // file_version repeats the builder's own version, so the document agrees with the images that
    // chamber() writes for that version.
    m_experiment = {{"chip_type", "VaskoV2"}, {"file_version", fileVersion}, {"author", "Ana Ribeiro"},
                    {"instrument_type", "LR-950"}, {"instrument_serial_number", "SN-0042"},
                    {"server_software_version", "2.1.0.3-120"}, {"end_date", "2024-03-05T14:30:00.000+0100"}};
    // Program 1 and sample 1 exist from the start because ZavChamber defaults to programId 1 and
    // sampleId 1.
    program(1, m_exposures);
    sample(1, {{"sample_name", "Sample 1"}, {"sample_type", "Unknown"}});
}

ZavRunBuilder& ZavRunBuilder::experimentField(const std::string& key, const nlohmann::json& value)
{
    // Null is the way to delete a key, so tests can drop a required field. A JSON null can
    // therefore never be stored as a value.
    if (value.is_null())
        m_experiment.erase(key);
    else
        m_experiment[key] = value;
    return *this;
}

ZavRunBuilder& ZavRunBuilder::program(std::uint64_t id, const std::map<std::uint64_t, std::int32_t>& exposures,
                                      const std::optional<std::string>& mixType)
{
    nlohmann::json details = {{"protocol_name", "Program " + std::to_string(id)}, {"chip_type", "VaskoV2"}};
    // With no mix type, the details carry no protocol_mix_type key at all.
    if (mixType)
        details["protocol_mix_type"] = *mixType;
    m_archive.programFile(id, "details.json", details.dump());
    // Each program gets its own Scanning.xml from the exposures passed in, plus the same complete
    // detection settings.
    m_archive.programFile(id, "Scanning.xml", scanningXml(exposures));
    m_archive.programFile(id, "settings.zavdetection", ZavDataBuilder::detectionSettings().dump());
    return *this;
}

ZavRunBuilder& ZavRunBuilder::chip(std::uint64_t chip, const std::optional<std::string>& barcode)
{
    // The chip details stay an empty object unless a barcode is given.
    nlohmann::json details = nlohmann::json::object();
    if (barcode)
        details["barcode"] = *barcode;
    m_archive.chip(chip, details);
    return *this;
}

ZavRunBuilder& ZavRunBuilder::chamber(std::uint64_t chip, const std::string& id, const ZavChamber& chamber)
{
    // The optional ids are written only when set, so resetting programId produces a chamber
    // without program_id.
    nlohmann::json details = {{"sample_id", chamber.sampleId}};
    if (chamber.programId)
        details["program_id"] = *chamber.programId;
    if (chamber.poolingId)
        details["pooling_id"] = *chamber.poolingId;
    if (chamber.assayId)
        details["assay_id"] = *chamber.assayId;
    m_archive.chamber(chip, id, details);
    // A chamber whose status is reset gets no results file at all, which also drops its flags and
    // general_flag.
    if (chamber.status) {
        nlohmann::json results = {{"status", *chamber.status}, {"flags", chamber.flags}};
        if (chamber.generalFlag)
            results["general_flag"] = *chamber.generalFlag;
        m_archive.chamberResults(chip, id, results);
    }

    std::vector<ZavDroplet> droplets = chamber.droplets;
    // With no droplets given, 50 are generated with 30% positives in each of the run's channels.
    // m_seed++ gives the first such chamber seed 1 and the next seed 2, so chambers differ while
    // the archive stays reproducible.
    if (droplets.empty()) {
        std::map<std::uint64_t, double> fractions;
        for (const auto& [channel, exposure] : m_exposures)
            fractions[channel] = 0.3;
        droplets = clusteredDroplets(50, fractions, m_seed++);
    }
    m_archive.chamberFile(chip, id, "AnalysisResults.json", analysisResultsJson(droplets, chamber.meanVolume));

    // File version 0 gets no images. Otherwise there is one picture per channel of the run's
    // exposures, not of the program's, named like B2_CH_0.png with the zero-based index.
    if (chamber.images && m_fileVersion != 0) {
        const int width = chamber.imageWidth;
        const int height = chamber.imageHeight;
        for (const auto& [channel, exposure] : m_exposures) {
            const auto given = chamber.channelPixels.find(channel);
            // A channel without its own pixels gets a flat picture of imageValue.
            m_archive.chamberFile(chip, id, id + "_CH_" + std::to_string(channel) + ".png",
                                  given == chamber.channelPixels.end() ? ZavDataBuilder::png(width, height, chamber.imageValue)
                                                                       : ZavDataBuilder::png(width, height, given->second));
        }
        if (m_fileVersion >= 3)
            m_archive.chamberFile(chip, id, id + "_MASK.png", ZavDataBuilder::png(width, height, 255));
    }
    return *this;
}

ZavRunBuilder& ZavRunBuilder::sample(std::uint64_t id, const nlohmann::json& details)
{
    m_archive.sample(id, details);
    return *this;
}

ZavRunBuilder& ZavRunBuilder::assay(std::uint64_t id, const nlohmann::json& channelData)
{
    // Wraps the given channel data with a fixed file name and tag.
    m_archive.assayFile(id, "details.json", nlohmann::json{{"file_name", "assay.json"}, {"tag", "A"}, {"channel_data", channelData}}.dump());
    return *this;
}

void ZavRunBuilder::write(const std::filesystem::path& path)
{
    // The experiment document is added only now, so every field change made before write is
    // included.
    m_archive.experiment(m_experiment);
    m_archive.write(path);
}

} // namespace Korvan::TestSupport
