/*
 * Each RegisterShot built at namespace scope appends its named shot to one list, a function-local
 * static, so the list already exists whichever file registers first.
 */
#include "extrashots.h"

#include <utility>

namespace Korvan::Screens {

std::vector<ExtraShot>& extraShots()
{
    static std::vector<ExtraShot> shots;
    return shots;
}

RegisterShot::RegisterShot(QString name, Shot take)
{
    extraShots().push_back({std::move(name), std::move(take)});
}

} // namespace Korvan::Screens
