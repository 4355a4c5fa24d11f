/*
 * Process-wide logging on Boost.Log. log writes records through a lazily created, never-destroyed
 * severity logger; the Boost core passes each record to whichever sinks exist, a daily-rotating
 * file sink filtered to info and above and an unfiltered console sink on standard output. Sinks
 * are added, replaced, rotated and removed under the one mutex in sinksInUse. Both formatters turn
 * the wide message into UTF-8 text. Sink exceptions go to onSinkFailure, which reports only the
 * first one after each file sink set-up.
 */
#include "libutils/log.h"

#include "libutils/textconversion.h"

#include <boost/core/null_deleter.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/filesystem/operations.hpp>
#include <boost/filesystem/path.hpp>
#include <boost/log/attributes/clock.hpp>
#include <boost/log/attributes/value_extraction.hpp>
#include <boost/log/core/core.hpp>
#include <boost/log/sinks/sync_frontend.hpp>
#include <boost/log/sinks/text_file_backend.hpp>
#include <boost/log/sinks/text_ostream_backend.hpp>
#include <boost/log/sources/record_ostream.hpp>
#include <boost/log/sources/severity_logger.hpp>
#include <boost/log/trivial.hpp>
#include <boost/log/utility/formatting_ostream.hpp>

#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <mutex>

namespace logging = boost::log;
namespace sinks = boost::log::sinks;
namespace keywords = boost::log::keywords;

namespace Korvan::LibUtils {

namespace {

// 3 × 1024³ = 3221225472 bytes; the file collector deletes the oldest files once the folder's log
// files exceed this total.
constexpr std::uintmax_t maxLogFolderBytes = 3ULL * 1024 * 1024 * 1024;

// Records carry our own severity: its fixed underlying type holds any number a caller passes,
// where Boost's own level type holds only its six values.
using severity_level = Severity;
using Logger = logging::sources::wseverity_logger_mt<severity_level>;
using FileSink = sinks::synchronous_sink<sinks::text_file_backend>;
using ConsoleSink = sinks::synchronous_sink<sinks::text_ostream_backend>;

// exchange makes only one of several threads failing at once print the report.
std::atomic<bool> sinkFailureReported{false};

// Exceptions of sinks (a log file that cannot be opened, a full disk) must not reach the code that
// logs: report the first one and go on without that line.
void onSinkFailure()
{
    if (sinkFailureReported.exchange(true))
        return;
    std::string reason = "unknown error";
    try {
        // Rethrows the exception being handled so its message can be read; Boost calls the handler
        // from inside its catch block.
        throw;
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
    }
    std::cerr << "[error] - A log line could not be written: " << reason << " (later failures are not reported)\n";
}

// Never destroyed, so that tasks that still log while the program's static objects are torn down
// find it.
Logger& globalLogger()
{
    static Logger* const logger = [] {
        logging::core::get()->set_exception_handler(&onSinkFailure);
        // The local static is initialised once even under concurrent first calls, so the handler
        // is installed exactly once.
        auto* l = new Logger(severity_level::trace);
        l->add_attribute("TimeStamp", logging::attributes::local_clock());
        return l;
    }();
    return *logger;
}

std::string severityText(const logging::record_view& record)
{
    const auto severity = logging::extract<severity_level>("Severity", record);
    if (!severity)
        return "?";
    const int value = static_cast<int>(*severity);
    static constexpr const char* names[] = {"trace", "debug", "info", "warning", "error", "fatal"};
    // Severity 3 gives "warning"; a value cast from 7 gives "7".
    if (value >= 0 && value <= 5)
        return names[value];
    return std::to_string(value);
}

void writeSeverityAndMessage(const logging::record_view& record, logging::formatting_ostream& stream)
{
    const auto message = logging::extract<std::wstring>("Message", record);
    // A record without a message still writes its severity prefix.
    stream << "[" << severityText(record) << "] - " << (message ? toUtf8Lossy(*message) : std::string());
}

void formatConsoleLine(const logging::record_view& record, logging::formatting_ostream& stream)
{
    writeSeverityAndMessage(record, stream);
}

void formatFileLine(const logging::record_view& record, logging::formatting_ostream& stream)
{
    if (const auto time = logging::extract<boost::posix_time::ptime>("TimeStamp", record); time && !time->is_special()) {
        const auto date = time->date();
        const auto clock = time->time_of_day();
        // fractional_seconds counts ticks; at nanosecond resolution, 123456789 ticks × 1000000 /
        // 1000000000 = 123456 microseconds.
        const auto micro = clock.fractional_seconds() * 1000000 / boost::posix_time::time_duration::ticks_per_second();
        char text[64];
        std::snprintf(text, sizeof text, "%04d-%02d-%02d, %02d:%02d:%02d.%06lld", static_cast<int>(date.year()),
                      static_cast<int>(date.month().as_number()), static_cast<int>(date.day()), static_cast<int>(clock.hours()),
                      static_cast<int>(clock.minutes()), static_cast<int>(clock.seconds()), static_cast<long long>(micro));
        stream << text;
    }
    // Written even without a usable timestamp, so such a line starts with a space.
    stream << " ";
    writeSeverityAndMessage(record, stream);
}

bool reachesTheFile(const logging::attribute_value_set& values)
{
    const auto severity = logging::extract<severity_level>("Severity", values);
    // Drops trace and debug from the file, and any record without a severity attribute.
    return severity && static_cast<int>(*severity) >= static_cast<int>(severity_level::info);
}

struct Sinks
{
    // Guards set-up, rotation and removal only; logging itself does not take it.
    std::mutex mutex;
    boost::shared_ptr<FileSink> file;
    boost::shared_ptr<ConsoleSink> console;
};

Sinks& sinksInUse()
{
    // Leaked like the logger, so removal still works during static teardown.
    static Sinks* const sinks = new Sinks;
    return *sinks;
}

template <typename Sink>
void removeSink(boost::shared_ptr<Sink>& sink)
{
    if (!sink)
        return;
    // Detached from the core before the flush so no new record arrives during it; the flush writes
    // what is pending.
    logging::core::get()->remove_sink(sink);
    sink->flush();
    sink.reset();
}

void reportUnwritableFolder(const boost::filesystem::path& folder, const std::string& reason)
{
    std::cerr << "[error] - Log files cannot be written to " << folder.string() << ": " << reason
              << "; the application runs on without them\n";
}

} // namespace

void log(const std::wstring& message, Severity severity)
{
    auto& logger = globalLogger();
    BOOST_LOG_SEV(logger, severity) << message;
}

void setUpLogSinks(const std::wstring& baseFolder, const std::wstring& applicationName)
{
    initFileLogging(baseFolder, applicationName);
    initConsoleLogging();
}

void initFileLogging(const std::wstring& baseFolder, const std::wstring& applicationName)
{
    // Called first so the exception handler is in place before any sink can fail.
    globalLogger();
    auto& sinks = sinksInUse();
    std::lock_guard lock(sinks.mutex);
    removeSink(sinks.file);
    // A new log file gets its own first failure report.
    sinkFailureReported = false;

    // Paths are built from UTF-8 bytes: the wide form would go through the process's locale.
    const boost::filesystem::path folder = boost::filesystem::path(toUtf8Lossy(baseFolder)) / "logs";
    try {
        boost::filesystem::create_directories(folder);
        // Without write access no file sink is added, and rotateLogFile then does nothing.
        if (::access(folder.c_str(), W_OK) != 0) {
            reportUnwritableFolder(folder, "permission denied");
            return;
        }
        // One file per day and counter, appended to, rotated at midnight and flushed after every
        // record.
        auto backend = boost::make_shared<sinks::text_file_backend>(
            keywords::file_name = folder / (toUtf8Lossy(applicationName) + "_%Y%m%d_%N.log"),
            keywords::open_mode = std::ios_base::out | std::ios_base::app,
            keywords::time_based_rotation = sinks::file::rotation_at_time_point(0, 0, 0),
            keywords::auto_flush = true,
            keywords::auto_newline_mode = sinks::insert_if_missing);
        backend->set_file_collector(sinks::file::make_collector(keywords::target = folder, keywords::max_size = maxLogFolderBytes));
        // Counts the files of earlier runs against the size limit and continues their counter.
        backend->scan_for_files();

        auto sink = boost::make_shared<FileSink>(backend);
        sink->set_filter(&reachesTheFile);
        sink->set_formatter(&formatFileLine);
        logging::core::get()->add_sink(sink);
        // Stored only after add_sink succeeds, so a throw above leaves sinks.file empty.
        sinks.file = sink;
    } catch (const std::exception& e) {
        reportUnwritableFolder(folder, e.what());
    }
}

void initConsoleLogging()
{
    globalLogger();
    auto& sinks = sinksInUse();
    std::lock_guard lock(sinks.mutex);
    removeSink(sinks.console);

    auto backend = boost::make_shared<sinks::text_ostream_backend>();
    // null_deleter keeps the shared pointer from ever deleting std::cout.
    backend->add_stream(boost::shared_ptr<std::ostream>(&std::cout, boost::null_deleter()));
    backend->auto_flush(false);
    backend->set_auto_newline_mode(sinks::insert_if_missing);
    auto sink = boost::make_shared<ConsoleSink>(backend);
    // No filter: the console receives every severity, trace included.
    sink->set_formatter(&formatConsoleLine);
    logging::core::get()->add_sink(sink);
    sinks.console = sink;
}

void rotateLogFile()
{
    auto& sinks = sinksInUse();
    std::lock_guard lock(sinks.mutex);
    if (sinks.file)
        sinks.file->locked_backend()->rotate_file();
}

void removeLogSinks()
{
    auto& sinks = sinksInUse();
    std::lock_guard lock(sinks.mutex);
    removeSink(sinks.file);
    removeSink(sinks.console);
}

} // namespace Korvan::LibUtils
