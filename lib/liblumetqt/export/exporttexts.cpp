/*
 * Small text helpers shared by the table builders: colour texts, pooling lookup and numbering, the
 * four identification cells of a chamber and population column names.
 */
#include "liblumetqt/export/exporttexts.h"

#include "liblumetqt/model/experiment.h"

#include <algorithm>

namespace Korvan::LibLumetQt::IO {

std::wstring colourText(const QColor& colour)
{
    return L"rgb(" + std::to_wstring(colour.red()) + L", " + std::to_wstring(colour.green()) + L", "
           + std::to_wstring(colour.blue()) + L")";
}

std::optional<std::size_t> poolingOfChamber(const Data::Experiment& experiment, LibLumet::Index chamber)
{
    const auto& poolings = experiment.poolings();
    // Linear search over every pooling; a chamber listed in two poolings gets the first.
    for (std::size_t p = 0; p < poolings.size(); ++p) {
        if (std::find(poolings[p].begin(), poolings[p].end(), chamber) != poolings[p].end())
            return p;
    }
    return std::nullopt;
}

std::wstring writePoolingId(const Data::Experiment& experiment, LibLumet::Index chamber)
{
    const auto pooling = poolingOfChamber(experiment, chamber);
    // Pooling positions are 0-based, so position 0 is written "1".
    return pooling ? std::to_wstring(*pooling + 1) : std::wstring();
}

std::array<std::wstring, 4> chamberIdentification(const Data::Chamber& chamber)
{
    return {chamber.displayName(), chamber.label(), chamber.sampleName, chamber.context()};
}

std::wstring columnNameOf(const QString& populationName)
{
    auto name = populationName.toStdWString();
    // Only spaces are replaced, e.g. "Pop A" becomes "Pop_A"; tabs and other characters stay.
    std::replace(name.begin(), name.end(), L' ', L'_');
    return name;
}

} // namespace Korvan::LibLumetQt::IO
