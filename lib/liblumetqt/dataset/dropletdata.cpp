/*
 * Keeps an Experiment and a PipelineSet in step, so that chamber position i means the same chamber
 * in both. Loading and merging first run every check: channels per droplet, the length of the
 * exclusion list and the compensation size. Only then do they change state, with pipeline updates
 * suspended while chambers are added and the compensation call building them. Removals, exclusions
 * and compensation changes reach both sides and leave audit entries, and saving goes through the
 * injected writer, restoring path and name when it fails. Axis ranges are gathered per chamber on
 * worker tasks, merged, then widened by a margin.
 */
#include "liblumetqt/dataset/dropletdata.h"

#include "liblumetqt/compensation/compensationfile.h"
#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/statistics/poisson.h"

#include "libutils/future.h"
#include "libutils/log.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <gsl/assert>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Korvan::LibLumetQt::Data {

namespace {

// The upper end of every axis, before widening, when no chamber has a buffered droplet.
constexpr std::uint64_t fullSensorRange = 65535;
// Fraction of a channel's span added above, and below when the lower end stays non-negative.
constexpr double axisMargin = 0.15;

// The context "DropletData" matches that of the QT_TRANSLATE_NOOP marks, so the marked texts are
// the ones looked up.
std::wstring translated(const char* text)
{
    return QCoreApplication::translate("DropletData", text).toStdWString();
}

// The first droplet of the chamber whose channels are not exactly the experiment's.
void requireChannels(const Chamber& chamber, const std::vector<std::uint64_t>& channels)
{
    const auto& droplets = chamber.droplets();
    // Droplets that all carry the same channels are checked once, by their columns.
    if (!droplets.ragged() && std::ranges::equal(droplets.channels(), channels, [](std::uint8_t a, std::uint64_t b) { return a == b; }))
        return;
    // The slow path compares each droplet's keys, in order, with the experiment's channel ids. The
    // first droplet that differs ends the check with an error that names it by its 1-based number
    // (i + 1).
    for (std::size_t i = 0; i < droplets.size(); ++i) {
        const auto droplet = droplets[i];
        const auto& fluo = droplet.fluo;
        bool same = fluo.size() == channels.size();
        for (std::size_t k = 0; same && k < channels.size(); ++k)
            same = (fluo.begin() + static_cast<std::ptrdiff_t>(k))->first == channels[k];
        if (same)
            continue;
        const auto where = translated(QT_TRANSLATE_NOOP("DropletData", "Chamber ")) + chamber.displayName() + translated(QT_TRANSLATE_NOOP("DropletData", ", droplet ")) + std::to_wstring(i + 1);
        // A missing channel is reported before an extra one; when a droplet has both, only the
        // first one found is named.
        for (const auto channel : channels) {
            if (!fluo.contains(channel))
                throw LibUtils::RuntimeError(where + translated(QT_TRANSLATE_NOOP("DropletData", " has no value for channel ")) + std::to_wstring(channel));
        }
        for (const auto& [channel, value] : fluo) {
            (void)value;
            if (std::find(channels.begin(), channels.end(), channel) == channels.end())
                throw LibUtils::RuntimeError(where + translated(QT_TRANSLATE_NOOP("DropletData", " has a value for channel ")) + std::to_wstring(channel)
                                             + translated(QT_TRANSLATE_NOOP("DropletData", ", which the experiment does not have")));
        }
    }
}

} // namespace

// Starts with an empty experiment and an empty pipeline set, so every accessor has an object to
// read before anything is loaded; an empty writer makes saving refuse.
DropletData::DropletData(ExperimentFileWriter writer)
    : m_experiment(std::make_unique<Experiment>())
    , m_pipelines(std::make_unique<DropletPipeline::PipelineSet>())
    , m_writer(std::move(writer))
{
}

DropletData::~DropletData()
{
    // The pipelines go first, because they read the experiment's chambers and zoning, which must
    // outlive them.
    m_pipelines.reset();
    m_experiment.reset();
}

void DropletData::requireCompensationFits(const LibLumet::Compensation& compensation, std::size_t channelCount) const
{
    // An identity passes at any size, so an uncompensated experiment of any channel count is
    // accepted. Any other matrix needs exactly one row per channel: a 4x4 matrix against 3
    // channels throws.
    if (!compensation.isIdentity() && compensation.size() != channelCount) {
        throw LibUtils::RuntimeError(translated(QT_TRANSLATE_NOOP("DropletData", "The compensation matrix covers ")) + std::to_wstring(compensation.size())
                                     + translated(QT_TRANSLATE_NOOP("DropletData", " channels but the experiment has ")) + std::to_wstring(channelCount));
    }
}

void DropletData::requireLoadable(const Experiment& experiment, const LibLumet::CompensationWithName& compensation,
                                  const ExclusionPolygons& exclusionPolygons) const
{
    // An empty list means no exclusion areas; otherwise the list needs one entry per chamber of
    // the incoming experiment.
    if (!exclusionPolygons.empty() && exclusionPolygons.size() != experiment.chamberCount()) {
        throw LibUtils::RuntimeError(translated(QT_TRANSLATE_NOOP("DropletData", "The exclusion areas are given for ")) + std::to_wstring(exclusionPolygons.size())
                                     + translated(QT_TRANSLATE_NOOP("DropletData", " chambers but the experiment has ")) + std::to_wstring(experiment.chamberCount()));
    }
    requireCompensationFits(compensation.compensation, experiment.channelCount());
    const auto channels = experiment.channelIds();
    // Every check runs before the callers touch any state, so a refusal leaves the current
    // experiment and pipelines as they were.
    for (auto chamber = experiment.chambersBegin(); chamber != experiment.chambersEnd(); ++chamber)
        requireChannels(**chamber, channels);
}

void DropletData::addChambersFrom(std::size_t first, const ExclusionPolygons& exclusionPolygons)
{
    for (std::size_t position = first; position < m_experiment->chamberCount(); ++position) {
        // Chambers are added unbuilt; the compensation call that follows builds them.
        m_pipelines->addChamberUnbuilt(m_experiment->chamber(LibLumet::Index(position)));
        if (exclusionPolygons.empty())
            continue;
        // Entry 0 of the list belongs to position first: with 4 chambers present and 2 added,
        // positions 4 and 5 take entries 0 and 1.
        for (const auto& polygon : exclusionPolygons[position - first])
            m_pipelines->addExclusionArea(position, polygon);
    }
}

void DropletData::setExperiment(Experiment experiment, LibLumet::CompensationWithName compensation, ExclusionPolygons exclusionPolygons)
{
    requireLoadable(experiment, compensation, exclusionPolygons);
    // The pipelines are emptied before the old experiment is released, since they read its
    // chambers.
    m_pipelines->clear();
    m_experiment = std::make_unique<Experiment>(std::move(experiment));
    m_pipelines->suspendUpdates();
    addChambersFrom(0, exclusionPolygons);
    // Builds every chamber, once, and leaves updates on.
    m_pipelines->setCompensation(compensation);
}

void DropletData::addExperiment(Experiment experiment, LibLumet::CompensationWithName compensation, ExclusionPolygons exclusionPolygons)
{
    // The loaded compensation is dropped, but the current one must fit the added droplets.
    requireLoadable(experiment, {L"", LibLumet::Compensation()}, exclusionPolygons);
    (void)compensation;
    // requireLoadable was given an identity in place of the loaded matrix, so its size check
    // always passed; this is the check that can refuse on size.
    requireCompensationFits(m_pipelines->compensation().compensation, experiment.channelCount());
    // Positions from this count on are the added chambers, and addChambersFrom starts there.
    const auto first = m_experiment->chamberCount();
    // Refuses, changing nothing, an experiment of other channels.
    m_experiment->addExperiment(std::move(experiment));
    m_pipelines->suspendUpdates();
    addChambersFrom(first, exclusionPolygons);
    // Setting the current compensation again builds the new chambers and turns updates back on, as
    // setExperiment does.
    m_pipelines->setCompensation(m_pipelines->compensation());
    // The added chambers get the zoning already applied to the others.
    m_pipelines->setZoning(m_experiment->appliedZoning());
}

void DropletData::setExperiment(IO::LoadedExperiment loaded)
{
    setExperiment(std::move(loaded.experiment), std::move(loaded.compensation), std::move(loaded.exclusionPolygons));
}

void DropletData::addExperiment(IO::LoadedExperiment loaded)
{
    addExperiment(std::move(loaded.experiment), std::move(loaded.compensation), std::move(loaded.exclusionPolygons));
}

void DropletData::removeChambers(const std::vector<LibLumet::Index>& chambers)
{
    // Updates stay off across the whole list and resume once at the end.
    m_pipelines->suspendUpdates();
    for (const auto chamber : chambers) {
        LibUtils::log(L"Removing chamber " + std::to_wstring(chamber.position), LibUtils::Severity::info);
        // The pipelines and the experiment lose the same position in the same step, which keeps
        // position i aligned in both.
        m_pipelines->removeChamber(chamber.position);
        m_experiment->removeChamber(chamber);
    }
    m_pipelines->resumeUpdates();
}

void DropletData::write(const QString& path)
{
    // An empty writer comes from the default constructor argument unless setExperimentFileWriter
    // replaced it.
    if (!m_writer)
        throw LibUtils::RuntimeError(translated(QT_TRANSLATE_NOOP("DropletData", "No experiment file writer is available")));
    m_writer(*m_experiment, m_pipelines->compensation(), exclusionPolygonsPerChamber(), path);
}

void DropletData::save()
{
    // This is a reference, so the path is changed in place; the copy restores it when the write
    // fails.
    auto& path = m_experiment->filePath;
    const auto kept = path;
    // 'run.lmx' becomes 'run.lmr' by turning its last letter into 'r'. 'run.zavdata' loses 'data'
    // (4 letters) and gets 'result', giving 'run.zavresult'. Any other path is written unchanged.
    if (path.ends_with(L".lmx")) {
        path.back() = L'r';
    } else if (path.ends_with(L".zavdata")) {
        path.resize(path.size() - 4);
        path += L"result";
    }
    try {
        write(QString::fromStdWString(path));
    } catch (...) {
        m_experiment->filePath = kept;
        throw;
    }
}

void DropletData::saveAs(const QString& path)
{
    const auto keptPath = m_experiment->filePath;
    const auto keptName = m_experiment->name;
    m_experiment->filePath = path.toStdWString();
    // completeBaseName drops only the last suffix, so 'run.v2.lmr' gives the name 'run.v2'.
    m_experiment->name = QFileInfo(path).completeBaseName().toStdWString();
    // The path and name are set before writing, so the writer sees the new ones.
    try {
        write(path);
    } catch (...) {
        m_experiment->filePath = keptPath;
        m_experiment->name = keptName;
        throw;
    }
}

void DropletData::setCompensation(const LibLumet::CompensationWithName& compensation)
{
    // Checked before the audit entry, so a refused matrix leaves no trace in the audit trail.
    requireCompensationFits(compensation.compensation, m_experiment->channelCount());
    // The audit records the coefficients as they are, with no exposure-time normalisation.
    m_experiment->addAuditTrailEntry(L"Setting compensation matrix named: " + compensation.name + L"\n" + L"Content: "
                                     + LibUtils::fromUtf8(LibLumet::compensationToJson(compensation.compensation)));
    m_pipelines->setCompensation(compensation);
}

void DropletData::setCompensationName(std::wstring name)
{
    m_pipelines->setCompensationName(std::move(name));
    // The name goes to the writer together with the compensation, so a rename counts as a change
    // to save.
    m_experiment->setModified(true);
}

bool DropletData::isCompensated() const
{
    const auto& applied = m_pipelines->compensation();
    // A named identity counts as compensated and an unnamed identity does not; any other matrix
    // counts, whatever its name.
    return !applied.name.empty() || !applied.compensation.isIdentity();
}

void DropletData::setExclusionPolygons(LibLumet::Index chamber, const LibUtils::PolygonContainer_t& polygons)
{
    // Counted under the old areas, before anything changes.
    const auto before = m_pipelines->excludedDropletCount(chamber.position);
    m_pipelines->suspendUpdates();
    m_pipelines->clearExclusionAreas(chamber.position);
    for (const auto& polygon : polygons)
        m_pipelines->addExclusionArea(chamber.position, polygon);
    m_pipelines->resumeUpdates();
    // Read after updates resume, so the count is taken under the new areas.
    const auto after = m_pipelines->excludedDropletCount(chamber.position);
    m_experiment->addAuditTrailEntry(L"Drop exclusion performed on chamber " + m_experiment->chamber(chamber).displayName()
                                     + L". Number of excluded droplet before: " + std::to_wstring(before) + L" and after: "
                                     + std::to_wstring(after));
}

DropletData::ExclusionPolygons DropletData::exclusionPolygonsPerChamber() const
{
    ExclusionPolygons result;
    // Builds one entry per pipeline chamber in position order, the shape that setExperiment and
    // the writer take; the Ensures checks that the pipelines and the experiment still agree on the
    // count.
    result.reserve(m_pipelines->chamberCount());
    for (std::size_t position = 0; position < m_pipelines->chamberCount(); ++position)
        result.push_back(m_pipelines->exclusionAreas(position));
    Ensures(result.size() == m_experiment->chamberCount());
    return result;
}

const LibUtils::PolygonContainer_t& DropletData::exclusionPolygons(LibLumet::Index chamber) const
{
    return m_pipelines->exclusionAreas(chamber.position);
}

void DropletData::setPlotSets(std::optional<std::vector<PlotPage<HistogramPlotSet>>> histograms,
                              std::optional<std::vector<PlotPage<Dotplot1DSet>>> dotplots1D,
                              std::optional<std::vector<PlotPage<Dotplot2DSet>>> dotplots2D)
{
    m_experiment->setPlotSets(std::move(histograms), std::move(dotplots1D), std::move(dotplots2D));
}

QString DropletData::experimentDisplayName() const
{
    // An empty name shows as '---', whether modified or not.
    if (m_experiment->name.empty())
        return QStringLiteral("---");
    const auto name = QString::fromStdWString(m_experiment->name);
    // A modified experiment named 'run' shows as '*run'.
    return m_experiment->isModified() ? QLatin1Char('*') + name : name;
}

bool DropletData::hasExperiment() const
{
    // Decides by the display name, so an unnamed experiment counts as none even when it has
    // chambers.
    return experimentDisplayName() != QLatin1String("---") && m_experiment->chamberCount() > 0;
}

DropletData::AxisRanges DropletData::axisRanges() const
{
    const auto channels = m_experiment->channelIds();
    // Each slot starts as an empty span, with low above high, so the first value sets both ends.
    AxisRanges ranges(channels.size(), {std::numeric_limits<std::uint64_t>::max(), 0});
    // Channel ids are below 256 (the droplet map's bound): a table finds each one's slot.
    std::array<std::size_t, LibLumet::FluorescenceMap::maxChannelId + 1> slotOf{};
    // channels.size() marks an id that is not an experiment channel; ids above the table's bound
    // get no slot.
    slotOf.fill(channels.size());
    for (std::size_t k = 0; k < channels.size(); ++k) {
        if (channels[k] <= LibLumet::FluorescenceMap::maxChannelId)
            slotOf[channels[k]] = k;
    }

    // Every page asks for the ranges when an experiment opens, each a walk over all droplets: one
    // task per chamber keeps the window from waiting for the walks one chamber after another.
    const auto& buffers = m_pipelines->bufferModel();
    // Each task writes only its own chamber's copy, so the tasks share nothing they write; the
    // copies are merged below, on this thread.
    std::vector<AxisRanges> chamberRanges(buffers.bufferCount(), ranges);
    LibUtils::Futures::forEach(buffers.bufferCount(), [&](std::size_t position) {
        const auto& droplets = buffers.buffer(position).droplets().fields();
        auto& own = chamberRanges[position];
        for (std::size_t column = 0; column < droplets.channelCount(); ++column) {
            // A column whose channel is not one of the experiment's is skipped.
            const auto slot = slotOf[droplets.channels()[column]];
            if (slot == channels.size())
                continue;
            const auto* values = droplets.column(column);
            auto [low, high] = own[slot];
            for (std::size_t i = 0; i < droplets.size(); ++i) {
                // In ragged storage a droplet may lack this column, and such rows are left out
                // instead of being read as values.
                if (droplets.ragged() && !droplets.carries(i, column))
                    continue;
                low = std::min<std::uint64_t>(low, values[i]);
                high = std::max<std::uint64_t>(high, values[i]);
            }
            own[slot] = {low, high};
        }
    });
    // any records whether at least one chamber has a buffered droplet.
    bool any = false;
    for (std::size_t position = 0; position < buffers.bufferCount(); ++position) {
        any = any || !buffers.buffer(position).droplets().empty();
        for (std::size_t slot = 0; slot < ranges.size(); ++slot) {
            ranges[slot].first = std::min(ranges[slot].first, chamberRanges[position][slot].first);
            ranges[slot].second = std::max(ranges[slot].second, chamberRanges[position][slot].second);
        }
    }
    // With no droplet anywhere, every channel gets 0 to 65535; the margin of 9830 (15 % of 65535,
    // rounded) then makes it 0 to 75365.
    if (!any)
        std::fill(ranges.begin(), ranges.end(), std::pair<std::uint64_t, std::uint64_t>{0, fullSensorRange});

    for (auto& [min, max] : ranges) {
        // A channel no droplet carries keeps the empty span's order; load refuses such droplets.
        if (min > max)
            min = max;
        // From 200 to 1200 the margin is 150, giving 50 to 1350. From 100 to 1100 the result is
        // 100 to 1250: the lower end is kept because 100 is below the margin.
        const auto margin = static_cast<std::uint64_t>(std::llround(static_cast<double>(max - min) * axisMargin));
        max += margin;
        if (min >= margin)
            min -= margin;
    }
    Ensures(ranges.size() == channels.size());
    return ranges;
}

QList<AxisParameter> DropletData::axisParameters() const
{
    const auto ranges = axisRanges();
    const bool compensated = isCompensated();
    QList<AxisParameter> parameters;
    // k pairs the k-th channel of the loop with the k-th range.
    std::size_t k = 0;
    for (const auto& [id, channel] : m_experiment->channels()) {
        const auto fluorophore = QString::fromStdWString(channel.fluorophore);
        // The axis title carries ' *' while no compensation is applied; the second text keeps the
        // bare fluorophore.
        parameters.append({id, compensated ? fluorophore : fluorophore + QStringLiteral(" *"), fluorophore, ranges[k].first, ranges[k].second});
        ++k;
    }
    return parameters;
}

std::uint64_t DropletData::chipOffset() const
{
    std::uint64_t largest = 0;
    for (auto chamber = m_experiment->chambersBegin(); chamber != m_experiment->chambersEnd(); ++chamber)
        largest = std::max(largest, (*chamber)->infos.chipPosition);
    // Rounds up to a multiple of 3: 7 gives 9, 9 stays 9, and no chamber gives 0.
    return largest % 3 == 0 ? largest : largest + (3 - largest % 3);
}

QString DropletData::channelTypeLetters(LibLumet::Index chamber) const
{
    QString letters;
    for (const auto& [channel, data] : m_experiment->chamber(chamber).channelData) {
        (void)channel;
        // The sample type's numeric value indexes the table of type names.
        letters += QString::fromStdWString(channelTypeNames.at(static_cast<std::size_t>(data.sampleType)));
    }
    return letters;
}

double DropletData::dropletVolume() const
{
    return LibLumet::dropletVolumeFromDiameter(m_experiment->imageAnalysisConfig().m_drop_diameter);
}

} // namespace Korvan::LibLumetQt::Data
