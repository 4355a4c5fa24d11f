/*
 * Keeps the experiment's chambers and the pipeline set's chains aligned by position, so every
 * mutation touches both sides in the same order. Bulk changes batch their pipeline edits between
 * suspendUpdates and resumeUpdates. Compensation and exclusion edits record audit trail entries on
 * the experiment. The read-only queries derive axis ranges, names and chip offsets from the two
 * sides.
 */
#include "liblumetqt/dropletdata.h"

#include "liblumetqt/compensationfile.h"
#include "liblumetqt/datamodelconstants.h"
#include "liblumetqt/poisson.h"

#include "libutils/log.h"
#include "libutils/textconversion.h"

#include <gsl/assert>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Korvan::LibLumetQt::Data {

DropletData::DropletData()
    : m_experiment(std::make_unique<Experiment>())
    , m_pipeline(std::make_unique<DropletPipeline::PipelineSet>())
{
}

DropletData::~DropletData()
{
    // The chains read the chambers' droplets, so they go before the experiment regardless of
    // member order.
    m_pipeline.reset();
}

void DropletData::addChains(std::size_t firstPosition, const std::vector<LibUtils::PolygonContainer_t>& exclusionPolygons)
{
    // One chain per chamber from firstPosition to the end, so each chain index equals its chamber
    // position.
    for (std::size_t position = firstPosition; position < m_experiment->chamberCount(); ++position) {
        m_pipeline->addChamber(m_experiment->chamber(LibLumet::Index(position)));
        // exclusionPolygons is indexed from the first new chamber: entry 0 belongs to
        // firstPosition, and chambers past the list's end get no areas.
        const std::size_t entry = position - firstPosition;
        if (entry < exclusionPolygons.size()) {
            for (const auto& polygon : exclusionPolygons[entry])
                m_pipeline->addExclusionArea(position, polygon);
        }
    }
}

void DropletData::setExperiment(IO::LoadedExperiment loaded)
{
    // Cleared before the experiment is replaced, since the old chains read droplets of chambers
    // that are about to be destroyed.
    m_pipeline->clear();
    m_experiment = std::make_unique<Experiment>(std::move(loaded.experiment));
    m_pipeline->suspendUpdates();
    addChains(0, loaded.exclusionPolygons);
    m_pipeline->setCompensation(loaded.compensation);
    m_pipeline->resumeUpdates();
}

void DropletData::addExperiment(IO::LoadedExperiment loaded)
{
    // New chambers are appended, so their positions start at the old count.
    const std::size_t first = m_experiment->chamberCount();
    m_pipeline->suspendUpdates();
    try {
        m_experiment->addExperiment(std::move(loaded.experiment));
    } catch (...) {
        // Restores the update state before passing the failure on, leaving chains and experiment
        // as they were.
        m_pipeline->resumeUpdates();
        throw;
    }
    addChains(first, loaded.exclusionPolygons);
    // Reapplies the current compensation so the new chains get it too.
    m_pipeline->setCompensation(m_pipeline->compensation());
    m_pipeline->setZoning(m_experiment->appliedZoning());
}

void DropletData::removeChambers(const std::vector<LibLumet::Index>& chambers)
{
    m_pipeline->suspendUpdates();
    for (const auto chamber : chambers) {
        LibUtils::log(L"Removing chamber " + std::to_wstring(chamber.position), LibUtils::Severity::info);
        // Pipeline first, then experiment, so both lists have the same length after each step.
        m_pipeline->removeChamber(chamber.position);
        m_experiment->removeChamber(chamber);
    }
    m_pipeline->resumeUpdates();
}

void DropletData::setCompensation(const LibLumet::CompensationWithName& compensation)
{
    // The audit entry holds the compensation's name and its matrix as JSON text.
    m_experiment->addAuditTrailEntry(L"Setting compensation matrix named: " + compensation.name + L"\n" + L"Content: " +
                                     LibUtils::fromUtf8(LibLumet::compensationToJson(compensation.compensation)));
    m_pipeline->setCompensation(compensation);
}

void DropletData::setCompensationName(std::wstring name)
{
    m_pipeline->setCompensationName(std::move(name));
    // Renaming marks the experiment modified, although only the pipeline holds the name.
    m_experiment->setModified(true);
}

void DropletData::setExclusionPolygons(LibLumet::Index chamber, const LibUtils::PolygonContainer_t& polygons)
{
    Expects(chamber.position < m_pipeline->chamberCount());
    // Counted before and after the replacement to fill the audit entry.
    const auto before = m_pipeline->excludedDropletCount(chamber.position);
    m_pipeline->suspendUpdates();
    m_pipeline->clearExclusionAreas(chamber.position);
    for (const auto& polygon : polygons)
        m_pipeline->addExclusionArea(chamber.position, polygon);
    m_pipeline->resumeUpdates();
    const auto after = m_pipeline->excludedDropletCount(chamber.position);
    m_experiment->addAuditTrailEntry(L"Drop exclusion performed on chamber " + m_experiment->chamber(chamber).displayName() +
                                     L". Number of excluded droplet before: " + std::to_wstring(before) +
                                     L" and after: " + std::to_wstring(after));
}

QList<AxisParameter> DropletData::axisParameters() const
{
    const auto channels = m_experiment->channelIds();
    // Minima start at the largest value so that the first droplet sets them.
    std::vector<std::uint64_t> minima(channels.size(), std::numeric_limits<std::uint64_t>::max());
    std::vector<std::uint64_t> maxima(channels.size(), 0);
    bool anyDroplet = false;
    for (const auto& droplet : m_pipeline->allChambersRange()) {
        anyDroplet = true;
        for (std::size_t k = 0; k < channels.size(); ++k) {
            // Every droplet of every chamber is read in every channel of the experiment.
            const auto value = droplet.fluo.at(channels[k]);
            minima[k] = std::min<std::uint64_t>(minima[k], value);
            maxima[k] = std::max<std::uint64_t>(maxima[k], value);
        }
    }
    if (!anyDroplet) {
        // Without droplets, each axis spans 0 to 65535.
        std::fill(minima.begin(), minima.end(), 0);
        std::fill(maxima.begin(), maxima.end(), 65535);
    }
    const bool compensated = isCompensated();
    QList<AxisParameter> parameters;
    for (std::size_t k = 0; k < channels.size(); ++k) {
        // The margin is 15% of the range: minimum 1000 and maximum 5000 give 600, so the axis runs
        // from 400 to 5600.
        const auto margin = static_cast<std::uint64_t>(std::llround(static_cast<double>(maxima[k] - minima[k]) * 0.15));
        AxisParameter parameter;
        parameter.channelId = channels[k];
        parameter.fluorophore = QString::fromStdWString(m_experiment->channels().at(channels[k]).fluorophore);
        // A trailing asterisk marks uncompensated data.
        parameter.label = compensated ? parameter.fluorophore : parameter.fluorophore + " *";
        parameter.max = maxima[k] + margin;
        // When the margin exceeds the minimum it is not subtracted: minimum 100 with margin 600
        // stays 100.
        parameter.min = minima[k] >= margin ? minima[k] - margin : minima[k];
        parameters.append(parameter);
    }
    return parameters;
}

QString DropletData::experimentDisplayName() const
{
    if (m_experiment->name.empty())
        return QStringLiteral("---");
    const auto name = QString::fromStdWString(m_experiment->name);
    return m_experiment->isModified() ? "*" + name : name;
}

bool DropletData::hasExperiment() const
{
    // Needs both a name and at least one chamber.
    return experimentDisplayName() != QStringLiteral("---") && m_experiment->chamberCount() > 0;
}

bool DropletData::isCompensated() const
{
    const auto& compensation = m_pipeline->compensation();
    // Counts as compensated when the compensation is named or its matrix is not the identity.
    return !compensation.name.empty() || !compensation.compensation.isIdentity();
}

std::vector<LibUtils::PolygonContainer_t> DropletData::exclusionPolygonsPerChamber() const
{
    std::vector<LibUtils::PolygonContainer_t> polygons;
    for (std::size_t position = 0; position < m_pipeline->chamberCount(); ++position)
        polygons.push_back(m_pipeline->exclusionAreas(position));
    // Checks the positional invariant that chains and chambers match in number.
    Ensures(polygons.size() == m_experiment->chamberCount());
    return polygons;
}

const LibUtils::PolygonContainer_t& DropletData::exclusionPolygons(LibLumet::Index chamber) const
{
    return m_pipeline->exclusionAreas(chamber.position);
}

std::uint64_t DropletData::chipOffset() const
{
    std::uint64_t largest = 0;
    for (auto chamber = m_experiment->chambersBegin(); chamber != m_experiment->chambersEnd(); ++chamber)
        largest = std::max(largest, (*chamber)->infos.chipPosition);
    // Example: largest 7 gives 9, while largest 6 stays 6.
    return largest % 3 == 0 ? largest : largest + (3 - largest % 3);
}

QString DropletData::channelTypeLetters(LibLumet::Index chamber) const
{
    QString letters;
    // One letter group per channel, in the chamber's channelData iteration order.
    for (const auto& [channel, data] : m_experiment->chamber(chamber).channelData)
        letters += QString::fromStdWString(channelTypeToString(data.sampleType));
    return letters;
}

double DropletData::dropletVolume() const
{
    // Derived from the configured droplet diameter.
    return LibLumet::dropletVolumeFromDiameter(m_experiment->imageAnalysisConfig().m_drop_diameter);
}

} // namespace Korvan::LibLumetQt::Data
