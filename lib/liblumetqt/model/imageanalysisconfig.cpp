/*
 * Converts the reader's image-analysis settings to and from a YAML mapping and compares two
 * settings objects. One member list, visitFields, drives three visitors. Writer emits each present
 * value in list order, Reader overwrites a member only when its key is present, and Comparer folds
 * equality over two configs at once. Numbers are formatted and parsed in the classic locale, the
 * chip type is stored as a word, the background as a count out of 65535, and the channels as a
 * trailing list. Reading turns every conversion failure into a single RuntimeError, so no
 * half-read config is returned.
 */
#include "liblumetqt/model/imageanalysisconfig.h"

#include "libutils/numbertext.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include <gsl/assert>
#include <gsl/narrow>
#include <yaml-cpp/yaml.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <type_traits>

namespace Korvan::LibLumet {

namespace {

// Chip type codes as held in the config; any other code is written as lumbra, and lumbra or an
// unknown word reads back as 0.
constexpr std::int32_t tirso = 1;
constexpr std::int32_t vasko = 2;
// The text holds the background as a count out of this full scale, and the config holds the
// fraction count / 65535.
constexpr double fullScale16 = 65535.0;

// Every member that the text carries under its own name, in the order of the text. The chip type
// (second in the text) and the background have their own conversions; a head is an optional whose
// presence decides whether the tied keys after it are written.
template <typename Visitor, typename... Config>
void visitFields(Visitor& v, Config&... c)
{
    // Each call forwards this member of every config in the pack: one config for Writer and
    // Reader, two for Comparer, which then receives (key, a, b).
    v.field("m_chip_gaussian_sigma", c.m_chip_gaussian_sigma...);
    v.chipType("m_chip_type", c.m_chip_type...);
    v.field("m_chip_version", c.m_chip_version...);
    v.field("m_resolution", c.m_resolution...);
    v.field("m_drop_diameter", c.m_drop_diameter...);
    v.field("m_drop_size_min", c.m_drop_size_min...);
    v.field("m_drop_size_max", c.m_drop_size_max...);
    v.field("m_drop_area_min", c.m_drop_area_min...);
    v.field("m_drop_area_max", c.m_drop_area_max...);
    v.field("m_min_drop_density", c.m_min_drop_density...);
    v.field("m_max_drop_density", c.m_max_drop_density...);
    v.field("m_boundary_erosion_drop_nb", c.m_boundary_erosion_drop_nb...);
    v.field("m_remove_vessim_boundary", c.m_remove_vessim_boundary...);
    v.field("m_remove_pillars_boundary", c.m_remove_pillars_boundary...);
    v.field("m_artefact_dilatation_drop_nb", c.m_artefact_dilatation_drop_nb...);
    v.field("m_saturation_removal", c.m_saturation_removal...);
    v.field("m_maxima_detection_erosion_size", c.m_maxima_detection_erosion_size...);
    v.field("m_max_region_abnormality", c.m_max_region_abnormality...);
    v.field("m_max_drop_atypicity", c.m_max_drop_atypicity...);
    v.field("m_qc_separation_flag_red_max", c.m_qc_separation_flag_red_max...);
    v.field("m_qc_separation_flag_green_min", c.m_qc_separation_flag_green_min...);
    v.field("m_reference_channel", c.m_reference_channel...);
    v.field("m_theoretical_number_of_droplets_in_full_chamber", c.m_theoretical_number_of_droplets_in_full_chamber...);
    v.field("m_number_of_droplets_flag_red_max", c.m_number_of_droplets_flag_red_max...);
    v.field("m_number_of_droplets_flag_green_min", c.m_number_of_droplets_flag_green_min...);
    v.field("m_normalized_focus", c.m_normalized_focus...);
    v.field("m_qc_focus_flag_green_min", c.m_qc_focus_flag_green_min...);
    v.field("m_qc_focus_flag_red_max", c.m_qc_focus_flag_red_max...);
    v.field("m_qc_saturated_flag_green_min", c.m_qc_saturated_flag_green_min...);
    v.field("m_qc_saturated_flag_red_max", c.m_qc_saturated_flag_red_max...);
    v.field("m_min_circularity", c.m_min_circularity...);
    v.field("m_max_normalized_eccentricity", c.m_max_normalized_eccentricity...);
    v.background("m_background", c.m_background...);
    v.field("m_segmentation_sigma", c.m_segmentation_sigma...);
    v.field("m_segmentation_radius", c.m_segmentation_radius...);
    v.field("m_segmentation_preprocessing_enabled", c.m_segmentation_preprocessing_enabled...);
    v.field("m_segmentation_preprocessing_sigma", c.m_segmentation_preprocessing_sigma...);
    v.field("m_segmentation_preprocessing_amount", c.m_segmentation_preprocessing_amount...);
    v.field("m_segmentation_preprocessing_smoothing_enabled", c.m_segmentation_preprocessing_smoothing_enabled...);
    v.field("m_segmentation_preprocessing_smoothing_sigma", c.m_segmentation_preprocessing_smoothing_sigma...);
    v.field("m_erode_before_segmentation", c.m_erode_before_segmentation...);
    v.field("m_pretreatment_gaussian_sigma", c.m_pretreatment_gaussian_sigma...);
    v.field("m_signal_channel_inclusion", c.m_signal_channel_inclusion...);
    v.field("m_use_multiple_otsu", c.m_use_multiple_otsu...);
    v.field("m_number_of_kmeans_iterations_for_background_thresholding", c.m_number_of_kmeans_iterations_for_background_thresholding...);
    v.field("m_kmeans_down_sampling", c.m_kmeans_down_sampling...);
    v.field("m_kmeans_use_smoothed_image", c.m_kmeans_use_smoothed_image...);
    // Writer emits the three tied keys below only when this optional holds a value; Reader and
    // Comparer treat them as plain fields.
    v.head("m_coalescences_removal_radius", c.m_coalescences_removal_radius...);
    v.tied("m_coalescences_max_inside_threshold", c.m_coalescences_max_inside_threshold...);
    v.tied("m_normalize_inside_coalescence", c.m_normalize_inside_coalescence...);
    v.tied("m_coalescences_min_boundary_threshold", c.m_coalescences_min_boundary_threshold...);
    v.field("m_internal_regularity_factor", c.m_internal_regularity_factor...);
    v.field("m_internal_regularity_radius_percentage", c.m_internal_regularity_radius_percentage...);
    v.field("m_internal_regularity_threshold", c.m_internal_regularity_threshold...);
    v.field("m_external_regularity_radius_percentage", c.m_external_regularity_radius_percentage...);
    v.field("m_external_regularity_log_size", c.m_external_regularity_log_size...);
    v.field("m_external_regularity_log_std", c.m_external_regularity_log_std...);
    v.field("m_external_regularity_threshold", c.m_external_regularity_threshold...);
    v.field("m_chamber_margin", c.m_chamber_margin...);
    v.field("m_use_mass_center_for_symmetry_error_computation", c.m_use_mass_center_for_symmetry_error_computation...);
    v.field("m_max_symmetry_error", c.m_max_symmetry_error...);
    v.field("m_max_dome_error", c.m_max_dome_error...);
    v.field("m_sigma_for_background_thresholding", c.m_sigma_for_background_thresholding...);
    // A new head resets Writer's flag, so each tied group depends only on its own head.
    v.head("m_identification_neural_network", c.m_identification_neural_network...);
    v.tied("m_identification_neural_network_threshold", c.m_identification_neural_network_threshold...);
    v.head("m_oil_min_threshold", c.m_oil_min_threshold...);
    v.tied("m_oil_radius", c.m_oil_radius...);
    v.field("m_fluo_percentile", c.m_fluo_percentile...);
    v.field("m_min_post_analysis_density", c.m_min_post_analysis_density...);
    v.field("m_use_extended_chamber_mask", c.m_use_extended_chamber_mask...);
    v.field("m_simplified_tirso_chamber_mask", c.m_simplified_tirso_chamber_mask...);
    v.field("m_tirso_chamber_mask_draw_tank_outline", c.m_tirso_chamber_mask_draw_tank_outline...);
    v.field("m_tirso_chamber_mask_draw_pillar_in_regular_mask", c.m_tirso_chamber_mask_draw_pillar_in_regular_mask...);
    v.field("m_chamber_location_binary_threshold", c.m_chamber_location_binary_threshold...);
}

// ---- writing ----------------------------------------------------------------------------------

// Numbers are formatted here rather than by the emitter, whose streams follow the global locale.
template <typename T>
std::string numberText(T value)
{
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(value))
            return ".nan";
        if (std::isinf(value))
            return value > 0 ? ".inf" : "-.inf";
    }
    if constexpr (std::is_same_v<T, double>) {
        // 17 and 9 significant digits are the counts at which a double and a float read back
        // unchanged.
        return LibUtils::generalText(value, 17);
    } else if constexpr (std::is_same_v<T, float>) {
        return LibUtils::generalText(static_cast<double>(value), 9);
    } else {
        // to_chars writes integers in decimal without any locale; 32 characters exceed the longest
        // 64-bit integer.
        std::array<char, 32> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        return std::string(buffer.data(), result.ptr);
    }
}

// These exact overloads win over the template, so bools are written as true/false and strings
// verbatim rather than as numbers.
std::string valueText(bool value) { return value ? "true" : "false"; }
std::string valueText(const std::string& value) { return value; }
template <typename T>
std::string valueText(T value) { return numberText(value); }

std::string chipTypeText(std::int32_t chipType)
{
    switch (chipType) {
    case tirso: return "tirso";
    case vasko: return "vasko";
    // Covers 0 and every unlisted code.
    default: return "lumbra";
    }
}

std::uint64_t backgroundCount(double fraction)
{
    // Example: 0.5 gives round(32767.5) = 32768, which reads back as 32768/65535, about 0.500008;
    // a negative fraction or one beyond the range throws.
    const double scaled = std::round(fullScale16 * fraction);
    // 2^64 itself does not fit; a NaN fails both comparisons.
    if (!(scaled >= 0.0 && scaled < 18446744073709551616.0))
        throw gsl::narrowing_error();
    return static_cast<std::uint64_t>(scaled);
}

// Holds only the emitter and the head flag; visitFields calls it in list order, which becomes the
// key order of the text.
class Writer
{
public:
    explicit Writer(YAML::Emitter& emitter)
        : m_out(emitter)
    {
    }

    template <typename T>
    void field(const char* key, const T& value)
    {
        // Each value is turned into text first, so its formatting never depends on the emitter's
        // stream.
        m_out << YAML::Key << key << YAML::Value << valueText(value);
    }

    template <typename T>
    void field(const char* key, const std::optional<T>& value)
    {
        // An absent optional writes no key at all, so reading the text back leaves the config's
        // default.
        if (value)
            field(key, *value);
    }

    template <typename T>
    void head(const char* key, const std::optional<T>& value)
    {
        // The flag persists until the next head and decides every tied call that follows.
        m_headSet = value.has_value();
        field(key, value);
    }

    template <typename T>
    void tied(const char* key, const T& value)
    {
        if (m_headSet)
            field(key, value);
    }

    void chipType(const char* key, std::int32_t value) { field(key, chipTypeText(value)); }

    void background(const char* key, const std::optional<double>& value)
    {
        // Written as the integer count, which backgroundCount may refuse by throwing.
        if (value)
            field(key, backgroundCount(*value));
    }

private:
    YAML::Emitter& m_out;
    bool m_headSet = false;
};

// ---- reading ----------------------------------------------------------------------------------

// Any failure to convert a present value; the caller turns it into the user-facing message.
struct ConversionFailure : std::runtime_error
{
    ConversionFailure()
        : std::runtime_error("conversion failure")
    {
    }
};

const std::string& scalarOf(const YAML::Node& node)
{
    // Lists, maps and nulls under a key are wrong values, not empty ones.
    if (!node.IsScalar())
        throw ConversionFailure();
    return node.Scalar();
}

bool isOneOf(const std::string& text, std::initializer_list<const char*> options)
{
    for (const char* option : options)
        if (text == option)
            return true;
    return false;
}

// The scalar rules of the YAML library (a full-text stream conversion, with base prefixes for
// integers and the YAML spellings of infinity and not-a-number for reals), read in the classic
// locale so that the machine's number format never changes a value.
template <typename T>
T numberFrom(const YAML::Node& node)
{
    const std::string& text = scalarOf(node);
    // With dec unset the base field is empty, so integers accept 0x for hexadecimal and a leading
    // 0 for octal: "0x10" reads 16 and "010" reads 8.
    std::istringstream stream(text);
    stream.imbue(std::locale::classic());
    stream.unsetf(std::ios::dec);
    if constexpr (std::is_unsigned_v<T>) {
        // The stream would wrap a negative text into a large unsigned value, so a leading minus is
        // refused first.
        if (stream.peek() == '-')
            throw ConversionFailure();
    }
    T value{};
    // noskipws refuses leading spaces while trailing whitespace is skipped; eof then proves the
    // whole text was consumed, so "12abc" fails.
    if ((stream >> std::noskipws >> value) && (stream >> std::ws).eof())
        return value;
    if constexpr (std::is_floating_point_v<T>) {
        // The YAML spellings of infinity and not-a-number fail the stream read and are matched
        // here instead.
        if (isOneOf(text, {".inf", ".Inf", ".INF", "+.inf", "+.Inf", "+.INF"}))
            return std::numeric_limits<T>::infinity();
        if (isOneOf(text, {"-.inf", "-.Inf", "-.INF"}))
            return -std::numeric_limits<T>::infinity();
        if (isOneOf(text, {".nan", ".NaN", ".NAN"}))
            return std::numeric_limits<T>::quiet_NaN();
    }
    throw ConversionFailure();
}

template <typename T>
T valueFrom(const YAML::Node& node)
{
    if constexpr (std::is_same_v<T, bool>) {
        // Called only to reject a non-scalar node before the library's bool conversion.
        scalarOf(node);
        return node.as<bool>(); // the library's own spellings; throws on anything else
    } else if constexpr (std::is_same_v<T, std::string>) {
        return scalarOf(node);
    } else {
        return numberFrom<T>(node);
    }
}

std::int32_t chipTypeFromText(const std::string& text)
{
    if (text == "tirso")
        return tirso;
    // Two further spellings also give vasko; anything unrecognised, lumbra included, gives 0.
    if (text == "pelno" || text == "Pelno" || text == "vasko")
        return vasko;
    return 0;
}

class Reader
{
public:
    explicit Reader(const YAML::Node& root)
        : m_root(root)
    {
    }

    template <typename T>
    void field(const char* key, T& value)
    {
        // A missing key leaves the member at its current value, the default for a fresh config; a
        // present value that fails to convert throws.
        if (const YAML::Node node = m_root[key])
            value = valueFrom<T>(node);
    }

    template <typename T>
    void field(const char* key, std::optional<T>& value)
    {
        if (const YAML::Node node = m_root[key])
            value = valueFrom<T>(node);
    }

    // Tied keys are read on their own, whether or not their head is present.
    template <typename T>
    void head(const char* key, T& value) { field(key, value); }
    template <typename T>
    void tied(const char* key, T& value) { field(key, value); }

    void chipType(const char* key, std::int32_t& value)
    {
        std::string text = "lumbra";
        field(key, text);
        // Unlike the other fields, the chip type is always assigned: with no key the text stays
        // lumbra and the member becomes 0.
        value = chipTypeFromText(text);
    }

    void background(const char* key, std::optional<double>& value)
    {
        std::optional<std::uint64_t> count;
        field(key, count);
        // Example: a count of 32768 reads as about 0.500008.
        if (count)
            value = static_cast<double>(*count) / fullScale16;
    }

private:
    // Held by reference, so a Reader must not outlive the root node it reads.
    const YAML::Node& m_root;
};

std::map<std::uint64_t, ImageAnalysisConfig::Channel> channelsFrom(const YAML::Node& node)
{
    // No value at all reads as no channels; anything but a list is a wrong value.
    if (!node.IsNull() && !node.IsSequence())
        throw ConversionFailure();
    std::map<std::uint64_t, ImageAnalysisConfig::Channel> channels;
    // A null node has size 0, so an empty value gives an empty map.
    for (std::size_t i = 0; i < node.size(); ++i) {
        const YAML::Node element = node[i];
        if (!element.IsMap())
            throw ConversionFailure();
        const YAML::Node name = element["name"];
        // name and number are required; the fluo bounds are optional and keep the Channel's
        // defaults when absent.
        if (!name)
            throw ConversionFailure();
        ImageAnalysisConfig::Channel channel(valueFrom<std::string>(name));
        if (const YAML::Node min = element["m_drop_fluo_min"])
            channel.m_drop_fluo_min = valueFrom<double>(min);
        if (const YAML::Node max = element["m_drop_fluo_max"])
            channel.m_drop_fluo_max = valueFrom<double>(max);
        const YAML::Node number = element["number"];
        if (!number)
            throw ConversionFailure();
        // A repeated number replaces the earlier channel, so the last entry with that number wins.
        channels.insert_or_assign(valueFrom<std::uint64_t>(number), std::move(channel));
    }
    return channels;
}

// ---- equality ---------------------------------------------------------------------------------

class Comparer
{
public:
    template <typename T>
    void field(const char*, const T& a, const T& b) { m_equal = m_equal && a == b; }
    template <typename T>
    void head(const char* key, const T& a, const T& b) { field(key, a, b); }
    // Tied members are compared even when their head is empty, whereas Writer skips them.
    template <typename T>
    void tied(const char* key, const T& a, const T& b) { field(key, a, b); }
    void chipType(const char* key, std::int32_t a, std::int32_t b) { field(key, a, b); }
    void background(const char* key, const std::optional<double>& a, const std::optional<double>& b) { field(key, a, b); }

    bool equal() const { return m_equal; }

private:
    bool m_equal = true;
};

} // namespace

bool operator==(const ImageAnalysisConfig& a, const ImageAnalysisConfig& b)
{
    Comparer comparer;
    visitFields(comparer, a, b);
    // Channels are compared whole with the map's ==, after every visited member.
    return comparer.equal() && a.m_channels == b.m_channels;
}

std::string imageAnalysisConfigToYaml(const ImageAnalysisConfig& config)
{
    YAML::Emitter emitter;
    emitter << YAML::BeginMap;
    Writer writer(emitter);
    visitFields(writer, config);

    // Channels follow the visited members as a sequence of maps in ascending number order, the
    // map's own order.
    emitter << YAML::Key << "channels" << YAML::Value << YAML::BeginSeq;
    for (const auto& [number, channel] : config.m_channels) {
        emitter << YAML::BeginMap;
        // Reuses the same writer, so channel fields follow the same formatting and optional rules
        // as top-level members.
        writer.field("number", number);
        writer.field("name", channel.name);
        writer.field("m_drop_fluo_min", channel.m_drop_fluo_min);
        writer.field("m_drop_fluo_max", channel.m_drop_fluo_max);
        emitter << YAML::EndMap;
    }
    emitter << YAML::EndSeq << YAML::EndMap;

    // The emitter refuses some texts (a name that is not UTF-8); never hand back a cut text.
    if (!emitter.good())
        throw LibUtils::RuntimeError(L"Unable to write the image analysis parameters: "
                                     + LibUtils::fromUtf8(emitter.GetLastError()));
    // A sized copy, so the text is taken whole as the emitter holds it rather than up to a first
    // zero byte.
    return std::string(emitter.c_str(), emitter.size());
}

ImageAnalysisConfig imageAnalysisConfigFromYaml(std::istream& stream)
{
    // Contract: a stream already in a failed state is rejected before loading.
    Expects(stream.good());

    YAML::Node root;
    try {
        // Parse errors get the file-level message; any other load failure gets the generic one.
        root = YAML::Load(stream);
    } catch (const YAML::ParserException&) {
        throw LibUtils::RuntimeError(L"Invalid YAML file");
    } catch (const std::exception&) {
        throw LibUtils::RuntimeError(L"Unable to parse stream");
    }

    try {
        // An empty text is a document without content; anything else must be a mapping.
        if (!root.IsNull() && !root.IsMap())
            throw ConversionFailure();

        // Starts from the config's defaults; keys absent from the text keep them.
        ImageAnalysisConfig config;
        Reader reader(root);
        reader.field("m_chip_gaussian_sigma", config.m_chip_gaussian_sigma);
        // Older files have no pre-treatment sigma of their own: it follows the chip sigma.
        config.m_pretreatment_gaussian_sigma = config.m_chip_gaussian_sigma;
        visitFields(reader, config);
        // Only a present channels key replaces the default channel map.
        if (const YAML::Node channels = root["channels"])
            config.m_channels = channelsFrom(channels);
        return config;
    } catch (const std::exception&) {
        throw LibUtils::RuntimeError(L"Unable to parse stream");
    }
}

} // namespace Korvan::LibLumet
