/*
 * Converts populations and post-processing configurations between their JSON objects and the model
 * types. Readers are JsonReader specialisations built with combineFields over bound members, so
 * members are read in a fixed order and the first one missing stops the rest. The three kinds with
 * targets share one generic target reader and writer. They differ only through TargetForm, which
 * names the reference key, the reference's JSON type and how kind-specific members are filled and
 * written. The configuration reader chooses by "type" and the writer by variant alternative, each
 * kind getting the object shape its reader takes.
 */
#include "liblumetqt/io/settingsfiles/lmapopulations.h"

#include "liblumetqt/model/overloaded.h"

#include <QColor>
#include <QString>

#include <string>
#include <variant>
#include <vector>

namespace Korvan::LibLumetQt::IO {

namespace {

using PostProcessors::Cnv;
using PostProcessors::CnvAdditionalData;
using PostProcessors::Gex;
using PostProcessors::GexAdditionalData;
using PostProcessors::LinkageAnalysis;
using PostProcessors::Maf;
using PostProcessors::MafAdditionalData;
using PostProcessors::None;
using PostProcessors::PostProcessor;
using PostProcessors::Target;

QColor colorFrom(const std::string& text)
{
    return QColor(QString::fromStdString(text));
}

std::string colorText(const QColor& color)
{
    // HexRgb drops alpha, so a translucent colour is written opaque as "#rrggbb".
    return color.name(QColor::HexRgb).toStdString();
}

std::vector<Population::Index> populationIndexes(const std::vector<std::uint64_t>& positions)
{
    std::vector<Population::Index> indexes;
    indexes.reserve(positions.size());
    // Positions are taken unchanged; nothing here checks them against the number of populations.
    for (const auto position : positions)
        indexes.emplace_back(position);
    return indexes;
}

// The colour, the target and the reference field of one kind's target object.
template <typename Additional>
struct TargetForm;

template <>
struct TargetForm<CnvAdditionalData>
{
    static constexpr const char* referenceKey = "reference";
    using Reference = std::uint64_t;
    static void fill(Target<CnvAdditionalData>& target, const nlohmann::json& value, Reference reference)
    {
        target.reference = Population::Index(reference);
        // cn_ref is optional: an absent member leaves it empty, but a present non-number raises
        // type error 302.
        target.cn_ref = getField<double>(value, "cn_ref");
    }
    static void write(nlohmann::json& object, const Target<CnvAdditionalData>& target)
    {
        object["reference"] = target.reference.position;
        // Written only when set, so an empty cn_ref reads back empty.
        if (target.cn_ref)
            object["cn_ref"] = *target.cn_ref;
    }
};

template <>
struct TargetForm<MafAdditionalData>
{
    static constexpr const char* referenceKey = "reference";
    using Reference = std::uint64_t;
    // Maf has no member beyond the single reference, so the object is not consulted.
    static void fill(Target<MafAdditionalData>& target, const nlohmann::json&, Reference reference)
    {
        target.reference = Population::Index(reference);
    }
    static void write(nlohmann::json& object, const Target<MafAdditionalData>& target)
    {
        object["reference"] = target.reference.position;
    }
};

template <>
struct TargetForm<GexAdditionalData>
{
    // Gex has several references, read as an array of unsigned integers. A non-array or a
    // non-integer element gives nothing for the whole target.
    static constexpr const char* referenceKey = "references";
    using Reference = std::vector<std::uint64_t>;
    static void fill(Target<GexAdditionalData>& target, const nlohmann::json&, const Reference& references)
    {
        target.references = populationIndexes(references);
    }
    static void write(nlohmann::json& object, const Target<GexAdditionalData>& target)
    {
        auto references = nlohmann::json::array();
        for (const auto& reference : target.references)
            references.push_back(reference.position);
        object["references"] = std::move(references);
    }
};

} // namespace

template <typename Additional>
struct JsonReader<Target<Additional>>
{
    static std::optional<Target<Additional>> read(const nlohmann::json& value)
    {
        using Form = TargetForm<Additional>;
        if (!value.is_object())
            return std::nullopt;
        // Order matters: a target without "color" gives nothing before "target" is read, so a
        // wrongly typed "target" in that object does not raise.
        const auto fields = combineFields(bindField<std::string>(value, "color"), bindField<std::uint64_t>(value, "target"),
                                          bindField<typename Form::Reference>(value, Form::referenceKey));
        if (!fields)
            return std::nullopt;
        const auto& [color, population, reference] = *fields;
        Target<Additional> target;
        target.color = colorFrom(color);
        target.target = Population::Index(population);
        // fill runs after the common members and gets the reference already read. For Cnv it also
        // reads cn_ref from the same object, which can still raise.
        Form::fill(target, value, reference);
        return target;
    }
};

namespace {

template <typename Configuration>
std::optional<PostProcessor> readWithTargets(const nlohmann::json& value)
{
    using TargetType = typename decltype(Configuration::targets)::value_type;
    const auto fields =
        combineFields(bindField<bool>(value, "use_same_reference"), bindField<std::vector<TargetType>>(value, "targets"));
    // One target that gives nothing refuses the whole configuration, through the list reader.
    if (!fields)
        return std::nullopt;
    Configuration configuration;
    configuration.use_same_reference = std::get<0>(*fields);
    configuration.targets = std::get<1>(*fields);
    return PostProcessor(std::move(configuration));
}

template <typename Additional>
nlohmann::json withTargetsToJson(const char* type, bool useSameReference, const std::vector<Target<Additional>>& targets)
{
    auto list = nlohmann::json::array();
    for (const auto& target : targets) {
        // Indexes are written as unsigned integers, the form the uint64 reader takes back
        // unchanged.
        nlohmann::json object = {{"color", colorText(target.color)}, {"target", target.target.position}};
        TargetForm<Additional>::write(object, target);
        list.push_back(std::move(object));
    }
    return {{"type", type}, {"use_same_reference", useSameReference}, {"targets", std::move(list)}};
}

} // namespace

std::optional<Population::Population> JsonReader<Population::Population>::read(const nlohmann::json& value)
{
    // Read in this order: a missing "name" stops the rest, so a wrongly typed "zones" in that
    // object does not raise.
    const auto fields = combineFields(bindField<std::string>(value, "name"), bindField<std::string>(value, "color"),
                                      bindField<std::vector<std::uint64_t>>(value, "zones"),
                                      bindField<bool>(value, "m_has_specific_negative_zones"));
    if (!fields)
        return std::nullopt;
    auto& [name, color, zones, specific] = *fields;
    // Zones are kept as read. Whether each one names an existing zone is checked later by
    // checkLmaDocument.
    Population::Population population(std::move(zones), QString::fromStdString(name), colorFrom(color));
    population.specificNegativeZones = specific;
    // Checked with contains() so that absence keeps whatever the constructor set, while a present
    // non-array refuses the whole population.
    if (value.contains("negative_zones")) {
        auto negatives = getField<std::vector<std::uint64_t>>(value, "negative_zones");
        if (!negatives)
            return std::nullopt;
        population.negativeZones = std::move(*negatives);
    }
    return population;
}

std::optional<Population::PopulationHolder> JsonReader<Population::PopulationHolder>::read(const nlohmann::json& value)
{
    // One ill-shaped population refuses the whole list, so the holder is all or nothing.
    auto populations = JsonReader<std::vector<Population::Population>>::read(value);
    if (!populations)
        return std::nullopt;
    return Population::PopulationHolder(std::move(*populations));
}

std::optional<PostProcessor> JsonReader<PostProcessor>::read(const nlohmann::json& value)
{
    // A missing "type" gives nothing; a non-text "type" raises type error 302.
    const auto type = getField<std::string>(value, "type");
    if (!type)
        return std::nullopt;
    if (*type == "None")
        return PostProcessor(None{});
    if (*type == "Cnv")
        return readWithTargets<Cnv>(value);
    if (*type == "Maf")
        return readWithTargets<Maf>(value);
    if (*type == "Gex")
        return readWithTargets<Gex>(value);
    if (*type == "LinkageAnalysis") {
        // LinkageAnalysis has no targets or use_same_reference, only a list of channel numbers.
        auto channels = getField<std::vector<std::uint64_t>>(value, "channels");
        if (!channels)
            return std::nullopt;
        return PostProcessor(LinkageAnalysis{std::move(*channels)});
    }
    // Unknown kinds, including case variants such as "cnv", give nothing, which
    // parsePostProcessor's caller treats as a missing record.
    return std::nullopt;
}

nlohmann::json populationsToJson(const Population::PopulationHolder& populations)
{
    auto list = nlohmann::json::array();
    for (const auto& population : populations.populations()) {
        nlohmann::json object = {{"name", population.name.toStdString()},
                                 {"color", colorText(population.color)},
                                 {"zones", population.zones},
                                 {"m_has_specific_negative_zones", population.specificNegativeZones}};
        // Flag false with list [2] still writes [2], and the reader takes it whatever the flag
        // says. Flag true with an empty list writes [] so the member is present.
        if (population.specificNegativeZones || !population.negativeZones.empty())
            object["negative_zones"] = population.negativeZones;
        list.push_back(std::move(object));
    }
    return list;
}

nlohmann::json postProcessorToJson(const PostProcessor& configuration)
{
    // std::visit needs a handler for every alternative of the variant, so a new kind does not
    // compile until it is written here.
    return std::visit(Overloaded{
                          [](const None&) { return nlohmann::json{{"type", "None"}}; },
                          [](const Cnv& cnv) { return withTargetsToJson("Cnv", cnv.use_same_reference, cnv.targets); },
                          [](const Maf& maf) { return withTargetsToJson("Maf", maf.use_same_reference, maf.targets); },
                          [](const Gex& gex) { return withTargetsToJson("Gex", gex.use_same_reference, gex.targets); },
                          [](const LinkageAnalysis& linkage) {
                              return nlohmann::json{{"type", "LinkageAnalysis"}, {"channels", linkage.channels}};
                          },
                      },
                      configuration);
}

} // namespace Korvan::LibLumetQt::IO
