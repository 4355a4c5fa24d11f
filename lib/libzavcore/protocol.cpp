/*
 * Implements the partition-type text conversions and the Protocol members that are not inline: the
 * factories, cloning and the range-checked partition type.
 */
#include "libzavcore/protocol.h"

namespace Korvan::LibZavCore {

PartitionType partitionTypeFromText(const std::string& text)
{
    if (text == "Over500mAltitudes")
        return PartitionType::Over500mAltitudes;
    if (text == "AdditionCycles")
        return PartitionType::AdditionCycles;
    // Any other text, the empty one included, maps to LowAltitudes.
    return PartitionType::LowAltitudes;
}

std::wstring partitionTypeToText(PartitionType type)
{
    switch (type) {
    case PartitionType::Over500mAltitudes:
        return L"Over500mAltitudes";
    case PartitionType::AdditionCycles:
        return L"AdditionCycles";
    case PartitionType::LowAltitudes:
        // This falls out of the switch, so a value outside the enum also writes "LowAltitudes".
        break;
    }
    return L"LowAltitudes";
}

std::unique_ptr<Protocol> Protocol::create()
{
    return std::make_unique<Protocol>();
}

std::unique_ptr<Protocol> Protocol::create(Protocol&& protocol)
{
    return std::make_unique<Protocol>(std::move(protocol));
}

std::unique_ptr<Protocol> Protocol::clone() const
{
    // Copy-constructs, so the clone holds its own copies of the programs.
    return std::make_unique<Protocol>(*this);
}

PartitionType Protocol::altitudeProfile() const
{
    switch (m_partitionType) {
    case PartitionType::Over500mAltitudes:
    case PartitionType::AdditionCycles:
        return m_partitionType;
    default:
        return PartitionType::LowAltitudes;
    }
}

void Protocol::setPartitionType(PartitionType type)
{
    const auto value = static_cast<std::int32_t>(type);
    // Only 0, 1 and 2 are enum values. For example, setAltitudeProfile(5) arrives here as 5 and
    // leaves the type unchanged.
    if (value >= 0 && value <= 2)
        m_partitionType = type;
}

} // namespace Korvan::LibZavCore
