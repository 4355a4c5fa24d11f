/*
 * Tests loading a zavdata archive into an experiment. Each case describes a run with
 * ZavRunBuilder, writes it into the fixture's temporary folder, loads it through IO::loadZavData
 * and checks one of several results: the experiment, the compensation, the log, or the
 * RuntimeError message. errorOf turns a failed import into its message and a successful one into
 * "<loaded>", so failures compare as plain strings. logAndErrorOf also captures std::cout while
 * console logging runs, so a case can count what the import logged.
 */
#include "liblumetqt/io/zavdata/zavdataimport.h"
#include "liblumetqt/io/zavdata/zavdatachambers.h"
#include "liblumetqt/io/zavdata/zavdatagathering.h"

#include "libutils/log.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include "support/streamcapture.h"
#include "support/tempfolder.h"
#include "support/zavrunbuilder.h"

#include <gtest/gtest.h>

#include <iostream>
#include <regex>

using namespace Korvan::LibLumetQt;
using namespace Korvan::TestSupport;
using Korvan::LibLumet::Index;
using nlohmann::json;

namespace {

class ZavDataImport : public ::testing::Test
{
protected:
    // The file name given here decides the experiment name, as ExperimentNameAndReaderInformation
    // checks.
    IO::LoadedExperiment load(ZavRunBuilder& builder, const std::string& name = "run.zavdata")
    {
        const auto path = m_folder.file(name);
        builder.write(path);
        return IO::loadZavData(QString::fromStdString(path.string()));
    }

    // The message of the import's RuntimeError.
    std::wstring errorOf(ZavRunBuilder& builder)
    {
        // Only RuntimeError is turned into a message; any other exception leaves this helper and
        // fails the test.
        try {
            load(builder);
        } catch (const Korvan::LibUtils::RuntimeError& e) {
            return e.message();
        }
        return L"<loaded>";
    }

    // What the import writes to the log, and the import's error or "<loaded>".
    std::pair<std::string, std::wstring> logAndErrorOf(ZavRunBuilder& builder)
    {
        // The capture is in place before console logging starts, and the sinks are removed before
        // the text is read, so the returned text holds the messages of this import.
        StreamCapture out(std::cout);
        Korvan::LibUtils::initConsoleLogging();
        auto error = errorOf(builder);
        Korvan::LibUtils::removeLogSinks();
        return {out.text(), error};
    }

    TempFolder m_folder;
};

// A chip without barcode has an empty chip id, so its chambers read "/A1", "/B1".
std::vector<std::wstring> chamberIds(const Data::Experiment& experiment)
{
    std::vector<std::wstring> ids;
    for (auto chamber = experiment.chambersBegin(); chamber != experiment.chambersEnd(); ++chamber)
        ids.push_back((*chamber)->chipId + L"/" + (*chamber)->chamberId);
    return ids;
}

// Two chips of two chambers, the second chip without barcode.
ZavRunBuilder twoChips()
{
    // Chip 0 carries barcode "BC-0" and chip 1 none; each gets chambers A1 then B1.
    ZavRunBuilder builder;
    builder.chip(0, "BC-0").chip(1);
    for (const std::uint64_t chip : {0, 1})
        for (const char* id : {"A1", "B1"})
            builder.chamber(chip, id);
    return builder;
}

// One chip with chamber A1 naming assay 4, whose channel details list these hardware indices.
ZavRunBuilder assayRun(const std::vector<int>& hardwareIndices)
{
    // Each channel detail holds only a hardware_index, so duplicate, negative or out-of-range
    // indices reach the import as given.
    json channels = json::array();
    for (const int index : hardwareIndices)
        channels.push_back({{"hardware_index", index}});
    ZavRunBuilder builder;
    builder.assay(4, channels);
    ZavChamber withAssay;
    withAssay.assayId = 4;
    builder.chip(0).chamber(0, "A1", withAssay);
    return builder;
}

std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    // Searching again from at + 1 also counts overlapping occurrences.
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

} // namespace

TEST_F(ZavDataImport, BuildsTheExperimentWithoutAssay)
{
    auto builder = twoChips();
    const auto content = load(builder);
    const auto& experiment = content.experiment;

    // The name is the file name without its ".zavdata" suffix.
    EXPECT_EQ(experiment.name, L"run");
    EXPECT_EQ(experiment.filePath, m_folder.file("run.zavdata").wstring());
    // The builder's default run scans channels 0, 1, 2 with exposures 100, 200, 300 under a single
    // program, which becomes protocol key 1.
    EXPECT_EQ(experiment.channelIds(), (std::vector<std::uint64_t>{0, 1, 2}));
    EXPECT_EQ(experiment.channels().at(0), (Data::ExperimentChannel{L"FAM", L"Target1", L"#FF2f39c0", L"FAM"}));
    EXPECT_EQ(experiment.channels().at(2), (Data::ExperimentChannel{L"ROX", L"Target3", L"#FF188818", L"ROX"}));
    EXPECT_EQ(experiment.channelValues().focus, 0.0);
    EXPECT_EQ(experiment.channelValues().exposureTimes, (Korvan::LibLumet::ExposureTimes{{0, 100}, {1, 200}, {2, 300}}));
    // Without an assay no compensation file is read: the name stays empty and the matrix is
    // Compensation(3).
    EXPECT_TRUE(content.compensation.name.empty());
    EXPECT_EQ(content.compensation.compensation, Korvan::LibLumet::Compensation(3));
    EXPECT_EQ(experiment.regulatoryUid(), QString());
    EXPECT_FALSE(experiment.regulatoryData().has_value());
    ASSERT_EQ(experiment.protocols().size(), 1u);
    EXPECT_EQ(experiment.protocols().begin()->first, Data::ProtocolKey(1));

    const auto& config = experiment.imageAnalysisConfig();
    EXPECT_EQ(config.m_file_name, L"settings.zavdetection");
    EXPECT_EQ(config.m_chip_type, 2);
    EXPECT_EQ(config.m_resolution, 1.25);
    EXPECT_EQ(config.m_drop_diameter, 80.0);

    // Chambers come chip by chip; chip 1's chambers start with "/" because it has no barcode.
    EXPECT_EQ(chamberIds(experiment), (std::vector<std::wstring>{L"BC-0/A1", L"BC-0/B1", L"/A1", L"/B1"}));
    // Index 2 is chip 1's A1.
    const auto& chamber = experiment.chamber(Index(2));
    EXPECT_EQ(chamber.sampleName, L"Sample 1");
    EXPECT_EQ(chamber.context(), L"");
    EXPECT_EQ(chamber.dropletCount(), 50u);
    EXPECT_EQ(chamber.dropletVolume(), 0.85);
    EXPECT_EQ(chamber.sourceFile(), experiment.filePath);
    EXPECT_EQ(chamber.protocolKey, Data::ProtocolKey(1));
    EXPECT_EQ(chamber.qualityFlag(), L"Green");
    EXPECT_EQ(chamber.images().size(), 3u);
    // The last value is the dilution; it stays 1.0 when the sample gives none, while the negative
    // control below, given 2.5, carries 2.5.
    EXPECT_EQ(chamber.channelData.at(1), (Data::ChamberChannelData{0, std::nullopt, 1.0}));

    const auto& infos = chamber.infos;
    EXPECT_EQ(infos.experimentId, L"run");
    EXPECT_EQ(infos.softwareVersion, Korvan::LibUtils::KorvanVersion(2, 1, 0, 3));
    EXPECT_EQ(infos.softwareName, L"Zav Reader");
    EXPECT_EQ(infos.serialNumber, L"SN-0042");
    // Values the zavdata does not provide read "n.a.".
    EXPECT_EQ(infos.scannerResolution, L"n.a.");
    EXPECT_EQ(infos.userName, L"Ana Ribeiro");
    EXPECT_FALSE(infos.timestamp.empty());
    EXPECT_NE(infos.timestamp, L"n.a.");
    // The run's end as files and exports hold it, in ASCII digits whatever the user's locale.
    EXPECT_TRUE(std::regex_match(infos.timestamp, std::wregex(LR"(2024-03-0[56] [0-9]{2}:[0-9]{2}:00)")))
        << std::string(infos.timestamp.begin(), infos.timestamp.end());
    EXPECT_EQ(infos.chipType, Korvan::LibLumet::ChipType::Vasko);
    EXPECT_EQ(infos.scannerType, L"LR-950");
    EXPECT_EQ(infos.mixName, L"Mix A");
    EXPECT_EQ(infos.templateName, L"n.a.");
    EXPECT_EQ(infos.kitName, L"n.a.");
    EXPECT_EQ(infos.chipHolderId, L"n.a.");
    EXPECT_EQ(infos.holderPosition, 1u);
    EXPECT_EQ(infos.chipPosition, 2u);

    // The default analysis: one population per channel and the default plot sets.
    EXPECT_EQ(experiment.populationCount(), 3u);
    EXPECT_EQ(experiment.plotSets(), Data::makeDefaultPlotSets({0, 1, 2}));
    EXPECT_TRUE(experiment.poolings().empty());
    // Without poolings the display position follows chamber order, so index 3 gets 3.
    EXPECT_EQ(experiment.chamber(Index(3)).displayPosition, 3u);
}

TEST_F(ZavDataImport, ChambersAndSamplesInDetail)
{
    ZavRunBuilder builder;
    // Chambers reach a sample through its id, here 2 and 3.
    builder.sample(2, {{"sample_name", "Std"}, {"sample_type", "Known"}, {"context", "rep1"}});
    builder.sample(3, {{"sample_name", "Neg"}, {"sample_type", "NegativeControl"}, {"dilution", 2.5}});
    builder.chip(5, "X");
    ZavChamber flagged;
    flagged.sampleId = 2;
    flagged.generalFlag = "Yellow";
    // Flag "A" appears twice; the quality keeps its first entry (Yellow, 0.9) and drops the
    // second.
    flagged.flags = json::array({{{"name", "A"}, {"value", "0.9"}, {"color", "Yellow"}},
                                 {{"name", "B"}, {"value", "12"}, {"color", "Red"}},
                                 {{"name", "A"}, {"value", "0.1"}, {"color", "Green"}}});
    builder.chamber(5, "A2", flagged);
    ZavChamber negative;
    negative.sampleId = 3;
    builder.chamber(5, "B1", negative).chamber(5, "A1");

    const auto content = load(builder);
    const auto& experiment = content.experiment;
    // Odd chamber numbers first, then even ones, each by id.
    EXPECT_EQ(chamberIds(experiment), (std::vector<std::wstring>{L"X/A1", L"X/B1", L"X/A2"}));

    const auto& known = experiment.chamber(Index(2));
    EXPECT_EQ(known.sampleName, L"Std");
    EXPECT_EQ(known.context(), L"rep1");
    EXPECT_EQ(known.channelData.at(0), (Data::ChamberChannelData{3, std::nullopt, 1.0}));
    EXPECT_EQ(known.quality(), (Data::ChamberQuality{L"Yellow", {{L"A", {L"Yellow", L"0.9"}}, {L"B", {L"Red", L"12"}}}}));
    // Index 1 is B1, the negative control with dilution 2.5.
    EXPECT_EQ(experiment.chamber(Index(1)).channelData.at(2), (Data::ChamberChannelData{1, std::nullopt, 2.5}));
    EXPECT_EQ(known.infos.holderPosition, 2u);
    EXPECT_EQ(known.infos.chipPosition, 3u);
}

TEST_F(ZavDataImport, AssayChannelsCompensationAndRecords)
{
    ZavRunBuilder builder;
    // A channel detail without fluorophore keeps the default name (HEX for channel 1); one without
    // target gets Target followed by the channel index plus one.
    builder.assay(4, json::array({{{"hardware_index", 0}, {"fluorophore", "Alexa"}},
                                  {{"hardware_index", 1}, {"target", "EGFR"}},
                                  {{"hardware_index", 2}, {"fluorophore", "Dye"}, {"target", "KRAS"}}}));
    // A compensation file stored with assay 4 gives the compensation its name.
    builder.raw().assayFile(4, "cross.lmm", R"({"rotation": [1, 0, 0, 0, 1, 0, 0, 0, 1], "translation": [0, 0, 0]})");
    // A single audit trail entry becomes the regulatory data's single record.
    builder.raw().entry("RegulatoryData.json", R"({"audit_trail": [{"message": "Experiment created", "timestamp": 1700000000000, "username": "alice"}]})");
    builder.experimentField("regulatory_id", "REG-7").experimentField("std_experiment_name", "Std template");
    ZavChamber withAssay;
    withAssay.assayId = 4;
    builder.chip(0, "C").chamber(0, "A1", withAssay).chamber(0, "B1", withAssay);

    const auto content = load(builder);
    const auto& channels = content.experiment.channels();
    EXPECT_EQ(channels.at(0), (Data::ExperimentChannel{L"Alexa", L"Target1", L"#FF2f39c0", L"Alexa"}));
    EXPECT_EQ(channels.at(1), (Data::ExperimentChannel{L"HEX", L"EGFR", L"#FF1ca3a8", L"HEX"}));
    EXPECT_EQ(channels.at(2), (Data::ExperimentChannel{L"Dye", L"KRAS", L"#FF188818", L"Dye"}));
    EXPECT_EQ(content.compensation.name, L"cross.lmm");
    EXPECT_EQ(content.experiment.regulatoryUid(), QString("REG-7"));
    ASSERT_TRUE(content.experiment.regulatoryData().has_value());
    EXPECT_EQ(content.experiment.regulatoryData()->auditTrail().size(), 1u);
    EXPECT_EQ(content.experiment.chamber(Index(0)).infos.templateName, L"Std template");
}

TEST_F(ZavDataImport, AnUnreadableStoredCompensationFailsTheImport)
{
    auto builder = assayRun({0, 1, 2});
    // rfind(prefix, 0) == 0 checks that the message starts with the prefix; the details after it
    // are not fixed.
    builder.raw().assayFile(4, "cross.lmm", R"({"rotation": [1, 0, 0, 1]})");
    EXPECT_EQ(errorOf(builder).rfind(L"Unable to parse matrix: ", 0), 0u);
}

TEST_F(ZavDataImport, EveryChannelIsAReadersChannelNamedOnce)
{
    {
        // The scan program alone names the channels when no assay describes them.
        ZavRunBuilder builder(std::map<std::uint64_t, std::int32_t>{{0, 100}, {1, 200}, {7, 300}}, 1);
        builder.chip(0).chamber(0, "A1");
        EXPECT_EQ(errorOf(builder), L"Error in programs/1/Scanning.xml reading XML : IlluminationID 8 invalid");
    }
    // Each row pairs the hardware indices of an assay with a part its error message must contain.
    const struct
    {
        std::vector<int> hardwareIndices;
        std::wstring errorStart;
    } assays[] = {
        {{0, 1, 1, 2}, L"Error during reading key channel_data, duplicate channel index 1"},
        {{0, 1, -1}, L"Error during reading key channel_data"},
        {{0, 1, 2, 7}, L"The zavdata names the channel 7, beyond the 7 channels of the reader."},
    };
    // find is used instead of equality because only part of each message is fixed.
    for (const auto& assay : assays) {
        auto builder = assayRun(assay.hardwareIndices);
        const std::wstring error = errorOf(builder);
        EXPECT_NE(error.find(assay.errorStart), std::wstring::npos) << Korvan::LibUtils::toUtf8Lossy(error);
    }
}

TEST_F(ZavDataImport, SkippedChambersAreLoggedOnceEach)
{
    ZavRunBuilder builder(std::map<std::uint64_t, std::int32_t>{{0, 100}, {1, 200}, {2, 300}}, 1);
    builder.chip(0);
    ZavChamber chamber;
    // A chamber without any status is "not processed by the instrument"; "WaitingForScan", "Error"
    // and "Scanned" each give their own message below, and F1 keeps the builder's default and
    // loads.
    chamber.status.reset();
    builder.chamber(0, "A1", chamber);
    chamber.status = "WaitingForScan";
    builder.chamber(0, "B1", chamber);
    chamber.status = "Error";
    builder.chamber(0, "C1", chamber);
    chamber.status = "Scanned";
    builder.chamber(0, "D1", chamber);
    ZavChamber noImages;
    noImages.images = false;
    builder.chamber(0, "E1", noImages);
    builder.chamber(0, "F1");

    const auto [log, error] = logAndErrorOf(builder);
    EXPECT_EQ(error, L"<loaded>");
    // "0_" joins chip id 0 and the chamber id in these messages.
    const std::string prefix = "LibZavCore error: {code: Unknown, message: The chamber 0_";
    for (const char* line : {"A1 was not processed by the instrument", "B1 was not scanned",
                                   "C1 was in error state in the instrument", "D1 image was not analyzed", "E1 has no masked images"}) {
        EXPECT_EQ(count(log, prefix + line + ", context: } "), 1u) << line << "\n" << log;
    }
    // Five errors in all: one per skipped chamber, none repeated and none for F1.
    EXPECT_EQ(count(log, "LibZavCore error"), 5u);

    ZavRunBuilder none;
    none.chip(0);
    ZavChamber waiting;
    waiting.status = "WaitingForScan";
    none.chamber(0, "A1", waiting).chamber(0, "A2", waiting);
    const auto [noneLog, noneError] = logAndErrorOf(none);
    // When every chamber is skipped the import fails, yet each skip is still logged once.
    EXPECT_EQ(noneError, L"No valid chamber found in the experiment");
    EXPECT_EQ(count(noneLog, "was not scanned"), 2u);
}

TEST_F(ZavDataImport, AnAnalysedChamberWithoutGeneralFlagIsImportedRed)
{
    ZavRunBuilder builder;
    ZavChamber unflagged;
    // Without general_flag the chamber still loads, flagged Red with exactly one warning, while A1
    // keeps Green.
    unflagged.generalFlag.reset();
    builder.chip(0).chamber(0, "A1").chamber(0, "B1", unflagged);

    StreamCapture out(std::cout);
    Korvan::LibUtils::initConsoleLogging();
    const auto content = load(builder);
    Korvan::LibUtils::removeLogSinks();
    const std::string log = out.text();

    ASSERT_EQ(chamberIds(content.experiment), (std::vector<std::wstring>{L"/A1", L"/B1"}));
    EXPECT_EQ(content.experiment.chamber(Index(1)).quality().flag, L"Red");
    EXPECT_EQ(content.experiment.chamber(Index(0)).quality().flag, L"Green");
    EXPECT_EQ(count(log, "[warning]"), 1u) << log;
    EXPECT_EQ(count(log, "No general_flag for chip id 0 and chamber B1: the chamber is imported with the general flag Red"), 1u) << log;
}

TEST_F(ZavDataImport, AChamberImageDeclaringTooManyPixelsSkipsTheChamber)
{
    ZavRunBuilder builder;
    builder.chip(0).chamber(0, "A1").chamber(0, "B1");
    // The PNG only declares 20000x20000 pixels; the chamber is skipped and logged, and the import
    // succeeds.
    builder.raw().chamberFile(0, "B1", "B1_CH_1.png", ZavDataBuilder::pngDeclaring(20000, 20000));

    const auto [log, error] = logAndErrorOf(builder);
    EXPECT_EQ(error, L"<loaded>");
    EXPECT_EQ(count(log, "LibZavCore error: {code: Unknown, message: The image lmts/1/1/2.1/B1_CH_1.png cannot be decoded"), 1u) << log;
    // A second load gives the content, since logAndErrorOf keeps only the log and the error.
    const auto content = load(builder);
    EXPECT_EQ(chamberIds(content.experiment), std::vector<std::wstring>{L"/A1"});
}

TEST_F(ZavDataImport, AnOldTiffImageDeclaringTooManyPixelsIsLeftOut)
{
    // File version 0 with TIFF images: the oversized one becomes a null image, so the image count
    // and the positions of the others stay as stored.
    ZavRunBuilder builder(std::map<std::uint64_t, std::int32_t>{{0, 100}, {1, 200}, {2, 300}}, 0);
    builder.chip(0).chamber(0, "A1");
    builder.raw().chamberFile(0, "A1", "raw1.tif", ZavDataBuilder::tiffDeclaring(4, 4));
    builder.raw().chamberFile(0, "A1", "raw2.tif", ZavDataBuilder::tiffDeclaring(20000, 20000));

    StreamCapture out(std::cout);
    Korvan::LibUtils::initConsoleLogging();
    const auto content = load(builder);
    Korvan::LibUtils::removeLogSinks();
    const auto& images = content.experiment.chamber(Index(0)).images();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images.at(0).size(), QSize(4, 4));
    EXPECT_TRUE(images.at(1).isNull());
    EXPECT_EQ(count(out.text(), "A TIFF image of the chamber 0_A1 declares 20000x20000 pixels; it is left out"), 1u) << out.text();
}

TEST_F(ZavDataImport, FileVersionsAndChannelCounts)
{
    // Versions 0 to 3 load; 4 is refused as newer.
    for (const std::uint64_t version : {0, 1, 2, 3}) {
        ZavRunBuilder builder({{0, 100}, {1, 200}, {2, 300}}, version);
        builder.chip(0).chamber(0, "A1");
        EXPECT_EQ(load(builder).experiment.chamberCount(), 1u) << version;
    }
    ZavRunBuilder newer({{0, 100}, {1, 200}, {2, 300}}, 4);
    newer.chip(0).chamber(0, "A1");
    EXPECT_EQ(errorOf(newer), L"file version is newer than the software");

    ZavRunBuilder two({{0, 100}, {1, 200}});
    two.chip(0).chamber(0, "A1");
    EXPECT_EQ(errorOf(two), L"Cannot load zavdata with less than 3 channels.");

    // Seven channels is the most that loads.
    ZavRunBuilder seven({{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 7}});
    seven.chip(0).chamber(0, "A1");
    EXPECT_EQ(load(seven).experiment.channelCount(), 7u);

    IO::ZavData::ScanningParameters eight;
    for (std::uint64_t channel = 0; channel < 8; ++channel)
        eight[channel] = 10;
    // checkChannelCount returns its error as a value instead of throwing, so eight channels are
    // checked without building a run.
    EXPECT_EQ(IO::ZavData::checkChannelCount(eight).error().message, L"Cannot load zavdata with more than 7 channels.");
}

TEST_F(ZavDataImport, ConsistencyChecks)
{
    {
        ZavRunBuilder builder;
        // Program 2 differs from program 1 only by the exposure of channel 2 (301 instead of 300),
        // and is used on a second chip.
        builder.program(2, {{0, 100}, {1, 200}, {2, 301}});
        ZavChamber second;
        second.programId = 2;
        builder.chip(0).chamber(0, "A1").chip(1).chamber(1, "A1", second);
        EXPECT_EQ(errorOf(builder), L"The zavdata contains chips with different scanning parameters.");
    }
    {
        auto builder = assayRun({0, 1, 2});
        // A1 names assay 4 and B1 names none.
        builder.chamber(0, "B1");
        EXPECT_EQ(errorOf(builder), L"The zavdata contains chips with different assays.");
    }
    {
        ZavRunBuilder builder;
        // Same exposures, but a different mix.
        builder.program(2, {{0, 100}, {1, 200}, {2, 300}}, "Mix B");
        ZavChamber second;
        second.programId = 2;
        builder.chip(0).chamber(0, "A1").chamber(0, "B1", second);
        EXPECT_EQ(errorOf(builder), L"The zavdata contains chambers with different mix type.");
    }
    {
        ZavRunBuilder builder;
        builder.program(2, {{0, 100}, {1, 200}, {2, 300}});
        auto settings = ZavDataBuilder::detectionSettings();
        // Only the detection resolution differs between the two programs.
        settings["general"]["resolution"] = 2.5;
        builder.raw().programFile(2, "settings.zavdetection", settings.dump());
        ZavChamber second;
        second.programId = 2;
        builder.chip(0).chamber(0, "A1").chamber(0, "B1", second);
        EXPECT_EQ(errorOf(builder), L"The zavdata contains chambers with different analysis configurations.");
    }
}

TEST_F(ZavDataImport, TheFirstFailureInGatheringOrderWins)
{
    // Chip type and file version both unreadable: the chip type's error.
    ZavRunBuilder builder;
    builder.chip(0).chamber(0, "A1");
    // Chip type and file version are both unreadable, and the chip type's error is the one
    // reported, so the chip type is read first.
    builder.experimentField("chip_type", "Other").experimentField("file_version", "three");
    EXPECT_EQ(errorOf(builder).rfind(L"Unable to retrieve chip type", 0), 0u) << errorOf(builder);

    // Electronic records and scanning parameters both wrong: the scanning parameters' error.
    ZavRunBuilder records({{0, 100}, {1, 200}});
    records.chip(0).chamber(0, "A1");
    records.raw().entry("RegulatoryData.json", R"({"audit_trail": 5})");
    EXPECT_EQ(errorOf(records), L"Cannot load zavdata with less than 3 channels.");

    // A chamber without program that is not first on its chip: its detection settings fail.
    ZavRunBuilder noProgram;
    ZavChamber without;
    without.programId.reset();
    // B1 is not the first chamber of its chip; compare the error for a first chamber without
    // program further down.
    noProgram.chip(0).chamber(0, "A1").chamber(0, "B1", without);
    EXPECT_EQ(errorOf(noProgram), L"No protocol set for this chamber");
}

TEST_F(ZavDataImport, ProgramsThatNoChamberNamesAreDropped)
{
    ZavRunBuilder builder;
    // Program 7 is named by no chamber, so only protocol key 1 remains.
    builder.program(7, {{0, 100}, {1, 200}, {2, 300}});
    builder.chip(0).chamber(0, "A1");
    const auto content = load(builder);
    ASSERT_EQ(content.experiment.protocols().size(), 1u);
    EXPECT_EQ(content.experiment.protocols().begin()->first, Data::ProtocolKey(1));
}

TEST_F(ZavDataImport, ExperimentNameAndReaderInformation)
{
    ZavRunBuilder builder;
    builder.chip(0).chamber(0, "A1");
    const auto dotted = load(builder, "run.a.zavdata");
    EXPECT_EQ(dotted.experiment.name, L"run.a");
    EXPECT_EQ(dotted.experiment.chamber(Index(0)).infos.experimentId, L"run.a");
    // Only the lowercase ".zavdata" suffix is removed.
    EXPECT_EQ(load(builder, "run.ZAVDATA").experiment.name, L"run.ZAVDATA");

    using IO::ZavData::ReaderInfoValues;
    // In every row the expected fourth part is 3, whatever the text holds; too few parts, a part
    // as large as 99999999999, or no text at all leaves the first three at 0.
    const std::vector<std::pair<std::optional<std::wstring>, Korvan::LibUtils::KorvanVersion>> versions{
        {L"2.1.0.3-120", {2, 1, 0, 3}}, {L"1.2.3.4", {1, 2, 3, 3}}, {L"1.2", {0, 0, 0, 3}},
        {L"99999999999.1.1.1-1", {0, 0, 0, 3}}, {std::nullopt, {0, 0, 0, 3}}};
    for (const auto& [text, expected] : versions) {
        ReaderInfoValues values;
        values.serverSoftwareVersion = text;
        EXPECT_EQ(IO::ZavData::readerInformation(values, L"x.zavdata").softwareVersion, expected) << text.value_or(L"none");
    }
    // With nothing provided every text reads "n.a." and the experiment id comes from the file name
    // without its suffix.
    const auto absent = IO::ZavData::readerInformation(ReaderInfoValues{}, L"x.zavdata");
    EXPECT_EQ(absent.userName, L"n.a.");
    EXPECT_EQ(absent.timestamp, L"n.a.");
    EXPECT_EQ(absent.mixName, L"n.a.");
    EXPECT_EQ(absent.experimentId, L"x");

    ZavRunBuilder bare;
    for (const auto* key : {"author", "instrument_type", "instrument_serial_number", "server_software_version", "end_date"})
        bare.experimentField(key, nullptr);
    bare.chip(0).chamber(0, "A1");
    EXPECT_EQ(load(bare).experiment.chamber(Index(0)).infos.serialNumber, L"n.a.");
}

TEST_F(ZavDataImport, PoolingsNameExactlyTheTakenChambers)
{
    ZavRunBuilder builder;
    // Chips 0 and 1 carry no barcode: their A1 chambers share every text.
    builder.chip(0).chip(1);
    ZavChamber pooled;
    pooled.poolingId = 9;
    // Chip 1's A1 and B1 share pooling 9; chip 0's A1 is alone in pooling 3, which does not appear
    // among the experiment's poolings.
    builder.chamber(0, "B1").chamber(1, "A1", pooled).chamber(1, "B1", pooled);
    ZavChamber single;
    single.poolingId = 3;
    builder.chamber(0, "A1", single);
    // Refused by its status and skipped for its images: neither stays in its pooling.
    ZavChamber refused;
    refused.poolingId = 9;
    refused.status = "Scanned";
    // Refused by its "Scanned" status, so only the chambers that load stay in pooling 9.
    builder.chamber(0, "C1", refused);
    ZavChamber noImages;
    noImages.poolingId = 9;
    noImages.images = false;
    builder.chamber(0, "D1", noImages);

    const auto content = load(builder);
    const auto& experiment = content.experiment;
    EXPECT_EQ(chamberIds(experiment), (std::vector<std::wstring>{L"/A1", L"/B1", L"/A1", L"/B1"}));
    ASSERT_EQ(experiment.poolings().size(), 1u);
    // Indexes 2 and 3 are chip 1's A1 and B1.
    EXPECT_EQ(experiment.poolings()[0], (std::vector<Index>{Index(2), Index(3)}));
    // The pooled pair takes display position 0 with sub-positions 0 and 1, which pushes chip 0's
    // A1 to position 1.
    EXPECT_EQ(experiment.chamber(Index(2)).displayPosition, 0u);
    EXPECT_EQ(experiment.chamber(Index(3)).displaySubPosition, 1u);
    EXPECT_EQ(experiment.chamber(Index(0)).displayPosition, 1u);
}

TEST_F(ZavDataImport, EachChamberGetsItsOwnImages)
{
    ZavRunBuilder builder;
    builder.chip(0);
    ZavChamber dark;
    // imageValue sets the gray level of the chamber's pictures.
    dark.imageValue = 40;
    ZavChamber bright;
    bright.imageValue = 200;
    builder.chamber(0, "A1", dark).chamber(0, "B1", bright);
    // A stray picture named like a chamber's in the other chamber's folder is no picture of it.
    builder.raw().chamberFile(0, "B1", "A1_CH_0.png", ZavDataBuilder::png(4, 3, 255));
    const auto content = load(builder);
    // A1 keeps its own gray 40, not the 255 of the stray picture.
    EXPECT_EQ(qGray(content.experiment.chamber(Index(0)).image(0).pixel(0, 0)), 40);
    EXPECT_EQ(qGray(content.experiment.chamber(Index(1)).image(0).pixel(0, 0)), 200);
}

TEST_F(ZavDataImport, MalformedContentIsAClearError)
{
    {
        // The old numbering doubles three dense channels: droplets of 0, 2, 4 in a 0, 1, 2 run.
        ZavRunBuilder builder;
        ZavChamber doubled;
        // The droplets carry values for channels 0, 2 and 4 while the run scans 0, 1 and 2.
        doubled.droplets = {ZavDroplet{0, 0, {{0, 1}, {2, 2}, {4, 3}}}};
        builder.chip(0).chamber(0, "A1").chamber(0, "B1", doubled);
        EXPECT_EQ(errorOf(builder), L"The chamber 0_B1 has droplets of the channels 0, 2, 4 while the zavdata scans the channels 0, 1, 2");
    }
    {
        ZavRunBuilder builder;
        builder.chip(0).chamber(0, "A1");
        // An image for channel 6, which the run does not scan.
        builder.raw().chamberFile(0, "A1", "A1_CH_6.png", ZavDataBuilder::png(4, 3, 10));
        EXPECT_EQ(errorOf(builder), L"The chamber 0_A1 has images of the channels 0, 1, 2, 6 while the zavdata scans the channels 0, 1, 2");
    }
    {
        ZavRunBuilder builder;
        builder.chip(0).chamber(0, "A1");
        // A droplet with only an "x" value makes the results file unreadable.
        builder.raw().chamberFile(0, "A1", "AnalysisResults.json", R"({"data": {"droplets": [{"x": 1}]}})");
        EXPECT_EQ(errorOf(builder).rfind(L"Unable to read lmts/1/1/1.1/AnalysisResults.json of the chamber 0_A1: ", 0), 0u);
    }
    {
        // Channel 3 is within the reader's range but not scanned by the run.
        auto builder = assayRun({0, 1, 3});
        EXPECT_EQ(errorOf(builder), L"The assay of the zavdata describes the channels 0, 1, 3 while the zavdata scans the channels 0, 1, 2.");
    }
    {
        auto builder = assayRun({0, 1, 9});
        EXPECT_EQ(errorOf(builder), L"The zavdata names the channel 9, beyond the 7 channels of the reader.");
    }
    {
        ZavRunBuilder builder;
        ZavChamber missing;
        missing.programId = 8;
        builder.chip(0).chamber(0, "A1", missing);
        EXPECT_EQ(errorOf(builder), L"The program 8 of chip 0 is not in the zavdata");
    }
    {
        ZavRunBuilder builder;
        ZavChamber without;
        without.programId.reset();
        builder.chip(0).chamber(0, "A1", without);
        EXPECT_EQ(errorOf(builder), L"The first chamber of chip 0 names no program");
    }
    {
        ZavRunBuilder builder;
        builder.chip(0).chamber(0, "A1");
        const auto path = m_folder.file("broken.zavdata");
        // Zip signature bytes followed by text that is no archive; a missing file and a folder
        // path must fail as well.
        writeFile(path, "PK\x03\x04 not really a zip");
        EXPECT_THROW(IO::loadZavData(QString::fromStdString(path.string())), Korvan::LibUtils::RuntimeError);
        EXPECT_THROW(IO::loadZavData(QString::fromStdString(m_folder.file("missing.zavdata").string())), Korvan::LibUtils::RuntimeError);
        EXPECT_THROW(IO::loadZavData(QString::fromStdString(m_folder.path().string())), Korvan::LibUtils::RuntimeError);
    }
}
