#pragma once

#include "liblumetqt/model/index.h"
#include "liblumetqt/model/poolingindex.h"

#include <variant>

namespace Korvan::LibLumetQt::ExperimentMvc {

// A row of the experiment tables: a chamber or a pooling.
using RowId = std::variant<LibLumet::Index, PoolingIndex>;

} // namespace Korvan::LibLumetQt::ExperimentMvc
