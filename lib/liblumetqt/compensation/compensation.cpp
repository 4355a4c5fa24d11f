#include "liblumetqt/compensation/compensation.h"

#include "libutils/runtimeerror.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace Korvan::LibLumet {

class Compensation::Impl
{
public:
    Eigen::MatrixXd matrix;
    Eigen::MatrixXd inverse;
    Eigen::VectorXd translation;

    static bool isInvertible(const Eigen::MatrixXd& m)
    {
        // A matrix with an infinite or NaN coefficient has no usable inverse, and the full-pivoting
        // decomposition gives no reliable rank for it.
        if (!m.allFinite())
            return false;
        return m.rows() == m.cols() && Eigen::FullPivLU<Eigen::MatrixXd>(m).isInvertible();
    }

    // The un-mixing of one droplet, values in ascending channel order. `in` and `out` may alias:
    // every input is read before the first output is written.
    void apply(std::span<const std::uint64_t> in, std::span<std::uint64_t> out) const
    {
        const auto n = static_cast<std::size_t>(translation.size());
        Expects(in.size() == n && out.size() == n);
        if (n <= kInlineChannels) {
            std::array<double, kInlineChannels> d;
            unmix(in, out, std::span<double>(d.data(), n));
        } else {
            std::vector<double> d(n);
            unmix(in, out, d);
        }
    }

private:
    void unmix(std::span<const std::uint64_t> in, std::span<std::uint64_t> out, std::span<double> d) const
    {
        const auto n = d.size();
        const double* t = translation.data();
        for (std::size_t k = 0; k < n; ++k)
            d[k] = static_cast<double>(in[k]) - t[k];
        // Column j of the inverse is contiguous (column-major storage). The sum runs in channel
        // order, one product at a time, so that the result does not depend on how the matrix
        // library would vectorise the product.
        const double* column = inverse.data();
        for (std::size_t j = 0; j < n; ++j, column += n) {
            double r = 0.0;
            for (std::size_t k = 0; k < n; ++k)
                r += d[k] * column[k];
            out[j] = toIntensity(r + t[j]);
        }
    }

public:
    // Droplets held by column, each un-mixed exactly as unmix does it: the same products summed
    // in the same order, two droplets at a time in the two lanes of a vector register. The
    // channel count is fixed at compile time so that the loops over channels unroll.
    template <std::size_t N>
    void applyToColumns(std::uint64_t* const* columns, std::size_t count) const
    {
        using Pair = double __attribute__((vector_size(16)));
        std::array<std::array<double, N>, N> inverseByColumn; // [j][k]: column j of the inverse
        std::array<double, N> t;
        for (std::size_t j = 0; j < N; ++j) {
            t[j] = translation[static_cast<Eigen::Index>(j)];
            for (std::size_t k = 0; k < N; ++k)
                inverseByColumn[j][k] = inverse.data()[j * N + k];
        }
        std::size_t i = 0;
        for (; i + 2 <= count; i += 2) {
            std::array<Pair, N> d;
#pragma GCC unroll 8
            for (std::size_t k = 0; k < N; ++k)
                d[k] = Pair{static_cast<double>(columns[k][i]) - t[k], static_cast<double>(columns[k][i + 1]) - t[k]};
            // Unrolled, the sums of the channels are independent chains the processor overlaps.
#pragma GCC unroll 8
            for (std::size_t j = 0; j < N; ++j) {
                Pair r = {0.0, 0.0};
#pragma GCC unroll 8
                for (std::size_t k = 0; k < N; ++k)
                    r += d[k] * inverseByColumn[j][k];
                columns[j][i] = toIntensity(r[0] + t[j]);
                columns[j][i + 1] = toIntensity(r[1] + t[j]);
            }
        }
        if (i < count) {
            std::array<std::uint64_t, N> values;
            for (std::size_t k = 0; k < N; ++k)
                values[k] = columns[k][i];
            apply(values, values);
            for (std::size_t k = 0; k < N; ++k)
                columns[k][i] = values[k];
        }
    }

private:
    // round(w), halves away from zero, then below 0 (or NaN) as 0. Exact without the library's
    // round, which is a call per value on the baseline instruction set: below 2^52 the integer
    // part and the fraction of a double are both exact, from 2^52 on every double is whole.
    static std::uint64_t toIntensity(double w)
    {
        if (!(w >= 0.5)) // also catches NaN; everything below rounds to 0 or less
            return 0;
        if (w >= 4503599627370496.0) {
            // 2^64: the first value that no unsigned 64-bit integer holds. Checked before the
            // cast, which would otherwise be undefined.
            if (w >= 18446744073709551616.0)
                throw gsl::narrowing_error();
            return static_cast<std::uint64_t>(w);
        }
        const auto whole = static_cast<std::uint64_t>(w);
        return w - static_cast<double>(whole) >= 0.5 ? whole + 1 : whole;
    }
};

namespace {

std::unique_ptr<Compensation::Impl> identity(std::size_t n)
{
    auto impl = std::make_unique<Compensation::Impl>();
    const auto size = gsl::narrow<Eigen::Index>(n);
    impl->matrix = Eigen::MatrixXd::Identity(size, size);
    impl->inverse = Eigen::MatrixXd::Identity(size, size);
    impl->translation = Eigen::VectorXd::Zero(size);
    return impl;
}

} // namespace

Compensation::Compensation()
    : Compensation(std::size_t{3})
{}

Compensation::Compensation(std::size_t n)
    : m_impl(identity(n))
{}

Compensation::Compensation(const std::vector<double>& flat)
{
    const auto length = flat.size();
    const double root = (std::sqrt(4.0 * static_cast<double>(length) + 1.0) - 1.0) / 2.0;
    // A compensation of no channel matches no experiment: the empty array is refused too.
    if (root != std::round(root) || root < 1.0)
        throw LibUtils::RuntimeError(L"Given array of wrong size" + std::to_wstring(length));
    const auto n = static_cast<Eigen::Index>(root);

    auto impl = std::make_unique<Impl>();
    impl->matrix.resize(n, n);
    for (Eigen::Index k = 0; k < n * n; ++k)
        impl->matrix(k / n, k % n) = flat[static_cast<std::size_t>(k)];
    if (!Impl::isInvertible(impl->matrix))
        throw LibUtils::RuntimeError(L"Matrix is not invertible");
    impl->inverse = impl->matrix.partialPivLu().inverse();

    impl->translation.resize(n);
    for (Eigen::Index i = 0; i < n; ++i)
        impl->translation(i) = flat[static_cast<std::size_t>(n * n + i)];
    // A non-finite background would turn every compensated value into 0 and could never be
    // written to a file and read back.
    if (!impl->translation.allFinite())
        throw LibUtils::RuntimeError(L"Invalid translation vector");

    m_impl = std::move(impl);
}

Compensation::Compensation(const Compensation& other)
    : m_impl(std::make_unique<Impl>(*other.m_impl))
{}

Compensation& Compensation::operator=(const Compensation& other)
{
    if (this != &other)
        m_impl = std::make_unique<Impl>(*other.m_impl);
    return *this;
}

Compensation::~Compensation() = default;

std::size_t Compensation::size() const
{
    return static_cast<std::size_t>(m_impl->translation.size());
}

double Compensation::translation(std::size_t i) const
{
    Expects(i < size());
    return m_impl->translation(static_cast<Eigen::Index>(i));
}

double Compensation::matrixValue(std::size_t column, std::size_t row) const
{
    Expects(column < size() && row < size());
    return m_impl->matrix(static_cast<Eigen::Index>(row), static_cast<Eigen::Index>(column));
}

bool Compensation::isIdentity() const
{
    const auto& m = *m_impl;
    const auto n = m.matrix.rows();
    constexpr double tolerance = 1e-12;
    for (Eigen::Index i = 0; i < n; ++i) {
        for (Eigen::Index j = 0; j < n; ++j) {
            const double a = m.matrix(i, j);
            const bool close = i == j ? std::abs(a - 1.0) <= std::min(1.0, std::abs(a)) * tolerance
                                      : std::abs(a) <= tolerance;
            if (!close)
                return false;
        }
    }
    if (m.matrix != m.inverse)
        return false;
    return std::all_of(m.translation.begin(), m.translation.end(), [](double t) { return t == 0.0; });
}

Compensation::Fluorescence Compensation::apply(const Fluorescence& fluorescence) const
{
    Fluorescence result = fluorescence;
    applyInPlace(result);
    return result;
}

void Compensation::applyInPlace(Fluorescence& fluorescence) const
{
    const auto n = size();
    Expects(fluorescence.size() == n);
    auto copyIn = [&](std::span<std::uint64_t> values) {
        std::transform(fluorescence.begin(), fluorescence.end(), values.begin(),
                       [](const auto& entry) { return entry.second; });
        m_impl->apply(values, values);
        auto value = values.begin();
        for (auto&& entry : fluorescence)
            entry.second = *value++;
    };
    if (n <= kInlineChannels) {
        std::array<std::uint64_t, kInlineChannels> values;
        copyIn(std::span<std::uint64_t>(values.data(), n));
    } else {
        std::vector<std::uint64_t> values(n);
        copyIn(values);
    }
}

void Compensation::apply(std::span<const std::uint64_t> in, std::span<std::uint64_t> out) const
{
    m_impl->apply(in, out);
}

void Compensation::applyToColumns(std::span<std::uint64_t* const> columns, std::size_t count) const
{
    const auto n = size();
    Expects(columns.size() == n);
    switch (n) {
    case 1: return m_impl->applyToColumns<1>(columns.data(), count);
    case 2: return m_impl->applyToColumns<2>(columns.data(), count);
    case 3: return m_impl->applyToColumns<3>(columns.data(), count);
    case 4: return m_impl->applyToColumns<4>(columns.data(), count);
    case 5: return m_impl->applyToColumns<5>(columns.data(), count);
    case 6: return m_impl->applyToColumns<6>(columns.data(), count);
    case 7: return m_impl->applyToColumns<7>(columns.data(), count);
    case 8: return m_impl->applyToColumns<8>(columns.data(), count);
    default: break;
    }
    std::vector<std::uint64_t> values(n);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t k = 0; k < n; ++k)
            values[k] = columns[k][i];
        m_impl->apply(values, values);
        for (std::size_t k = 0; k < n; ++k)
            columns[k][i] = values[k];
    }
}

bool operator==(const Compensation& a, const Compensation& b)
{
    const auto& x = *a.m_impl;
    const auto& y = *b.m_impl;
    return x.translation.size() == y.translation.size() && x.matrix == y.matrix && x.inverse == y.inverse
        && x.translation == y.translation;
}

} // namespace Korvan::LibLumet
