#pragma once

#include "libzavcore/detectionconfiguration.h"

#include <nlohmann/json_fwd.hpp>

#include <expected>
#include <string>

namespace Korvan::LibZavCore {

// The whole text of a ".zavdetection" entry to its record, or the failure text: the JSON
// parser's message, or a message naming the path of keys down to the failing value.
std::expected<DetectionConfiguration, std::wstring> parseDetectionConfiguration(const std::wstring& text);
std::expected<DetectionConfiguration, std::wstring> readDetectionConfiguration(const nlohmann::json& document);

} // namespace Korvan::LibZavCore
