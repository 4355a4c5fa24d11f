/*
 * Times converting a wide string, one non-ASCII character repeated 64 or 4096 times, to UTF-8 and
 * back.
 */
#include "libutils/textconversion.h"

#include <benchmark/benchmark.h>

static void BM_Utf8RoundTrip(benchmark::State& state)
{
    const std::wstring text(static_cast<size_t>(state.range(0)), L'\u4e2d');
    for (auto _ : state)
        benchmark::DoNotOptimize(Korvan::LibUtils::fromUtf8(Korvan::LibUtils::toUtf8(text)));
}
BENCHMARK(BM_Utf8RoundTrip)->Arg(64)->Arg(4096);
