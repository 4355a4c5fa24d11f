#include "libutils/platform.h"

#include <cstdlib>
#include <system_error>

namespace Korvan::LibUtils::Platform {

namespace {

std::filesystem::path environmentFolder(const char* name)
{
    const char* value = std::getenv(name);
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

} // namespace Korvan::LibUtils::Platform
