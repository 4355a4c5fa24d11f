#include "liblumetqt/compensation/compensation.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>
#include <random>
#include <vector>

// Counts the allocations of the calling thread, so that a benchmark can show how many it makes
// per droplet. Replaces the global allocation functions of this executable only.
namespace {
thread_local std::size_t allocationCount = 0;
}

void* operator new(std::size_t size)
{
    ++allocationCount;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace {

using Korvan::LibLumet::Compensation;

constexpr std::size_t kDroplets = 1'000'000;

const Compensation& threeChannelCompensation()
{
    static const Compensation c({1, 0.12, 0.03, 0.05, 1, 0.2, 0.01, 0.07, 1, 100, 120, 90});
    return c;
}

std::vector<Compensation::Fluorescence> droplets()
{
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::uint64_t> intensity(0, 60000);
    std::vector<Compensation::Fluorescence> result(kDroplets);
    for (auto& d : result)
        d = {{0, intensity(random)}, {2, intensity(random)}, {4, intensity(random)}};
    return result;
}

void reportPerDroplet(benchmark::State& state, std::size_t allocationsBefore)
{
    const auto droplets = static_cast<double>(state.iterations()) * static_cast<double>(kDroplets);
    state.counters["allocs_per_droplet"] = static_cast<double>(allocationCount - allocationsBefore) / droplets;
    state.counters["ns_per_droplet"] = benchmark::Counter(
        droplets, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(static_cast<std::int64_t>(droplets));
}

// The pipeline's way: each droplet is copied into its buffer record, then compensated in place.
// Copy-assigning a map of the same size reuses its nodes.
void BM_CompensationApplyInPlace(benchmark::State& state)
{
    const auto& c = threeChannelCompensation();
    const auto in = droplets();
    auto out = in;
    const auto before = allocationCount;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kDroplets; ++i) {
            out[i] = in[i];
            c.applyInPlace(out[i]);
        }
        benchmark::DoNotOptimize(out.data());
    }
    reportPerDroplet(state, before);
}
BENCHMARK(BM_CompensationApplyInPlace)->Unit(benchmark::kMillisecond);

// Intensities held as plain arrays, three per droplet.
void BM_CompensationApplySpan(benchmark::State& state)
{
    const auto& c = threeChannelCompensation();
    std::vector<std::uint64_t> in;
    in.reserve(3 * kDroplets);
    for (const auto& d : droplets())
        for (const auto& [channel, value] : d)
            in.push_back(value);
    std::vector<std::uint64_t> out(in.size());
    const auto before = allocationCount;
    for (auto _ : state) {
        for (std::size_t i = 0; i < kDroplets; ++i)
            c.apply(std::span(in).subspan(3 * i, 3), std::span(out).subspan(3 * i, 3));
        benchmark::DoNotOptimize(out.data());
    }
    reportPerDroplet(state, before);
}
BENCHMARK(BM_CompensationApplySpan)->Unit(benchmark::kMillisecond);

// The form that returns a new map, for comparison: it builds the result's nodes every time.
void BM_CompensationApplyReturningMap(benchmark::State& state)
{
    const auto& c = threeChannelCompensation();
    const auto in = droplets();
    const auto before = allocationCount;
    for (auto _ : state) {
        for (const auto& d : in)
            benchmark::DoNotOptimize(c.apply(d));
    }
    reportPerDroplet(state, before);
}
BENCHMARK(BM_CompensationApplyReturningMap)->Unit(benchmark::kMillisecond);

} // namespace
