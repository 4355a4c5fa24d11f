#include "liblumetqt/io/zavdata/analysisresultsjson.h"

#include "libutils/nestingdepth.h"

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string_view>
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

// The droplet documents of a run are most of what an import reads, so they are read first by a
// much faster parser over the same rules. It accepts only what is plainly well-formed and gives up
// on anything else (an error, a number out of range, a value of another kind, a repeated channel);
// the reader above then reads the document again, so every refusal keeps its exact text and every
// unusual document its exact meaning.
class FastReader
{
public:
    struct Sides
    {
        bool artifacts = false;
        bool meanVolume = false;
    };

    std::optional<AnalysisResults> read(const std::string& text, Sides sides)
    {
        auto results = parse(text, sides);
        // The parser keeps its buffers, several times the largest document read, for the next
        // one; those of an unusually large document would stay with the thread for good.
        if (m_parser.capacity() > keptCapacity)
            m_parser = simdjson::dom::parser();
        return results;
    }

private:
    static constexpr std::size_t keptCapacity = std::size_t{32} << 20;

    std::optional<AnalysisResults> parse(const std::string& text, Sides sides)
    {
        try {
            simdjson::dom::element document;
            if (m_parser.parse(text).get(document) != simdjson::SUCCESS)
                return std::nullopt;
            simdjson::dom::object root;
            if (document.get_object().get(root) != simdjson::SUCCESS)
                return std::nullopt;
            std::optional<simdjson::dom::element> data;
            for (const auto field : root)
                if (field.key == "data")
                    data = field.value;
            if (!data)
                return std::nullopt;
            return readData(*data, sides);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    template <typename T>
    static bool whole(simdjson::dom::element value, T& out)
    {
        const auto fits = [&out](auto number) {
            if (!std::in_range<T>(number))
                return false;
            out = static_cast<T>(number);
            return true;
        };
        switch (value.type()) {
        case simdjson::dom::element_type::INT64:
            return fits(value.get_int64().value_unsafe());
        case simdjson::dom::element_type::UINT64:
            return fits(value.get_uint64().value_unsafe());
        case simdjson::dom::element_type::DOUBLE: {
            const double number = std::trunc(value.get_double().value_unsafe());
            if (!(number >= static_cast<double>(std::numeric_limits<T>::min()) &&
                  number < static_cast<double>(std::numeric_limits<T>::max()) + 1.0))
                return false;
            out = static_cast<T>(number);
            return true;
        }
        default:
            return false;
        }
    }

    static std::optional<std::size_t> channel(std::string_view name)
    {
        std::size_t i = 0;
        while (i < name.size() && std::isspace(static_cast<unsigned char>(name[i])))
            ++i;
        if (i == name.size() || !std::isdigit(static_cast<unsigned char>(name[i])))
            return std::nullopt;
        std::uint64_t value = 0;
        for (; i < name.size() && std::isdigit(static_cast<unsigned char>(name[i])); ++i) {
            value = value * 10 + static_cast<std::uint64_t>(name[i] - '0');
            if (value > LibLumet::FluorescenceMap::maxChannelId)
                return std::nullopt;
        }
        return static_cast<std::size_t>(value);
    }

    static bool readDroplet(simdjson::dom::element element, std::int32_t version, LibLumet::Droplet& droplet)
    {
        simdjson::dom::object object;
        if (element.get_object().get(object) != simdjson::SUCCESS)
            return false;
        bool hasX = false;
        bool hasY = false;
        std::optional<simdjson::dom::element> fluo;
        for (const auto field : object) {
            if (field.key == "x")
                hasX = whole(field.value, droplet.x);
            else if (field.key == "y")
                hasY = whole(field.value, droplet.y);
            else if (field.key == "fluo")
                fluo = field.value;
            else
                continue;
            if ((field.key == "x" && !hasX) || (field.key == "y" && !hasY))
                return false;
        }
        if (!hasX || !hasY || !fluo)
            return false;
        if (fluo->is_null())
            return true;
        simdjson::dom::array empty;
        if (fluo->get_array().get(empty) == simdjson::SUCCESS)
            return empty.size() == 0;
        simdjson::dom::object values;
        if (fluo->get_object().get(values) != simdjson::SUCCESS)
            return false;
        const bool denseThree = version == 1 && values.size() == 3;
        for (const auto field : values) {
            const auto number = channel(field.key);
            std::uint64_t value = 0;
            if (!number || !whole(field.value, value))
                return false;
            const std::size_t id = denseThree ? 2 * *number : *number;
            if (droplet.fluo.contains(id) || droplet.fluo.size() == LibLumet::FluorescenceMap::maxChannels)
                return false;
            droplet.fluo.insert_or_assign(id, static_cast<std::size_t>(value));
        }
        return true;
    }

    static bool readArtifact(simdjson::dom::element element, std::pair<std::uint64_t, std::uint64_t>& artifact)
    {
        simdjson::dom::object object;
        if (element.get_object().get(object) != simdjson::SUCCESS)
            return false;
        std::optional<std::int32_t> x;
        std::optional<std::int32_t> y;
        for (const auto field : object) {
            std::int32_t value = 0;
            if (field.key != "x" && field.key != "y")
                continue;
            if (!whole(field.value, value) || value < 0)
                return false;
            (field.key == "x" ? x : y) = value;
        }
        if (!x || !y)
            return false;
        artifact = {static_cast<std::uint64_t>(*x), static_cast<std::uint64_t>(*y)};
        return true;
    }

    static std::optional<AnalysisResults> readData(simdjson::dom::element dataElement, Sides sides)
    {
        simdjson::dom::object data;
        if (dataElement.get_object().get(data) != simdjson::SUCCESS)
            return std::nullopt;
        std::optional<simdjson::dom::element> droplets, version, artifacts, meanVolume;
        for (const auto field : data) {
            if (field.key == "droplets")
                droplets = field.value;
            else if (field.key == "version")
                version = field.value;
            else if (field.key == "artifacts")
                artifacts = field.value;
            else if (field.key == "mean_volume")
                meanVolume = field.value;
        }
        std::int32_t versionNumber = 1;
        if (!droplets || (version && (!whole(*version, versionNumber) || versionNumber < 0)))
            return std::nullopt;
        simdjson::dom::array dropletArray;
        if (droplets->get_array().get(dropletArray) != simdjson::SUCCESS)
            return std::nullopt;

        AnalysisResults results;
        results.droplets.resize(dropletArray.size());
        std::size_t i = 0;
        for (const auto element : dropletArray)
            if (!readDroplet(element, versionNumber, results.droplets[i++]))
                return std::nullopt;
        if (sides.artifacts && artifacts && !artifacts->is_null()) {
            simdjson::dom::array artifactArray;
            if (artifacts->get_array().get(artifactArray) != simdjson::SUCCESS)
                return std::nullopt;
            results.artifacts.resize(artifactArray.size());
            std::size_t j = 0;
            for (const auto element : artifactArray)
                if (!readArtifact(element, results.artifacts[j++]))
                    return std::nullopt;
        }
        if (sides.meanVolume && meanVolume) {
            double volume = 0;
            if (meanVolume->get_double().get(volume) != simdjson::SUCCESS) // integers convert as well
                return std::nullopt;
            results.meanVolume = volume;
        }
        return results;
    }

    simdjson::dom::parser m_parser;
};

// One parser a thread: it keeps its buffers between documents, and chambers are read in parallel.
FastReader& fastReader()
{
    thread_local FastReader reader;
    return reader;
}

} // namespace

std::vector<LibLumet::Droplet> readDroplets(const std::string& text)
{
    if (!LibUtils::jsonNestsDeeperThan(text))
        if (auto fast = fastReader().read(text, {}))
            return std::move(fast->droplets);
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
    if (!LibUtils::jsonNestsDeeperThan(text))
        if (auto fast = fastReader().read(text, {.artifacts = true, .meanVolume = true}))
            return std::move(*fast);
    const auto data = dataOf(text);
    return AnalysisResults{dropletsOf(data), artifactsOf(data), meanVolumeOf(data)};
}

AnalysisResults readDropletsAndArtifacts(const std::string& text)
{
    if (!LibUtils::jsonNestsDeeperThan(text))
        if (auto fast = fastReader().read(text, {.artifacts = true}))
            return std::move(*fast);
    const auto data = dataOf(text);
    auto artifacts = artifactsOf(data);
    return AnalysisResults{dropletsOf(data), std::move(artifacts), std::nullopt};
}

} // namespace Korvan::LibLumetQt::IO
