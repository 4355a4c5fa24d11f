/*
 * Turns a missing locale into a skip, or into a test failure in runs that set
 * KORVAN_REQUIRE_LOCALES to exactly "1".
 */
#include "support/requiredlocales.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace Korvan::TestSupport {

bool localesRequired()
{
    const char* value = std::getenv("KORVAN_REQUIRE_LOCALES");
    return value != nullptr && std::string_view(value) == "1";
}

void reportMissingLocale(const std::string& locale)
{
    if (localesRequired()) {
        ADD_FAILURE() << "the locale " << locale
                      << " cannot be set, and this run requires it (KORVAN_REQUIRE_LOCALES=1); "
                         "scripts/install-deps.sh generates it";
        return;
    }
    // GTEST_SKIP only returns from this helper, so the caller must still return from its test
    // body.
    GTEST_SKIP() << "the locale " << locale << " is not installed here (scripts/install-deps.sh generates it)";
}

} // namespace Korvan::TestSupport
