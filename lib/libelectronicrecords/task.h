#pragma once

#include "libelectronicrecords/error.h"
#include "libutils/expectedtask.h"

namespace Korvan::LibElectronicRecords {

// The asynchronous value-or-error result of the records services.
template <typename T>
using Task = libexpected_task::expected_task<T, Error>;

// A task that already holds its result.
template <typename T>
Task<T> readyTask(Result<T> result)
{
    return libexpected_task::make_ready_expected_task(std::move(result));
}

// The same task without its value: for chains whose answer body means nothing to the caller.
template <typename T>
Task<void> discardValue(const Task<T>& task)
{
    return task.then_map_basic([](const auto&...) {});
}

} // namespace Korvan::LibElectronicRecords
