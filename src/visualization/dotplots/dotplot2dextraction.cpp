/*
 * Sorts every droplet of the given chambers into a colour class and builds one point list per
 * class for the 2D plot. The constructor records, once, the zones of the selected population and
 * one category per zone index, read straight from the data set, so the categories reflect the
 * zoning and selection at construction time. computeDataPoints passes each chamber to classify,
 * which reads the x and y values and a class per droplet; place then writes them through per-class
 * cursors that extractChamberCurves provides.
 */
#include "visualization/dotplots/dotplot2dextraction.h"

#include "visualization/dotplots/chambercolumns.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/dropletcategory2d.h"
#include "liblumetqt/model/dropletcolumns.h"
#include "liblumetqt/model/zoneddropletcolumns.h"
#include "liblumetqt/experimentmvc/populationmodel.h"
#include "liblumetqt/zoning/zoning.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <algorithm>

namespace Korvan::Gui::Visualization::Dotplots {

Dotplot2dExtraction::Dotplot2dExtraction(const LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t xChannel,
                                         std::uint64_t yChannel, LibLumetQt::ColorMode colorMode)
    : m_dataSet(dataSet)
    , m_xChannel(xChannel)
    , m_yChannel(yChannel)
    , m_colorMode(colorMode)
{
    Expects(dataSet != nullptr);
    // Read here rather than through the model, which would try the lock the caller already holds.
    if (const auto* model = qobject_cast<const LibLumetQt::PopulationModel*>(dataSet->populationModel())) {
        const auto& selected = model->selectedPopulation();
        // A selected population whose position is past the population count is ignored, leaving no
        // selected zones.
        if (selected && selected->position < dataSet->populationCount()) {
            const auto& zones = dataSet->population(*selected).zones;
            m_selectedZones.assign(zones.begin(), zones.end());
        }
    }
    const auto& experiment = dataSet->experiment();
    const auto& temporary = experiment.temporaryZoning();
    m_polygons = LibLumetQt::Zoning::isPolygonZoning(temporary);
    const auto zones =
        std::max(LibLumetQt::Zoning::zoneCount(temporary), LibLumetQt::Zoning::zoneCount(experiment.appliedZoning()));
    m_zoneCategory.reserve(zones);
    for (std::size_t zone = 0; zone < zones; ++zone)
        m_zoneCategory.push_back(categoryOf({zone}));
    // This is the category of a droplet that lies in no zone.
    m_withoutZone = categoryOf({});
}

std::size_t Dotplot2dExtraction::categoryOf(const LibLumet::ZoneContainer_t& dropletZones) const
{
    const std::vector<std::uint64_t> zones(dropletZones.begin(), dropletZones.end());
    // The category is evaluated against the temporary zoning.
    return LibLumetQt::DropletCategory2d(m_dataSet, m_colorMode, zones, m_xChannel, m_yChannel, m_selectedZones)(
        m_dataSet->experiment().temporaryZoning());
}

std::size_t Dotplot2dExtraction::colorClassOf(const LibLumet::DropletZoneList& dropletZones) const
{
    if (dropletZones.empty())
        return m_withoutZone;
    if (m_polygons) {
        // In polygon zoning only classes 0 and 1 are used: a droplet in zones {1, 4} goes to class
        // 0 when zone 4's category is 0. Zones past the table are computed on demand.
        const bool selected = std::any_of(dropletZones.begin(), dropletZones.end(), [this](std::size_t zone) {
            return zone < m_zoneCategory.size() ? m_zoneCategory[zone] == 0 : categoryOf({zone}) == 0;
        });
        return selected ? 0 : 1;
    }
    // In threshold zoning only the first zone counts, and a category at or beyond colorClassCount
    // falls back to class 1.
    const auto zone = dropletZones.front();
    const auto category = zone < m_zoneCategory.size() ? m_zoneCategory[zone] : categoryOf({zone});
    return category < colorClassCount ? category : 1;
}

CurveSet Dotplot2dExtraction::computeDataPoints(const std::vector<LibLumet::Index>& chambers) const
{
    CurveSet points;
    computeDataPoints(chambers, points);
    return points;
}

void Dotplot2dExtraction::computeDataPoints(const std::vector<LibLumet::Index>& chambers, CurveSet& points) const
{
    extractChamberCurves(
        chambers, [this](LibLumet::Index chamber, std::size_t) { return classify(chamber); },
        [this](LibLumet::Index, std::size_t, const ChamberClasses& classes, CurveCursors& cursors) {
            place(classes, cursors);
        },
        points);
}

ChamberClasses Dotplot2dExtraction::classify(LibLumet::Index chamber) const
{
    Expects(chamber.position < LibLumetQt::Data::pipelineChamberCount(m_dataSet));
    ChamberClasses result;
    // The values are interleaved, x then y, so two entries are reserved per buffered droplet.
    const auto count = LibLumetQt::Data::bufferedDropletCount(m_dataSet, chamber);
    result.classOf.reserve(count);
    result.values.reserve(2 * count);
    const auto& droplets = chamberColumns(m_dataSet, chamber);
    const std::uint64_t* xs = channelValues(droplets.fields(), m_xChannel);
    const std::uint64_t* ys = channelValues(droplets.fields(), m_yChannel);
    for (std::size_t i = 0; i < droplets.size(); ++i) {
        // gsl::narrow throws for a value that a double cannot hold exactly.
        result.values.push_back(gsl::narrow<double>(xs[i]));
        result.values.push_back(gsl::narrow<double>(ys[i]));
        result.add(colorClassOf(droplets.zones()[i]));
    }
    return result;
}

void Dotplot2dExtraction::place(const ChamberClasses& classes, CurveCursors& cursors) const
{
    Expects(classes.values.size() == 2 * classes.classOf.size());
    for (std::size_t k = 0; k < classes.classOf.size(); ++k)
        *cursors[classes.classOf[k]]++ = QPointF(classes.values[2 * k], classes.values[2 * k + 1]);
}

} // namespace Korvan::Gui::Visualization::Dotplots
