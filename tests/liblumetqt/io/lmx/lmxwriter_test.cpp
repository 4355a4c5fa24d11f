/*
 * Tests the LMX archive writer from end to end. Each experiment is written through
 * openArchiveForWriting and writeReaderExperimentArchive into a temporary file, which
 * WrittenArchive reopens with LmxArchiveReader so the tests can check entry names, order and
 * bytes. The golden test compares whole XML forms. Other tests check that reals use a point under
 * a decimal-comma locale, that every chip and chamber gets its forms, and that experiment names
 * are cleaned before they become entry names. Refusals and short writes must raise
 * Utils::RuntimeError naming their cause, and the last test captures standard output to find the
 * writer's timing line.
 */
#include "liblumetqt/io/lmx/archivewriter.h"
#include "liblumetqt/io/lmx/chamberforms.h"
#include "liblumetqt/io/lmx/experimentforms.h"
#include "liblumetqt/io/lmx/lmxarchivereader.h"
#include "liblumetqt/readerexperiment/experiment.h"
#include "libutils/log.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"
#include "support/decimalcommalocale.h"
#include "support/readerexperimentfixtures.h"
#include "support/streamcapture.h"
#include "support/tempfolder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <regex>

namespace IO = Korvan::LibLumetQt::IO;
namespace Reader = Korvan::LibLumetQt::ReaderExperiment;
namespace Utils = Korvan::LibUtils;
using Korvan::TestSupport::readerChamberResults;
using Korvan::TestSupport::readerExperiment;
using Korvan::TestSupport::TempFolder;

namespace {

// Passed as the first argument of every experiment built here; the golden experiment form shows it
// written as ChipType "lumbra".
constexpr std::int32_t lumbra = 0;

// Writes the experiment into a file and opens it again for reading.
class WrittenArchive
{
public:
    // All the work happens in the constructor, so a throw from the writer leaves no object and
    // goes straight to the caller, which is what writeFailure relies on.
    explicit WrittenArchive(const Reader::Experiment& experiment)
    {
        QFile file(QString::fromStdString(path().string()));
        // A file that cannot be created throws std::runtime_error, which is not a
        // Utils::RuntimeError, so writeFailure lets it through and the test errors out instead of
        // reading it as a refusal.
        if (!file.open(QIODevice::ReadWrite))
            throw std::runtime_error("cannot create the archive file");
        auto writer = IO::openArchiveForWriting(experiment, &file);
        IO::writeReaderExperimentArchive(*writer);
        // The writer is released while the file is still open, and the check after it requires
        // that releasing it does not close the device.
        writer.reset();
        EXPECT_TRUE(file.isOpen()) << "the zip must leave the device open";
        file.close();
        // Opened again by path only after close(), so the reader works on the finished file rather
        // than on the device the writer used.
        m_reader = std::make_unique<IO::LmxArchiveReader>(QString::fromStdString(path().string()));
    }

    std::filesystem::path path() const { return m_folder.file("template.lmx"); }
    const IO::LmxArchiveReader& reader() const { return *m_reader; }
    const std::vector<std::wstring>& names() const { return m_reader->entryNames(); }
    // Raw bytes of the entry; the golden test compares them as UTF-8 text.
    std::string text(const std::wstring& name) const { return m_reader->readBytes(name); }
    std::size_t position(const std::wstring& name) const
    {
        // Index of the first entry with this name in archive order, or names().size() when there
        // is none, since std::find then returns the end.
        return static_cast<std::size_t>(std::find(names().begin(), names().end(), name) - names().begin());
    }

private:
    // Declared before m_reader, so the folder exists before the constructor body runs and the
    // reader is destroyed before the folder is.
    TempFolder m_folder;
    std::unique_ptr<IO::LmxArchiveReader> m_reader;
};

// Counts entry names ending with end; a name shorter than end never matches, and an empty end
// matches every name.
std::size_t countEnding(const std::vector<std::wstring>& names, const std::wstring& end)
{
    return static_cast<std::size_t>(std::count_if(names.begin(), names.end(), [&](const std::wstring& name) {
        return name.size() >= end.size() && name.compare(name.size() - end.size(), end.size(), end) == 0;
    }));
}

// Gives the writer's error message, or "written" when the archive was made; only
// Utils::RuntimeError is turned into text, and other exceptions reach the test.
std::string writeFailure(const Reader::Experiment& experiment)
{
    try {
        WrittenArchive archive(experiment);
    } catch (const Utils::RuntimeError& error) {
        return error.what();
    }
    return "written";
}

} // namespace

TEST(LmxWriter, FormsAreWrittenInTheirGoldenForm)
{
    // Channels 0 and 2; the expected forms show them as FluorophoreID and IlluminationID 1 and 3,
    // one more than the channel number.
    Reader::Experiment experiment = readerExperiment(lumbra, {0, 2});
    // The timestamp is expected back as " 2024-05-06 07:08", with a leading space.
    experiment.setDetails(L"EXP-1", L"2024-05-06 07:08", L"", L"Mix A", L"", false, L"", L"");
    // The ampersand must come out escaped as &amp; inside the Comments attribute.
    experiment.setComments(L"first & best");
    experiment.setSoftwareBlock({Utils::KorvanVersion(2, 1, 0, 7), L"Reader SW", L"SN-1", L"6.75", L""});
    // Only channel 2 changes; channel 0 keeps the exposure time of 100 that the expected
    // ScanningForm shows from the fixture.
    experiment.setChannelExposureTime(2, 250);
    // Chamber index 1 on chip 0 becomes folder B1_S2 with ChamberPositionNo 2. The 3 is written as
    // SampleType S, and 0.1 is written with 17 significant digits, 0.10000000000000001, so it
    // reads back exactly.
    experiment.setChamberChannelData({0, 0, 1}, 2, {3, 0.1, 4.0});
    experiment.setChamberContext({0, 0, 1}, L"ctrl");
    // A disabled chamber still gets both of its forms, with IsEnabled 0.
    experiment.setChamberEnabled({0, 0, 1}, false);
    // Built without the fixture, with focus 1234, to see the focus written with three significant
    // digits as 1.23e+03 and to see the Timestamp "--" of details that were never set.
    Reader::Experiment zoomed(lumbra, {{0, Reader::Channel{L"FAM", L"t", true}}}, 1234.0F);
    // Every chip needs an ID, because writing refuses a chip without one (see
    // RefusalsNameTheirCause).
    for (std::uint64_t chip = 0; chip < Reader::chipsPerHolder; ++chip)
        zoomed.setChipId(0, chip, L"C" + std::to_wstring(chip));

    const WrittenArchive archive(experiment);
    EXPECT_EQ(archive.text(L"ExperimentDetails.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<ExperimentDetails xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
              "  <Version>2</Version>\n"
              "  <ExperimentID>EXP-1</ExperimentID>\n"
              "  <SerialNumber>SN-1</SerialNumber>\n"
              "  <ScannerResolution>6.75</ScannerResolution>\n"
              "  <SoftwareVersion>2.1.0.7</SoftwareVersion>\n"
              "  <SoftwareCommercialName>Reader SW</SoftwareCommercialName>\n"
              "  <Timestamp> 2024-05-06 07:08</Timestamp>\n"
              "  <MixName>Mix A</MixName>\n"
              "</ExperimentDetails>\n");
    EXPECT_EQ(archive.text(L"ExperimentForm.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<ExperimentForm xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "Version=\"2\" ChipType=\"lumbra\" Comments=\"first &amp; best\">\n"
              "  <Fluorophores>\n"
              "    <Fluorophore ColorName=\"Blue\" ColorID=\"#FF2f39c0\" Name=\"Fluo0\" FluorophoreID=\"1\" TargetID=\"Target0\"/>\n"
              "    <Fluorophore ColorName=\"Green\" ColorID=\"#FF188818\" Name=\"Fluo2\" FluorophoreID=\"3\" TargetID=\"Target2\"/>\n"
              "  </Fluorophores>\n"
              "</ExperimentForm>\n");
    EXPECT_EQ(archive.text(L"ScanningForm.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<ScanningForm xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "Version=\"2\" ZValue=\"1.5\">\n"
              "  <Channels>\n"
              "    <Channel IlluminationID=\"1\" ExposureTime=\"100\"/>\n"
              "    <Channel IlluminationID=\"3\" ExposureTime=\"250\"/>\n"
              "  </Channels>\n"
              "</ScanningForm>\n");
    EXPECT_EQ(archive.text(L"ChipID1\\ChipDetails.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<ChipDetails xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "Version=\"2\" ChipID=\"ChipID1\" ChipPositionNo=\"1\" HolderPositionNo=\"1\" ChipType=\"V3\" ChipHolderType=\"V3\"/>\n");
    EXPECT_EQ(archive.text(L"ChipID1\\B1_S2\\ChamberDetails.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<ChamberDetails xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "Version=\"2\" ChamberComment=\"ctrl\" SampleID=\"S2\" ChamberID=\"B1\" TimeStamp=\"\" ChamberPositionNo=\"2\" "
              "IsEnabled=\"0\"/>\n");
    EXPECT_EQ(archive.text(L"ChipID1\\B1_S2\\ChamberForm.xml"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<ChamberForm xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "Version=\"2\" ChamberComment=\"ctrl\" SampleID=\"S2\">\n"
              "  <Fluorophores>\n"
              "    <Fluorophore FluorophoreID=\"1\" SampleType=\"U\" StandardConcentration=\"100\" DilutionFactor=\"1\"/>\n"
              "    <Fluorophore FluorophoreID=\"3\" SampleType=\"S\" StandardConcentration=\"0.10000000000000001\" DilutionFactor=\"4\"/>\n"
              "  </Fluorophores>\n"
              "</ChamberForm>\n");

    const WrittenArchive zoomedArchive(zoomed);
    EXPECT_NE(zoomedArchive.text(L"ScanningForm.xml").find("ZValue=\"1.23e+03\""), std::string::npos);
    EXPECT_NE(zoomedArchive.text(L"ExperimentDetails.xml").find("<Timestamp>--</Timestamp>"), std::string::npos);
}

TEST(LmxWriter, RealsAreWrittenAndReadBackWithAPointUnderADecimalCommaLocale)
{
    // The reals are written and read under a locale whose decimal separator is a comma; when it
    // cannot be installed, the test ends early.
    Korvan::TestSupport::DecimalCommaLocale comma;
    if (!comma.installed())
        return; // reported by the locale guard
    struct Case
    {
        double concentration;
        double dilution;
        float focus;
        std::string concentrationText;
        std::string dilutionText;
        std::string focusText;
        double focusRead;
    };
    // Each value is tried once as concentration and once as dilution. The focus keeps three
    // significant digits, so 0.5 stays 0.5 while 1234.5 is written 1.23e+03 and reads back as
    // 1230.
    const Case cases[] = {
        {0.1, 1234.5, 0.5F, "0.10000000000000001", "1234.5", "0.5", 0.5},
        {1234.5, 0.1, 1234.5F, "1234.5", "0.10000000000000001", "1.23e+03", 1230.0},
    };
    for (const auto& c : cases) {
        // The dilution text tells the two cases apart in failure output.
        SCOPED_TRACE(c.dilutionText);
        Reader::Experiment experiment(lumbra, {{0, Reader::Channel{L"FAM", L"t", true}}}, c.focus);
        for (std::uint64_t chip = 0; chip < Reader::chipsPerHolder; ++chip)
            experiment.setChipId(0, chip, L"C" + std::to_wstring(chip));
        // The 3 gives SampleType S, as in the golden test, which marks the one chamber form this
        // test inspects.
        experiment.setChamberChannelData({0, 0, 0}, 0, {3, c.concentration, c.dilution});
        const WrittenArchive archive(experiment);

        std::string form;
        // Every entry is read and tested; if several forms matched, the last one in archive order
        // would be kept.
        for (const auto& name : archive.names()) {
            const std::string text = archive.text(name);
            if (name.ends_with(L"ChamberForm.xml") && text.find("SampleType=\"S\"") != std::string::npos)
                form = text;
        }
        EXPECT_NE(form.find("StandardConcentration=\"" + c.concentrationText + "\" DilutionFactor=\"" + c.dilutionText + "\""),
                  std::string::npos)
            << form;
        // The doubles must come back exactly, so neither the writing nor the reading may depend on
        // the comma locale.
        const auto channels = IO::readChamberFormChannels(Utils::fromUtf8(form));
        ASSERT_EQ(channels.count(0), 1u);
        EXPECT_EQ(channels.at(0).referenceConcentration, c.concentration);
        EXPECT_EQ(channels.at(0).dilutionFactor, c.dilution);

        const std::string scanning = archive.text(L"ScanningForm.xml");
        EXPECT_NE(scanning.find("ZValue=\"" + c.focusText + "\""), std::string::npos) << scanning;
        // Compared with the rounded value, since the written text keeps only three significant
        // digits.
        EXPECT_EQ(IO::readScanningForm(Utils::fromUtf8(scanning)).focus, c.focusRead);
    }
}

TEST(LmxWriter, EveryChipAndChamberGetsItsFormsWhateverItsFlags)
{
    // Three channels, so each chamber with results gets three images; the counts below expect
    // three chip folders holding twelve chambers in all from the fixture.
    Reader::Experiment experiment = readerExperiment(lumbra, {0, 2, 4});
    // A disabled chamber, an empty sample name and a chamber with results must each still get
    // ChamberDetails.xml and ChamberForm.xml.
    experiment.setChamberEnabled({0, 1, 2}, false);
    // The empty sample name gives the folder B1_Sample_2 instead of B1_S2, as checked below.
    experiment.setChamberSampleName({0, 0, 1}, L"");
    experiment.setChamberResults({0, 0, 0}, readerChamberResults({0, 2, 4}));
    experiment.setCompensationFile(Utils::TextPair(L"spill.lmm", L"{}"));
    experiment.setPlotSettingsFile(Utils::TextPair(L"plots.lmp", L"{\"x\": \"\u00e9\"}"));
    // A default-constructed regulatory block is enough for RegulatoryData.json to be written.
    experiment.regulatoryData().emplace();

    const WrittenArchive archive(experiment);
    const auto& names = archive.names();
    EXPECT_EQ(countEnding(names, L"\\ChipDetails.xml"), 3U);
    EXPECT_EQ(countEnding(names, L"\\ChamberDetails.xml"), 12U);
    EXPECT_EQ(countEnding(names, L"\\ChamberForm.xml"), 12U);
    EXPECT_EQ(countEnding(names, L"AnalysisResults.json"), 1U);
    // No raw image files were set, so no .tif entry may appear.
    EXPECT_EQ(countEnding(names, L".tif"), 0U);
    // The top-level entries come first and in this order: the three experiment forms, then the
    // compensation and plot settings files under their own names, then RegulatoryData.json, and
    // only then the first chip folder.
    EXPECT_EQ((std::vector<std::wstring>(names.begin(), names.begin() + 6)),
              (std::vector<std::wstring>{L"ExperimentDetails.xml", L"ExperimentForm.xml", L"ScanningForm.xml", L"spill.lmm",
                                         L"plots.lmp", L"RegulatoryData.json"}));
    EXPECT_EQ(names[6], L"ChipID1\\ChipDetails.xml");
    // The plot settings text is stored as UTF-8, so é becomes the two bytes C3 A9.
    EXPECT_EQ(archive.text(L"plots.lmp"), "{\"x\": \"\xc3\xa9\"}");

    EXPECT_TRUE(archive.reader().holds(L"ChipID1\\B1_Sample_2\\ChamberForm.xml"));
    // There is one image per channel, numbered from the channel plus one, so channels 0, 2 and 4
    // give images 1, 3 and 5.
    for (const int n : {1, 3, 5})
        EXPECT_TRUE(archive.reader().holds(L"ChipID1\\A1_S1\\ChipID1_A1_S1_" + std::to_wstring(n) + L".png")) << n;
    EXPECT_EQ(countEnding(names, L".png"), 3U);
    EXPECT_EQ(archive.text(L"ChipID1\\A1_S1\\AnalysisResults.json"), experiment.chamberResults({0, 0, 0})->analysisResultsJson);
}

TEST(LmxWriter, RawImageFilesAreWrittenOnlyWhenOnePerImage)
{
    // Chamber {0,0,0} gets one raw file per image, while chamber {0,0,1} gets one raw file for two
    // images. Only the first chamber has .tif entries, and both keep their two .png images.
    Reader::Experiment experiment = readerExperiment(lumbra, {0, 2});
    auto results = readerChamberResults({0, 2});
    results.rawImageFiles = {"raw-0", "raw-2"};
    experiment.setChamberResults({0, 0, 0}, results);
    results.rawImageFiles.pop_back();
    experiment.setChamberResults({0, 0, 1}, results);

    const WrittenArchive archive(experiment);
    // raw-2 belongs to channel 2, so its file name ends in 3.
    EXPECT_EQ(archive.text(L"ChipID1\\A1_S1\\ChipID1_A1_S1_3.tif"), "raw-2");
    EXPECT_EQ(countEnding(archive.names(), L".tif"), 2U);
    EXPECT_EQ(countEnding(archive.names(), L".png"), 4U);
}

// Names from the experiment become entry names only through the cleaning helper; the forms keep
// the texts.
TEST(LmxWriter, ChipIdsSampleAndFileNamesCannotLeaveTheirFolder)
{
    // The chip ID, sample name and side file name all hold separators and dot steps.
    Reader::Experiment experiment = readerExperiment(lumbra, {0});
    experiment.setChipId(0, 0, L"..\\..\\up");
    experiment.setChamberSampleName({0, 0, 0}, L"a/b:c");
    experiment.setAnalysisSettingsFile(Utils::TextPair(L"../../evil.lma", L"{}"));
    const WrittenArchive archive(experiment);
    EXPECT_TRUE(archive.reader().holds(L"_.._up\\A1_a_b_c\\ChamberForm.xml"));
    EXPECT_TRUE(archive.reader().holds(L"_.._evil.lma"));
    EXPECT_NE(archive.text(L"_.._up\\ChipDetails.xml").find("ChipID=\"..\\..\\up\""), std::string::npos);
    EXPECT_NE(archive.text(L"_.._up\\A1_a_b_c\\ChamberForm.xml").find("SampleID=\"a/b:c\""), std::string::npos);
    // Every entry is checked, not only the ones named above, for a parent step followed by a
    // separator.
    for (const auto& name : archive.names())
        EXPECT_EQ(name.find(L"..\\"), std::wstring::npos) << Utils::toUtf8Lossy(name);
}

TEST(LmxWriter, RefusalsNameTheirCause)
{
    // Each case spoils a valid fixture experiment in one way and gives a piece of text the refusal
    // message must contain.
    struct Case
    {
        const char* what;
        std::function<void(Reader::Experiment&)> arrange;
        std::string message;
    };
    const std::vector<Case> cases{
        {"two images for three channels",
         [](Reader::Experiment& e) {
             // Three channels with only two images makes the image count differ from the channel
             // count.
             auto results = readerChamberResults({0, 2, 4});
             results.images.pop_back();
             e.setChamberResults({0, 1, 0}, results);
         },
         "unexpected number of images"},
        {"empty chip ID", [](Reader::Experiment& e) { e.setChipId(0, 2, L""); }, "it has no chip ID"},
        {"sample name of dots", [](Reader::Experiment& e) { e.setChamberSampleName({0, 0, 0}, L".."); }, "the sample '..'"},
        {"side file without name", [](Reader::Experiment& e) { e.setCompensationFile(Utils::TextPair(L" ", L"{}")); },
         "the settings file ' '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reader::Experiment experiment = readerExperiment(lumbra, {0, 2, 4});
        c.arrange(experiment);
        // The second writeFailure call is only evaluated when the check fails, to show the message
        // that was actually given.
        EXPECT_NE(writeFailure(experiment).find(c.message), std::string::npos) << writeFailure(experiment);
    }
}

// A device that takes only so many bytes, as a full disk does.
class ShortDevice : public QIODevice
{
public:
    // Opened on construction, because QIODevice refuses writes to a closed device; room is how
    // many bytes all writes together may take.
    explicit ShortDevice(qint64 room) : m_room(room) { open(QIODevice::ReadWrite); }

protected:
    // Reads always fail with -1.
    qint64 readData(char*, qint64) override { return -1; }
    // A write larger than the room left fails whole and leaves the room unchanged, so later
    // smaller writes can still succeed.
    qint64 writeData(const char*, qint64 size) override
    {
        if (size > m_room)
            return -1;
        m_room -= size;
        return size;
    }

private:
    qint64 m_room;
};

TEST(LmxWriter, AnEntryThatCannotBeWrittenWholeFailsWithItsName)
{
    const Reader::Experiment experiment = readerExperiment(lumbra, {0});
    // Both the tiny room and the larger one must run out at some entry, and either way the message
    // must start with "unable to write ".
    for (const qint64 room : {qint64(10), qint64(3000)}) {
        ShortDevice device(room);
        try {
            auto writer = IO::openArchiveForWriting(experiment, &device);
            IO::writeReaderExperimentArchive(*writer);
            ADD_FAILURE() << "written into " << room << " bytes";
        } catch (const Utils::RuntimeError& error) {
            // rfind from position 0 can match only at the start, so this is a prefix check.
            EXPECT_EQ(error.message().rfind(L"unable to write ", 0), 0U) << error.what();
        }
    }
}

TEST(LmxWriter, LogsTheTimeTaken)
{
    // Standard output is captured while console logging is on, and the sinks are removed before
    // the captured text is read.
    Korvan::TestSupport::StreamCapture out(std::cout);
    Utils::initConsoleLogging();
    { const WrittenArchive archive(readerExperiment(lumbra, {0})); }
    Utils::removeLogSinks();
    // The timing line must give the seconds with exactly six decimals.
    EXPECT_TRUE(std::regex_search(out.text(), std::regex(R"(\[trace\] - ziping done in \d+\.\d{6}s)"))) << out.text();
}
