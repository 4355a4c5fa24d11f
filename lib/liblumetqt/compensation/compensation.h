#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "liblumetqt/model/fluorescencemap.h"

#include <QMetaType>

namespace Korvan::LibLumet {

// Corrects the spill-over of each dye into the other channels: an n-by-n spill-over matrix M,
// its inverse (computed once, at construction) and a translation t, the background level about
// which the un-mixing is applied. Position k belongs to the k-th channel in ascending channel
// number; the compensation itself knows no channel numbers.
//
// Immutable after construction: one compensation may be applied from several threads at once,
// but assigning to it while others read it is not safe.
class Compensation
{
public:
    // Channel number to intensity, as a droplet carries it.
    using Fluorescence = FluorescenceMap;

    // The identity of dimension 3, the state of every new pipeline.
    Compensation();
    // The identity of dimension n, with a zero translation.
    explicit Compensation(std::size_t n);
    // n*n values of M row by row, then the n values of t. Throws LibUtils::RuntimeError
    // "Given array of wrong size<L>" when the length L is not n*(n+1) for some n >= 1,
    // "Matrix is not invertible" for a singular or non-finite M, and "Invalid translation
    // vector" for a non-finite translation.
    explicit Compensation(const std::vector<double>& flat);

    Compensation(const Compensation& other);
    Compensation& operator=(const Compensation& other);
    ~Compensation();

    std::size_t size() const;
    double translation(std::size_t i) const;
    // M(row, column): the column comes first.
    double matrixValue(std::size_t column, std::size_t row) const;

    // True when applying changes nothing: M is the identity within 1e-12, equals its stored
    // inverse exactly, and the translation is exactly zero.
    bool isIdentity() const;

    // compensated = round(max(0, (v - t) * M^-1 + t)) per channel, v being the droplet's
    // intensities as a row vector in ascending channel order. The map must hold exactly n
    // entries; the result has the same keys. Throws gsl::narrowing_error for a compensated
    // value of 2^64 or more.
    Fluorescence apply(const Fluorescence& fluorescence) const;
    // The same, replacing the values of the map in place: allocates nothing for up to
    // kInlineChannels channels, so a pipeline can compensate its own copy of each droplet.
    void applyInPlace(Fluorescence& fluorescence) const;
    // The same over plain intensities in ascending channel order; both spans hold n values and
    // may be the same memory.
    void apply(std::span<const std::uint64_t> in, std::span<std::uint64_t> out) const;
    // The same over droplets held by channel: columns[k] holds `count` intensities of the k-th
    // channel, replaced in place; each droplet's result is exactly what apply gives it. Contract:
    // n columns. On gsl::narrowing_error the columns are left partly compensated.
    void applyToColumns(std::span<std::uint64_t* const> columns, std::size_t count) const;

    // Exact comparison of size, matrix, inverse and translation.
    friend bool operator==(const Compensation& a, const Compensation& b);

    static constexpr std::size_t kInlineChannels = 8;

    class Impl;

private:
    std::unique_ptr<Impl> m_impl;
};

} // namespace Korvan::LibLumet

Q_DECLARE_METATYPE(Korvan::LibLumet::Compensation)
