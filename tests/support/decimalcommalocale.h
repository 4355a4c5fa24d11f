#pragma once

#include <QLocale>

#include <optional>
#include <string>

namespace Korvan::TestSupport {

// Puts the process for one test where a Qt application runs for a user with a decimal comma: the
// C library's locale (which Qt sets from the environment) and Qt's default locale, the one that
// widgets show and read numbers in. Both are put back afterwards.
class DecimalCommaLocale
{
public:
    DecimalCommaLocale();
    ~DecimalCommaLocale();
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    // False when the machine has no such locale installed: that is reported already (a skip, or a
    // failure where the run requires the locale), and the test leaves out what needed it.
    bool installed() const { return m_installed; }

private:
    std::string m_previous;
    QLocale m_previousDefault;
    bool m_installed = false;
};

// Runs the check once in the process's own locale and once under a decimal comma; it is told
// which as a text to trace (" in the C locale", " under a decimal comma"). Where no decimal-comma
// locale is installed that is reported, and the second run has Qt's default locale alone.
template <typename Check>
void inEitherLocale(Check&& check)
{
    for (const bool comma : {false, true}) {
        std::optional<DecimalCommaLocale> locale;
        if (comma)
            locale.emplace();
        check(std::string(comma ? " under a decimal comma" : " in the C locale"));
    }
}

} // namespace Korvan::TestSupport
