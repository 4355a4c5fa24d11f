/*
 * Writes and reads the pooling section. The section is a container count, then for each pooling a
 * count followed by its chamber ordinals as 64-bit values. readPoolings checks every ordinal
 * against the chamber count. It also checks a set of pooled flags shared across all poolings, so
 * each chamber may appear only once, and it requires at least two chambers per pooling.
 * readPoolingsInto skips files from before the pooling version, and it adds to the manager only
 * after the whole section has been read and checked.
 */
#include "liblumetqt/io/experimentfile/poolingrecord.h"

#include "liblumetqt/io/experimentfile/lmrencoding.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <string>

namespace Korvan::LibLumetQt::IO {

void writePoolings(QDataStream& stream, const PoolingList& poolings)
{
    writeContainerCount(stream, poolings.size());
    for (const auto& pooling : poolings) {
        // gsl::narrow throws narrowing_error for a pooling of more than 2^31 - 1 chambers instead
        // of writing a wrapped count.
        writeUInt32(stream, gsl::narrow<quint32>(gsl::narrow<qint32>(pooling.size())));
        for (const LibLumet::Index chamber : pooling)
            writeUInt64Bits(stream, chamber.position);
    }
}

PoolingList readPoolings(QDataStream& stream, unsigned long long formatVersion, std::size_t chamberCount)
{
    Expects(formatVersion >= firstFormatVersionWithPoolings);
    const std::size_t count = readContainerCount(stream, 4, L"the pooling count");
    PoolingList poolings;
    poolings.reserve(count);
    // One flag per chamber, kept over all poolings, so a repeat within one pooling and a repeat
    // across poolings fail the same test: with {1, 2} then {2, 3}, the second pooling finds
    // pooled[2] set.
    std::vector<bool> pooled(chamberCount, false);
    for (std::size_t i = 0; i < count; ++i) {
        const std::vector<std::uint64_t> ordinals = readUInt64List(stream, L"a pooling");
        std::vector<LibLumet::Index> pooling;
        pooling.reserve(ordinals.size());
        for (const std::uint64_t ordinal : ordinals) {
            // This must come before pooled[ordinal], since pooled has exactly chamberCount
            // entries.
            requireIndexBelow(ordinal, chamberCount, L"pooled chamber");
            if (pooled[ordinal])
                throwDamagedFile(L"chamber " + std::to_wstring(ordinal) + L" appears in more than one pooling or twice in one.");
            pooled[ordinal] = true;
            pooling.emplace_back(ordinal);
        }
        // i + 1 makes the message count poolings from 1.
        if (pooling.size() < 2)
            throwDamagedFile(L"pooling " + std::to_wstring(i + 1) + L" has fewer than two chambers.");
        poolings.push_back(std::move(pooling));
    }
    return poolings;
}

void readPoolingsInto(QDataStream& stream, unsigned long long formatVersion, std::size_t chamberCount,
                      PoolingManager<LibLumet::Index>& manager)
{
    Expects(manager.poolings().empty());
    if (formatVersion < firstFormatVersionWithPoolings)
        return;
    // readPoolings returns the complete list or throws, so damage leaves the manager empty.
    for (auto& pooling : readPoolings(stream, formatVersion, chamberCount))
        manager.addPooling(std::move(pooling));
}

} // namespace Korvan::LibLumetQt::IO
