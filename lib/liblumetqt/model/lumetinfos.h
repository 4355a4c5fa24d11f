#pragma once

#include "liblumetqt/model/chiptype.h"
#include "libutils/korvanversion.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Korvan::LibLumet {

// Under which circumstances the reader acquired a chamber. Every chamber owns a copy; the
// importers fill it and keep the texts exactly as read.
struct LumetInfos
{
    std::wstring experimentId;
    // The reader software's version: generation, major, minor, state.
    LibUtils::KorvanVersion softwareVersion{0, 0, 0, 3};
    std::wstring softwareName;
    std::wstring serialNumber;
    std::wstring scannerResolution;
    std::wstring userName;
    std::wstring timestamp;
    // Absent when unknown (experiment files written before the chip type was kept).
    std::optional<ChipType> chipType;
    std::wstring scannerType;
    std::wstring mixName = L"n.a.";
    std::wstring templateName = L"n.a.";
    bool isOfficialTemplate = false;
    std::wstring kitName = L"n.a.";
    std::wstring chipHolderId;
    std::uint64_t holderPosition = 0;
    std::uint64_t chipPosition = 0;

    friend bool operator==(const LumetInfos&, const LumetInfos&) = default;
};

} // namespace Korvan::LibLumet
