#pragma once

#include "liblumetqt/model/plotsets.h"

#include <optional>
#include <string>
#include <string_view>

namespace Korvan::LibLumetQt::IO {

// The plot pages of a plot settings file (.lmp), without bounds, or nothing when the UTF-8 text
// is not such a document. Never raises, logs nothing: the caller says what went wrong.
std::optional<Data::PlotSets> readPlotSettings(std::string_view text);

// The UTF-8 text of the plot pages: 2-space indent, keys in byte order, bounds left out, the
// cells of a page in ascending order. Throws gsl::narrowing_error for a 2-D channel id of 2^63
// or more.
std::string writePlotSettings(const Data::PlotSets& plotSets);

} // namespace Korvan::LibLumetQt::IO
