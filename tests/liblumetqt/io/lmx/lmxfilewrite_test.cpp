/*
 * Tests that saving an experiment as an LMX template replaces the target file and leaves nothing
 * else in its folder. Each case runs twice: once in a research mode and once in a regulated mode,
 * chosen by the suite parameter. A test first fills the target with old text and builds an
 * experiment from fixtures. It then calls LmxFileWrite::write and runs SaveServices' deferred
 * deletes before looking at the folder. In regulated mode the fake file service must record the
 * identifier and the checksum of the committed file; in research mode it must see no call at all.
 */
#include "liblumetqt/io/filechecksum.h"
#include "liblumetqt/io/lmx/lmxarchivereader.h"
#include "liblumetqt/io/lmx/lmxfilewrite.h"
#include "liblumetqt/readerexperiment/experiment.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"
#include "support/fakefileservice.h"
#include "support/readerexperimentfixtures.h"
#include "support/saveservices.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace IO = Korvan::LibLumetQt::IO;
namespace Utils = Korvan::LibUtils;
namespace fs = std::filesystem;
using Korvan::TestSupport::FakeFileService;
using Korvan::TestSupport::readerChamberResults;
using Korvan::TestSupport::readerExperiment;
using Korvan::TestSupport::readFile;
using Korvan::TestSupport::SaveServices;
using Korvan::TestSupport::TempFolder;

namespace {

// Converts through the narrow string form, which is what the IO API takes as a QString.
QString qpath(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// The names are sorted, so the comparison with an expected list does not depend on directory
// iteration order.
std::vector<std::string> folderContent(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The parameter is true for the regulated mode; it is passed to SaveServices together with the
// fake file service.
class LmxTemplateSave : public ::testing::TestWithParam<bool>
{
protected:
    LmxTemplateSave()
        : services(GetParam(), &files)
    {
    }

    // Members are built in declaration order: files exists before services takes its address, and
    // folder exists before target asks it for a path.
    FakeFileService files;
    SaveServices services;
    TempFolder folder;
    fs::path target = folder.file("template.lmx");
};

// Names each instance after its parameter: false gives Research and true gives Regulated.
INSTANTIATE_TEST_SUITE_P(Modes, LmxTemplateSave, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Regulated" : "Research"; });

} // namespace

TEST_P(LmxTemplateSave, TheTargetAppearsOnlyCompleteAndNothingIsLeftBeside)
{
    Korvan::TestSupport::writeFile(target, "an older template");
    auto experiment = readerExperiment(0, {0, 2});
    experiment.setChamberResults({0, 0, 0}, readerChamberResults({0, 2}));
    IO::LmxFileWrite::write(experiment, qpath(target));
    // Deferred deletes run before the folder is listed, so any file the save scheduled for removal
    // is already gone.
    SaveServices::runDeferredDeletes();

    EXPECT_EQ(folderContent(folder.path()), std::vector<std::string>{"template.lmx"});
    const IO::LmxArchiveReader archive(qpath(target));
    EXPECT_TRUE(archive.holds(L"ChipID1\\A1_S1\\ChipID1_A1_S1_3.png"));
    const std::string details = archive.readBytes(L"ExperimentDetails.xml");
    if (GetParam()) {
        EXPECT_EQ(experiment.regulatoryUid(), L"uid-1");
        EXPECT_NE(details.find("<RegulatoryUid>uid-1</RegulatoryUid>"), std::string::npos) << details;
        // Exactly one registration is expected, pairing the assigned identifier with a checksum.
        const auto registered = files.registrations();
        ASSERT_EQ(registered.size(), 1U);
        EXPECT_EQ(registered.front().first, L"uid-1");
        // The registered checksum is the MD5 of the file that was committed.
        EXPECT_EQ(registered.front().second, IO::fileChecksum(target.wstring()).value_or(L"none"));
    } else {
        // In research mode no identifier is assigned, the details carry no RegulatoryUid element,
        // and the file service is never called.
        EXPECT_EQ(experiment.regulatoryUid(), L"");
        EXPECT_EQ(details.find("RegulatoryUid"), std::string::npos);
        EXPECT_TRUE(files.calls().empty());
    }
}

TEST_P(LmxTemplateSave, AFailedWriteLeavesTheOldTargetAndNoTemporaryFile)
{
    Korvan::TestSupport::writeFile(target, "an older template");
    auto experiment = readerExperiment(0, {0, 2});
    auto results = readerChamberResults({0, 2});
    // Removing the last image leaves the chamber one image short, which makes the write throw
    // before it replaces anything.
    results.images.pop_back();
    experiment.setChamberResults({0, 0, 3}, results);
    try {
        IO::LmxFileWrite::write(experiment, qpath(target));
        // Reached only if write returned without throwing.
        ADD_FAILURE() << "saved";
    } catch (const Utils::RuntimeError& error) {
        EXPECT_EQ(error.message(), L"unexpected number of images: " + Utils::fromUtf8(target.string()));
    }
    SaveServices::runDeferredDeletes();
    // The old bytes must survive the failed write.
    EXPECT_EQ(readFile(target), "an older template");
    EXPECT_EQ(folderContent(folder.path()), std::vector<std::string>{"template.lmx"});
    EXPECT_TRUE(files.registrations().empty());
}
