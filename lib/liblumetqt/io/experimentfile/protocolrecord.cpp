/*
 * Writes and reads protocols. A protocol is three optional programs (partition, amplification and
 * release), each stored as a flag and XML text produced or parsed by LibZavCore. Then come the
 * partition type as text, an optional tag and the name. Protocols are kept in a map from qint64
 * key to protocol, written with writeMapDescending and read with readMap. A file older than the
 * protocol version yields an empty map without reading. A program whose XML cannot be produced or
 * parsed throws RuntimeError, its message being the matching prefix followed by LibZavCore's error
 * text.
 */
#include "liblumetqt/io/experimentfile/protocolrecord.h"

#include "liblumetqt/io/experimentfile/lmrencoding.h"

#include "libutils/runtimeerror.h"
#include "libzavcore/partitionprogram.h"
#include "libzavcore/thermocycling.h"

#include <array>
#include <utility>

namespace Korvan::LibLumetQt::IO {

namespace {

using LibZavCore::PartitionProgram;
using LibZavCore::PartitionType;
using LibZavCore::ThermalStepList;

const std::wstring partitionImportFailure = L"Failed to import the partition/release program: ";
const std::wstring partitionExportFailure = L"Failed to export the partition/release program: ";

// The same table serves both directions: writeProtocol looks up text by type, and
// readPartitionType looks up type by text.
constexpr std::array<std::pair<PartitionType, const char*>, 3> partitionTypeTexts{{
    {PartitionType::LowAltitudes, "LowAltitudes"},
    {PartitionType::Over500mAltitudes, "Over500mAltitudes"},
    {PartitionType::AdditionCycles, "AdditionCycles"},
}};

// Bool, then the XML text when the program is present.
template <typename Program, typename Write>
void writeOptionalProgram(QDataStream& stream, const std::optional<Program>& program, Write write, const std::wstring& failure)
{
    writeBool(stream, program.has_value());
    if (!program)
        return;
    // The writer returns a Result; its error is turned into text and appended to the failure
    // prefix.
    const LibZavCore::Result<std::string> xml = write(*program);
    if (!xml)
        throw LibUtils::RuntimeError(failure + LibZavCore::errorToString(xml.error()));
    writeUtf8Text(stream, *xml);
}

template <typename Program, typename Read>
std::optional<Program> readOptionalProgram(QDataStream& stream, Read read, const std::wstring& failure, const wchar_t* what)
{
    // A false flag means no XML text follows, so nothing more is read for this program.
    if (!readBool(stream, what))
        return std::nullopt;
    // A default program is built first and then filled in place by the parser.
    Program program;
    const LibZavCore::Result<void> parsed = read(program, readUtf8Text(stream, what));
    if (!parsed)
        throw LibUtils::RuntimeError(failure + LibZavCore::errorToString(parsed.error()));
    return program;
}

} // namespace

void writeProtocol(QDataStream& stream, const LibZavCore::Protocol& protocol)
{
    // The order partition, amplification, release must match the order in readProtocol; partition
    // and release share one writer.
    writeOptionalProgram(stream, protocol.partitionProgram(), LibZavCore::writePartitionProgram, partitionExportFailure);
    writeOptionalProgram(stream, protocol.thermocyclingProgram(), LibZavCore::writeThermocyclingProgram,
                         L"Failed to export the amplification program: ");
    writeOptionalProgram(stream, protocol.releaseProgram(), LibZavCore::writePartitionProgram, partitionExportFailure);
    // A type that is not in the table is written as the first entry's text and reads back as that
    // type.
    const char* typeText = partitionTypeTexts[0].second;
    for (const auto& [type, text] : partitionTypeTexts)
        if (type == protocol.partitionType())
            typeText = text;
    writeText(stream, QString::fromLatin1(typeText));
    writeBool(stream, protocol.tag().has_value());
    if (protocol.tag())
        writeWideText(stream, *protocol.tag());
    writeWideText(stream, protocol.name());
}

void readProtocol(QDataStream& stream, LibZavCore::Protocol& protocol)
{
    // A program is set only when present, so an absent one leaves what the protocol already holds.
    if (auto program = readOptionalProgram<PartitionProgram>(stream, LibZavCore::readPartitionProgram, partitionImportFailure,
                                                             L"a partition program"))
        protocol.setPartitionProgram(std::move(*program));
    if (auto program = readOptionalProgram<ThermalStepList>(stream, LibZavCore::readThermocyclingProgram,
                                                            L"Failed to import the amplification program: ", L"an amplification program"))
        protocol.setThermocyclingProgram(std::move(*program));
    if (auto program = readOptionalProgram<PartitionProgram>(stream, LibZavCore::readPartitionProgram, partitionImportFailure,
                                                             L"a release program"))
        protocol.setReleaseProgram(std::move(*program));
    // This throws on a type text the table does not have.
    protocol.setPartitionType(readPartitionType(stream));
    if (readBool(stream, L"a protocol tag flag"))
        protocol.setTag(readWideText(stream, L"a protocol tag"));
    protocol.setName(readWideText(stream, L"a protocol name"));
}

PartitionType readPartitionType(QDataStream& stream)
{
    const QString text = readText(stream, L"a partition type");
    for (const auto& [type, typeText] : partitionTypeTexts)
        if (text == QLatin1String(typeText))
            return type;
    // The message carries the unrecognised text.
    throw LibUtils::RuntimeError(L"Failed to import the partition type " + text.toStdWString());
}

void writeProtocolMap(QDataStream& stream, const ProtocolMap& protocols)
{
    writeMapDescending(stream, protocols, [](QDataStream& out, qint64 key, const std::unique_ptr<LibZavCore::Protocol>& protocol) {
        // Each entry is its key followed by a full protocol record.
        writeInt64(out, key);
        // A null protocol pointer is written as a default-constructed Protocol, so the entry still
        // has the record the reader expects.
        writeProtocol(out, protocol ? *protocol : LibZavCore::Protocol());
    });
}

ProtocolMap readProtocolMap(QDataStream& stream, unsigned long long formatVersion)
{
    ProtocolMap protocols;
    if (formatVersion < firstFormatVersionWithProtocols)
        return protocols;
    // Key, three program flags, the partition type, the tag flag and the name.
    constexpr std::uint64_t minEntryBytes = 8 + 3 + 4 + 1 + 4;
    return readMap<qint64, std::unique_ptr<LibZavCore::Protocol>>(stream, minEntryBytes, L"the protocol count", [](QDataStream& in) {
        const qint64 key = readInt64(in, L"a protocol key");
        auto protocol = LibZavCore::Protocol::create();
        // The protocol is filled through the pointer before it is moved into the returned pair.
        readProtocol(in, *protocol);
        return std::pair{key, std::move(protocol)};
    });
}

} // namespace Korvan::LibLumetQt::IO
