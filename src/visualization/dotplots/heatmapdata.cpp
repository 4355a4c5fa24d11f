#include "visualization/dotplots/heatmapdata.h"

#include "liblumetqt/display/channelpairs.h"

#include "libutils/future.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace Korvan::Gui::Visualization::Dotplots {

namespace {

constexpr double gridMargin = 1.1;
// 2 * ceil(3 * sigma) + 1 = 31 cells.
constexpr std::size_t kernelRadius = 15;
constexpr std::size_t kernelSize = 2 * kernelRadius + 1;
constexpr double kernelSigma = 5.0;
// The largest count a float holds exactly.
constexpr std::uint32_t largestExactCount = std::uint32_t{1} << 24;
// Rows per parallel task: each task reads 30 rows beyond its own, so a band should be much taller.
constexpr std::size_t bandRows = 128;

using Kernel = std::array<float, kernelSize>;

bool isCounted(QPointF point)
{
    return point.x() >= 0 && point.y() >= 0;
}

// The sampled Gaussian, normalised to sum 1 in double precision and then rounded to float, as the
// image library makes it.
Kernel gaussianKernel()
{
    std::array<double, kernelSize> weights{};
    double sum = 0;
    const double scale = -0.5 / (kernelSigma * kernelSigma);
    for (std::size_t i = 0; i < kernelSize; ++i) {
        const double x = static_cast<double>(i) - static_cast<double>(kernelRadius);
        weights[i] = std::exp(scale * x * x);
        sum += weights[i];
    }
    Kernel kernel{};
    for (std::size_t i = 0; i < kernelSize; ++i)
        kernel[i] = static_cast<float>(weights[i] / sum);
    return kernel;
}

// Reflect-101 (…, 2, 1, | 0, 1, 2, …, n-1 | n-2, …), repeated for lines shorter than the kernel.
std::ptrdiff_t mirrored(std::ptrdiff_t position, std::ptrdiff_t length)
{
    if (position >= 0 && position < length)
        return position;
    if (length == 1)
        return 0;
    while (position < 0 || position >= length)
        position = position < 0 ? -position : 2 * (length - 1) - position;
    return position;
}

// The positions beyond either end of a line that the kernel reads, with the cell each mirrors.
struct Mirror
{
    std::ptrdiff_t position;
    std::size_t source;
};

std::vector<Mirror> mirrorsOf(std::size_t length)
{
    const auto n = static_cast<std::ptrdiff_t>(length);
    const auto radius = static_cast<std::ptrdiff_t>(kernelRadius);
    std::vector<Mirror> mirrors;
    for (std::ptrdiff_t p = -radius; p < n + radius; ++p) {
        if (p < 0 || p >= n)
            mirrors.push_back({p, static_cast<std::size_t>(mirrored(p, n))});
    }
    return mirrors;
}

// The cells holding droplets, row by row: the columns and counts of row r are entries
// [rowStart[r], rowStart[r + 1]).
struct SparseCounts
{
    std::vector<std::size_t> rowStart;
    std::vector<std::uint32_t> columns;
    std::vector<float> counts;
};

// The two rows blurred along the row at the same distance above and below a row, weighted by their
// place in the (symmetric) kernel across the rows. A row without droplets nearby reads as zeros.
struct Term
{
    float weight;
    const float* above;
    const float* below;
};

// The blocks of 32 columns of a row that a blur may have reached, one bit each: cheap to set, to
// join over the 31 rows a cell sums and to walk as runs. Cells of a block beyond the kernel's
// reach simply hold 0.
class ReachedBlocks
{
public:
    static constexpr std::size_t blockWidth = 32;

    explicit ReachedBlocks(std::size_t columns = 0)
        : m_columns(columns)
        , m_words((columns + blockWidth * 64 - 1) / (blockWidth * 64), 0)
    {
    }

    bool empty() const
    {
        return std::all_of(m_words.begin(), m_words.end(), [](std::uint64_t word) { return word == 0; });
    }
    void clear() { std::fill(m_words.begin(), m_words.end(), 0); }

    // Marks the blocks holding columns [first, last].
    void reach(std::size_t first, std::size_t last)
    {
        for (std::size_t block = first / blockWidth; block <= last / blockWidth; ++block)
            m_words[block / 64] |= std::uint64_t{1} << (block % 64);
    }

    void join(const ReachedBlocks& other)
    {
        for (std::size_t i = 0; i < m_words.size(); ++i)
            m_words[i] |= other.m_words[i];
    }

    // Calls f(begin, end) for each run of reached blocks, as columns [begin, end), left to right.
    template <typename F>
    void forEachRun(const F& f) const
    {
        const std::size_t blocks = (m_columns + blockWidth - 1) / blockWidth;
        std::size_t block = 0;
        while (block < blocks) {
            if (!isReached(block)) {
                ++block;
                continue;
            }
            const std::size_t first = block;
            while (block < blocks && isReached(block))
                ++block;
            f(first * blockWidth, std::min(m_columns, block * blockWidth));
        }
    }

    // True when every block is reached.
    bool full() const
    {
        bool all = true;
        std::size_t runs = 0;
        forEachRun([&](std::size_t begin, std::size_t end) {
            ++runs;
            all = all && begin == 0 && end == m_columns;
        });
        return all && runs == 1;
    }

private:
    bool isReached(std::size_t block) const { return ((m_words[block / 64] >> (block % 64)) & 1U) != 0; }

    std::size_t m_columns;
    std::vector<std::uint64_t> m_words;
};

// One row of the grid blurred along the row; cells outside its reached blocks hold 0.
struct BlurredRow
{
    std::vector<float> values;
    ReachedBlocks reached;
    std::ptrdiff_t loadedFor = std::numeric_limits<std::ptrdiff_t>::min();
};

// Four floats, the width every x86-64 processor has.
using Lanes = float __attribute__((vector_size(16)));
// Columns summed together: the block width, so that each term is read once per block.
constexpr std::size_t blockLanes = 8;
static_assert(blockLanes * sizeof(Lanes) / sizeof(float) == 32);
constexpr std::size_t laneCount = sizeof(Lanes) / sizeof(float);

Lanes lanesAt(const float* values)
{
    Lanes lanes;
    std::memcpy(&lanes, values, sizeof(Lanes));
    return lanes;
}

// out[c] := the sum of weight * (above[c] + below[c]) over the terms, for c in [begin, end), in
// kernel order; returns the smallest and largest sum. In the compiler's vector type, which -O2
// would not vectorise on its own.
std::pair<float, float> sumTerms(const std::vector<Term>& terms, float* out, std::size_t begin, std::size_t end)
{
    float smallest = std::numeric_limits<float>::max();
    float largest = 0;
    Lanes low{};
    low += smallest;
    Lanes high{};
    std::size_t c = begin;
    for (; c + blockLanes * laneCount <= end; c += blockLanes * laneCount) {
        std::array<Lanes, blockLanes> sums{};
        for (const auto& term : terms) {
            for (std::size_t q = 0; q < blockLanes; ++q)
                sums[q] += term.weight * (lanesAt(term.above + c + q * laneCount) + lanesAt(term.below + c + q * laneCount));
        }
        for (std::size_t q = 0; q < blockLanes; ++q) {
            std::memcpy(out + c + q * laneCount, &sums[q], sizeof(Lanes));
            low = sums[q] < low ? sums[q] : low;
            high = sums[q] > high ? sums[q] : high;
        }
    }
    for (; c + laneCount <= end; c += laneCount) {
        Lanes sum{};
        for (const auto& term : terms)
            sum += term.weight * (lanesAt(term.above + c) + lanesAt(term.below + c));
        std::memcpy(out + c, &sum, sizeof(Lanes));
        low = sum < low ? sum : low;
        high = sum > high ? sum : high;
    }
    for (std::size_t lane = 0; lane < laneCount; ++lane) {
        smallest = std::min(smallest, low[lane]);
        largest = std::max(largest, high[lane]);
    }
    for (; c < end; ++c) {
        float sum = 0;
        for (const auto& term : terms)
            sum += term.weight * (term.above[c] + term.below[c]);
        out[c] = sum;
        smallest = std::min(smallest, sum);
        largest = std::max(largest, sum);
    }
    return {smallest, largest};
}

// values[c] := (values[c] - low) / range over [begin, end).
void scaleRun(float* values, std::size_t begin, std::size_t end, float low, float range)
{
    std::size_t c = begin;
    for (; c + laneCount <= end; c += laneCount) {
        Lanes lanes;
        std::memcpy(&lanes, values + c, sizeof(Lanes));
        lanes = (lanes - low) / range;
        std::memcpy(values + c, &lanes, sizeof(Lanes));
    }
    for (; c < end; ++c)
        values[c] = (values[c] - low) / range;
}

// A blur that only visits the cells near droplets. The grid of a wide plot is tens of millions of
// cells, most of them far from any droplet: a dense blur of it took seconds and two grids of
// memory, while the cells within reach of a droplet along a row are a few million.
class SparseBlur
{
public:
    SparseBlur(const SparseCounts& cells, std::size_t columns, std::size_t rows)
        : m_cells(cells)
        , m_columns(columns)
        , m_rows(rows)
        , m_kernel(gaussianKernel())
        , m_columnMirrors(mirrorsOf(columns))
    {
    }

    // Writes the blurred rows [first, last) into the density, the blocks each row may hold above 0
    // into rowBlocks, and returns the smallest and largest value written.
    std::pair<float, float> blurRows(LibImageProcessing::Image& density, std::vector<ReachedBlocks>& rowBlocks,
                                     std::size_t first, std::size_t last) const
    {
        std::array<BlurredRow, kernelSize> ring;
        for (auto& row : ring) {
            row.values.assign(m_columns, 0.0F);
            row.reached = ReachedBlocks(m_columns);
        }
        const auto rows = static_cast<std::ptrdiff_t>(m_rows);
        const auto radius = static_cast<std::ptrdiff_t>(kernelRadius);
        const auto ringSize = static_cast<std::ptrdiff_t>(kernelSize);
        float smallest = std::numeric_limits<float>::max();
        float largest = 0;
        const std::vector<float> zeros(m_columns, 0.0F);
        std::vector<Term> terms;
        terms.reserve(kernelRadius + 1);
        for (std::size_t r = first; r < last; ++r) {
            terms.clear();
            ReachedBlocks reached(m_columns);
            const auto loaded = [&](std::ptrdiff_t position) -> const BlurredRow& {
                auto& blurred = ring[static_cast<std::size_t>((position % ringSize + ringSize) % ringSize)];
                if (blurred.loadedFor != position)
                    blurAlongRow(blurred, static_cast<std::size_t>(mirrored(position, rows)), position);
                return blurred;
            };
            for (std::ptrdiff_t j = 0; j <= radius; ++j) {
                const BlurredRow& above = loaded(static_cast<std::ptrdiff_t>(r) - j);
                const BlurredRow* below = j > 0 ? &loaded(static_cast<std::ptrdiff_t>(r) + j) : nullptr;
                const bool aboveReached = !above.reached.empty();
                const bool belowReached = below != nullptr && !below->reached.empty();
                if (!aboveReached && !belowReached)
                    continue;
                terms.push_back({m_kernel[static_cast<std::size_t>(j + radius)],
                                 aboveReached ? above.values.data() : zeros.data(),
                                 belowReached ? below->values.data() : zeros.data()});
                if (aboveReached)
                    reached.join(above.reached);
                if (belowReached)
                    reached.join(below->reached);
            }
            float* out = density.row(r);
            std::size_t written = 0;
            reached.forEachRun([&](std::size_t begin, std::size_t end) {
                std::fill(out + written, out + begin, 0.0F);
                const auto [low, high] = sumTerms(terms, out, begin, end);
                smallest = std::min(smallest, low);
                largest = std::max(largest, high);
                written = end;
            });
            std::fill(out + written, out + m_columns, 0.0F);
            if (!reached.full())
                smallest = 0;
            rowBlocks[r] = std::move(reached);
        }
        return {smallest, largest};
    }

private:
    void blurAlongRow(BlurredRow& blurred, std::size_t row, std::ptrdiff_t position) const
    {
        float* values = blurred.values.data();
        blurred.reached.forEachRun(
            [values](std::size_t begin, std::size_t end) { std::fill(values + begin, values + end, 0.0F); });
        blurred.reached.clear();
        blurred.loadedFor = position;
        for (std::size_t i = m_cells.rowStart[row]; i < m_cells.rowStart[row + 1]; ++i) {
            const std::size_t column = m_cells.columns[i];
            const float count = m_cells.counts[i];
            spread(values, static_cast<std::ptrdiff_t>(column), count);
            // A mirrored copy only reaches cells within the kernel's reach of the cell itself.
            if (column <= kernelRadius || column + kernelRadius + 1 >= m_columns) {
                for (const auto& mirror : m_columnMirrors) {
                    if (mirror.source == column)
                        spread(values, mirror.position, count);
                }
            }
            blurred.reached.reach(column > kernelRadius ? column - kernelRadius : 0,
                                  std::min(m_columns - 1, column + kernelRadius));
        }
    }

    // Adds the kernel, weighted by count and centred on position (which may lie beyond the row),
    // to the cells of the row it reaches.
    void spread(float* values, std::ptrdiff_t position, float count) const
    {
        const auto radius = static_cast<std::ptrdiff_t>(kernelRadius);
        const std::ptrdiff_t from = std::max<std::ptrdiff_t>(0, position - radius);
        const std::ptrdiff_t to = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(m_columns) - 1, position + radius);
        for (std::ptrdiff_t c = from; c <= to; ++c)
            values[c] += count * m_kernel[static_cast<std::size_t>(c - position + radius)];
    }

    const SparseCounts& m_cells;
    std::size_t m_columns;
    std::size_t m_rows;
    Kernel m_kernel;
    std::vector<Mirror> m_columnMirrors;
};

// The droplets counted per cell; `cell` gives a point's (column, row).
template <typename CellOf>
SparseCounts countCells(const std::vector<QPointF>& points, std::size_t columns, std::size_t rows, const CellOf& cell)
{
    SparseCounts cells;
    cells.rowStart.assign(rows + 1, 0);
    for (const auto& point : points) {
        if (isCounted(point))
            ++cells.rowStart[cell(point).second + 1];
    }
    for (std::size_t r = 0; r < rows; ++r)
        cells.rowStart[r + 1] += cells.rowStart[r];
    std::vector<std::uint32_t> pointColumns(cells.rowStart[rows]);
    std::vector<std::size_t> next(cells.rowStart.begin(), cells.rowStart.end() - 1);
    for (const auto& point : points) {
        if (!isCounted(point))
            continue;
        const auto [column, row] = cell(point);
        pointColumns[next[row]++] = gsl::narrow<std::uint32_t>(column);
    }
    // Droplets sharing a cell become one count, in the order the row first meets its cells.
    std::vector<std::uint32_t> perColumn(columns, 0);
    std::vector<std::size_t> distinctStart(rows + 1, 0);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t i = cells.rowStart[r]; i < cells.rowStart[r + 1]; ++i) {
            if (perColumn[pointColumns[i]]++ == largestExactCount)
                throw gsl::narrowing_error();
        }
        for (std::size_t i = cells.rowStart[r]; i < cells.rowStart[r + 1]; ++i) {
            const std::uint32_t column = pointColumns[i];
            if (perColumn[column] == 0)
                continue;
            cells.columns.push_back(column);
            cells.counts.push_back(static_cast<float>(perColumn[column]));
            perColumn[column] = 0;
        }
        distinctStart[r + 1] = cells.columns.size();
    }
    cells.rowStart = std::move(distinctStart);
    return cells;
}

} // namespace

HeatmapData::HeatmapData(const std::vector<QPointF>& points, std::size_t colorScale)
    : m_colorScale(colorScale)
{
    setInterval(Qt::ZAxis, QwtInterval(0.0, 1.0));
    double largestX = -1;
    double largestY = -1;
    bool anyCounted = false;
    for (const auto& point : points) {
        largestX = std::max(largestX, point.x());
        largestY = std::max(largestY, point.y());
        anyCounted = anyCounted || isCounted(point);
    }
    if (!anyCounted)
        return;

    const auto columns = LibLumetQt::roundNarrowToSize(std::floor(gridMargin * largestX / cellWidth)) + 1;
    const auto rows = LibLumetQt::roundNarrowToSize(std::floor(gridMargin * largestY / cellWidth)) + 1;
    // The only grid-sized allocation: the blur writes every cell of it once, band by band.
    auto density = LibImageProcessing::unfilledImage({columns, rows});
    const SparseCounts cells = countCells(points, columns, rows, bindToInstance(this, &HeatmapData::cellOf));
    const SparseBlur blur(cells, columns, rows);

    using Extremes = std::pair<float, float>;
    std::vector<ReachedBlocks> rowBlocks(rows);
    std::vector<LibUtils::Futures::Future<Extremes>> bands;
    for (std::size_t first = 0; first < rows; first += bandRows) {
        const std::size_t last = std::min(rows, first + bandRows);
        bands.push_back(LibUtils::Futures::async(
            [&blur, &density, &rowBlocks, first, last] { return blur.blurRows(density, rowBlocks, first, last); }));
    }
    const auto extremes = LibUtils::Futures::whenAll(std::move(bands)).get();
    float smallest = std::numeric_limits<float>::max();
    float largest = 0;
    for (const auto& [low, high] : extremes) {
        smallest = std::min(smallest, low);
        largest = std::max(largest, high);
    }

    // Min-max into [0, 1]; all cells equal (within the double epsilon) become 0. Cells outside the
    // reached blocks hold 0, which is then the smallest value and stays 0.
    const float range = largest - smallest;
    const bool flat = !(static_cast<double>(range) > DBL_EPSILON);
    std::vector<LibUtils::Futures::Future<void>> scaling;
    for (std::size_t first = 0; first < rows; first += bandRows) {
        const std::size_t last = std::min(rows, first + bandRows);
        scaling.push_back(LibUtils::Futures::async([&density, &rowBlocks, first, last, smallest, range, flat] {
            for (std::size_t r = first; r < last; ++r) {
                float* row = density.row(r);
                rowBlocks[r].forEachRun([&](std::size_t begin, std::size_t end) {
                    if (flat)
                        std::fill(row + begin, row + end, 0.0F);
                    else
                        scaleRun(row, begin, end, smallest, range);
                });
            }
        }));
    }
    LibUtils::Futures::whenAll(std::move(scaling)).get();
    m_density = std::move(density);
}

HeatmapData::~HeatmapData() = default;

std::pair<std::size_t, std::size_t> HeatmapData::cellOf(QPointF point) const
{
    Expects(isCounted(point));
    return {LibLumetQt::roundNarrowToSize(std::floor(point.x() / cellWidth)),
            LibLumetQt::roundNarrowToSize(std::floor(point.y() / cellWidth))};
}

double HeatmapData::value(double x, double y) const
{
    if (!(x >= 0) || !(y >= 0) || m_density.empty())
        return 0.0;
    // Beyond the grid (and beyond any size a cell index can take).
    if (x / cellWidth >= static_cast<double>(columns()) || y / cellWidth >= static_cast<double>(rows()))
        return 0.0;
    const auto [column, row] = cellOf(QPointF(x, y));
    if (column >= columns() || row >= rows())
        return 0.0;
    const double g = 10.0 * static_cast<double>(m_colorScale);
    return std::min(1.0 - (g - 1.0) * 0.01, density(column, row)) * g;
}

double HeatmapData::density(std::size_t column, std::size_t row) const
{
    Expects(column < columns() && row < rows());
    return m_density.value({column, row});
}

} // namespace Korvan::Gui::Visualization::Dotplots
