/*
 * Tests the LP950 shell's command line in two ways: in process through usageText,
 * privateOptionsText and parseCommandLine, and end to end by launching the built executable with
 * QProcess. The end-to-end runs capture the exit code, standard output and standard error. They
 * compare the output with a golden usage file, so the help text, the version line and the handling
 * of unknown switches are fixed byte for byte.
 */
#include "shell/commandline.h"

#include "liblumetqt/model/twinfos.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace Korvan::Gui;

namespace {

struct ProgramRun
{
    int exitCode = 0;
    QByteArray out;
    QByteArray err;
};

// Runs the built program with a fresh home folder, offscreen.
ProgramRun runProgram(const QStringList& arguments)
{
    // A new temporary folder serves as HOME and PUBLIC, so each run starts from an empty home
    // folder. QTemporaryDir removes it when the function returns, after the process has finished.
    QTemporaryDir home;
    QProcess process;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert("HOME", home.path());
    environment.insert("PUBLIC", home.path());
    // The offscreen platform lets the GUI program start without a display.
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(KORVAN_EXECUTABLE), arguments);
    // The wait is capped at 30000 ms. A hang is reported with its arguments, but whatever exit
    // code and output there are still get returned.
    EXPECT_TRUE(process.waitForFinished(30000)) << arguments.join(' ').toStdString();
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}

QByteArray goldenUsage()
{
    // KORVAN_TEST_DATA_DIR is a string literal that the compiler joins with the file name.
    QFile file(QStringLiteral(KORVAN_TEST_DATA_DIR "/usage.txt"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

} // namespace

TEST(CommandLine, UsageTextIsByteExact)
{
    const QByteArray golden = goldenUsage();
    // usageText has no final newline, while the golden file ends with one.
    EXPECT_EQ(QByteArray::fromStdString(usageText() + "\n"), golden);
    // Only the length of the private text is pinned here; its content is never compared.
    EXPECT_EQ(privateOptionsText().size(), 127u);
}

TEST(CommandLine, VersionPrintsNameAndBuild)
{
    const ProgramRun run = runProgram({"--version"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QByteArray("LP950 Quellan System Analysis Software - 1.5.8.3-47849\n"));
}

TEST(CommandLine, HelpPrintsOnlyThePublicText)
{
    const QByteArray golden = goldenUsage();
    std::filesystem::path input = std::filesystem::temp_directory_path() / "korvan_help_input.zavdata";
    std::ofstream(input) << "x";
    // Help wins wherever it appears: alone, after an input file, after a private switch, or as -h
    // before another private switch.
    for (const QStringList& arguments : {QStringList{"--help"}, QStringList{QString::fromStdString(input.string()), "--help"},
                                         QStringList{"--fake-regulatory", "--help"}, QStringList{"-h", "--squish-regulatory"}}) {
        const ProgramRun run = runProgram(arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments.join(' ').toStdString();
        EXPECT_EQ(run.out, golden) << arguments.join(' ').toStdString();
        // The private options must never appear in the printed help.
        EXPECT_FALSE(run.out.contains("Private")) << arguments.join(' ').toStdString();
    }
    std::filesystem::remove(input);
}

TEST(CommandLine, AnUndeclaredSwitchFailsWithTheUsage)
{
    const QByteArray golden = goldenUsage();
    for (const QStringList& arguments : {QStringList{"--colour"}, QStringList{"--help", "--colour"}}) {
        const ProgramRun run = runProgram(arguments);
        // An unknown switch ends with exit code 255 even after --help. Standard error must not be
        // empty, and the usage goes to standard output after a blank line.
        EXPECT_EQ(run.exitCode, 255) << arguments.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_EQ(run.out, "\n" + golden) << arguments.join(' ').toStdString();
    }
}

TEST(CommandLine, ExportDirectoryAndInputFileMustExist)
{
    const auto folder = std::filesystem::temp_directory_path() / "korvan_cli_test";
    std::filesystem::create_directories(folder);
    const auto file = folder / "run.zavdata";
    std::ofstream(file) << "x";
    const std::string dir = folder.string();

    struct Case
    {
        std::vector<std::string> arguments;
        bool exportStored;
        bool inputKept;
    };
    // Each case states whether the export folder is stored and whether the input file is kept. A
    // missing folder, a plain file given as a folder, or a missing input is simply dropped, and
    // none of them makes parseCommandLine set an exit code.
    const std::vector<Case> cases = {
        {{"prog", "-e", dir}, true, false},
        {{"prog", "--default_export_directory=" + dir}, true, false},
        {{"prog", "-e", file.string()}, false, false},
        {{"prog", "-e", (folder / "missing").string()}, false, false},
        {{"prog", file.string()}, false, true},
        {{"prog", (folder / "missing.zavdata").string()}, false, false},
        {{"prog", file.string(), "--fake-regulatory"}, false, true},
    };
    for (const auto& c : cases) {
        const auto outcome = parseCommandLine(c.arguments);
        // arguments[1] labels a failing case, since every case starts with the program name.
        EXPECT_FALSE(outcome.exitCode.has_value()) << c.arguments[1];
        EXPECT_EQ(outcome.exportDirectory.has_value(), c.exportStored) << c.arguments[1];
        EXPECT_EQ(outcome.inputFile.has_value(), c.inputKept) << c.arguments[1];
    }
    std::filesystem::remove_all(folder);
}
