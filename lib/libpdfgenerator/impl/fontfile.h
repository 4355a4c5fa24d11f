#pragma once

#include <optional>
#include <string>

namespace Korvan::LibPdfGenerator::Impl {

// The file of the system font that best answers the family (UTF-8) and style, after the system's
// font aliases are applied (so that "Arial" finds a metric-compatible family where Arial itself
// is not installed). None when the system has no font at all.
std::optional<std::string> fontFile(const std::string& family, bool bold, bool italic);

} // namespace Korvan::LibPdfGenerator::Impl
