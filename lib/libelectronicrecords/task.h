#pragma once

#include "libelectronicrecords/error.h"

// FIXME(futures): replaced by the futures layer's header once it lands on this branch.
namespace libexpected_task {
template <typename T, typename E>
class expected_task;
}

namespace Korvan::LibElectronicRecords {

// The asynchronous value-or-error result of the records services.
template <typename T>
using Task = libexpected_task::expected_task<T, Error>;

} // namespace Korvan::LibElectronicRecords
