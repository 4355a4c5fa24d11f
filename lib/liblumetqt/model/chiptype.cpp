/*
 * Converts chip types to and from their stored names; each name chipTypeName writes reads back to
 * the same value.
 */
#include "liblumetqt/model/chiptype.h"

namespace Korvan::LibLumet {

std::wstring chipTypeName(std::optional<ChipType> chipType)
{
    if (!chipType)
        return L"N/A";
    switch (*chipType) {
    case ChipType::Tirso:
        return L"tirso";
    case ChipType::Vasko:
        return L"vasko";
    case ChipType::Lumbra:
        // Lumbra leaves the switch, as does any value outside the enumerators, so both print as
        // "lumbra".
        break;
    }
    return L"lumbra";
}

std::optional<ChipType> chipTypeFromName(const std::wstring& name)
{
    if (name == L"N/A")
        return std::nullopt;
    if (name == L"tirso")
        return ChipType::Tirso;
    // "Pelno" and "pelno" are read but never written.
    if (name == L"Pelno" || name == L"pelno" || name == L"vasko")
        return ChipType::Vasko;
    return ChipType::Lumbra;
}

} // namespace Korvan::LibLumet
