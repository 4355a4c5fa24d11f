#pragma once

#include <cstdint>
#include <string>

namespace Korvan::LibElectronicRecords {

// One audit sentence: when (milliseconds since 1970-01-01 UTC), who, and what.
struct AuditTrailEntry
{
    AuditTrailEntry(std::int64_t entryTimestamp, std::wstring entryUsername, std::wstring entryMessage)
        : timestamp(entryTimestamp)
        , username(std::move(entryUsername))
        , message(std::move(entryMessage))
    {
    }

    std::int64_t timestamp;
    std::wstring username;
    std::wstring message;

    bool operator==(const AuditTrailEntry&) const = default;
};

} // namespace Korvan::LibElectronicRecords
