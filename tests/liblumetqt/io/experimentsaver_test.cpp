/*
 * Tests ExperimentSaver's save sequence in a real temporary folder, once in research mode and once
 * in regulated mode, where a fake file service hands out uids and takes checksums. A save writes
 * into a temporary file beside the target and runs the caller's writer on it. In regulated mode it
 * stores a new uid before the writer and registers the committed file's checksum afterwards.
 * SavedObject records every uid read and write, and the fixture captures the console log. The
 * cases cover failures and exceptions at each step, an unreplaceable target, a reused saver, many
 * saves at once, and SaveFile's handling of a name it did not create.
 */
#include "support/streamcapture.h"
#include "liblumetqt/io/experimentsaver.h"
#include "liblumetqt/io/filechecksum.h"
#include "liblumetqt/io/savefile.h"

#include "libelectronicrecords/regulatoryservices.h"
#include "libutils/future.h"
#include "libutils/log.h"

#include "support/fakefileservice.h"
#include "support/saveservices.h"
#include "support/tempfolder.h"

#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using Korvan::LibLumetQt::IO::ExperimentSaver;
using Korvan::LibLumetQt::IO::fileChecksum;
using Korvan::LibLumetQt::IO::SaveFile;
using Korvan::TestSupport::FakeFileService;
using Korvan::TestSupport::SaveServices;
using Korvan::TestSupport::TempFolder;
using Korvan::TestSupport::readFile;
using Korvan::TestSupport::writeFile;
namespace fs = std::filesystem;
namespace Records = Korvan::LibElectronicRecords;
using Failure = FakeFileService::Failure;

namespace {

QString qpath(const fs::path& path)
{
    return QString::fromStdWString(path.wstring());
}

std::expected<void, std::wstring> writeBytes(QIODevice* device, const std::string& bytes)
{
    // A write that stores fewer bytes than asked counts as a failure and is reported through the
    // expected value.
    if (device->write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        return std::unexpected(std::wstring(L"short write"));
    return {};
}

// The target's name, ".{", four lower-case hexadecimal digits and ".bak".
bool isTemporaryNameOf(const std::string& target, const std::string& name)
{
    // For run.lmr a match is run.lmr.{3fa0.bak, which is 17 characters: the 7 of the target, the 2
    // of the head mark, 4 lower-case hex digits and the 4 of .bak. Upper-case digits or any other
    // length fail.
    const std::string head = target + ".{";
    const std::string tail = ".bak";
    if (name.size() != head.size() + 4 + tail.size() || name.compare(0, head.size(), head) != 0 || !name.ends_with(tail))
        return false;
    return std::all_of(name.begin() + head.size(), name.end() - tail.size(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

std::wstring checksumOf(const fs::path& path)
{
    const auto checksum = fileChecksum(path.wstring());
    // A failing checksum becomes readable text, so comparing it with a registered checksum fails
    // and shows the reason instead of throwing.
    return checksum.has_value() ? *checksum : L"error: " + checksum.error();
}

// The thing being saved: a record uid with the calls made to read and set it.
struct SavedObject
{
    // Guards uid and events, which the saver's callbacks reach from whatever thread runs the save
    // while the test reads them.
    std::mutex mutex;
    std::wstring uid;
    std::vector<std::string> events;

    void note(std::string event)
    {
        std::lock_guard lock(mutex);
        events.push_back(std::move(event));
    }
    // Counts events that start with the prefix; rfind from position 0 can only match there.
    int count(const std::string& prefix)
    {
        std::lock_guard lock(mutex);
        int n = 0;
        for (const auto& e : events)
            n += e.rfind(prefix, 0) == 0;
        return n;
    }
    std::unique_ptr<ExperimentSaver> saver()
    {
        // Both callbacks capture this, so the object must outlive its saver. note takes and
        // releases the lock before each callback locks again, since std::mutex is not recursive
        // and holding it across both would deadlock.
        return std::make_unique<ExperimentSaver>(
            [this] {
                note("getUid");
                std::lock_guard lock(mutex);
                return uid;
            },
            [this](const std::wstring& newUid) {
                note("setUid " + std::string(newUid.begin(), newUid.end()));
                std::lock_guard lock(mutex);
                uid = newUid;
            });
    }
};

class ExperimentSaverTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // The services get the mode and the fixture's fake file service, so uid and checksum calls
        // land in files unless a case publishes another service.
        m_services = std::make_unique<SaveServices>(regulated(), &files);
        m_log = std::make_unique<Korvan::TestSupport::StreamCapture>(std::cout);
        Korvan::LibUtils::initConsoleLogging();
        // The old content is longer than anything a test writes, so a target rewritten in place
        // without truncation would keep a tail and fail the content checks.
        writeFile(target, "old content that is longer than the new one");
    }
    void TearDown() override
    {
        Korvan::LibUtils::removeLogSinks();
        m_log.reset();
        m_services.reset();
    }

    bool regulated() const { return GetParam(); }
    std::string log() const { return m_log->text(); }

    // Saves through a fresh saver and waits, as the file writers do.
    std::expected<void, std::wstring> save(const fs::path& path, ExperimentSaver::Writer writer)
    {
        // The saver lives only for this call. get() blocks until the whole save has finished or
        // failed, and an exception raised in any step comes out here.
        const auto saver = object.saver();
        return saver->saveFile(qpath(path), std::move(writer)).get();
    }

    // Whatever a save may have left in the folder besides the files a test made.
    std::vector<std::string> leftovers() const
    {
        std::vector<std::string> names;
        // Any name containing .{ counts, so temporary files are found whatever their digits; none
        // of the files the tests make on purpose contain it.
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            const std::string name = entry.path().filename().string();
            if (name.find(".{") != std::string::npos)
                names.push_back(name);
        }
        return names;
    }

    void expectOldTargetIntact() const
    {
        EXPECT_EQ(readFile(target), "old content that is longer than the new one");
        EXPECT_TRUE(leftovers().empty());
    }

    // Declared before target, so the folder exists when target is initialised from it.
    TempFolder folder;
    fs::path target = folder.file("run.lmr");
    FakeFileService files;
    SavedObject object;

private:
    std::unique_ptr<SaveServices> m_services;
    std::unique_ptr<Korvan::TestSupport::StreamCapture> m_log;
};

INSTANTIATE_TEST_SUITE_P(Modes, ExperimentSaverTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Regulated" : "Research"; });

} // namespace

TEST_P(ExperimentSaverTest, ReplacesTheTargetInOneStepThroughATemporaryFileBesideIt)
{
    // Filled inside the writer, while the temporary file is open and before commit, to capture the
    // folder as it stands mid-save.
    std::vector<std::string> duringWrite;
    std::string targetDuringWrite;
    const auto result = save(target, [&](QIODevice* device) {
        duringWrite = leftovers();
        targetDuringWrite = readFile(target);
        EXPECT_EQ(device->pos(), 0);
        EXPECT_TRUE(device->isReadable() && device->isWritable());
        return writeBytes(device, "new");
    });

    ASSERT_TRUE(result.has_value()) << std::string(result.error().begin(), result.error().end());
    ASSERT_EQ(duringWrite.size(), 1u);
    EXPECT_TRUE(isTemporaryNameOf("run.lmr", duringWrite.front())) << duringWrite.front();
    // The old file is never removed before the new one takes its place.
    EXPECT_EQ(targetDuringWrite, "old content that is longer than the new one");
    EXPECT_EQ(readFile(target), "new");
    EXPECT_TRUE(leftovers().empty());
    // A successful save must leave no error line in the captured log.
    EXPECT_EQ(log().find("[error]"), std::string::npos) << log();

    if (regulated()) {
        // The fake service's first uid, uid-1, is stored on the object and registered together
        // with the committed file's checksum.
        EXPECT_EQ(object.uid, L"uid-1");
        const auto registered = files.registrations();
        ASSERT_EQ(registered.size(), 1u);
        EXPECT_EQ(registered.front().first, L"uid-1");
        // What was registered at save time is what a later check of the committed file computes.
        EXPECT_EQ(registered.front().second, checksumOf(target));
    } else {
        EXPECT_TRUE(object.events.empty()) << "the research mode never reads or sets a uid";
        EXPECT_TRUE(files.calls().empty());
    }
}

TEST_P(ExperimentSaverTest, ANewUidIsStoredBeforeTheWriterRunsAndAnExistingOneIsReused)
{
    // The writer records its call and writes the uid it finds, so the file shows whether the uid
    // was stored before the writer ran.
    const auto writer = [&](QIODevice* device) {
        object.note("writer");
        std::lock_guard lock(object.mutex);
        return writeBytes(device, "uid=" + std::string(object.uid.begin(), object.uid.end()));
    };
    using Events = std::vector<std::string>;

    ASSERT_TRUE(save(target, writer).has_value());
    // In regulated mode the uid is read, a new one stored, the writer run and the uid read once
    // more; research mode only runs the writer.
    EXPECT_EQ(object.events, (regulated() ? Events{"getUid", "setUid uid-1", "writer", "getUid"} : Events{"writer"}));
    EXPECT_EQ(readFile(target), regulated() ? "uid=uid-1" : "uid=");

    // An object that has a record keeps it: no new uid, its checksum is updated.
    object.events.clear();
    ASSERT_TRUE(save(target, writer).has_value());
    EXPECT_EQ(object.events, (regulated() ? Events{"getUid", "writer", "getUid"} : Events{"writer"}));
    const auto registered = files.registrations();
    if (regulated()) {
        // Only one uid was asked for across both saves, while each save registered a checksum
        // under uid-1.
        EXPECT_EQ(files.newUidCalls(), 1);
        ASSERT_EQ(registered.size(), 2u);
        EXPECT_EQ(registered.back().first, L"uid-1");
        EXPECT_EQ(registered.back().second, checksumOf(target));
    } else {
        EXPECT_TRUE(files.calls().empty());
    }
}

TEST_P(ExperimentSaverTest, AFolderThatCannotTakeTheFileFailsWithThePath)
{
    // The parent folder does not exist, so no temporary file can be made beside the target.
    const fs::path unreachable = folder.file("missing-folder") / "run.lmr";
    bool writerRan = false;
    const auto result = save(unreachable, [&](QIODevice*) {
        writerRan = true;
        return std::expected<void, std::wstring>();
    });
    EXPECT_EQ(result, std::unexpected(L"Unable to write in file" + unreachable.wstring()));
    // Creating the temporary file comes first. Without it the writer never runs, no uid is
    // requested and the folder is not created. With nothing opened there is nothing to cancel, so
    // no cancel line appears.
    EXPECT_FALSE(writerRan);
    EXPECT_FALSE(fs::exists(unreachable.parent_path()));
    EXPECT_NE(log().find("[error] - Unable to create a temporary file for " + unreachable.string() + ": "), std::string::npos) << log();
    EXPECT_EQ(log().find("cancel"), std::string::npos) << log();
    EXPECT_TRUE(files.calls().empty());
    EXPECT_TRUE(object.uid.empty());
    expectOldTargetIntact();
}

// Every failure after the temporary file exists: the step's text with the path, the temporary
// file removed, the old target untouched, nothing registered that was not asked for.
TEST_P(ExperimentSaverTest, AFailingStepLeavesTheOldTargetAndNoTemporaryFile)
{
    // Each case gives the step where the sequence breaks and the error text that precedes the
    // path. It also gives the warning a service failure logs, whether the writer got to run, the
    // service calls seen in regulated mode and the uid left on the object.
    struct Case
    {
        const char* name;
        bool regulatedOnly;
        std::function<void(FakeFileService&)> arrange;
        std::function<std::expected<void, std::wstring>(QIODevice*)> writer;
        std::wstring text;
        const char* warning;        // the log line of a service failure, if any
        bool writerRuns;
        std::vector<std::string> serviceCalls;
        std::wstring uidAfterwards;
    };
    const auto writesFine = [](QIODevice* device) { return writeBytes(device, "new"); };
    const std::vector<Case> cases = {
        {"new uid refused", true, [](FakeFileService& f) { f.failNewUid(Failure::error, L"no uid today"); }, writesFine,
         L"New uid generation failed", "[warning] - New uid generation failed: no uid today", false, {"new_uid"}, L""},
        {"writer error", false, {},
         [](QIODevice* device) {
             (void)writeBytes(device, "half");
             // The writer puts some bytes into the file before failing, and the target must still
             // keep its old content.
             return std::expected<void, std::wstring>(std::unexpect, L"Unable to write the chambers");
         },
         L"Unable to write the chambers", nullptr, true, {"new_uid"}, L"uid-1"},
        // A writer that closes the file leaves nothing to hash.
        {"checksum", true, {},
         [](QIODevice* device) {
             auto written = writeBytes(device, "new");
             // With the device closed the checksum step cannot read it back, which gives the load
             // error after the uid was already stored.
             device->close();
             return written;
         },
         L"Fail to load data for checksum", nullptr, true, {"new_uid"}, L"uid-1"},
        {"registration refused", true, [](FakeFileService& f) { f.failUpdateChecksum(Failure::error, L"database locked"); },
         writesFine, L"Update checksum failed", "[warning] - Update checksum failed: database locked", true,
         {"new_uid", "updateChecksum"}, L"uid-1"},
    };

    for (const auto& c : cases) {
        // Cases flagged regulatedOnly concern services that research mode never calls.
        if (c.regulatedOnly && !regulated())
            continue;
        SCOPED_TRACE(c.name);
        FakeFileService fresh;
        // Each case publishes its own fake service, so a failure set up for one case, and the
        // calls it records, do not carry into the next.
        Records::publishRegulatoryServices(Records::userService(), &fresh, nullptr);
        if (c.arrange)
            c.arrange(fresh);
        // Clearing the uid makes every case request a new one, and clearing the events starts the
        // research-mode check empty.
        object.uid.clear();
        object.events.clear();
        bool writerRan = false;

        const auto result = save(target, [&](QIODevice* device) {
            writerRan = true;
            return c.writer(device);
        });

        // Every failure reports its step's text, a colon and the target path.
        EXPECT_EQ(result, std::unexpected(c.text + L": " + target.wstring()));
        EXPECT_EQ(writerRan, c.writerRuns);
        if (c.warning) {
            EXPECT_NE(log().find(c.warning), std::string::npos) << log();
        }
        // In research mode neither the service nor the object sees any call, even in the cases
        // whose writer fails.
        if (regulated()) {
            EXPECT_EQ(fresh.calls(), c.serviceCalls);
            EXPECT_EQ(object.uid, c.uidAfterwards) << "a new uid stays stored";
        } else {
            EXPECT_TRUE(fresh.calls().empty());
            EXPECT_TRUE(object.events.empty());
        }
        expectOldTargetIntact();
    }
    // No case may log a failed cancel of its temporary file.
    EXPECT_EQ(log().find("Failed to cancel"), std::string::npos) << log();
}

TEST_P(ExperimentSaverTest, ATargetThatCannotBeReplacedIsLeftAsItWas)
{
    const fs::path occupied = folder.file("occupied.lmr");
    // A non-empty directory at the target's path cannot be replaced by a file. Commit therefore
    // fails after the writer ran and, in regulated mode, after the uid was stored.
    fs::create_directory(occupied);
    writeFile(occupied / "inside.txt", "keep me");

    const auto result = save(occupied, [](QIODevice* device) { return writeBytes(device, "new"); });
    EXPECT_EQ(result, std::unexpected(L"Unable to commit the save file: " + occupied.wstring()));
    EXPECT_EQ(readFile(occupied / "inside.txt"), "keep me");
    // The temporary file is removed even though commit failed.
    EXPECT_TRUE(leftovers().empty());
    if (regulated()) {
        EXPECT_EQ(object.uid, L"uid-1");
    }
}

TEST_P(ExperimentSaverTest, AnExceptionInAnyStepStillRemovesTheTemporaryFile)
{
    struct Case
    {
        const char* name;
        bool regulatedOnly;
        // How the fixture's service fails the uid request: none, an exception thrown outright, or
        // one carried inside its reply.
        Failure newUid;
        bool writerThrows;
    };
    const Case cases[] = {
        {"writer throws", false, Failure::none, true},
        {"uid request throws", true, Failure::exception, false},
        {"uid reply holds an exception", true, Failure::exceptionInReply, false},
    };
    for (const auto& c : cases) {
        if (c.regulatedOnly && !regulated())
            continue;
        SCOPED_TRACE(c.name);
        // Set on the fixture's service for each case. The writer case comes first and sets none.
        files.failNewUid(c.newUid);
        object.uid.clear();
        // The std::runtime_error comes out of save through get(). In each case the temporary file
        // must be gone and the target untouched.
        EXPECT_THROW(save(target,
                          [&](QIODevice* device) -> std::expected<void, std::wstring> {
                              (void)writeBytes(device, "partial");
                              if (c.writerThrows)
                                  throw std::runtime_error("writer failed");
                              return {};
                          }),
                     std::runtime_error);
        expectOldTargetIntact();
    }
    EXPECT_EQ(log().find("Failed to cancel"), std::string::npos) << log();
}

TEST_P(ExperimentSaverTest, ASecondSaveThroughOneSaverSchedulesTheFirstFileForDeletion)
{
    // QPointer turns null once the device it watches is deleted, which shows when the saver lets
    // go of each file.
    QPointer<QObject> first;
    QPointer<QObject> second;
    {
        const auto saver = object.saver();
        ASSERT_TRUE(saver->saveFile(qpath(target), [&](QIODevice* device) {
                             first = device;
                             return writeBytes(device, "one");
                         }).get().has_value());
        ASSERT_TRUE(saver->saveFile(qpath(target), [&](QIODevice* device) {
                             second = device;
                             return writeBytes(device, "two");
                         }).get().has_value());
        // Runs the deletions scheduled so far. The first save's device goes once the second save
        // has replaced it, while the saver still holds the second.
        SaveServices::runDeferredDeletes();
        EXPECT_TRUE(first.isNull());
        EXPECT_FALSE(second.isNull());
        if (regulated()) {
            EXPECT_EQ(files.newUidCalls(), 1) << "the second save reuses the uid of the first";
        }
    }
    // Once the saver's scope has ended its last device is scheduled too, and it goes on this run.
    SaveServices::runDeferredDeletes();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(readFile(target), "two");
    EXPECT_TRUE(leftovers().empty());
}

// Many saves in flight at once, more than there are pool threads: the steps chain on the replies
// of the service instead of holding a pool thread while they wait.
TEST_P(ExperimentSaverTest, ManySavesAtOnceAllFinish)
{
    // With a pool of 4 threads this starts 17 saves, each to its own target.
    const std::size_t count = 4 * Korvan::LibUtils::Futures::threadPoolSize() + 1;
    // Objects sit behind unique_ptr because each holds a mutex and cannot move, and each saver's
    // callbacks keep its address.
    std::vector<std::unique_ptr<SavedObject>> objects;
    std::vector<std::unique_ptr<ExperimentSaver>> savers;
    std::vector<ExperimentSaver::SaveTask> tasks;
    for (std::size_t i = 0; i < count; ++i) {
        objects.push_back(std::make_unique<SavedObject>());
        savers.push_back(objects.back()->saver());
        const std::string bytes = "file " + std::to_string(i);
        tasks.push_back(savers.back()->saveFile(qpath(folder.file("run" + std::to_string(i) + ".lmr")),
                                                [bytes](QIODevice* device) { return writeBytes(device, bytes); }));
    }
    for (std::size_t i = 0; i < count; ++i) {
        // All tasks are started before any is waited on, so they are in flight together.
        ASSERT_TRUE(tasks[i].get().has_value());
        EXPECT_EQ(readFile(folder.file("run" + std::to_string(i) + ".lmr")), "file " + std::to_string(i));
    }
    if (regulated()) {
        EXPECT_EQ(files.registrations().size(), count);
    }
    EXPECT_TRUE(leftovers().empty());
}

TEST(SaveFile, NeverOpensAFileOrLinkItDidNotCreate)
{
    TempFolder folder;
    const fs::path target = folder.file("run.lmr");
    const fs::path victim = folder.file("victim.txt");
    writeFile(victim, "precious");

    SaveFile file(qpath(target));
    // The name SaveFile picked for its temporary file before opening; the test plants a symlink to
    // another file there.
    const fs::path taken = file.fileName().toStdWString();
    EXPECT_EQ(taken.parent_path(), folder.path());
    fs::create_symlink(victim, taken);

    // openNew must not follow the planted link, and it ends up with a file under a different name.
    ASSERT_TRUE(file.openNew());
    EXPECT_NE(fs::path(file.fileName().toStdWString()), taken);
    ASSERT_EQ(file.write("new", 3), 3);
    // Removing a file that is not its own is never the clean-up's business.
    ASSERT_TRUE(file.commit());
    // After commit, cancel returns false and leaves the symlink in place.
    EXPECT_FALSE(file.cancel());

    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(taken));

    // In a missing folder nothing opens, and commit and cancel then both report false.
    SaveFile unopened(qpath(folder.file("missing") / "x.lmr"));
    EXPECT_FALSE(unopened.openNew());
    EXPECT_FALSE(unopened.commit());
    EXPECT_FALSE(unopened.cancel());
}
