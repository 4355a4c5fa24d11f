#include "liblumetqt/io/lmx/lmxarchivereader.h"
#include "liblumetqt/io/lmx/lmxfilewrite.h"
#include "liblumetqt/io/lmx/lmximport.h"
#include "liblumetqt/readerexperiment/experiment.h"
#include "libutils/textconversion.h"
#include "libzavcore/ziparchive.h"

#include "support/readerexperimentfixtures.h"
#include "support/saveservices.h"
#include "support/tempfolder.h"

#include "residentmemory.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace Korvan::TestSupport;
namespace Reader = Korvan::LibLumetQt::ReaderExperiment;
namespace IO = Korvan::LibLumetQt::IO;

const std::vector<std::uint64_t> channels{0, 1, 2, 3, 4, 5};

QString qpath(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

TempFolder& archives()
{
    static TempFolder folder;
    return folder;
}

// A reader archive of `chambers` chambers of `droplets` droplets each in six channels, with
// small pictures, written once by the archive writer.
const std::filesystem::path& denseArchive(std::size_t chambers, std::size_t droplets)
{
    static std::map<std::pair<std::size_t, std::size_t>, std::filesystem::path> files;
    auto& file = files[{chambers, droplets}];
    if (!file.empty())
        return file;
    file = archives().file("dense" + std::to_string(chambers) + "x" + std::to_string(droplets) + ".lmx");
    SaveServices services(false, nullptr);
    Reader::Experiment experiment = readerExperiment(1, channels);
    const auto suspension = experiment.suspendRecording();
    while (experiment.allChamberCoords().size() < chambers)
        experiment.addHolder();
    const auto coords = experiment.allChamberCoords();
    const auto results = readerChamberResults(channels, droplets);
    for (std::size_t c = 0; c < chambers; ++c)
        experiment.setChamberResults(coords[c], results);
    IO::LmxFileWrite::write(experiment, qpath(file));
    SaveServices::runDeferredDeletes();
    return file;
}

// What the last droplet of a large chamber's document holds besides the usual.
enum class LastDroplet { usual, channelTwice, xOutOfRange };

// A large chamber's results document as the reader writes it (members in the order the writer
// sorts them): droplets on a 4,000 pixel wide grid with intensities of four to five digits, about
// 50 bytes a droplet in two channels, as in a real chamber. Its last droplet names channel 0 twice
// (the later value counts and the import goes on) or has an x no position can hold (the import is
// refused).
std::string largeChamberDocument(const std::vector<std::uint64_t>& chamberChannels, std::size_t droplets, LastDroplet last)
{
    std::string text = R"({"data":{"artifacts":[{"x":1,"y":2}],"droplets":[)";
    text.reserve(droplets * (24 + 10 * chamberChannels.size()));
    for (std::size_t i = 0; i < droplets; ++i) {
        const bool isLast = i + 1 == droplets;
        text += i == 0 ? R"({"fluo":{)" : R"(,{"fluo":{)";
        if (isLast && last == LastDroplet::channelTwice)
            text += R"("0":7,)";
        for (std::size_t c = 0; c < chamberChannels.size(); ++c) {
            text += (c == 0 ? "\"" : ",\"") + std::to_string(chamberChannels[c]) + "\":";
            text += std::to_string(1000 * (chamberChannels[c] + 1) + i % 50'000);
        }
        text += R"(},"x":)";
        text += isLast && last == LastDroplet::xOutOfRange ? std::string("1e20") : std::to_string(i % 4000);
        text += R"(,"y":)" + std::to_string(i / 4000 % 4000) + "}";
    }
    text += R"(],"version":2}})";
    return text;
}

struct LargeChamber
{
    std::filesystem::path file;
    std::size_t documentBytes = 0;
};

// A reader archive of one chamber of `droplets` droplets in `channelCount` channels.
const LargeChamber& largeChamberArchive(std::size_t droplets, std::size_t channelCount, LastDroplet last)
{
    static std::map<std::tuple<std::size_t, std::size_t, LastDroplet>, LargeChamber> archivesMade;
    auto& made = archivesMade[{droplets, channelCount, last}];
    if (!made.file.empty())
        return made;
    made.file = archives().file("large" + std::to_string(droplets) + "x" + std::to_string(channelCount) + "-"
                                + std::to_string(static_cast<int>(last)) + ".lmx");
    std::vector<std::uint64_t> chamberChannels;
    for (std::uint64_t c = 0; c < channelCount; ++c)
        chamberChannels.push_back(c);
    SaveServices services(false, nullptr);
    Reader::Experiment experiment = readerExperiment(1, chamberChannels);
    const auto suspension = experiment.suspendRecording();
    auto results = readerChamberResults(chamberChannels, 1);
    results.analysisResultsJson = largeChamberDocument(chamberChannels, droplets, last);
    made.documentBytes = results.analysisResultsJson.size();
    experiment.setChamberResults(experiment.allChamberCoords().front(), results);
    IO::LmxFileWrite::write(experiment, qpath(made.file));
    SaveServices::runDeferredDeletes();
    return made;
}

// A reader archive of `chambers` chamber folders of ten droplets, 32 to a chip folder: the
// chamber folder of a one-chamber archive copied under other names.
const std::filesystem::path& wideArchive(std::size_t chambers)
{
    static std::map<std::size_t, std::filesystem::path> files;
    auto& file = files[chambers];
    if (!file.empty())
        return file;
    const auto& seed = denseArchive(1, 10);
    file = archives().file("wide" + std::to_string(chambers) + ".lmx");
    const IO::LmxArchiveReader reader(qpath(seed));
    std::vector<std::pair<std::string, std::vector<char>>> chip;
    std::vector<std::pair<std::string, std::vector<char>>> chamber;
    std::vector<std::pair<std::string, std::vector<char>>> root;
    std::wstring chipFolder;
    std::wstring chamberFolder;
    for (const auto& name : reader.entryNames()) {
        if (name.ends_with(L"AnalysisResults.json")) {
            const auto first = name.find(L'\\');
            chipFolder = name.substr(0, first + 1);
            chamberFolder = name.substr(0, name.find(L'\\', first + 1) + 1);
        }
    }
    for (const auto& name : reader.entryNames()) {
        const std::string bytes = reader.readBytes(name);
        std::vector<char> content(bytes.begin(), bytes.end());
        if (name.starts_with(chamberFolder))
            chamber.emplace_back(Korvan::LibUtils::toUtf8(name.substr(chamberFolder.size())), std::move(content));
        else if (name.starts_with(chipFolder))
            chip.emplace_back(Korvan::LibUtils::toUtf8(name.substr(chipFolder.size())), std::move(content));
        else
            root.emplace_back(Korvan::LibUtils::toUtf8(name), std::move(content));
    }
    auto zip = Korvan::LibZavCore::IO::ZipArchive::open(file.string(), Korvan::LibZavCore::IO::ZipArchive::Mode::Update);
    if (!zip)
        throw std::runtime_error(zip.error());
    const auto add = [&](const std::string& name, const std::vector<char>& bytes) {
        if (!zip->add(name, bytes))
            throw std::runtime_error("cannot add " + name);
    };
    for (const auto& [name, bytes] : root)
        add(name, bytes);
    for (std::size_t c = 0; c < chambers; ++c) {
        const std::string chipName = "Chip" + std::to_string(c / 32) + "\\";
        if (c % 32 == 0)
            for (const auto& [name, bytes] : chip)
                add(chipName + name, bytes);
        for (const auto& [name, bytes] : chamber)
            add(chipName + "C" + std::to_string(c) + "_S" + std::to_string(c) + "\\" + name, bytes);
    }
    if (!zip->close())
        throw std::runtime_error("cannot write " + file.string());
    return file;
}

using Korvan::Bench::statusKilobytes;

// One import of the archive. Reported: the peak resident memory the import added and what stays
// resident once freed memory is handed back, against the droplets the experiment holds once imported (`droplets_MB`) and against
// the droplets as the reader decodes them, one record each (`decoded_MB`; for a refused import, the droplets
// the archive holds). `refused` is 1 when the import threw.
void importArchive(benchmark::State& state, const std::filesystem::path& path, std::size_t dropletsInArchive = 0)
{
    SaveServices services(false, nullptr);
    double peakExtra = 0;
    double residentExtra = 0;
    double held = 0;
    double decoded = 0;
    std::size_t chambers = 0;
    bool refused = false;
    for (auto _ : state) {
        // Hands freed memory back and resets the peak resident size, so that the peak below is
        // that of this import alone.
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const double baseline = statusKilobytes("VmRSS");
        try {
            auto loaded = IO::loadLmxArchive(qpath(path));
            peakExtra = (statusKilobytes("VmHWM") - baseline) / 1024.0;
            malloc_trim(0);
            residentExtra = (statusKilobytes("VmRSS") - baseline) / 1024.0;
            chambers = loaded.experiment.chamberCount();
            held = 0;
            decoded = 0;
            for (std::size_t c = 0; c < chambers; ++c) {
                const auto& droplets = loaded.experiment.chamber(Korvan::LibLumet::Index(c)).droplets();
                held += static_cast<double>(droplets.memoryBytes());
                decoded += static_cast<double>(droplets.size() * sizeof(Korvan::LibLumet::Droplet));
            }
        } catch (const std::exception&) {
            refused = true;
            peakExtra = (statusKilobytes("VmHWM") - baseline) / 1024.0;
            malloc_trim(0);
            residentExtra = (statusKilobytes("VmRSS") - baseline) / 1024.0;
            decoded = static_cast<double>(dropletsInArchive * sizeof(Korvan::LibLumet::Droplet));
        }
    }
    state.counters["refused"] = refused ? 1.0 : 0.0;
    state.counters["chambers"] = static_cast<double>(chambers);
    state.counters["archive_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["peak_extra_MB"] = peakExtra;
    state.counters["resident_extra_MB"] = residentExtra;
    state.counters["droplets_MB"] = held / 1e6;
    state.counters["decoded_MB"] = decoded / 1e6;
    state.counters["peak_per_decoded"] = decoded > 0 ? peakExtra * 1024.0 * 1024.0 / decoded : 0.0;
}

// Many droplets: 96 chambers of 25,000 droplets, and one chamber whose results document alone is
// close to the largest entry an archive may hold. Target: peak_per_decoded <= 2.
void BM_LmxImportDroplets(benchmark::State& state)
{
    importArchive(state, denseArchive(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1))));
}
BENCHMARK(BM_LmxImportDroplets)
    ->ArgNames({"chambers", "droplets"})
    ->Args({96, 25'000})
    ->Args({1, 1'000'000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// One large chamber whose last droplet is usual (0), names a channel twice (1, accepted) or has
// an x out of range (2, refused): 1,000,000 droplets in six channels and 2,500,000 in two (as
// large as a results entry may be). Targets: the peak beyond the document's text at most twice
// the decoded droplets (beyond_text_per_decoded <= 2), and a refusal costing no more time or
// memory than an acceptance. Run each case in a process of its own (--benchmark_filter), the
// 2,500,000 ones one at a time.
void BM_LmxImportOneLargeChamber(benchmark::State& state)
{
    const auto droplets = static_cast<std::size_t>(state.range(0));
    const auto& archive =
        largeChamberArchive(droplets, static_cast<std::size_t>(state.range(1)), static_cast<LastDroplet>(state.range(2)));
    importArchive(state, archive.file, droplets);
    const double text = static_cast<double>(archive.documentBytes) / 1e6;
    const double decoded = state.counters["decoded_MB"].value;
    state.counters["text_MB"] = text;
    state.counters["beyond_text_per_decoded"] = decoded > 0 ? (state.counters["peak_extra_MB"].value * 1.048576 - text) / decoded : 0.0;
}
BENCHMARK(BM_LmxImportOneLargeChamber)
    ->ArgNames({"droplets", "channels", "last"})
    ->Args({1'000'000, 6, 0})
    ->Args({1'000'000, 6, 1})
    ->Args({1'000'000, 6, 2})
    ->Args({2'500'000, 2, 0})
    ->Args({2'500'000, 2, 1})
    ->Args({2'500'000, 2, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// Many chamber folders of few droplets. Target: time linear in the chamber count.
void BM_LmxImportChambers(benchmark::State& state)
{
    importArchive(state, wideArchive(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_LmxImportChambers)
    ->ArgNames({"chambers"})
    ->Arg(2'000)
    ->Arg(8'000)
    ->Arg(32'000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace
