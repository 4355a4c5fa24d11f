/*
 * Tests the YAML round trip of ImageAnalysisConfig through imageAnalysisConfigToYaml and
 * imageAnalysisConfigFromYaml. A golden text fixes the exact output for the defaults. A record
 * with every field changed must read back equal and rewrite to the same text. Further cases pin
 * down locale independence, reading on top of the defaults, chip type names, the 16-bit scaling of
 * the background, optional and tied keys, non-finite reals, which fields equality compares, and
 * the two error messages for malformed and mistyped input.
 */
#include "liblumetqt/model/imageanalysisconfig.h"

#include "libutils/runtimeerror.h"

#include <gsl/narrow>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

using namespace Korvan::LibLumet;

namespace {

// The record with all defaults, written byte for byte (no final line break).
const std::string goldenDefaultText = R"(m_chip_gaussian_sigma: 2
m_chip_type: lumbra
m_chip_version: 2
m_resolution: 6.75
m_drop_diameter: 126
m_drop_size_min: 10
m_drop_size_max: 25
m_min_drop_density: 0
m_max_drop_density: 2
m_boundary_erosion_drop_nb: 1
m_remove_vessim_boundary: true
m_remove_pillars_boundary: true
m_artefact_dilatation_drop_nb: 0
m_saturation_removal: true
m_maxima_detection_erosion_size: 3
m_qc_separation_flag_red_max: 0.94999999999999996
m_qc_separation_flag_green_min: 0.98999999999999999
m_reference_channel: 1
m_theoretical_number_of_droplets_in_full_chamber: 20000
m_number_of_droplets_flag_red_max: 0.66000000000000003
m_number_of_droplets_flag_green_min: 0.82999999999999996
m_normalized_focus: false
m_qc_focus_flag_green_min: 0.16
m_qc_focus_flag_red_max: 0.14999999999999999
m_qc_saturated_flag_green_min: 0
m_qc_saturated_flag_red_max: 20
m_min_circularity: 0.59999999999999998
m_max_normalized_eccentricity: 0.29999999999999999
m_segmentation_sigma: 0.25
m_segmentation_radius: 1
m_segmentation_preprocessing_enabled: false
m_segmentation_preprocessing_sigma: 3
m_segmentation_preprocessing_amount: 1
m_segmentation_preprocessing_smoothing_enabled: false
m_segmentation_preprocessing_smoothing_sigma: 1.5
m_erode_before_segmentation: false
m_pretreatment_gaussian_sigma: 2
m_signal_channel_inclusion: true
m_use_multiple_otsu: false
m_kmeans_use_smoothed_image: false
m_internal_regularity_factor: 1
m_internal_regularity_radius_percentage: 0.33000000000000002
m_internal_regularity_threshold: 100
m_external_regularity_radius_percentage: 1
m_external_regularity_log_size: 9
m_external_regularity_log_std: 1.70000005
m_external_regularity_threshold: 100
m_chamber_margin: 0
m_use_mass_center_for_symmetry_error_computation: false
m_fluo_percentile: 0.5
m_use_extended_chamber_mask: false
m_simplified_tirso_chamber_mask: false
m_tirso_chamber_mask_draw_tank_outline: false
m_tirso_chamber_mask_draw_pillar_in_regular_mask: false
channels:
  - number: 0
    name: FAM)";

// The reader takes an istream, so the text is wrapped in one; any exception from reading
// propagates to the caller.
ImageAnalysisConfig fromText(const std::string& text)
{
    std::istringstream stream(text);
    return imageAnalysisConfigFromYaml(stream);
}

// Returns the message of the RuntimeError thrown by reading. When reading succeeds it returns the
// marker "(no error)", so a test expecting a message fails with a visible value; other exception
// types escape.
std::wstring readError(const std::string& text)
{
    try {
        fromText(text);
    } catch (const Korvan::LibUtils::RuntimeError& error) {
        return error.message();
    }
    return L"(no error)";
}

// Compares whole lines, so a value must match exactly and not merely as a prefix.
bool hasLine(const std::string& text, const std::string& line)
{
    std::istringstream stream(text);
    for (std::string l; std::getline(stream, l);)
        if (l == line)
            return true;
    return false;
}

bool hasKey(const std::string& text, const std::string& key)
{
    // The appended colon keeps m_identification_neural_network from matching
    // m_identification_neural_network_threshold. The match is not anchored to the start of a line.
    return text.find(key + ":") != std::string::npos;
}

// Every value away from its default, every optional set, channels with awkward names.
ImageAnalysisConfig everythingChanged()
{
    ImageAnalysisConfig c;
    c.m_chip_gaussian_sigma = 2.5;
    c.m_chip_type = 1;
    c.m_chip_version = 3;
    // 0.1 + 0.2 is not exactly 0.3, so the writer must emit 17 significant digits
    // (0.30000000000000004) for the value to read back equal.
    c.m_resolution = 0.1 + 0.2;
    c.m_drop_diameter = 98.765432109876;
    c.m_drop_size_min = 11;
    c.m_drop_size_max = 26;
    c.m_drop_area_min = 1e-7;
    c.m_drop_area_max = 1.5e300;
    // -0.0 compares equal to 0.0, so the round trip alone cannot catch a lost sign; the test also
    // requires the text to show -0.
    c.m_min_drop_density = -0.0;
    c.m_max_drop_density = 3;
    c.m_boundary_erosion_drop_nb = 2;
    c.m_remove_vessim_boundary = false;
    c.m_remove_pillars_boundary = false;
    c.m_artefact_dilatation_drop_nb = 0.5;
    c.m_saturation_removal = false;
    // This is the largest 64-bit unsigned value. It is written in full, so the integer is not
    // passed through a double.
    c.m_maxima_detection_erosion_size = 18446744073709551615ull;
    c.m_max_region_abnormality = 0.4;
    c.m_max_drop_atypicity = 0.7;
    c.m_qc_separation_flag_red_max = 0.9;
    c.m_qc_separation_flag_green_min = 0.98;
    c.m_reference_channel = 4;
    c.m_theoretical_number_of_droplets_in_full_chamber = 26000;
    c.m_number_of_droplets_flag_red_max = 0.6;
    c.m_number_of_droplets_flag_green_min = 0.8;
    c.m_normalized_focus = true;
    c.m_qc_focus_flag_green_min = 0.2;
    c.m_qc_focus_flag_red_max = 0.1;
    c.m_qc_saturated_flag_green_min = 5;
    c.m_qc_saturated_flag_red_max = 50;
    c.m_min_circularity = 0.7;
    c.m_max_normalized_eccentricity = 0.35;
    // The background is held as a fraction of 65535; this value is written back as the integer
    // 1000.
    c.m_background = 1000.0 / 65535.0;
    c.m_segmentation_sigma = 0.3;
    c.m_segmentation_radius = 2;
    c.m_segmentation_preprocessing_enabled = true;
    c.m_segmentation_preprocessing_sigma = 4;
    c.m_segmentation_preprocessing_amount = 2;
    c.m_segmentation_preprocessing_smoothing_enabled = true;
    c.m_segmentation_preprocessing_smoothing_sigma = 2;
    c.m_erode_before_segmentation = true;
    c.m_pretreatment_gaussian_sigma = 1.25;
    c.m_signal_channel_inclusion = false;
    c.m_use_multiple_otsu = true;
    c.m_number_of_kmeans_iterations_for_background_thresholding = 12;
    c.m_kmeans_down_sampling = 4;
    c.m_kmeans_use_smoothed_image = true;
    c.m_coalescences_removal_radius = 3.5;
    c.m_coalescences_max_inside_threshold = 0.25;
    c.m_normalize_inside_coalescence = true;
    c.m_coalescences_min_boundary_threshold = 0.3;
    c.m_internal_regularity_factor = 1.5;
    c.m_internal_regularity_radius_percentage = 0.4;
    c.m_internal_regularity_threshold = 90;
    c.m_external_regularity_radius_percentage = 0.9;
    c.m_external_regularity_log_size = -11;
    // 2.3f is not exactly 2.3 as a float, so it is written at float precision as 2.29999995.
    c.m_external_regularity_log_std = 2.3f;
    c.m_external_regularity_threshold = 80;
    c.m_chamber_margin = 7;
    c.m_use_mass_center_for_symmetry_error_computation = true;
    c.m_max_symmetry_error = 0.05;
    c.m_max_dome_error = 0.06;
    c.m_sigma_for_background_thresholding = 2.2;
    // A colon followed by a space, a space followed by a hash, and non-ASCII bytes must all
    // survive writing and reading unchanged.
    c.m_identification_neural_network = "net: v2 #1 \xc3\xa9";
    c.m_identification_neural_network_threshold = 0.75;
    c.m_oil_min_threshold = 0.01;
    c.m_oil_radius = 30;
    c.m_fluo_percentile = 0.9;
    c.m_min_post_analysis_density = 0.2;
    c.m_use_extended_chamber_mask = true;
    c.m_simplified_tirso_chamber_mask = true;
    c.m_tirso_chamber_mask_draw_tank_outline = true;
    c.m_tirso_chamber_mask_draw_pillar_in_regular_mask = true;
    c.m_chamber_location_binary_threshold = 0.45;
    // Clearing removes the default channel 0, so only the four channels set below remain.
    c.m_channels.clear();
    c.m_channels[5] = ImageAnalysisConfig::Channel("Cy5");
    c.m_channels[5].m_drop_fluo_min = 100.5;
    // "~" would read as YAML null and "123" as a number unless the writer quotes them; the test
    // expects "~" to be written quoted. Channels are inserted out of order to check the ascending
    // output.
    c.m_channels[0] = ImageAnalysisConfig::Channel("~");
    c.m_channels[0].m_drop_fluo_max = 60000;
    c.m_channels[2] = ImageAnalysisConfig::Channel("123");
    c.m_channels[3] = ImageAnalysisConfig::Channel("");
    return c;
}

// A locale that writes 1234.5 as "1.234,5".
struct CommaDecimals : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // With a comma decimal point and dot grouping in threes, a writer or reader that follows the
    // global locale would produce or expect text like 26.000 or 1234,5.
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

TEST(ImageAnalysisConfig, DefaultTextIsTheGoldenText)
{
    const std::string golden = goldenDefaultText;
    const ImageAnalysisConfig defaults;
    // The golden text omits unset optionals such as m_drop_area_min and m_background, and the
    // channel limits. Reading it back must rebuild exactly the default record.
    EXPECT_EQ(imageAnalysisConfigToYaml(defaults), golden);
    EXPECT_EQ(fromText(golden), defaults);
    // The file name is not part of the text but still has a default.
    EXPECT_EQ(defaults.m_file_name, L"config.yaml");
    ASSERT_EQ(defaults.m_channels.size(), 1u);
    EXPECT_EQ(defaults.m_channels.at(0).name, "FAM");
    EXPECT_FALSE(defaults.m_channels.at(0).m_drop_fluo_min);
}

TEST(ImageAnalysisConfig, NonDefaultValuesRoundTrip)
{
    const ImageAnalysisConfig changed = everythingChanged();
    // This fails early if everythingChanged ever equals the defaults, which would make the round
    // trip prove nothing.
    ASSERT_FALSE(changed == ImageAnalysisConfig());
    const std::string text = imageAnalysisConfigToYaml(changed);
    const ImageAnalysisConfig back = fromText(text);
    EXPECT_EQ(back, changed) << text;
    EXPECT_EQ(back.m_channels.at(0).name, "~");
    EXPECT_EQ(back.m_channels.at(2).name, "123");
    EXPECT_EQ(*back.m_identification_neural_network, "net: v2 #1 \xc3\xa9");
    // Writing the read-back record must reproduce the text byte for byte, so the output is
    // deterministic.
    EXPECT_EQ(imageAnalysisConfigToYaml(back), text);

    EXPECT_TRUE(hasLine(text, "m_chip_type: tirso"));
    EXPECT_TRUE(hasLine(text, "m_resolution: 0.30000000000000004"));
    EXPECT_TRUE(hasLine(text, "m_background: 1000"));
    EXPECT_TRUE(hasLine(text, "m_external_regularity_log_std: 2.29999995"));
    EXPECT_TRUE(hasLine(text, "m_external_regularity_log_size: -11"));
    EXPECT_TRUE(hasLine(text, "m_maxima_detection_erosion_size: 18446744073709551615"));
    EXPECT_TRUE(hasLine(text, "m_drop_area_min: 9.9999999999999995e-08"));
    EXPECT_TRUE(hasLine(text, "m_min_drop_density: -0"));
    EXPECT_TRUE(hasLine(text, "m_oil_radius: 30"));
    EXPECT_TRUE(hasLine(text, "m_normalize_inside_coalescence: true"));
    // Tied keys follow their head at once.
    EXPECT_NE(text.find("m_oil_min_threshold: 0.01\nm_oil_radius: 30\n"), std::string::npos);

    // Channels come in ascending number, limits only when set.
    EXPECT_NE(text.find("channels:\n  - number: 0\n    name: \"~\"\n    m_drop_fluo_max: 60000\n  - number: 2\n"),
              std::string::npos)
        << text;
    // Channel 3, with an empty name, sits between 2 and 5 in the output; channel 5 shows that a
    // minimum limit is written only when set.
    EXPECT_NE(text.find("  - number: 5\n    name: Cy5\n    m_drop_fluo_min: 100.5"), std::string::npos) << text;
}

TEST(ImageAnalysisConfig, TextIsIndependentOfTheGlobalLocale)
{
    // std::locale::global returns the previous locale, which is kept so it can be restored after
    // the locale-sensitive calls.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
    const std::string written = imageAnalysisConfigToYaml(ImageAnalysisConfig());
    const ImageAnalysisConfig changed = everythingChanged();
    const ImageAnalysisConfig back = fromText(imageAnalysisConfigToYaml(changed));
    // The reader must take 26000 with no grouping and 1234.5 with a dot even under the comma
    // locale.
    const ImageAnalysisConfig thousands = fromText("m_theoretical_number_of_droplets_in_full_chamber: 26000\nm_resolution: 1234.5");
    // The locale is restored before any expectation, so later tests run under the previous locale.
    std::locale::global(previous);

    EXPECT_EQ(written, goldenDefaultText);
    EXPECT_EQ(back, changed);
    EXPECT_EQ(thousands.m_theoretical_number_of_droplets_in_full_chamber, 26000u);
    EXPECT_DOUBLE_EQ(thousands.m_resolution, 1234.5);
}

TEST(ImageAnalysisConfig, ReadingStartsFromTheDefaults)
{
    // Empty text and unknown keys both give the defaults; an unknown key is ignored rather than
    // rejected.
    EXPECT_EQ(fromText(""), ImageAnalysisConfig());
    EXPECT_EQ(fromText("unknown_key: 4\n"), ImageAnalysisConfig());

    // When m_pretreatment_gaussian_sigma is absent it takes the value of m_chip_gaussian_sigma, so
    // 3 sets both fields.
    const ImageAnalysisConfig sigma = fromText("m_chip_gaussian_sigma: 3");
    EXPECT_DOUBLE_EQ(sigma.m_chip_gaussian_sigma, 3.0);
    EXPECT_DOUBLE_EQ(sigma.m_pretreatment_gaussian_sigma, 3.0);
    // An explicit pretreatment value, here 1, wins even though the chip sigma key comes after it.
    const ImageAnalysisConfig both = fromText("m_pretreatment_gaussian_sigma: 1\nm_chip_gaussian_sigma: 3");
    EXPECT_DOUBLE_EQ(both.m_pretreatment_gaussian_sigma, 1.0);

    // With a repeated key the first value, 5, is kept, and the writer emits that key only once.
    const ImageAnalysisConfig twice = fromText("m_resolution: 5\nm_resolution: 7\n");
    EXPECT_DOUBLE_EQ(twice.m_resolution, 5.0);
    const std::string written = imageAnalysisConfigToYaml(twice);
    EXPECT_EQ(written.find("m_resolution:"), written.rfind("m_resolution:"));
}

TEST(ImageAnalysisConfig, ChipTypeNames)
{
    const struct
    {
        const char* text;
        std::int32_t chipType;
        const char* writtenAs;
    } cases[] = {
        {"tirso", 1, "tirso"}, {"Tirso", 0, "lumbra"}, {"vasko", 2, "vasko"}, {"pelno", 2, "vasko"},
        {"Pelno", 2, "vasko"}, {"PELNO", 0, "lumbra"}, {"lumbra", 0, "lumbra"}, {"'3'", 0, "lumbra"},
    };
    for (const auto& c : cases) {
        const ImageAnalysisConfig config = fromText(std::string("m_chip_type: ") + c.text);
        EXPECT_EQ(config.m_chip_type, c.chipType) << c.text;
        EXPECT_TRUE(hasLine(imageAnalysisConfigToYaml(config), std::string("m_chip_type: ") + c.writtenAs)) << c.text;
    }
    ImageAnalysisConfig unknown;
    // A number with no name, such as 9, is also written as lumbra.
    unknown.m_chip_type = 9;
    EXPECT_TRUE(hasLine(imageAnalysisConfigToYaml(unknown), "m_chip_type: lumbra"));
}

TEST(ImageAnalysisConfig, BackgroundIsScaledToSixteenBits)
{
    // The text value 32768 is divided by 65535 on reading.
    const ImageAnalysisConfig read = fromText("m_background: 32768");
    ASSERT_TRUE(read.m_background);
    EXPECT_DOUBLE_EQ(*read.m_background, 32768.0 / 65535.0);
    EXPECT_TRUE(hasLine(imageAnalysisConfigToYaml(read), "m_background: 32768"));

    ImageAnalysisConfig config;
    config.m_background = 0.5; // 32767.5 rounds away from zero
    EXPECT_TRUE(hasLine(imageAnalysisConfigToYaml(config), "m_background: 32768"));
    // A negative, NaN, too large or infinite fraction cannot be narrowed to the written integer,
    // so writing throws gsl::narrowing_error instead of clamping.
    for (const double bad : {-0.5, std::numeric_limits<double>::quiet_NaN(), 1e20, std::numeric_limits<double>::infinity()}) {
        config.m_background = bad;
        EXPECT_THROW(imageAnalysisConfigToYaml(config), gsl::narrowing_error) << bad;
    }
}

TEST(ImageAnalysisConfig, OptionalsAndTiedKeys)
{
    // These two keys are read when their head key is absent, but the writer leaves them out
    // because the head is unset. Neither they nor any other unset optional appears in the output.
    const ImageAnalysisConfig oil = fromText("m_oil_radius: 7\nm_coalescences_max_inside_threshold: 0.5");
    EXPECT_EQ(oil.m_oil_radius, 7u);
    EXPECT_DOUBLE_EQ(oil.m_coalescences_max_inside_threshold, 0.5);
    const std::string written = imageAnalysisConfigToYaml(oil);
    for (const char* key : {"m_oil_radius", "m_oil_min_threshold", "m_coalescences_max_inside_threshold",
                            "m_identification_neural_network", "m_drop_area_min", "m_background"})
        EXPECT_FALSE(hasKey(written, key)) << key;

    ImageAnalysisConfig network;
    network.m_identification_neural_network = "model.onnx";
    const std::string withNetwork = imageAnalysisConfigToYaml(network);
    // Setting the network makes its threshold appear on the next line with the value 0.5, which is
    // not set in this record.
    EXPECT_NE(withNetwork.find("m_identification_neural_network: model.onnx\nm_identification_neural_network_threshold: 0.5\n"),
              std::string::npos);

    // An empty flow list, an empty value and null each give an empty channel map, not the default
    // channel. Writing that empty map reads back empty.
    for (const char* text : {"channels: []", "channels:", "channels: ~"}) {
        const ImageAnalysisConfig none = fromText(text);
        EXPECT_TRUE(none.m_channels.empty()) << text;
        EXPECT_EQ(fromText(imageAnalysisConfigToYaml(none)), none);
    }
    // A repeated channel number replaces the earlier entry entirely: A is gone and B's limit is
    // kept.
    const ImageAnalysisConfig replaced = fromText("channels:\n  - {name: A, number: 1}\n  - {name: B, number: 1, m_drop_fluo_min: 2}\n");
    ASSERT_EQ(replaced.m_channels.size(), 1u);
    EXPECT_EQ(replaced.m_channels.at(1).name, "B");
    EXPECT_EQ(replaced.m_channels.at(1).m_drop_fluo_min, 2.0);
}

TEST(ImageAnalysisConfig, NonFiniteRealsUseTheYamlSpellings)
{
    ImageAnalysisConfig config;
    config.m_resolution = std::numeric_limits<double>::quiet_NaN();
    config.m_drop_diameter = std::numeric_limits<double>::infinity();
    config.m_drop_size_min = -std::numeric_limits<double>::infinity();
    config.m_external_regularity_log_std = std::numeric_limits<float>::infinity();
    const std::string text = imageAnalysisConfigToYaml(config);
    // Non-finite doubles and floats are written as .nan, .inf and -.inf.
    EXPECT_TRUE(hasLine(text, "m_resolution: .nan"));
    EXPECT_TRUE(hasLine(text, "m_drop_diameter: .inf"));
    EXPECT_TRUE(hasLine(text, "m_drop_size_min: -.inf"));
    EXPECT_TRUE(hasLine(text, "m_external_regularity_log_std: .inf"));

    const ImageAnalysisConfig back = fromText(text);
    // NaN is never equal to itself, so the read-back value is tested with isnan.
    EXPECT_TRUE(std::isnan(back.m_resolution));
    EXPECT_EQ(back.m_drop_diameter, std::numeric_limits<double>::infinity());
    // The reader also accepts a leading plus sign and the .Inf and .INF capitalisations.
    EXPECT_EQ(fromText("m_drop_diameter: +.Inf").m_drop_diameter, std::numeric_limits<double>::infinity());
    EXPECT_EQ(fromText("m_drop_size_min: -.INF").m_drop_size_min, -std::numeric_limits<double>::infinity());
}

TEST(ImageAnalysisConfig, EqualityIgnoresOnlyTheFileName)
{
    ImageAnalysisConfig a, b;
    b.m_file_name = L"settings.zavdetection";
    EXPECT_TRUE(a == b);
    a.m_resolution = b.m_resolution = std::numeric_limits<double>::quiet_NaN();
    // The records compare NaN fields with plain ==, so two records that both hold NaN are unequal.
    EXPECT_FALSE(a == b);

    ImageAnalysisConfig c, d;
    d.m_channels.at(0).m_drop_fluo_max = 5.0;
    EXPECT_FALSE(c == d);
    d = c;
    // An optional set to 0.0 differs from one left unset.
    d.m_drop_area_min = 0.0;
    EXPECT_FALSE(c == d);
    d = c;
    // A float changed from 1.7f to 1.71f must count as a difference.
    d.m_external_regularity_log_std = 1.71f;
    EXPECT_FALSE(c == d);
    d = c;
    d.m_oil_radius = 21; // written only with its head, but still part of the record
    EXPECT_FALSE(c == d);
}

TEST(ImageAnalysisConfig, BadTextGivesTheErrorAndNoRecord)
{
    // Text that is not valid YAML reports "Invalid YAML file".
    for (const char* text : {"a: [", "key: \"open", "{a: 1", "a: b: c"})
        EXPECT_EQ(readError(text), L"Invalid YAML file") << text;

    // Well-formed YAML with a missing, null or mistyped value, a number outside the field's range,
    // a channel entry lacking number or name, or a root that is not a mapping reports "Unable to
    // parse stream". The background must be a whole number in the text, so 0.5 is rejected.
    const char* mistyped[] = {
        "m_resolution:",
        "m_resolution: ~",
        "m_resolution: abc",
        "m_resolution: 1,5",
        "m_resolution: [1]",
        "m_chip_version: -1",
        "m_chip_version: 1.5",
        "m_chip_version: 18446744073709551616",
        "m_external_regularity_log_size: 3000000000",
        "m_remove_vessim_boundary: maybe",
        "m_remove_vessim_boundary: {a: 1}",
        "m_chip_type: [tirso]",
        "m_background: 0.5",
        "m_identification_neural_network: {a: 1}",
        "m_identification_neural_network:",
        "channels: abc",
        "channels: {name: A, number: 0}",
        "channels: [5]",
        "channels:\n  - name: A",
        "channels:\n  - number: 0",
        "channels:\n  - {name: A, number: x}",
        "channels:\n  - {name: [A], number: 0}",
        "channels:\n  - {name: A, number: 0, m_drop_fluo_min: low}",
        "just a scalar",
        "- a\n- b",
    };
    for (const char* text : mistyped)
        EXPECT_EQ(readError(text), L"Unable to parse stream") << text;

    // A failed read leaves the caller's record as it was.
    ImageAnalysisConfig kept = everythingChanged();
    // The first key parses but the second fails. The exception leaves fromText before it returns,
    // so the assignment to kept never happens.
    EXPECT_THROW(kept = fromText("m_resolution: 2\nm_chip_version: x"), Korvan::LibUtils::RuntimeError);
    EXPECT_EQ(kept, everythingChanged());
}
