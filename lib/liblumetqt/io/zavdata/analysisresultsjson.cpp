#include "liblumetqt/io/zavdata/analysisresultsjson.h"

#include "libutils/nestingdepth.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Korvan::LibLumetQt::IO {

namespace {

using Json = nlohmann::json;
using Artifact = std::pair<std::uint64_t, std::uint64_t>;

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

// A double with its fraction cut off, when that whole number lies within [low, high].
template <typename T>
std::optional<T> wholeOf(double value, T low, T high)
{
    const double number = std::trunc(value);
    // high + 1 is exact in a double for every T used here, 2^64 included.
    if (number >= static_cast<double>(low) && number < static_cast<double>(high) + 1.0)
        return static_cast<T>(number);
    return std::nullopt;
}

// A number read as T with its fraction cut off, refused unless the whole number lies within
// [low, high]: converting a value beyond T's range is undefined, and a negative value would wrap
// into a huge unsigned one. A value of another kind fails with the JSON library's type error.
template <typename T>
T wholeNumber(const Json& value, const std::string& field, T low = std::numeric_limits<T>::min(),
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
        if (const auto number = wholeOf<T>(value.get<double>(), low, high))
            return *number;
    } else {
        return value.get<T>();
    }
    throw std::out_of_range(field + " must be a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                            ", not " + value.dump());
}

LibLumet::Droplet dropletOf(const Json& element, std::int32_t version, std::size_t index)
{
    const auto field = [&](const std::string& name) { return "droplets[" + std::to_string(index) + "]." + name; };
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
    return droplet;
}

Artifact artifactOf(const Json& element, std::size_t index)
{
    const auto field = [&](const std::string& name) { return "artifacts[" + std::to_string(index) + "]." + name; };
    // Both coordinates are read before the pair is made, x first.
    const auto x = wholeNumber<std::int32_t>(element.at("x"), field("x"), 0);
    const auto y = wholeNumber<std::int32_t>(element.at("y"), field("y"), 0);
    return {static_cast<std::uint64_t>(x), static_cast<std::uint64_t>(y)};
}

bool hasThreeChannels(const Json& element)
{
    if (!element.is_object())
        return false;
    const auto fluo = element.find("fluo");
    return fluo != element.end() && fluo->is_object() && fluo->size() == 3;
}

enum class Part { droplets, artifacts, meanVolume };

// What the document's last "data" member holds, gathered while the text streams by, then judged
// in the order a reader of the whole parsed document would judge it: the document must be an
// object holding "data", then each part asked for in the caller's order. A refusal met inside an
// array is kept and the reading goes on, because a syntax fault later in the text comes first.
class Gathered
{
public:
    Gathered(std::vector<Part> parts, std::optional<std::int32_t> version, std::size_t textBytes)
        : m_parts(std::move(parts))
        , m_knownVersion(version)
        , m_textBytes(textBytes)
    {
    }

    bool wants(Part part) const { return std::find(m_parts.begin(), m_parts.end(), part) != m_parts.end(); }

    void rootIsNot(Json standIn) { m_rootNot = std::move(standIn); }

    void beginData()
    {
        m_data = {};
        m_data.seen = true;
    }
    void dataIsNot(Json standIn)
    {
        beginData();
        m_data.isNot = std::move(standIn);
    }

    void beginDroplets()
    {
        auto& d = m_data.droplets;
        d = {};
        d.kind = Kind::array;
        d.version = m_knownVersion.value_or(versionSoFar());
        // Room for as many droplets as the text can hold: the array then never moves while it
        // fills, which would hold it twice, and room never written is never made resident.
        if (wants(Part::droplets))
            d.values.reserve(m_textBytes / leastDropletText + 1);
    }
    void dropletsAre(Json standIn)
    {
        m_data.droplets = {};
        m_data.droplets.kind = Kind::other;
        m_data.droplets.other = std::move(standIn);
    }
    bool wantsDroplet() const { return wants(Part::droplets) && !m_data.droplets.error; }
    std::int32_t dropletVersion() const { return m_data.droplets.version; }
    std::size_t dropletIndex() const { return m_data.droplets.values.size(); }
    void noteThreeChannels() { m_data.droplets.threeChannels = true; }
    void addDroplet(const LibLumet::Droplet& droplet) { m_data.droplets.values.push_back(droplet); }
    void dropletFails(std::exception_ptr error)
    {
        m_data.droplets.error = std::move(error);
        std::vector<LibLumet::Droplet>().swap(m_data.droplets.values);
    }
    // A droplet judged by the rules of the whole parsed document.
    void addParsedDroplet(const Json& element)
    {
        if (hasThreeChannels(element))
            noteThreeChannels();
        try {
            addDroplet(dropletOf(element, dropletVersion(), dropletIndex()));
        } catch (...) {
            dropletFails(std::current_exception());
        }
    }

    void beginArtifacts()
    {
        m_data.artifacts = {};
        m_data.artifacts.kind = Kind::array;
    }
    void artifactsAre(Json value)
    {
        m_data.artifacts = {};
        m_data.artifacts.kind = Kind::other;
        m_data.artifacts.other = std::move(value);
    }
    bool wantsArtifact() const { return wants(Part::artifacts) && !m_data.artifacts.error; }
    void addArtifact(const Json& element)
    {
        try {
            m_data.artifacts.values.push_back(artifactOf(element, m_data.artifacts.values.size()));
        } catch (...) {
            m_data.artifacts.error = std::current_exception();
            m_data.artifacts.values.clear();
        }
    }

    void setVersion(Json value) { m_data.version = std::move(value); }
    void setMeanVolume(Json value) { m_data.meanVolume = std::move(value); }

    // The results, or the version the droplets must be read again with: a version that comes
    // after the droplets in the text changes how a droplet of three channels reads.
    std::variant<AnalysisResults, std::int32_t> finish()
    {
        if (m_rootNot)
            (void)m_rootNot->at("data");
        if (!m_data.seen)
            (void)Json::object().at("data");
        AnalysisResults results;
        for (const Part part : m_parts) {
            switch (part) {
            case Part::droplets: {
                if (m_data.isNot)
                    (void)m_data.isNot->at("droplets");
                auto& d = m_data.droplets;
                if (d.kind == Kind::absent)
                    (void)Json::object().at("droplets");
                if (d.kind == Kind::other)
                    throw Json::type_error::create(302, std::string("type must be array, but is ") + d.other.type_name(), &d.other);
                const auto version = m_data.version ? wholeNumber<std::int32_t>(*m_data.version, "version", 0) : 1;
                if (d.threeChannels && (version == 1) != (d.version == 1))
                    return version;
                if (d.error)
                    std::rethrow_exception(d.error);
                results.droplets = std::move(d.values);
                break;
            }
            case Part::artifacts: {
                auto& a = m_data.artifacts;
                if (m_data.isNot || a.kind == Kind::absent)
                    break;
                if (a.kind == Kind::other) {
                    for (const auto& element : a.other)
                        results.artifacts.push_back(artifactOf(element, results.artifacts.size()));
                    break;
                }
                if (a.error)
                    std::rethrow_exception(a.error);
                results.artifacts = std::move(a.values);
                break;
            }
            case Part::meanVolume:
                if (!m_data.isNot && m_data.meanVolume)
                    results.meanVolume = m_data.meanVolume->get<double>();
                break;
            }
        }
        return results;
    }

private:
    enum class Kind { absent, array, other };

    // The version the droplets read so far go by: the last valid one before them, else 1.
    std::int32_t versionSoFar() const
    {
        if (!m_data.version)
            return 1;
        try {
            return wholeNumber<std::int32_t>(*m_data.version, "version", 0);
        } catch (...) {
            return 1;
        }
    }

    template <typename T>
    struct Array
    {
        Kind kind = Kind::absent;
        std::vector<T> values;
        std::exception_ptr error;
        Json other;
    };
    struct Droplets : Array<LibLumet::Droplet>
    {
        std::int32_t version = 1;
        bool threeChannels = false;
    };
    struct Data
    {
        bool seen = false;
        std::optional<Json> isNot;
        Droplets droplets;
        Array<Artifact> artifacts;
        std::optional<Json> version;
        std::optional<Json> meanVolume;
    };

    // The shortest text of a droplet read without error, with the comma after it:
    // {"x":0,"y":0,"fluo":{}},
    static constexpr std::size_t leastDropletText = 24;

    std::vector<Part> m_parts;
    std::optional<std::int32_t> m_knownVersion;
    std::size_t m_textBytes;
    std::optional<Json> m_rootNot;
    Data m_data;
};

// Thrown by the fast reader for anything it leaves to the careful one.
struct Unusual
{
};

// A single pass over the text that reads the usual droplet document straight into droplets,
// holding nothing else. It reads plain ASCII JSON; a backslash, a byte beyond ASCII, a syntax
// fault or a number it cannot judge exactly makes it give up, and the careful reader below then
// reads the whole text. A droplet of any other shape is parsed alone by the JSON library and read
// by the same rules as the careful reader's.
class FastReader
{
public:
    FastReader(std::string_view text, Gathered& gathered)
        : m_p(text.data())
        , m_end(text.data() + text.size())
        , m_gathered(gathered)
    {
    }

    void read()
    {
        space();
        if (peek() == '{') {
            ++m_p;
            members([&](std::string_view key) {
                if (key == "data")
                    data();
                else
                    skipValue();
            });
        } else {
            m_gathered.rootIsNot(standIn());
            skipValue();
        }
        space();
        if (m_p != m_end)
            throw Unusual();
    }

private:
    struct Number
    {
        enum { unsigned_, negative, fraction } kind;
        std::uint64_t magnitude;
        double value;
    };

    char peek() const { return m_p < m_end ? *m_p : '\0'; }

    void space()
    {
        while (m_p < m_end && (*m_p == ' ' || *m_p == '\n' || *m_p == '\r' || *m_p == '\t'))
            ++m_p;
    }

    void expect(char c)
    {
        space();
        if (peek() != c)
            throw Unusual();
        ++m_p;
        space();
    }

    // After an opening brace or bracket: `item` reads each member or element up to `close` and
    // answers whether it was usual; the first that is not ends the reading with false.
    template <typename Item>
    bool sequence(char close, Item&& item)
    {
        space();
        if (peek() == close) {
            ++m_p;
            return true;
        }
        for (;;) {
            if (!item())
                return false;
            space();
            const char c = peek();
            ++m_p;
            if (c == close)
                return true;
            if (c != ',')
                throw Unusual();
            space();
        }
    }

    // After the opening brace: each member's key to `value`, which reads the member's value.
    template <typename Value>
    void members(Value&& value)
    {
        sequence('}', [&] {
            const auto key = string();
            expect(':');
            value(key);
            return true;
        });
    }

    // After the opening bracket: `element` reads each element.
    template <typename Element>
    void elements(Element&& element)
    {
        sequence(']', [&] {
            element();
            return true;
        });
    }

    std::string_view string()
    {
        if (peek() != '"')
            throw Unusual();
        const char* start = ++m_p;
        for (; m_p < m_end; ++m_p) {
            const auto c = static_cast<unsigned char>(*m_p);
            if (c == '"')
                return {start, static_cast<std::size_t>(m_p++ - start)};
            if (c < 0x20 || c == '\\' || c >= 0x80)
                throw Unusual();
        }
        throw Unusual();
    }

    Number number()
    {
        const char* start = m_p;
        const bool minus = peek() == '-';
        if (minus)
            ++m_p;
        const auto digit = [&] { return m_p < m_end && *m_p >= '0' && *m_p <= '9'; };
        if (!digit())
            throw Unusual();
        std::uint64_t magnitude = 0;
        bool overflow = false;
        const bool leadingZero = *m_p == '0';
        for (; digit(); ++m_p) {
            const auto d = static_cast<std::uint64_t>(*m_p - '0');
            overflow = overflow || magnitude > (std::numeric_limits<std::uint64_t>::max() - d) / 10;
            magnitude = magnitude * 10 + d;
        }
        if (leadingZero && m_p - start != 1 + (minus ? 1 : 0))
            throw Unusual();
        // One digit or more after a fraction's point or an exponent's mark and sign.
        const auto moreDigits = [&] {
            if (!digit())
                throw Unusual();
            while (digit())
                ++m_p;
            return true;
        };
        bool fraction = false;
        if (peek() == '.') {
            ++m_p;
            fraction = moreDigits();
        }
        if (peek() == 'e' || peek() == 'E') {
            ++m_p;
            if (peek() == '+' || peek() == '-')
                ++m_p;
            fraction = moreDigits();
        }
        if (!fraction) {
            // A whole number beyond 64 bits becomes a double in the JSON library; it is rare.
            if (overflow || (minus && magnitude > std::uint64_t{1} << 63))
                throw Unusual();
            return {minus ? Number::negative : Number::unsigned_, magnitude, 0.0};
        }
        double value = 0.0;
        const auto [end, error] = std::from_chars(start, m_p, value);
        // Out of range may be an overflow, which the JSON library refuses, or an underflow, which
        // it reads as a tiny number or zero.
        if (error != std::errc() || end != m_p || !std::isfinite(value))
            throw Unusual();
        return {Number::fraction, 0, value};
    }

    template <typename T>
    bool whole(T& out)
    {
        const char c = peek();
        if (c != '-' && (c < '0' || c > '9'))
            return false;
        const Number n = number();
        constexpr T low = std::numeric_limits<T>::min();
        constexpr T high = std::numeric_limits<T>::max();
        switch (n.kind) {
        case Number::unsigned_:
            if (!std::cmp_less_equal(n.magnitude, high))
                return false;
            out = static_cast<T>(n.magnitude);
            return true;
        case Number::negative:
            // -0 is a signed integer to the JSON library, not an unsigned one: left to it.
            if constexpr (std::is_signed_v<T>) {
                if (n.magnitude == 0 || n.magnitude - 1 > static_cast<std::uint64_t>(-(low + 1)))
                    return false;
                out = static_cast<T>(-static_cast<std::int64_t>(n.magnitude - 1) - 1);
                return true;
            }
            return false;
        case Number::fraction:
            if (const auto value = wholeOf<T>(n.value, low, high)) {
                out = *value;
                return true;
            }
            return false;
        }
        return false;
    }

    void literal(std::string_view word)
    {
        if (static_cast<std::size_t>(m_end - m_p) < word.size() || std::memcmp(m_p, word.data(), word.size()) != 0)
            throw Unusual();
        m_p += word.size();
    }

    void skipValue()
    {
        switch (peek()) {
        case '{':
            ++m_p;
            members([&](std::string_view) { skipValue(); });
            return;
        case '[':
            ++m_p;
            elements([&] { skipValue(); });
            return;
        case '"':
            string();
            return;
        case 't':
            literal("true");
            return;
        case 'f':
            literal("false");
            return;
        case 'n':
            literal("null");
            return;
        default:
            number();
        }
    }

    // A value of the kind of the one ahead, for the type errors of a reader that expects another.
    Json standIn() const
    {
        switch (peek()) {
        case '{':
            return Json::object();
        case '[':
            return Json::array();
        case '"':
            return Json::string_t();
        case 't':
        case 'f':
            return false;
        case 'n':
            return nullptr;
        default:
            return 0;
        }
    }

    // The value ahead, parsed alone by the JSON library.
    Json parsed()
    {
        const char* start = m_p;
        skipValue();
        try {
            return Json::parse(start, m_p);
        } catch (const Json::exception&) {
            throw Unusual();
        }
    }

    void data()
    {
        if (peek() != '{') {
            m_gathered.dataIsNot(standIn());
            skipValue();
            return;
        }
        ++m_p;
        m_gathered.beginData();
        members([&](std::string_view key) {
            if (key == "droplets") {
                if (peek() == '[') {
                    ++m_p;
                    m_gathered.beginDroplets();
                    elements([&] { droplet(); });
                } else {
                    m_gathered.dropletsAre(standIn());
                    skipValue();
                }
            } else if (key == "artifacts") {
                if (peek() == '[') {
                    ++m_p;
                    m_gathered.beginArtifacts();
                    elements([&] {
                        if (m_gathered.wantsArtifact())
                            m_gathered.addArtifact(parsed());
                        else
                            skipValue();
                    });
                } else {
                    m_gathered.artifactsAre(parsed());
                }
            } else if (key == "version") {
                m_gathered.setVersion(parsed());
            } else if (key == "mean_volume") {
                m_gathered.setMeanVolume(parsed());
            } else {
                skipValue();
            }
        });
    }

    void droplet()
    {
        if (!m_gathered.wantsDroplet()) {
            skipValue();
            return;
        }
        const char* start = m_p;
        LibLumet::Droplet droplet;
        if (usualDroplet(droplet)) {
            m_gathered.addDroplet(droplet);
            return;
        }
        m_p = start;
        m_gathered.addParsedDroplet(parsed());
    }

    // An object with "x", "y" and "fluo" once each, in any order among other members, whose
    // numbers fit and whose channels are plain numbers, distinct and at most seven.
    bool usualDroplet(LibLumet::Droplet& droplet)
    {
        if (peek() != '{')
            return false;
        ++m_p;
        bool x = false;
        bool y = false;
        bool fluo = false;
        const bool usual = sequence('}', [&] {
            if (peek() != '"')
                return false;
            const auto key = string();
            expect(':');
            if (key == "x")
                return !std::exchange(x, true) && whole(droplet.x);
            if (key == "y")
                return !std::exchange(y, true) && whole(droplet.y);
            if (key == "fluo")
                return !std::exchange(fluo, true) && usualFluorescence(droplet.fluo);
            skipValue();
            return true;
        });
        return usual && x && y && fluo;
    }

    bool usualFluorescence(LibLumet::FluorescenceMap& fluo)
    {
        const char c = peek();
        if (c == 'n') {
            literal("null");
            return true;
        }
        if (c == '[') {
            ++m_p;
            space();
            if (peek() != ']')
                return false;
            ++m_p;
            return true;
        }
        if (c != '{')
            return false;
        ++m_p;
        std::array<std::size_t, LibLumet::FluorescenceMap::maxChannels> channels{};
        std::array<std::uint64_t, LibLumet::FluorescenceMap::maxChannels> values{};
        std::size_t count = 0;
        const bool usual = sequence('}', [&] {
            if (count == channels.size() || peek() != '"')
                return false;
            const auto key = string();
            std::size_t channel = 0;
            const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), channel);
            if (key.empty() || key[0] < '0' || key[0] > '9' || error != std::errc() || end != key.data() + key.size()
                || channel > LibLumet::FluorescenceMap::maxChannelId)
                return false;
            expect(':');
            if (peek() == '-' || !whole(values[count]))
                return false;
            channels[count++] = channel;
            return true;
        });
        if (!usual)
            return false;
        if (count == 3)
            m_gathered.noteThreeChannels();
        const bool denseThree = count == 3 && m_gathered.dropletVersion() == 1;
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t id = denseThree ? 2 * channels[i] : channels[i];
            if (id > LibLumet::FluorescenceMap::maxChannelId || fluo.contains(id))
                return false;
            fluo.insert_or_assign(id, static_cast<std::size_t>(values[i]));
        }
        return true;
    }

    const char* m_p;
    const char* m_end;
    Gathered& m_gathered;
};

// The whole text through the JSON library's own parser, so that every syntax fault is its own,
// with the same text; values are handed to Gathered as they come, each droplet and artifact
// built alone and dropped once read.
class CarefulReader
{
public:
    explicit CarefulReader(Gathered& gathered)
        : m_gathered(gathered)
    {
    }

    void read(const std::string& text) { Json::sax_parse(text, this); }

    bool null() { return scalar(Json(nullptr), [&](auto& b) { return b.null(); }); }
    bool boolean(bool value) { return scalar(Json(value), [&](auto& b) { return b.boolean(value); }); }
    bool number_integer(Json::number_integer_t value)
    {
        return scalar(Json(value), [&](auto& b) { return b.number_integer(value); });
    }
    bool number_unsigned(Json::number_unsigned_t value)
    {
        return scalar(Json(value), [&](auto& b) { return b.number_unsigned(value); });
    }
    bool number_float(Json::number_float_t value, const Json::string_t& text)
    {
        return scalar(Json(value), [&](auto& b) { return b.number_float(value, text); });
    }
    bool string(Json::string_t& value) { return scalar(Json::string_t(), [&](auto& b) { return b.string(value); }); }
    bool binary(Json::binary_t& value) { return scalar(Json(), [&](auto& b) { return b.binary(value); }); }

    bool start_object(std::size_t size) { return open(true, [&](auto& b) { return b.start_object(size); }); }
    bool start_array(std::size_t size) { return open(false, [&](auto& b) { return b.start_array(size); }); }
    bool end_object() { return close([&](auto& b) { return b.end_object(); }); }
    bool end_array() { return close([&](auto& b) { return b.end_array(); }); }

    bool key(Json::string_t& key)
    {
        if (m_building)
            return m_building->key(key);
        if (m_skipping)
            return true;
        const Slot container = m_frames.back();
        m_next = Slot::ignored;
        if (container == Slot::document && key == "data")
            m_next = Slot::data;
        else if (container == Slot::data)
            m_next = key == "droplets"      ? Slot::droplets
                     : key == "artifacts"   ? Slot::artifacts
                     : key == "version"     ? Slot::version
                     : key == "mean_volume" ? Slot::meanVolume
                                            : Slot::ignored;
        return true;
    }

    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error)
    {
        throw error;
    }

private:
    // Where a value goes; a container's slot stays on the stack while it is open.
    enum class Slot { document, data, droplets, artifacts, version, meanVolume, droplet, artifact, ignored };
    using Builder = nlohmann::detail::json_sax_dom_parser<Json>;

    // The slot of the next value; an array's elements share one.
    Slot next() const
    {
        if (m_frames.empty())
            return m_next;
        switch (m_frames.back()) {
        case Slot::droplets:
            return Slot::droplet;
        case Slot::artifacts:
            return Slot::artifact;
        default:
            return m_next;
        }
    }

    // A value of `next()` that the reader wants whole.
    bool buildsWhole(Slot slot) const
    {
        switch (slot) {
        case Slot::version:
        case Slot::meanVolume:
        case Slot::artifacts:
            return true;
        case Slot::droplet:
            return m_gathered.wantsDroplet();
        case Slot::artifact:
            return m_gathered.wantsArtifact();
        default:
            return false;
        }
    }

    void startBuilding(Slot slot)
    {
        m_built = Json();
        m_building.emplace(m_built);
        m_buildingSlot = slot;
        m_depth = 0;
    }

    void built()
    {
        m_building.reset();
        switch (m_buildingSlot) {
        case Slot::version:
            m_gathered.setVersion(std::move(m_built));
            break;
        case Slot::meanVolume:
            m_gathered.setMeanVolume(std::move(m_built));
            break;
        case Slot::artifacts:
            m_gathered.artifactsAre(std::move(m_built));
            break;
        case Slot::droplet:
            m_gathered.addParsedDroplet(m_built);
            break;
        case Slot::artifact:
            m_gathered.addArtifact(m_built);
            break;
        default:
            break;
        }
        m_built = Json();
    }

    // A value that is no container where a container was wanted.
    void notAContainer(Slot slot, Json standIn)
    {
        if (slot == Slot::document)
            m_gathered.rootIsNot(std::move(standIn));
        else if (slot == Slot::data)
            m_gathered.dataIsNot(std::move(standIn));
        else if (slot == Slot::droplets)
            m_gathered.dropletsAre(std::move(standIn));
    }

    template <typename Event>
    bool scalar(Json standIn, Event&& event)
    {
        if (m_building) {
            event(*m_building);
            if (m_depth == 0)
                built();
            return true;
        }
        if (m_skipping)
            return true;
        const Slot slot = next();
        if (buildsWhole(slot)) {
            startBuilding(slot);
            event(*m_building);
            built();
        } else {
            notAContainer(slot, std::move(standIn));
        }
        return true;
    }

    template <typename Event>
    bool open(bool object, Event&& event)
    {
        if (m_building) {
            ++m_depth;
            return event(*m_building);
        }
        if (m_skipping) {
            ++m_skipping;
            return true;
        }
        const Slot slot = next();
        const bool followed = object ? slot == Slot::document || slot == Slot::data : slot == Slot::droplets || slot == Slot::artifacts;
        if (followed) {
            if (slot == Slot::data)
                m_gathered.beginData();
            else if (slot == Slot::droplets)
                m_gathered.beginDroplets();
            else if (slot == Slot::artifacts)
                m_gathered.beginArtifacts();
            m_frames.push_back(slot);
            m_next = Slot::ignored;
            return true;
        }
        if (buildsWhole(slot)) {
            startBuilding(slot);
            m_depth = 1;
            return event(*m_building);
        }
        notAContainer(slot, object ? Json::object() : Json::array());
        m_skipping = 1;
        return true;
    }

    template <typename Event>
    bool close(Event&& event)
    {
        if (m_building) {
            event(*m_building);
            if (--m_depth == 0)
                built();
            return true;
        }
        if (m_skipping) {
            --m_skipping;
            return true;
        }
        m_frames.pop_back();
        return true;
    }

    Gathered& m_gathered;
    std::vector<Slot> m_frames;
    Slot m_next = Slot::document;
    std::size_t m_skipping = 0;
    Json m_built;
    std::optional<Builder> m_building;
    Slot m_buildingSlot = Slot::ignored;
    std::size_t m_depth = 0;
};

// Reads the parts asked for, in their order of judgement. A chamber's document can hold millions
// of droplets: it is read as a stream, holding the text and the droplets read so far, never a
// parsed tree of the whole text.
AnalysisResults readParts(const std::string& text, std::vector<Part> parts)
{
    if (LibUtils::jsonNestsDeeperThan(text))
        throw std::invalid_argument("the document nests deeper than " + std::to_string(LibUtils::maxDocumentDepth) + " levels");
    std::optional<std::int32_t> version;
    for (;;) {
        auto gathered = std::make_unique<Gathered>(parts, version, text.size());
        try {
            FastReader(text, *gathered).read();
        } catch (const Unusual&) {
            gathered.reset();
            gathered = std::make_unique<Gathered>(parts, version, text.size());
            CarefulReader(*gathered).read(text);
        }
        auto outcome = gathered->finish();
        if (auto* results = std::get_if<AnalysisResults>(&outcome))
            return std::move(*results);
        version = std::get<std::int32_t>(outcome);
    }
}

} // namespace

std::vector<LibLumet::Droplet> readDroplets(const std::string& text)
{
    return readParts(text, {Part::droplets}).droplets;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> readArtifacts(const std::string& text)
{
    return readParts(text, {Part::artifacts}).artifacts;
}

std::optional<double> readMeanVolume(const std::string& text)
{
    return readParts(text, {Part::meanVolume}).meanVolume;
}

AnalysisResults readAnalysisResults(const std::string& text)
{
    return readParts(text, {Part::droplets, Part::artifacts, Part::meanVolume});
}

AnalysisResults readDropletsAndArtifacts(const std::string& text)
{
    return readParts(text, {Part::artifacts, Part::droplets});
}

} // namespace Korvan::LibLumetQt::IO
