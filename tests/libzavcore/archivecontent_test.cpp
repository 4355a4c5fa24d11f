/*
 * Tests reading an experiment archive built in memory. A builder writes experiment, chip, chamber,
 * sample, assay and program entries, the fixture opens the result, and each test checks the values
 * or exact error texts that the file's accessors return. fullRun builds one complete run, which
 * the success test reads back and other tests extend. Helper lambdas build minimal archives with
 * one entry changed, so that a single failure shows. Several checks compare only a message prefix.
 */
#include "libzavcore/detectionconfigurationreader.h"
#include "libzavcore/experimentfile.h"
#include "libzavcore/thermocycling.h"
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

// A thermocycling program with three steps and one loop that repeats steps 1 and 2 forty times;
// ReadsBackAsBuilt parses the same text directly to get its expected value.
const std::string thermocycling =
    "<ThermoCycle><StepsList>"
    "<Step Id=\"0\"><Duration>600</Duration><TempHP>95</TempHP><SlopeHP>3</SlopeHP></Step>"
    "<Step Id=\"1\"><Duration>30</Duration><TempHP>94</TempHP><SlopeHP>2</SlopeHP></Step>"
    "<Step Id=\"2\"><Duration>60</Duration><TempHP>58</TempHP><SlopeHP>2</SlopeHP></Step>"
    "</StepsList><LoopsList><Loop Id=\"0\"><NbIter>40</NbIter><IdStartLoop>1</IdStartLoop><IdEndLoop>2</IdEndLoop></Loop></LoopsList></ThermoCycle>";

// A program folder with every file; `extra` adds or replaces entries.
ZavDataBuilder& addProgram(ZavDataBuilder& builder, std::uint64_t id, const json& details)
{
    // Chains the three program files, so a caller gets a folder that reads cleanly and can then
    // overwrite one entry to provoke a single error.
    return builder.programFile(id, "Scanning.xml", ZavDataBuilder::scanningXml())
        .programFile(id, "details.json", details.dump())
        .programFile(id, "standard.zavdetection", ZavDataBuilder::detectionSettings().dump());
}

// One chamber A1 on chip 0 points at sample 4, program 10 and assay 3; an extra sample 5 has only
// a name, and program 9 adds partition, thermocycling and release files.
ZavDataBuilder fullRun()
{
    ZavDataBuilder builder;
    // The three raw images differ in extension, and the read-back expects only raw1.tif and
    // raw3.tiff, so the upper-case .TIF is not taken as a TIFF.
    builder.experiment({{"chip_type", "VaskoV2"}, {"file_version", 3}})
        .chip(0)
        .chamber(0, "A1", {{"sample_id", 4}, {"program_id", 10}, {"assay_id", 3}})
        .chamberFile(0, "A1", "AnalysisResults.json", "{\"any\": [1, 2]}")
        .chamberFile(0, "A1", "A1_CH_0.png", ZavDataBuilder::png(2, 2, 10))
        .chamberFile(0, "A1", "raw1.tif", "TIFF-1")
        .chamberFile(0, "A1", "raw2.TIF", "TIFF-2")
        .chamberFile(0, "A1", "raw3.tiff", "TIFF-3")
        .sample(4, {{"sample_name", "Patient \u00e9"}, {"dilution", 2}, {"sample_type", "Known"}, {"context", "ctx"}})
        .sample(5, {{"sample_name", "Only a name"}})
        .assayFile(3, "details.json",
                   json{{"file_name", "mix.assay"}, {"tag", "T1"}, {"color", nullptr},
                        {"channel_data", {{{"hardware_index", 0}, {"fluorophore", "FAM"}, {"target", "EGFR"}}, {{"hardware_index", 2}, {"target", nullptr}}}}}
                       .dump())
        .assayFile(3, "comp.lmm", "{\"rotation\": []}")
        .assayFile(3, "mix.lma", "")
        .programFile(9, "Partition.xml", "<Partition><Pressure>2</Pressure></Partition>")
        .programFile(9, "Thermocycling.xml", thermocycling)
        .programFile(9, "Release.xml", "<Release/>");
    // Program 9 gets every details field, while program 10 gives a number as chip_type, which the
    // read-back expects to leave the chip type empty.
    addProgram(builder, 9, {{"protocol_name", "Nine"}, {"chip_type", "VaskoV2"}, {"protocol_mix_type", "mix"}, {"protocol_tag", "t9"},
                            {"partition_type", "Over500mAltitudes"}});
    addProgram(builder, 10, {{"partition_type", "AdditionCycles"}, {"chip_type", 5}});
    return builder;
}

class ArchiveContent : public ArchiveFixture
{
protected:

};

} // namespace

TEST_F(ArchiveContent, ReadsBackAsBuilt)
{
    // open hands back a reference to the opened file, and every read below goes through it.
    auto& file = open(fullRun());
    const ChamberLocation a1{{0}, L"A1"};

    // Sample 4 sets all four fields; sample 5 sets only a name, so dilution is expected to default
    // to 1.0, type to Unknown and context to empty.
    EXPECT_EQ(file.chamberSample(a1).value(), (Sample{L"Patient \u00e9", 2.0, SampleType::Known, L"ctx"}));
    EXPECT_EQ(file.sample(5).value(), (Sample{L"Only a name", 1.0, SampleType::Unknown, L""}));
    EXPECT_EQ(file.chamberSampleName(a1).value(), L"Patient \u00e9");
    EXPECT_EQ(file.analysisResultsText(a1).value(), L"{\"any\": [1, 2]}");
    // Only two of the three raw files come back, raw1 first and then raw3.
    const auto tiffs = file.chamberTiffFiles(a1).value();
    ASSERT_EQ(tiffs.size(), 2u);
    EXPECT_EQ(std::string(tiffs[0].begin(), tiffs[0].end()), "TIFF-1");
    EXPECT_EQ(std::string(tiffs[1].begin(), tiffs[1].end()), "TIFF-3");

    Assay expected;
    expected.fileName = L"mix.assay";
    expected.tag = L"T1";
    // Channel 2 has no fluorophore and a null target in the JSON, and both are read as empty
    // optionals.
    expected.channels = {{0, {L"FAM", L"EGFR"}}, {2, {std::nullopt, std::nullopt}}};
    // The compensation and analysis settings files are kept as name and text pairs, and the empty
    // .lma still counts.
    expected.compensationFile = TextPair(L"comp.lmm", L"{\"rotation\": []}");
    expected.analysisSettingsFile = TextPair(L"mix.lma", L"");
    EXPECT_EQ(file.assay(3).value(), expected);

    // The expected id list puts 10 before 9, so it is not in ascending order.
    EXPECT_EQ(file.programIds().value(), (std::vector<std::uint64_t>{10, 9}));
    const auto programs = file.programs().value();
    ASSERT_EQ(programs.size(), 2u);
    // The expected configuration comes from parsing the same settings the builder wrote, so the
    // check does not depend on their content.
    const auto configuration = readDetectionConfiguration(ZavDataBuilder::detectionSettings()).value();

    const auto& nine = programs.at(9);
    EXPECT_EQ(nine.name(), L"Nine");
    EXPECT_EQ(nine.chipType(), std::optional<ChipType>(ChipType::VaskoV2));
    EXPECT_EQ(nine.mixType(), std::optional<std::wstring>(L"mix"));
    EXPECT_EQ(nine.tag(), std::optional<std::wstring>(L"t9"));
    EXPECT_EQ(nine.altitudeProfile(), PartitionType::Over500mAltitudes);
    EXPECT_EQ(nine.scanningProgram(), std::optional<ScanningProgram>(ScanningProgram{{0, 120}, {2, 400}}));
    // The configuration is named after the .zavdetection file name without its extension.
    EXPECT_EQ(nine.detectionConfiguration(), std::optional<NamedDetectionConfiguration>(NamedDetectionConfiguration{L"standard", configuration}));
    // The partition program keeps a property tree of its XML, read here by dotted path.
    EXPECT_EQ(nine.partitionProgram()->tree.get<std::string>("Partition.Pressure"), "2");
    EXPECT_TRUE(nine.releaseProgram().has_value());
    ThermalStepList cycling;
    ASSERT_TRUE(readThermocyclingProgram(cycling, thermocycling).has_value());
    EXPECT_EQ(nine.thermocyclingProgram(), std::optional<ThermalStepList>(cycling));

    const auto& ten = programs.at(10);
    // Program 10 has no partition, thermocycling or release files, so each is empty rather than an
    // error.
    EXPECT_FALSE(ten.partitionProgram() || ten.thermocyclingProgram() || ten.releaseProgram());
    EXPECT_EQ(ten.altitudeProfile(), PartitionType::AdditionCycles);
    EXPECT_FALSE(ten.chipType().has_value()) << "a chip type that is not text is left empty";
    // A missing protocol_name gives an empty name.
    EXPECT_EQ(ten.name(), L"");

    // The chamber's configuration comes through its program_id of 10, whose folder holds the same
    // standard settings.
    EXPECT_EQ(file.chamberDetectionConfiguration(a1).value(), configuration);
    // Without a RegulatoryData.json entry, the audit trail text is an empty optional, not an
    // error.
    EXPECT_EQ(file.auditTrailText().value(), std::nullopt);
}

TEST_F(ArchiveContent, SampleErrors)
{
    auto builder = fullRun();
    // Samples 6 to 8 each break one field: a missing name, a type in the wrong case, and a
    // dilution given as a string.
    builder.sample(6, {{"sample_type", "known"}, {"dilution", "2"}})
        .sample(7, {{"sample_name", "x"}, {"sample_type", "known"}})
        .sample(8, {{"sample_name", "x"}, {"dilution", "2"}});
    auto& file = open(builder);
    EXPECT_EQ(errorOf(file.sample(6)), L"Could not parse the sample 6: Error when getting field sample_name: Unable to find sample_name");
    EXPECT_EQ(errorOf(file.sample(7)), L"Could not parse the sample 7: Error when getting field sample_type: Cast impossible for the enum value: \"known\"");
    EXPECT_EQ(errorOf(file.sample(8)), L"Could not parse the sample 8: Error when getting field dilution: json value is not a number: \"2\"");
    // sampleName wraps the same field error in its own prefix.
    EXPECT_EQ(errorOf(file.sampleName(6)), L"Could not find sample name. Sample index:6: Error when getting field sample_name: Unable to find sample_name");
    // A sample that has no entry is reported by error code rather than by message.
    EXPECT_EQ(file.sample(99).error().code, ErrorCodes::FileDoesNotExist);
}

TEST_F(ArchiveContent, AuditTrail)
{
    auto builder = fullRun();
    builder.entry("RegulatoryData.json", "{ \"audit_trail\": [ {\"who\": \"A\"} ] }");
    auto& file = open(builder);
    // The parser fails unless the text contains "signature", so the audit trail written here is
    // always refused and its message prefixed.
    const auto parser = [](const std::wstring& text) -> std::expected<std::wstring, std::wstring> {
        if (text.find(L"signature") == std::wstring::npos)
            return std::unexpected(std::wstring(L"no signature"));
        return text;
    };
    // The text comes back re-serialized without the spaces that were written, so it is parsed and
    // dumped again rather than returned raw.
    EXPECT_EQ(file.auditTrailText().value(), std::optional<std::wstring>(L"{\"audit_trail\":[{\"who\":\"A\"}]}"));
    EXPECT_EQ(errorOf(file.auditTrail(parser)), L"Unable to parse audit trail data : no signature");

    // After the entry is replaced and the archive reopened, text that is not JSON fails with a
    // prefix naming the file.
    builder.entry("RegulatoryData.json", "not json");
    EXPECT_EQ(errorOf(open(builder).auditTrail(parser)).rfind(L"Error when parsing file RegulatoryData.json: ", 0), 0u);
}

TEST_F(ArchiveContent, AssayErrors)
{
    // Builds a fresh archive holding only the given files in assay folder 1, then reads that
    // assay.
    const auto assay = [&](const std::vector<std::pair<std::string, std::string>>& files) {
        ZavDataBuilder builder;
        builder.experiment({{"chip_type", "VaskoV2"}}).chip(0);
        for (const auto& [name, bytes] : files)
            builder.assayFile(1, name, bytes);
        return open(builder).assay(1);
    };
    // channel_data may be a single object instead of an array, and then it gives one channel,
    // index 2.
    const std::string details = R"({"file_name": "f", "tag": "t", "channel_data": {"hardware_index": 2, "fluorophore": "HEX"}})";
    const auto single = assay({{"details.json", details}});
    ASSERT_TRUE(single.has_value());
    EXPECT_EQ(single->channels, (std::map<std::uint64_t, ChannelDetail>{{2, {L"HEX", std::nullopt}}}));

    // Starts from valid details and replaces one key with the given JSON value, so each case
    // breaks exactly one field.
    const auto withKey = [](const std::string& key, const std::string& value) {
        auto document = json::parse(R"({"file_name": "f", "tag": "t", "channel_data": []})");
        document[key] = json::parse(value);
        return document.dump();
    };
    // The refused inputs are a numeric color, a null tag, duplicate, negative or fractional
    // indexes, a numeric target, text that is not JSON, two .lmp files, and a folder with no
    // details.json.
    const std::vector<std::pair<std::vector<std::pair<std::string, std::string>>, std::wstring>> cases = {
        {{{"details.json", withKey("color", "3")}}, L"Error during reading key color"},
        {{{"details.json", withKey("tag", "null")}}, L"Error during reading key tag"},
        {{{"details.json", withKey("channel_data", R"([{"hardware_index": 1}, {"hardware_index": 1}])")}},
         L"Error during reading key channel_data, duplicate channel index 1"},
        {{{"details.json", withKey("channel_data", R"([{"hardware_index": -1}])")}}, L"Error during reading key channel_data"},
        {{{"details.json", withKey("channel_data", R"([{"hardware_index": 1.5}])")}}, L"Error during reading key channel_data"},
        {{{"details.json", withKey("channel_data", R"([{"hardware_index": 1, "target": 4}])")}}, L"Error during reading key channel_data"},
        {{{"details.json", "{oops"}}, L"Error when parsing json string {oops: "},
        {{{"details.json", details}, {"a.lmp", "1"}, {"b.lmp", "2"}}, L"Several .lmp files have been found"},
        {{{"x.lma", ""}}, L"Error when loading details from details.json: LibZavCore error: {code: FileDoesNotExist, message: The file assays/1/details.json does not exist in "},
    };
    for (const auto& [files, message] : cases) {
        const auto read = assay(files);
        ASSERT_FALSE(read.has_value()) << std::string(message.begin(), message.end());
        // Only the start of each message is compared, since several go on with further detail.
        EXPECT_EQ(read.error().message.substr(0, message.size()), message);
    }
    // An empty channel array is valid and gives no channels.
    EXPECT_TRUE(assay({{"details.json", withKey("channel_data", "[]")}}).value().channels.empty());
}

TEST_F(ArchiveContent, ProgramFolderErrors)
{
    // Program folder 10 with every required file, then the given entries added or replaced.
    const auto programWith = [](const std::vector<std::pair<std::string, std::string>>& changes) {
        ZavDataBuilder builder;
        builder.experiment({{"chip_type", "VaskoV2"}}).chip(0);
        addProgram(builder, 10, json::object());
        for (const auto& [name, bytes] : changes)
            builder.programFile(10, name, bytes);
        return builder;
    };
    // Each case breaks one file of program 10; a null details.json reads without error, the case
    // whose expected text is "<success>".
    const std::vector<std::pair<ZavDataBuilder, std::wstring>> cases = {
        {programWith({{"Thermocycling.xml", "<ThermoCycle><StepsList/></ThermoCycle>"}}), L"Error in programs/10/Thermocycling.xml reading XML : "},
        {programWith({{"Scanning.xml", "<ScanningForm><Channels><C IlluminationID=\"9\" ExposureTime=\"1\"/></Channels></ScanningForm>"}}),
         L"Error in programs/10/Scanning.xml reading XML : IlluminationID 9 invalid"},
        {programWith({{"details.json", R"({"chip_type": "Vasko"})"}}), L"Error during reading key chip_type"},
        {programWith({{"details.json", R"({"protocol_tag": {}})"}}), L"Error during reading key protocol_tag"},
        {programWith({{"details.json", "null"}}), L"<success>"},
        {programWith({{"other.zavdetection", "{}"}}), L"Several .zavdetection file have been found"},
        {programWith({{"standard.zavdetection", "{\"maxima_detection\": {}}"}}),
         L"Error in parsing zavdetection to produce a configuration: Error when getting field general: Unable to find general"},
    };
    // Only the start of each message is compared, so the thermocycling case checks just its
    // prefix.
    for (const auto& [builder, message] : cases) {
        const auto read = open(builder).program(10);
        EXPECT_EQ(errorOf(read).substr(0, message.size()), message);
    }

    // Without Scanning.xml, reading all programs fails and names the path that was looked for.
    ZavDataBuilder noScanning;
    noScanning.experiment({{"chip_type", "VaskoV2"}}).chip(0).programFile(3, "details.json", "{}").programFile(3, "Partition.xml", "<P/>");
    EXPECT_EQ(errorOf(open(noScanning).programs()), L"Could not find a scanning program for:programs/3/Scanning.xml");

    // With Scanning.xml present but no .zavdetection file, reading the program fails.
    ZavDataBuilder noDetection;
    noDetection.experiment({{"chip_type", "VaskoV2"}}).chip(0).programFile(3, "details.json", "{}").programFile(3, "Scanning.xml", ZavDataBuilder::scanningXml());
    EXPECT_EQ(errorOf(open(noDetection).program(3)), L"No .zavdetection file has been found");

    // A program folder named abc, or one named 4294967296, makes reading fail with stoul's own
    // message.
    ZavDataBuilder badName;
    badName.experiment({{"chip_type", "VaskoV2"}}).chip(0).programFile(0, "x", "").entry("programs/abc/x", "");
    EXPECT_EQ(errorOf(open(badName).programs()), L"invalid stoul argument");
    ZavDataBuilder tooLarge;
    tooLarge.experiment({{"chip_type", "VaskoV2"}}).chip(0).entry("programs/4294967296/x", "");
    EXPECT_EQ(errorOf(open(tooLarge).programIds()), L"stoul argument out of range");
    // An archive with no program entries gives an empty program map.
    ZavDataBuilder none;
    none.experiment({{"chip_type", "VaskoV2"}}).chip(0);
    EXPECT_TRUE(open(none).programs().value().empty());
}

TEST_F(ArchiveContent, DeeplyNestedProgramFilesAreRefused)
{
    // 30000 nested elements and 100000 nested arrays go far past the 64-level limit named in the
    // expected reason.
    std::string xml;
    for (int i = 0; i < 30000; ++i)
        xml += "<a>";
    for (int i = 0; i < 30000; ++i)
        xml += "</a>";
    const std::string arrays = std::string(100000, '[') + std::string(100000, ']');
    const auto programWith = [](const std::string& name, const std::string& bytes) {
        ZavDataBuilder builder;
        builder.experiment({{"chip_type", "VaskoV2"}}).chip(0);
        addProgram(builder, 10, json::object());
        builder.programFile(10, name, bytes);
        return builder;
    };
    const std::wstring reason = L"the document nests deeper than 64 levels";
    // Every program file type must refuse deep nesting, and the messages show each reader's own
    // wrapping around the same reason.
    const std::vector<std::pair<ZavDataBuilder, std::wstring>> cases = {
        {programWith("Thermocycling.xml", xml), L"Error in programs/10/Thermocycling.xml reading XML : Invalid XML format: " + reason},
        {programWith("Partition.xml", xml), L"Error in programs/10/Partition.xml reading XML : Invalid XML format: " + reason},
        {programWith("Release.xml", xml), L"Error in programs/10/Release.xml reading XML : Invalid XML format: " + reason},
        {programWith("Scanning.xml", xml), L"Error in programs/10/Scanning.xml reading XML : LibZavCore error: {code: Unknown, message: Error parsing scanning program: " + reason + L", context: }"},
        {programWith("details.json", arrays), L"Error when parsing json string: " + reason},
        {programWith("standard.zavdetection", R"({"general": )" + arrays + "}"),
         L"Error in parsing zavdetection to produce a configuration: Exception caught while parsing JSON: " + reason},
    };
    // Here the whole message is compared, not a prefix.
    for (const auto& [builder, message] : cases)
        EXPECT_EQ(errorOf(open(builder).program(10)), message);
}

TEST_F(ArchiveContent, ChamberWithoutProgram)
{
    auto& file = open(ZavDataBuilder().experiment({{"chip_type", "VaskoV2"}}).chip(0).chamber(0, "A1", {{"sample_id", 1}}));
    // A chamber whose entry names no program_id cannot give a detection configuration.
    EXPECT_EQ(errorOf(file.chamberDetectionConfiguration({{0}, L"A1"})), L"No protocol set for this chamber");
}
