#pragma once

#include "liblumetqt/model/index.h"
#include "liblumetqt/model/poolingmanager.h"

#include <QDataStream>

#include <cstddef>
#include <vector>

// The pooling section of the experiment file (format version 19 and later): a list of lists of
// qint64 chamber ordinals.
namespace Korvan::LibLumetQt::IO {

inline constexpr unsigned long long firstFormatVersionWithPoolings = 19;

using PoolingList = std::vector<std::vector<LibLumet::Index>>;

// A pooling manager's poolings are a PoolingList: writePoolings(stream, manager.poolings()).
void writePoolings(QDataStream& stream, const PoolingList& poolings);

// Reads the section of a file of version 19 or later (contract) for an experiment of
// `chamberCount` chambers. Refuses, as damage, a pooling of fewer than two distinct chambers, a
// chamber beyond the chamber count and a chamber in two poolings, which the pooling manager would
// otherwise take as a broken precondition.
PoolingList readPoolings(QDataStream& stream, unsigned long long formatVersion, std::size_t chamberCount);

// Reads the section and adds its poolings to the manager, which must hold none yet (contract):
// the whole section is checked before the first is added. Files older than version 19 have no
// section and leave the manager as it is.
void readPoolingsInto(QDataStream& stream, unsigned long long formatVersion, std::size_t chamberCount,
                      PoolingManager<LibLumet::Index>& manager);

} // namespace Korvan::LibLumetQt::IO
