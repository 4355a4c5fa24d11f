/*
 * Checks the binary zoning record of experiment files by running writeZoning and readZoning on
 * threshold and polygon zonings, comparing their bytes with hand-built layouts, and matching
 * malformed or truncated records against the exact RuntimeError text. Every read goes through
 * readBack, which also requires the stream to end right after the record, so a reader that stops
 * short fails even when the zoning compares equal. A test-only legacy writer builds threshold
 * records field by field, which lets the tests feed channel lists and per-chamber maps the current
 * writer would not produce. upgradeZoningChannels and requireZoningShape are checked on zonings
 * after they are read.
 */
#include "liblumetqt/io/experimentfile/lmrencoding.h"
#include "liblumetqt/io/experimentfile/zoningrecord.h"

#include "libutils/runtimeerror.h"
#include "support/lmrbytes.h"
#include "support/polygonfixtures.h"

#include <gtest/gtest.h>

using namespace Korvan::LibLumetQt;
using namespace Korvan::LibLumetQt::IO;
using Korvan::LibLumet::Index;
using Korvan::LibUtils::RuntimeError;
using Korvan::TestSupport::hexBytes;
using Korvan::TestSupport::hexText;
using Korvan::TestSupport::putInt64List;
using Korvan::TestSupport::putText;
using Korvan::TestSupport::square;
using Korvan::TestSupport::streamBytes;
using Korvan::TestSupport::textHex;

namespace {

QByteArray written(const Zoning::Zoning& zoning)
{
    // The writer and readBack both set the LMR stream format, so the two sides read and write with
    // the same stream settings.
    return streamBytes([&](QDataStream& s) {
        setLmrStreamFormat(s);
        writeZoning(s, zoning);
    });
}

// Reads one zoning from the bytes; a RuntimeError from readZoning reaches the caller, which
// errorOf and the EXPECT_THROW checks rely on.
Zoning::Zoning readBack(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    setLmrStreamFormat(stream);
    Zoning::Zoning zoning = readZoning(stream);
    EXPECT_TRUE(stream.atEnd()) << "the record is consumed exactly";
    return zoning;
}

// Returns the text of the RuntimeError that reading throws, or a marker when reading succeeds, so
// a failed expectation prints what actually happened instead of ending on an uncaught exception.
std::string errorOf(const QByteArray& bytes)
{
    try {
        readBack(bytes);
    } catch (const RuntimeError& error) {
        return error.what();
    }
    return "(no error)";
}

// Test-only legacy writer: a threshold record as old files hold it, fields put with plain operators.
QByteArray legacyThresholdRecord(std::initializer_list<qint64> channels, const std::vector<std::vector<qint64>>& perChamber, bool locked)
{
    // The chamber count goes out as qint64 and the lock flag as qint8, then each chamber's map as
    // a quint32 entry count and its channel-value pairs. Each inner vector is paired by index with
    // the channel list, so it must be no longer than that list. The list is written as given,
    // unsorted or with repeats, which is what lets the refusal tests reach the reader's checks.
    return streamBytes([&](QDataStream& s) {
        putText(s, QStringLiteral("PosNegThreshold"));
        putInt64List(s, channels);
        s << static_cast<qint64>(perChamber.size()) << static_cast<qint8>(locked);
        for (const auto& values : perChamber) {
            s << static_cast<quint32>(values.size());
            // Pairs are written from the last index down, so {0, 2} with {1, 2} yields (2, 2) then
            // (0, 1), the same order as the current writer's output in ThresholdRecordBytes.
            for (std::size_t i = values.size(); i-- > 0;)
                s << std::data(channels)[i] << values[i];
        }
    });
}

} // namespace

TEST(ZoningRecord, ThresholdRecordBytes)
{
    // Two channels, one chamber, unlocked. The expected layout is the name text, then the channel
    // list as a 32-bit count and two 64-bit ids, then chamber count 1 and lock byte 0. The
    // chamber's map follows: count 2, channel 2 with 200 (C8), then channel 0 with 100 (64).
    Zoning::PosNegThreshold thresholds({0, 2}, 1, false);
    thresholds.setThreshold(0, Index(0), 100);
    thresholds.setThreshold(2, Index(0), 200);
    const std::string expected = textHex(u"PosNegThreshold") +
                                 " 00000002 0000000000000000 0000000000000002"
                                 " 0000000000000001 00"
                                 " 00000002 0000000000000002 00000000000000C8 0000000000000000 0000000000000064";
    EXPECT_EQ(hexText(written(thresholds)), hexText(hexBytes(expected)));
    // Reading the hand-built bytes must give back an equal zoning, so writer and reader are each
    // held to the same layout.
    EXPECT_EQ(std::get<Zoning::PosNegThreshold>(readBack(hexBytes(expected))), thresholds);
}

TEST(ZoningRecord, PolygonRecordBytes)
{
    // After the channel list a polygon record has the zone count 1, the chamber count 1 and the
    // lock byte. Each zone then holds its two channel ids and, per chamber, a 32-bit point count
    // followed by each point as two doubles, here 1.0 (3FF0...) and 2.0 (4000...).
    Zoning::Polygons polygons({0, 2}, 1, false);
    polygons.addZone(0, 2, QPolygonF({QPointF(1, 2)}));
    const std::string expected = textHex(u"Polygons") +
                                 " 00000002 0000000000000000 0000000000000002"
                                 " 0000000000000001 0000000000000001 00"
                                 " 0000000000000000 0000000000000002 00000001 3FF0000000000000 4000000000000000";
    EXPECT_EQ(hexText(written(polygons)), hexText(hexBytes(expected)));
    const auto back = std::get<Zoning::Polygons>(readBack(hexBytes(expected)));
    EXPECT_EQ(back.zoneChannels(0), (Zoning::Polygons::ChannelPair{0, 2}));
    EXPECT_EQ(back.polygon(0, Index(0), {0, 2}), QPolygonF({QPointF(1, 2)}));
}

TEST(ZoningRecord, RoundTrips)
{
    Zoning::PosNegThreshold open({0, 2, 4}, 3, false);
    // A threshold of 2^63 lies past the largest qint64, so the round trip covers the top of the
    // unsigned range in a 64-bit field.
    open.setThreshold(4, Index(2), std::size_t{1} << 63);
    open.setThreshold(0, Index(1), 7);
    EXPECT_EQ(std::get<Zoning::PosNegThreshold>(readBack(written(open))), open);

    Zoning::PosNegThreshold locked({1, 3}, 4, true);
    locked.setThreshold(3, Index(0), 900);
    const auto lockedBack = std::get<Zoning::PosNegThreshold>(readBack(written(locked)));
    EXPECT_TRUE(lockedBack.areValuesLockedTogether());
    EXPECT_EQ(lockedBack, locked);

    // With zero chambers no maps are written, yet the channel list alone must come back in its
    // order.
    Zoning::PosNegThreshold none({0, 2}, 0, true);
    EXPECT_EQ(std::get<Zoning::PosNegThreshold>(readBack(written(none))).channels(), (std::vector<std::size_t>{0, 2}));

    // Zones on either channel order, several chambers, different polygons per chamber.
    Zoning::Polygons polygons({4, 0, 2}, 2, false);
    polygons.addZone(0, 2, square(0, 0, 10));
    // The pair (4, 0) runs against the order of the channel list. setPolygon then gives chamber 1
    // of the first zone its own square, so the two chambers of that zone hold different data.
    polygons.addZone(4, 0, square(5, 5, 1));
    polygons.setPolygon(0, Index(1), square(20, 20, 3), {0, 2});
    const auto back = std::get<Zoning::Polygons>(readBack(written(polygons)));
    EXPECT_EQ(back, polygons);
    EXPECT_EQ(back.channels(), (std::vector<std::size_t>{4, 0, 2})) << "polygon channels keep the zoning's own order";

    Zoning::Polygons lockedPolygons({0, 2}, 3, true);
    lockedPolygons.addZone(2, 0, square(1, 1, 2));
    EXPECT_EQ(std::get<Zoning::Polygons>(readBack(written(lockedPolygons))), lockedPolygons);

    Zoning::Polygons noChamber({0, 2}, 0, false);
    // An empty polygon on a zoning with no chambers, so the record must end with the zone's
    // channel pair: 16 bytes for the two qint64 ids.
    noChamber.addZone(0, 2, QPolygonF());
    EXPECT_EQ(written(noChamber).right(16), hexBytes("0000000000000000 0000000000000002"))
        << "a zone of a zoning without chambers holds only its two channels";
    EXPECT_EQ(std::get<Zoning::Polygons>(readBack(written(noChamber))).zoneCount(), 1u);
}

TEST(ZoningRecord, LockedRecordsEndWithTheLastChambersValues)
{
    // The legacy record holds three chambers with different maps but has the lock flag set. After
    // reading, every chamber reports channel 0 at 5 and channel 2 at 6, the third chamber's
    // values.
    const auto zoning = std::get<Zoning::PosNegThreshold>(readBack(legacyThresholdRecord({0, 2}, {{1, 2}, {3, 4}, {5, 6}}, true)));
    for (std::size_t chamber = 0; chamber < 3; ++chamber)
        EXPECT_EQ(zoning.thresholds(Index(chamber)), (std::map<std::size_t, std::size_t>{{0, 5}, {2, 6}}));
}

TEST(ZoningRecord, RefusedRecords)
{
    // A kind name that matches no zoning kind, here one letter short of Polygons, is refused with
    // that name in the message.
    EXPECT_EQ(errorOf(streamBytes([](QDataStream& s) { putText(s, QStringLiteral("Polygon")); })), "Unable to parse Polygon");
    // Channels {2, 0} with values {7, 8} write the pairs (0, 8) then (2, 7), so the map's keys run
    // 0, 2 against the list 2, 0. The list {0, 2, 2}, which repeats a channel, is refused with the
    // same text.
    EXPECT_EQ(errorOf(legacyThresholdRecord({2, 0}, {{7, 8}}, false)), "Unable to load thredholds properly")
        << "map keys compare ascending with the list as read";
    EXPECT_EQ(errorOf(legacyThresholdRecord({0, 2, 2}, {{7, 8, 9}}, false)), "Unable to load thredholds properly");

    // A zone on a channel the zoning does not have would break the polygon zoning's contract.
    const QByteArray foreignChannel = streamBytes([](QDataStream& s) {
        putText(s, QStringLiteral("Polygons"));
        putInt64List(s, {0, 2});
        // Zone count 1, chamber count 0 and unlocked, then the zone's pair (0, 5). With no
        // chambers no point data follows, and the message counts this first zone as zone 1.
        s << qint64{1} << qint64{0} << qint8{0} << qint64{0} << qint64{5};
    });
    EXPECT_EQ(errorOf(foreignChannel), "The file is damaged: zone 1 is drawn on channel 5, which the zoning does not have.");

    // Counts no file of this size can hold are refused before the zoning allocates per chamber.
    const QByteArray hugeChambers = streamBytes([](QDataStream& s) {
        putText(s, QStringLiteral("PosNegThreshold"));
        putInt64List(s, {0, 2});
        // 2^40 chambers, which is 1099511627776, with nothing after the lock byte. Only the start
        // of the message is compared, since rfind at position 0 matches a prefix only.
        s << (qint64{1} << 40) << qint8{0};
    });
    EXPECT_EQ(errorOf(hugeChambers).rfind("The file is damaged: the threshold chamber count claims 1099511627776 entries", 0), 0u);
    const QByteArray hugeZones = streamBytes([](QDataStream& s) {
        putText(s, QStringLiteral("Polygons"));
        putInt64List(s, {0, 2});
        // 2^50 zones over 3 chambers with just 64 zero bytes behind them; again only the opening
        // of the message is compared.
        s << (qint64{1} << 50) << qint64{3} << qint8{0};
        s.writeRawData(QByteArray(64, 0).constData(), 64);
    });
    EXPECT_EQ(errorOf(hugeZones).rfind("The file is damaged: the zone count claims", 0), 0u);
    const QByteArray negative = streamBytes([](QDataStream& s) {
        putText(s, QStringLiteral("Polygons"));
        putInt64List(s, {0, 2});
        // One zone and a chamber count of -1, which the message reports as negative.
        s << qint64{1} << qint64{-1} << qint8{0};
    });
    EXPECT_EQ(errorOf(negative), "The file is damaged: the polygon zoning has a negative zone or chamber count.");
}

TEST(ZoningRecord, ChannelsOutsideTheReadersAreRefused)
{
    // A polygon record with the given channel list, no zones, one chamber and no lock, so only the
    // channel list can be at fault.
    const auto polygonRecord = [](std::initializer_list<qint64> channels) {
        return streamBytes([&](QDataStream& s) {
            putText(s, QStringLiteral("Polygons"));
            putInt64List(s, channels);
            s << qint64{0} << qint64{1} << qint8{0};
        });
    };
    // The reader has 7 channels, ids 0 to 6. The qint64 values -1 and -2 come back as
    // 18446744073709551615 and 18446744073709551614, the same bits read as unsigned ids, which
    // puts them past that range. The repeated threshold channel has no chamber maps, so only the
    // channel check can catch it.
    const struct
    {
        const char* what;
        QByteArray bytes;
        std::string message;
    } cases[] = {
        {"threshold channel 7", legacyThresholdRecord({0, 7}, {{1, 2}}, false),
         "The file is damaged: the threshold zoning names the channel 7, beyond the 7 channels of the reader."},
        {"negative threshold channel", legacyThresholdRecord({-1}, {}, false),
         "The file is damaged: the threshold zoning names the channel 18446744073709551615, beyond the 7 channels of the reader."},
        {"threshold channel twice without chambers", legacyThresholdRecord({2, 2}, {}, false),
         "The file is damaged: the threshold zoning names the channel 2 twice."},
        {"polygon channel 9", polygonRecord({0, 9}),
         "The file is damaged: the polygon zoning names the channel 9, beyond the 7 channels of the reader."},
        {"negative polygon channel", polygonRecord({-2, 0}),
         "The file is damaged: the polygon zoning names the channel 18446744073709551614, beyond the 7 channels of the reader."},
        {"polygon channel twice", polygonRecord({4, 0, 4}), "The file is damaged: the polygon zoning names the channel 4 twice."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorOf(c.bytes), c.message) << c.what;
    // Every reader channel, each once, still reads.
    EXPECT_EQ(Zoning::channels(readBack(legacyThresholdRecord({0, 1, 2, 3, 4, 5, 6}, {}, true))).size(), 7u);
}

TEST(ZoningRecord, EveryCutIsAnError)
{
    // Every prefix of a written record, from no bytes up to one byte short, must throw
    // RuntimeError rather than return a partial zoning. Both kinds are cut, and the polygon record
    // holds a zone.
    Zoning::Polygons polygons({0, 2}, 2, false);
    polygons.addZone(0, 2, square(0, 0, 10));
    Zoning::PosNegThreshold thresholds({0, 2}, 2, false);
    for (const QByteArray& full : {written(polygons), written(thresholds)})
        for (int cut = 0; cut < full.size(); ++cut)
            EXPECT_THROW(readBack(full.left(cut)), RuntimeError) << "cut at " << cut << " of " << full.size();
}

TEST(ZoningRecord, LegacyChannelsByVersion)
{
    // Three channels and two chambers, read afresh for each file version from 15 through 26.
    const QByteArray oldThresholds = legacyThresholdRecord({0, 1, 2}, {{10, 11, 12}, {20, 21, 22}}, false);
    for (unsigned long long version = 15; version <= 26; ++version) {
        Zoning::Zoning zoning = readBack(oldThresholds);
        upgradeZoningChannels(zoning, version);
        const auto& thresholds = std::get<Zoning::PosNegThreshold>(zoning);
        // Before version 20 the stored ids 0, 1, 2 become 0, 2, 4; from 20 on they are kept. In
        // both cases chamber 1's values 20, 21, 22 follow their channel.
        const std::vector<std::size_t> ids = version < 20 ? std::vector<std::size_t>{0, 2, 4} : std::vector<std::size_t>{0, 1, 2};
        EXPECT_EQ(thresholds.channels(), ids) << "version " << version;
        EXPECT_EQ(thresholds.thresholds(Index(1)), (std::map<std::size_t, std::size_t>{{ids[0], 20}, {ids[1], 21}, {ids[2], 22}}))
            << "version " << version;
    }

    // A four-channel zoning keeps ids 0 to 3 at version 19, even though 19 is below 20.
    Zoning::Zoning four = Zoning::PosNegThreshold({0, 1, 2, 3}, 1, false);
    upgradeZoningChannels(four, 19);
    EXPECT_EQ(Zoning::channels(four), (std::vector<std::size_t>{0, 1, 2, 3}));

    Zoning::Polygons oldPolygons({0, 1, 2}, 2, true);
    oldPolygons.addZone(1, 2, square(3, 3, 4));
    Zoning::Zoning zoning = readBack(written(oldPolygons));
    // The zone on (1, 2) becomes a zone on (2, 4), keeping the lock and chamber 1's square.
    upgradeZoningChannels(zoning, 19);
    const auto& polygons = std::get<Zoning::Polygons>(zoning);
    EXPECT_EQ(polygons.channels(), (std::vector<std::size_t>{0, 2, 4}));
    EXPECT_EQ(polygons.zoneChannels(0), (Zoning::Polygons::ChannelPair{2, 4}));
    EXPECT_TRUE(polygons.areValuesLockedTogether());
    EXPECT_EQ(polygons.polygon(0, Index(1), {2, 4}), square(3, 3, 4));
}

TEST(ZoningRecord, ShapeAgainstTheExperiment)
{
    // requireZoningShape accepts the channels in another order, {2, 0} for {0, 2}, but refuses an
    // extra channel or a different chamber count.
    const Zoning::Zoning zoning = Zoning::PosNegThreshold({0, 2}, 3, false);
    EXPECT_NO_THROW(requireZoningShape(zoning, {2, 0}, 3, L"The zoning"));
    EXPECT_THROW(requireZoningShape(zoning, {0, 2, 4}, 3, L"The zoning"), RuntimeError);
    EXPECT_THROW(requireZoningShape(zoning, {0, 2}, 4, L"The zoning"), RuntimeError);
}
