/*
 * Gathers the operating-system queries the application needs: folders from environment variables
 * with fixed fallbacks, the executable name from /proc, the arguments, the processor count and the
 * thread priority. The Linux-only parts sit under __linux__; elsewhere they fall back to portable
 * library calls or do nothing.
 */
#include "libutils/platform.h"

#ifdef __linux__
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <thread>

namespace Korvan::LibUtils::Platform {

namespace {

std::filesystem::path environmentFolder(const char* name)
{
    const char* value = std::getenv(name);
    // An empty value counts as unset, so the caller moves on to its next fallback.
    if (value == nullptr || *value == '\0')
        return {};
    return std::filesystem::path(value);
}

} // namespace

std::filesystem::path userFolder(const std::wstring& applicationName)
{
    auto base = environmentFolder("PUBLIC");
    if (base.empty())
        base = environmentFolder("HOME");
    // temp_directory_path throws std::filesystem::filesystem_error when no temporary folder can be
    // found.
    if (base.empty())
        base = std::filesystem::temp_directory_path();
    return base / "Hollin" / std::filesystem::path(applicationName);
}

std::filesystem::path programDataFolder()
{
    auto base = environmentFolder("PROGRAMDATA");
    return base.empty() ? std::filesystem::path("/etc/xdg") : base;
}

std::wstring executableName()
{
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // When the link cannot be read, a fixed name is returned instead, so the result is not empty.
    if (ec)
        return L"lp950analysis";
    return exe.stem().wstring();
}

std::vector<std::string> utf8Arguments(int argc, char** argv)
{
    std::vector<std::string> args;
    args.reserve(argc > 0 ? static_cast<size_t>(argc) : 0U);
    for (int i = 0; i < argc; ++i)
        args.emplace_back(argv[i] != nullptr ? argv[i] : "");
    return args;
}

unsigned usableProcessors()
{
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    return std::max(1U, std::thread::hardware_concurrency());
}

void lowerThisThreadsPriority()
{
#ifdef __linux__
    // Ten steps of niceness weigh about a tenth against the default: the window's thread gets a
    // processor almost as if the background thread were not there, which gets whatever is left.
    constexpr int background = 10;
    const auto thread = static_cast<id_t>(gettid());
    // getpriority can return -1 as a real niceness, so errno is cleared first and checked
    // afterwards to tell that apart from failure.
    errno = 0;
    const int now = getpriority(PRIO_PROCESS, thread);
    // This only raises niceness; a thread already at 10 or nicer is left alone. On Linux,
    // PRIO_PROCESS with a thread id changes only that thread.
    if (errno == 0 && now < background)
        (void)setpriority(PRIO_PROCESS, thread, background);
#endif
}

} // namespace Korvan::LibUtils::Platform
