/*
 * Times the droplet and chamber-image records of the experiment file: 200,000 four-channel
 * droplets written to and read from a temporary file, and four noisy 1024 x 1024 pictures encoded
 * into and decoded from a byte array. Each read benchmark writes its input once before the timed
 * loop, with the same stream format, so only decoding is timed. Every stream gets
 * setLmrStreamFormat before use, so the writer and the reader share one format.
 */
#include "liblumetqt/io/experimentfile/chamberrecord.h"
#include "liblumetqt/io/experimentfile/lmrencoding.h"
#include "liblumetqt/io/experimentfile/pngimagerecord.h"

#include "support/dropletfixtures.h"

#include <QDataStream>
#include <QFile>
#include <QImage>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <random>

namespace {

using namespace Korvan::LibLumetQt::IO;

constexpr std::size_t dropletCount = 200'000;
const std::vector<std::size_t> fourChannels{0, 2, 4, 6};

void reportPerDroplet(benchmark::State& state)
{
    const auto processed = static_cast<double>(state.iterations()) * static_cast<double>(dropletCount);
    state.SetItemsProcessed(static_cast<std::int64_t>(processed));
    // kIsRate divides the droplet count by the elapsed time and kInvert turns that over, so the
    // counter shows time per droplet rather than droplets per second.
    state.counters["ns_per_droplet"] = benchmark::Counter(processed, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Writes 200,000 four-channel droplets of one chamber to a file on disk.
void BM_WriteDroplets(benchmark::State& state)
{
    const auto droplets = Korvan::TestSupport::randomDroplets(dropletCount, fourChannels, 11);
    QTemporaryFile file;
    file.open();
    for (auto _ : state) {
        // Each pass rewrites the same record from the start, so the file keeps one record's size
        // and the bytes reported below are the iterations times that size.
        file.seek(0);
        QDataStream stream(&file);
        setLmrStreamFormat(stream);
        writeDroplets(stream, droplets);
        file.flush();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * file.size());
    reportPerDroplet(state);
}
BENCHMARK(BM_WriteDroplets)->Unit(benchmark::kMillisecond);

// Reads them back, with every count checked against the file's remaining size.
void BM_ReadDroplets(benchmark::State& state)
{
    const auto droplets = Korvan::TestSupport::randomDroplets(dropletCount, fourChannels, 11);
    QTemporaryFile file;
    file.open();
    {
        QDataStream stream(&file);
        setLmrStreamFormat(stream);
        writeDroplets(stream, droplets);
        file.flush();
    }
    for (auto _ : state) {
        // Rewinds so that every pass decodes the whole record written above; the writing stream's
        // scope closed before the loop.
        file.seek(0);
        QDataStream stream(&file);
        setLmrStreamFormat(stream);
        auto back = readDroplets(stream, 26);
        benchmark::DoNotOptimize(back.data());
        if (back.size() != droplets.size())
            state.SkipWithError("droplets lost");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * file.size());
    reportPerDroplet(state);
}
BENCHMARK(BM_ReadDroplets)->Unit(benchmark::kMillisecond);

// A chamber picture: 1024 x 1024 grey pixels with noise, as the reader's images have.
QImage noisyImage()
{
    QImage image(1024, 1024, QImage::Format_Grayscale8);
    // A fixed seed gives the same picture on every call and every run.
    std::mt19937 random(5);
    std::uniform_int_distribution<int> noise(0, 40);
    for (int y = 0; y < image.height(); ++y) {
        uchar* line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            line[x] = static_cast<uchar>(((x / 16 + y / 16) % 2 ? 120 : 60) + noise(random));
    }
    return image;
}

// The four channel images of one chamber, encoded and decoded as the chamber record stores them.
void BM_WriteChamberImagesPng(benchmark::State& state)
{
    const std::vector<QImage> images(4, noisyImage());
    for (auto _ : state) {
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        setLmrStreamFormat(stream);
        writeChamberImages(stream, images);
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(BM_WriteChamberImagesPng)->Unit(benchmark::kMillisecond);

void BM_ReadChamberImagesPng(benchmark::State& state)
{
    QByteArray bytes;
    {
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        setLmrStreamFormat(stream);
        writeChamberImages(stream, std::vector<QImage>(4, noisyImage()));
    }
    for (auto _ : state) {
        QDataStream stream(bytes);
        setLmrStreamFormat(stream);
        auto images = readChamberImages(stream, 4);
        benchmark::DoNotOptimize(images.data());
    }
}
BENCHMARK(BM_ReadChamberImagesPng)->Unit(benchmark::kMillisecond);

} // namespace
