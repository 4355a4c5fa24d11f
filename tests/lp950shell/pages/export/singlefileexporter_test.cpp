/*
 * Exercises the single-file exporter through the IO menu fixture. It covers default file names,
 * the reader template experiment made by buildTemplateExperiment, the side files that template
 * carries, refusals of bad input, and a saved template read back through the archive import.
 * SideFiles loads a run, sometimes edits its chambers first, and passes m_dataSet with the
 * exporter to buildTemplateExperiment. errorOf turns a thrown RuntimeError into its message so
 * refusals are compared as text. RegulatedTemplate builds the fixture with true and checks the
 * audit state of the template.
 */
#include "lp950shell/home/iomenufixture.h"

#include "liblumetqt/io/lmx/lmximport.h"
#include "liblumetqt/readerexperiment/experiment.h"

#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include "support/datasetfixtures.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>

using namespace Korvan;
using TestSupport::IoMenuFixture;
using TestSupport::ScriptedDialogs;
namespace Reader = LibLumetQt::ReaderExperiment;

namespace {

class SideFiles : public IoMenuFixture
{
protected:
    // A const reference into m_processor. Every test reads names and texts through it, and saves
    // through it too, after load() has put a run into m_dataSet.
    const Gui::SingleFileExporter& exporter() const { return m_processor->fileExporter(); }

    // The run with its second chamber renamed to an id no reader position has, and its first
    // chamber set up as a standard in channel 2.
    void loadTemplateRun(bool records = false)
    {
        // The records flag goes straight to TestSupport::ioMenuRun.
        auto loaded = TestSupport::ioMenuRun(records);
        auto& first = loaded.experiment.chamber(LibLumet::Index(0));
        first.sampleName = L"Standard";
        first.setContext(L"ctrl");
        // Channels 2 and 4 differ in their first field (3 against 1). The template test expects
        // channel 2's triple back unchanged, but channel 4's 7.0 comes back as nullopt.
        first.channelData.at(2) = LibLumetQt::Data::ChamberChannelData{3, 12.5, 2.0};
        first.channelData.at(4) = LibLumetQt::Data::ChamberChannelData{1, 7.0, 4.0};
        // The template test expects only {0, 0, 0} to be enabled, so this chamber, with its
        // unplaceable id, is left out of the reader layout.
        loaded.experiment.chamber(LibLumet::Index(1)).chamberId = L"Q?";
        // The run is moved into the fixture and must not be used after this line.
        load(std::move(loaded));
    }

    // Gathers the names of the four optional side files in a fixed order: analysis settings,
    // compensation, image analysis config, plot settings. Absent ones are skipped, so without a
    // compensation the result is "Run 7.lma", "config.yaml", "Run 7.lmp".
    static std::vector<std::wstring> sideFileNames(const Reader::Experiment& reader)
    {
        std::vector<std::wstring> names;
        for (const auto* file : {&reader.analysisSettingsFile(), &reader.compensationFile(), &reader.imageAnalysisConfigFile(),
                                 &reader.plotSettingsFile()}) {
            if (file->has_value())
                names.push_back((*file)->name);
        }
        return names;
    }
};

// Only LibUtils::RuntimeError is caught; any other exception still fails the test. When nothing
// throws, "no error" is returned, so a missing refusal shows up as a readable mismatch rather than
// an empty string.
std::wstring errorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const LibUtils::RuntimeError& error) {
        return error.message();
    }
    return L"no error";
}

} // namespace

TEST_F(SideFiles, DefaultNamesFollowTheExperimentAndTheCompensation)
{
    loadRun();
    // Each default name is the experiment name "Run 7" plus the format's extension.
    EXPECT_EQ(exporter().defaultLmaFileName(), QStringLiteral("Run 7.lma"));
    EXPECT_EQ(exporter().defaultLmpFileName(), QStringLiteral("Run 7.lmp"));
    EXPECT_EQ(exporter().defaultLmxFileName(), QStringLiteral("Run 7.lmx"));
    EXPECT_EQ(exporter().defaultPdfFileName(), QStringLiteral("Run 7.pdf"));
    EXPECT_EQ(exporter().imageAnalysisConfigFileName(), QStringLiteral("config.yaml"));

    struct Case
    {
        std::wstring compensation;
        QString proposed;
    };
    // A name that came from a file never proposes a path outside the chosen folder.
    for (const auto& c : {Case{L"", "compensation.lmm"}, Case{L"matrixA", "matrixA.lmm"}, Case{L"matrixA.lmm", "matrixA.lmm"},
                          Case{L"matrixA.LMM", "matrixA.LMM.lmm"}, Case{L"../up", ".._up.lmm"}}) {
        SCOPED_TRACE(c.proposed.toStdString());
        // Traced cases: an empty name falls back to "compensation.lmm"; "matrixA" gains ".lmm";
        // "matrixA.lmm" is kept; "matrixA.LMM" gains a second ".lmm", so the extension match is
        // case-sensitive; in "../up" the slash becomes an underscore, giving ".._up.lmm".
        m_dataSet.setCompensationName(c.compensation);
        EXPECT_EQ(exporter().defaultLmmFileName(), c.proposed);
    }
}

TEST_F(SideFiles, TheTemplateCarriesTheSetUpOfTheChambersThatHaveAReaderPosition)
{
    loadTemplateRun();
    // Here the id is kept with its ".lmx" extension; an empty id falls back to the experiment
    // name, as a later test shows.
    const Reader::Experiment reader = buildTemplateExperiment(m_dataSet, L"MyTemplate.lmx", exporter());

    EXPECT_EQ(reader.experimentId(), L"MyTemplate.lmx");
    EXPECT_EQ(reader.zValue(), 1.5F);
    EXPECT_EQ(reader.exposureTime(2), 200U);
    EXPECT_EQ(reader.enabledChannelIds(), (std::vector<std::uint64_t>{0, 2, 4}));
    EXPECT_EQ(reader.holderCount(), 1U);
    // A single holder whose chips are numbered from 0 but named from 1: ChipID1 to ChipID3.
    for (std::uint64_t chip = 0; chip < 3; ++chip)
        EXPECT_EQ(reader.chipId(0, chip), L"ChipID" + std::to_wstring(chip + 1));

    // Only enabled chambers are collected, so the chamber renamed "Q?" must be absent from the
    // result.
    std::vector<Reader::FullChamberCoord> enabled;
    for (const auto& coord : reader.allChamberCoords()) {
        if (reader.isChamberEnabled(coord))
            enabled.push_back(coord);
    }
    ASSERT_EQ(enabled, (std::vector<Reader::FullChamberCoord>{{0, 0, 0}}));
    const auto& chamber = reader.chamber({0, 0, 0});
    EXPECT_EQ(chamber.sampleName, L"Standard");
    EXPECT_EQ(chamber.context, L"ctrl");
    EXPECT_EQ(reader.chamberChannelData({0, 0, 0}, 2), (LibLumetQt::Data::ChamberChannelData{3, 12.5, 2.0}));
    // Only a standard keeps its reference concentration.
    EXPECT_EQ(reader.chamberChannelData({0, 0, 0}, 4), (LibLumetQt::Data::ChamberChannelData{1, std::nullopt, 4.0}));

    // No compensation is set, so only three side files exist, in sideFileNames' fixed order.
    EXPECT_EQ(sideFileNames(reader), (std::vector<std::wstring>{L"Run 7.lma", L"config.yaml", L"Run 7.lmp"}));
    // Each side file holds the exporter's UTF-8 text widened with fromUtf8, so the template and a
    // separate export agree byte for byte.
    EXPECT_EQ(reader.analysisSettingsFile()->text, LibUtils::fromUtf8(exporter().analysisSettingsText()));
    EXPECT_EQ(reader.plotSettingsFile()->text, LibUtils::fromUtf8(exporter().plotSettingsText()));
    EXPECT_EQ(reader.imageAnalysisConfigFile()->text, LibUtils::fromUtf8(exporter().imageAnalysisConfigText()));
}

TEST_F(SideFiles, ANamedOrRealCompensationIsTheFourthSideFile)
{
    loadTemplateRun();
    m_dataSet.setCompensationName(L"matrixA");
    // With the name "matrixA" the compensation file appears second, named "matrixA.lmm", and
    // carries the exporter's compensation text.
    auto named = buildTemplateExperiment(m_dataSet, L"t.lmx", exporter());
    EXPECT_EQ(sideFileNames(named), (std::vector<std::wstring>{L"Run 7.lma", L"matrixA.lmm", L"config.yaml", L"Run 7.lmp"}));
    EXPECT_EQ(named.compensationFile()->text, LibUtils::fromUtf8(exporter().compensationText()));

    // A compensation with an empty name still yields a side file, under the same
    // "compensation.lmm" fallback seen in the default-name cases.
    m_dataSet.setCompensation({L"", LibLumet::Compensation(std::vector<double>{1, 0.1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0})});
    auto unnamed = buildTemplateExperiment(m_dataSet, L"t.lmx", exporter());
    EXPECT_EQ(sideFileNames(unnamed), (std::vector<std::wstring>{L"Run 7.lma", L"compensation.lmm", L"config.yaml", L"Run 7.lmp"}));
}

TEST_F(SideFiles, EveryHolderTheChambersNameGetsTheStandardChipIds)
{
    auto loaded = TestSupport::ioMenuRun(false);
    // A holder position of 3 on the first chamber raises the holder count to 3.
    loaded.experiment.chamber(LibLumet::Index(0)).infos.holderPosition = 3;
    loaded.experiment.chamber(LibLumet::Index(1)).chamberId = L"A5";
    // The real chip id is ignored: every holder is still expected to carry ChipID1 to ChipID3.
    loaded.experiment.chamber(LibLumet::Index(1)).chipId = L"REAL-CHIP";
    load(std::move(loaded));
    // An empty template id falls back to the experiment name "Run 7".
    const auto reader = buildTemplateExperiment(m_dataSet, L"", exporter());
    EXPECT_EQ(reader.experimentId(), L"Run 7");
    ASSERT_EQ(reader.holderCount(), 3U);
    for (std::uint64_t holder = 0; holder < 3; ++holder) {
        for (std::uint64_t chip = 0; chip < 3; ++chip)
            EXPECT_EQ(reader.chipId(holder, chip), L"ChipID" + std::to_wstring(chip + 1));
    }
    // A5 of a chip of four chambers lies in the second holder.
    EXPECT_TRUE(reader.isChamberEnabled({1, 1, 0}));
}

TEST_F(SideFiles, AFocusThatNoFloatHoldsStopsTheTemplateWithAMessage)
{
    loadTemplateRun();
    // Each value must be refused with a message that starts "The focus value ". The values are
    // 2^24 + 1, NaN, and 1e300, which is beyond float range.
    for (const double focus : {16777217.0, std::numeric_limits<double>::quiet_NaN(), 1e300}) {
        SCOPED_TRACE(focus);
        m_dataSet.experiment().channelValues().focus = focus;
        const std::wstring error = errorOf([&] { buildTemplateExperiment(m_dataSet, L"t.lmx", exporter()); });
        // Only the prefix is checked; the full message is printed when the check fails.
        EXPECT_TRUE(error.starts_with(L"The focus value ")) << LibUtils::toUtf8(error);
    }
    // A value just above 2^24 is accepted and stored as 16777216.0F, unlike 16777217.0 above.
    m_dataSet.experiment().channelValues().focus = 16777216.0004;
    EXPECT_EQ(buildTemplateExperiment(m_dataSet, L"t.lmx", exporter()).zValue(), 16777216.0F);
}

TEST_F(SideFiles, AnEmptyExperimentMakesNoTemplate)
{
    // No chambers at all, with channels 0, 2 and 4.
    load(TestSupport::patternRun({}, {0, 2, 4}, {}));
    EXPECT_EQ(errorOf([&] { exporter().saveTemplateFile(path("empty.lmx")); }),
              L"Unable to create a template file from an empty experiment");
    // The refusal happens before any file is created.
    EXPECT_FALSE(std::filesystem::exists(m_folder.file("empty.lmx")));
}

TEST_F(SideFiles, TheSavedTemplateReadsBackThroughTheArchiveImport)
{
    loadTemplateRun();
    m_dataSet.setCompensationName(L"matrixA");
    // The queued path answers the save dialog that ioLmxSave opens.
    m_dialogs.queueFile(path("MyTemplate.lmx"));
    m_processor->ioLmxSave();
    // A message count of 0 means the save raised no error; the last message is printed if one was
    // raised.
    ASSERT_EQ(messageCount(), 0U) << lastMessage().toStdString();

    const auto loaded = LibLumetQt::IO::loadLmxArchive(path("MyTemplate.lmx"));
    // On the way back the name loses its ".lmx", and the compensation name gains ".lmm".
    EXPECT_EQ(loaded.experiment.name, L"MyTemplate");
    EXPECT_EQ(loaded.experiment.channelIds(), (std::vector<std::uint64_t>{0, 2, 4}));
    EXPECT_EQ(loaded.compensation.name, L"matrixA.lmm");
    EXPECT_EQ(loaded.experiment.plotSets(), m_dataSet.plotSets());
}

class RegulatedTemplate : public IoMenuFixture
{
protected:
    // Passing true to IoMenuFixture gives a run whose template has regulatory data, as the test
    // below asserts.
    RegulatedTemplate()
        : IoMenuFixture(true)
    {
    }
};

TEST_F(RegulatedTemplate, TheTemplateStartsWithAnEmptyAuditTrail)
{
    auto loaded = TestSupport::ioMenuRun(true);
    load(std::move(loaded));
    // A template made from a recording run starts unsigned and still recording, with none of the
    // source run's audit entries.
    const auto reader = buildTemplateExperiment(m_dataSet, L"MyTemplate.lmx", m_processor->fileExporter());
    ASSERT_TRUE(reader.regulatoryData().has_value());
    EXPECT_TRUE(reader.auditTrail().empty());
    EXPECT_FALSE(reader.isSigned());
    EXPECT_TRUE(reader.isRecording());
}

// The analysis settings format has no form for an infinite or undefined number: saving refuses
// it with a message, and the file already there stays as it was.
TEST_F(SideFiles, AnAnalysisSettingsFileIsNotWrittenOverWithANumberThatIsNotFinite)
{
    loadTemplateRun();
    namespace PostProcessors = LibLumetQt::PostProcessors;
    PostProcessors::Target<PostProcessors::CnvAdditionalData> target;
    target.reference = LibLumetQt::Population::Index(1);
    // The infinite cn_ref is the non-finite number that the analysis settings text cannot hold.
    target.cn_ref = std::numeric_limits<double>::infinity();
    target.color = QColor(Qt::red);
    target.target = LibLumetQt::Population::Index(0);
    m_dataSet.experiment().setPostProcessor(PostProcessors::Cnv{false, {target}});
    // Pre-existing content that the refused save must leave untouched.
    TestSupport::writeFile(m_folder.file("run.lma"), "earlier settings");

    // No value is passed as the second argument.
    const std::wstring error = errorOf([&] { exporter().saveAnalysisConfigFile(path("run.lma"), std::nullopt); });
    EXPECT_NE(error.find(L"not a finite number"), std::wstring::npos) << LibUtils::toUtf8(error);
    EXPECT_EQ(TestSupport::readFile(m_folder.file("run.lma")), "earlier settings");
}
