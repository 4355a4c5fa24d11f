#pragma once

#include "libzavcore/protocol.h"

#include <QDataStream>

#include <map>
#include <memory>

// The instrument protocols of the experiment file (format version 24 and later): a map of qint64
// key to protocol record. Programs cross the stream as their XML texts.
namespace Korvan::LibLumetQt::IO {

inline constexpr unsigned long long firstFormatVersionWithProtocols = 24;

using ProtocolMap = std::map<qint64, std::unique_ptr<LibZavCore::Protocol>>;

// Throws Korvan::LibUtils::RuntimeError when a program cannot be written as text. The scanning
// program, detection configuration, chip type and mix type are not stored.
void writeProtocol(QDataStream& stream, const LibZavCore::Protocol& protocol);
// Throws Korvan::LibUtils::RuntimeError on a program text that does not parse, an unknown
// partition type and damage.
void readProtocol(QDataStream& stream, LibZavCore::Protocol& protocol);
LibZavCore::PartitionType readPartitionType(QDataStream& stream);

void writeProtocolMap(QDataStream& stream, const ProtocolMap& protocols);
// Empty without reading for files older than version 24.
ProtocolMap readProtocolMap(QDataStream& stream, unsigned long long formatVersion);

} // namespace Korvan::LibLumetQt::IO
