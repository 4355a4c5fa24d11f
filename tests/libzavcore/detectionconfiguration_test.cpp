/*
 * Tests readDetectionConfiguration and parseDetectionConfiguration against the valid document from
 * ZavDataBuilder::detectionSettings and against variants made with changed(), checking the parsed
 * structure and each error message verbatim. The last test covers the keyed JSON field helpers
 * these messages come from: how each value kind is accepted or rejected, how optional fields and
 * field sequences behave, and how list errors are joined.
 */
#include "libzavcore/configfields.h"
#include "libzavcore/detectionconfigurationreader.h"

#include "support/zavdatabuilder.h"

#include <gtest/gtest.h>

using namespace Korvan::LibZavCore;
using nlohmann::json;
using Korvan::TestSupport::ZavDataBuilder;

namespace {

// Builds one "Error when getting field <key>: " per key, outermost first, and then appends the
// inner reason.
std::wstring field(std::initializer_list<const wchar_t*> keys, const std::wstring& inner)
{
    std::wstring text;
    for (const auto* key : keys)
        text += std::wstring(L"Error when getting field ") + key + L": ";
    return text + inner;
}

// The valid document with one change at a JSON pointer; a null `value` removes the key.
json changed(const std::string& pointer, const std::optional<json>& value)
{
    // The document is a local, so one case's change never reaches another.
    auto document = ZavDataBuilder::detectionSettings();
    // An optional holding json(nullptr) is engaged, so it sets the value to null; only
    // std::nullopt removes the key.
    if (value)
        document[json::json_pointer(pointer)] = *value;
    else {
        const json::json_pointer p(pointer);
        // Removes the last pointer token from its parent object.
        document[p.parent_pointer()].erase(p.back());
    }
    return document;
}

} // namespace

TEST(DetectionConfiguration, ReadsTheWholeDocument)
{
    const auto read = readDetectionConfiguration(ZavDataBuilder::detectionSettings());
    ASSERT_TRUE(read.has_value()) << std::string(read.error().begin(), read.error().end());
    const auto& c = *read;
    EXPECT_EQ(c.general.chip_type, DetectionChipType::Vasko);
    EXPECT_EQ(c.general.fluo_computation, FluoComputation(FluoByPercentile{0.9}));
    EXPECT_EQ(c.general.channels.channels, (std::vector<HardwareChannel>{{0}, {2}}));
    // The chip Gaussian chamber position has sigma 3.5 and its two optional settings unset.
    EXPECT_EQ(c.find_chamber_position, ChamberPositionSettings(ChipGaussianChamberPosition{3.5, std::nullopt, std::nullopt}));
    EXPECT_EQ(std::get<MaximaDetectionSettings>(c.detection_method).preprocessing, (MaximaPreprocessingSettings{1, 0.5, 0.25}));
    EXPECT_EQ(c.droplet_detection.artefact_dilatation_drop_nb, 2.0);
    EXPECT_FALSE(c.droplet_detection.min_post_analysis_density.has_value());
    EXPECT_FALSE(c.droplet_detection.neural_network.has_value());
    EXPECT_EQ(c.quality_flags.number_of_droplets_red_flag_max, 15000.0) << "defaults to the green minimum";
    // Dropping the opening brace lets an unknown key be put first. The parsed text must equal the
    // same configuration, so unknown keys are ignored.
    const auto rest = ZavDataBuilder::detectionSettings().dump().substr(1);
    EXPECT_EQ(parseDetectionConfiguration(L"{\"unlisted\": 1, " + std::wstring(rest.begin(), rest.end())).value(), c);
}

TEST(DetectionConfiguration, Alternatives)
{
    auto stardist = changed("/maxima_detection", std::nullopt);
    // Replaces maxima detection with stardist and switches the position, fluorescence and channel
    // settings to their other forms.
    stardist["stardist_v2"] = {{"model_name", "mod\u00e8le"}, {"prob_threshold", 0.4}};
    stardist["find_chamber_position"] = {{"type", "mask_border"}, {"erode_pixel_size", 3}, {"fluo_thresholding", 0.2}};
    stardist["general"].erase("fluo_percentile");
    // fluo_percentile is removed because it cannot appear together with fluo_computation.
    stardist["general"]["fluo_computation"] = {{"type", "by_smoothed_percentile"}, {"percentile", 0.8}, {"decay", 0.1}};
    stardist["general"]["channels"]["channels"] = {{"hardware_channel", 3}};
    stardist["droplet_detection"]["neural_network"] = "r\u00e9seau";
    const auto read = readDetectionConfiguration(stardist);
    ASSERT_TRUE(read.has_value()) << std::string(read.error().begin(), read.error().end());
    EXPECT_EQ(std::get<StardistSettings>(read->detection_method).model_name, L"mod\u00e8le");
    // The model name is read as wide text, while neural_network stays a UTF-8 encoded std::string.
    EXPECT_EQ(read->droplet_detection.neural_network, std::optional<std::string>("r\xC3\xA9seau"));
    EXPECT_EQ(read->find_chamber_position, ChamberPositionSettings(MaskBorderChamberPosition{3, 0.2}));
    EXPECT_EQ(read->general.fluo_computation, FluoComputation(FluoBySmoothedPercentile{0.8, 0.1}));
    EXPECT_EQ(read->general.channels.channels, (std::vector<HardwareChannel>{{3}}));

    // The two fields of the filter that are not given read as false.
    auto filter = changed("/find_chamber_position/filter_border_objects",
                          json{{"background_level_threshold", 1}, {"dilation_kernel_radius", 2}, {"border_limit_cols", 3}, {"border_limit_rows", 4}});
    const auto withFilter = readDetectionConfiguration(filter).value();
    const auto& position = std::get<ChipGaussianChamberPosition>(withFilter.find_chamber_position);
    EXPECT_EQ(position.filter_border_objects, (BorderObjectsFilter{1, 2, false, 3, 4, false}));
    // A null filter_border_objects reads as absent.
    EXPECT_FALSE(std::get<ChipGaussianChamberPosition>(readDetectionConfiguration(changed("/find_chamber_position/filter_border_objects", json(nullptr)))
                                                           .value().find_chamber_position).filter_border_objects);

    auto byPercentile = changed("/general/fluo_percentile", std::nullopt);
    // For by_percentile the decay is ignored; only 0.7 is kept.
    byPercentile["general"]["fluo_computation"] = {{"type", "by_percentile"}, {"percentile", 0.7}, {"decay", 3}};
    EXPECT_EQ(readDetectionConfiguration(byPercentile).value().general.fluo_computation, FluoComputation(FluoByPercentile{0.7}));
}

TEST(DetectionConfiguration, EveryMessage)
{
    // stardist_v2 counts as present even when it is null, so it clashes with maxima_detection.
    // Likewise a null maxima_detection on its own is read and fails on its first key.
    auto both = ZavDataBuilder::detectionSettings();
    both["stardist_v2"] = nullptr;
    auto onlyMaximaNull = changed("/maxima_detection", json(nullptr));
    auto twoFluo = changed("/general/fluo_computation", json{{"type", "by_mean"}});
    // With the channels also broken, the channels error is reported instead of the exclusivity
    // error.
    auto twoFluoBrokenChannels = twoFluo;
    twoFluoBrokenChannels["general"]["channels"] = json::object();
    // Replaces fluo_percentile with the given fluo_computation.
    const auto fluo = [](const json& computation) {
        auto d = changed("/general/fluo_percentile", std::nullopt);
        d["general"]["fluo_computation"] = computation;
        return d;
    };
    // In the list case, each bad item's error is joined with " && " and only the first carries the
    // full path; the valid 2 adds nothing. 3.0, null and 2e3 (read as 2000.0) fail fields that
    // take whole numbers, with the text "not a number". "Mask_Border" is not recognised as a type,
    // so the Gaussian settings are looked for instead.
    const std::vector<std::pair<json, std::wstring>> cases = {
        {json::array(), L"either `maxima_detection` or `stardist_v2` config is required"},
        {json(nullptr), L"either `maxima_detection` or `stardist_v2` config is required"},
        {json{{"maxima_detection", 1}, {"stardist_v2", 2}}, L"`maxima_detection` and `stardist_v2` are mutually exclusive"},
        {both, L"`maxima_detection` and `stardist_v2` are mutually exclusive"},
        {changed("/quality_flags", std::nullopt), field({L"quality_flags"}, L"Unable to find quality_flags")},
        {onlyMaximaNull, field({L"maxima_detection", L"erode_before_segmentation"}, L"Unable to find erode_before_segmentation")},
        {changed("/general/chip_type", json("vasko")), field({L"general", L"chip_type"}, L"Cast impossible for the enum value: \"vasko\"")},
        {changed("/general/chip_type", json(1)), field({L"general", L"chip_type"}, L"json value is not a string: 1")},
        {twoFluo, field({L"general"}, L"fluo_percentile and fluo_computation are exclusive options.")},
        {twoFluoBrokenChannels, field({L"general", L"channels", L"channels"}, L"Unable to find channels")},
        {changed("/general/fluo_percentile", std::nullopt), field({L"general"}, L"No fluorescense computation strategy found.")},
        {fluo({{"type", "by_median"}}), field({L"general", L"fluo_computation"}, L"The fluorescence computation type is unknown.")},
        {fluo({{"type", "by_smoothed_percentile"}, {"decay", 1}}), field({L"general", L"fluo_computation"}, L"The fluorescence percentile was not found.")},
        {fluo({{"type", "by_smoothed_percentile"}, {"percentile", 1}}), field({L"general", L"fluo_computation"}, L"The fluorescence decay was not found.")},
        {fluo({{"type", 3}}), field({L"general", L"fluo_computation", L"type"}, L"json value is not a string: 3")},
        {changed("/general/channels/channels", json::parse(R"([{"hardware_channel": -1}, {"hardware_channel": 2}, {"hardware_channel": 2.5}])")),
         field({L"general", L"channels", L"channels", L"hardware_channel"}, L"json value is not an unsigned number: -1") + L" && " +
             field({L"hardware_channel"}, L"json value is not an unsigned number: 2.5")},
        {changed("/general/channels/reference_channel", json("1")), field({L"general", L"channels", L"reference_channel"}, L"json value is not an unsigned number: \"1\"")},
        {changed("/find_chamber_position", json{{"type", "Mask_Border"}, {"erode_pixel_size", 3}, {"fluo_thresholding", 0.2}}), field({L"find_chamber_position", L"chip_gaussian_sigma"}, L"Unable to find chip_gaussian_sigma")},
        {changed("/droplet_detection/chamber_margin", json::parse("3.0")), field({L"droplet_detection", L"chamber_margin"}, L"json value is not a number: 3.0")},
        {changed("/droplet_detection/min_drop_density", json(nullptr)), field({L"droplet_detection", L"min_drop_density"}, L"json value is not a number: null")},
        {changed("/mask/use_extended_chamber_mask", json(1)), field({L"mask", L"use_extended_chamber_mask"}, L"json value is not a boolean: 1")},
        {changed("/image_pre_treatment/kmeans_down_sampling", json::parse("2e3")), field({L"image_pre_treatment", L"kmeans_down_sampling"}, L"json value is not a number: 2000.0")},
        {changed("/droplet_detection/neural_network", json(5)), field({L"droplet_detection", L"neural_network"}, L"json value is not a string: 5")},
    };
    for (const auto& [document, message] : cases) {
        const auto read = readDetectionConfiguration(document);
        ASSERT_FALSE(read.has_value()) << document.dump();
        EXPECT_EQ(read.error(), message) << document.dump();
    }
    // Text that cannot be parsed gives a message starting with the exception prefix.
    EXPECT_EQ(parseDetectionConfiguration(L"{").error().rfind(L"Exception caught while parsing JSON: ", 0), 0u);
}

TEST(KeyedFields, KindsAndSequences)
{
    using namespace Korvan::LibZavCore::Json;
    const json object = {{"n", 2}, {"f", 2.0}, {"neg", -1}, {"frac", 1.5}, {"s", "1"}, {"b", 0}, {"null", nullptr}};
    // Number accepts the integer 2 as 2.0. Integer rejects the float 2.0 and calls it "not a
    // number".
    EXPECT_EQ(getConfigValue<Number>(object, "n").value(), 2.0);
    EXPECT_EQ(getConfigValue<Integer>(object, "f").error(), L"Error when getting field f: json value is not a number: 2.0");
    EXPECT_EQ(getConfigValue<Unsigned>(object, "neg").error(), L"Error when getting field neg: json value is not an unsigned number: -1");
    EXPECT_EQ(getConfigValue<Unsigned>(object, "frac").error(), L"Error when getting field frac: json value is not an unsigned number: 1.5");
    EXPECT_EQ(getConfigValue<Unsigned>(object, "s").error(), L"Error when getting field s: json value is not an unsigned number: \"1\"");
    EXPECT_EQ(getConfigValue<Boolean>(object, "b").error(), L"Error when getting field b: json value is not a boolean: 0");
    EXPECT_EQ(getConfigValue<Number>(object, "null").error(), L"Error when getting field null: json value is not a number: null");
    // The optional read turns null into an empty optional where the required read fails.
    EXPECT_EQ(getOptionalConfigValue<Number>(object, "null").value(), std::nullopt);
    EXPECT_EQ(getConfigValue<Number>(json::array({1}), "n").error(), L"Error when getting field n: Unable to find n");

    // The fields are read in order, and the read stops at the first failure.
    const auto sequence = readConfigFields<Boolean, Unsigned, Number>(object, "b", "neg", "n");
    EXPECT_EQ(sequence.error(), L"Error when getting field b: json value is not a boolean: 0") << "only the first failure";
    // An absent Optional key gives std::nullopt, and Integer accepts -1.
    const auto good = readConfigFields<Number, Optional<Number>, Integer>(object, "f", "absent", "neg");
    EXPECT_EQ(good.value(), std::make_tuple(2.0, std::optional<double>(), std::int64_t{-1}));

    // ListOf keeps the array order and reads a lone scalar as a one-item list. Failures for bad
    // items are joined with " && ", and valid items leave no text.
    EXPECT_EQ(ListOf<Unsigned>::convert(json::array({3, 1, 2})).value(), (std::vector<std::uint64_t>{3, 1, 2}));
    EXPECT_EQ(ListOf<Unsigned>::convert(json(4)).value(), (std::vector<std::uint64_t>{4}));
    EXPECT_EQ(ListOf<Unsigned>::convert(json::array({-1, 2, "x"})).error(),
              L"json value is not an unsigned number: -1 && json value is not an unsigned number: \"x\"");
}
