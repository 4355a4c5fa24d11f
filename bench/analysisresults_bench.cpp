#include "liblumetqt/io/zavdata/analysisresultsjson.h"

#include "support/zavrunbuilder.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

using namespace Korvan::TestSupport;

// One chamber's droplet document: 20,000 droplets in four channels, about 1.2 MB.
const std::string& chamberDocument()
{
    static const std::string text =
        analysisResultsJson(clusteredDroplets(20000, {{0, 0.3}, {1, 0.2}, {2, 0.1}, {3, 0.5}}, 7, 0.02));
    return text;
}

// The reader as the import calls it.
void BM_AnalysisResultsRead(benchmark::State& state)
{
    const auto& text = chamberDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(Korvan::LibLumetQt::IO::readAnalysisResults(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AnalysisResultsRead)->Unit(benchmark::kMillisecond);

// The general JSON library's parse alone, without building a droplet: what every document cost
// before the droplet reader had a parser of its own, and a floor for that reader.
void BM_AnalysisResultsGeneralParseOnly(benchmark::State& state)
{
    const auto& text = chamberDocument();
    for (auto _ : state)
        benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_AnalysisResultsGeneralParseOnly)->Unit(benchmark::kMillisecond);

} // namespace
