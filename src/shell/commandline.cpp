/*
 * Turns the program's arguments into a CommandLineOutcome using docopt with two usage texts. The
 * first is the public text. The second is the public text followed by an unlisted block of
 * switches, tried only after the first parse rejects the arguments. Help and version answers,
 * usage-text faults and argument errors all come back as printed text plus an exit code. Otherwise
 * the export directory and the input file are kept only when they exist on disk.
 */
#include "shell/commandline.h"

#include "liblumetqt/model/twinfos.h"

#include "libutils/textconversion.h"

#include <docopt/docopt.h>

#include <filesystem>

namespace Korvan::Gui {

namespace {

std::string padTo73(const std::string& start)
{
    // Descriptions start at the 73rd column.
    return start + std::string(72 - start.size(), ' ');
}

std::string combinedText()
{
    // The public usage first, then the private block.
    return usageText() + privateOptionsText();
}

} // namespace

const std::string& usageText()
{
    // Built once, on the first call; the returned reference stays valid for the whole run.
    static const std::string text = "tarnwell_command_line.\n"
                                    "\n"
                                    "           Usage:\n"
                                    "              Tarnwell [<input_file>] [options]\n"
                                    "\n"
                                    "           Options:\n" +
                                    padTo73("              -h --help") + "Show this screen.\n" +
                                    "              -e <directory>, --default_export_directory=<directory>    "
                                    "Specify the default export directory to use\n" +
                                    padTo73("              -v --version") + "Show version.\n" + std::string(8, ' ');
    return text;
}

const std::string& privateOptionsText()
{
    static const std::string text = "\n"
                                    "            * * *\n"
                                    "\n"
                                    "            Private API options:\n"
                                    "              --squish-regulatory\n"
                                    "              --fake-regulatory\n" +
                                    std::string(8, ' ');
    return text;
}

CommandLineOutcome parseCommandLine(std::vector<std::string> arguments)
{
    CommandLineOutcome outcome;
    // Drops the program path, which would otherwise be read as the input file.
    if (!arguments.empty())
        arguments.erase(arguments.begin());

    // Help and version are read from the parsed values rather than by the parser, which would
    // answer --help before it noticed an undeclared switch beside it.
    const auto parse = [&](const std::string& text) {
        return docopt::docopt_parse(text, arguments, /*help=*/false, /*version=*/false, /*options_first=*/false);
    };
    std::map<std::string, docopt::value> values;
    try {
        // The inner handler retries only argument errors from the public text. A language error
        // from either text, or an argument error from the second parse, goes to the outer
        // handlers.
        try {
            values = parse(usageText());
        } catch (const docopt::DocoptArgumentError&) {
            // Built once, on the first retry.
            static const std::string withPrivateBlock = combinedText();
            values = parse(withPrivateBlock);
        }
    } catch (const docopt::DocoptLanguageError& error) {
        // A usage text docopt cannot read ends with -1 and the parser's message.
        outcome.standardError = std::string("Docopt usage string could not be parsed\n") + error.what() + "\n";
        outcome.exitCode = -1;
        return outcome;
    } catch (const docopt::DocoptArgumentError& error) {
        outcome.standardError = error.what();
        // Arguments that even the private block cannot explain send the message to standard error
        // and only the public usage to standard output.
        outcome.standardOutput = "\n" + usageText() + "\n";
        outcome.exitCode = -1;
        return outcome;
    }

    const auto isSet = [&](const char* name) {
        const auto found = values.find(name);
        // A switch counts only when docopt stored it as a true boolean; absent keys and other
        // types read as unset.
        return found != values.end() && found->second.isBool() && found->second.asBool();
    };
    if (isSet("--help")) {
        // The public text only: the test switches stay unlisted.
        outcome.standardOutput = usageText() + "\n";
        outcome.exitCode = 0;
        return outcome;
    }
    // Checked after help, so with both switches only the usage is printed.
    if (isSet("--version")) {
        const TWInfos infos;
        // The software name, a dash and the version text, converted from wide text to UTF-8.
        outcome.standardOutput = LibUtils::toUtf8(infos.softwareName + L" - " + versionText(infos.version)) + "\n";
        outcome.exitCode = 0;
        return outcome;
    }

    // Filesystem errors land here and are never read: a path that cannot be checked counts as
    // missing.
    std::error_code ignored;
    const auto exportDirectory = values.find("--default_export_directory");
    if (exportDirectory != values.end() && exportDirectory->second.isString()) {
        const std::filesystem::path path(exportDirectory->second.asString());
        // Only an existing directory is kept; a plain file or a missing path leaves
        // exportDirectory empty.
        if (std::filesystem::is_directory(path, ignored)) {
            try {
                outcome.exportDirectory = LibUtils::fromUtf8(exportDirectory->second.asString());
            } catch (const std::exception&) {
                // A folder name that is not UTF-8 cannot be shown or joined to other texts: ignored
                // like a folder that does not exist.
            }
        }
    }
    const auto input = values.find("<input_file>");
    // The input only has to exist, so a directory passes too.
    if (input != values.end() && input->second.isString() && std::filesystem::exists(input->second.asString(), ignored))
        outcome.inputFile = input->second.asString();
    // No exit code is set on this path, so the caller goes on running.
    return outcome;
}

} // namespace Korvan::Gui
