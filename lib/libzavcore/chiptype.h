#pragma once

#include <cstdint>

namespace Korvan::LibZavCore::IO {

// The chip models the run archive names; written in the archive as "VaskoV2".
enum class ChipType : std::int32_t { VaskoV2 = 0 };

} // namespace Korvan::LibZavCore::IO
