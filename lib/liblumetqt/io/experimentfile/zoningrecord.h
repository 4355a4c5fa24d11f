#pragma once

#include "liblumetqt/zoning/zoning.h"

#include <QDataStream>

#include <cstddef>
#include <vector>

// The tagged zoning record of the experiment file: "PosNegThreshold" or "Polygons" and its body.
namespace Korvan::LibLumetQt::IO {

void writeZoning(QDataStream& stream, const Zoning::Zoning& zoning);

// Reads one zoning record. Throws Korvan::LibUtils::RuntimeError on an unknown kind ("Unable to
// parse " and the kind), on threshold maps whose channels differ from the zoning's ("Unable to load
// thredholds properly"), on a zone drawn on a channel outside the zoning, and on damage.
Zoning::Zoning readZoning(QDataStream& stream);
void readZoningInto(QDataStream& stream, Zoning::Zoning& zoning);

// Moves a zoning of a file older than format version 20 on channels 0, 1, 2 to 0, 2, 4.
void upgradeZoningChannels(Zoning::Zoning& zoning, unsigned long long formatVersion);

// Refuses, as damage, a zoning read from a file whose channels or chamber count differ from the
// experiment's; `what` names the zoning in the message.
void requireZoningShape(const Zoning::Zoning& zoning, const std::vector<std::size_t>& channels, std::size_t chamberCount,
                        const wchar_t* what);

} // namespace Korvan::LibLumetQt::IO
