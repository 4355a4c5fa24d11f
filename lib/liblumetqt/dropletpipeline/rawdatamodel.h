#pragma once

#include "liblumetqt/model/droplet.h"

#include <cstddef>
#include <ranges>
#include <vector>

namespace Korvan::LibLumetQt::DropletPipeline {

// The head of a chamber's chain: the chamber's raw droplets in stored order, never changed.
class RawDataModel
{
public:
    using Iterator = std::vector<LibLumet::Droplet>::const_iterator;
    using Range = std::ranges::subrange<Iterator>;

    // The list must outlive the model.
    explicit RawDataModel(const std::vector<LibLumet::Droplet>& droplets);
    RawDataModel(const RawDataModel&) = delete;
    RawDataModel& operator=(const RawDataModel&) = delete;

    Range range() const { return {m_droplets.begin(), m_droplets.end()}; }
    // Throws gsl::narrowing_error when the length does not fit a signed count.
    std::ptrdiff_t count() const;

private:
    const std::vector<LibLumet::Droplet>& m_droplets;
};

} // namespace Korvan::LibLumetQt::DropletPipeline
