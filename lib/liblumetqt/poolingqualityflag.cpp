/*
 * Folds the chambers of one pooling into one quality flag: starting from an empty text, each
 * chamber's flag is converted to UTF-8 and combined with the worst flag so far by worstQcFlag, and
 * the result is converted back to wide text.
 */
#include "liblumetqt/poolingqualityflag.h"

#include "liblumetqt/datamodelconstants.h"
#include "libutils/textconversion.h"

#include <gsl/assert>

namespace Korvan::LibLumetQt {

std::wstring poolingQualityFlag(const PoolingManager<LibLumet::Index>& poolings, std::size_t pooling,
                                std::span<const Data::Chamber> chambers)
{
    Expects(pooling < poolings.poolings().size());
    std::string worst;
    for (const LibLumet::Index chamber : poolings.poolings()[pooling]) {
        Expects(chamber.position < chambers.size());
        worst = worstQcFlag(worst, LibUtils::toUtf8Lossy(chambers[chamber.position].qualityFlag()));
    }
    return LibUtils::fromUtf8(worst);
}

} // namespace Korvan::LibLumetQt
