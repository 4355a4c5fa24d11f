/*
 * Maps each chamber position to the first pooling that lists it, then walks the selection once,
 * either growing the last run or starting a new one.
 */
#include "liblumetqt/dataset/selectionremovalruns.h"

#include <gsl/assert>

#include <cstddef>
#include <optional>
#include <unordered_map>

namespace Korvan::LibLumetQt::Data {

std::vector<std::vector<LibLumet::Index>> selectionRemovalRuns(const std::vector<std::vector<LibLumet::Index>>& poolings,
                                                               std::vector<LibLumet::Index> selection)
{
    // Equal positions pass this check, so a chamber selected twice reaches the loop below, which
    // skips it.
    for (std::size_t i = 1; i < selection.size(); ++i)
        Expects(selection[i].position <= selection[i - 1].position);

    // The first pooling that holds each position.
    std::unordered_map<std::size_t, std::size_t> poolingOfPosition;
    for (std::size_t pooling = 0; pooling < poolings.size(); ++pooling) {
        for (const LibLumet::Index chamber : poolings[pooling])
            poolingOfPosition.try_emplace(chamber.position, pooling);
    }
    // A chamber in no pooling yields nullopt, so two unpooled neighbours compare equal and share a
    // run.
    const auto poolingOf = [&](LibLumet::Index chamber) -> std::optional<std::size_t> {
        const auto found = poolingOfPosition.find(chamber.position);
        if (found == poolingOfPosition.end())
            return std::nullopt;
        return found->second;
    };

    std::vector<std::vector<LibLumet::Index>> runs;
    for (const LibLumet::Index chamber : selection) {
        if (!runs.empty()) {
            std::vector<LibLumet::Index>& run = runs.back();
            const LibLumet::Index last = run.back();
            if (chamber == last)
                continue;
            // Example: positions 7, 6, 6, 4 with 7 and 6 in pooling 0 give runs {7, 6} and {4};
            // the second 6 is skipped, and 4 starts a new run because 5 is not 6.
            if (chamber.position + 1 == last.position && poolingOf(chamber) == poolingOf(last)) {
                run.push_back(chamber);
                continue;
            }
        }
        runs.push_back({chamber});
    }
    return runs;
}

} // namespace Korvan::LibLumetQt::Data
