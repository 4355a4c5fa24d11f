#pragma once

#include <cstdint>
#include <string>

namespace Korvan::LibElectronicRecords {

// The electronic signature of an experiment: the signer's user name, when (milliseconds since
// 1970-01-01 UTC) and the meaning the signer gave.
struct Signature
{
    std::wstring name;
    std::int64_t date = 0;
    std::wstring purpose;

    bool operator==(const Signature&) const = default;
};

} // namespace Korvan::LibElectronicRecords
