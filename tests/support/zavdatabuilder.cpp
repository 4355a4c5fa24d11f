/*
 * Assembles a zipped data set entry by entry. Each call adds one file at a path derived from chip,
 * chamber, sample, assay or program numbers and returns the builder, so calls chain. Static
 * helpers make the file contents: PNG images sized to their pixels, and PNG and TIFF files that
 * are 4 × 4 but whose headers declare any width and height. Other helpers give a fixed
 * detection-settings document and a fixed scanning form.
 */
#include "support/zavdatabuilder.h"

#include <opencv2/imgcodecs.hpp>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <stdexcept>

namespace Korvan::TestSupport {

std::string ZavDataBuilder::chipFolder(std::uint64_t chip)
{
    // Three chips per group: chip 0 gives "lmts/1/1", chip 4 gives "lmts/2/2" and chip 5 gives
    // "lmts/2/3".
    return "lmts/" + std::to_string(chip / 3 + 1) + "/" + std::to_string(chip % 3 + 1);
}

std::string ZavDataBuilder::chamberFolder(std::uint64_t chip, const std::string& chamberId)
{
    // The letter gives the row and the number gives the column, both 1-based in the path, so "B12"
    // on chip 0 becomes "lmts/1/1/2.12". An empty ID makes at() throw, and no digits after the
    // letter makes stoi throw.
    const int row = chamberId.at(0) - 'A';
    const int column = std::stoi(chamberId.substr(1)) - 1;
    return chipFolder(chip) + "/" + std::to_string(row + 1) + "." + std::to_string(column + 1);
}

ZavDataBuilder& ZavDataBuilder::experiment(const nlohmann::json& document)
{
    return entry("Experiment.json", document.dump());
}

ZavDataBuilder& ZavDataBuilder::chip(std::uint64_t chip, const nlohmann::json& details)
{
    return entry(chipFolder(chip) + "/details.json", details.dump());
}

ZavDataBuilder& ZavDataBuilder::chamber(std::uint64_t chip, const std::string& chamberId, const nlohmann::json& details)
{
    return chamberFile(chip, chamberId, "details.json", details.dump());
}

ZavDataBuilder& ZavDataBuilder::chamberResults(std::uint64_t chip, const std::string& chamberId, const nlohmann::json& results)
{
    return chamberFile(chip, chamberId, "results.json", results.dump());
}

ZavDataBuilder& ZavDataBuilder::chamberFile(std::uint64_t chip, const std::string& chamberId, const std::string& name, std::string bytes)
{
    return entry(chamberFolder(chip, chamberId) + "/" + name, std::move(bytes));
}

ZavDataBuilder& ZavDataBuilder::sample(std::uint64_t id, const nlohmann::json& details)
{
    return entry("samples/" + std::to_string(id) + "/details.json", details.dump());
}

ZavDataBuilder& ZavDataBuilder::assayFile(std::uint64_t id, const std::string& name, std::string bytes)
{
    return entry("assays/" + std::to_string(id) + "/" + name, std::move(bytes));
}

ZavDataBuilder& ZavDataBuilder::programFile(std::uint64_t id, const std::string& name, std::string bytes)
{
    return entry("programs/" + std::to_string(id) + "/" + name, std::move(bytes));
}

ZavDataBuilder& ZavDataBuilder::entry(const std::string& name, std::string bytes)
{
    m_zip.add(name, std::move(bytes));
    return *this;
}

std::string ZavDataBuilder::png(int width, int height, const std::vector<std::uint16_t>& pixels)
{
    // One value per pixel in row order; width × height must match the count exactly.
    if (pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        throw std::invalid_argument("pixel count does not match the size");
    bool wide = false;
    // Eight-bit output unless some pixel exceeds 255, so 16-bit PNGs appear only when the values
    // need them.
    for (const auto p : pixels)
        wide = wide || p > 255;
    cv::Mat image(height, width, wide ? CV_16UC1 : CV_8UC1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto value = pixels[static_cast<std::size_t>(y * width + x)];
            if (wide)
                image.at<std::uint16_t>(y, x) = value;
            else
                image.at<std::uint8_t>(y, x) = static_cast<std::uint8_t>(value);
        }
    std::vector<uchar> bytes;
    if (!cv::imencode(".png", image, bytes))
        throw std::runtime_error("cannot encode a PNG image");
    return std::string(bytes.begin(), bytes.end());
}

std::string ZavDataBuilder::png(int width, int height, std::uint16_t value)
{
    // Every pixel gets the same value; a value above 255 yields a 16-bit image.
    return png(width, height, std::vector<std::uint16_t>(static_cast<std::size_t>(width * height), value));
}

std::string ZavDataBuilder::pngDeclaring(std::uint32_t width, std::uint32_t height)
{
    // Value 7 keeps the image 8-bit. In a PNG file, the 8-byte signature and the IHDR chunk's
    // length and type come first, so width sits in bytes 16 to 19 and height in bytes 20 to 23.
    std::string bytes = png(4, 4, 7);
    for (int k = 0; k < 4; ++k) {
        // Most significant byte first: a width of 0x01020304 writes 01, 02, 03, 04.
        bytes[static_cast<std::size_t>(16 + k)] = static_cast<char>(width >> (24 - 8 * k));
        bytes[static_cast<std::size_t>(20 + k)] = static_cast<char>(height >> (24 - 8 * k));
    }
    // The CRC-32 of the IHDR chunk's type and data (13 bytes), stored after them.
    std::uint32_t crc = 0xFFFFFFFFu;
    // Bytes 12 to 28 hold the chunk type and its 13 data bytes. The result replaces the CRC stored
    // at bytes 29 to 32, so decoders accept the edited header.
    for (std::size_t i = 12; i < 12 + 4 + 13; ++i) {
        crc ^= static_cast<unsigned char>(bytes[i]);
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the reflected
        // polynomial is applied only then.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    crc ^= 0xFFFFFFFFu;
    for (int k = 0; k < 4; ++k)
        bytes[static_cast<std::size_t>(29 + k)] = static_cast<char>(crc >> (24 - 8 * k));
    return bytes;
}

std::string ZavDataBuilder::tiffDeclaring(std::uint32_t width, std::uint32_t height)
{
    // A grayscale 4 × 4 image is written through Qt's TIFF writer, and its directory entries are
    // then patched in place.
    QImage image(4, 4, QImage::Format_Grayscale8);
    image.fill(7);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!QImageWriter(&buffer, "tif").write(image))
        throw std::runtime_error("cannot encode a TIFF image");
    // Little-endian ("II"): the first directory's offset, its entry count, then 12-byte entries
    // of tag, type, count and value; ImageWidth is tag 256, ImageLength 257.
    const auto get = [&](int at, int size) {
        std::uint32_t value = 0;
        // Reads size bytes at offset at as a little-endian number: bytes 10 01 read as 0x0110,
        // which is 272.
        for (int k = size - 1; k >= 0; --k)
            value = value << 8 | static_cast<unsigned char>(bytes[at + k]);
        return value;
    };
    if (bytes.left(2) != "II")
        throw std::runtime_error("expected a little-endian TIFF file");
    // Byte 4 holds the offset of the first directory; only that directory is patched.
    const int directory = get(4, 4);
    for (std::uint32_t i = 0; i < get(directory, 2); ++i) {
        const int entry = directory + 2 + 12 * static_cast<int>(i);
        const std::uint32_t tag = get(entry, 2);
        if (tag != 256 && tag != 257)
            continue;
        const std::uint32_t value = tag == 256 ? width : height;
        // Type 3 is SHORT, so two bytes are written; any other type gets four. A width above 65535
        // in a SHORT entry keeps only its low two bytes.
        const int size = get(entry + 2, 2) == 3 ? 2 : 4; // SHORT or LONG
        // The value field starts 8 bytes into the entry and is written least significant byte
        // first.
        for (int k = 0; k < size; ++k)
            bytes[entry + 8 + k] = static_cast<char>(value >> (8 * k));
    }
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

nlohmann::json ZavDataBuilder::detectionSettings()
{
    // Parses into a fresh object on each call, so a test may edit its copy.
    return nlohmann::json::parse(R"({
        "general": {"chip_type": "Vasko", "chip_version": 2, "resolution": 1.25, "drop_diameter": 80,
                    "fluo_percentile": 0.9,
                    "channels": {"channels": [{"hardware_channel": 0}, {"hardware_channel": 2}], "reference_channel": 0}},
        "mask": {"use_extended_chamber_mask": true, "simplified_vasko_chamber_mask": false,
                 "vasko_chamber_mask_draw_tank_outline": true, "vasko_chamber_mask_draw_pillar_in_regular_mask": false},
        "find_chamber_position": {"chip_gaussian_sigma": 3.5},
        "image_pre_treatment": {"pretreatment_gaussian_sigma": 1.5, "kmeans_down_sampling": 4,
                                "sigma_for_background_thresholding": 2.5,
                                "number_of_kmeans_iterations_for_background_thresholding": 10},
        "maxima_detection": {"erode_before_segmentation": true, "sigma": 2, "radius": 5,
                             "preprocessing": {"sigma": 1, "amount": 0.5, "smoothing_sigma": 0.25}},
        "droplet_detection": {"remove_vessim_boundary": true, "remove_pillars_boundary": false,
                              "boundary_erosion_drop_nb": 1.5, "artefact_dilatation_drop_nb": 2,
                              "saturation_removal": true, "min_drop_density": 0.1, "max_drop_density": 0.9,
                              "normalized_focus": false, "min_circularity": 0.7, "max_normalized_eccentricity": 0.4,
                              "drop_size_min": 50, "drop_size_max": 110, "chamber_margin": 12,
                              "neural_network_threshold": 0.5},
        "quality_flags": {"theoretical_number_of_droplets_in_full_chamber": 20000,
                          "number_of_droplets_green_flag_min": 15000, "qc_focus_green_flag_min": 0.8,
                          "qc_saturated_green_flag_min": 3}
    })");
}

std::string ZavDataBuilder::scanningXml()
{
    // The same text on every call: two channels with the illumination IDs and exposure times
    // written in it.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><ScanningForm><Focus>0.5</Focus><Channels>"
           "<Channel IlluminationID=\"1\" ExposureTime=\"120\"/><Channel IlluminationID=\"3\" ExposureTime=\"400\"/>"
           "</Channels></ScanningForm>";
}

} // namespace Korvan::TestSupport
