#pragma once

#include "liblumetqt/io/settingsfiles/jsonfields.h"
#include "liblumetqt/postprocessing/postprocessor.h"
#include "liblumetqt/zoning/population.h"
#include "liblumetqt/zoning/populationholder.h"

#include <nlohmann/json.hpp>

#include <optional>

// The populations and the post-processing configuration of an analysis settings file, read
// through the field readers (nothing for an ill-shaped record, type error 302 for a wrongly typed
// scalar) and written as the objects the readers take.
namespace Korvan::LibLumetQt::IO {

// "name", "color", "zones", "m_has_specific_negative_zones", and "negative_zones" when present.
// The list is taken whatever the flag says, so that every population the writer puts out reads
// back as it was; an absent list is an empty one. A colour text the colour parser does not know
// gives an invalid colour.
template <>
struct JsonReader<Population::Population>
{
    static std::optional<Population::Population> read(const nlohmann::json& value);
};

template <>
struct JsonReader<Population::PopulationHolder>
{
    static std::optional<Population::PopulationHolder> read(const nlohmann::json& value);
};

// "type" "None", "Cnv", "Maf", "Gex" or "LinkageAnalysis", exactly; any other text gives nothing.
template <>
struct JsonReader<PostProcessors::PostProcessor>
{
    static std::optional<PostProcessors::PostProcessor> read(const nlohmann::json& value);
};

// "negative_zones" is written whenever the flag is set or the list is not empty. An invalid
// colour is written as "#000000", the form having no other place for it.
nlohmann::json populationsToJson(const Population::PopulationHolder& populations);
nlohmann::json postProcessorToJson(const PostProcessors::PostProcessor& configuration);

} // namespace Korvan::LibLumetQt::IO
