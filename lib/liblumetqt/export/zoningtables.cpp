/*
 * Builds two export tables from a data set's applied zoning: one row per population with its zone
 * lists, and one row per chamber and zone with the zone's geometry. The geometry comes from
 * geometryOf, which reads a zone's shape in one chamber and formats it with polygonText and
 * pointText. Both of those round each coordinate through roundedCoordinate. Rows are built cell by
 * cell in header order, so every row must stay as wide as its table's header.
 */
#include "liblumetqt/export/zoningtables.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/export/exporttexts.h"
#include "liblumetqt/zoning/zoneshape.h"
#include "liblumetqt/zoning/zoning.h"

#include <gsl/narrow>

#include <cmath>
#include <limits>

namespace Korvan::LibLumetQt::IO {

namespace {

// std::round rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. The range check comes
// before the cast because casting a NaN, an infinite or an out-of-range double to an integer is
// undefined behaviour.
std::int32_t roundedCoordinate(double value)
{
    const double rounded = std::round(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int32_t>::min()
        || rounded > std::numeric_limits<std::int32_t>::max())
        throw gsl::narrowing_error();
    return static_cast<std::int32_t>(rounded);
}

// Zone names are joined with "; " in list order, so zones {0, 2} give "name0; name2". An empty
// list gives an empty string.
std::wstring zoneListText(const Zoning::Zoning& zoning, const std::vector<std::size_t>& zones)
{
    std::wstring text;
    for (std::size_t i = 0; i < zones.size(); ++i)
        text += (i == 0 ? L"" : L"; ") + Zoning::zoneName(zoning, zones[i]).toStdWString();
    return text;
}

// Channel indices are zero-based in the zoning and one-based in the text, so channel 0 becomes
// "Chan1".
std::wstring channelText(std::size_t channel)
{
    return L"Chan" + std::to_wstring(channel + 1);
}

// x, y and z channel texts, polygon and z range of a zone under a three-channel zoning; none
// when the zone has no shape.
std::optional<std::array<std::wstring, 5>> geometryOf(const Zoning::Zoning& zoning, std::size_t zone, LibLumet::Index chamber)
{
    // Geometry is only described under exactly three channels. With any other count, every zone of
    // every chamber gets the "N/A" cells.
    const auto channels = Zoning::channels(zoning);
    if (channels.size() != 3 || !Zoning::isZoneDefined(zoning, zone))
        return std::nullopt;
    const auto shape = Zoning::zoneShape(zoning, zone, chamber);
    if (!shape)
        return std::nullopt;
    // A range box becomes a closed rectangle in its first two channels, with the first vertex
    // repeated at the end. For example, x (10, 20) and y (5, 8) give "(10;5); (20;5); (20;8);
    // (10;8); (10;5)". The third channel's range becomes "low;high".
    if (const auto* box = std::get_if<Zoning::RangeBox>(shape.get())) {
        const auto& x = box->ranges.at(channels[0]);
        const auto& y = box->ranges.at(channels[1]);
        const auto& z = box->ranges.at(channels[2]);
        const auto xl = static_cast<double>(x.first);
        const auto xh = static_cast<double>(x.second);
        const auto yl = static_cast<double>(y.first);
        const auto yh = static_cast<double>(y.second);
        const QPolygonF rectangle({{xl, yl}, {xh, yl}, {xh, yh}, {xl, yh}, {xl, yl}});
        return std::array<std::wstring, 5>{channelText(channels[0]), channelText(channels[1]), channelText(channels[2]),
                                           polygonText(rectangle),
                                           pointText(static_cast<double>(z.first), static_cast<double>(z.second))};
    }
    // Any shape that is not a range box is taken as a polygon; std::get throws
    // std::bad_variant_access for any other alternative. The z channel is the zoning channel that
    // is neither the polygon's x nor its y. For example, channels {0, 1, 2} with x 2 and y 0 give
    // z 1. channels[0] is only the fallback if every channel matches.
    const auto& polygon = std::get<Zoning::PolygonShape>(*shape);
    std::size_t zChannel = channels[0];
    for (const auto channel : channels) {
        if (channel != polygon.xChannel && channel != polygon.yChannel)
            zChannel = channel;
    }
    // A polygon has no z bounds of its own, so its z range is reported as 0 up to
    // Zoning::fluorescenceRangeTop().
    return std::array<std::wstring, 5>{channelText(polygon.xChannel), channelText(polygon.yChannel), channelText(zChannel),
                                       polygonText(polygon.polygon),
                                       pointText(0, static_cast<double>(Zoning::fluorescenceRangeTop()))};
}

} // namespace

std::wstring pointText(double x, double y)
{
    return std::to_wstring(roundedCoordinate(x)) + L";" + std::to_wstring(roundedCoordinate(y));
}

std::wstring polygonText(const QPolygonF& polygon)
{
    // For example, vertices (1.4, 2) and (3, -0.5) give "(1;2); (3;-1)".
    std::wstring text;
    for (int i = 0; i < polygon.size(); ++i)
        text += (i == 0 ? L"(" : L"; (") + pointText(polygon[i].x(), polygon[i].y()) + L")";
    return text;
}

ExportTable populationDetailsTable(const Data::ExperimentDataSet& dataSet)
{
    const auto& zoning = dataSet.experiment().appliedZoning();
    ExportTable table{L"Population_Details",
                      {L"PopulationName", L"PopulationColor", L"ZoneIdList", L"ZoneIdList_for_SpecificNegativeDroplets"},
                      {},
                      {}};
    // Rows follow population index order. The negative-zone cell stays empty unless the population
    // has specific negative zones.
    for (std::size_t p = 0; p < dataSet.populationCount(); ++p) {
        const auto& population = dataSet.population(Population::Index(p));
        table.rows.push_back({population.name.toStdWString(), colourText(population.color), zoneListText(zoning, population.zones),
                              population.specificNegativeZones ? zoneListText(zoning, population.negativeZones) : std::wstring()});
    }
    return table;
}

ExportTable zoneDetailsTable(const Data::ExperimentDataSet& dataSet)
{
    const auto& experiment = dataSet.experiment();
    const auto& zoning = experiment.appliedZoning();
    // The zone type depends only on the zoning, so every row of the table carries the same type.
    const std::wstring type = Zoning::isPolygonZoning(zoning) ? L"Polygon" : L"Quadrant";
    ExportTable table{L"Zone_Details",
                      {L"ChamberName", L"ChamberID", L"SampleName", L"ChamberContext", L"ZoneID", L"ZoneType", L"x-channel",
                       L"y-channel", L"z-channel", L"x-y-coordinates", L"z-boundary-coordinates"},
                      {},
                      {}};
    const auto zones = Zoning::zoneCount(zoning);
    // Chambers come in the experiment's sorted position order. Inside each chamber, zones come in
    // index order, so the table has chambers × zones rows.
    for (const auto position : experiment.sortedChamberPositions()) {
        const auto identification = chamberIdentification(experiment.chamber(position));
        for (std::size_t zone = 0; zone < zones; ++zone) {
            // Each row starts with the chamber's identification cells. The zone name, the type and
            // five geometry cells follow.
            XlsxWritter::Row row(identification.begin(), identification.end());
            row.emplace_back(Zoning::zoneName(zoning, zone).toStdWString());
            row.emplace_back(type);
            if (const auto geometry = geometryOf(zoning, zone, position)) {
                row.insert(row.end(), geometry->begin(), geometry->end());
            } else {
                // Five "N/A" cells take the place of the five geometry cells, so a zone without a
                // shape keeps the row as wide as the header.
                for (int k = 0; k < 5; ++k)
                    row.emplace_back(std::wstring(L"N/A"));
            }
            table.rows.push_back(std::move(row));
        }
    }
    return table;
}

} // namespace Korvan::LibLumetQt::IO
