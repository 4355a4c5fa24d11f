/*
 * Holds a reader experiment: holders of chips of chambers, the channel set-up with exposure times,
 * the settings files and the details. Accessors and setters check the holder, chip, chamber and
 * channel first and throw a translated RuntimeError when one is out of range. Chamber and channel
 * edits go through changeChamberSetUp, which repeats the change on every chamber of the edited
 * chamber's pooling. User edits add audit trail entries and mark the experiment modified, while
 * loading setters such as setDetails and setChamberResults do neither. The constructor creates one
 * bare holder; addHolder also names the new holder's chips and samples and sets their dilutions.
 */
#include "liblumetqt/readerexperiment/experiment.h"

#include "liblumetqt/model/datamodelconstants.h"
#include "libutils/numbertext.h"
#include "libutils/runtimeerror.h"

#include <QCoreApplication>
#include <QString>

#include <gsl/assert>

namespace Korvan::LibLumetQt::ReaderExperiment {

namespace {

// Milliseconds, as the exposure time audit text states; given only to channels the constructor's
// map lacked.
constexpr std::uint64_t defaultExposureTime = 100;
// The only sample type that keeps a reference concentration: setting any other type clears it.
constexpr std::int32_t standardSampleType = 3;

QString translated(const char* text)
{
    return QCoreApplication::translate("ReaderExperiment", text);
}

// The text's %1 is filled with the rejected value before it is thrown.
[[noreturn]] void refuse(const char* text, std::uint64_t value)
{
    throw LibUtils::RuntimeError(translated(text).arg(value).toStdWString());
}

std::wstring printed(double value)
{
    // The "%f" form: six decimals.
    return LibUtils::fixedWideText(value);
}

std::wstring printed(std::optional<double> value)
{
    // Written into audit trail texts for an absent reference concentration.
    return value ? printed(*value) : std::wstring(L"None");
}

void checkSampleType(std::int32_t sampleType)
{
    // The negative case is tested first, because the cast to size_t would turn a negative value
    // into a huge one.
    if (sampleType < 0 || static_cast<std::size_t>(sampleType) >= channelTypeNames.size())
        throw LibUtils::RuntimeError(translated(QT_TRANSLATE_NOOP("ReaderExperiment", "Invalid sample type index %1")).arg(sampleType).toStdWString());
}

// A channel entry a chamber lacks starts as an unknown sample at dilution 0.
Data::ChamberChannelData& channelEntry(Chamber& chamber, std::uint64_t channel)
{
    // try_emplace leaves an existing entry untouched. The default dilution of 0 applies only to a
    // chamber whose map lacks the channel, unlike the 1.0 set by the Chamber constructor.
    return chamber.channelData.try_emplace(channel, Data::ChamberChannelData{0, std::nullopt, 0.0}).first->second;
}

} // namespace

Experiment::Experiment(std::int32_t chipType, ChannelMap channels, float zValue,
                       std::optional<LibElectronicRecords::RegulatoryData> records)
    : RegulatoryDataHolder(std::move(records))
    , m_chipType(chipType)
    , m_channels(std::move(channels))
    , m_zValue(zValue)
{
    // newHolder sizes the chambers from m_chipType, which the initialiser list has already set.
    m_holders.push_back(newHolder());
    // Channels and exposure times passed in are kept; only those missing from channelColorIds'
    // keys are added.
    for (const auto& [channel, colorId] : channelColorIds) {
        m_exposureTimes.try_emplace(channel, defaultExposureTime);
        m_channels.try_emplace(channel, Channel{});
    }
    // m_exposureTimes starts empty, so after the loop it holds exactly channelColorIds' keys.
    Ensures(m_exposureTimes.size() == channelColorIds.size());
}

Experiment::~Experiment() = default;

std::uint64_t Experiment::chambersPerChip() const
{
    // Chip type 0 has 4 chambers per chip; every other type has 16.
    return m_chipType == 0 ? 4 : 16;
}

std::vector<FullChamberCoord> Experiment::allChamberCoords() const
{
    std::vector<FullChamberCoord> coords;
    const auto positions = holderChamberPositions();
    coords.reserve(m_holders.size() * positions.size());
    // Coordinates are ordered by holder, then chip, then chamber, following
    // holderChamberPositions.
    for (std::uint64_t holder = 0; holder < m_holders.size(); ++holder)
        for (const auto& [chip, chamber] : positions)
            coords.push_back({holder, chip, chamber});
    return coords;
}

std::vector<std::pair<std::uint64_t, std::uint64_t>> Experiment::holderChamberPositions() const
{
    std::vector<std::pair<std::uint64_t, std::uint64_t>> positions;
    for (std::uint64_t chip = 0; chip < chipsPerHolder; ++chip)
        for (std::uint64_t chamber = 0; chamber < chambersPerChip(); ++chamber)
            positions.emplace_back(chip, chamber);
    return positions;
}

std::wstring Experiment::chipId(std::uint64_t holder, std::uint64_t chip) const
{
    checkChip(holder, chip);
    return m_holders[holder].chips[chip].chipId;
}

const Chamber& Experiment::chamber(const FullChamberCoord& coord) const
{
    checkCoord(coord);
    return m_holders[coord.holder].chips[coord.chip].chambers[coord.chamber];
}

const std::wstring& Experiment::chamberContext(const FullChamberCoord& coord) const
{
    return chamber(coord).context;
}

const std::wstring& Experiment::chamberTimeStamp(const FullChamberCoord& coord) const
{
    return chamber(coord).timeStamp;
}

bool Experiment::isChamberEnabled(const FullChamberCoord& coord) const
{
    return chamber(coord).enabled;
}

const std::optional<ChamberResults>& Experiment::chamberResults(const FullChamberCoord& coord) const
{
    return chamber(coord).results;
}

Data::ChamberChannelData Experiment::chamberChannelData(const FullChamberCoord& coord, std::uint64_t channel) const
{
    checkChannel(channel);
    const auto& data = chamber(coord).channelData;
    const auto found = data.find(channel);
    // A missing entry is reported with the same default that channelEntry would create, without
    // storing it.
    return found != data.end() ? found->second : Data::ChamberChannelData{0, std::nullopt, 0.0};
}

bool Experiment::hasChannel(std::uint64_t channel) const
{
    // Exposure times are only ever set for channels already present, so a channel outside
    // channelColorIds fails this test even if the channel map names it.
    return m_channels.contains(channel) && m_exposureTimes.contains(channel);
}

std::vector<std::uint64_t> Experiment::enabledChannelIds() const
{
    std::vector<std::uint64_t> ids;
    for (const auto& [id, channel] : m_channels)
        if (channel.enabled)
            ids.push_back(id);
    return ids;
}

std::wstring Experiment::channelName(std::uint64_t channel) const
{
    checkChannel(channel);
    return m_channels.at(channel).name;
}

std::wstring Experiment::channelTargetId(std::uint64_t channel) const
{
    checkChannel(channel);
    return m_channels.at(channel).targetId;
}

std::uint64_t Experiment::exposureTime(std::uint64_t channel) const
{
    checkChannel(channel);
    return m_exposureTimes.at(channel);
}

std::wstring Experiment::channelColorId(std::uint64_t channel) const
{
    checkChannel(channel);
    return channelColorIds.at(channel);
}

std::wstring Experiment::channelColorName(std::uint64_t channel) const
{
    checkChannel(channel);
    return channelColorNames().at(static_cast<std::int32_t>(channel)).toStdWString();
}

void Experiment::setChamberEnabled(const FullChamberCoord& coord, bool enabled)
{
    checkCoord(coord);
    // The coordinate is checked before the entry is written, so a rejected coordinate leaves no
    // audit trail entry.
    addAuditTrailEntry((enabled ? L"Enable" : L"Disable") + std::wstring(L" chamber ") + coord.toString(*this));
    chamberAt(coord).enabled = enabled;
    setModified(true);
}

void Experiment::setChamberSampleName(const FullChamberCoord& coord, const std::wstring& sampleName)
{
    // The change runs first, so an invalid coordinate throws before any audit entry is added or
    // the modified flag is set.
    changeChamberSetUp(coord, [&](Chamber& chamber) { chamber.sampleName = sampleName; });
    addAuditTrailEntry(L"Set sample name of chamber " + coord.toString(*this) + L" to '" + sampleName + L"'");
    setModified(true);
}

void Experiment::setChamberContext(const FullChamberCoord& coord, const std::wstring& context)
{
    changeChamberSetUp(coord, [&](Chamber& chamber) { chamber.context = context; });
    addAuditTrailEntry(L"Set context of chamber " + coord.toString(*this) + L" to '" + context + L"'");
    setModified(true);
}

void Experiment::setChipId(std::uint64_t holder, std::uint64_t chip, const std::wstring& chipId)
{
    checkChip(holder, chip);
    m_holders[holder].chips[chip].chipId = chipId;
    addAuditTrailEntry(L"Set chip ID of holder " + std::to_wstring(holder) + L" and position " + std::to_wstring(chip)
                       + L" to '" + chipId + L"'");
    setModified(true);
}

void Experiment::setChamberChannelData(const FullChamberCoord& coord, std::uint64_t channel, const Data::ChamberChannelData& data)
{
    // Checked before any chamber is touched, so a bad type changes nothing and leaves no audit
    // trail entry.
    checkSampleType(data.sampleType);
    // The whole entry is replaced, in the edited chamber and in every chamber pooled with it.
    changeChannelSetUp(coord, channel, [&](Data::ChamberChannelData& entry) { entry = data; });
    addAuditTrailEntry(L"Set " + channelColorName(channel) + L" channel data of chamber " + coord.toString(*this)
                       + L" to dilution=" + printed(data.dilutionFactor) + L", reference concentration="
                       + printed(data.referenceConcentration) + L", type=" + channelTypeToString(data.sampleType));
    setModified(true);
}

void Experiment::setChamberChannelDilution(const FullChamberCoord& coord, std::uint64_t channel, double dilution)
{
    changeChannelSetUp(coord, channel, [&](Data::ChamberChannelData& entry) { entry.dilutionFactor = dilution; });
    addAuditTrailEntry(L"Set " + channelColorName(channel) + L" channel dilution factor of chamber " + coord.toString(*this)
                       + L" to " + printed(dilution));
    setModified(true);
}

void Experiment::setChamberChannelReferenceConcentration(const FullChamberCoord& coord, std::uint64_t channel,
                                                         std::optional<double> concentration)
{
    changeChannelSetUp(coord, channel,
                       [&](Data::ChamberChannelData& entry) { entry.referenceConcentration = concentration; });
    addAuditTrailEntry(L"Set " + channelColorName(channel) + L" channel reference concentration of chamber "
                       + coord.toString(*this) + L" to " + printed(concentration));
    setModified(true);
}

void Experiment::setChamberChannelType(const FullChamberCoord& coord, std::uint64_t channel, std::int32_t sampleType)
{
    checkSampleType(sampleType);
    changeChannelSetUp(coord, channel, [&](Data::ChamberChannelData& entry) {
        entry.sampleType = sampleType;
        // The clearing runs inside the change, so pooled chambers lose their reference
        // concentration too.
        if (sampleType != standardSampleType)
            entry.referenceConcentration.reset();
    });
    addAuditTrailEntry(L"Set " + channelColorName(channel) + L" channel type of chamber " + coord.toString(*this) + L" to "
                       + channelTypeToString(sampleType));
    setModified(true);
}

void Experiment::setChannelExposureTime(std::uint64_t channel, std::uint64_t milliseconds)
{
    checkChannel(channel);
    m_exposureTimes[channel] = milliseconds;
    // Changing an exposure time, like replacing a settings file, means the experiment no longer
    // counts as an official template.
    m_officialTemplate = false;
    addAuditTrailEntry(L"Set " + channelColorName(channel) + L" channel exposure time to " + std::to_wstring(milliseconds)
                       + L" ms");
    setModified(true);
}

void Experiment::addHolder()
{
    m_holders.push_back(newHolder());
    // The new holder is the last one, so its index is the count minus one.
    const std::uint64_t holder = m_holders.size() - 1;
    addAuditTrailEntry(L"Add holder " + std::to_wstring(holder));
    // addHolder sets no modified flag itself; every setter that initialiseHolder calls sets it and
    // adds its own audit entry.
    initialiseHolder(holder);
}

PoolingIndex Experiment::addPooling(std::vector<FullChamberCoord> coords)
{
    Expects(!coords.empty());
    // Every coordinate is checked before the pooling is created or logged, so one bad coordinate
    // leaves the poolings unchanged.
    for (const auto& coord : coords)
        checkCoord(coord);
    std::wstring labels;
    for (const auto& coord : coords)
        labels += (labels.empty() ? L"" : L", ") + coord.toString(*this);
    const PoolingIndex index = PoolingManager::addPooling(std::move(coords));
    addAuditTrailEntry(L"Create the new pooling id " + std::to_wstring(index.position) + L" with the following chambers: "
                       + labels);
    return index;
}

void Experiment::removePooling(PoolingIndex index)
{
    // The entry is written before the removal, so it is logged even if the pooling manager then
    // refuses the index.
    addAuditTrailEntry(L"Remove the pooling id " + std::to_wstring(index.position));
    PoolingManager::removePooling(index);
}

// Loading setter: it adds no audit entry and does not mark the experiment modified.
void Experiment::setDetails(std::wstring experimentId, std::wstring timeStamp, std::wstring scannerType, std::wstring mixName,
                            std::wstring templateName, bool isOfficialTemplate, std::wstring kitName,
                            std::wstring chipHolderId)
{
    m_experimentId = std::move(experimentId);
    m_timeStamp = std::move(timeStamp);
    m_scannerType = std::move(scannerType);
    m_mixName = std::move(mixName);
    m_templateName = std::move(templateName);
    m_officialTemplate = isOfficialTemplate;
    m_kitName = std::move(kitName);
    m_chipHolderId = std::move(chipHolderId);
}

void Experiment::setCompensationFile(std::optional<LibUtils::TextPair> file)
{
    replaceSettingsFile(m_compensationFile, std::move(file));
}

void Experiment::setImageAnalysisConfigFile(std::optional<LibUtils::TextPair> file)
{
    replaceSettingsFile(m_imageAnalysisConfigFile, std::move(file));
}

void Experiment::setPlotSettingsFile(std::optional<LibUtils::TextPair> file)
{
    replaceSettingsFile(m_plotSettingsFile, std::move(file));
}

void Experiment::setAnalysisSettingsFile(std::optional<LibUtils::TextPair> file)
{
    replaceSettingsFile(m_analysisSettingsFile, std::move(file));
}

void Experiment::setRegulatoryUid(std::wstring uid)
{
    m_regulatoryUid = std::move(uid);
}

void Experiment::setComments(std::wstring comments)
{
    m_comments = std::move(comments);
}

void Experiment::setSoftwareBlock(SoftwareBlock software)
{
    m_software = std::move(software);
}

void Experiment::setChamberResults(const FullChamberCoord& coord, std::optional<ChamberResults> results)
{
    checkCoord(coord);
    // Reader output is stored without an audit entry and without marking the experiment modified.
    chamberAt(coord).results = std::move(results);
}

void Experiment::replaceSettingsFile(std::optional<LibUtils::TextPair>& slot, std::optional<LibUtils::TextPair> file)
{
    slot = std::move(file);
    m_officialTemplate = false;
    setModified(true);
}

Holder Experiment::newHolder() const
{
    Holder holder;
    // Every chip gets the chamber count of the experiment's chip type, and each chamber starts
    // from the Chamber constructor's defaults.
    for (Chip& chip : holder.chips)
        chip.chambers.resize(chambersPerChip());
    return holder;
}

void Experiment::initialiseHolder(std::uint64_t holder)
{
    checkHolder(holder);
    for (std::uint64_t chip = 0; chip < chipsPerHolder; ++chip)
        setChipId(holder, chip, L"ChipID" + std::to_wstring(chipsPerHolder * holder + chip + 1));
    for (const auto& [chip, chamber] : holderChamberPositions()) {
        const FullChamberCoord coord{holder, chip, chamber};
        setChamberSampleName(coord, L"Sample" + std::to_wstring(coord.absoluteNumber(*this)));
        // Only channels 0, 1 and 2 are set; the current entry is read so that its type and
        // reference concentration are kept.
        for (const std::uint64_t channel : {0U, 1U, 2U}) {
            Data::ChamberChannelData data = chamberChannelData(coord, channel);
            data.dilutionFactor = 1.0;
            // Goes through the public setter, so the sample type is checked, pooled chambers
            // follow and each change is logged.
            setChamberChannelData(coord, channel, data);
        }
    }
}

Chamber& Experiment::chamberAt(const FullChamberCoord& coord)
{
    // Does no range checks; every caller checks the coordinate first.
    return m_holders[coord.holder].chips[coord.chip].chambers[coord.chamber];
}

void Experiment::checkHolder(std::uint64_t holder) const
{
    if (holder >= m_holders.size())
        refuse(QT_TRANSLATE_NOOP("ReaderExperiment", "The reader experiment has no holder %1"), holder);
}

void Experiment::checkChip(std::uint64_t holder, std::uint64_t chip) const
{
    checkHolder(holder);
    if (chip >= chipsPerHolder)
        refuse(QT_TRANSLATE_NOOP("ReaderExperiment", "A chip holder has no chip position %1"), chip);
}

void Experiment::checkCoord(const FullChamberCoord& coord) const
{
    checkChip(coord.holder, coord.chip);
    if (coord.chamber >= chambersPerChip())
        refuse(QT_TRANSLATE_NOOP("ReaderExperiment", "A chip of the reader experiment has no chamber %1"), coord.chamber);
}

void Experiment::checkChannel(std::uint64_t channel) const
{
    if (!hasChannel(channel))
        refuse(QT_TRANSLATE_NOOP("ReaderExperiment", "The reader experiment has no channel %1"), channel);
}

template <typename Change>
void Experiment::changeChamberSetUp(const FullChamberCoord& coord, Change&& change)
{
    checkCoord(coord);
    change(chamberAt(coord));
    // The edited chamber is changed again as a member of its pooling, so a change must give the
    // same result when applied twice, as plain assignments do.
    if (const auto pooling = poolingOf(coord)) {
        // Pooled coordinates were checked when the pooling was made; the edited chamber is one.
        for (const FullChamberCoord& pooled : poolings()[pooling->position])
            change(chamberAt(pooled));
    }
}

template <typename Change>
void Experiment::changeChannelSetUp(const FullChamberCoord& coord, std::uint64_t channel, Change&& change)
{
    checkChannel(channel);
    // The channel is checked before the coordinate, so for a bad channel the error names the
    // channel.
    changeChamberSetUp(coord, [&](Chamber& chamber) { change(channelEntry(chamber, channel)); });
}

} // namespace Korvan::LibLumetQt::ReaderExperiment
