#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Korvan::LibLumetQt::ReaderExperiment {

class Experiment;

// Where a chamber sits in a reader experiment: the chip holder, the chip position in it (0 to 2)
// and the chamber on that chip. Coordinates have no order; poolings compare them by equality.
struct FullChamberCoord
{
    std::uint64_t holder = 0;
    std::uint64_t chip = 0;
    std::uint64_t chamber = 0;

    // The chamber label the reader prints, a letter and a number ("A1"); the chip type of the
    // experiment decides how chambers are lettered and numbered.
    std::wstring toString(const Experiment& experiment) const;
    // The chamber's 1-based position over all holders and chips.
    std::uint64_t absoluteNumber(const Experiment& experiment) const;

    friend bool operator==(const FullChamberCoord&, const FullChamberCoord&) = default;
};

// The label's letter and number in the experiment's chip layout: none for a malformed label, a
// letter outside the chip's rows and the number 0. A holder beyond the experiment's holders is
// not refused here; the experiment's operations refuse it.
std::optional<FullChamberCoord> parseChamberLabel(const std::wstring& label, const Experiment& experiment);

} // namespace Korvan::LibLumetQt::ReaderExperiment
