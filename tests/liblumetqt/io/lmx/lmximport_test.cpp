/*
 * Tests loading an LMX archive back into an experiment with loadLmxArchive. Each case starts from
 * a valid archive: a template written by the archive writer. The helpers read that archive into a
 * list of name and bytes pairs, let a case edit one entry's text or the list itself, and rewrite
 * it in list order with ZipArchiveBuilder. The cases cover a full round trip, chip ordering by
 * chip position, how poolings resolve, which images a chamber folder owns, and damaged archives. A
 * damaged archive must fail with a RuntimeError naming the archive and the entry.
 */
#include "liblumetqt/compensation/compensationfile.h"
#include "liblumetqt/io/lmx/archivewriter.h"
#include "liblumetqt/io/lmx/lmxarchivereader.h"
#include "liblumetqt/io/lmx/lmximport.h"
#include "liblumetqt/readerexperiment/experiment.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"
#include "support/readerexperimentfixtures.h"
#include "support/tempfolder.h"
#include "support/ziparchivebuilder.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

namespace IO = Korvan::LibLumetQt::IO;
namespace Reader = Korvan::LibLumetQt::ReaderExperiment;
namespace Utils = Korvan::LibUtils;
using Korvan::LibLumetQt::Data::ChamberChannelData;
using Korvan::TestSupport::readerChamberResults;
using Korvan::TestSupport::readerExperiment;
using Korvan::TestSupport::TempFolder;
using Korvan::TestSupport::ZipArchiveBuilder;

namespace {

using Entries = std::vector<std::pair<std::wstring, std::string>>;

QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Inside this void helper, ASSERT_TRUE only returns from the helper. The writer is declared after
// the file, so it is destroyed first, while the QFile it was given still exists.
void writeArchive(const Reader::Experiment& experiment, const std::filesystem::path& path)
{
    QFile file(qpath(path));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
    const auto writer = IO::openArchiveForWriting(experiment, &file);
    IO::writeReaderExperimentArchive(*writer);
}

// Keeps entries in the order the reader lists them.
Entries entriesOf(const std::filesystem::path& path)
{
    const IO::LmxArchiveReader reader(qpath(path));
    Entries entries;
    for (const auto& name : reader.entryNames())
        entries.emplace_back(name, reader.readBytes(name));
    return entries;
}

// The archive is written in list order, which lets a test decide which entries come first.
void writeEntries(const Entries& entries, const std::filesystem::path& path)
{
    ZipArchiveBuilder builder;
    for (const auto& [name, bytes] : entries)
        builder.add(Utils::toUtf8(name), bytes);
    builder.write(path);
}

// Returns a reference for editing in place. A missing name throws std::runtime_error, which
// importFailure does not catch, so a typo fails the test instead of passing as an import error.
std::string& entry(Entries& entries, const std::wstring& name)
{
    for (auto& [entryName, bytes] : entries)
        if (entryName == name)
            return bytes;
    throw std::runtime_error("no entry " + Utils::toUtf8(name));
}

// Changes only the first match. The assertion fails the test if the text is absent, so a case can
// never silently run against an unchanged archive.
void replaceText(std::string& text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// A lumbra template of channels 0, 2 and 4 whose chambers A1, B1 (chip 1) and A2 (chip 2) were
// read; A1 and B1 are pooled.
Reader::Experiment readTemplate(const std::wstring& userName)
{
    Reader::Experiment experiment = readerExperiment(0, {0, 2, 4});
    experiment.setDetails(L"EXP-9", L"2024-01-02", L"Korim3", L"mix", L"tmpl", false, L"kit", L"CH-1");
    experiment.setSoftwareBlock({Utils::KorvanVersion(2, 1, 0, 7), L"Reader", L"SN-4", L"6.75", userName});
    for (const Reader::FullChamberCoord coord : {Reader::FullChamberCoord{0, 0, 0}, {0, 0, 1}, {0, 1, 0}})
        experiment.setChamberResults(coord, readerChamberResults({0, 2, 4}));
    experiment.addPooling({{0, 0, 0}, {0, 0, 1}});
    experiment.setChamberContext({0, 1, 0}, L"ctrl");
    // A reference value of 12.5 with dilution 2.0 on channel 2 of chamber A2, read back after
    // import.
    experiment.setChamberChannelData({0, 1, 0}, 2, ChamberChannelData{3, 12.5, 2.0});
    const std::map<std::uint64_t, std::uint64_t> exposures{{0, 100}, {2, 100}, {4, 100}};
    // The compensation is stored as JSON of a three-channel Compensation with equal exposures,
    // under the name spill.lmm.
    experiment.setCompensationFile(Utils::TextPair(
        L"spill.lmm", Utils::fromUtf8(Korvan::LibLumet::compensationToJson(Korvan::LibLumet::Compensation(3), exposures))));
    experiment.setRegulatoryUid(L"uid-7");
    return experiment;
}

// Returns the message of the first RuntimeError, or "imported" when loading succeeds; any other
// exception escapes and fails the test.
std::wstring importFailure(const std::filesystem::path& path)
{
    try {
        IO::loadLmxArchive(qpath(path));
    } catch (const Utils::RuntimeError& error) {
        return error.message();
    }
    return L"imported";
}

} // namespace

TEST(LmxImport, AWrittenTemplateReadsBackWithAndWithoutAUser)
{
    for (const std::wstring user : {L"erin", L""}) {
        SCOPED_TRACE(Utils::toUtf8(user));
        TempFolder folder;
        const auto path = folder.file("plate.final.lmx");
        writeArchive(readTemplate(user), path);

        const auto loaded = IO::loadLmxArchive(qpath(path));
        const auto& experiment = loaded.experiment;
        // The name is the file name without its last extension: "plate.final.lmx" gives
        // "plate.final".
        EXPECT_EQ(experiment.name, L"plate.final");
        EXPECT_EQ(experiment.channelIds(), (std::vector<std::uint64_t>{0, 2, 4}));
        EXPECT_EQ(experiment.channels().at(2).fluorophore, L"Fluo2");
        EXPECT_EQ(experiment.channels().at(2).targetId, L"Target2");
        EXPECT_EQ(experiment.channels().at(2).name, L"Green");
        ASSERT_EQ(experiment.chamberCount(), 3U);

        struct Expected
        {
            std::wstring chip, id, sample, context;
            std::uint64_t chipPosition;
        };
        const std::vector<Expected> expected{{L"ChipID1", L"A1", L"S1", L"", 1}, {L"ChipID1", L"B1", L"S2", L"", 1},
                                             {L"ChipID2", L"A2", L"S5", L"ctrl", 2}};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto& chamber = experiment.chamber(Korvan::LibLumet::Index(i));
            EXPECT_EQ(chamber.chipId, expected[i].chip);
            EXPECT_EQ(chamber.chamberId, expected[i].id);
            EXPECT_EQ(chamber.sampleName, expected[i].sample);
            EXPECT_EQ(chamber.context(), expected[i].context);
            EXPECT_EQ(chamber.infos.chipPosition, expected[i].chipPosition);
            EXPECT_EQ(chamber.infos.holderPosition, 1U);
            EXPECT_EQ(chamber.infos.userName, user);
            EXPECT_EQ(chamber.infos.experimentId, L"EXP-9");
            EXPECT_EQ(chamber.infos.chipType, Korvan::LibLumet::ChipType::Lumbra);
            EXPECT_EQ(chamber.dropletCount(), 3U);
            EXPECT_EQ(chamber.images().size(), 3U);
            EXPECT_EQ(chamber.qualityFlag(), L"Green");
        }
        EXPECT_EQ(experiment.chamber(Korvan::LibLumet::Index(2)).channelData.at(2), (ChamberChannelData{3, 12.5, 2.0}));
        ASSERT_EQ(experiment.poolings().size(), 1U);
        EXPECT_EQ(experiment.poolings()[0], (std::vector<Korvan::LibLumet::Index>{Korvan::LibLumet::Index(0), Korvan::LibLumet::Index(1)}));
        EXPECT_EQ(loaded.compensation.name, L"spill.lmm");
        EXPECT_EQ(experiment.regulatoryUid(), QStringLiteral("uid-7"));
        EXPECT_EQ(loaded.exclusionPolygons.size(), 3U);
    }
}

TEST(LmxImport, ChipFoldersAreTakenInChipPositionOrder)
{
    TempFolder folder;
    const auto path = folder.file("t.lmx");
    writeArchive(readTemplate(L"erin"), path);
    Entries entries = entriesOf(path);
    // Swapping the chip positions makes the loader put ChipID2's A2 first, ahead of A1 and B1,
    // whatever the folder names say.
    replaceText(entry(entries, L"ChipID1\\ChipDetails.xml"), "ChipPositionNo=\"1\"", "ChipPositionNo=\"2\"");
    replaceText(entry(entries, L"ChipID2\\ChipDetails.xml"), "ChipPositionNo=\"2\"", "ChipPositionNo=\"1\"");
    writeEntries(entries, path);

    const auto loaded = IO::loadLmxArchive(qpath(path));
    ASSERT_EQ(loaded.experiment.chamberCount(), 3U);
    EXPECT_EQ(loaded.experiment.chamber(Korvan::LibLumet::Index(0)).chipId, L"ChipID2");
    EXPECT_EQ(loaded.experiment.chamber(Korvan::LibLumet::Index(1)).chamberId, L"A1");
    EXPECT_EQ(loaded.experiment.chamber(Korvan::LibLumet::Index(2)).chamberId, L"B1");
    EXPECT_EQ(loaded.experiment.chamber(Korvan::LibLumet::Index(1)).infos.chipPosition, 2U);
}

TEST(LmxImport, PoolingsKeepTheChambersTheArchiveHas)
{
    TempFolder folder;
    const auto path = folder.file("t.lmx");
    writeArchive(readTemplate(L"erin"), path);
    Entries entries = entriesOf(path);
    // The unknown chamber X9 is dropped, and the pooling becomes A1 and A2, which are indexes 0
    // and 2.
    replaceText(entry(entries, L"ExperimentDetails.xml"), "<Chamber>B1</Chamber>", "<Chamber>X9</Chamber><Chamber>A2</Chamber>");
    writeEntries(entries, path);
    const auto loaded = IO::loadLmxArchive(qpath(path));
    ASSERT_EQ(loaded.experiment.poolings().size(), 1U);
    EXPECT_EQ(loaded.experiment.poolings()[0], (std::vector<Korvan::LibLumet::Index>{Korvan::LibLumet::Index(0), Korvan::LibLumet::Index(2)}));

    // A second pooling that uses A1 again makes the import fail, naming ExperimentDetails.xml and
    // the archive path.
    replaceText(entry(entries, L"ExperimentDetails.xml"), "</Poolings>",
                "<Pooling><Chamber>B1</Chamber><Chamber>A1</Chamber></Pooling></Poolings>");
    writeEntries(entries, path);
    const std::wstring failure = importFailure(path);
    EXPECT_NE(failure.find(L"ExperimentDetails.xml"), std::wstring::npos) << Utils::toUtf8(failure);
    EXPECT_NE(failure.find(Utils::fromUtf8(path.string())), std::wstring::npos) << Utils::toUtf8(failure);
}

// A chamber's images are the pictures inside its own folder, never those of a folder whose name
// begins with the same text.
TEST(LmxImport, AChamberTakesOnlyTheImagesOfItsOwnFolder)
{
    TempFolder folder;
    const auto path = folder.file("t.lmx");
    Reader::Experiment experiment = readTemplate(L"erin");
    // Giving both chambers sample name S makes their folders A1_S and B1_S. B1's results get
    // different arguments, so its images are 8 wide where A1's are 4.
    experiment.setChamberSampleName({0, 0, 0}, L"S");
    experiment.setChamberSampleName({0, 0, 1}, L"S");
    experiment.setChamberResults({0, 0, 1}, readerChamberResults({0, 2, 4}, 3, 8));
    writeArchive(experiment, path);
    Entries entries = entriesOf(path);
    // B1_S becomes A1_S2, and its pictures come first in the archive.
    Entries moved;
    Entries rest;
    for (auto& [name, bytes] : entries) {
        auto at = name.find(L"B1_S");
        if (at == std::wstring::npos) {
            rest.emplace_back(name, bytes);
            continue;
        }
        // Replaces every match: "ChipID1\B1_S\ChipID1_B1_S_1.png" becomes
        // "ChipID1\A1_S2\ChipID1_A1_S2_1.png". The loop ends because the new text never contains
        // B1_S.
        while (at != std::wstring::npos) {
            name.replace(at, 4, L"A1_S2");
            at = name.find(L"B1_S", at);
        }
        (name.ends_with(L".png") ? moved : rest).emplace_back(name, bytes);
    }
    // The renamed images lead the archive, so matching folders by prefix would give them to A1_S
    // first.
    moved.insert(moved.end(), rest.begin(), rest.end());
    writeEntries(moved, path);

    const auto loaded = IO::loadLmxArchive(qpath(path));
    ASSERT_EQ(loaded.experiment.chamberCount(), 3U);
    // Chamber 0 (A1) must get only the 4-wide images and chamber 1 only the 8-wide ones.
    for (const auto& [index, side] : std::vector<std::pair<std::size_t, int>>{{0, 4}, {1, 8}}) {
        const auto& chamber = loaded.experiment.chamber(Korvan::LibLumet::Index(index));
        ASSERT_EQ(chamber.images().size(), 3U);
        for (const auto& [channel, image] : chamber.images())
            EXPECT_EQ(image.width(), side) << index << " " << channel;
    }
}

TEST(LmxImport, DamagedArchivesAreRefusedNamingArchiveAndEntry)
{
    struct Case
    {
        const char* what;
        std::function<void(Entries&)> damage;
        std::vector<std::wstring> named;
    };
    // Removes entries by exact name.
    const auto remove = [](const std::wstring& name) {
        return [name](Entries& entries) {
            std::erase_if(entries, [&](const auto& e) { return e.first == name; });
        };
    };
    // Each message must contain the listed parts. 2147483647 is the largest 32-bit signed value,
    // and 1e20 lies beyond it.
    const std::vector<Case> cases{
        {"no experiment form", remove(L"ExperimentForm.xml"), {L"ExperimentForm.xml"}},
        {"no scanning form", remove(L"ScanningForm.xml"), {L"ScanningForm.xml"}},
        {"no chip details", remove(L"ChipID2\\ChipDetails.xml"), {L"ChipID2\\ChipDetails.xml"}},
        {"no display results", remove(L"ChipID1\\A1_S1\\AnalysisResults.xml"), {L"ChipID1\\A1_S1\\AnalysisResults.xml"}},
        {"no chamber form", remove(L"ChipID1\\B1_S2\\ChamberForm.xml"), {L"ChipID1\\B1_S2\\ChamberForm.xml"}},
        {"an image missing", remove(L"ChipID1\\B1_S2\\ChipID1_B1_S2_3.png"), {L"ChipID1\\B1_S2", L"2 images for 3 channels"}},
        {"results outside a chamber folder", [](Entries& e) { e.emplace_back(L"AnalysisResults.json", "{}"); },
         {L"AnalysisResults.json"}},
        {"damaged results", [](Entries& e) { entry(e, L"ChipID1\\A1_S1\\AnalysisResults.json") = "{"; },
         {L"ChipID1\\A1_S1\\AnalysisResults.json"}},
        {"negative artifact",
         [](Entries& e) { replaceText(entry(e, L"ChipID1\\B1_S2\\AnalysisResults.json"), R"("artifacts":[{"x":1)", R"("artifacts":[{"x":-1)"); },
         {L"ChipID1\\B1_S2\\AnalysisResults.json", L"artifacts[0].x must be a whole number from 0 to 2147483647, not -1"}},
        {"droplet beyond 32 bits",
         [](Entries& e) { replaceText(entry(e, L"ChipID2\\A2_S5\\AnalysisResults.json"), R"("x":11,)", R"("x":1e20,)"); },
         {L"ChipID2\\A2_S5\\AnalysisResults.json", L"droplets[1].x must be a whole number"}},
        {"not a number", [](Entries& e) { replaceText(entry(e, L"ChipID2\\ChipDetails.xml"), "HolderPositionNo=\"1\"", "HolderPositionNo=\"x\""); },
         {L"ChipID2\\ChipDetails.xml"}},
        {"broken records", [](Entries& e) { e.emplace_back(L"RegulatoryData.json", "{not json"); }, {L"Unable to load lmx file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const auto path = folder.file("t.lmx");
        writeArchive(readTemplate(L"erin"), path);
        Entries entries = entriesOf(path);
        c.damage(entries);
        writeEntries(entries, path);
        const std::wstring failure = importFailure(path);
        for (const auto& part : c.named)
            EXPECT_NE(failure.find(part), std::wstring::npos) << Utils::toUtf8(failure);
        // The regulatory-data case expects only the general message, so the path check is skipped
        // for it.
        if (std::string(c.what) != "broken records") {
            EXPECT_NE(failure.find(Utils::fromUtf8(path.string())), std::wstring::npos) << Utils::toUtf8(failure);
        }
    }

    TempFolder folder;
    const auto notZip = folder.file("x.lmx");
    Korvan::TestSupport::writeFile(notZip, "plain text");
    // A file that is not a zip fails while opening, with an exact message.
    EXPECT_EQ(importFailure(notZip), L"Unable to open file " + Utils::fromUtf8(notZip.string()));
}

// A template that no reader has run yet has no chamber with results: it imports as an experiment
// of its channels without chambers.
TEST(LmxImport, ATemplateWithoutResultsHasNoChambers)
{
    TempFolder folder;
    const auto path = folder.file("blank.lmx");
    writeArchive(readerExperiment(2, {0, 1, 2}), path);
    const auto loaded = IO::loadLmxArchive(qpath(path));
    EXPECT_EQ(loaded.experiment.chamberCount(), 0U);
    EXPECT_EQ(loaded.experiment.channelIds(), (std::vector<std::uint64_t>{0, 1, 2}));
}

// The import reads no droplet volume: a "mean_volume" of any kind leaves the chamber readable.
TEST(LmxImport, AMeanVolumeOfAnyKindIsNotRead)
{
    TempFolder folder;
    const auto path = folder.file("t.lmx");
    writeArchive(readTemplate(L"erin"), path);
    Entries entries = entriesOf(path);
    // Adds a string mean_volume right after the version field.
    replaceText(entry(entries, L"ChipID1\\A1_S1\\AnalysisResults.json"), R"("version":2)", R"("version":2,"mean_volume":"n/a")");
    writeEntries(entries, path);
    const auto loaded = IO::loadLmxArchive(qpath(path));
    ASSERT_EQ(loaded.experiment.chamberCount(), 3U);
    EXPECT_EQ(loaded.experiment.chamber(Korvan::LibLumet::Index(0)).dropletCount(), 3U);
}

// A droplet naming a channel twice imports with the value named later, as the results reader
// reads it; the import does not refuse it.
TEST(LmxImport, ADropletNamingAChannelTwiceTakesTheLaterValue)
{
    const struct
    {
        const char* fluo;
        std::size_t channel0;
    } cases[] = {
        {R"("fluo":{"0":7,"0":1000,)", 1000},
        {R"("fluo":{"0":1000,"0":7,)", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fluo);
        TempFolder folder;
        const auto path = folder.file("t.lmx");
        writeArchive(readTemplate(L"erin"), path);
        Entries entries = entriesOf(path);
        replaceText(entry(entries, L"ChipID1\\A1_S1\\AnalysisResults.json"), R"("fluo":{"0":1000,)", c.fluo);
        writeEntries(entries, path);
        const auto loaded = IO::loadLmxArchive(qpath(path));
        ASSERT_EQ(loaded.experiment.chamberCount(), 3U);
        const auto droplet = loaded.experiment.chamber(Korvan::LibLumet::Index(0)).droplets().at(0);
        // Channels 2 and 4 keep their written values; only channel 0 changes.
        EXPECT_EQ(droplet.fluo.toMap(), (std::map<std::size_t, std::size_t>{{0, c.channel0}, {2, 3000}, {4, 5000}}));
    }
}

// An entry that does not inflate is refused with the archive's own reason after the entry's name.
TEST(LmxImport, AnEntryThatDoesNotInflateIsRefusedWithTheArchivesReason)
{
    TempFolder folder;
    const auto path = folder.file("t.lmx");
    writeArchive(readTemplate(L"erin"), path);
    // Rewrites through the builder first, so the byte layout the offset below relies on is the
    // builder's.
    writeEntries(entriesOf(path), path);
    // Damage the compressed data of one entry without touching the headers.
    auto bytes = Korvan::TestSupport::readFile(path);
    const std::string name = "ChipID1\\A1_S1\\AnalysisResults.json";
    // The first match of the name is in the entry's local header, which precedes the central
    // directory. The offset steps just past the name.
    const auto at = bytes.find(name) + name.size() + 4;
    // Flips bits in two bytes after the name, leaving the name itself untouched.
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    bytes[at + 1] = static_cast<char>(bytes[at + 1] ^ 0x55);
    Korvan::TestSupport::writeFile(path, bytes);

    const std::wstring failure = importFailure(path);
    const std::wstring named = L"Unable to read the entry " + Utils::fromUtf8(name) + L" of " + Utils::fromUtf8(path.string()) + L": ";
    // The message must begin with the entry and archive names, and the archive's reason must
    // follow the colon and space.
    ASSERT_EQ(failure.rfind(named, 0), 0u) << Utils::toUtf8(failure);
    EXPECT_GT(failure.size(), named.size() + 1) << Utils::toUtf8(failure);
}
