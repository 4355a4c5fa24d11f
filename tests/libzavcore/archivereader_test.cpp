/*
 * Tests reading of a zipped run archive built with ZavDataBuilder: experiment fields from
 * Experiment.json, the chip and chamber listing under the lmts tree, chamber details and result
 * fields, and the exact text of each error. Each test builds an archive and passes it to the
 * fixture's open, which writes it to the temporary path and returns a reader. A later open in the
 * same test destroys the earlier reader, so a reference from an earlier open must not be used
 * afterwards. Errors are compared verbatim through errorOf, which gives "<success>" for a value,
 * so any change of wording breaks these tests.
 */
#include "libzavcore/experimentfile.h"
#include "libzavcore/jsonfieldreading.h"
#include "libzavcore/zipstorage.h"

#include "support/tempfolder.h"
#include "support/zavdatabuilder.h"

#include <gtest/gtest.h>

#include "archivefixture.h"

using namespace Korvan::LibZavCore;
using namespace Korvan::LibZavCore::IO;
using Korvan::TestSupport::TempFolder;
using Korvan::TestSupport::ZavDataBuilder;
using nlohmann::json;

namespace {

// Fixture for tests whose archives differ only in the Experiment.json content.
class ArchiveReader : public ArchiveFixture
{
protected:
    ExperimentFile& openWithExperiment(const json& experiment)
    {
        // Chip 0 is added so every archive holds a chip beside the experiment entry under test.
        return open(ZavDataBuilder().experiment(experiment).chip(0));
    }

};

// Minimal experiment entry naming only the chip type, for tests where the other experiment fields
// do not matter.
const json vasko = {{"chip_type", "VaskoV2"}};

} // namespace

TEST_F(ArchiveReader, ExperimentFields)
{
    auto& file = openWithExperiment({{"chip_type", "VaskoV2"}, {"file_version", 3}, {"author", "Ana"},
                                     {"end_date", "2023-05-01T12:34:56.789+0200"}, {"regulatory_id", nullptr},
                                     {"instrument_type", "LP950"}});
    EXPECT_EQ(file.fileVersion(), 3u);
    EXPECT_EQ(file.isFileVersionAtLeast3(), true);
    EXPECT_EQ(file.chipType(), ChipType::VaskoV2);
    EXPECT_EQ(file.author().value(), std::optional<std::wstring>(L"Ana"));
    EXPECT_EQ(file.instrumentType().value(), std::optional<std::wstring>(L"LP950"));
    EXPECT_EQ(file.endDate().value(), std::optional<std::int64_t>(1682937296789));
    // An explicit null reads the same as an absent key: stdExperimentName on the next line is not
    // in the document at all, and both give an empty optional.
    EXPECT_EQ(file.regulatoryId().value(), std::nullopt);
    EXPECT_EQ(file.stdExperimentName().value(), std::nullopt);
    // Only the file name is returned, not the temporary folder around it.
    EXPECT_EQ(file.storageName(), std::wstring(L"run.zavdata"));
}

TEST_F(ArchiveReader, ExperimentFieldErrors)
{
    struct Case
    {
        json experiment;
        std::function<std::wstring(ExperimentFile&)> read;
        std::wstring message;
    };
    // Builds the expected nesting: the operation's prefix, then "Error when getting field <key>",
    // then the JSON-level reason.
    const auto field = [](const std::wstring& op, const std::wstring& key, const std::wstring& text) {
        return op + L": Error when getting field " + key + L": " + text;
    };
    // 2.0 is rejected as unsigned even though it is integral, because it is stored as a float. A
    // date without time and offset fails. The enum name is matched case-sensitively. An empty
    // object and an array both report chip_type as missing.
    const std::vector<Case> cases = {
        {{{"file_version", 2.0}}, [](auto& f) { return errorOf(f.fileVersion()); },
         field(L"Unable to retrieve file version", L"file_version", L"json value is not an unsigned number: 2.0")},
        {{{"file_version", -1}}, [](auto& f) { return errorOf(f.fileVersion()); },
         field(L"Unable to retrieve file version", L"file_version", L"json value is not an unsigned number: -1")},
        {{{"end_date", "2023-05-01"}}, [](auto& f) { return errorOf(f.endDate()); },
         field(L"Unable to retrieve run end date", L"end_date", L"Error date time deserialization 2023-05-01")},
        {{{"author", 12}}, [](auto& f) { return errorOf(f.author()); },
         field(L"Unable to retrieve run author", L"author", L"json value is not a string: 12")},
        {{{"chip_type", "vaskoV2"}}, [](auto& f) { return errorOf(f.chipType()); },
         field(L"Unable to retrieve chip type", L"chip_type", L"Cast impossible for the enum value: \"vaskoV2\"")},
        {json::object(), [](auto& f) { return errorOf(f.chipType()); },
         field(L"Unable to retrieve chip type", L"chip_type", L"Unable to find chip_type")},
        {json::array({1, 2}), [](auto& f) { return errorOf(f.chipType()); },
         field(L"Unable to retrieve chip type", L"chip_type", L"Unable to find chip_type")},
    };
    // Each case reopens, which replaces the previous archive; the dumped experiment identifies a
    // failing case.
    for (const auto& c : cases)
        EXPECT_EQ(c.read(openWithExperiment(c.experiment)), c.message) << c.experiment.dump();

    // With an array as the whole document, fileVersion gives 0 and author gives an empty optional,
    // whereas chipType in the last case fails for the same kind of document.
    auto& array = openWithExperiment(json::array());
    EXPECT_EQ(array.fileVersion(), 0u);
    EXPECT_EQ(array.author().value(), std::nullopt);
}

TEST_F(ArchiveReader, MissingOrBrokenExperimentEntry)
{
    // With no experiment entry, the error code is FileDoesNotExist, and the message names the full
    // archive path.
    auto& missing = open(ZavDataBuilder().chip(0));
    const auto version = missing.fileVersion();
    ASSERT_FALSE(version.has_value());
    EXPECT_EQ(version.error().code, ErrorCodes::FileDoesNotExist);
    EXPECT_EQ(version.error().message, L"Error when parsing file Experiment.json: The file Experiment.json does not exist in " + m_path.wstring());

    // The trailing comma makes the JSON invalid. Only the prefix is checked, because the parser's
    // own text follows it.
    auto& broken = open(ZavDataBuilder().entry("Experiment.json", "{\"a\": 1,}").chip(0));
    const auto author = broken.author();
    ASSERT_FALSE(author.has_value());
    // rfind with position 0 equal to 0 means the message starts with the prefix. The copy into
    // std::string, one char per wchar_t, serves only the failure printout.
    EXPECT_EQ(author.error().message.rfind(L"Error when parsing file Experiment.json: Error when parsing json string {\"a\": 1,}: ", 0), 0u)
        << std::string(author.error().message.begin(), author.error().message.end());
}

TEST_F(ArchiveReader, ChipsAndBarcodes)
{
    // The extra file sits under lmts/1/1, where chip 0's folders lie, yet chips() lists only chip
    // 5; a stray file does not add a chip.
    auto& only5 = open(ZavDataBuilder().experiment(vasko).chip(5, {{"barcode", "CH-5"}}).entry("lmts/1/1/1.1/other.json", "{}"));
    const auto chips = only5.chips();
    ASSERT_TRUE(chips.has_value());
    EXPECT_EQ(*chips, (std::vector<ChipLocation>{{5}}));
    EXPECT_EQ(chipFolder({5}), L"lmts/2/3");
    EXPECT_EQ(only5.chipBarcode({5}).value(), std::optional<std::wstring>(L"CH-5"));
    // checkChip rejects an index that chips() does not list and puts the index in its text.
    EXPECT_EQ(errorOf(only5.checkChip({0})), L"Chip index unknown for current run, index:0");

    // A lone file under lmts/1/1 gives no chip, and the error then says the archive has no LMT
    // directory.
    auto& none = open(ZavDataBuilder().experiment(vasko).entry("lmts/1/1/x.json", "{}"));
    EXPECT_EQ(errorOf(none.chips()), L"Result file has no LMT directory");

    // Chips come back in ascending index order. A numeric barcode is an error and is not converted
    // to text.
    auto& three = open(ZavDataBuilder().experiment(vasko).chip(0).chip(4).chip(23, {{"barcode", 7}}));
    EXPECT_EQ(three.chips().value(), (std::vector<ChipLocation>{{0}, {4}, {23}}));
    EXPECT_EQ(errorOf(three.chipBarcode({23})),
              L"Unable to parse chip details json, cannot retrieve barcode: Error when getting field barcode: json value is not a string: 7");
}

// Row letters A–Z give 0–25 and columns 1–256 give 0–255, with leading zeros allowed. Lowercase,
// two letters, a missing or zero column, a column over 256, an overlong number, empty text,
// reversed order and trailing space are all rejected with the same message.
TEST(ChamberAddressing, IdsAndFolders)
{
    EXPECT_EQ(parseChamberId(L"A1").value(), (ChamberPosition{0, 0}));
    EXPECT_EQ(parseChamberId(L"A01").value(), (ChamberPosition{0, 0}));
    EXPECT_EQ(parseChamberId(L"H2").value(), (ChamberPosition{7, 1}));
    EXPECT_EQ(parseChamberId(L"Z256").value(), (ChamberPosition{25, 255}));
    for (const std::wstring bad : {L"a1", L"AA1", L"A", L"A0", L"A257", L"A99999999999999999999999", L"", L"1A", L"A1 "})
        EXPECT_EQ(errorOf(parseChamberId(bad)), L"The chamber id " + bad + L" is not valid");

    // The chamber folder is the chip folder plus "<row+1>.<column+1>": H2 is row 7, column 1,
    // hence 8.2 under chip 23's lmts/8/3.
    EXPECT_EQ(chamberFolder({{23}, L"H2"}), L"lmts/8/3/8.2");
    EXPECT_EQ(chamberFolder({{0}, L"A1"}), L"lmts/1/1/1.1");
    EXPECT_EQ(chamberFolder({{4}, L"B2"}), L"lmts/2/2/2.2");
    EXPECT_EQ(chamberFolder({{4}, L"A01"}), chamberFolder({{4}, L"A1"}));
    // chamberIds(0) gives 16 ids running from A1 to H2, and chamberIds(1) gives none.
    EXPECT_EQ(chamberIds(0).size(), 16u);
    EXPECT_EQ(chamberIds(0).front(), L"A1");
    EXPECT_EQ(chamberIds(0).back(), L"H2");
    EXPECT_TRUE(chamberIds(1).empty());
    // The values here agree with holder = index / 3 and position = index % 3, each plus one in
    // folder names: 23 gives 7 and 2, hence lmts/8/3; 5 gives lmts/2/3; 4 gives lmts/2/2.
    EXPECT_EQ(chipHolderIndex({23}), 7u);
    EXPECT_EQ(chipPositionIndex({23}), 2u);
}

TEST_F(ArchiveReader, ChambersAndTheirDetails)
{
    // Chambers are added to chip 1 in the order H2 then A1; chip 2 gets none.
    auto& file = open(ZavDataBuilder()
                          .experiment(vasko)
                          .chip(1)
                          .chamber(1, "H2", {{"sample_id", -4}, {"pooling_id", nullptr}, {"program_id", 9}})
                          .chamber(1, "A1", {{"sample_id", 2}, {"pooling_id", -1}, {"assay_id", 3.0}})
                          .chip(2));
    const auto chambers = file.chambers({1});
    ASSERT_TRUE(chambers.has_value());
    // The list comes back as A1 then H2, not in the order the chambers were added. An empty chip
    // is an error, not an empty list.
    EXPECT_EQ(*chambers, (std::vector<ChamberLocation>{{{1}, L"A1"}, {{1}, L"H2"}}));
    EXPECT_EQ(errorOf(file.chambers({2})), L"No chamber has been found in chip index:2");

    const ChamberLocation a1{{1}, L"A1"};
    const ChamberLocation h2{{1}, L"H2"};
    // A null pooling_id and a missing assay_id both read as empty. The negative sample_id -4 is
    // read as a signed value.
    EXPECT_EQ(file.chamberPoolingId(h2).value(), std::nullopt);
    EXPECT_EQ(file.chamberAssayId(h2).value(), std::nullopt);
    EXPECT_EQ(file.chamberProgramId(h2).value(), std::optional<std::uint64_t>(9));
    EXPECT_EQ(file.chamberSampleId(h2), -4);
    // -1 and 3.0 fail the unsigned parse, and the message names the field, the chip and the
    // chamber.
    EXPECT_EQ(errorOf(file.chamberPoolingId(a1)),
              L"Could not parse the field pooling_id for chip id 1 and chamber A1: json value is not an unsigned number: -1");
    EXPECT_EQ(errorOf(file.chamberAssayId(a1)),
              L"Could not parse the field assay_id for chip id 1 and chamber A1: json value is not an unsigned number: 3.0");
    EXPECT_EQ(file.chipProgramId({1}).value(), std::nullopt) << "the first chamber, A1, names no program";
    // B1 is a well-formed id but has no folder in this archive.
    EXPECT_EQ(errorOf(file.checkChamberKnown({{1}, L"B1"})), L"Chamber identification unknown for current run, chip index:1 and chamber: B1");
}

TEST_F(ArchiveReader, ChamberSampleIdErrors)
{
    auto& file = open(ZavDataBuilder()
                          .experiment(vasko)
                          .chip(0)
                          .chamber(0, "A1", json::object())
                          .chamber(0, "A2", {{"sample_id", nullptr}})
                          .chamber(0, "B1", {{"sample_id", 1.5}}));
    // An absent, null or fractional sample_id each fail, and the message has no space after
    // "sample_id.".
    EXPECT_EQ(errorOf(file.chamberSampleId({{0}, L"A1"})), L"Could not find chamber sample_id.Chip index: 0 and chamber: A1: Unable to find sample_id");
    EXPECT_EQ(errorOf(file.chamberSampleId({{0}, L"A2"})), L"Could not find chamber sample_id.Chip index: 0 and chamber: A2: json value is not a number: null");
    EXPECT_EQ(errorOf(file.chamberSampleId({{0}, L"B1"})), L"Could not find chamber sample_id.Chip index: 0 and chamber: B1: json value is not a number: 1.5");
}

TEST_F(ArchiveReader, ChamberResults)
{
    // A flag item holds a name, a value given as a string, and a color given as a Flag enum name.
    const json flag = {{"name", "focus"}, {"value", "0.9"}, {"color", "Green"}};
    // A1 has no results. A2's results are valid. B1 has a wrongly cased status, a numeric
    // general_flag, and a single object in place of the flags list. B2 has three flags: the first
    // lacks a value and the third has a lowercase color.
    auto& file = open(ZavDataBuilder()
                          .experiment(vasko)
                          .chip(0)
                          .chamber(0, "A1", {{"sample_id", 1}})
                          .chamber(0, "A2", {{"sample_id", 1}})
                          .chamberResults(0, "A2", {{"general_flag", "Red"}, {"status", "Analyzed"}, {"flags", json::array({flag, flag})}})
                          .chamber(0, "B1", {{"sample_id", 1}})
                          .chamberResults(0, "B1", {{"status", "scanned"}, {"general_flag", 3}, {"flags", flag}})
                          .chamber(0, "B2", {{"sample_id", 1}})
                          .chamberResults(0, "B2", {{"flags", json::array({{{"name", "a"}, {"color", "Green"}}, flag, {{"name", "b"}, {"value", "v"}, {"color", "blue"}}})}}));
    const ChamberLocation a1{{0}, L"A1"}, a2{{0}, L"A2"}, b1{{0}, L"B1"}, b2{{0}, L"B2"}, c1{{0}, L"C1"};

    // Without a results file, each field reads as empty rather than as an error.
    EXPECT_EQ(file.chamberGeneralFlag(a1).value(), std::nullopt) << "no results file";
    EXPECT_EQ(file.chamberStatus(a1).value(), std::nullopt);
    EXPECT_TRUE(file.chamberFlags(a1).value().empty());

    EXPECT_EQ(file.chamberGeneralFlag(a2).value(), std::optional<Flag>(Flag::Red));
    EXPECT_EQ(file.chamberStatus(a2).value(), std::optional<ChamberStatus>(ChamberStatus::Analyzed));
    EXPECT_EQ(file.chamberFlags(a2).value(), (std::vector<FlagItem>{{L"focus", L"0.9", Flag::Green}, {L"focus", L"0.9", Flag::Green}}));

    EXPECT_EQ(errorOf(file.chamberStatus(b1)), L"Could not parse the field status for chip id 0 and chamber B1: Cast impossible for the enum value: \"scanned\"");
    EXPECT_EQ(errorOf(file.chamberGeneralFlag(b1)), L"Could not parse the field general_flag for chip id 0 and chamber B1: json value is not a string: 3");
    // A single object where a list is expected reads as a one-item list.
    EXPECT_EQ(file.chamberFlags(b1).value().size(), 1u) << "a single flag object";

    // The failures of the bad items are joined with " && " under the flags field, and the good
    // middle item adds nothing to the text.
    EXPECT_EQ(errorOf(file.chamberFlags(b2)),
              L"Could not parse the field flags for chip id 0 and chamber B2: Error when getting field flags: "
              L"Error when getting field value: Unable to find value && "
              L"Error when getting field color: Cast impossible for the enum value: \"blue\"");

    // Unlike A1, which merely lacks results, C1 has no chamber at all, and the read fails with
    // FileDoesNotExist.
    const auto unknown = file.chamberStatus(c1);
    ASSERT_FALSE(unknown.has_value());
    EXPECT_EQ(unknown.error().code, ErrorCodes::FileDoesNotExist);
}

TEST(JoinWithAnd, Texts)
{
    // An empty first text is skipped, but an empty last one still leaves its separator: {"a", ""}
    // gives "a && ".
    EXPECT_EQ(Korvan::LibZavCore::Json::joinWithAnd({L"a", L"b", L"c"}), L"a && b && c");
    EXPECT_EQ(Korvan::LibZavCore::Json::joinWithAnd({L"", L"b"}), L"b");
    EXPECT_EQ(Korvan::LibZavCore::Json::joinWithAnd({L"a", L""}), L"a && ");
}
