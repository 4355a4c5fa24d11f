/*
 * Converts chamber JSON values into flags, statuses and quality-flag records. The two enums go
 * through Json::readEnum with a fixed table of names. A quality flag reads its three required
 * fields in turn and stops at the first one that fails, passing that message on unchanged.
 */
#include "libzavcore/chamberflags.h"

#include "libzavcore/jsonfieldreading.h"

namespace Korvan::LibZavCore::IO {

std::expected<Flag, std::wstring> readFlag(const nlohmann::json& value)
{
    return Json::readEnum<Flag>(value, {{"Green", Flag::Green}, {"Yellow", Flag::Yellow}, {"Red", Flag::Red}});
}

// The table maps the archive's names to the enum values.
std::expected<ChamberStatus, std::wstring> readChamberStatus(const nlohmann::json& value)
{
    return Json::readEnum<ChamberStatus>(value, {{"WaitingForScan", ChamberStatus::WaitingForScan},
                                                 {"Error", ChamberStatus::Error},
                                                 {"Scanned", ChamberStatus::Scanned},
                                                 {"Analyzed", ChamberStatus::Analyzed}});
}

std::expected<FlagItem, std::wstring> readQualityFlag(const nlohmann::json& value)
{
    // The fields are read in order, so when several are wrong, only the error for "name" is
    // reported.
    auto name = Json::readRequiredField(value, "name", JsonGetters::getWString);
    if (!name)
        return std::unexpected(std::move(name.error()));
    auto text = Json::readRequiredField(value, "value", JsonGetters::getWString);
    if (!text)
        return std::unexpected(std::move(text.error()));
    // The "color" field goes through readFlag, so it accepts the same names as a standalone flag.
    auto color = Json::readRequiredField(value, "color", readFlag);
    if (!color)
        return std::unexpected(std::move(color.error()));
    return FlagItem{std::move(*name), std::move(*text), *color};
}

} // namespace Korvan::LibZavCore::IO
