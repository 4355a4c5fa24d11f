/*
 * Tests the reader experiment model. It covers chamber coordinates and labels for the three chip
 * types, the defaults of a new experiment, setters and the audit sentences they write, poolings,
 * and refusal of out-of-range input. Free-standing tests build experiments without regulatory
 * data. The AuditedReaderExperiment fixture installs a user-service stub with a logged-in user and
 * passes RegulatoryData, so setters append audit entries, which messages() returns in order. The
 * refusal test expects a RuntimeError naming the offending item and then checks that the
 * experiment is unchanged.
 */
#include "liblumetqt/readerexperiment/experiment.h"

#include "libutils/runtimeerror.h"
#include "support/stubuserservice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using Korvan::LibLumetQt::Data::ChamberChannelData;
using Korvan::LibLumetQt::ReaderExperiment::Channel;
using Korvan::LibLumetQt::ReaderExperiment::Experiment;
using Korvan::LibLumetQt::ReaderExperiment::FullChamberCoord;
using Korvan::LibLumetQt::ReaderExperiment::parseChamberLabel;
namespace Records = Korvan::LibElectronicRecords;
namespace Utils = Korvan::LibUtils;

namespace {

// Chip type ids passed to Experiment; lumbra chips have 4 chambers and the other two have 16, as
// the new-experiment test checks.
constexpr std::int32_t lumbra = 0;
constexpr std::int32_t tirso = 1;
constexpr std::int32_t vasko = 2;

// An experiment with no channels and no regulatory data, so nothing is audited; this is enough for
// the coordinate and label tests.
Experiment plainExperiment(std::int32_t chipType)
{
    return Experiment(chipType, {}, 12.5F);
}

std::vector<std::wstring> messages(const Experiment& experiment)
{
    std::vector<std::wstring> texts;
    for (const auto& entry : experiment.auditTrail())
        texts.push_back(entry.message);
    return texts;
}

// An experiment with electronic records and a logged-in user, so that every sentence is kept.
class AuditedReaderExperiment : public ::testing::Test
{
protected:
    AuditedReaderExperiment() { stub.logIn(Records::User{L"erin", L"Erin Analyst", {}, L"Analyst"}); }

    Experiment audited(std::int32_t chipType)
    {
        // Two enabled channels, 0 and 2, plus regulatory data, so every recorded change gets an
        // audit sentence.
        return Experiment(chipType, {{0, Channel{L"FAM", L"t0", true}}, {2, Channel{L"HEX", L"t2", true}}}, 1.0F,
                          Records::RegulatoryData());
    }

    Records::Testing::InstalledStub stub{true};
};

} // namespace

TEST(ReaderChamberCoord, LabelsAndAbsoluteNumbersFollowTheChipLayout)
{
    struct Case
    {
        std::int32_t chipType;
        FullChamberCoord coord;
        std::wstring label;
        std::uint64_t number;
    };
    // Lumbra: the letter is the chamber (A to D), the column is holder × 3 + chip + 1, and the
    // number is holder × 12 + chip × 4 + chamber + 1, so {1, 2, 3} is D6 and 24. Tirso and vasko
    // chips hold two columns of eight: {0, 2, 15} is row H, column 2 × 2 + 15 / 8 + 1 = 6, number
    // 2 × 16 + 15 + 1 = 48.
    const std::vector<Case> cases{
        {lumbra, {0, 0, 0}, L"A1", 1},   {lumbra, {0, 0, 3}, L"D1", 4},   {lumbra, {0, 1, 0}, L"A2", 5},
        {lumbra, {1, 0, 0}, L"A4", 13},  {lumbra, {1, 2, 3}, L"D6", 24},  {vasko, {0, 1, 9}, L"B4", 26},
        {tirso, {0, 0, 7}, L"H1", 8},    {tirso, {0, 0, 8}, L"A2", 9},    {tirso, {0, 2, 15}, L"H6", 48},
        {tirso, {1, 0, 0}, L"A7", 49},   {vasko, {2, 1, 3}, L"D15", 116},
    };
    for (const Case& c : cases) {
        const Experiment experiment = plainExperiment(c.chipType);
        SCOPED_TRACE(testing::Message() << c.chipType << " " << c.coord.holder << c.coord.chip << c.coord.chamber);
        EXPECT_EQ(c.coord.toString(experiment), c.label);
        EXPECT_EQ(c.coord.absoluteNumber(experiment), c.number);
    }
}

TEST(ReaderChamberCoord, ParsesLabelsAndRefusesMalformedOnes)
{
    struct Case
    {
        std::int32_t chipType;
        std::wstring label;
        std::optional<FullChamberCoord> expected;
    };
    // Parsing inverts the layout: tirso H2 is the second column of chip 0, so chamber 8 + 7 = 15.
    // A7 parses to holder 1 although the experiment has one holder, so labels are checked against
    // the chip layout, not the holder count. As A1x and A 2 show, text after the number is ignored
    // and a space before it is accepted.
    const std::vector<Case> cases{
        {tirso, L"H2", FullChamberCoord{0, 0, 15}},
        {tirso, L"A7", FullChamberCoord{1, 0, 0}},
        {tirso, L"E1", FullChamberCoord{0, 0, 4}},
        {lumbra, L"D6", FullChamberCoord{1, 2, 3}},
        {lumbra, L"E1", std::nullopt},
        {lumbra, L"I1", std::nullopt},
        {tirso, L"I1", std::nullopt},
        {vasko, L"I1", std::nullopt},
        {tirso, L"a1", std::nullopt},
        {tirso, L"1A", std::nullopt},
        {tirso, L"A", std::nullopt},
        {tirso, L"", std::nullopt},
        {tirso, L"Ax", std::nullopt},
        {tirso, L"A-1", std::nullopt},
        // The number 0 would name a holder far beyond any experiment.
        {tirso, L"A0", std::nullopt},
        {lumbra, L"A0", std::nullopt},
        {tirso, L"A4294967296", std::nullopt},
        {tirso, L"A1x", FullChamberCoord{0, 0, 0}},
        {tirso, L"A 2", FullChamberCoord{0, 0, 8}},
    };
    for (const Case& c : cases) {
        const Experiment experiment = plainExperiment(c.chipType);
        SCOPED_TRACE(testing::Message() << c.chipType << " " << std::string(c.label.begin(), c.label.end()));
        EXPECT_EQ(parseChamberLabel(c.label, experiment), c.expected);
    }
}

TEST(ReaderChamberCoord, EveryCoordinateOfATwoHolderExperimentParsesBackToItself)
{
    // With an added holder, all 2 × 3 × chambersPerChip coordinates must parse back from their own
    // label.
    for (const std::int32_t chipType : {lumbra, tirso, vasko}) {
        Experiment experiment = plainExperiment(chipType);
        experiment.addHolder();
        const auto coords = experiment.allChamberCoords();
        ASSERT_EQ(coords.size(), 2 * 3 * experiment.chambersPerChip());
        for (const FullChamberCoord& coord : coords)
            EXPECT_EQ(parseChamberLabel(coord.toString(experiment), experiment), coord) << coord.toString(experiment);
    }
}

TEST(ReaderExperiment, ANewExperimentHasOneHolderOfEnabledUnknownSamples)
{
    for (const std::int32_t chipType : {lumbra, tirso, vasko}) {
        const Experiment experiment(chipType, {{0, Channel{L"FAM", L"a", true}}, {2, Channel{L"HEX", L"b", true}}}, 3.0F);
        // One holder holds three chips, so a new experiment has 3 × perChip chambers.
        const std::uint64_t perChip = chipType == lumbra ? 4 : 16;
        EXPECT_EQ(experiment.holderCount(), 1U);
        EXPECT_EQ(experiment.chambersPerChip(), perChip);
        EXPECT_EQ(experiment.allChamberCoords().size(), 3 * perChip);
        EXPECT_FALSE(experiment.isModified());
        for (const FullChamberCoord& coord : experiment.allChamberCoords()) {
            EXPECT_TRUE(experiment.isChamberEnabled(coord));
            EXPECT_FALSE(experiment.chamberResults(coord).has_value());
            EXPECT_TRUE(experiment.chamber(coord).sampleName.empty());
            // Six channel entries exist per chamber, whatever channels were given, each defaulting
            // to sample type 0, no reference concentration and dilution 1.0.
            ASSERT_EQ(experiment.chamber(coord).channelData.size(), 6U);
            for (std::uint64_t channel = 0; channel < 6; ++channel)
                EXPECT_EQ(experiment.chamberChannelData(coord, channel), (ChamberChannelData{0, std::nullopt, 1.0}));
        }
        EXPECT_EQ(experiment.enabledChannelIds(), (std::vector<std::uint64_t>{0, 2}));
        for (std::uint64_t channel = 0; channel < 6; ++channel) {
            EXPECT_TRUE(experiment.hasChannel(channel));
            EXPECT_EQ(experiment.exposureTime(channel), 100U);
        }
        // Known channel ids run from 0 to 5.
        EXPECT_FALSE(experiment.hasChannel(6));
        EXPECT_EQ(experiment.channelName(2), L"HEX");
        EXPECT_EQ(experiment.channelTargetId(0), L"a");
        EXPECT_EQ(experiment.channelColorId(2), L"#FF188818");
        EXPECT_EQ(experiment.channelColorName(5), L"Infra-Red");
        EXPECT_EQ(experiment.softwareBlock().softwareVersion, Utils::KorvanVersion(0, 0, 0, 3));
        EXPECT_FALSE(experiment.timeStamp().has_value());
        EXPECT_FALSE(experiment.isOfficialTemplate());
        // The first holder's chip ids start empty, unlike those of an added holder.
        EXPECT_EQ(experiment.chipId(0, 2), L"");
    }
}

TEST(ReaderExperiment, ChannelsOutsideTheReadersAreKeptButNotKnown)
{
    // Channel 6 is stored, but hasChannel reports only ids up to 5; it is also disabled, so
    // enabledChannelIds lists only channel 1.
    const Experiment experiment(tirso, {{6, Channel{L"ATTO", L"x", false}}, {1, Channel{L"VIC", L"y", true}}}, 0.0F);
    EXPECT_FALSE(experiment.hasChannel(6));
    EXPECT_EQ(experiment.enabledChannelIds(), (std::vector<std::uint64_t>{1}));
    EXPECT_EQ(experiment.channelName(1), L"VIC");
}

TEST_F(AuditedReaderExperiment, ChannelDataSentencesSpellEveryValue)
{
    Experiment experiment = audited(vasko);
    const FullChamberCoord a1{0, 0, 0};
    experiment.setChamberChannelData(a1, 2, ChamberChannelData{3, 12.5, 2.0});
    experiment.setChamberChannelDilution(a1, 0, 4.0);
    experiment.setChamberChannelReferenceConcentration(a1, 4, std::nullopt);
    experiment.setChamberChannelReferenceConcentration(a1, 4, 0.25);
    experiment.setChamberChannelType(a1, 1, 2);
    experiment.setChamberSampleName(a1, L"S12");
    experiment.setChipId(0, 1, L"CHIP-7");
    // Sentences name channels by colour (0 Blue, 1 Teal, 2 Green, 4 Red) and print doubles with
    // six decimals. Sample types are printed as letters (0 U, 2 P, 3 S), and a cleared reference
    // concentration as None.
    EXPECT_EQ(messages(experiment), (std::vector<std::wstring>{
                                        L"Set Green channel data of chamber A1 to dilution=2.000000, reference "
                                        L"concentration=12.500000, type=S",
                                        L"Set Blue channel dilution factor of chamber A1 to 4.000000",
                                        L"Set Red channel reference concentration of chamber A1 to None",
                                        L"Set Red channel reference concentration of chamber A1 to 0.250000",
                                        L"Set Teal channel type of chamber A1 to P",
                                        L"Set sample name of chamber A1 to 'S12'",
                                        L"Set chip ID of holder 0 and position 1 to 'CHIP-7'",
                                    }));
    EXPECT_EQ(experiment.chamberChannelData(a1, 2), (ChamberChannelData{3, 12.5, 2.0}));
    EXPECT_EQ(experiment.chamberChannelData(a1, 0).dilutionFactor, 4.0);
    EXPECT_EQ(experiment.chamberChannelData(a1, 4).referenceConcentration, 0.25);
    EXPECT_EQ(experiment.chipId(0, 1), L"CHIP-7");
    EXPECT_TRUE(experiment.isModified());
}

TEST_F(AuditedReaderExperiment, PooledChambersShareTheirSetUpButNotTheirEnabledFlag)
{
    Experiment experiment = audited(vasko);
    const FullChamberCoord a1{0, 0, 0};
    const FullChamberCoord b1{0, 0, 1};
    const FullChamberCoord c1{0, 0, 2};
    // A1 and B1 are pooled, and C1 stays outside the pooling as a control.
    experiment.addPooling({a1, b1});
    // Only the sentences written after the pooling's own entry are compared below.
    const auto before = experiment.auditTrail().size();

    experiment.setChamberEnabled(a1, false);
    EXPECT_FALSE(experiment.isChamberEnabled(a1));
    EXPECT_TRUE(experiment.isChamberEnabled(b1));

    // A context set on B1 applies to its pooled partner A1 as well.
    experiment.setChamberContext(b1, L"ctrl");
    EXPECT_EQ(experiment.chamberContext(a1), L"ctrl");
    EXPECT_EQ(experiment.chamberContext(b1), L"ctrl");
    EXPECT_EQ(experiment.chamberContext(c1), L"");

    experiment.setChamberChannelData(a1, 2, ChamberChannelData{3, 5.0, 1.0});
    experiment.setChamberChannelType(b1, 2, 3);
    EXPECT_EQ(experiment.chamberChannelData(a1, 2).referenceConcentration, 5.0);
    // Setting type 0 (U) on B1 clears the reference concentration on both pooled chambers.
    experiment.setChamberChannelType(b1, 2, 0);
    for (const auto& coord : {a1, b1}) {
        EXPECT_EQ(experiment.chamberChannelData(coord, 2).sampleType, 0);
        EXPECT_FALSE(experiment.chamberChannelData(coord, 2).referenceConcentration.has_value());
    }
    EXPECT_EQ(experiment.chamberChannelData(c1, 2), (ChamberChannelData{0, std::nullopt, 1.0}));

    const auto trail = messages(experiment);
    // Each sentence names only the chamber the call was made on, not its pooled partner.
    EXPECT_EQ(std::vector<std::wstring>(trail.begin() + static_cast<std::ptrdiff_t>(before), trail.end()),
              (std::vector<std::wstring>{
                  L"Disable chamber A1",
                  L"Set context of chamber B1 to 'ctrl'",
                  L"Set Green channel data of chamber A1 to dilution=1.000000, reference concentration=5.000000, type=S",
                  L"Set Green channel type of chamber B1 to S",
                  L"Set Green channel type of chamber B1 to U",
              }));
}

TEST_F(AuditedReaderExperiment, AddingAHolderNamesItsChipsAndChambers)
{
    Experiment experiment = audited(lumbra);
    experiment.addHolder();
    ASSERT_EQ(experiment.holderCount(), 2U);
    // Chips of holder 1 are named by holder × 3 + position + 1, so ChipID4 to ChipID6, while
    // holder 0 keeps its empty ids.
    EXPECT_EQ(experiment.chipId(1, 0), L"ChipID4");
    EXPECT_EQ(experiment.chipId(1, 2), L"ChipID6");
    EXPECT_EQ(experiment.chipId(0, 0), L"");
    // Sample names follow the absolute chamber number, starting at 1 × 12 + 1 = 13 for holder 1,
    // in the order holderChamberPositions yields.
    std::uint64_t number = 13;
    for (const auto& [chip, chamber] : experiment.holderChamberPositions()) {
        const FullChamberCoord coord{1, chip, chamber};
        EXPECT_EQ(experiment.chamber(coord).sampleName, L"Sample" + std::to_wstring(number++));
        EXPECT_EQ(experiment.chamberChannelData(coord, 0).dilutionFactor, 1.0);
    }

    const auto trail = messages(experiment);
    ASSERT_GE(trail.size(), 6U);
    EXPECT_EQ(trail[0], L"Add holder 1");
    EXPECT_EQ(trail[1], L"Set chip ID of holder 1 and position 0 to 'ChipID4'");
    EXPECT_EQ(trail[3], L"Set chip ID of holder 1 and position 2 to 'ChipID6'");
    EXPECT_EQ(trail[4], L"Set sample name of chamber A4 to 'Sample13'");
    EXPECT_EQ(trail[5], L"Set Blue channel data of chamber A4 to dilution=1.000000, reference concentration=None, type=U");
    // Per chamber one name and three channel sentences, after the holder and its three chips.
    EXPECT_EQ(trail.size(), 4U + 12U * 4U);
    EXPECT_EQ(trail.back(), L"Set Green channel data of chamber D6 to dilution=1.000000, reference concentration=None, type=U");
}

TEST_F(AuditedReaderExperiment, PoolingsAreAuditedWithoutMarkingTheExperimentModified)
{
    Experiment experiment = audited(lumbra);
    // A pooling may span chips of one holder, here A1 and C2.
    const auto index = experiment.addPooling({{0, 0, 0}, {0, 1, 2}});
    EXPECT_EQ(index.position, 0U);
    experiment.removePooling(index);
    EXPECT_TRUE(experiment.poolings().empty());
    EXPECT_EQ(messages(experiment), (std::vector<std::wstring>{
                                        L"Create the new pooling id 0 with the following chambers: A1, C2",
                                        L"Remove the pooling id 0",
                                    }));
    // Adding and removing the pooling are both audited, yet the experiment is not marked modified.
    EXPECT_FALSE(experiment.isModified());
}

TEST_F(AuditedReaderExperiment, ExposureTimesAndSettingsFilesClearTheOfficialTemplateFlag)
{
    Experiment experiment = audited(tirso);
    // Setting the details with the official-template flag leaves no audit entry and does not mark
    // the experiment modified; afterwards the time stamp reads as an empty string.
    experiment.setDetails(L"EXP-1", L"", L"Korim3", L"mix", L"tmpl", true, L"kit", L"CH-1");
    EXPECT_TRUE(experiment.isOfficialTemplate());
    EXPECT_EQ(experiment.timeStamp(), std::wstring());
    EXPECT_TRUE(experiment.auditTrail().empty());
    EXPECT_FALSE(experiment.isModified());

    // Changing an exposure time clears the official-template flag and is audited in milliseconds.
    experiment.setChannelExposureTime(0, 250);
    EXPECT_EQ(experiment.exposureTime(0), 250U);
    EXPECT_FALSE(experiment.isOfficialTemplate());
    EXPECT_EQ(messages(experiment), std::vector<std::wstring>{L"Set Blue channel exposure time to 250 ms"});

    const std::vector<std::function<void(Experiment&)>> fileSetters{
        [](Experiment& e) { e.setCompensationFile(Utils::TextPair(L"a.lmm", L"{}")); },
        [](Experiment& e) { e.setImageAnalysisConfigFile(Utils::TextPair(L"config.yaml", L"a: 1")); },
        [](Experiment& e) { e.setPlotSettingsFile(Utils::TextPair(L"p.lmp", L"{}")); },
        [](Experiment& e) { e.setAnalysisSettingsFile(std::nullopt); },
    };
    for (const auto& set : fileSetters) {
        // Each setter starts from a newly flagged template in an unmodified state, so both checks
        // below reflect that setter alone.
        experiment.setDetails(L"EXP-1", L"", L"", L"", L"", true, L"", L"");
        experiment.setModified(false);
        set(experiment);
        EXPECT_FALSE(experiment.isOfficialTemplate());
        EXPECT_TRUE(experiment.isModified());
    }
    // The file setters are not audited: the exposure sentence remains the only entry.
    EXPECT_EQ(experiment.auditTrail().size(), 1U);
    EXPECT_EQ(experiment.compensationFile(), Utils::TextPair(L"a.lmm", L"{}"));
    EXPECT_FALSE(experiment.analysisSettingsFile().has_value());

    experiment.setRegulatoryUid(L"uid-9");
    EXPECT_EQ(experiment.regulatoryUid(), L"uid-9");
}

TEST_F(AuditedReaderExperiment, NothingIsAuditedWhileRecordingIsSuspended)
{
    Experiment experiment = audited(lumbra);
    {
        // Recording stays suspended while the returned guard lives, but changes still apply: the
        // added holder gets its chip ids.
        const auto suspension = experiment.suspendRecording();
        experiment.setChannelExposureTime(1, 10);
        experiment.addHolder();
        experiment.setChamberEnabled({1, 0, 0}, false);
        experiment.addPooling({{0, 0, 0}, {0, 0, 1}});
    }
    EXPECT_TRUE(experiment.auditTrail().empty());
    EXPECT_EQ(experiment.chipId(1, 1), L"ChipID5");
    // Once the guard is destroyed, recording resumes for the next change.
    experiment.setChamberEnabled({1, 0, 0}, true);
    EXPECT_EQ(messages(experiment), std::vector<std::wstring>{L"Enable chamber A4"});
}

// File content names holders, chambers and channels: what the experiment lacks is refused with a
// message naming it, and nothing changes.
TEST_F(AuditedReaderExperiment, OperationsOutsideTheExperimentAreRefusedAndChangeNothing)
{
    struct Case
    {
        const char* what;
        std::function<void(Experiment&)> operation;
        std::wstring named;
    };
    const FullChamberCoord a1{0, 0, 0};
    // Each case names an item beyond a one-holder lumbra experiment: holders past 0, chip
    // positions past 2, chambers past 3, channels past 5, or sample types other than 0 to 3. ~0ULL
    // is printed as its full unsigned value.
    const std::vector<Case> cases{
        {"holder beyond the count", [](Experiment& e) { e.setChamberEnabled({1, 0, 0}, false); }, L"holder 1"},
        {"wrapped holder", [](Experiment& e) { e.setChamberSampleName({~0ULL, 0, 0}, L"x"); }, L"holder 18446744073709551615"},
        {"chip position 3", [](Experiment& e) { e.setChipId(0, 3, L"x"); }, L"chip position 3"},
        {"chamber 4 of a lumbra chip", [](Experiment& e) { e.setChamberContext({0, 0, 4}, L"x"); }, L"chamber 4"},
        {"channel 6", [a1](Experiment& e) { e.setChamberChannelDilution(a1, 6, 2.0); }, L"channel 6"},
        {"exposure of channel 6", [](Experiment& e) { e.setChannelExposureTime(6, 5); }, L"channel 6"},
        {"sample type 4", [a1](Experiment& e) { e.setChamberChannelType(a1, 0, 4); }, L"index 4"},
        {"negative sample type", [a1](Experiment& e) { e.setChamberChannelData(a1, 0, ChamberChannelData{-1, {}, 1.0}); }, L"index -1"},
        {"pooled chamber outside", [a1](Experiment& e) { e.addPooling({a1, {0, 0, 7}}); }, L"chamber 7"},
        {"results of a missing holder", [](Experiment& e) { e.setChamberResults({2, 0, 0}, std::nullopt); }, L"holder 2"},
        {"chip id read", [](Experiment& e) { (void)e.chipId(5, 0); }, L"holder 5"},
        {"channel read", [a1](Experiment& e) { (void)e.chamberChannelData(a1, 7); }, L"channel 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new experiment per case keeps one refusal from affecting the next.
        Experiment experiment = audited(lumbra);
        try {
            c.operation(experiment);
            // Reached only if the operation returned without throwing.
            ADD_FAILURE() << "not refused";
        } catch (const Utils::RuntimeError& error) {
            EXPECT_NE(error.message().find(c.named), std::wstring::npos) << error.what();
        }
        // Reads such as chipId are refused as well, and no refused call may leave an audit entry,
        // a pooling, a holder or a changed value behind.
        EXPECT_TRUE(experiment.auditTrail().empty());
        EXPECT_FALSE(experiment.isModified());
        EXPECT_TRUE(experiment.poolings().empty());
        EXPECT_EQ(experiment.holderCount(), 1U);
        EXPECT_EQ(experiment.exposureTime(0), 100U);
        EXPECT_EQ(experiment.chamberChannelData(a1, 0), (ChamberChannelData{0, std::nullopt, 1.0}));
    }
}
