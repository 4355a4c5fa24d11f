#pragma once

#include <QLocale>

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

    // False when the machine has no such locale installed; the test then skips.
    bool installed() const { return m_installed; }

private:
    std::string m_previous;
    QLocale m_previousDefault;
    bool m_installed = false;
};

} // namespace Korvan::TestSupport
