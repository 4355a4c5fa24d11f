/*
 * Writes and reads the zoning record of the experiment file: a kind text followed by a threshold
 * or polygon body. Each body's write and read helpers must keep the same fields in the same order.
 * The readers check each count against the bytes its records need, and refuse channels or zones
 * that the zoning does not have. After a read, upgradeZoningChannels moves zonings of old files
 * from channel ids 0, 1, 2 to the ids legacyChannelId gives, and requireZoningShape compares the
 * result with the experiment's channels and chamber count.
 */
#include "liblumetqt/io/experimentfile/zoningrecord.h"

#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/io/experimentfile/legacychannels.h"
#include "liblumetqt/io/experimentfile/lmrencoding.h"

#include "libutils/runtimeerror.h"

#include <algorithm>
#include <map>
#include <optional>

namespace Korvan::LibLumetQt::IO {

namespace {

using Zoning::Polygons;
using Zoning::PosNegThreshold;
using ChamberIndex = LibLumet::Index;

// The kind tags are the zoning library's own type names, so readZoning matches exactly the text
// that writeZoning puts in front of a body.
const QString& thresholdKind = Zoning::posNegThresholdTypeName;
const QString& polygonKind = Zoning::polygonsTypeName;

// Layout: channel list, chamber count, lock flag, then one channel-to-threshold map per chamber;
// readThresholdBody reads the same fields in this order.
void writeThresholdBody(QDataStream& stream, const PosNegThreshold& zoning)
{
    std::vector<std::uint64_t> channels;
    for (const std::size_t channel : zoning.channels())
        channels.push_back(channel);
    writeUInt64List(stream, channels);
    writeUInt64Bits(stream, zoning.chamberCount());
    writeBool(stream, zoning.areValuesLockedTogether());
    // Every chamber is written, locked or not, so the reader always finds chamberCount maps.
    for (std::size_t chamber = 0; chamber < zoning.chamberCount(); ++chamber)
        writeMapDescending(stream, zoning.thresholds(ChamberIndex(chamber)), [](QDataStream& out, std::size_t channel, std::size_t value) {
            writeUInt64Bits(out, channel);
            writeUInt64Bits(out, value);
        });
}

void writePolygonBody(QDataStream& stream, const Polygons& zoning)
{
    writeUInt64List(stream, {zoning.channels().begin(), zoning.channels().end()});
    writeUInt64Bits(stream, zoning.zoneCount());
    writeUInt64Bits(stream, zoning.chamberCount());
    writeBool(stream, zoning.areValuesLockedTogether());
    // After the header, each zone holds its two channel ids and then one polygon per chamber; the
    // zone count in the header includes undefined slots.
    for (std::size_t zone = 0; zone < zoning.zoneCount(); ++zone) {
        const Polygons::ChannelPair pair = zoning.zoneChannels(zone);
        writeUInt64Bits(stream, pair.first);
        writeUInt64Bits(stream, pair.second);
        // An emptied slot keeps its place as a zone without area, so later zone indices stay valid.
        const bool defined = zoning.isZoneDefined(zone);
        for (std::size_t chamber = 0; chamber < zoning.chamberCount(); ++chamber)
            writeRealPolygon(stream, defined ? zoning.polygon(zone, ChamberIndex(chamber), pair) : QPolygonF());
    }
}

PosNegThreshold readThresholdBody(QDataStream& stream)
{
    const std::vector<std::uint64_t> channels = readUInt64List(stream, L"the threshold channels");
    // Every chamber's map holds one 16-byte entry per channel after its count.
    const std::size_t chamberCount = readRecordCount(stream, 4 + 16 * channels.size(), L"the threshold chamber count");
    const bool locked = readBool(stream, L"the threshold lock flag");
    PosNegThreshold zoning({channels.begin(), channels.end()}, chamberCount, locked);
    std::map<std::size_t, std::size_t> last;
    for (std::size_t chamber = 0; chamber < chamberCount; ++chamber) {
        auto values = readMap<std::size_t, std::size_t>(stream, 16, L"a threshold map", [](QDataStream& in) {
            const std::size_t channel = readUInt64Bits(in, L"a threshold channel");
            return std::pair{channel, static_cast<std::size_t>(readUInt64Bits(in, L"a threshold"))};
        });
        // Each map must hold exactly the zoning's channels in the same order, so a missing, extra
        // or reordered channel aborts the read.
        if (!std::ranges::equal(keysOf(values), channels))
            throw LibUtils::RuntimeError(L"Unable to load thredholds properly");
        // A locked zoning ends with the last chamber's values; setting them once avoids touching
        // every chamber for every chamber read.
        if (locked)
            last = std::move(values);
        else
            for (const auto& [channel, value] : values)
                zoning.setThreshold(channel, ChamberIndex(chamber), value);
    }
    // Runs once, after all chambers are read; for an unlocked zoning, or one without chambers,
    // last is empty and nothing is set.
    for (const auto& [channel, value] : last)
        zoning.setThresholdForAllChambers(channel, value);
    // After the chambers, whose own check words a repeated channel as before; a zoning without
    // chambers is checked here only.
    requireReaderChannels(channels, L"the threshold zoning");
    return zoning;
}

Polygons readPolygonBody(QDataStream& stream)
{
    const std::vector<std::uint64_t> channelList = readUInt64List(stream, L"the polygon zoning channels");
    // Checked before the counts, unlike the threshold reader, because the zones below look their
    // channels up in the zoning.
    requireReaderChannels(channelList, L"the polygon zoning");
    const std::vector<std::size_t> channels(channelList.begin(), channelList.end());
    const qint64 storedZoneCount = readInt64(stream, L"the zone count");
    const qint64 storedChamberCount = readInt64(stream, L"the polygon chamber count");
    const bool locked = readBool(stream, L"the polygon lock flag");
    // The counts are stored signed, so a negative one is refused as damage instead of becoming a
    // huge unsigned count.
    if (storedZoneCount < 0 || storedChamberCount < 0)
        throwDamagedFile(L"the polygon zoning has a negative zone or chamber count.");
    std::size_t zoneCount = 0;
    std::size_t chamberCount = static_cast<std::size_t>(storedChamberCount);
    // Without zones the stored chamber count is taken as it is and never checked against the
    // stream, since no polygon bytes follow.
    if (storedZoneCount > 0) {
        // Every zone holds two channel ids and one polygon count per chamber.
        chamberCount = requireCountFits(stream, chamberCount, 4, L"the polygon chamber count");
        // Each zone needs at least 16 + 4 * chamberCount bytes; with 2 chambers a zone claims 24
        // bytes, so 10 zones need 240 bytes left in the stream.
        zoneCount = requireCountFits(stream, static_cast<std::uint64_t>(storedZoneCount), 16 + 4 * std::uint64_t{chamberCount},
                                     L"the zone count");
    }
    Polygons zoning(channels, chamberCount, locked);
    for (std::size_t zone = 0; zone < zoneCount; ++zone) {
        const std::size_t x = readUInt64Bits(stream, L"a zone channel");
        const std::size_t y = readUInt64Bits(stream, L"a zone channel");
        for (const std::size_t channel : {x, y})
            if (!zoning.hasChannel(channel))
                throwDamagedFile(L"zone " + std::to_wstring(zone + 1) + L" is drawn on channel " + std::to_wstring(channel)
                                 + L", which the zoning does not have.");
        // The zone is added empty first, so that setPolygon below finds a slot at index zone.
        zoning.addZone(x, y, QPolygonF());
        std::optional<QPolygonF> last;
        // Every chamber's polygon is read to keep the stream in step; when locked, only the last
        // one is kept, and it is applied once after the loop to chamber chamberCount - 1.
        for (std::size_t chamber = 0; chamber < chamberCount; ++chamber) {
            QPolygonF polygon = readRealPolygon(stream, L"a zone polygon");
            if (locked)
                last = std::move(polygon);
            else
                zoning.setPolygon(zone, ChamberIndex(chamber), polygon, {x, y});
        }
        if (last)
            zoning.setPolygon(zone, ChamberIndex(chamberCount - 1), *last, {x, y});
    }
    return zoning;
}

// Rebuilds a threshold zoning of an old file on channels 0, 2, 4, moving each old channel's value
// to its legacyChannelId; values.at throws if a chamber lacks one of channels 0, 1, 2.
PosNegThreshold renumberedThresholds(const PosNegThreshold& old)
{
    PosNegThreshold renumbered({0, 2, 4}, old.chamberCount(), old.areValuesLockedTogether());
    for (std::size_t chamber = 0; chamber < old.chamberCount(); ++chamber) {
        const auto values = old.thresholds(ChamberIndex(chamber));
        for (std::size_t oldChannel = 0; oldChannel < 3; ++oldChannel) {
            const std::size_t value = values.at(oldChannel);
            if (old.areValuesLockedTogether())
                renumbered.setThresholdForAllChambers(legacyChannelId(oldChannel), value);
            else
                renumbered.setThreshold(legacyChannelId(oldChannel), ChamberIndex(chamber), value);
        }
        if (old.areValuesLockedTogether())
            break; // one chamber carries the common values
    }
    return renumbered;
}

// Rebuilds a polygon zoning zone by zone and keeps the zone indices. An undefined old zone is
// added and then removed, which leaves an empty slot at the same index. Each polygon is fetched
// with the old channel pair and stored with the new one.
Polygons renumberedPolygons(const Polygons& old)
{
    Polygons renumbered({0, 2, 4}, old.chamberCount(), old.areValuesLockedTogether());
    for (std::size_t zone = 0; zone < old.zoneCount(); ++zone) {
        const Polygons::ChannelPair oldPair = old.zoneChannels(zone);
        const Polygons::ChannelPair newPair{legacyChannelId(oldPair.first), legacyChannelId(oldPair.second)};
        renumbered.addZone(newPair.first, newPair.second, QPolygonF());
        if (!old.isZoneDefined(zone)) {
            renumbered.removeZone(zone);
            continue;
        }
        for (std::size_t chamber = 0; chamber < old.chamberCount(); ++chamber)
            renumbered.setPolygon(zone, ChamberIndex(chamber), old.polygon(zone, ChamberIndex(chamber), oldPair), newPair);
    }
    return renumbered;
}

} // namespace

void writeZoning(QDataStream& stream, const Zoning::Zoning& zoning)
{
    // Any zoning that does not hold a threshold zoning is written as polygons.
    if (const auto* thresholds = std::get_if<PosNegThreshold>(&zoning)) {
        writeText(stream, thresholdKind);
        writeThresholdBody(stream, *thresholds);
    } else {
        writeText(stream, polygonKind);
        writePolygonBody(stream, std::get<Polygons>(zoning));
    }
}

Zoning::Zoning readZoning(QDataStream& stream)
{
    // The kind text is read first and picks the body reader; an unknown text is refused, and the
    // message quotes it.
    const QString kind = readText(stream, L"the zoning kind");
    if (kind == thresholdKind)
        return readThresholdBody(stream);
    if (kind == polygonKind)
        return readPolygonBody(stream);
    throw LibUtils::RuntimeError(L"Unable to parse " + kind.toStdWString());
}

void readZoningInto(QDataStream& stream, Zoning::Zoning& zoning)
{
    // readZoning completes before the assignment, so when it throws, the target keeps its old
    // value.
    zoning = readZoning(stream);
}

void upgradeZoningChannels(Zoning::Zoning& zoning, unsigned long long formatVersion)
{
    // Only zonings from files older than the current channel ids that still use the legacy channel
    // set are renumbered; any other zoning is left as it is.
    if (formatVersion >= firstFormatVersionWithCurrentChannelIds || !isLegacyChannelSet(Zoning::channels(zoning)))
        return;
    if (const auto* thresholds = std::get_if<PosNegThreshold>(&zoning))
        zoning = renumberedThresholds(*thresholds);
    else
        zoning = renumberedPolygons(std::get<Polygons>(zoning));
}

void requireZoningShape(const Zoning::Zoning& zoning, const std::vector<std::size_t>& channels, std::size_t chamberCount,
                        const wchar_t* what)
{
    std::vector<std::size_t> own = Zoning::channels(zoning);
    std::vector<std::size_t> expected = channels;
    // Both lists are sorted copies, so order does not matter but repeats do: a zoning on {4, 0, 2}
    // matches an experiment on {0, 2, 4}, while {0, 0, 2} does not match {0, 2}.
    std::ranges::sort(own);
    std::ranges::sort(expected);
    if (own != expected)
        throwDamagedFile(std::wstring(what) + L" is on other channels than the experiment.");
    if (Zoning::chamberCount(zoning) != chamberCount)
        throwDamagedFile(std::wstring(what) + L" covers " + std::to_wstring(Zoning::chamberCount(zoning)) + L" chambers, the experiment "
                         + std::to_wstring(chamberCount) + L".");
}

} // namespace Korvan::LibLumetQt::IO
