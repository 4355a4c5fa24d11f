/*
 * Converts regulatory data to and from one JSON object that holds an "audit_trail" array and an
 * optional "signature" object. Parsing checks nesting depth, parses with exceptions, then reads
 * the fields. Each failure is wrapped with its field name, so a nested error reads as a chain of
 * field names.
 */
#include "libelectronicrecords/regulatorydatafile.h"

#include "libutils/jsonlookup.h"
#include "libutils/nestingdepth.h"
#include "libutils/textconversion.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace Korvan::LibElectronicRecords {

namespace {

using LibUtils::fromUtf8;
using LibUtils::toUtf8;
using nlohmann::json;

template <typename T>
using FieldResult = std::expected<T, std::wstring>;

const std::string AuditTrailKey = "audit_trail";
const std::string SignatureKey = "signature";

std::wstring compactText(const json& value)
{
    // The strict error handler throws on invalid UTF-8 rather than writing replacement bytes.
    return fromUtf8(value.dump(-1, ' ', false, json::error_handler_t::strict));
}

// Example: key "date" with inner "Unable to find date" gives "Error when getting field date:
// Unable to find date". readDocument wraps it again as "Error when getting field signature: Error
// when getting field date: …".
std::wstring fieldError(const std::string& key, const std::wstring& inner)
{
    return L"Error when getting field " + fromUtf8(key) + L": " + inner;
}

FieldResult<json> lookUp(const json& container, const std::string& key)
{
    return LibUtils::toExpected(LibUtils::findJsonValue(container, key), L"Unable to find " + fromUtf8(key));
}

FieldResult<std::wstring> readText(const json& container, const std::string& key)
{
    auto value = lookUp(container, key);
    if (!value)
        return std::unexpected(fieldError(key, value.error()));
    if (!value->is_string())
        return std::unexpected(fieldError(key, L"json value is not a string: " + compactText(*value)));
    return fromUtf8(value->get_ref<const std::string&>());
}

// Any JSON number is accepted, a fraction truncated toward zero; a value that a signed 64-bit
// integer cannot hold is refused like a value of another kind.
FieldResult<std::int64_t> readTime(const json& container, const std::string& key)
{
    auto value = lookUp(container, key);
    if (!value)
        return std::unexpected(fieldError(key, value.error()));
    const auto refuse = [&] { return std::unexpected(fieldError(key, L"json value is not a timestamp: " + compactText(*value))); };
    // nlohmann reports unsigned numbers as integers too, so the unsigned case is excluded here and
    // range-checked below.
    if (value->is_number_integer() && !value->is_number_unsigned())
        return value->get<std::int64_t>();
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        // Example: 9223372036854775807 is accepted, but 9223372036854775808 (2^63) is refused.
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return refuse();
        return static_cast<std::int64_t>(number);
    }
    if (value->is_number_float()) {
        const double number = value->get<double>();
        constexpr double limit = 9223372036854775808.0; // 2^63
        // 2^63 is exact as a double, so the bounds are exact. Example: 1.9 reads as 1, and -1.9 as
        // -1.
        if (!std::isfinite(number) || number >= limit || number < -limit)
            return refuse();
        return static_cast<std::int64_t>(number);
    }
    return refuse();
}

FieldResult<Signature> readSignature(const json& value)
{
    auto name = readText(value, "name");
    if (!name)
        return std::unexpected(name.error());
    auto date = readTime(value, "date");
    if (!date)
        return std::unexpected(date.error());
    auto purpose = readText(value, "purpose");
    if (!purpose)
        return std::unexpected(purpose.error());
    return Signature{std::move(*name), *date, std::move(*purpose)};
}

FieldResult<AuditTrailEntry> readEntry(const json& value)
{
    auto timestamp = readTime(value, "timestamp");
    if (!timestamp)
        return std::unexpected(timestamp.error());
    auto username = readText(value, "username");
    if (!username)
        return std::unexpected(username.error());
    auto message = readText(value, "message");
    if (!message)
        return std::unexpected(message.error());
    return AuditTrailEntry(*timestamp, std::move(*username), std::move(*message));
}

// An array gives its elements, an object its member values in key order, null nothing, and any
// other value itself once.
std::vector<json> elementsOf(const json& value)
{
    if (value.is_null())
        return {};
    // Example: an audit_trail that is a single entry object is split into its member values (a
    // number and two strings), and each of them fails as an entry.
    if (value.is_array() || value.is_object())
        return std::vector<json>(value.begin(), value.end());
    return {value};
}

FieldResult<std::vector<AuditTrailEntry>> readAuditTrail(const json& document)
{
    auto trail = lookUp(document, AuditTrailKey);
    if (!trail)
        return std::unexpected(fieldError(AuditTrailKey, trail.error()));

    std::vector<AuditTrailEntry> entries;
    std::wstring errors;
    // Every element is tried, so the error lists every failing entry joined by " && ", not only
    // the first.
    for (const auto& element : elementsOf(*trail)) {
        auto entry = readEntry(element);
        if (entry) {
            entries.push_back(std::move(*entry));
        } else {
            if (!errors.empty())
                errors += L" && ";
            errors += entry.error();
        }
    }
    if (!errors.empty())
        return std::unexpected(fieldError(AuditTrailKey, errors));
    return entries;
}

Result<RegulatoryData> readDocument(const json& document)
{
    std::optional<Signature> signature;
    // A missing signature key means the record is unsigned; a present but malformed signature
    // fails the whole read.
    if (auto value = LibUtils::findJsonValue(document, SignatureKey)) {
        auto read = readSignature(*value);
        if (!read)
            return makeError(ErrorCodes::Unknown, fieldError(SignatureKey, read.error()));
        signature = std::move(*read);
    }
    // Unlike the signature, audit_trail must be present; a missing key fails.
    auto trail = readAuditTrail(document);
    if (!trail)
        return makeError(ErrorCodes::Unknown, std::move(trail.error()));
    return RegulatoryData(std::move(signature), std::move(*trail));
}

} // namespace

std::wstring serializeRegulatoryData(const RegulatoryData& data)
{
    // nlohmann objects keep their keys sorted, so "audit_trail" is written before "signature", and
    // the signature fields come out as date, name, purpose.
    json document = json::object();
    json trail = json::array();
    for (const auto& entry : data.auditTrail()) {
        json object = {
            {"timestamp", entry.timestamp},
            {"username", toUtf8(entry.username)},
            {"message", toUtf8(entry.message)},
        };
        trail.push_back(std::move(object));
    }
    document[AuditTrailKey] = std::move(trail);
    if (const auto& signature = data.signature()) {
        document[SignatureKey] = {
            {"name", toUtf8(signature->name)},
            {"purpose", toUtf8(signature->purpose)},
            {"date", signature->date},
        };
    }
    return fromUtf8(document.dump(-1, ' ', false, json::error_handler_t::strict));
}

Result<RegulatoryData> parseRegulatoryData(const std::wstring& text)
{
    try {
        const std::string utf8 = toUtf8(text);
        // The depth is checked before parsing, so deeply nested input is refused without being
        // handed to the recursive parser.
        if (LibUtils::jsonNestsDeeperThan(utf8))
            return makeError(ErrorCodes::RegulatoryDataParseError);
        // Exceptions are enabled and comments are not allowed, so a comment in the text fails the
        // parse.
        const json document = json::parse(utf8, nullptr, true, false);
        return readDocument(document);
    } catch (...) {
        // Not JSON, or text that cannot be decoded: the caller words its own message.
        return makeError(ErrorCodes::RegulatoryDataParseError);
    }
}

} // namespace Korvan::LibElectronicRecords
