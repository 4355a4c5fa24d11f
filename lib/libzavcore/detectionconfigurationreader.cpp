/*
 * Turns a parsed ".zavdetection" JSON document into a DetectionConfiguration. Each section has a
 * local kind struct whose convert reads its keys with readConfigFields and passes the tuple to
 * buildFrom. buildFrom either builds the record or forwards the first error. Kinds nest, so a
 * failure deep inside a section becomes the result of the whole read. Sections with alternatives
 * pick a variant by a "type" key or by which key is present. parseDetectionConfiguration parses
 * the text and then runs the same read.
 */
#include "libzavcore/detectionconfigurationreader.h"

#include "libzavcore/configfields.h"

#include <nlohmann/json.hpp>

namespace Korvan::LibZavCore {

namespace {

using namespace Korvan::LibZavCore::Json;
using nlohmann::json;

// Applies `build` to the values read from the listed fields, or passes the failure on.
template <typename Record, typename Tuple, typename Build>
Field<Record> buildFrom(Field<Tuple>&& fields, Build&& build)
{
    // std::apply spreads the tuple positionally, so build's parameters must match the field kinds
    // in order and in type.
    if (!fields)
        return std::unexpected(std::move(fields.error()));
    return std::apply(std::forward<Build>(build), std::move(*fields));
}

struct ChipTypeKind
{
    using value_type = DetectionChipType;
    static Field<DetectionChipType> convert(const json& value)
    {
        // Only the names "Lumbra" and "Vasko" appear in the table.
        return readEnum<DetectionChipType>(value, {{"Lumbra", DetectionChipType::Lumbra}, {"Vasko", DetectionChipType::Vasko}});
    }
};

struct FluoComputationKind
{
    using value_type = FluoComputation;
    static Field<FluoComputation> convert(const json& value)
    {
        // All three keys are read before type is examined, so a percentile that is not a number
        // fails even for "by_mean".
        auto fields = readConfigFields<WideString, Optional<Number>, Optional<Number>>(value, "type", "percentile", "decay");
        if (!fields)
            return std::unexpected(std::move(fields.error()));
        const auto& [type, percentile, decay] = *fields;
        // Keys that a type does not use are ignored: "by_mean" with a percentile given still
        // yields FluoByMean.
        if (type == L"by_mean")
            return FluoByMean{};
        if (type == L"by_percentile") {
            if (!percentile)
                return std::unexpected(std::wstring(L"The fluorescence percentile was not found."));
            return FluoByPercentile{*percentile};
        }
        if (type == L"by_smoothed_percentile") {
            if (!percentile)
                return std::unexpected(std::wstring(L"The fluorescence percentile was not found."));
            if (!decay)
                return std::unexpected(std::wstring(L"The fluorescence decay was not found."));
            return FluoBySmoothedPercentile{*percentile, *decay};
        }
        return std::unexpected(std::wstring(L"The fluorescence computation type is unknown."));
    }
};

struct HardwareChannelKind
{
    using value_type = HardwareChannel;
    static Field<HardwareChannel> convert(const json& value)
    {
        // A channel is an object with one unsigned "hardware_channel", not a bare number.
        return buildFrom<HardwareChannel>(readConfigFields<Unsigned>(value, "hardware_channel"),
                                          [](std::uint64_t channel) { return HardwareChannel{channel}; });
    }
};

struct ChannelSettingsKind
{
    using value_type = DetectionChannelSettings;
    static Field<DetectionChannelSettings> convert(const json& value)
    {
        // ListOf also accepts a single channel object in place of an array.
        return buildFrom<DetectionChannelSettings>(
            readConfigFields<ListOf<HardwareChannelKind>, Unsigned>(value, "channels", "reference_channel"),
            [](std::vector<HardwareChannel> channels, std::uint64_t reference) { return DetectionChannelSettings{std::move(channels), reference}; });
    }
};

struct GeneralKind
{
    using value_type = DetectionGeneralSettings;
    static Field<DetectionGeneralSettings> convert(const json& value)
    {
        // Both fluorescence keys are optional here; the exclusivity check that follows enforces
        // that exactly one is given.
        auto fields = readConfigFields<ChipTypeKind, Integer, Number, Number, Optional<Number>, Optional<FluoComputationKind>, ChannelSettingsKind>(
            value, "chip_type", "chip_version", "resolution", "drop_diameter", "fluo_percentile", "fluo_computation", "channels");
        if (!fields)
            return std::unexpected(std::move(fields.error()));
        auto& [chipType, version, resolution, diameter, percentile, computation, channels] = *fields;
        if (percentile && computation)
            return std::unexpected(std::wstring(L"fluo_percentile and fluo_computation are exclusive options."));
        if (!percentile && !computation)
            return std::unexpected(std::wstring(L"No fluorescense computation strategy found."));
        // "fluo_percentile": 95 is a shorthand that builds the same value as fluo_computation
        // {"type": "by_percentile", "percentile": 95}.
        FluoComputation fluo = percentile ? FluoComputation(FluoByPercentile{*percentile}) : *computation;
        return DetectionGeneralSettings{chipType, version, resolution, diameter, fluo, std::move(channels)};
    }
};

struct MaskKind
{
    using value_type = DetectionMaskSettings;
    static Field<DetectionMaskSettings> convert(const json& value)
    {
        // All four mask switches are required booleans.
        return buildFrom<DetectionMaskSettings>(
            readConfigFields<Boolean, Boolean, Boolean, Boolean>(value, "use_extended_chamber_mask", "simplified_vasko_chamber_mask",
                                                                 "vasko_chamber_mask_draw_tank_outline",
                                                                 "vasko_chamber_mask_draw_pillar_in_regular_mask"),
            [](bool a, bool b, bool c, bool d) { return DetectionMaskSettings{a, b, c, d}; });
    }
};

struct BorderObjectsFilterKind
{
    using value_type = BorderObjectsFilter;
    static Field<BorderObjectsFilter> convert(const json& value)
    {
        return buildFrom<BorderObjectsFilter>(
            readConfigFields<Number, Integer, Optional<Boolean>, Integer, Integer, Optional<Boolean>>(
                value, "background_level_threshold", "dilation_kernel_radius", "erosion_after_dilation", "border_limit_cols",
                "border_limit_rows", "open_image_after_closing"),
            [](double threshold, std::int64_t radius, std::optional<bool> erosion, std::int64_t cols, std::int64_t rows, std::optional<bool> open) {
                // A missing erosion or opening switch becomes false. The other four keys are
                // required.
                return BorderObjectsFilter{threshold, radius, erosion.value_or(false), cols, rows, open.value_or(false)};
            });
    }
};

struct ChamberPositionKind
{
    using value_type = ChamberPositionSettings;
    static Field<ChamberPositionSettings> convert(const json& value)
    {
        // Only a string equal to "mask_border" selects the mask-border form. A missing type, a
        // non-string type or any other text falls through to the Gaussian form, whose
        // "chip_gaussian_sigma" is then required.
        const auto* type = findField(value, "type");
        if (type != nullptr && type->is_string() && type->get_ref<const std::string&>() == "mask_border") {
            return buildFrom<ChamberPositionSettings>(readConfigFields<Integer, Number>(value, "erode_pixel_size", "fluo_thresholding"),
                                                      [](std::int64_t erode, double threshold) {
                                                          return ChamberPositionSettings(MaskBorderChamberPosition{erode, threshold});
                                                      });
        }
        // The Gaussian form ignores "type", so a document may omit it.
        return buildFrom<ChamberPositionSettings>(
            readConfigFields<Number, Optional<BorderObjectsFilterKind>, Optional<Number>>(value, "chip_gaussian_sigma", "filter_border_objects",
                                                                                         "chamber_location_binary_threshold"),
            [](double sigma, std::optional<BorderObjectsFilter> filter, std::optional<double> threshold) {
                // The filter is moved in, and stays empty when "filter_border_objects" is absent
                // or null.
                return ChamberPositionSettings(ChipGaussianChamberPosition{sigma, std::move(filter), threshold});
            });
    }
};

struct ImagePreTreatmentKind
{
    using value_type = ImagePreTreatmentSettings;
    static Field<ImagePreTreatmentSettings> convert(const json& value)
    {
        // All four pre-treatment values are required: two numbers and two integers.
        return buildFrom<ImagePreTreatmentSettings>(
            readConfigFields<Number, Integer, Number, Integer>(value, "pretreatment_gaussian_sigma", "kmeans_down_sampling",
                                                               "sigma_for_background_thresholding",
                                                               "number_of_kmeans_iterations_for_background_thresholding"),
            [](double a, std::int64_t b, double c, std::int64_t d) { return ImagePreTreatmentSettings{a, b, c, d}; });
    }
};

struct MaximaPreprocessingKind
{
    using value_type = MaximaPreprocessingSettings;
    static Field<MaximaPreprocessingSettings> convert(const json& value)
    {
        return buildFrom<MaximaPreprocessingSettings>(readConfigFields<Number, Number, Number>(value, "sigma", "amount", "smoothing_sigma"),
                                                      [](double a, double b, double c) { return MaximaPreprocessingSettings{a, b, c}; });
    }
};

struct MaximaDetectionKind
{
    using value_type = MaximaDetectionSettings;
    static Field<MaximaDetectionSettings> convert(const json& value)
    {
        // "preprocessing" is a required nested object read by MaximaPreprocessingKind, and its
        // errors come back unchanged.
        return buildFrom<MaximaDetectionSettings>(
            readConfigFields<Boolean, Number, Integer, MaximaPreprocessingKind>(value, "erode_before_segmentation", "sigma", "radius", "preprocessing"),
            [](bool erode, double sigma, std::int64_t radius, MaximaPreprocessingSettings pre) {
                return MaximaDetectionSettings{erode, sigma, radius, pre};
            });
    }
};

struct StardistKind
{
    using value_type = StardistSettings;
    static Field<StardistSettings> convert(const json& value)
    {
        // Both the model name and the probability threshold are required.
        return buildFrom<StardistSettings>(readConfigFields<WideString, Number>(value, "model_name", "prob_threshold"),
                                           [](std::wstring model, double threshold) { return StardistSettings{std::move(model), threshold}; });
    }
};

struct DropletDetectionKind
{
    using value_type = DropletDetectionSettings;
    static Field<DropletDetectionSettings> convert(const json& value)
    {
        // The sixteen kinds must line up with the sixteen members of DropletDetectionSettings in
        // declaration order. The generic lambda aggregate-initialises from them, so reordering
        // either list breaks the build or silently swaps values of the same type.
        return buildFrom<DropletDetectionSettings>(
            readConfigFields<Boolean, Boolean, Number, Number, Boolean, Number, Number, Optional<Number>, Boolean, Number, Number, Number,
                             Number, Integer, Optional<String>, Number>(
                value, "remove_vessim_boundary", "remove_pillars_boundary", "boundary_erosion_drop_nb", "artefact_dilatation_drop_nb",
                "saturation_removal", "min_drop_density", "max_drop_density", "min_post_analysis_density", "normalized_focus",
                "min_circularity", "max_normalized_eccentricity", "drop_size_min", "drop_size_max", "chamber_margin", "neural_network",
                "neural_network_threshold"),
            [](auto... fields) { return DropletDetectionSettings{std::move(fields)...}; });
    }
};

struct QualityFlagsKind
{
    using value_type = QualityFlagSettings;
    static Field<QualityFlagSettings> convert(const json& value)
    {
        // Only the red maximum is optional among the quality-flag keys.
        return buildFrom<QualityFlagSettings>(
            readConfigFields<Integer, Number, Optional<Number>, Number, Integer>(
                value, "theoretical_number_of_droplets_in_full_chamber", "number_of_droplets_green_flag_min",
                "number_of_droplets_red_flag_max", "qc_focus_green_flag_min", "qc_saturated_green_flag_min"),
            [](std::int64_t theoretical, double green, std::optional<double> red, double focus, std::int64_t saturated) {
                // A missing red maximum takes the green minimum: a green minimum of 0.8 without a
                // red key gives 0.8 for both.
                return QualityFlagSettings{theoretical, green, red.value_or(green), focus, saturated};
            });
    }
};

} // namespace

std::expected<DetectionConfiguration, std::wstring> readDetectionConfiguration(const nlohmann::json& document)
{
    // Presence alone picks the detection method; the two keys are then checked for exactly one.
    const bool maxima = findField(document, "maxima_detection") != nullptr;
    const bool stardist = findField(document, "stardist_v2") != nullptr;
    if (maxima && stardist)
        return std::unexpected(std::wstring(L"`maxima_detection` and `stardist_v2` are mutually exclusive"));
    if (!maxima && !stardist)
        return std::unexpected(std::wstring(L"either `maxima_detection` or `stardist_v2` config is required"));

    // The auto parameter lets one lambda serve both branches, wrapping either method record into
    // DetectionMethod.
    const auto build = [](DetectionGeneralSettings general, DetectionMaskSettings mask, ChamberPositionSettings position,
                          ImagePreTreatmentSettings pre, auto method, DropletDetectionSettings droplets, QualityFlagSettings flags) {
        return DetectionConfiguration{std::move(general), mask, std::move(position), pre, DetectionMethod(std::move(method)),
                                      std::move(droplets), flags};
    };
    // The two branches read the same keys except the method key. The sections are read in the
    // listed order and stop at the first failure.
    if (maxima) {
        return buildFrom<DetectionConfiguration>(
            readConfigFields<GeneralKind, MaskKind, ChamberPositionKind, ImagePreTreatmentKind, MaximaDetectionKind, DropletDetectionKind,
                             QualityFlagsKind>(document, "general", "mask", "find_chamber_position", "image_pre_treatment",
                                               "maxima_detection", "droplet_detection", "quality_flags"),
            build);
    }
    return buildFrom<DetectionConfiguration>(
        readConfigFields<GeneralKind, MaskKind, ChamberPositionKind, ImagePreTreatmentKind, StardistKind, DropletDetectionKind, QualityFlagsKind>(
            document, "general", "mask", "find_chamber_position", "image_pre_treatment", "stardist_v2", "droplet_detection", "quality_flags"),
        build);
}

std::expected<DetectionConfiguration, std::wstring> parseDetectionConfiguration(const std::wstring& text)
{
    // A parse failure is returned with its message as is, before any section is read.
    auto document = JsonGetters::parseJson(text);
    if (!document)
        return std::unexpected(std::move(document.error()));
    return readDetectionConfiguration(*document);
}

} // namespace Korvan::LibZavCore
