/*
 * Round-trip and rejection tests for LmrFileReadWrite. Experiments are written with write or save,
 * read back with read, and compared field by field through the expectSame helpers, with asStored
 * normalising plot sets the way the file keeps them. ExperimentFileTest runs each test twice, once
 * for the research edition and once for the regulated one. Each run builds a SaveServices over a
 * FakeFileService, so registrations and uid requests can be checked afterwards;
 * ExperimentFileResearchTest runs the research edition only. Other tests build files of older
 * format versions with legacyExperimentFile, or damage valid files, and check the upgraded content
 * or the exact RuntimeError text.
 */
#include "liblumetqt/io/experimentfile/experimentfilestream.h"
#include "liblumetqt/io/filechecksum.h"
#include "liblumetqt/io/experimentfile/lmrfilereadwrite.h"

#include "libutils/runtimeerror.h"

#include "support/dropletfixtures.h"
#include "support/experimentfixtures.h"
#include "support/fakefileservice.h"
#include "support/legacyexperimentwriter.h"
#include "support/saveservices.h"
#include "support/tempfolder.h"

#include <QFile>

#include <gsl/narrow>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <variant>
#include <vector>

using namespace Korvan::LibLumetQt;
using Korvan::LibLumet::CompensationWithName;
using Korvan::LibLumet::Index;
using Korvan::LibLumetQt::IO::LmrFileReadWrite;
using Korvan::LibLumetQt::IO::LoadedExperiment;
using Korvan::LibUtils::RuntimeError;
using Korvan::TestSupport::FakeFileService;
using Korvan::TestSupport::LegacyExperiment;
using Korvan::TestSupport::SaveServices;
using Korvan::TestSupport::TempFolder;
using Korvan::TestSupport::exclusionAreasFor;
using Korvan::TestSupport::fullExperiment;
using Korvan::TestSupport::legacyExperimentFile;
using Korvan::TestSupport::readFile;
using Korvan::TestSupport::typicalLegacyExperiment;
using Korvan::TestSupport::writeFile;
namespace fs = std::filesystem;

namespace {

// Goes through the wide form of the path, so no narrow-encoding conversion sits between the
// filesystem path and the QString.
QString qpath(const fs::path& path)
{
    return QString::fromStdWString(path.wstring());
}

// Copies every byte, embedded zero bytes included, which matters because file images begin with
// the zero bytes of their version field.
std::string bytesOf(const QByteArray& bytes)
{
    return bytes.toStdString();
}

// Converts wide text to UTF-8 for gtest traces and failure messages only.
std::string narrow(const std::wstring& text)
{
    return QString::fromStdWString(text).toStdString();
}

// The message of the RuntimeError that reading the file throws; any other exception fails the test.
std::wstring readError(const fs::path& path)
{
    try {
        LmrFileReadWrite::read(qpath(path));
    } catch (const RuntimeError& error) {
        return error.message();
    }
    // A file that reads without error gives this marker, which no expected message matches, so the
    // caller's comparison fails and shows it.
    return L"(no error)";
}

QImage comparable(const QImage& image)
{
    // Both sides are converted to one format, so a change of pixel format alone across the round
    // trip does not fail the comparison.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// What the file keeps of plot sets: a set without bounds comes back with the widest ones, and
// histograms come back linear.
Data::PlotSets asStored(Data::PlotSets sets)
{
    // Filled into every cell whose bounds are unset; value_or leaves cells that already have
    // bounds as they are.
    const Data::PlotBounds widest{0.0, 2e16, 0.0, 2e16};
    // Works on histograms, 1D and 2D dot plots alike: each is a list of pages whose cells are
    // key/value pairs, the plot settings in second.
    const auto withBounds = [&](auto& pages) {
        for (auto& page : pages)
            for (auto& cell : page)
                cell.second.bounds = cell.second.bounds.value_or(widest);
    };
    withBounds(sets.histograms);
    withBounds(sets.dotplots1D);
    withBounds(sets.dotplots2D);
    // Only histograms are forced to linear scale; dot plots keep the scale they had.
    for (auto& page : sets.histograms)
        for (auto& cell : page)
            cell.second.linearScale = true;
    // Taken by value, so the caller's sets are untouched; both sides of a comparison go through
    // here, so unset bounds and explicit widest bounds compare equal.
    return sets;
}

void expectSameChamber(const Data::Chamber& a, const Data::Chamber& b)
{
    SCOPED_TRACE(narrow(a.label()));
    EXPECT_EQ(a.label(), b.label());
    EXPECT_EQ(a.sampleName, b.sampleName);
    // Compared inside EXPECT_TRUE, so a failure reports only that the droplets differ, without
    // printing them.
    EXPECT_TRUE(a.droplets() == b.droplets());
    EXPECT_EQ(a.channelData, b.channelData);
    EXPECT_EQ(a.artifacts(), b.artifacts());
    // The sizes must match before the loop looks each of a's channels up in b; on a mismatch
    // ASSERT returns from this helper.
    ASSERT_EQ(a.images().size(), b.images().size());
    for (const auto& [channel, image] : a.images())
        EXPECT_EQ(comparable(image), comparable(b.image(channel))) << "channel " << channel;
    EXPECT_EQ(a.sourceFile(), b.sourceFile());
    EXPECT_EQ(a.quality(), b.quality());
    EXPECT_EQ(a.infos, b.infos);
    EXPECT_EQ(a.displayPosition, b.displayPosition);
    EXPECT_EQ(a.displaySubPosition, b.displaySubPosition);
    EXPECT_EQ(a.validity, b.validity);
    EXPECT_EQ(a.protocolKey, b.protocolKey);
    EXPECT_EQ(a.dropletVolume(), b.dropletVolume());
}

// Everything the file holds of an experiment; the file path and the modified flag are not in it.
void expectSameExperiment(const Data::Experiment& a, const Data::Experiment& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.channels(), b.channels());
    EXPECT_EQ(a.channelValues(), b.channelValues());
    EXPECT_EQ(a.comment, b.comment);
    EXPECT_EQ(a.regulatoryData(), b.regulatoryData());
    EXPECT_EQ(a.imageAnalysisConfig(), b.imageAnalysisConfig());
    EXPECT_EQ(a.imageAnalysisConfig().m_file_name, b.imageAnalysisConfig().m_file_name);
    // Stops here on a different count, so the loop never indexes a chamber that b lacks.
    ASSERT_EQ(a.chamberCount(), b.chamberCount());
    for (std::size_t i = 0; i < a.chamberCount(); ++i)
        expectSameChamber(a.chamber(Index(i)), b.chamber(Index(i)));
    EXPECT_EQ(a.thresholds(), b.thresholds());
    EXPECT_EQ(a.thresholds().areValuesLockedTogether(), b.thresholds().areValuesLockedTogether());
    EXPECT_EQ(Zoning::areValuesLockedTogether(a.appliedZoning()), Zoning::areValuesLockedTogether(b.appliedZoning()));
    EXPECT_TRUE(a.appliedZoning() == b.appliedZoning());
    // Checks the read side only: a loaded experiment starts with its temporary zoning equal to its
    // applied one.
    EXPECT_TRUE(b.temporaryZoning() == b.appliedZoning());
    ASSERT_EQ(a.populationCount(), b.populationCount());
    for (std::size_t i = 0; i < a.populationCount(); ++i)
        EXPECT_EQ(a.population(Population::Index(i)), b.population(Population::Index(i)));
    EXPECT_EQ(a.poolings(), b.poolings());
    // Both sides are normalised, since the file does not keep plot sets exactly as they were
    // given.
    EXPECT_EQ(asStored(a.plotSets()), asStored(b.plotSets()));
    EXPECT_EQ(a.regulatoryUid(), b.regulatoryUid());
    ASSERT_EQ(a.protocols().size(), b.protocols().size());
    for (const auto& [key, protocol] : a.protocols()) {
        // Asserted first, so at() below never looks up a missing key; the protocols are then
        // compared by content, not by pointer.
        ASSERT_TRUE(b.protocols().contains(key));
        EXPECT_EQ(*protocol, *b.protocols().at(key));
    }
    EXPECT_TRUE(a.appliedPostProcessor() == b.appliedPostProcessor());
    // As for the zoning above, the loaded experiment's temporary post-processor must match its
    // applied one.
    EXPECT_TRUE(b.temporaryPostProcessor() == b.appliedPostProcessor());
}

void expectSameLoaded(const LoadedExperiment& a, const LoadedExperiment& b)
{
    // Adds the two parts the file stores beside the experiment.
    expectSameExperiment(a.experiment, b.experiment);
    EXPECT_EQ(a.compensation, b.compensation);
    EXPECT_EQ(a.exclusionPolygons, b.exclusionPolygons);
}

class ExperimentFileTest : public ::testing::TestWithParam<bool>
{
protected:
    // The test parameter: true runs the regulated edition, false the research one.
    bool regulated() const { return GetParam(); }

    // Names of every entry in the temporary folder, sorted because directory_iterator gives no set
    // order; used to show no extra or temporary file remains.
    std::vector<std::string> folderNames() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempFolder folder;
    FakeFileService files;
    // Declared after files, so the pointer it receives is to an object already built; the
    // regulated checks read back through files what the static read and write calls did.
    SaveServices services{regulated(), &files};
};

// Names the two instances after the bool parameter in test output.
INSTANTIATE_TEST_SUITE_P(Editions, ExperimentFileTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Regulated" : "Research"; });

class ExperimentFileResearchTest : public ExperimentFileTest
{
};
// Instantiated with false only, so tests of research-edition behaviour run once.
INSTANTIATE_TEST_SUITE_P(Editions, ExperimentFileResearchTest, ::testing::Values(false),
                         [](const auto&) { return "Research"; });

} // namespace

TEST_P(ExperimentFileTest, SaveThenLoadGivesTheSameExperiment)
{
    Data::Experiment experiment = fullExperiment(4, 50);
    // A path other than the target, to show that write leaves filePath alone.
    experiment.filePath = L"/elsewhere/original.lmr";
    const CompensationWithName compensation{L"spill.lmm", Korvan::LibLumet::Compensation({1.0, 0.1, 0.0, 0.05, 1.0, 0.2, 0.0, 0.0, 1.0, 3.0, -2.0, 1.0})};
    const auto areas = exclusionAreasFor(4);
    const fs::path target = folder.file("run.lmr");

    LmrFileReadWrite::write(experiment, compensation, areas, qpath(target));

    // The write stores nothing in the experiment but, in the regulated edition, its record uid.
    EXPECT_EQ(experiment.filePath, L"/elsewhere/original.lmr");
    EXPECT_FALSE(experiment.isModified());
    // The fake file service hands out uid-1 on the first request in the regulated run.
    EXPECT_EQ(experiment.regulatoryUid(), regulated() ? QStringLiteral("uid-1") : QString());
    EXPECT_EQ(folderNames(), std::vector<std::string>{"run.lmr"}) << "no temporary file is left";
    // The first eight bytes hold the format version, most significant byte first, as the version
    // test below also builds them.
    EXPECT_EQ(readFile(target).substr(0, 8), std::string("\0\0\0\0\0\0\0\x1a", 8)) << "always written as version 26";

    const LoadedExperiment back = LmrFileReadWrite::read(qpath(target));
    expectSameExperiment(experiment, back.experiment);
    EXPECT_EQ(back.compensation, compensation);
    EXPECT_EQ(back.exclusionPolygons, areas);
    // Read, unlike write, sets filePath to the file it read.
    EXPECT_EQ(back.experiment.filePath, target.wstring());
    EXPECT_FALSE(back.experiment.isModified());

    if (regulated()) {
        // The file carries the uid under which its exact bytes were registered.
        const auto registrations = files.registrations();
        ASSERT_EQ(registrations.size(), 1u);
        EXPECT_EQ(registrations[0].first, L"uid-1");
        // The registered checksum equals that of the bytes now on disk, so registration covers the
        // final file and not an intermediate one.
        EXPECT_EQ(registrations[0].second, Korvan::LibLumetQt::IO::fileChecksum(target.wstring()).value());
        EXPECT_EQ(back.experiment.regulatoryUid(), QStringLiteral("uid-1"));
    } else {
        EXPECT_TRUE(files.calls().empty());
    }

    // Saving again at the loaded experiment's own path keeps its record and gives the same file.
    Data::Experiment reloaded = std::move(LmrFileReadWrite::read(qpath(target)).experiment);
    const std::string first = readFile(target);
    // save takes no path: it writes to the experiment's own filePath, which read set to target.
    LmrFileReadWrite::save(reloaded, compensation, areas);
    EXPECT_EQ(readFile(target), first);
    // Still one request in the regulated edition: the second save keeps the uid read from the file
    // instead of asking for a new one.
    EXPECT_EQ(files.newUidCalls(), regulated() ? 1 : 0);
}

TEST_P(ExperimentFileTest, AnExperimentWithoutChambers)
{
    Data::Experiment experiment = Korvan::TestSupport::experimentOver({0, 2, 4});
    // An experiment without plot sets reads back with the default ones.
    experiment.setPlotSets(asStored(Data::makeDefaultPlotSets({0, 2, 4})));
    // The other file extension is accepted for writing as well.
    const fs::path target = folder.file("empty.zavresult");
    // No compensation and no exclusion areas, matching the zero chambers.
    LmrFileReadWrite::write(experiment, {}, {}, qpath(target));

    const LoadedExperiment back = LmrFileReadWrite::read(qpath(target));
    EXPECT_EQ(back.experiment.chamberCount(), 0u);
    EXPECT_TRUE(back.exclusionPolygons.empty());
    expectSameExperiment(experiment, back.experiment);
}

TEST_P(ExperimentFileTest, EmptyChannelImagesReadBackQuietly)
{
    // Chambers without images store an empty picture for each channel.
    Data::Experiment experiment = Korvan::TestSupport::experimentOver({0, 2, 4});
    for (int c = 0; c < 3; ++c)
        experiment.addChamber(Korvan::TestSupport::chamberWithDroplets(L"chip", L"A" + std::to_wstring(c), {0, 2, 4},
                                                                       Korvan::TestSupport::randomDroplets(20, {0, 2, 4}, 7)));
    const fs::path target = folder.file("no-images.lmr");
    // One empty polygon container per chamber, since the number of exclusion areas must match the
    // number of chambers.
    LmrFileReadWrite::write(experiment, {}, std::vector<Korvan::LibUtils::PolygonContainer_t>(3), qpath(target));

    // The image decoder writes its errors straight to the standard error stream, as Qt does its
    // warnings.
    ::testing::internal::CaptureStderr();
    const LoadedExperiment back = LmrFileReadWrite::read(qpath(target));
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(QString::fromStdString(printed).indexOf(QStringLiteral("error"), 0, Qt::CaseInsensitive), -1)
        << "an empty picture is not an error:\n" << printed;
    ASSERT_EQ(back.experiment.chamberCount(), 3u);
    for (std::size_t c = 0; c < 3; ++c) {
        for (const auto& [channel, image] : back.experiment.chamber(Index(c)).images())
            EXPECT_TRUE(image.isNull()) << "chamber " << c << ", channel " << channel;
    }
}

TEST_P(ExperimentFileResearchTest, ACompensationOfAnotherSizeIsSavedOnlyAsAnIdentity)
{
    Data::Experiment experiment = Korvan::TestSupport::experimentOver({0, 1, 2, 3, 4, 5, 6});
    const fs::path target = folder.file("seven.lmr");

    // The default identity of three channels becomes the identity of the experiment's seven.
    LmrFileReadWrite::write(experiment, {L"m", Korvan::LibLumet::Compensation()}, {}, qpath(target));
    EXPECT_EQ(LmrFileReadWrite::read(qpath(target)).compensation.compensation, Korvan::LibLumet::Compensation(7));

    const std::string saved = readFile(target);
    const Korvan::LibLumet::Compensation spill({1.0, 0.1, 0.0, 0.05, 1.0, 0.2, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0});
    try {
        // A non-identity matrix of the wrong size is refused instead of being resized.
        LmrFileReadWrite::write(experiment, {L"m", spill}, {}, qpath(target));
        FAIL() << "a spill-over matrix of three channels cannot serve seven";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.message(), L"Unable to write matrix: the compensation has 3 channels, the experiment 7: " + target.wstring());
    }
    // The failed write leaves the earlier file byte for byte, and no temporary file beside it.
    EXPECT_EQ(readFile(target), saved);
    EXPECT_EQ(folderNames(), std::vector<std::string>{"seven.lmr"});
}

TEST_P(ExperimentFileResearchTest, FailedSavesLeaveTheTargetAsItWas)
{
    Data::Experiment experiment = fullExperiment(2, 10);
    const auto areas = exclusionAreasFor(2);

    const fs::path missing = folder.path() / "missing" / "run.lmr";
    try {
        LmrFileReadWrite::write(experiment, {}, areas, qpath(missing));
        FAIL() << "a missing folder cannot be written";
    } catch (const RuntimeError& error) {
        // The exact message, with the path appended directly after the text.
        EXPECT_EQ(error.message(), L"Unable to write in file" + missing.wstring());
    }
    // write does not create missing folders.
    EXPECT_FALSE(fs::exists(missing.parent_path()));

    // A writer that throws something other than a user-facing error: the exception reaches the
    // caller, after the clean-up.
    const fs::path target = folder.file("run.lmr");
    writeFile(target, "previous file");
    // A channel id of 2^63 makes the writer throw gsl::narrowing_error, which is not a
    // RuntimeError and so passes through unchanged.
    Data::Experiment unwritable = Korvan::TestSupport::experimentOver({std::uint64_t(1) << 63});
    EXPECT_THROW(LmrFileReadWrite::write(unwritable, {}, {}, qpath(target)), gsl::narrowing_error);
    // The earlier content and the lone file name show the clean-up ran before the exception left
    // write.
    EXPECT_EQ(readFile(target), "previous file");
    EXPECT_EQ(folderNames(), std::vector<std::string>{"run.lmr"});
}

TEST_P(ExperimentFileResearchTest, EveryFormatVersionFrom15To26Loads)
{
    // Each version from 15 to 26 inclusive, each file built with the typical content of its own
    // version.
    for (unsigned long long version = 15; version <= 26; ++version) {
        SCOPED_TRACE("version " + std::to_string(version));
        const fs::path path = folder.file("v" + std::to_string(version) + ".lmr");
        writeFile(path, bytesOf(legacyExperimentFile(version, typicalLegacyExperiment(version))));

        const LoadedExperiment loaded = LmrFileReadWrite::read(qpath(path));
        const Data::Experiment& e = loaded.experiment;
        const std::vector<std::uint64_t> current{0, 2, 4};

        EXPECT_EQ(e.name, L"run");
        EXPECT_EQ(e.channelIds(), current);
        EXPECT_EQ(e.channels().at(0).color, L"#2B4B9B") << "old palette colours are replaced";
        // From version 20 the names come back as written; before that, the expected name is HEX.
        EXPECT_EQ(e.channels().at(2).name, version >= 20 ? L"Channel 1" : L"HEX");
        EXPECT_EQ(e.channelValues().exposureTimes, (Korvan::LibLumet::ExposureTimes{{0, 100}, {2, 200}, {4, 300}}));
        EXPECT_EQ(e.channelValues().focus, 1.5);
        ASSERT_EQ(e.chamberCount(), 2u);
        // Written as 1000 * droplet + channel + chamber on the file's own channel ids.
        const auto expectedFluorescence = version < 20 ? Korvan::LibLumet::FluorescenceMap{{0, 2001}, {2, 2002}, {4, 2003}}
                                                       : Korvan::LibLumet::FluorescenceMap{{0, 2001}, {2, 2003}, {4, 2005}};
        EXPECT_EQ(e.chamber(Index(1)).droplets().at(2).fluo, expectedFluorescence);
        EXPECT_EQ(e.chamber(Index(1)).images().size(), 3u);

        const auto& config = e.imageAnalysisConfig();
        EXPECT_EQ(config.m_file_name, version >= 18 ? L"custom.yaml" : L"config.yaml");
        // Before version 20 the channel settings of the configuration are built from the file;
        // from 20 they are the defaults.
        if (version < 20) {
            EXPECT_EQ(config.m_reference_channel, 2u);
            ASSERT_EQ(config.m_channels.size(), 3u);
            EXPECT_EQ(config.m_channels.at(2).name, "Chan2-HEX");
            EXPECT_EQ(config.m_channels.at(4).name, "Chan4-Cy5");
            EXPECT_FALSE(config.m_channels.at(4).m_drop_fluo_min.has_value());
        } else {
            EXPECT_EQ(config.m_reference_channel, 1u);
            EXPECT_EQ(config.m_channels, Korvan::LibLumet::ImageAnalysisConfig().m_channels);
        }

        EXPECT_EQ(e.thresholds().channels(), current);
        // Channel 4 of chamber 1 has the threshold 700 from version 16 on, and 0 in older files.
        EXPECT_EQ(e.thresholds().thresholds(Index(1)).at(4), version >= 16 ? 700u : 0u);
        EXPECT_TRUE(e.thresholds().areValuesLockedTogether());
        EXPECT_EQ(Zoning::channels(e.appliedZoning()), current);
        ASSERT_EQ(e.populationCount(), 1u);
        EXPECT_EQ(e.population(Population::Index(0)).specificNegativeZones, version >= 17);
        EXPECT_EQ(e.poolings().size(), version >= 19 ? 1u : 0u);
        EXPECT_EQ(e.plotSets(), Data::makeDefaultPlotSets(current));
        // Regulatory data and the record uid appear only from version 23.
        EXPECT_EQ(e.regulatoryData().has_value(), version >= 23);
        EXPECT_EQ(e.regulatoryUid(), version >= 23 ? QStringLiteral("record-7") : QString());
        EXPECT_TRUE(e.protocols().empty());
        EXPECT_TRUE(std::holds_alternative<PostProcessors::None>(e.appliedPostProcessor()));
        EXPECT_EQ(loaded.compensation.name, version >= 17 ? L"matrix.lmm" : L"");
        EXPECT_TRUE(loaded.compensation.compensation.isIdentity());
        ASSERT_EQ(loaded.exclusionPolygons.size(), 2u);
        EXPECT_EQ(loaded.exclusionPolygons[0].size(), 1u);
        EXPECT_EQ(e.filePath, path.wstring());
        EXPECT_FALSE(e.isModified());

        // Saved again, any version becomes version 26 with the same content.
        Data::Experiment copy = std::move(LmrFileReadWrite::read(qpath(path)).experiment);
        const fs::path saved = folder.file("saved.lmr");
        LmrFileReadWrite::write(copy, loaded.compensation, loaded.exclusionPolygons, qpath(saved));
        // Whatever version was read, the new file carries version 26 in its header.
        EXPECT_EQ(readFile(saved).substr(0, 8), std::string("\0\0\0\0\0\0\0\x1a", 8));
        expectSameLoaded(loaded, LmrFileReadWrite::read(qpath(saved)));
    }
}

TEST_P(ExperimentFileResearchTest, VersionsOutsideTheRangeAreRefused)
{
    const struct
    {
        quint64 version;
        std::wstring reason;
    } cases[] = {
        {14, L"format is too old : 14"},
        {0, L"format is too old : 0"},
        {27, L"Software version too old to read this file."},
        {quint64(1) << 63, L"Software version too old to read this file."},
    };
    for (const auto& c : cases) {
        // A valid file of version 26 but for its version field.
        QByteArray bytes = legacyExperimentFile(26, typicalLegacyExperiment(26));
        for (int i = 0; i < 8; ++i)
            bytes[i] = char((c.version >> (56 - 8 * i)) & 0xff);
        const fs::path path = folder.file("other.lmr");
        writeFile(path, bytesOf(bytes));
        // Every refusal has the form "Unable to open file <path>: <reason>".
        EXPECT_EQ(readError(path), L"Unable to open file " + path.wstring() + L": " + c.reason);
    }

    const fs::path missing = folder.file("missing.lmr");
    // A file that cannot be opened gets the prefix alone, with no reason after it.
    EXPECT_EQ(readError(missing), L"Unable to open file " + missing.wstring());
}

TEST_P(ExperimentFileResearchTest, BothExtensionsReadTheSame)
{
    const std::string bytes = bytesOf(legacyExperimentFile(24, typicalLegacyExperiment(24)));
    writeFile(folder.file("run.lmr"), bytes);
    writeFile(folder.file("run.zavresult"), bytes);
    // The same bytes under either extension give equal content; the differing filePath is not
    // among the compared fields.
    expectSameLoaded(LmrFileReadWrite::read(qpath(folder.file("run.lmr"))),
                     LmrFileReadWrite::read(qpath(folder.file("run.zavresult"))));
}

TEST_P(ExperimentFileResearchTest, OldChannelMapsAreEachJudgedOnTheirOwnIds)
{
    LegacyExperiment e = typicalLegacyExperiment(19, 0);
    // Adds a fourth channel whose colour text is not one of the replaced palette texts.
    e.channels[3] = {QStringLiteral("ROX"), QStringLiteral("T3"), QStringLiteral("#ff0000ff"), {}};
    // Thresholds and applied zoning over the four file ids 0 to 3.
    e.thresholds = {{0, 1, 2, 3}, {}, false};
    e.appliedZoning = e.thresholds;
    e.populations.clear();
    const fs::path path = folder.file("four.lmr");
    writeFile(path, bytesOf(legacyExperimentFile(19, e)));

    const LoadedExperiment loaded = LmrFileReadWrite::read(qpath(path));
    const Data::Experiment& x = loaded.experiment;
    EXPECT_EQ(x.channelIds(), (std::vector<std::uint64_t>{0, 1, 2, 3}));
    EXPECT_EQ(x.channels().at(3).color, L"#ff0000ff") << "only the exact old texts are replaced";
    // The exposure map keeps its own ids 0, 2 and 4 and is not remapped after the four-entry
    // channel map.
    EXPECT_EQ(x.channelValues().exposureTimes, (Korvan::LibLumet::ExposureTimes{{0, 100}, {2, 200}, {4, 300}}));
    // The configuration channel name is built from the id and the old channel name.
    EXPECT_EQ(x.imageAnalysisConfig().m_channels.at(3).name, "Chan3-ROX");
    EXPECT_EQ(x.imageAnalysisConfig().m_reference_channel, 2u);
}

namespace {

// Every map of the file moved from one channel id to another, so that they all agree.
void renameChannel(LegacyExperiment& e, qint64 from, qint64 to)
{
    const auto move = [&](auto& map) {
        // Moves the node itself, so the value is kept unchanged under the new key; a missing from
        // fails the test and returns from the lambda.
        auto node = map.extract(from);
        ASSERT_FALSE(node.empty());
        node.key() = to;
        map.insert(std::move(node));
    };
    move(e.channels);
    move(e.exposureTimes);
    for (auto& chamber : e.chambers) {
        move(chamber.channels);
        for (auto& droplet : chamber.droplets)
            move(droplet.fluo);
    }
    // These channel lists are sequences, not maps, so the id is replaced in place.
    for (auto* channels : {&e.thresholds.channels, &e.appliedZoning.channels})
        std::replace(channels->begin(), channels->end(), from, to);
}

} // namespace

TEST_P(ExperimentFileResearchTest, RefusedContent)
{
    // Each case starts from a valid version-26 file and changes one thing.
    const auto withVersion26 = [](auto change) {
        LegacyExperiment e = typicalLegacyExperiment(26);
        change(e);
        return legacyExperimentFile(26, e);
    };
    const struct
    {
        const char* what;
        QByteArray bytes;
        // Only this start of the reason is checked; an empty start asks only that the read fail
        // with the usual prefix.
        std::wstring reasonStart;
    } cases[] = {
        {"records that do not parse", withVersion26([](LegacyExperiment& e) { e.electronicRecords = QStringLiteral("{not json"); }),
         L"the electronic records are not readable."},
        {"records without their trail", withVersion26([](LegacyExperiment& e) { e.electronicRecords = QStringLiteral("{}"); }),
         L"Error when getting field audit_trail"},
        {"thresholds of another chamber count", withVersion26([](LegacyExperiment& e) { e.thresholds.values.pop_back(); }),
         L"The file is damaged: "},
        {"an applied zoning over other channels", withVersion26([](LegacyExperiment& e) { e.appliedZoning.channels = {0, 2, 6}; }),
         L"The file is damaged: "},
        {"a chamber on other channels",
         withVersion26([](LegacyExperiment& e) { e.chambers[1].channels.erase(4), e.chambers[1].images.pop_back(); }),
         L"The file is damaged: "},
        {"a pooling of a chamber the file lacks", withVersion26([](LegacyExperiment& e) { e.poolings = {{0, 5}}; }),
         L"The file is damaged: "},
        {"a population of a zone the zoning lacks", withVersion26([](LegacyExperiment& e) { e.populations[0].zones = {8}; }),
         L"The file is damaged: "},
        {"a compensation of another size",
         withVersion26([](LegacyExperiment& e) { e.compensationJson = QStringLiteral(R"({"rotation":[1,0,0,1]})"); }),
         L"Unable to parse matrix: "},
        {"exclusion areas of another chamber count", withVersion26([](LegacyExperiment& e) { e.exclusionAreas.resize(3); }),
         L"The exclusion areas do not match"},
        {"a configuration that is not YAML",
         withVersion26([](LegacyExperiment& e) { e.configurationYaml = QStringLiteral("m_resolution: [1,"); }), L""},
        // Channel ids the reader cannot have, even where every map agrees on them.
        {"channels 0, 2, 9 everywhere", withVersion26([](LegacyExperiment& e) { renameChannel(e, 4, 9); }),
         L"The file is damaged: the channel list names the channel 9, beyond the 7 channels of the reader."},
        {"exposure times of channel 7", withVersion26([](LegacyExperiment& e) { e.exposureTimes[7] = 100; }),
         L"The file is damaged: the exposure-time list names the channel 7, beyond the 7 channels of the reader."},
        {"a droplet of eight channels",
         withVersion26([](LegacyExperiment& e) {
             // Eight values, ids 0 to 7, one more than the reader's seven channels.
             for (qint64 channel = 0; channel < 8; ++channel)
                 e.chambers[1].droplets[2].fluo[channel] = 10 + channel;
         }),
         L"The file is damaged: a droplet has 8 fluorescence values, more than the 7 channels of the reader."},
        {"a droplet of channel 300", withVersion26([](LegacyExperiment& e) { e.chambers[0].droplets[1].fluo[300] = 5; }),
         L"The file is damaged: a droplet names the channel 300, beyond the 7 channels of the reader."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = folder.file("refused.lmr");
        writeFile(path, bytesOf(c.bytes));
        const std::wstring prefix = L"Unable to open file " + path.wstring() + L": ";
        const std::wstring error = readError(path);
        // Compares only the prefix plus the expected start; the full message appears on failure.
        EXPECT_EQ(error.substr(0, prefix.size() + c.reasonStart.size()), prefix + c.reasonStart) << narrow(error);
    }

    // The two refusals that keep their own exception type.
    const fs::path path = folder.file("refused.lmr");
    LegacyExperiment negative = typicalLegacyExperiment(26, 0);
    // A channel id of -1 is refused with gsl::narrowing_error rather than a RuntimeError.
    negative.channels[-1] = negative.channels[0];
    writeFile(path, bytesOf(legacyExperimentFile(26, negative)));
    EXPECT_THROW(LmrFileReadWrite::read(qpath(path)), gsl::narrowing_error);
}

TEST_P(ExperimentFileResearchTest, AFileCutAnywhereFailsWithAClearError)
{
    Data::Experiment experiment = fullExperiment(3, 6);
    const fs::path whole = folder.file("whole.lmr");
    // A complete file that must read without error before it is cut.
    LmrFileReadWrite::write(experiment, {L"m", Korvan::LibLumet::Compensation(3)}, exclusionAreasFor(3), qpath(whole));
    const std::string bytes = readFile(whole);
    ASSERT_NO_THROW(LmrFileReadWrite::read(qpath(whole)));

    const fs::path cut = folder.file("cut.lmr");
    const std::wstring prefix = L"Unable to open file " + cut.wstring() + L": ";
    // Every length from 0 up to one byte short of the whole file.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        writeFile(cut, bytes.substr(0, length));
        const std::wstring error = readError(cut);
        // readError returns only RuntimeError messages, and any other exception fails the test, so
        // every cut must give a RuntimeError; ASSERT stops at the first bad length instead of
        // repeating the failure for every cut.
        ASSERT_EQ(error.substr(0, prefix.size()), prefix) << "cut at " << length << " of " << bytes.size() << ": " << narrow(error);
        // The message must also carry a reason after the prefix, unlike the bare message for a
        // missing file.
        ASSERT_GT(error.size(), prefix.size()) << "cut at " << length;
    }
}
