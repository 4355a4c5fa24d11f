#pragma once

#include "liblumetqt/model/dropletcolumns.h"

#include <cstddef>
#include <memory>
#include <ranges>
#include <vector>

namespace Korvan::LibLumetQt::DropletPipeline {

// The head of a chamber's chain: the chamber's raw droplets in stored order, never changed.
class RawDataModel
{
public:
    using Iterator = LibLumet::DropletColumns::const_iterator;
    using Range = std::ranges::subrange<Iterator>;

    // The droplets must outlive the model.
    explicit RawDataModel(const LibLumet::DropletColumns& droplets);
    // Keeps its own copy of the droplets, held by field.
    explicit RawDataModel(const std::vector<LibLumet::Droplet>& droplets);
    RawDataModel(const RawDataModel&) = delete;
    RawDataModel& operator=(const RawDataModel&) = delete;

    Range range() const { return {m_droplets.begin(), m_droplets.end()}; }
    const LibLumet::DropletColumns& droplets() const { return m_droplets; }
    // Throws gsl::narrowing_error when the length does not fit a signed count.
    std::ptrdiff_t count() const;

private:
    std::unique_ptr<const LibLumet::DropletColumns> m_own;
    const LibLumet::DropletColumns& m_droplets;
};

} // namespace Korvan::LibLumetQt::DropletPipeline
