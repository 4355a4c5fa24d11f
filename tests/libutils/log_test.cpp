/*
 * Tests the logging sinks: console output, per-run log files under a logs folder, their counter
 * and rotation, the size limit on that folder, concurrent writers, and failures to write. Each
 * test sets up sinks with initConsoleLogging or initFileLogging and logs records. It then calls
 * removeLogSinks before reading what the sinks wrote, and the fixture removes them again in
 * TearDown. Console output is captured by swapping a stream's buffer, and parseFileLine splits
 * each file line into severity and message.
 */
#include "libutils/log.h"
#include "libutils/textconversion.h"

#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

using namespace Korvan::LibUtils;
using Korvan::TestSupport::TempFolder;
namespace fs = std::filesystem;

namespace {

class LogTest : public ::testing::Test
{
protected:
    // Sinks left behind would keep writing into the next test's output, so every test ends with
    // none.
    void TearDown() override { removeLogSinks(); }

    static std::wstring wide(const fs::path& p) { return p.wstring(); }

    static std::string today()
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char text[16];
        // Gives the local date as eight digits, matching the date in the log file names.
        std::strftime(text, sizeof text, "%Y%m%d", &local);
        return text;
    }

    static std::vector<std::string> lines(const fs::path& file)
    {
        std::istringstream in(Korvan::TestSupport::readFile(file));
        std::vector<std::string> result;
        for (std::string line; std::getline(in, line);)
            result.push_back(line);
        return result;
    }

    static std::set<std::string> logFiles(const fs::path& folder)
    {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        return names;
    }

    static void makeSparseFile(const fs::path& path, std::uintmax_t size, std::chrono::hours age)
    {
        // The file is created empty and then extended, so its size counts without data being
        // written; its write time is moved back by age so the test decides which file is oldest.
        Korvan::TestSupport::writeFile(path, "");
        fs::resize_file(path, size);
        fs::last_write_time(path, fs::file_time_type::clock::now() - age);
    }
};

// Captures what is written to a standard stream while it lives.
class Capture
{
public:
    // Members are initialized in declaration order, so m_buffer exists before its buffer is
    // installed in the stream, and m_old keeps the original buffer for the destructor to restore.
    explicit Capture(std::ostream& stream)
        : m_stream(stream)
        , m_old(stream.rdbuf(m_buffer.rdbuf()))
    {
    }
    ~Capture() { m_stream.rdbuf(m_old); }
    std::string text() const { return m_buffer.str(); }

private:
    std::ostream& m_stream;
    std::ostringstream m_buffer;
    std::streambuf* m_old;
};

// Splits "YYYY-MM-DD, hh:mm:ss.ffffff [severity] - message" into severity and message.
bool parseFileLine(const std::string& line, std::string& severity, std::string& message)
{
    // Each 'd' stands for one digit and every other character must match exactly; the 29
    // characters end with the bracket that opens the severity.
    const std::string shape = "dddd-dd-dd, dd:dd:dd.dddddd [";
    if (line.size() < shape.size())
        return false;
    for (size_t i = 0; i < shape.size(); ++i) {
        const bool ok = shape[i] == 'd' ? (line[i] >= '0' && line[i] <= '9') : line[i] == shape[i];
        if (!ok)
            return false;
    }
    // The severity runs up to the first "] - " after that bracket, and the message starts four
    // characters later.
    const auto close = line.find("] - ", shape.size());
    if (close == std::string::npos)
        return false;
    severity = line.substr(shape.size(), close - shape.size());
    message = line.substr(close + 4);
    return true;
}

} // namespace

TEST_F(LogTest, ConsoleWritesEverySeverityAsNameOrNumber)
{
    std::string text;
    {
        Capture out(std::cout);
        initConsoleLogging();
        // Known severities print by name and others, such as 7 and -1, as numbers. A message
        // ending in a newline gets no second one, non-ASCII text comes out as UTF-8, and the lone
        // surrogate after x becomes '?'.
        log(L"first", Severity::trace);
        log(L"seven", static_cast<Severity>(7));
        log(L"below", static_cast<Severity>(-1));
        log(L"already ends\n", Severity::info);
        log(L"\u6587\u4ef6 \u00e9", Severity::error);
        log(std::wstring{L'x', static_cast<wchar_t>(0xD800)}, Severity::warning);
        // Sinks are removed inside the scope, before Capture restores std::cout, so every line
        // lands in the captured buffer.
        removeLogSinks();
        text = out.text();
    }
    EXPECT_EQ(text, "[trace] - first\n"
                    "[7] - seven\n"
                    "[-1] - below\n"
                    "[info] - already ends\n"
                    "[error] - \xe6\x96\x87\xe4\xbb\xb6 \xc3\xa9\n"
                    "[warning] - x?\n");
}

TEST_F(LogTest, FileKeepsInfoAndAboveBehindTheTimeStamp)
{
    TempFolder base;
    initFileLogging(wide(base.path()), L"LP950Analysis");
    const struct
    {
        int severity;
        const wchar_t* message;
        const char* name; // nullptr: not in the file
    } cases[] = {
        {0, L"trace line", nullptr},    {1, L"debug line", nullptr},  {2, L"info line", "info"},
        {3, L"warning line", "warning"}, {4, L"error line", "error"}, {5, L"fatal line", "fatal"},
        {7, L"seven line", "7"},         {-1, L"minus line", nullptr}, {2, L"ends\n", "info"},
        {2, L"\u4e2d\u6587", "info"},
    };
    // Trace (0), debug (1) and -1 are left out, 7 is kept and named by its number, and the
    // trailing newline of ends is dropped.
    for (const auto& c : cases)
        log(c.message, static_cast<Severity>(c.severity));
    removeLogSinks();

    const auto names = logFiles(base.path() / "logs");
    ASSERT_EQ(names.size(), 1U);
    const auto& name = *names.begin();
    const std::string prefix = "LP950Analysis_" + today() + "_";
    // The file name is the prefix, today's date, an underscore, a counter and .log; the size check
    // requires at least one character for the counter.
    EXPECT_TRUE(name.starts_with(prefix) && name.ends_with(".log") && name.size() > prefix.size() + 4) << name;

    const auto written = lines(base.path() / "logs" / *names.begin());
    std::vector<std::pair<std::string, std::string>> expected;
    for (const auto& c : cases) {
        if (c.name != nullptr) {
            std::wstring m = c.message;
            if (!m.empty() && m.back() == L'\n')
                m.pop_back();
            expected.emplace_back(c.name, toUtf8(m));
        }
    }
    ASSERT_EQ(written.size(), expected.size()) << "no record may be lost and no line feed doubled";
    for (size_t i = 0; i < written.size(); ++i) {
        std::string severity, message;
        ASSERT_TRUE(parseFileLine(written[i], severity, message)) << written[i];
        EXPECT_EQ(severity, expected[i].first);
        EXPECT_EQ(message, expected[i].second);
    }
}

TEST_F(LogTest, CounterContinuesAfterEarlierRunsAndRotationStartsTheNextFile)
{
    TempFolder base;
    const auto logs = base.path() / "logs";
    fs::create_directories(logs);
    // Earlier App files go up to counter 11, so this run writes counter 12 and rotation moves on
    // to 13. The Other file has a different prefix, so its 50 is ignored and the file is left
    // alone.
    Korvan::TestSupport::writeFile(logs / "App_20240101_4.log", "old four\n");
    Korvan::TestSupport::writeFile(logs / "App_20240102_11.log", "old eleven\n");
    Korvan::TestSupport::writeFile(logs / "Other_20240101_50.log", "someone else\n");

    initFileLogging(wide(base.path()), L"App");
    log(L"this run", Severity::info);
    rotateLogFile();
    log(L"after midnight", Severity::info);
    removeLogSinks();

    const auto first = logs / ("App_" + today() + "_12.log");
    const auto second = logs / ("App_" + today() + "_13.log");
    ASSERT_TRUE(fs::exists(first)) << "files: " << logFiles(logs).size();
    ASSERT_TRUE(fs::exists(second));
    EXPECT_EQ(lines(first).size(), 1U);
    EXPECT_NE(lines(second).at(0).find("after midnight"), std::string::npos);
    EXPECT_EQ(Korvan::TestSupport::readFile(logs / "App_20240102_11.log"), "old eleven\n");
    EXPECT_EQ(Korvan::TestSupport::readFile(logs / "Other_20240101_50.log"), "someone else\n");
}

TEST_F(LogTest, OldestFilesGoWhenTheFolderPassesThreeGibibytes)
{
    TempFolder base;
    const auto logs = base.path() / "logs";
    fs::create_directories(logs);
    // Sparse files: their size counts, the disk holds nothing.
    makeSparseFile(logs / "App_20200101_1.log", 2ULL << 30, std::chrono::hours(48));
    // 2 GiB aged 48 hours and 1 GiB aged 24 hours already make 3 GiB, so adding this run's files
    // is expected to remove the oldest; this run starts at counter 3.
    makeSparseFile(logs / "App_20200102_2.log", 1ULL << 30, std::chrono::hours(24));

    initFileLogging(wide(base.path()), L"App");
    log(L"small", Severity::info);
    rotateLogFile();
    removeLogSinks();

    const auto names = logFiles(logs);
    EXPECT_FALSE(names.contains("App_20200101_1.log")) << "the oldest file must go";
    EXPECT_TRUE(names.contains("App_20200102_2.log"));
    EXPECT_TRUE(names.contains("App_" + today() + "_3.log"));
}

TEST_F(LogTest, LinesFromManyThreadsNeverInterleave)
{
    TempFolder base;
    initFileLogging(wide(base.path()), L"App");
    constexpr int threads = 8;
    constexpr int perThread = 400;
    // Each line carries 200 non-ASCII characters, so a record split by another thread's write
    // would break the payload check below.
    const std::wstring payload(200, L'\u00e9');
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, &payload] {
            for (int i = 0; i < perThread; ++i)
                log(std::to_wstring(t) + L":" + std::to_wstring(i) + L":" + payload, Severity::info);
        });
    }
    for (auto& w : workers)
        w.join();
    removeLogSinks();

    const auto names = logFiles(base.path() / "logs");
    ASSERT_EQ(names.size(), 1U);
    const auto written = lines(base.path() / "logs" / *names.begin());
    ASSERT_EQ(written.size(), static_cast<size_t>(threads * perThread));
    const std::string payloadUtf8 = toUtf8(payload);
    std::set<std::string> seen;
    for (const auto& line : written) {
        std::string severity, text;
        ASSERT_TRUE(parseFileLine(line, severity, text)) << line;
        EXPECT_EQ(severity, "info");
        const auto cut = text.rfind(':');
        ASSERT_NE(cut, std::string::npos);
        EXPECT_EQ(text.substr(cut + 1), payloadUtf8);
        // The thread:index prefix must differ on every line: 8 threads of 400 give 3200, so a lost
        // or merged line leaves the set short.
        seen.insert(text.substr(0, cut));
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(threads * perThread));
}

TEST_F(LogTest, AnUnwritableLogFolderNeverEndsTheProcess)
{
    TempFolder base;
    const auto notAFolder = base.file("plain-file");
    // A plain file stands where the base folder should be, so no logs folder can be created under
    // it.
    Korvan::TestSupport::writeFile(notAFolder, "x");
    std::string reported;
    {
        Capture err(std::cerr);
        EXPECT_NO_THROW(initFileLogging(wide(notAFolder), L"App"));
        EXPECT_NO_THROW(log(L"goes nowhere", Severity::error));
        reported = err.text();
    }
    EXPECT_NE(reported.find("Log files cannot be written"), std::string::npos) << reported;

    // The folder disappears after set-up and a file takes its place: the first record fails to
    // open its file, and logging still does not throw.
    initFileLogging(wide(base.path()), L"App");
    fs::remove_all(base.path() / "logs");
    // A plain file now takes the logs folder's place, so opening the log file fails at the first
    // record.
    Korvan::TestSupport::writeFile(base.path() / "logs", "in the way");
    {
        Capture err(std::cerr);
        EXPECT_NO_THROW(log(L"cannot be written", Severity::error));
        EXPECT_NO_THROW(log(L"nor this", Severity::error));
        reported = err.text();
    }
    // Both records fail, and logging reports this on std::cerr instead of throwing.
    EXPECT_NE(reported.find("could not be written"), std::string::npos) << reported;
}
