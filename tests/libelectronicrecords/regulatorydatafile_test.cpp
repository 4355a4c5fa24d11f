/*
 * Tests the JSON form of a regulatory record. serializeRegulatoryData writes wide text holding
 * compact JSON with keys in sorted order, and parseRegulatoryData reads wide text back into a
 * Result. Tests compare through toUtf8 and fromUtf8 and check that a round trip gives identical
 * text. They also cover lenient input, field errors whose message names the path to the failing
 * field, and text that is not a single JSON value, which gets its own error code and no message.
 */
#include "libelectronicrecords/regulatorydatafile.h"
#include "libutils/textconversion.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Korvan::LibElectronicRecords;
using Korvan::LibUtils::fromUtf8;
using Korvan::LibUtils::toUtf8;

namespace {

// Two entries share a timestamp and one has an empty message, so order and empty strings are both
// exercised.
RegulatoryData sampleRecord()
{
    return RegulatoryData(Signature{L"bob", 1700000005000, L"Approved"},
                          {AuditTrailEntry(1700000000000, L"alice", L"Experiment created"),
                           AuditTrailEntry(1700000000000, L"bob", L"")});
}

// Reads the UTF-8 JSON of a test case as the caller would hand it over.
Result<RegulatoryData> parse(const std::string& utf8)
{
    return parseRegulatoryData(fromUtf8(utf8));
}

} // namespace

TEST(RegulatoryDataFile, WritesCompactSortedText)
{
    // An empty record has no signature key at all, only an empty audit_trail array.
    EXPECT_EQ(toUtf8(serializeRegulatoryData(RegulatoryData())), R"({"audit_trail":[]})");
    // Keys are sorted at every level: audit_trail comes before signature, and inside entries the
    // order is message, timestamp, username.
    EXPECT_EQ(toUtf8(serializeRegulatoryData(sampleRecord())),
              R"({"audit_trail":[{"message":"Experiment created","timestamp":1700000000000,"username":"alice"},)"
              R"({"message":"","timestamp":1700000000000,"username":"bob"}],)"
              R"("signature":{"date":1700000005000,"name":"bob","purpose":"Approved"}})");
}

TEST(RegulatoryDataFile, WritesNonAsciiUnescapedAndEscapesOnlyWhatJsonRequires)
{
    // Covers the extremes the writer must print: the minimum 64-bit date, a negative timestamp,
    // and a message holding a quote, backslash, newline, tab, control character and slash.
    const RegulatoryData record(
        Signature{L"\u00e9mile", std::numeric_limits<std::int64_t>::min(), L"\U0001F600"},
        {AuditTrailEntry(-1, L"\u4e2d", L"say \"hi\"\\\n\t\x01 /")});
    EXPECT_EQ(toUtf8(serializeRegulatoryData(record)),
              "{\"audit_trail\":[{\"message\":\"say \\\"hi\\\"\\\\\\n\\t\\u0001 /\",\"timestamp\":-1,\"username\":\"\xe4\xb8\xad\"}],"
              "\"signature\":{\"date\":-9223372036854775808,\"name\":\"\xc3\xa9mile\",\"purpose\":\"\xf0\x9f\x98\x80\"}}");
}

TEST(RegulatoryDataFile, WriterRefusesTextThatIsNotUnicode)
{
    // A lone high surrogate has no Unicode code point, so the writer is expected to throw
    // std::range_error instead of returning text.
    const RegulatoryData record(std::nullopt, {AuditTrailEntry(0, L"a", std::wstring(1, static_cast<wchar_t>(0xD800)))});
    EXPECT_THROW(serializeRegulatoryData(record), std::range_error);
}

TEST(RegulatoryDataFile, RoundTripKeepsEveryText)
{
    // The last record has entries out of timestamp order, and they must come back in the same
    // element order. This shows the trail is kept as a list and not sorted. The record also holds
    // the 64-bit limits and the last Unicode code point.
    const std::vector<RegulatoryData> records{
        RegulatoryData(),
        sampleRecord(),
        RegulatoryData(Signature{L"", 0, L""}, {}),
        RegulatoryData(Signature{L"\U0001D11E \U0010FFFF", std::numeric_limits<std::int64_t>::max(), L"\u4e2d\u6587"},
                       {AuditTrailEntry(std::numeric_limits<std::int64_t>::min(), L"\U0001F600", L"\"q\" \\ \n \x7f"),
                        AuditTrailEntry(3, L"z", L"second"), AuditTrailEntry(2, L"a", L"third, older stamp")}),
    };
    for (const auto& record : records) {
        const auto text = serializeRegulatoryData(record);
        const auto read = parseRegulatoryData(text);
        ASSERT_TRUE(read.has_value()) << toUtf8(read.error().message);
        EXPECT_EQ(*read, record) << toUtf8(text);
        // Writing the parsed record again must reproduce the exact text, so equal records always
        // give the same output.
        EXPECT_EQ(serializeRegulatoryData(*read), text);
    }
}

TEST(RegulatoryDataFile, ReadsLenientForms)
{
    struct Case
    {
        const char* json;
        RegulatoryData expected;
    };
    // Leniencies expected here: a null audit_trail counts as empty, and whitespace around the
    // value is allowed. Fractions are cut toward zero, so 12.9 becomes 12 and -12.9 becomes -12.
    // Unknown keys are ignored, an object in place of the array is read in key order, escaped
    // surrogate pairs join into one character, and a double equal to the 64-bit minimum is
    // accepted.
    const std::vector<Case> cases{
        {R"({"audit_trail":null})", RegulatoryData()},
        {" {\"audit_trail\":[]} \n\t", RegulatoryData()},
        {R"({"audit_trail":[{"timestamp":12.9,"username":"u","message":"m"},{"timestamp":-12.9,"username":"v","message":""}]})",
         RegulatoryData(std::nullopt, {AuditTrailEntry(12, L"u", L"m"), AuditTrailEntry(-12, L"v", L"")})},
        // An object's member values are read in key order.
        {R"({"audit_trail":{"b":{"timestamp":2,"username":"u","message":"second"},"a":{"timestamp":1,"username":"u","message":"first"}}})",
         RegulatoryData(std::nullopt, {AuditTrailEntry(1, L"u", L"first"), AuditTrailEntry(2, L"u", L"second")})},
        {R"({"extra":1,"signature":{"purpose":"p","date":5.5,"name":"n","x":[]},"audit_trail":[{"timestamp":1,"username":"u","message":"m","y":{}}]})",
         RegulatoryData(Signature{L"n", 5, L"p"}, {AuditTrailEntry(1, L"u", L"m")})},
        {R"({"audit_trail":[{"timestamp":9223372036854775807,"username":"u","message":"m"},{"timestamp":-9223372036854775808,"username":"u","message":"m"}]})",
         RegulatoryData(std::nullopt, {AuditTrailEntry(std::numeric_limits<std::int64_t>::max(), L"u", L"m"),
                                       AuditTrailEntry(std::numeric_limits<std::int64_t>::min(), L"u", L"m")})},
        {R"({"audit_trail":[],"signature":{"name":"\ud83d\ude00","date":-9.223372036854775808e18,"purpose":"\u00e9"}})",
         RegulatoryData(Signature{L"\U0001F600", std::numeric_limits<std::int64_t>::min(), L"\u00e9"}, {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto read = parse(c.json);
        ASSERT_TRUE(read.has_value()) << toUtf8(read.error().message);
        EXPECT_EQ(*read, c.expected);
    }
}

TEST(RegulatoryDataFile, FieldErrorsNameTheirPath)
{
    // Each message starts with the top-level field being read, and each nested failure adds its
    // own prefix, so the message reads as a path from the outside in.
    const std::wstring trail = L"Error when getting field audit_trail: ";
    const std::wstring signature = L"Error when getting field signature: ";
    struct Case
    {
        const char* json;
        std::wstring message;
    };
    // The failing value is quoted as JSON text after the prefixes. For example,
    // 9223372036854775808, one past the 64-bit maximum, is refused, and doubles come back in
    // exponent form, as with 1e300 shown as 1e+300.
    const std::vector<Case> cases{
        {R"({})", trail + L"Unable to find audit_trail"},
        {R"({"signature":{"name":"n","date":1,"purpose":"p"}})", trail + L"Unable to find audit_trail"},
        {R"([])", trail + L"Unable to find audit_trail"},
        {R"("text")", trail + L"Unable to find audit_trail"},
        {R"({"audit_trail":[{"timestamp":"12","username":"u","message":"m"}]})",
         trail + L"Error when getting field timestamp: json value is not a timestamp: \"12\""},
        {R"({"audit_trail":[{"timestamp":true,"username":"u","message":"m"}]})",
         trail + L"Error when getting field timestamp: json value is not a timestamp: true"},
        {R"({"audit_trail":[{"username":"u","message":"m"}]})", trail + L"Error when getting field timestamp: Unable to find timestamp"},
        {R"({"audit_trail":[{"timestamp":1,"message":"m"}]})", trail + L"Error when getting field username: Unable to find username"},
        {R"({"audit_trail":[{"timestamp":1,"username":["\u00e9"],"message":"m"}]})",
         trail + L"Error when getting field username: json value is not a string: [\"\u00e9\"]"},
        {R"({"audit_trail":[{"timestamp":1,"username":"u","message":5}]})", trail + L"Error when getting field message: json value is not a string: 5"},
        {R"({"audit_trail":[{"timestamp":1,"username":"u"}]})", trail + L"Error when getting field message: Unable to find message"},
        // A lone value stands for one entry, which has no fields.
        {R"({"audit_trail":5})", trail + L"Error when getting field timestamp: Unable to find timestamp"},
        {R"({"audit_trail":[null]})", trail + L"Error when getting field timestamp: Unable to find timestamp"},
        // Time stamps a signed 64-bit integer cannot hold.
        {R"({"audit_trail":[{"timestamp":9223372036854775808,"username":"u","message":"m"}]})",
         trail + L"Error when getting field timestamp: json value is not a timestamp: 9223372036854775808"},
        {R"({"audit_trail":[{"timestamp":18446744073709551615,"username":"u","message":"m"}]})",
         trail + L"Error when getting field timestamp: json value is not a timestamp: 18446744073709551615"},
        {R"({"audit_trail":[{"timestamp":1e300,"username":"u","message":"m"}]})",
         trail + L"Error when getting field timestamp: json value is not a timestamp: 1e+300"},
        {R"({"audit_trail":[{"timestamp":-1e19,"username":"u","message":"m"}]})",
         trail + L"Error when getting field timestamp: json value is not a timestamp: -1e+19"},
        // Every bad entry is reported once, in element order; good ones in between are skipped.
        {R"({"audit_trail":[{"timestamp":"x","username":"u","message":"m"},{"timestamp":1,"username":"u","message":"m"},{"timestamp":1,"username":null,"message":"m"}]})",
         trail + L"Error when getting field timestamp: json value is not a timestamp: \"x\" && Error when getting field username: json value is not a string: null"},
        // The signature is read first and its error hides the trail's.
        {R"({"signature":null})", signature + L"Error when getting field name: Unable to find name"},
        {R"({"signature":[],"audit_trail":[]})", signature + L"Error when getting field name: Unable to find name"},
        {R"({"signature":{"name":1,"date":"x"},"audit_trail":[]})", signature + L"Error when getting field name: json value is not a string: 1"},
        {R"({"signature":{"name":"n","date":"2020","purpose":"p"},"audit_trail":[]})",
         signature + L"Error when getting field date: json value is not a timestamp: \"2020\""},
        {R"({"signature":{"name":"n","date":1e20,"purpose":"p"},"audit_trail":[]})",
         signature + L"Error when getting field date: json value is not a timestamp: 1e+20"},
        {R"({"signature":{"name":"n","date":1},"audit_trail":[{"timestamp":"x"}]})",
         signature + L"Error when getting field purpose: Unable to find purpose"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const auto read = parse(c.json);
        ASSERT_FALSE(read.has_value());
        // Field errors use the generic Unknown code; only text that is not valid JSON gets
        // RegulatoryDataParseError.
        EXPECT_EQ(read.error().code, ErrorCodes::Unknown);
        EXPECT_EQ(toUtf8(read.error().message), toUtf8(c.message));
        EXPECT_EQ(read.error().context.index(), 0U);
    }
}

TEST(RegulatoryDataFile, TextThatIsNotOneJsonValueIsAParseError)
{
    // Each of these must give the parse error code rather than a crash: empty or blank text,
    // trailing content, two values, comments, a trailing comma, unpaired surrogates given as an
    // escape or as a raw wide character, and nesting 100000 levels deep.
    const std::vector<std::wstring> texts{
        L"",
        L"   ",
        L"not json",
        L"{\"audit_trail\":[",
        L"{\"audit_trail\":[]} x",
        L"{\"audit_trail\":[]}{\"audit_trail\":[]}",
        L"/* note */ {\"audit_trail\":[]}",
        L"{\"audit_trail\":[]} // note",
        L"{\"audit_trail\":[],}",
        L"{\"audit_trail\":[{\"timestamp\":1,\"username\":\"\\ud800\",\"message\":\"m\"}]}",
        std::wstring(L"{\"audit_trail\":[],\"signature\":{\"name\":\"") + static_cast<wchar_t>(0xDC00) + L"\"}}",
        // Nested deep enough to overflow the stack of any recursive visit.
        L"{\"audit_trail\":[{\"timestamp\":1,\"username\":\"u\",\"message\":" + std::wstring(100000, L'[') +
            std::wstring(100000, L']') + L"}]}",
        L"{\"audit_trail\":[],\"signature\":{\"name\":" + std::wstring(100000, L'{') + std::wstring(100000, L'}') + L"}}",
    };
    for (const auto& text : texts) {
        const auto read = parseRegulatoryData(text);
        ASSERT_FALSE(read.has_value());
        EXPECT_EQ(read.error().code, ErrorCodes::RegulatoryDataParseError);
        EXPECT_TRUE(read.error().message.empty());
    }
}
