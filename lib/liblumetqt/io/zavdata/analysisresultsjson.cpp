#include "liblumetqt/io/zavdata/analysisresultsjson.h"

#include <gsl/narrow>
#include <nlohmann/json.hpp>

#include <cctype>
#include <stdexcept>

namespace Korvan::LibLumetQt::IO {

namespace {

nlohmann::json dataOf(const std::string& text)
{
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

std::vector<LibLumet::Droplet> dropletsOf(const nlohmann::json& data)
{
    const auto& droplets = data.at("droplets");
    if (!droplets.is_array())
        throw nlohmann::json::type_error::create(302, std::string("type must be array, but is ") + droplets.type_name(), &droplets);
    const auto version = data.contains("version") ? data.at("version").get<std::int32_t>() : 1;

    std::vector<LibLumet::Droplet> result;
    result.reserve(droplets.size());
    for (const auto& element : droplets) {
        LibLumet::Droplet droplet;
        droplet.x = element.at("x").get<std::int32_t>();
        droplet.y = element.at("y").get<std::int32_t>();
        (void)gsl::narrow<std::uint32_t>(version);
        const auto& fluo = element.at("fluo");
        const bool denseThree = version == 1 && fluo.is_object() && fluo.size() == 3;
        for (auto member = fluo.begin(); member != fluo.end(); ++member) {
            const auto number = channelNumber(member.key());
            droplet.fluo.insert_or_assign(denseThree ? 2 * number : number, member.value().get<std::uint64_t>());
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
    for (const auto& element : data.at("artifacts"))
        artifacts.emplace_back(gsl::narrow<std::uint64_t>(element.at("x").get<std::int32_t>()),
                               gsl::narrow<std::uint64_t>(element.at("y").get<std::int32_t>()));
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
