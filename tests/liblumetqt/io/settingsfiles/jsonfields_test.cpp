/*
 * Pins down how getField converts a field under the key "k" to each supported type. A table of
 * JSON documents renders each outcome as text: the value read, "nothing", or the exception
 * message. A JsonReader for a one-field record then checks lists of records. The remaining tests
 * check that combineFields calls getters made by bindField in order and stops at the first that
 * yields nothing, and that a bound getter sees the object as it is at call time.
 */
#include "liblumetqt/io/settingsfiles/jsonfields.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Korvan::LibLumetQt::IO;
using nlohmann::json;

namespace {

std::string text(const std::string& value)
{
    return value;
}
std::string text(bool value)
{
    return value ? "true" : "false";
}
std::string text(std::uint64_t value)
{
    return std::to_string(value);
}
// Rendered through the JSON library, so a real keeps its decimal point and 2 becomes "2.0".
std::string text(double value)
{
    return json(value).dump();
}
std::string text(const std::vector<std::uint64_t>& values)
{
    return json(values).dump();
}

// "nothing", the value read, or "raises: " and the exception's text.
template <typename T>
std::string outcome(const json& object)
{
    try {
        const auto value = getField<T>(object, "k");
        // nullopt becomes "nothing", so an absent value and a thrown error stay distinct in the
        // table.
        return value ? text(*value) : "nothing";
    } catch (const std::exception& e) {
        return std::string("raises: ") + e.what();
    }
}

using Read = std::string (*)(const json&);

struct FieldCase
{
    const char* name;
    const char* document;
    Read read;
    std::string expected;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const FieldCase& c, std::ostream* out)
{
    *out << c.name;
}


// An empty fixture; each row of the table below is one instance.
class JsonFieldTable : public ::testing::TestWithParam<FieldCase>
{
};

TEST_P(JsonFieldTable, ReadsOrRaisesAsTheConverterSays)
{
    const auto& c = GetParam();
    EXPECT_EQ(c.read(json::parse(c.document)), c.expected);
}

// The prefix of the JSON library's type error; each row adds the type wanted and the type found.
const std::string typeError = "raises: [json.exception.type_error.302] type must be ";

// Null is nothing only for a list and raises for every scalar type. Unsigned reading truncates
// toward zero and then wraps modulo 2^64, so -1 gives 2^64-1, -2.5 gives -2 and hence 2^64-2, and
// -0.5 gives 0. A key looked up in an array or a text gives nothing. The last argument names each
// instance after its case, so the names must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Converters, JsonFieldTable,
    ::testing::Values(
        FieldCase{"NullText", R"({"k": null})", outcome<std::string>, typeError + "string, but is null"},
        FieldCase{"NullUnsigned", R"({"k": null})", outcome<std::uint64_t>, typeError + "number, but is null"},
        FieldCase{"NullReal", R"({"k": null})", outcome<double>, typeError + "number, but is null"},
        FieldCase{"NullBoolean", R"({"k": null})", outcome<bool>, typeError + "boolean, but is null"},
        FieldCase{"NullList", R"({"k": null})", outcome<std::vector<std::uint64_t>>, "nothing"},
        FieldCase{"Text", R"({"k": "caf\u00e9"})", outcome<std::string>, "caf\xc3\xa9"},
        FieldCase{"NumberAsText", R"({"k": 5})", outcome<std::string>, typeError + "string, but is number"},
        FieldCase{"RealTruncated", R"({"k": 2.9})", outcome<std::uint64_t>, "2"},
        FieldCase{"NegativeModulo", R"({"k": -1})", outcome<std::uint64_t>, "18446744073709551615"},
        FieldCase{"NegativeRealTruncatedTowardZero", R"({"k": -2.5})", outcome<std::uint64_t>, "18446744073709551614"},
        FieldCase{"SmallNegativeRealIsZero", R"({"k": -0.5})", outcome<std::uint64_t>, "0"},
        FieldCase{"LargestUnsigned", R"({"k": 18446744073709551615})", outcome<std::uint64_t>, "18446744073709551615"},
        FieldCase{"RealBeyondUnsigned", R"({"k": 1e30})", outcome<std::uint64_t>,
                  "raises: number 1e+30 does not fit an unsigned 64-bit integer"},
        FieldCase{"BooleanAsUnsigned", R"({"k": true})", outcome<std::uint64_t>, typeError + "number, but is boolean"},
        FieldCase{"TextAsUnsigned", R"({"k": "2"})", outcome<std::uint64_t>, typeError + "number, but is string"},
        FieldCase{"BooleanAsReal", R"({"k": true})", outcome<double>, typeError + "number, but is boolean"},
        FieldCase{"IntegerAsReal", R"({"k": 2})", outcome<double>, "2.0"},
        FieldCase{"NumberAsBoolean", R"({"k": 1})", outcome<bool>, typeError + "boolean, but is number"},
        FieldCase{"Boolean", R"({"k": false})", outcome<bool>, "false"},
        FieldCase{"EmptyList", R"({"k": []})", outcome<std::vector<std::uint64_t>>, "[]"},
        FieldCase{"List", R"({"k": [3, 1.5, -1]})", outcome<std::vector<std::uint64_t>>, "[3,1,18446744073709551615]"},
        FieldCase{"ListOfObject", R"({"k": {"a": 1}})", outcome<std::vector<std::uint64_t>>, "nothing"},
        FieldCase{"ListWithText", R"({"k": [1, "a"]})", outcome<std::vector<std::uint64_t>>, typeError + "number, but is string"},
        FieldCase{"AbsentKey", R"({"other": 1})", outcome<std::uint64_t>, "nothing"},
        FieldCase{"KeyInArray", R"([{"k": 1}])", outcome<std::uint64_t>, "nothing"},
        FieldCase{"KeyInText", R"("k")", outcome<std::string>, "nothing"}),
    [](const auto& info) { return std::string(info.param.name); });

// A record with one unsigned field, read through the JsonReader specialisation below.
struct Point
{
    std::uint64_t x = 0;
};

} // namespace

// A small record, to read lists of records.
namespace Korvan::LibLumetQt::IO {
// Specialising JsonReader lets getField read a vector of Point; a missing or unreadable x gives
// nullopt.
template <>
struct JsonReader<Point>
{
    static std::optional<Point> read(const json& value)
    {
        // Also called for elements that are not objects, such as 7, where no key is found and the
        // result is nothing, as the KeyInArray and KeyInText rows show.
        auto x = getField<std::uint64_t>(value, "x");
        if (!x)
            return std::nullopt;
        return Point{*x};
    }
};
} // namespace Korvan::LibLumetQt::IO

namespace {

TEST(JsonFields, AListOfRecordsWithOneBadElementIsNothing)
{
    // One element without x, or one that is not an object, makes the whole list nothing, while an
    // empty list is a value and not nothing.
    EXPECT_FALSE((getField<std::vector<Point>>(json::parse(R"({"k": [{"x": 1}, {"y": 2}]})"), "k")));
    EXPECT_FALSE((getField<std::vector<Point>>(json::parse(R"({"k": [{"x": 1}, 7]})"), "k")));
    const auto empty = getField<std::vector<Point>>(json::parse(R"({"k": []})"), "k");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(JsonFields, CombineStopsAtTheFirstNothingSoALaterWrongTypeRaisesNothing)
{
    // "a" is absent and "b" holds text, so reading b as unsigned would raise.
    const auto object = json::parse(R"({"b": "not a number", "c": 3})");
    int calls = 0;
    auto counted = [&] {
        ++calls;
        return getField<std::uint64_t>(object, "b");
    };
    std::optional<std::tuple<std::uint64_t, std::uint64_t>> combined;
    // The first getter gives nothing, so counted is never called and its type error is never
    // raised.
    EXPECT_NO_THROW(combined = combineFields(bindField<std::uint64_t>(object, "a"), counted));
    EXPECT_FALSE(combined);
    EXPECT_EQ(calls, 0);
    // With c present, the second getter runs and its type error reaches the caller.
    EXPECT_THROW((void)combineFields(bindField<std::uint64_t>(object, "c"), counted), json::type_error);
}

TEST(JsonFields, CombineGivesEveryValueInOrder)
{
    const auto object = json::parse(R"({"a": true, "b": "text", "c": [1, 2]})");
    // The tuple follows the order of the getters, not the order of the keys in the document.
    const auto combined = combineFields(bindField<std::vector<std::uint64_t>>(object, "c"), bindField<bool>(object, "a"),
                                        bindField<std::string>(object, "b"));
    ASSERT_TRUE(combined);
    EXPECT_EQ(std::get<0>(*combined), (std::vector<std::uint64_t>{1, 2}));
    EXPECT_TRUE(std::get<1>(*combined));
    EXPECT_EQ(std::get<2>(*combined), "text");
}

TEST(JsonFields, ABoundGetterReadsTheObjectAsItIsWhenCalled)
{
    json object = json::object();
    // The getter keeps a reference to object, so the key added afterwards is seen.
    const auto getter = bindField<std::uint64_t>(object, "k");
    EXPECT_FALSE(getter());
    object["k"] = 4;
    EXPECT_EQ(getter(), std::uint64_t{4});
}

} // namespace
