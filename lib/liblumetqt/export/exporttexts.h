#pragma once

#include "liblumetqt/model/index.h"

#include <QColor>
#include <QString>

#include <array>
#include <optional>
#include <string>

namespace Korvan::LibLumetQt::Data {
class Chamber;
class Experiment;
} // namespace Korvan::LibLumetQt::Data

namespace Korvan::LibLumetQt::IO {

// The cell of a table that has no value for a column.
inline const std::wstring missingValue = L"n.a.";

// "rgb(r, g, b)" with the 0..255 components in decimal.
std::wstring colourText(const QColor& colour);

// The position of the first pooling, in pooling order, that holds the chamber.
std::optional<std::size_t> poolingOfChamber(const Data::Experiment& experiment, LibLumet::Index chamber);
// The 1-based number of that pooling in decimal; empty when the chamber is in none.
std::wstring writePoolingId(const Data::Experiment& experiment, LibLumet::Index chamber);

// "ChamberName", "ChamberID", "SampleName", "ChamberContext" of a chamber.
std::array<std::wstring, 4> chamberIdentification(const Data::Chamber& chamber);

// A population name as column names use it: blanks become "_".
std::wstring columnNameOf(const QString& populationName);

} // namespace Korvan::LibLumetQt::IO
