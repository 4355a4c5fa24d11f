#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Korvan::Gui {

// The public usage text: what --help prints and the first parse reads.
const std::string& usageText();
// The block of test switches, accepted only by the second parse and never printed.
const std::string& privateOptionsText();

// What the command line asks for. The entry point prints `standardOutput` and `standardError` and
// ends with `exitCode` when it is set; otherwise it goes on with the input file.
struct CommandLineOutcome
{
    std::optional<int> exitCode;
    std::string standardOutput;
    std::string standardError;
    std::optional<std::string> inputFile;
    std::optional<std::wstring> exportDirectory;
};

// Parses the arguments (program path first) against the usage text, then, after an argument
// error, against the usage text with the private block. Never ends the process itself.
CommandLineOutcome parseCommandLine(std::vector<std::string> arguments);

} // namespace Korvan::Gui
