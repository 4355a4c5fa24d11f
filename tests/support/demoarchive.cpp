/*
 * Writes a fixed demo archive through ZavRunBuilder: four channels, assay and sample metadata, and
 * two chips of eight chambers. Each chamber's droplets come from clusteredDroplets, are laid out
 * on a staggered grid by placeInPicture and are pictured in channels 0–3. The seed starts at 2024
 * and goes up by one per chamber in a fixed order. As a result, only withRecords changes what is
 * written.
 */
#include "support/demoarchive.h"

#include "support/zavrunbuilder.h"

#include <algorithm>

namespace Korvan::TestSupport {

using nlohmann::json;

namespace {

// The droplets packed as on a chip (every other row shifted by half a droplet) and pictured in
// every channel, so that the chamber images show the droplets their marks point at.
void placeInPicture(ZavChamber& chamber)
{
    // Wide enough apart that the image page's droplet marks (radius 4 on this chip type) do not
    // cover each other.
    constexpr int pitch = 9;
    // Example: a droplet at (25, 10) has column 2 and row 1. It moves to x = 6 + 2·9 + 9/2 = 28
    // (integer division) and y = 6 + 8 = 14. Droplets in even rows get no shift.
    constexpr int rowPitch = 8;
    constexpr int margin = 6;
    // The width and height end one margin past the largest droplet coordinate, so the picture has
    // a margin on the right and at the bottom as well.
    int width = 0;
    int height = 0;
    for (auto& droplet : chamber.droplets) {
        const int column = droplet.x / 10;
        const int row = droplet.y / 10;
        droplet.x = margin + column * pitch + (row % 2) * pitch / 2;
        droplet.y = margin + row * rowPitch;
        width = std::max(width, droplet.x + margin);
        height = std::max(height, droplet.y + margin);
    }
    chamber.imageWidth = width;
    chamber.imageHeight = height;
    for (const std::uint64_t channel : {0, 1, 2, 3})
        chamber.channelPixels[channel] = dropletPicture(chamber.droplets, channel, width, height, 3);
}

} // namespace

void writeDemoArchive(const std::filesystem::path& path, bool withRecords)
{
    ZavRunBuilder builder({{0, 120}, {1, 200}, {2, 250}, {3, 400}}, 3);
    builder.experimentField("author", "Demo operator")
        .experimentField("std_experiment_name", "Four-plex demo")
        .experimentField("regulatory_id", "DEMO-0001");
    // The assay's id 1 is the assayId every chamber below carries; each entry ties a hardware
    // channel to a fluorophore and a target.
    builder.assay(1, json::array({{{"hardware_index", 0}, {"fluorophore", "FAM"}, {"target", "EGFR"}},
                                  {{"hardware_index", 1}, {"fluorophore", "HEX"}, {"target", "KRAS"}},
                                  {{"hardware_index", 2}, {"fluorophore", "ROX"}, {"target", "BRAF"}},
                                  {{"hardware_index", 3}, {"fluorophore", "ATTO-590"}, {"target", "RNaseP"}}}));
    builder.sample(1, {{"sample_name", "Patient 1"}, {"sample_type", "Unknown"}});
    builder.sample(2, {{"sample_name", "Standard"}, {"sample_type", "Known"}, {"dilution", 10.0}});
    builder.sample(3, {{"sample_name", "NTC"}, {"sample_type", "NegativeControl"}});
    builder.sample(4, {{"sample_name", "Patient 2"}, {"sample_type", "Unknown"}, {"context", "replicate"}});

    // The flags a reader writes, under the names the quality tables look for.
    const json flags = json::array({{{"name", "Image Sharpness"}, {"value", "0.81"}, {"color", "Green"}},
                                    {{"name", "Nb Analyzable Droplets"}, {"value", "15000"}, {"color", "Green"}},
                                    {{"name", "Nb Saturated Objects"}, {"value", "2"}, {"color", "Green"}},
                                    {{"name", "Separability"}, {"value", "0.92"}, {"color", "Green"}}});
    // Sixteen chambers take seeds 2024 to 2039, chip 0 first, in the order A1, A2, B1, …, D2.
    std::uint32_t seed = 2024;
    for (const std::uint64_t chip : {0, 1}) {
        builder.chip(chip, "DEMO-CHIP-" + std::to_string(chip + 1));
        // place runs from 0 to 7 within each chip, in the same row-then-column order.
        int place = 0;
        for (const char row : {'A', 'B', 'C', 'D'}) {
            for (const int column : {1, 2}) {
                const std::string id = std::string(1, row) + std::to_string(column);
                ZavChamber chamber;
                chamber.assayId = 1;
                // The reader's mean droplet volume is in microlitres: about 0.85 nL.
                chamber.meanVolume = 0.00085;
                chamber.flags = flags;
                chamber.imageValue = static_cast<std::uint16_t>(60 + 20 * place);
                // D1 and D2 of the second chip are the two negative controls: scale 0 and sample 3
                // (NTC).
                const bool control = chip == 1 && row == 'D';
                // The scale halves with place modulo 4: places 0–3 give 1, 1/2, 1/4 and 1/8, and
                // places 4–7 repeat the series. Example: place 2 gives channel 0 a fraction of
                // 0.35 · 0.25 = 0.0875.
                const double scale = control ? 0.0 : 1.0 / (1 << (place % 4));
                // On chip 0, rows A and B (places 0–3) are sample 1 and rows C and D are sample 2.
                // On chip 1, every chamber outside the controls is sample 4.
                chamber.sampleId = control ? 3 : (chip == 0 ? (place < 4 ? 1 : 2) : 4);
                // A1 and A2 of chip 0 share pooling id 1, forming the pooled pair.
                if (chip == 0 && row == 'A')
                    chamber.poolingId = 1;
                // Place 5 is C2 on each chip; it gets a Yellow general flag and a Yellow sharpness
                // of 0.42 in place of the shared Green flag.
                if (place == 5) {
                    chamber.generalFlag = "Yellow";
                    chamber.flags[0] = {{"name", "Image Sharpness"}, {"value", "0.42"}, {"color", "Yellow"}};
                }
                chamber.droplets = clusteredDroplets(15000, {{0, 0.35 * scale}, {1, 0.20 * scale}, {2, 0.10 * scale}, {3, 0.50 * scale}},
                                                     seed++, control ? 0.0 : 0.02);
                placeInPicture(chamber);
                builder.chamber(chip, id, chamber);
                ++place;
            }
        }
    }
    // The audit-trail entry is added through the raw archive before write, so it lands in the same
    // archive.
    if (withRecords)
        builder.raw().entry("RegulatoryData.json", R"({"audit_trail": []})");
    builder.write(path);
}

} // namespace Korvan::TestSupport
