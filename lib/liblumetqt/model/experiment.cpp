/*
 * Keeps an experiment's chambers, each in its own allocation, with its channels, protocols,
 * thresholds and plot sets, while the zone-and-population base holds the applied and temporary
 * zonings. Adding or removing a chamber resizes both zonings and the thresholds in the same step,
 * so every per-chamber structure stays as long as the chamber list. Merging another experiment
 * checks its channels and protocol keys first, folds in its protocols under remapped keys, then
 * moves its chambers in with display rows and pooling indices shifted past this experiment's.
 * Adding, removing, merging and setting the zoning or plot sets mark the experiment modified.
 */
#include "liblumetqt/model/experiment.h"

#include "liblumetqt/model/poolingqualityflag.h"

#include "liblumetqt/zoning/automaticthresholds.h"
#include "liblumetqt/model/datamodelconstants.h"
#include "libutils/runtimeerror.h"
#include "libutils/textconversion.h"

#include <QCoreApplication>

#include <gsl/assert>
#include <gsl/narrow>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace Korvan::LibLumetQt::Data {

namespace {

// Looks the text up in Qt's translations under the given context and returns it as a wide string
// for error messages.
std::wstring translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text).toStdWString();
}

} // namespace

Experiment::Experiment() = default;

// Base classes are built before members, so channelIdsOf reads channels before m_channels takes it
// by move.
Experiment::Experiment(std::wstring experimentName, ExperimentChannels channels, ChannelValues channelValues,
                       std::wstring experimentComment, LibLumet::ImageAnalysisConfig imageAnalysisConfig,
                       std::wstring experimentFilePath, std::optional<LibElectronicRecords::RegulatoryData> records,
                       Protocols protocols)
    : RegulatoryDataHolder(std::move(records))
    , ZoneAndPopulationManager(channelIdsOf(channels))
    , name(std::move(experimentName))
    , comment(std::move(experimentComment))
    , filePath(std::move(experimentFilePath))
    , m_imageAnalysisConfig(std::move(imageAnalysisConfig))
    , m_channels(std::move(channels))
    , m_channelValues(std::move(channelValues))
    , m_protocols(std::move(protocols))
{
}

Experiment::Experiment(Experiment&&) noexcept = default;
Experiment::~Experiment() = default;

// Chambers are held through unique_ptr, so references handed out stay valid as the list grows; a
// position past the end fails the contract.
Chamber& Experiment::chamber(LibLumet::Index index)
{
    Expects(index.position < m_chambers.size());
    return *m_chambers[index.position];
}

const Chamber& Experiment::chamber(LibLumet::Index index) const
{
    Expects(index.position < m_chambers.size());
    return *m_chambers[index.position];
}

LibLumet::LumetInfos& Experiment::chamberInfos(LibLumet::Index index)
{
    return chamber(index).infos;
}

const LibLumet::LumetInfos& Experiment::chamberInfos(LibLumet::Index index) const
{
    return chamber(index).infos;
}

const QImage& Experiment::chamberImage(LibLumet::Index index, std::uint64_t channel) const
{
    return chamber(index).image(channel);
}

const std::wstring& Experiment::chamberQualityFlag(LibLumet::Index index) const
{
    return chamber(index).qualityFlag();
}

// Null when the chamber has no protocol key or the key is not in the map; otherwise the map entry,
// key and protocol together.
const Protocols::value_type* Experiment::chamberProtocol(LibLumet::Index index) const
{
    const auto& key = chamber(index).protocolKey;
    if (!key)
        return nullptr;
    const auto found = m_protocols.find(*key);
    return found == m_protocols.end() ? nullptr : &*found;
}

// Orders positions by display position, then by sub-position: chambers at (1,0), (0,2) and (0,1)
// give positions 2, 1, 0. std::sort is not stable, so chambers with equal pairs come out in no set
// order.
std::vector<LibLumet::Index> Experiment::sortedChamberPositions() const
{
    std::vector<LibLumet::Index> positions;
    positions.reserve(m_chambers.size());
    for (std::size_t i = 0; i < m_chambers.size(); ++i)
        positions.emplace_back(i);
    std::sort(positions.begin(), positions.end(), [this](LibLumet::Index a, LibLumet::Index b) {
        const Chamber& x = *m_chambers[a.position];
        const Chamber& y = *m_chambers[b.position];
        return std::pair(x.displayPosition, x.displaySubPosition) < std::pair(y.displayPosition, y.displaySubPosition);
    });
    return positions;
}

bool Experiment::hasChamberLabel(const std::wstring& label) const
{
    return std::any_of(m_chambers.begin(), m_chambers.end(),
                       [&](const auto& chamber) { return chamber->label() == label; });
}

// Linear search for the first chamber matching chip id, chamber id and context; the untranslated
// error joins the three with underscores.
LibLumet::Index Experiment::findChamber(const std::wstring& chipId, const std::wstring& chamberId,
                                        const std::wstring& context) const
{
    for (std::size_t i = 0; i < m_chambers.size(); ++i) {
        const Chamber& candidate = *m_chambers[i];
        if (candidate.chipId == chipId && candidate.chamberId == chamberId && candidate.context() == context)
            return LibLumet::Index(i);
    }
    throw LibUtils::RuntimeError(L"Unable to find " + chipId + L"_" + chamberId + L"_" + context);
}

// Matches on chamber id alone and returns the first in list order when several chambers share it.
LibLumet::Index Experiment::findChamberById(const std::wstring& chamberId) const
{
    for (std::size_t i = 0; i < m_chambers.size(); ++i) {
        if (m_chambers[i]->chamberId == chamberId)
            return LibLumet::Index(i);
    }
    throw LibUtils::RuntimeError(L"Unable to find " + chamberId);
}

std::wstring Experiment::poolingQualityFlag(std::size_t pooling) const
{
    return LibLumetQt::poolingQualityFlag(*this, pooling, [this](std::size_t position) -> const std::wstring& {
        return chamber(LibLumet::Index{position}).qualityFlag();
    });
}

// Every per-chamber structure grows by one alongside the list, which keeps their chamber counts
// equal to m_chambers.size(), as setThresholds requires. The returned pointer stays valid because
// the chamber lives in its own allocation.
Chamber* Experiment::addChamber(Chamber newChamber)
{
    Expects(hasSameChannels(newChamber.channelData));
    m_chambers.push_back(std::make_unique<Chamber>(std::move(newChamber)));
    Zoning::addChambers(appliedZoning(), 1);
    Zoning::addChambers(temporaryZoning(), 1);
    m_thresholds.addChambers(1);
    setModified(true);
    return m_chambers.back().get();
}

void Experiment::removeChamber(LibLumet::Index index)
{
    Expects(index.position < m_chambers.size());
    // Read before the erase, since the chamber is gone afterwards.
    const std::uint64_t removedDisplayPosition = m_chambers[index.position]->displayPosition;
    // Throws gsl::narrowing_error for a position beyond the 32-bit range, before anything is
    // changed.
    const auto position = gsl::narrow<std::int32_t>(index.position);

    m_chambers.erase(m_chambers.begin() + position);
    Zoning::removeChamber(appliedZoning(), index);
    Zoning::removeChamber(temporaryZoning(), index);
    m_thresholds.removeChamber(index);
    // Closes the gap in display rows: if row 1 is removed, the remaining rows 0, 2 and 3 become 0,
    // 1 and 2.
    for (const auto& remaining : m_chambers) {
        if (remaining->displayPosition > removedDisplayPosition)
            --remaining->displayPosition;
    }
    // Runs after the zonings and thresholds have dropped the chamber, so they are already
    // shortened when it runs.
    onChamberRemoved(index);
    setModified(true);
}

std::vector<Chamber*> Experiment::addExperiment(Experiment other)
{
    // The merge moves chambers in with addChamber, whose channel contract would end the process;
    // refusing here keeps both experiments as they were.
    bool sameChannels = other.channelIds() == channelIds();
    for (const auto& otherChamber : other.m_chambers)
        sameChannels = sameChannels && hasSameChannels(otherChamber->channelData);
    if (!sameChannels)
        throw LibUtils::RuntimeError(translated("QObject", QT_TRANSLATE_NOOP("QObject", "Cannot add an experiment with different channels.")));
    // A protocol that needs a new key takes the largest key plus one, which must not wrap round
    // onto a key in use.
    if (!m_protocols.empty() && m_protocols.rbegin()->first.id > SIZE_MAX - other.m_protocols.size())
        throw LibUtils::RuntimeError(L"Cannot add an experiment: no protocol key is left for its protocols.");

    // Protocols are merged before chambers move in, because the merge rewrites the other chambers'
    // protocol keys in place.
    mergeProtocols(other);

    // The other experiment's chambers land after this one's, so a pooling index p in other becomes
    // p + chamberOffset.
    const std::size_t chamberOffset = m_chambers.size();
    // Worked example: 5 chambers with one pooling of 3 make 5 + 1 - 3 = 3 rows, so the other's
    // chambers start at display row 3.
    std::size_t pooledChambers = 0;
    for (const auto& pooling : poolings())
        pooledChambers += pooling.size();
    // The rows of the chamber list: one per pooling and one per chamber outside a pooling.
    const std::size_t displayOffset = chamberOffset + poolings().size() - pooledChambers;

    std::vector<Chamber*> added;
    added.reserve(other.m_chambers.size());
    for (auto& otherChamber : other.m_chambers) {
        // Shifted before addChamber moves the chamber out of other.
        otherChamber->displayPosition += displayOffset;
        added.push_back(addChamber(std::move(*otherChamber)));
    }
    // Poolings are added only after their chambers are in the list.
    for (const auto& pooling : other.poolings()) {
        std::vector<LibLumet::Index> shifted;
        shifted.reserve(pooling.size());
        for (const LibLumet::Index chamber : pooling)
            shifted.emplace_back(chamber.position + chamberOffset);
        addPooling(std::move(shifted));
    }
    setModified(true);
    return added;
}

// A protocol of other reuses the key of an equal protocol here. Null protocols never compare
// equal, so each one is added. Otherwise a protocol keeps its own key when that key is free, or
// takes the current largest key plus one. Example: with {1: A, 2: B} here and {1: B, 2: C} in
// other, other's 1 maps to 2, and because 2 is taken, C gets key 3.
void Experiment::mergeProtocols(Experiment& other)
{
    std::map<ProtocolKey, ProtocolKey> keyFor;
    for (const auto& [otherKey, protocol] : other.m_protocols) {
        const auto equal = std::find_if(m_protocols.begin(), m_protocols.end(), [&](const auto& entry) {
            return entry.second && protocol && *entry.second == *protocol;
        });
        if (equal != m_protocols.end()) {
            keyFor.emplace(otherKey, equal->first);
            continue;
        }
        ProtocolKey key = otherKey;
        if (m_protocols.contains(key))
            key = ProtocolKey(m_protocols.rbegin()->first.id + 1);
        m_protocols.emplace(key, protocol ? protocol->clone() : nullptr);
        keyFor.emplace(otherKey, key);
    }
    // A chamber whose key has no entry in keyFor keeps its key unchanged.
    for (const auto& otherChamber : other.m_chambers) {
        if (!otherChamber->protocolKey)
            continue;
        if (const auto found = keyFor.find(*otherChamber->protocolKey); found != keyFor.end())
            otherChamber->protocolKey = found->second;
    }
}

void Experiment::shiftChipPositions(std::uint64_t offset)
{
    for (const auto& chamber : m_chambers)
        chamber->infos.chipPosition += offset;
}

// An unknown channel is drawn black; a known one takes the colour parsed from its stored colour
// string.
QColor Experiment::channelColor(std::uint64_t channel) const
{
    const auto found = m_channels.find(channel);
    if (found == m_channels.end())
        return QColor(Qt::black);
    return QColor(QString::fromStdWString(found->second.color));
}

// An unknown channel gets a generated name, so channel 4 becomes Channel_4.
QString Experiment::channelName(std::uint64_t channel) const
{
    const auto found = m_channels.find(channel);
    if (found == m_channels.end())
        return QStringLiteral("Channel_") + QString::number(channel);
    return QString::fromStdWString(found->second.name);
}

// Scanners count as the same by image resolution alone, chip types by chip type, and mixes by drop
// diameter.
bool Experiment::hasSameScanner(const Experiment& other) const
{
    return m_imageAnalysisConfig.m_resolution == other.m_imageAnalysisConfig.m_resolution;
}

bool Experiment::hasSameChipType(const Experiment& other) const
{
    return m_imageAnalysisConfig.m_chip_type == other.m_imageAnalysisConfig.m_chip_type;
}

bool Experiment::hasSameMix(const Experiment& other) const
{
    return m_imageAnalysisConfig.m_drop_diameter == other.m_imageAnalysisConfig.m_drop_diameter;
}

// The channel must already exist; otherwise the contract fails.
void Experiment::setChannelTargetId(std::uint64_t channel, std::wstring targetId)
{
    const auto found = m_channels.find(channel);
    Expects(found != m_channels.end());
    found->second.targetId = std::move(targetId);
}

// The thresholds must match the experiment's chamber count and channel count. They become the
// temporary zoning, assigned in place when it already holds thresholds and replacing the other
// zoning kind otherwise; the applied zoning is left as it is.
void Experiment::setThresholds(Zoning::PosNegThreshold thresholds)
{
    Expects(thresholds.chamberCount() == m_chambers.size());
    Expects(thresholds.channels().size() == m_channels.size());
    m_thresholds = thresholds;
    if (auto* temporary = std::get_if<Zoning::PosNegThreshold>(&temporaryZoning()))
        *temporary = thresholds;
    else
        temporaryZoning() = thresholds;
}

// Thresholds found for channels outside the given list are dropped, and the result replaces the
// temporary zoning, which is then applied. The list must hold as many channels as the experiment,
// or the contract in setThresholds fails.
void Experiment::computeAutomaticThresholds(const LibLumet::Compensation& compensation,
                                            const std::vector<std::uint64_t>& channels)
{
    const auto automatic = automaticChannelThresholds(*this, compensation, channels);
    Zoning::PosNegThreshold thresholds({channels.begin(), channels.end()}, m_chambers.size(), true);
    for (const auto& [channel, threshold] : automatic) {
        // Droplets may carry a channel the experiment does not analyse; it has no threshold.
        if (std::find(channels.begin(), channels.end(), channel) != channels.end())
            thresholds.setThresholdForAllChambers(channel, threshold);
    }
    setThresholds(std::move(thresholds));
    applyTemporaryZoning();
}

void Experiment::setZoningAndPopulations(ZoningAndPopulations content)
{
    // The zoning's channels are compared after sorting, so their order in the zoning does not
    // matter, but the list must equal channelIds() element for element.
    auto zoningChannels = Zoning::channels(content.zoning);
    std::sort(zoningChannels.begin(), zoningChannels.end());
    const auto ids = channelIds();
    if (!std::equal(zoningChannels.begin(), zoningChannels.end(), ids.begin(), ids.end()))
        throw LibUtils::RuntimeError(translated("Experiment", QT_TRANSLATE_NOOP("Experiment", "Unable to load lma file, incoherent channels")));
    // A zoning saved with fewer chambers is padded, so 4 chambers in the zoning and 6 in the
    // experiment add 2; a zoning with more chambers is kept as is.
    const std::size_t zoningChambers = Zoning::chamberCount(content.zoning);
    if (zoningChambers < m_chambers.size())
        Zoning::addChambers(content.zoning, m_chambers.size() - zoningChambers);
    ZoneAndPopulationManager::setZoningAndPopulations(std::move(content));
    setModified(true);
}

void Experiment::checkPlotSetChannel(std::uint64_t channel) const
{
    // Throws a translated error naming the channel when the experiment has no such channel.
    if (!m_channels.contains(channel)) {
        throw LibUtils::RuntimeError(
            QCoreApplication::translate("Experiment", "Invalid plot set, channel %1 is not used in this experiment")
                .arg(channel)
                .toStdWString());
    }
}

void Experiment::setPlotSets(const PlotSets& plotSets)
{
    setPlotSets(plotSets.histograms, plotSets.dotplots1D, plotSets.dotplots2D);
}

void Experiment::setPlotSets(std::optional<std::vector<PlotPage<HistogramPlotSet>>> histograms,
                             std::optional<std::vector<PlotPage<Dotplot1DSet>>> dotplots1D,
                             std::optional<std::vector<PlotPage<Dotplot2DSet>>> dotplots2D)
{
    // Each part is checked in full before it replaces the stored one, so a bad channel leaves that
    // part unchanged. Parts already stored earlier in this call stay stored, and absent parts keep
    // their current value.
    if (histograms) {
        for (const auto& page : *histograms) {
            for (const auto& [cell, plot] : page)
                checkPlotSetChannel(plot.channel);
        }
        m_plotSets.histograms = std::move(*histograms);
    }
    if (dotplots1D) {
        for (const auto& page : *dotplots1D) {
            for (const auto& [cell, plot] : page)
                checkPlotSetChannel(plot.channel);
        }
        m_plotSets.dotplots1D = std::move(*dotplots1D);
    }
    if (dotplots2D) {
        for (const auto& page : *dotplots2D) {
            for (const auto& [cell, plot] : page) {
                checkPlotSetChannel(plot.xChannel);
                checkPlotSetChannel(plot.yChannel);
            }
        }
        m_plotSets.dotplots2D = std::move(*dotplots2D);
    }
    // Only a call that supplied some part marks the experiment modified.
    if (histograms || dotplots1D || dotplots2D)
        setModified(true);
}

} // namespace Korvan::LibLumetQt::Data
