#include "liblumetqt/io/zavdata/analysisresultsjson.h"

#include "libutils/nestingdepth.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>

namespace Korvan::LibLumetQt::IO {

namespace {

nlohmann::json dataOf(const std::string& text)
{
    if (LibUtils::jsonNestsDeeperThan(text))
        throw std::invalid_argument("the document nests deeper than " + std::to_string(LibUtils::maxDocumentDepth) + " levels");
    auto document = nlohmann::json::parse(text);
    return std::move(document.at("data"));
}

// A member name such as "2": leading blanks skipped, digits up to the first other character,
// at most 32 bits.
std::size_t channelNumber(const std::string& name)
{
    std::size_t i = 0;
    while (i < name.size() && std::isspace(static_cast<unsigned char>(name[i])))
        ++i;
    if (i == name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
        throw std::invalid_argument("channel name is not a number: " + name);
    std::uint64_t value = 0;
    for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) {
        value = value * 10 + static_cast<std::uint64_t>(name[i] - '0');
        if (value > 0xFFFFFFFFull)
            throw std::out_of_range("channel number out of range: " + name);
    }
    return static_cast<std::size_t>(value);
}

// A number read as T with its fraction cut off, refused unless the whole number lies within
// [low, high]: converting a value beyond T's range is undefined, and a negative value would wrap
// into a huge unsigned one. A value of another kind fails with the JSON library's type error.
template <typename T>
T wholeNumber(const nlohmann::json& value, const std::string& field, T low = std::numeric_limits<T>::min(),
              T high = std::numeric_limits<T>::max())
{
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (std::cmp_less_equal(low, number) && std::cmp_less_equal(number, high))
            return static_cast<T>(number);
    } else if (value.is_number_integer()) {
        const auto number = value.get<std::int64_t>();
        if (std::cmp_less_equal(low, number) && std::cmp_less_equal(number, high))
            return static_cast<T>(number);
    } else if (value.is_number_float()) {
        const double number = std::trunc(value.get<double>());
        // high + 1 is exact in a double for every T used here, 2^64 included.
        if (number >= static_cast<double>(low) && number < static_cast<double>(high) + 1.0)
            return static_cast<T>(number);
    } else {
        return value.get<T>();
    }
    throw std::out_of_range(field + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                            ", not " + value.dump());
}

std::vector<LibLumet::Droplet> dropletsOf(const nlohmann::json& data)
{
    const auto& droplets = data.at("droplets");
    if (!droplets.is_array())
        throw nlohmann::json::type_error::create(302, std::string("type must be array, but is ") + droplets.type_name(), &droplets);
    const auto version = data.contains("version") ? wholeNumber<std::int32_t>(data.at("version"), "version", 0) : 1;

    std::vector<LibLumet::Droplet> result;
    result.reserve(droplets.size());
    for (const auto& element : droplets) {
        const auto field = [&](const std::string& name) { return "droplets[" + std::to_string(result.size()) + "]." + name; };
        LibLumet::Droplet droplet;
        droplet.x = wholeNumber<std::int32_t>(element.at("x"), field("x"));
        droplet.y = wholeNumber<std::int32_t>(element.at("y"), field("y"));
        const auto& fluo = element.at("fluo");
        const bool denseThree = version == 1 && fluo.is_object() && fluo.size() == 3;
        for (auto member = fluo.begin(); member != fluo.end(); ++member) {
            const auto number = channelNumber(member.key());
            droplet.fluo.insert_or_assign(denseThree ? 2 * number : number,
                                          wholeNumber<std::uint64_t>(member.value(), field("fluo[\"" + member.key() + "\"]")));
        }
        result.push_back(std::move(droplet));
    }
    return result;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> artifactsOf(const nlohmann::json& data)
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> artifacts;
    if (!data.contains("artifacts"))
        return artifacts;
    for (const auto& element : data.at("artifacts")) {
        const auto field = [&](const std::string& name) { return "artifacts[" + std::to_string(artifacts.size()) + "]." + name; };
        artifacts.emplace_back(wholeNumber<std::int32_t>(element.at("x"), field("x"), 0),
                               wholeNumber<std::int32_t>(element.at("y"), field("y"), 0));
    }
    return artifacts;
}

std::optional<double> meanVolumeOf(const nlohmann::json& data)
{
    if (!data.contains("mean_volume"))
        return std::nullopt;
    return data.at("mean_volume").get<double>();
}

} // namespace

std::vector<LibLumet::Droplet> readDroplets(const std::string& text)
{
    return dropletsOf(dataOf(text));
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> readArtifacts(const std::string& text)
{
    return artifactsOf(dataOf(text));
}

std::optional<double> readMeanVolume(const std::string& text)
{
    return meanVolumeOf(dataOf(text));
}

AnalysisResults readAnalysisResults(const std::string& text)
{
    const auto data = dataOf(text);
    return AnalysisResults{dropletsOf(data), artifactsOf(data), meanVolumeOf(data)};
}

} // namespace Korvan::LibLumetQt::IO
