/*
 * Tests the JSON compensation format and chip type names. compensationToJson writes compact text
 * with sorted keys: "rotation" holds the matrix row by row and "translation" holds the background.
 * Given exposure times, it first normalises the values and adds is_normalized. parseCompensation
 * reads the text back and, when it is normalised, denormalises it with the exposure times it is
 * given. The file functions wrap these with reading and writing, and loadCompensationWithName also
 * keeps the file name. Failures surface as a RuntimeError, and parse failures carry the prefix
 * "Unable to parse matrix: ".
 */
#include "liblumetqt/model/chiptype.h"
#include "liblumetqt/compensation/compensationfile.h"

#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"
#include "support/decimalcommalocale.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

using namespace Korvan::LibLumet;
using Korvan::LibUtils::RuntimeError;
using Korvan::TestSupport::TempFolder;

namespace {

// Exposure times map a channel number to a time.
const ExposureTimes twoChannels{{0, 50}, {1, 50}};
const ExposureTimes threeChannels{{0, 50}, {1, 50}, {2, 50}};

// Returns the RuntimeError message of parsing, or a fixed marker when parsing succeeds.
std::wstring parseError(const std::string& text, const ExposureTimes& times)
{
    try {
        parseCompensation(text, times);
    } catch (const RuntimeError& error) {
        return error.message();
    }
    return L"(no error)";
}

// Gives the wide path that the file functions take, converted through UTF-8.
std::wstring wide(const std::filesystem::path& path)
{
    return Korvan::LibUtils::fromUtf8(path.string());
}

// Element k of the flat array is column k % n of row k / n, which matches the row-by-row layout. A
// tolerance of 0 demands exact equality. On a size mismatch, ASSERT_EQ returns before any element
// is read.
void expectCoefficients(const Compensation& c, const std::vector<double>& flat, double tolerance = 0.0)
{
    const auto n = c.size();
    ASSERT_EQ(flat.size(), n * n + n);
    for (std::size_t k = 0; k < n * n; ++k)
        EXPECT_NEAR(c.matrixValue(k % n, k / n), flat[k], tolerance) << "element " << k;
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_NEAR(c.translation(i), flat[n * n + i], tolerance) << "translation " << i;
}

} // namespace

TEST(CompensationFile, TextIsCompactWithSortedKeys)
{
    const Compensation c({1, 0.5, 0, 1, 10, 20});
    // With exposure times 100 and 200, N(0, 1) = 0.5 * 100 / 200 = 0.25, and the translations
    // become 10 / 100 and 20 / 200, both 0.1. Whole reals keep a trailing ".0".
    EXPECT_EQ(compensationToJson(c), R"({"rotation":[1.0,0.5,0.0,1.0],"translation":[10.0,20.0]})");
    EXPECT_EQ(compensationToJson(c, ExposureTimes{{0, 100}, {1, 200}}),
              R"({"is_normalized":true,"rotation":[1.0,0.25,0.0,1.0],"translation":[0.1,0.1]})");
    EXPECT_EQ(compensationToJson(Compensation()),
              R"({"rotation":[1.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,1.0],"translation":[0.0,0.0,0.0]})");
    // Shortest text that reads back, exponents for extreme magnitudes.
    EXPECT_EQ(compensationToJson(Compensation({1e20, 0.1, -1e-7, 1e19, 1.0 / 3, 1e-300})),
              R"({"rotation":[1e+20,0.1,-1e-07,1e+19],"translation":[0.3333333333333333,1e-300]})");
}

TEST(CompensationFile, NormalisedTextReadsBackWithOtherExposureTimes)
{
    const std::string text = compensationToJson(Compensation({1, 0.5, 0, 1, 10, 20}), ExposureTimes{{0, 100}, {1, 200}});
    // Denormalising with 50 and 50 leaves 0.25 in place (0.25 * 50 / 50) and turns each 0.1 into
    // 5.
    expectCoefficients(parseCompensation(text, ExposureTimes{{0, 50}, {1, 50}}), {1, 0.25, 0, 1, 5, 5});
    // Channel numbers do not matter, only their order.
    expectCoefficients(parseCompensation(text, ExposureTimes{{3, 100}, {6, 200}}), {1, 0.5, 0, 1, 10, 20}, 1e-12);
}

TEST(CompensationFile, NormalisingAndDenormalisingWithOneRecordGivesTheCoefficientsBack)
{
    const std::vector<double> flat{1, 0.13, 0.021, 0.07, 1, 0.3, 0.004, 0.15, 1, 112.5, 97, 130.25};
    const Compensation original(flat);
    const ExposureTimes times{{0, 35}, {2, 120}, {5, 7}};
    const Compensation normalised = normalizeCompensation(original, times);
    // N(0, 1) = M(0, 1) * e(0) / e(1); u(2) = t(2) / e(2).
    EXPECT_DOUBLE_EQ(normalised.matrixValue(1, 0), 0.13 * 35 / 120);
    EXPECT_DOUBLE_EQ(normalised.matrixValue(0, 2), 0.004 * 7 / 35);
    EXPECT_DOUBLE_EQ(normalised.translation(2), 130.25 / 7);
    // Normalising and then denormalising with the same times, directly or through the text,
    // returns the original within 1e-12.
    expectCoefficients(denormalizeCompensation(normalised, times), flat, 1e-12);
    expectCoefficients(parseCompensation(compensationToJson(original, times), times), flat, 1e-12);
}

TEST(CompensationFile, ReadsWhatTheFormatAllows)
{
    const struct
    {
        std::string text;
        std::vector<double> flat;
    } cases[] = {
        {R"({"rotation":[1,0,0,1]})", {1, 0, 0, 1, 0, 0}},
        {" \n\t{\"rotation\":[1,0,0,1]}\r\n ", {1, 0, 0, 1, 0, 0}},
        {R"({"rotation":[1,0.5,0,1],"translation":[10,20],"is_normalized":false})", {1, 0.5, 0, 1, 10, 20}},
        {R"({"translation":[-3.5,2e2],"rotation":[2,0,0,4]})", {2, 0, 0, 4, -3.5, 200}},
        {R"({"rotation":[1,0,0,1],"comment":"ignored"})", {1, 0, 0, 1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expectCoefficients(parseCompensation(c.text, twoChannels), c.flat);
    }
}

TEST(CompensationFile, EveryFailureIsOneParseError)
{
    const std::wstring prefix = L"Unable to parse matrix: ";
    const struct
    {
        std::string text;
        ExposureTimes times;
        std::wstring reason;
    } ownMessages[] = {
        {R"({"rotation":[1,0,0,1]})", threeChannels, L"invalid matrix size."},
        {R"({"rotation":[1,0,0,1],"is_normalized":true})", {{0, 50}}, L"invalid matrix size."},
        {R"({"rotation":[1,0,0,1],"translation":[0,0,0]})", twoChannels, L"Invalid translation vector"},
        {R"({"rotation":[1,0,0,1],"translation":[]})", twoChannels, L"Invalid translation vector"},
        {R"({"rotation":[1,0,0,0,1]})", twoChannels, L"Given array of wrong size7"},
        {R"({"rotation":[]})", {}, L"Given array of wrong size0"},
        {R"({"rotation":[1,2,2,4]})", twoChannels, L"Matrix is not invertible"},
        {R"({"rotation":[1,0,0,1],"is_normalized":true})", {{0, 0}, {1, 50}},
         L"The exposure time of channel 0 is 0 ms."},
    };
    for (const auto& c : ownMessages)
        EXPECT_EQ(parseError(c.text, c.times), prefix + c.reason) << c.text;

    // The JSON library words these itself; only their start is ours.
    const std::string libraryMessages[] = {
        "",
        "not json",
        "{\"rotation\":[1,0,0,1]} // a comment",
        "{\"rotation\":[1,0,0,1]",
        "[1,0,0,1]",
        "42",
        R"({"translation":[0,0]})",
        R"({"Rotation":[1,0,0,1]})",
        R"({"rotation":5})",
        R"({"rotation":{"a":1}})",
        R"({"rotation":[1,"0",0,1]})",
        R"({"rotation":[1,true,0,1]})",
        R"({"rotation":[1,null,0,1]})",
        R"({"rotation":[1,0,0,1],"translation":"0"})",
        R"({"rotation":[1,0,0,1],"translation":[0,null]})",
        R"({"rotation":[1,0,0,1],"is_normalized":"yes"})",
        R"({"rotation":[1,0,0,1],"is_normalized":1})",
        R"({"rotation":[1e400,0,0,1]})", // too large for a real
        "{\"rotation\":[1,0,0,1],\"x\xff\":1", // not UTF-8, and quoted back in the message
    };
    for (const auto& text : libraryMessages) {
        const auto message = parseError(text, twoChannels);
        EXPECT_EQ(message.rfind(prefix, 0), 0u) << text;
        EXPECT_GT(message.size(), prefix.size()) << text;
    }
}

TEST(CompensationFile, ADeeplyNestedDocumentIsRefusedBeforeParsing)
{
    // The document has 100000 nested brackets, and the refusal names the 64-level limit.
    const std::string deep = R"({"rotation":[1],"translation":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    EXPECT_EQ(parseError(deep, {{0, 100}}), L"Unable to parse matrix: the document nests deeper than 64 levels.");
}

TEST(CompensationFile, ExposureTimesThatCannotScaleAreRefused)
{
    const Compensation c({1, 0.5, 0, 1, 10, 20});
    const struct
    {
        ExposureTimes times;
        std::wstring message;
    } cases[] = {
        {{{0, 100}}, L"invalid matrix size."},
        {{{0, 100}, {1, 100}, {2, 100}}, L"invalid matrix size."},
        {{}, L"invalid matrix size."},
        {{{0, 100}, {4, 0}}, L"The exposure time of channel 4 is 0 ms."},
    };
    // normalizeCompensation and denormalizeCompensation both refuse a count of times that differs
    // from the channel count, and a zero time, naming the channel key, which here is 4.
    // compensationToJson with such times fails too.
    for (const auto& k : cases) {
        for (const auto& scale : {normalizeCompensation, denormalizeCompensation}) {
            try {
                scale(c, k.times);
                ADD_FAILURE() << "accepted " << k.times.size() << " exposure times";
            } catch (const RuntimeError& error) {
                EXPECT_EQ(error.message(), k.message);
            }
        }
        EXPECT_THROW(compensationToJson(c, k.times), RuntimeError);
    }
    // A text written without normalisation needs no usable exposure time.
    expectCoefficients(parseCompensation(compensationToJson(c), {{0, 0}, {1, 0}}), {1, 0.5, 0, 1, 10, 20});
}

TEST(CompensationFile, WritesTheNormalisedTextAndLoadsItUnderTheFileName)
{
    const TempFolder folder;
    const auto path = folder.file("spill.lmm");
    // The file starts out with 500 bytes, so the exact comparison below shows that writing
    // replaces the whole content.
    Korvan::TestSupport::writeFile(path, std::string(500, 'x')); // replaced, not appended to
    const Compensation c({1, 0.5, 0, 1, 10, 20});
    writeCompensationFile(wide(path), c, {{0, 100}, {1, 200}});
    EXPECT_EQ(Korvan::TestSupport::readFile(path),
              R"({"is_normalized":true,"rotation":[1.0,0.25,0.0,1.0],"translation":[0.1,0.1]})");

    // The name is the file name alone, without its folder.
    const auto loaded = loadCompensationWithName(wide(path), {{0, 100}, {1, 200}});
    EXPECT_EQ(loaded.name, L"spill.lmm");
    expectCoefficients(loaded.compensation, {1, 0.5, 0, 1, 10, 20}, 1e-12);
    // Reading with other exposure times denormalises to other values: 0.25 * 50 / 50 and 0.1 * 50.
    expectCoefficients(readCompensationFile(wide(path), {{0, 50}, {1, 50}}), {1, 0.25, 0, 1, 5, 5});

    // A name with accented and CJK characters has to survive both writing and the name that
    // loading reports.
    const std::wstring accented = wide(folder.path()) + L"/Kompensation \u00e9t\u00e9 \u4e2d.lmm";
    writeCompensationFile(accented, c, {{0, 1}, {1, 1}});
    EXPECT_EQ(loadCompensationWithName(accented, {{0, 1}, {1, 1}}).name, L"Kompensation \u00e9t\u00e9 \u4e2d.lmm");
}

TEST(CompensationFile, IsWrittenAndReadWithAPointUnderADecimalComma)
{
    // Under a comma locale, the text must still use points, and 1234.5 shows that no group
    // separator is written.
    Korvan::TestSupport::DecimalCommaLocale comma;
    if (!comma.installed())
        return; // reported by the locale guard
    const TempFolder folder;
    const auto path = folder.file("spill.lmm");
    writeCompensationFile(wide(path), Compensation({1, 0.1, 1234.5, 1, 10, 0.25}), {{0, 1}, {1, 1}});
    EXPECT_EQ(Korvan::TestSupport::readFile(path),
              R"({"is_normalized":true,"rotation":[1.0,0.1,1234.5,1.0],"translation":[10.0,0.25]})");
    expectCoefficients(readCompensationFile(wide(path), {{0, 1}, {1, 1}}), {1, 0.1, 1234.5, 1, 10, 0.25});
}

TEST(CompensationFile, FailuresToWriteAreReportedAndLeaveTheOldFile)
{
    const TempFolder folder;
    const Compensation c({1, 0.5, 0, 1, 10, 20});
    const auto missingFolder = wide(folder.path() / "no such folder" / "spill.lmm");
    // Writing fails both into a folder that does not exist and onto a path that is itself a
    // folder.
    EXPECT_THROW(writeCompensationFile(missingFolder, c, twoChannels), RuntimeError);
    EXPECT_THROW(writeCompensationFile(wide(folder.path()), c, twoChannels), RuntimeError);

    const auto path = folder.file("kept.lmm");
    const std::string old = compensationToJson(c, twoChannels);
    Korvan::TestSupport::writeFile(path, old);
    // Both a zero exposure time and the wrong channel count are refused, and the existing content
    // of the file is still there afterwards.
    EXPECT_THROW(writeCompensationFile(wide(path), c, {{0, 100}, {1, 0}}), RuntimeError);
    EXPECT_THROW(writeCompensationFile(wide(path), c, threeChannels), RuntimeError);
    EXPECT_EQ(Korvan::TestSupport::readFile(path), old);
}

TEST(CompensationFile, UnreadableFilesFailAsEmptyText)
{
    const TempFolder folder;
    // Both a missing file and a folder fail with the same message as parsing empty text.
    for (const auto& path : {folder.file("missing.lmm"), folder.path()}) {
        try {
            readCompensationFile(wide(path), twoChannels);
            ADD_FAILURE() << path;
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.message(), parseError("", twoChannels));
        }
    }
}

TEST(ChipType, NamesReadAndPrinted)
{
    const struct
    {
        std::wstring name;
        std::optional<ChipType> type;
    } reads[] = {
        {L"N/A", std::nullopt},          {L"lumbra", ChipType::Lumbra}, {L"tirso", ChipType::Tirso},
        {L"Tirso", ChipType::Lumbra},    {L"vasko", ChipType::Vasko},   {L"Pelno", ChipType::Vasko},
        {L"pelno", ChipType::Vasko},     {L"PELNO", ChipType::Lumbra},  {L"", ChipType::Lumbra},
        {L"n/a", ChipType::Lumbra},      {L" tirso", ChipType::Lumbra},
    };
    for (const auto& r : reads)
        EXPECT_EQ(chipTypeFromName(r.name), r.type) << Korvan::LibUtils::toUtf8(r.name);

    EXPECT_EQ(chipTypeName(std::nullopt), L"N/A");
    EXPECT_EQ(chipTypeName(ChipType::Lumbra), L"lumbra");
    EXPECT_EQ(chipTypeName(ChipType::Tirso), L"tirso");
    EXPECT_EQ(chipTypeName(ChipType::Vasko), L"vasko");
    // A value outside the enumerators prints as "lumbra". Every name that is printed reads back as
    // its own type.
    EXPECT_EQ(chipTypeName(static_cast<ChipType>(7)), L"lumbra");
    for (const auto type : {std::optional<ChipType>{}, std::optional{ChipType::Lumbra}, std::optional{ChipType::Tirso},
                            std::optional{ChipType::Vasko}})
        EXPECT_EQ(chipTypeFromName(chipTypeName(type)), type);
}
