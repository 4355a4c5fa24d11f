#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace Korvan::LibLumet {

// The settings under which the reader's image analysis found the droplets of an acquisition and
// judged its quality. Every experiment keeps one; it travels between files as the YAML text of
// imageAnalysisConfigToYaml. Apart from the file name, the chip type and the channels, each
// member's name is its key in that text.
struct ImageAnalysisConfig
{
    struct Channel
    {
        Channel() = default;
        explicit Channel(std::string channelName)
            : name(std::move(channelName))
        {
        }

        std::string name; // UTF-8
        std::optional<double> m_drop_fluo_min;
        std::optional<double> m_drop_fluo_max;

        friend bool operator==(const Channel&, const Channel&) = default;
    };

    // Names the YAML entry or file; not part of the text and not compared.
    std::wstring m_file_name = L"config.yaml";

    double m_chip_gaussian_sigma = 2.0;
    // The chip model: 0 lumbra, 1 tirso, 2 vasko.
    std::int32_t m_chip_type = 0;
    std::uint64_t m_chip_version = 2;
    double m_resolution = 6.75;
    double m_drop_diameter = 126.0; // micrometres
    double m_drop_size_min = 10.0;
    double m_drop_size_max = 25.0;
    std::optional<double> m_drop_area_min;
    std::optional<double> m_drop_area_max;
    double m_min_drop_density = 0.0;
    double m_max_drop_density = 2.0;
    double m_boundary_erosion_drop_nb = 1.0;
    bool m_remove_vessim_boundary = true;
    bool m_remove_pillars_boundary = true;
    double m_artefact_dilatation_drop_nb = 0.0;
    bool m_saturation_removal = true;
    std::uint64_t m_maxima_detection_erosion_size = 3;
    std::optional<double> m_max_region_abnormality;
    std::optional<double> m_max_drop_atypicity;
    double m_qc_separation_flag_red_max = 0.95;
    double m_qc_separation_flag_green_min = 0.99;
    std::uint64_t m_reference_channel = 1;
    std::uint64_t m_theoretical_number_of_droplets_in_full_chamber = 20000;
    double m_number_of_droplets_flag_red_max = 0.66;
    double m_number_of_droplets_flag_green_min = 0.83;
    bool m_normalized_focus = false;
    double m_qc_focus_flag_green_min = 0.16;
    double m_qc_focus_flag_red_max = 0.15;
    std::uint64_t m_qc_saturated_flag_green_min = 0;
    std::uint64_t m_qc_saturated_flag_red_max = 20;
    double m_min_circularity = 0.6;
    double m_max_normalized_eccentricity = 0.3;
    // A fraction of the 16-bit full scale; the text holds it as round(65535 * fraction).
    std::optional<double> m_background;
    double m_segmentation_sigma = 0.25;
    std::uint64_t m_segmentation_radius = 1;
    bool m_segmentation_preprocessing_enabled = false;
    double m_segmentation_preprocessing_sigma = 3.0;
    double m_segmentation_preprocessing_amount = 1.0;
    bool m_segmentation_preprocessing_smoothing_enabled = false;
    double m_segmentation_preprocessing_smoothing_sigma = 1.5;
    bool m_erode_before_segmentation = false;
    double m_pretreatment_gaussian_sigma = 2.0;
    bool m_signal_channel_inclusion = true;
    bool m_use_multiple_otsu = false;
    std::optional<std::uint64_t> m_number_of_kmeans_iterations_for_background_thresholding;
    std::optional<std::uint64_t> m_kmeans_down_sampling;
    bool m_kmeans_use_smoothed_image = false;
    // When set, the text also carries the three coalescence values that follow.
    std::optional<double> m_coalescences_removal_radius;
    double m_coalescences_max_inside_threshold = 0.15;
    bool m_normalize_inside_coalescence = false;
    double m_coalescences_min_boundary_threshold = 0.2;
    double m_internal_regularity_factor = 1.0;
    double m_internal_regularity_radius_percentage = 0.33;
    double m_internal_regularity_threshold = 100.0;
    double m_external_regularity_radius_percentage = 1.0;
    std::int32_t m_external_regularity_log_size = 9;
    float m_external_regularity_log_std = 1.7f;
    double m_external_regularity_threshold = 100.0;
    std::uint64_t m_chamber_margin = 0;
    bool m_use_mass_center_for_symmetry_error_computation = false;
    std::optional<double> m_max_symmetry_error;
    std::optional<double> m_max_dome_error;
    std::optional<double> m_sigma_for_background_thresholding;
    // UTF-8. When set, the text also carries its threshold.
    std::optional<std::string> m_identification_neural_network;
    double m_identification_neural_network_threshold = 0.5;
    // When set, the text also carries the oil radius.
    std::optional<double> m_oil_min_threshold;
    std::uint64_t m_oil_radius = 20;
    double m_fluo_percentile = 0.5;
    std::optional<double> m_min_post_analysis_density;
    bool m_use_extended_chamber_mask = false;
    bool m_simplified_tirso_chamber_mask = false;
    bool m_tirso_chamber_mask_draw_tank_outline = false;
    bool m_tirso_chamber_mask_draw_pillar_in_regular_mask = false;
    std::optional<double> m_chamber_location_binary_threshold;

    // By channel number; the default holds channel 0 "FAM" without limits.
    std::map<std::uint64_t, Channel> m_channels{{0, Channel("FAM")}};

    // Every member but the file name; a NaN makes two records unequal.
    friend bool operator==(const ImageAnalysisConfig& a, const ImageAnalysisConfig& b);
};

// The YAML text (UTF-8): one block mapping, keys in member order, optional keys only when set.
// Throws gsl::narrowing_error when m_background cannot be written as a 16-bit-scaled count.
std::string imageAnalysisConfigToYaml(const ImageAnalysisConfig& config);

// Reads one YAML document, starting from the defaults; absent keys keep them. The stream must be
// good. Throws Korvan::LibUtils::RuntimeError: "Invalid YAML file" for text that is not YAML,
// "Unable to parse stream" for a value of the wrong kind or a channel without name or number.
// The file name of the result is "config.yaml".
ImageAnalysisConfig imageAnalysisConfigFromYaml(std::istream& stream);

} // namespace Korvan::LibLumet
