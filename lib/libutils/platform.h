#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The few things the application takes from the operating system, in one place.
namespace Korvan::LibUtils::Platform {

// The per-user data folder: $PUBLIC if set, else $HOME, followed by "Hollin" and the application
// name. Logs and side files live below it.
std::filesystem::path userFolder(const std::wstring& applicationName);

// The machine-wide settings folder: $PROGRAMDATA if set, else "/etc/xdg". The data-service
// settings file lives in its "Hollin" sub-folder.
std::filesystem::path programDataFolder();

// The running executable's file name without its folder (and without an extension, if any).
std::wstring executableName();

// The command-line arguments as UTF-8 texts, the program name first. Linux hands them over as
// bytes already; invalid UTF-8 is kept byte for byte, so that a path still opens.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// The processors this process may run on: fewer than the machine has when the process is bound
// to some (taskset, a container's processor set). At least 1.
unsigned usableProcessors();

// Puts the calling thread behind the window's thread and the task pools when they want the same
// processor, for long work in the background (loading, a report) that the window must not queue
// behind on a machine of few processors. It stays so: an ordinary thread cannot take it back.
void lowerThisThreadsPriority();

} // namespace Korvan::LibUtils::Platform
