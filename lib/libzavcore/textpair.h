#pragma once

#include "libutils/textpair.h"

namespace Korvan::LibZavCore {

// A side file's name and whole text.
using TextPair = LibUtils::TextPair;

} // namespace Korvan::LibZavCore
