/*
 * Describes a whole detection configuration as nested value records. DetectionConfiguration holds
 * one record per document section. Where a section offers alternatives, a std::variant holds
 * exactly one of them: the fluorescence computation, the chamber positioning and the detection
 * method. The defaulted == on every record compares members one by one, so two configurations are
 * equal only when every nested value and the chosen alternative of each variant match. The
 * std::optional members stand for keys a document may leave out.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// The droplet-detection settings of a program folder (".zavdetection"). Plain values: the
// application holds, copies and compares them; field names follow the document's keys.
namespace Korvan::LibZavCore {

// A default-built DetectionGeneralSettings holds Lumbra, whose value is 0.
enum class DetectionChipType : std::int32_t { Lumbra = 0, Vasko = 1 };

// Has no parameters, so any two FluoByMean values compare equal. Only being the chosen alternative
// carries meaning.
struct FluoByMean
{
    bool operator==(const FluoByMean&) const = default;
};

struct FluoByPercentile
{
    // The percentile is stored as read, with no range check in these types.
    double percentile = 0.0;
    bool operator==(const FluoByPercentile&) const = default;
};

struct FluoBySmoothedPercentile
{
    double percentile = 0.0;
    double decay = 0.0;
    bool operator==(const FluoBySmoothedPercentile&) const = default;
};

using FluoComputation = std::variant<FluoByMean, FluoByPercentile, FluoBySmoothedPercentile>;

// One element of the channel list, an index into the hardware channels.
struct HardwareChannel
{
    std::uint64_t hardware_channel = 0;
    bool operator==(const HardwareChannel&) const = default;
};

struct DetectionChannelSettings
{
    std::vector<HardwareChannel> channels;
    // A plain index; nothing in these types ties it to an entry of channels.
    std::uint64_t reference_channel = 0;
    bool operator==(const DetectionChannelSettings&) const = default;
};

struct DetectionGeneralSettings
{
    DetectionChipType chip_type = DetectionChipType::Lumbra;
    std::int64_t chip_version = 0;
    double resolution = 0.0;
    double drop_diameter = 0.0;
    // A default-built variant holds its first alternative, FluoByMean.
    FluoComputation fluo_computation;
    DetectionChannelSettings channels;
    bool operator==(const DetectionGeneralSettings&) const = default;
};

struct DetectionMaskSettings
{
    // The four mask switches are plain booleans with no dependency between them in these types.
    bool use_extended_chamber_mask = false;
    bool simplified_vasko_chamber_mask = false;
    bool vasko_chamber_mask_draw_tank_outline = false;
    bool vasko_chamber_mask_draw_pillar_in_regular_mask = false;
    bool operator==(const DetectionMaskSettings&) const = default;
};

struct BorderObjectsFilter
{
    double background_level_threshold = 0.0;
    std::int64_t dilation_kernel_radius = 0;
    bool erosion_after_dilation = false;
    std::int64_t border_limit_cols = 0;
    std::int64_t border_limit_rows = 0;
    bool open_image_after_closing = false;
    bool operator==(const BorderObjectsFilter&) const = default;
};

struct ChipGaussianChamberPosition
{
    double chip_gaussian_sigma = 0.0;
    // Empty when the section has no border-object filter.
    std::optional<BorderObjectsFilter> filter_border_objects;
    // Empty when no binary threshold is given.
    std::optional<double> chamber_location_binary_threshold;
    bool operator==(const ChipGaussianChamberPosition&) const = default;
};

struct MaskBorderChamberPosition
{
    std::int64_t erode_pixel_size = 0;
    double fluo_thresholding = 0.0;
    bool operator==(const MaskBorderChamberPosition&) const = default;
};

using ChamberPositionSettings = std::variant<ChipGaussianChamberPosition, MaskBorderChamberPosition>;

struct ImagePreTreatmentSettings
{
    double pretreatment_gaussian_sigma = 0.0;
    std::int64_t kmeans_down_sampling = 0;
    double sigma_for_background_thresholding = 0.0;
    std::int64_t number_of_kmeans_iterations_for_background_thresholding = 0;
    bool operator==(const ImagePreTreatmentSettings&) const = default;
};

struct MaximaPreprocessingSettings
{
    double sigma = 0.0;
    double amount = 0.0;
    double smoothing_sigma = 0.0;
    bool operator==(const MaximaPreprocessingSettings&) const = default;
};

struct MaximaDetectionSettings
{
    bool erode_before_segmentation = false;
    double sigma = 0.0;
    std::int64_t radius = 0;
    MaximaPreprocessingSettings preprocessing;
    bool operator==(const MaximaDetectionSettings&) const = default;
};

struct StardistSettings
{
    // A wide string, unlike neural_network below, which is narrow.
    std::wstring model_name;
    double prob_threshold = 0.0;
    bool operator==(const StardistSettings&) const = default;
};

using DetectionMethod = std::variant<MaximaDetectionSettings, StardistSettings>;

struct DropletDetectionSettings
{
    bool remove_vessim_boundary = false;
    bool remove_pillars_boundary = false;
    double boundary_erosion_drop_nb = 0.0;
    double artefact_dilatation_drop_nb = 0.0;
    bool saturation_removal = false;
    double min_drop_density = 0.0;
    double max_drop_density = 0.0;
    // The only optional number of the droplet section.
    std::optional<double> min_post_analysis_density;
    bool normalized_focus = false;
    double min_circularity = 0.0;
    double max_normalized_eccentricity = 0.0;
    double drop_size_min = 0.0;
    double drop_size_max = 0.0;
    std::int64_t chamber_margin = 0;
    // Empty when no network is named. neural_network_threshold is still held either way.
    std::optional<std::string> neural_network;
    double neural_network_threshold = 0.0;
    bool operator==(const DropletDetectionSettings&) const = default;
};

struct QualityFlagSettings
{
    std::int64_t theoretical_number_of_droplets_in_full_chamber = 0;
    double number_of_droplets_green_flag_min = 0.0;
    // When read from a document without this key, the reader copies in the green minimum.
    double number_of_droplets_red_flag_max = 0.0;
    double qc_focus_green_flag_min = 0.0;
    std::int64_t qc_saturated_green_flag_min = 0;
    bool operator==(const QualityFlagSettings&) const = default;
};

struct DetectionConfiguration
{
    DetectionGeneralSettings general;
    DetectionMaskSettings mask;
    // Default-built, it holds ChipGaussianChamberPosition.
    ChamberPositionSettings find_chamber_position;
    ImagePreTreatmentSettings image_pre_treatment;
    // Default-built, it holds MaximaDetectionSettings. After a read, the document's method key
    // decides.
    DetectionMethod detection_method;
    DropletDetectionSettings droplet_detection;
    QualityFlagSettings quality_flags;
    bool operator==(const DetectionConfiguration&) const = default;
};

} // namespace Korvan::LibZavCore
