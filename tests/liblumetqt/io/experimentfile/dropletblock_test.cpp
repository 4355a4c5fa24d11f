/*
 * Checks that reading a chamber's droplet block into columns gives exactly what reading it droplet
 * by droplet gives, using hand-built byte blocks. RawDroplet and blockBytes write a block in the
 * file's layout, with counts that may disagree with the entries actually written, and append a
 * trailer word. outcomeOf runs one reader over the bytes and then confirms the stream stops right
 * before that trailer. expectBothReads feeds each Case to both readers and requires the same error
 * text, or the same droplets plus the expected channel list from the columnar read. The tests
 * cover channel sets and orders, old channel numbering, the order in which faults are reported,
 * and a large block whose faults sit deep inside.
 */
#include "liblumetqt/io/experimentfile/chamberrecord.h"
#include "liblumetqt/io/experimentfile/lmrencoding.h"

#include "support/lmrbytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// A chamber's droplet block read into columns against the same block read droplet by droplet: the
// columns must hold the same droplets, or fail with the same error, whatever the block holds.
using namespace Korvan::LibLumetQt::IO;
using Korvan::LibLumet::Droplet;
using Korvan::LibLumet::FluorescenceMap;
using Korvan::TestSupport::runtimeErrorOf;
using Korvan::TestSupport::streamBytes;

namespace {

// A droplet as the file lists it: entries in any order, repeats allowed, and a value count that
// may differ from the entries written.
struct RawDroplet
{
    qint64 x = 0;
    qint64 y = 0;
    std::vector<std::pair<quint64, quint64>> entries;
    // When set, this is written in place of the number of entries, so a droplet can claim more or
    // fewer values than follow it.
    std::optional<quint32> count;
};

// Sentinel word written after every block; finding it right after the read shows the reader
// consumed exactly the block.
constexpr quint32 trailer = 0xC0FFEE11u;

// The block, then a word that must still be read after it.
QByteArray blockBytes(const std::vector<RawDroplet>& droplets, std::optional<qint64> count = std::nullopt)
{
    return streamBytes([&](QDataStream& s) {
        // Layout: a qint64 droplet count, then per droplet a qint64 x, a qint64 y and a quint32
        // value count (20 bytes), then 16 bytes per channel/value pair. A three-entry droplet is
        // therefore 68 bytes, which the cut sizes in the tests rely on.
        s << count.value_or(static_cast<qint64>(droplets.size()));
        for (const RawDroplet& droplet : droplets) {
            s << droplet.x << droplet.y << droplet.count.value_or(static_cast<quint32>(droplet.entries.size()));
            for (const auto& [channel, value] : droplet.entries)
                s << channel << value;
        }
        s << trailer;
    });
}

// Channels 4, 2, 0 as the writer lists them, largest first.
RawDroplet three(qint64 x, quint64 value)
{
    // Values are value, value + 2 and value + 4 on channels 0, 2 and 4; e.g. three(1, 10) writes
    // (4, 14), (2, 12), (0, 10) at position (1, 2).
    return {x, x + 1, {{4, value + 4}, {2, value + 2}, {0, value}}, std::nullopt};
}

// What three(x, value) must read back as: the same position and pairs, with the map keyed in
// ascending channel order.
Droplet threeRead(std::int32_t x, std::size_t value)
{
    return {x, x + 1, {{0, value}, {2, value + 2}, {4, value + 4}}};
}

struct Outcome
{
    std::vector<Droplet> droplets;
    // Filled only by the columnar read; the droplet-by-droplet read leaves it empty.
    std::vector<std::uint8_t> channels;
    std::string error = "(no error)";
};

template <typename Read>
Outcome outcomeOf(const QByteArray& bytes, Read read)
{
    Outcome outcome;
    // The trailer checks run only when the read returned; on a throw, only the error text is
    // recorded and the droplet fields keep what was assigned before.
    outcome.error = runtimeErrorOf([&] {
        QDataStream stream(bytes);
        setLmrStreamFormat(stream);
        read(stream, outcome);
        quint32 after = 0;
        stream >> after;
        EXPECT_EQ(after, trailer) << "the block is read to its end and no further";
        // Nothing may follow the trailer, so a reader that read ahead would fail here, and one
        // that stopped early would fail the trailer check above.
        EXPECT_TRUE(stream.atEnd());
    });
    return outcome;
}

Outcome dropletByDroplet(const QByteArray& bytes, unsigned long long version)
{
    return outcomeOf(bytes, [&](QDataStream& s, Outcome& o) { o.droplets = readDroplets(s, version); });
}

Outcome inColumns(const QByteArray& bytes, unsigned long long version)
{
    return outcomeOf(bytes, [&](QDataStream& s, Outcome& o) {
        const auto columns = readDropletColumns(s, version);
        // The columns are turned back into droplets so that both reads are compared as the same
        // value type.
        o.droplets = columns.toVector();
        o.channels = columns.channels();
    });
}

struct Case
{
    const char* what;
    QByteArray bytes;
    std::vector<Droplet> droplets;
    std::vector<std::uint8_t> channels;
    std::string error = "(no error)";
    // The file version handed to both readers; only OldChannelIds overrides it.
    unsigned long long version = 26;
};

void expectBothReads(const Case& c)
{
    const Outcome reference = dropletByDroplet(c.bytes, c.version);
    const Outcome columns = inColumns(c.bytes, c.version);
    EXPECT_EQ(reference.error, c.error) << c.what;
    EXPECT_EQ(columns.error, c.error) << c.what;
    // On a refusal only the message is compared, not whatever droplets were read before it.
    if (c.error != "(no error)")
        return;
    EXPECT_TRUE(reference.droplets == c.droplets) << c.what;
    EXPECT_TRUE(columns.droplets == c.droplets) << c.what;
    // The expected list is the ascending union of channel ids over all droplets, empty when no
    // droplet has values.
    EXPECT_EQ(columns.channels, c.channels) << c.what;
}

QByteArray cut(QByteArray bytes, int count)
{
    // Removes count bytes from the end, so cut sizes are measured backwards from the trailer.
    bytes.chop(count);
    return bytes;
}

const std::string damaged = "The file is damaged: ";

} // namespace

TEST(DropletBlock, ChannelSetsAndOrders)
{
    RawDroplet ascending = three(5, 50);
    // Swapping first and last gives 0, 2, 4 ascending; the result must not depend on the writer's
    // order.
    std::swap(ascending.entries[0], ascending.entries[2]);
    RawDroplet further = three(5, 50);
    // Channel 6 goes in front, so this droplet has four values where the first had three, and the
    // channel list grows to 0, 2, 4, 6.
    further.entries.insert(further.entries.begin(), {6, 56});
    const RawDroplet lacking{5, 6, {{4, 54}, {0, 50}}, std::nullopt};
    Droplet lackingRead{5, 6, {{0, 50}, {4, 54}}};
    Droplet furtherRead = threeRead(5, 50);
    furtherRead.fluo.insert_or_assign(6, 56);
    // A value count of zero: the droplet reads back with an empty map and adds no channel to the
    // list.
    const RawDroplet noValues{9, 10, {}, std::nullopt};

    const std::vector<Case> cases{
        {"one channel set", blockBytes({three(1, 10), three(3, 30), three(5, 50)}),
         {threeRead(1, 10), threeRead(3, 30), threeRead(5, 50)}, {0, 2, 4}},
        {"no droplets", blockBytes({}), {}, {}},
        {"the same channels listed in ascending order", blockBytes({three(1, 10), ascending, three(7, 70)}),
         {threeRead(1, 10), threeRead(5, 50), threeRead(7, 70)}, {0, 2, 4}},
        {"a droplet with a channel the first lacks", blockBytes({three(1, 10), further, three(7, 70)}),
         {threeRead(1, 10), furtherRead, threeRead(7, 70)}, {0, 2, 4, 6}},
        {"a droplet lacking a channel", blockBytes({three(1, 10), lacking, three(7, 70)}),
         {threeRead(1, 10), lackingRead, threeRead(7, 70)}, {0, 2, 4}},
        {"a first droplet without values", blockBytes({noValues, three(1, 10)}), {Droplet{9, 10, {}}, threeRead(1, 10)}, {0, 2, 4}},
        {"droplets without values only", blockBytes({noValues, noValues}), {Droplet{9, 10, {}}, Droplet{9, 10, {}}}, {}},
        {"the edges of the field types",
         blockBytes({{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                      {{6, std::numeric_limits<quint64>::max()}, {3, quint64{1} << 63}, {0, 0}}, std::nullopt},
                     {std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
                      {{6, 0}, {3, std::numeric_limits<quint64>::max()}, {0, quint64{1} << 63}}, std::nullopt}}),
         {Droplet{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                  {{0, 0}, {3, std::size_t{1} << 63}, {6, std::numeric_limits<std::size_t>::max()}}},
          Droplet{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::min(),
                  {{0, std::size_t{1} << 63}, {3, std::numeric_limits<std::size_t>::max()}, {6, 0}}}},
         {0, 3, 6}},
        {"every channel of the reader",
         blockBytes({{1, 2, {{6, 6}, {5, 5}, {4, 4}, {3, 3}, {2, 2}, {1, 1}, {0, 0}}, std::nullopt}}),
         {Droplet{1, 2, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}}}}, {0, 1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases)
        expectBothReads(c);
}

TEST(DropletBlock, OldChannelIds)
{
    // Each droplet's map is judged alone: 0, 1, 2 become 0, 2, 4, a droplet of 0 and 1 keeps them.
    const RawDroplet legacy{1, 2, {{2, 12}, {1, 11}, {0, 10}}, std::nullopt};
    // Only 0 and 1 are present, not a legacy set, so these ids stay; the channel list becomes 0, 1
    // from here plus 2 and 4 from the renumbered droplets.
    const RawDroplet partial{3, 4, {{1, 21}, {0, 20}}, std::nullopt};
    const Droplet renumbered{1, 2, {{0, 10}, {2, 11}, {4, 12}}};
    // The version is the last Case field; 19 and 20 sit on either side of where renumbering stops.
    const std::vector<Case> cases{
        {"renumbered before 20", blockBytes({legacy, legacy}), {renumbered, renumbered}, {0, 2, 4}, "(no error)", 19},
        {"a partial set keeps its ids", blockBytes({legacy, partial, legacy}),
         {renumbered, Droplet{3, 4, {{0, 20}, {1, 21}}}, renumbered}, {0, 1, 2, 4}, "(no error)", 19},
        {"kept from 20", blockBytes({legacy, legacy}), {Droplet{1, 2, {{0, 10}, {1, 11}, {2, 12}}}, Droplet{1, 2, {{0, 10}, {1, 11}, {2, 12}}}},
         {0, 1, 2}, "(no error)", 20},
    };
    for (const Case& c : cases)
        expectBothReads(c);
}

TEST(DropletBlock, RefusalsAndTheirOrder)
{
    RawDroplet repeated = three(3, 30);
    repeated.entries[1].first = 4; // as many values as the first droplet, one channel twice
    RawDroplet repeatedLast = three(3, 30);
    // A second channel 0 is appended after 4, 2, 0, so the repeat lies past as many entries as the
    // first droplet had.
    repeatedLast.entries.push_back({0, 1});
    RawDroplet unknown = three(3, 30);
    unknown.entries[0].first = 7;
    RawDroplet negative = three(3, 30);
    // The largest quint64 is reported as a channel beyond the reader, not as a negative number.
    negative.entries[2].first = std::numeric_limits<quint64>::max();
    RawDroplet twoFaults = three(3, 30); // an unknown channel before a repeated one
    twoFaults.entries = {{9, 1}, {2, 2}, {2, 3}};
    RawDroplet wideX = three(3, 30);
    // 2^31 is one past the largest int32 a Droplet position holds; wideY below is one under the
    // smallest.
    wideX.x = qint64{1} << 31;
    RawDroplet wideY = three(3, 30);
    wideY.y = -(qint64{1} << 31) - 1;
    RawDroplet positionAndChannel = unknown;
    // This droplet has both a bad y and an unknown channel, and the expected message names the
    // position.
    positionAndChannel.y = qint64{1} << 40;
    RawDroplet eight{3, 4, {{7, 1}, {6, 1}, {5, 1}, {4, 1}, {3, 1}, {2, 1}, {1, 1}, {0, 1}}, std::nullopt};
    // Claims 64 values with none written. 64 does not exceed the 72 bytes after its header, so the
    // refusal is for the channel limit, while thousand below, claiming 1000, gets the bytes-left
    // message instead.
    RawDroplet sixtyFour{3, 4, {}, 64};
    RawDroplet thousand{3, 4, {}, 1000};

    // Three 68-byte droplets after the 8-byte count, then the 4-byte trailer. Cutting 4 + 68 + 50
    // leaves 18 bytes of the second droplet, inside its 20-byte header; 4 + 20 leaves the third
    // droplet 28 of its 48 value bytes; 4 + 68 + 68 + 30 leaves the first droplet 18 value bytes.
    // With a claimed count of 3 and two droplets written, only the 4-byte trailer stands where a
    // 20-byte header should be.
    const QByteArray whole = blockBytes({three(1, 10), three(3, 30), three(5, 50)});
    const std::vector<Case> cases{
        {"a channel repeated", blockBytes({three(1, 10), repeated, three(5, 50)}), {}, {}, damaged + "a droplet names the channel 4 twice."},
        {"a channel repeated in the first droplet", blockBytes({repeated, three(5, 50)}), {}, {}, damaged + "a droplet names the channel 4 twice."},
        {"a channel repeated after the first's channels", blockBytes({three(1, 10), repeatedLast}), {}, {},
         damaged + "a droplet names the channel 0 twice."},
        {"an unknown channel", blockBytes({three(1, 10), three(3, 30), unknown}), {}, {},
         damaged + "a droplet names the channel 7, beyond the 7 channels of the reader."},
        {"a negative channel id", blockBytes({three(1, 10), negative}), {}, {},
         damaged + "a droplet names the channel 18446744073709551615, beyond the 7 channels of the reader."},
        {"the first bad entry of a droplet", blockBytes({three(1, 10), twoFaults}), {}, {},
         damaged + "a droplet names the channel 9, beyond the 7 channels of the reader."},
        {"the first bad droplet", blockBytes({three(1, 10), unknown, wideX, repeated}), {}, {},
         damaged + "a droplet names the channel 7, beyond the 7 channels of the reader."},
        {"the position before the values", blockBytes({three(1, 10), positionAndChannel}), {}, {},
         damaged + "a droplet position 1099511627776 is outside the image range."},
        {"x one past 32 bits", blockBytes({three(1, 10), wideX}), {}, {}, damaged + "a droplet position 2147483648 is outside the image range."},
        {"y one below 32 bits", blockBytes({wideY}), {}, {}, damaged + "a droplet position -2147483649 is outside the image range."},
        {"eight values", blockBytes({three(1, 10), eight}), {}, {},
         damaged + "a droplet has 8 fluorescence values, more than the 7 channels of the reader."},
        {"sixty-four values", blockBytes({three(1, 10), sixtyFour, three(5, 50)}), {}, {},
         damaged + "a droplet has 64 fluorescence values, more than the 7 channels of the reader."},
        // Checked against the bytes after its header: the third droplet (68) and the trailer (4).
        {"more values than the bytes left", blockBytes({three(1, 10), thousand, three(5, 50)}), {}, {},
         damaged + "a droplet's fluorescence claims 1000 entries, more than the 72 bytes left can hold."},
        {"a droplet too many", blockBytes({three(1, 10), three(3, 30)}, 3), {}, {}, damaged + "it ends inside a droplet."},
        {"cut inside a header", cut(whole, 4 + 68 + 50), {}, {}, damaged + "it ends inside a droplet."},
        {"cut inside the values", cut(whole, 4 + 20), {}, {}, damaged + "it ends inside a droplet's fluorescence."},
        {"cut inside the first droplet's values", cut(whole, 4 + 68 + 68 + 30), {}, {}, damaged + "it ends inside a droplet's fluorescence."},
        {"cut after a droplet with a channel the first lacks", cut(blockBytes({three(1, 10), {1, 2, {{6, 1}}, std::nullopt}, three(5, 50)}), 4 + 30),
         {}, {}, damaged + "it ends inside a droplet's fluorescence."},
    };
    for (const Case& c : cases)
        expectBothReads(c);
}

TEST(DropletBlock, ALargeBlock)
{
    // Far more than one read of the stream: faults and changes of channels land anywhere in it.
    constexpr int count = 9000;
    std::vector<RawDroplet> raw;
    std::vector<Droplet> expected;
    // A fixed seed and a 64-bit linear congruential step, so every run builds the same block.
    std::uint64_t state = 12345;
    const auto next = [&state] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        return state;
    };
    for (int i = 0; i < count; ++i) {
        // Positions stay below 4096, well inside int32, so only the deliberately widened ones are
        // refused.
        RawDroplet droplet{static_cast<qint64>(next() % 4096), static_cast<qint64>(next() % 4096), {}, std::nullopt};
        Droplet read{static_cast<std::int32_t>(droplet.x), static_cast<std::int32_t>(droplet.y), {}};
        // Counts down from 6 to 0, the writer's largest-first order; each droplet is 20 + 7 × 16 =
        // 132 bytes.
        for (quint64 channel = 7; channel-- > 0;) {
            const quint64 value = next();
            droplet.entries.emplace_back(channel, value);
            read.fluo.insert_or_assign(channel, value);
        }
        raw.push_back(droplet);
        expected.push_back(read);
    }
    const std::vector<std::uint8_t> all{0, 1, 2, 3, 4, 5, 6};
    std::vector<Case> cases{{"seven channels throughout", blockBytes(raw), expected, all}};

    auto lacking = raw;
    auto lackingRead = expected;
    for (const int at : {1, 4000, 8999}) {
        // Entry index 2 is channel 4, since entries run from 6 down to 0; the other droplets still
        // carry channel 4, so the channel list stays complete.
        lacking[at].entries.erase(lacking[at].entries.begin() + 2);
        lackingRead[at].fluo.erase(4);
    }
    cases.push_back({"droplets lacking a channel", blockBytes(lacking), lackingRead, all});

    auto fewer = raw;
    auto fewerRead = expected;
    for (std::size_t i = 0; i < fewer.size(); ++i) {
        if (i % 3 == 1) {
            // Keeping one entry leaves only channel 6, on every third droplet starting at index 1.
            fewer[i].entries.resize(1);
            fewerRead[i].fluo = FluorescenceMap{{6, fewerRead[i].fluo.at(6)}};
        }
    }
    cases.push_back({"many short droplets", blockBytes(fewer), fewerRead, all});

    for (const int at : {1, 5000, 8999}) {
        auto repeated = raw;
        // Entry 6 is channel 0; renaming it 3 makes channel 3 appear twice in that droplet.
        repeated[at].entries[6].first = 3;
        cases.push_back({"a channel repeated deep in the block", blockBytes(repeated), {}, {}, damaged + "a droplet names the channel 3 twice."});
        auto wide = raw;
        // -2^33 lies far below the int32 range.
        wide[at].x = -(qint64{1} << 33);
        cases.push_back({"a wide position deep in the block", blockBytes(wide), {}, {},
                         damaged + "a droplet position -8589934592 is outside the image range."});
        auto claims = raw;
        claims[at].count = 4'000'000'000u;
        // From the start of droplet at to the end of the droplets is (count - at) × 132 bytes;
        // taking away its own 20-byte header and adding the 4-byte trailer gives what follows the
        // header. For at = 8999: 132 - 20 + 4 = 116.
        const qint64 left = static_cast<qint64>(count - at) * 132 - 20 + 4;
        cases.push_back({"a value count beyond the bytes left deep in the block", blockBytes(claims), {}, {},
                         damaged + "a droplet's fluorescence claims 4000000000 entries, more than the " + std::to_string(left) + " bytes left can hold."});
    }
    auto grown = raw;
    auto grownRead = expected;
    grown[0].entries.resize(5); // channels 6 to 2: the later droplets bring 1 and 0
    grownRead[0].fluo.erase(0);
    grownRead[0].fluo.erase(1);
    cases.push_back({"a first droplet with fewer channels", blockBytes(grown), grownRead, all});
    auto unknownAfterGrowing = grown;
    // Entry 0 of droplet 6000 is channel 6, renamed to 7.
    unknownAfterGrowing[6000].entries[0].first = 7;
    cases.push_back({"an unknown channel after the channels grew", blockBytes(unknownAfterGrowing), {}, {},
                     damaged + "a droplet names the channel 7, beyond the 7 channels of the reader."});
    const QByteArray whole = blockBytes(raw);
    // Each cut removes the trailer, then bytes - 4 bytes of droplets. The last 112 bytes of each
    // 132-byte droplet are values: a remainder of 0 cuts on a droplet boundary while droplets are
    // still claimed, and a remainder over 112 reaches into a header, both inside a droplet. E.g. 4
    // + 132 * 100 + 120 leaves remainder 120, a header cut, while 132 * 4000 + 7 leaves 3, a
    // values cut.
    for (const int bytes : {5, 21, 4 + 132 * 50, 4 + 132 * 100 + 120, 132 * 4000 + 7, 132 * 7000 + 100})
        cases.push_back({"cut short", cut(whole, bytes), {}, {},
                         damaged + (((bytes - 4) % 132 == 0 || (bytes - 4) % 132 > 112) ? "it ends inside a droplet." : "it ends inside a droplet's fluorescence.")});
    for (const Case& c : cases)
        expectBothReads(c);
}
