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
// the droplets as the reader decodes them, one record each (`decoded_MB`).
void importArchive(benchmark::State& state, const std::filesystem::path& path)
{
    SaveServices services(false, nullptr);
    double peakExtra = 0;
    double residentExtra = 0;
    double held = 0;
    double decoded = 0;
    std::size_t chambers = 0;
    for (auto _ : state) {
        // Hands freed memory back and resets the peak resident size, so that the peak below is
        // that of this import alone.
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        const double baseline = statusKilobytes("VmRSS");
        {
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
        }
    }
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
