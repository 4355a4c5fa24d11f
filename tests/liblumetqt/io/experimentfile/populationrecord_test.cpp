/*
 * Tests the population and pooling sections. writePopulations must produce onePopulationHex, and
 * readPopulations must rebuild the same population in a ZoneAndPopulationManager.
 * legacyPopulations writes the layout of each version from 15 to 26 so the reader is checked
 * against older files. Out-of-range zones, huge counts and truncation must throw RuntimeError and
 * leave the manager without new populations. For poolings, writePoolings and readPoolings must
 * round trip, and bad ordinals, one-chamber poolings and repeated chambers must be refused.
 * readPoolingsInto must fill a PoolingManager, read nothing before version 19 and add nothing from
 * a refused section.
 */
#include "liblumetqt/io/experimentfile/lmrencoding.h"
#include "liblumetqt/io/experimentfile/poolingrecord.h"
#include "liblumetqt/io/experimentfile/populationrecord.h"

#include "libutils/runtimeerror.h"
#include "support/lmrbytes.h"

#include <gtest/gtest.h>

using namespace Korvan::LibLumetQt;
using namespace Korvan::LibLumetQt::IO;
using Korvan::LibLumet::Index;
using Korvan::LibUtils::RuntimeError;
using Korvan::TestSupport::hexBytes;
using Korvan::TestSupport::hexText;
using Korvan::TestSupport::readAllOf;
using Korvan::TestSupport::putInt64List;
using Korvan::TestSupport::putText;
using Korvan::TestSupport::streamBytes;

namespace {

// The exact bytes writePopulations must give for the population built in SectionBytes.
const char* const onePopulationHex = "0000000000000001"
                                     " 00000002 0050"
                                     " 01 FFFF FFFF 0000 0000 0000"
                                     " 00000001 0000000000000001"
                                     " 01 00000001 0000000000000000";

// Two channels: four threshold zones.
ZoneAndPopulationManager readPopulationsFrom(const QByteArray& bytes, unsigned long long version)
{
    // With two channels the valid zone indices are 0 to 3, which the out-of-range cases with zones
    // 4 and 9 rely on.
    ZoneAndPopulationManager manager({0, 2});
    readAllOf(bytes, [&](QDataStream& s) {
        readPopulations(s, version, manager);
        // readAllOf needs a callable that returns a value, so this returns a dummy 0.
        return 0;
    });
    return manager;
}

// Test-only legacy writer: the population section as a file of the given version holds it.
QByteArray legacyPopulations(unsigned long long version, const std::vector<Population::Population>& populations)
{
    return streamBytes([&](QDataStream& s) {
        s << static_cast<qint64>(populations.size());
        for (const auto& p : populations) {
            putText(s, p.name);
            s << p.color;
            s << static_cast<quint32>(p.zones.size());
            for (const std::size_t zone : p.zones)
                s << static_cast<qint64>(zone);
            if (version >= 17) {
                s << static_cast<qint8>(p.specificNegativeZones);
                s << static_cast<quint32>(p.negativeZones.size());
                for (const std::size_t zone : p.negativeZones)
                    s << static_cast<qint64>(zone);
            }
        }
    });
}

} // namespace

TEST(PopulationRecord, SectionBytes)
{
    ZoneAndPopulationManager manager({0, 2});
    // addPopulation returns an index and population() a reference, so the assignment replaces the
    // newly added population in place.
    auto& population = manager.population(manager.addPopulation());
    population = Population::Population({1}, QStringLiteral("P"), QColor(255, 0, 0));
    // The negative-zone fields are set after construction so that they too must survive the round
    // trip.
    population.specificNegativeZones = true;
    population.negativeZones = {0};
    const QByteArray bytes = streamBytes([&](QDataStream& s) {
        setLmrStreamFormat(s);
        writePopulations(s, manager);
    });
    EXPECT_EQ(hexText(bytes), hexText(hexBytes(onePopulationHex)));
    const auto back = readPopulationsFrom(hexBytes(onePopulationHex), 26);
    ASSERT_EQ(back.populationCount(), 1u);
    // The comparison covers the negative-zone fields as well as zones, name and colour.
    EXPECT_EQ(back.population(Population::Index(0)), population);

    // Even with channels, a manager without populations writes only the zero count.
    EXPECT_EQ(hexText(streamBytes([](QDataStream& s) { writePopulations(s, ZoneAndPopulationManager({0})); })),
              hexText(hexBytes("0000000000000000")))
        << "no population is the single count 0";
}

TEST(PopulationRecord, EveryVersionFrom15)
{
    Population::Population first({1, 3}, QStringLiteral("FAM+"), QColor(0, 128, 255));
    first.specificNegativeZones = true;
    first.negativeZones = {0, 2};
    // No zones and a colour with an alpha value, checking that an empty zone list and alpha both
    // survive.
    const Population::Population second({}, QStringLiteral("empty"), QColor(1, 2, 3, 4));
    for (unsigned long long version = 15; version <= 26; ++version) {
        const auto back = readPopulationsFrom(legacyPopulations(version, {first, second}), version);
        ASSERT_EQ(back.populationCount(), 2u) << "version " << version;
        Population::Population expected = first;
        // Files before version 17 hold no negative-zone data, so the reader must give the flag as
        // false and the list as empty.
        if (version < 17) {
            expected.specificNegativeZones = false;
            expected.negativeZones.clear();
        }
        EXPECT_EQ(back.population(Population::Index(0)), expected) << "version " << version;
        EXPECT_EQ(back.population(Population::Index(1)), second) << "version " << version;
    }
}

TEST(PopulationRecord, RefusedSections)
{
    // Returns "(no error)" when the read succeeds, so a missing throw shows up as a mismatched
    // message.
    const auto errorOf = [](const QByteArray& bytes) -> std::string {
        try {
            readPopulationsFrom(bytes, 26);
        } catch (const RuntimeError& error) {
            return error.what();
        }
        return "(no error)";
    };
    // Zone 4 is one past the four zones the manager holds.
    const Population::Population outside({4}, QStringLiteral("P"), QColor(1, 1, 1));
    EXPECT_EQ(errorOf(legacyPopulations(26, {outside})), "The file is damaged: population zone 4 is out of range (4 available).");
    Population::Population negativeOutside({1}, QStringLiteral("P"), QColor(1, 1, 1));
    negativeOutside.negativeZones = {9};
    EXPECT_EQ(errorOf(legacyPopulations(26, {negativeOutside})),
              "The file is damaged: population negative zone 9 is out of range (4 available).");
    // The largest qint64 count followed by one byte must be refused before any population is read.
    EXPECT_EQ(errorOf(hexBytes("7FFFFFFFFFFFFFFF 00")).rfind("The file is damaged: the population count claims", 0), 0u);
    const QByteArray full = hexBytes(onePopulationHex);
    for (int cut = 0; cut < full.size(); ++cut)
        EXPECT_EQ(errorOf(full.left(cut)).rfind("The file is damaged: ", 0), 0u) << "cut at " << cut;

    // Nothing is added from a section that fails part-way.
    ZoneAndPopulationManager manager({0, 2});
    // The first population is valid and the second is out of range, so the count staying 0 shows
    // the whole section is checked before anything is added.
    const QByteArray secondBad = legacyPopulations(26, {Population::Population({1}, QStringLiteral("ok"), QColor(1, 1, 1)), outside});
    QDataStream stream(secondBad);
    EXPECT_THROW(readPopulations(stream, 26, manager), RuntimeError);
    EXPECT_EQ(manager.populationCount(), 0u);
}

TEST(PoolingRecord, SectionBytesAndRoundTrip)
{
    // Checked against 5 chambers, so ordinals 0 to 4 are valid.
    const PoolingList poolings{{Index(0), Index(1)}, {Index(2), Index(3), Index(4)}};
    const char* const hex = "00000002"
                            " 00000002 0000000000000000 0000000000000001"
                            " 00000003 0000000000000002 0000000000000003 0000000000000004";
    EXPECT_EQ(hexText(streamBytes([&](QDataStream& s) { writePoolings(s, poolings); })), hexText(hexBytes(hex)));
    EXPECT_EQ(readAllOf(hexBytes(hex), [](QDataStream& s) { return readPoolings(s, 26, 5); }), poolings);
    // An empty list is only its quint32 count of zero.
    EXPECT_EQ(hexText(streamBytes([](QDataStream& s) { writePoolings(s, {}); })), "00 00 00 00");
    // Versions 19 to 26 share this layout.
    for (unsigned long long version = 19; version <= 26; ++version)
        EXPECT_EQ(readAllOf(hexBytes(hex), [&](QDataStream& s) { return readPoolings(s, version, 5); }), poolings);
}

TEST(PoolingRecord, RefusedSections)
{
    struct Case
    {
        const char* what;
        std::vector<std::vector<qint64>> poolings;
        std::string message;
    };
    // Each case is written raw in writePoolings' layout so that the reader's checks see exactly
    // these ordinals.
    const std::vector<Case> cases{
        {"ordinal beyond the chambers", {{0, 5}}, "The file is damaged: pooled chamber 5 is out of range (5 available)."},
        {"negative ordinal", {{0, -1}}, "The file is damaged: pooled chamber 18446744073709551615 is out of range (5 available)."},
        {"one chamber", {{3}}, "The file is damaged: pooling 1 has fewer than two chambers."},
        {"the same chamber twice", {{1, 1}}, "The file is damaged: chamber 1 appears in more than one pooling or twice in one."},
        {"a chamber in two poolings", {{0, 1}, {1, 2}}, "The file is damaged: chamber 1 appears in more than one pooling or twice in one."},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = streamBytes([&](QDataStream& s) {
            s << static_cast<quint32>(c.poolings.size());
            for (const auto& pooling : c.poolings) {
                s << static_cast<quint32>(pooling.size());
                for (const qint64 ordinal : pooling)
                    s << ordinal;
            }
        });
        try {
            readAllOf(bytes, [](QDataStream& s) { return readPoolings(s, 26, 5); });
            // Reached only when readPoolings did not throw.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.what(), c.message) << c.what;
        }
    }
    // A pooling count far beyond the bytes that follow must be refused.
    QDataStream huge(hexBytes("FFFFFFF0 00000002"));
    EXPECT_THROW(readPoolings(huge, 26, 5), RuntimeError);
}

TEST(PoolingRecord, IntoThePoolingManager)
{
    // Chambers out of order are kept as given: the manager returns this list unchanged and
    // rewriting it gives identical bytes.
    const PoolingList poolings{{Index(3), Index(1)}, {Index(0), Index(2)}};
    const QByteArray bytes = streamBytes([&](QDataStream& s) { writePoolings(s, poolings); });
    PoolingManager<Index> manager;
    readAllOf(bytes, [&](QDataStream& s) {
        readPoolingsInto(s, 26, 4, manager);
        return 0;
    });
    EXPECT_EQ(manager.poolings(), poolings);
    EXPECT_EQ(hexText(streamBytes([&](QDataStream& s) { writePoolings(s, manager.poolings()); })), hexText(bytes));

    PoolingManager<Index> old;
    QDataStream before19(bytes);
    // Version 18 precedes the pooling section, so nothing is read and the position stays at 0.
    readPoolingsInto(before19, 18, 4, old);
    EXPECT_TRUE(old.poolings().empty());
    EXPECT_EQ(before19.device()->pos(), 0);

    // A section refused part-way adds nothing.
    PoolingManager<Index> refused;
    QDataStream bad(streamBytes([](QDataStream& s) {
        // The second pooling repeats chamber 1, so the section is refused; refused staying empty
        // shows the first pooling is not added either.
        s << quint32{2} << quint32{2} << qint64{0} << qint64{1} << quint32{2} << qint64{1} << qint64{2};
    }));
    EXPECT_THROW(readPoolingsInto(bad, 26, 4, refused), RuntimeError);
    EXPECT_TRUE(refused.poolings().empty());
}
