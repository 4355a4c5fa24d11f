#pragma once

#include "liblumetqt/index.h"
#include "liblumetqt/poolingindex.h"

#include <variant>

namespace Korvan::LibLumetQt::ExperimentMvc {

// A row of the experiment tables: a chamber or a pooling.
using RowId = std::variant<LibLumet::Index, PoolingIndex>;

} // namespace Korvan::LibLumetQt::ExperimentMvc
