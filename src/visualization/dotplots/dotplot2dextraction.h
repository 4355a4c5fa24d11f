#pragma once

#include "visualization/dotplots/chambercurves.h"

#include "liblumetqt/display/colormode.h"
#include "liblumetqt/model/dropletwithzones.h"
#include "liblumetqt/model/dropletzonelist.h"
#include "liblumetqt/model/index.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui::Visualization::Dotplots {

// The points of a two-channel dot plot: (fluorescence in x, fluorescence in y) of every droplet of
// the selected chambers, sorted into nine colour classes by the droplet category of the temporary
// zoning, the plot's colour mode and the zones of the population selected in the population table.
//
// The category of a droplet depends only on its zone list, so it is worked out once per zone when
// the extraction starts and looked up for every droplet. Every operation reads the data set without
// locking it: the caller holds the read lock.
class Dotplot2dExtraction
{
public:
    // Contract: a data set (not owned).
    Dotplot2dExtraction(const LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t xChannel,
                        std::uint64_t yChannel, LibLumetQt::ColorMode colorMode);

    // One task per chamber, joined class by class in selection order. Contract: every chamber is in
    // the pipeline. Throws std::out_of_range for a droplet without one of the plot's channels.
    CurveSet computeDataPoints(const std::vector<LibLumet::Index>& chambers) const;
    // The same into `points`, reusing their memory (see extractChamberCurves).
    void computeDataPoints(const std::vector<LibLumet::Index>& chambers, CurveSet& points) const;
    std::size_t colorClassOf(const LibLumet::DropletZoneList& dropletZones) const;

private:
    std::size_t categoryOf(const LibLumet::ZoneContainer_t& dropletZones) const;
    ChamberClasses classify(LibLumet::Index chamber) const;
    void place(const ChamberClasses& classes, CurveCursors& cursors) const;

    const LibLumetQt::Data::ExperimentDataSet* m_dataSet;
    std::uint64_t m_xChannel;
    std::uint64_t m_yChannel;
    LibLumetQt::ColorMode m_colorMode;
    std::vector<std::uint64_t> m_selectedZones;
    bool m_polygons = false;
    // Under thresholds the category of a droplet whose first zone is z; under polygons whether
    // zone z alone puts a droplet in class 0.
    std::vector<std::size_t> m_zoneCategory;
    std::size_t m_withoutZone = 1;
};

} // namespace Korvan::Gui::Visualization::Dotplots
