#pragma once

#include <locale.h>

#include <optional>
#include <string>
#include <string_view>

// Reals as text in files, exports, logs and audit sentences: always the '.' decimal point and no
// digit grouping, whatever the process locale says. A Qt application sets the C locale from the
// environment, after which printf("%f"), std::to_string, std::stod and strtod write and read
// "0,1" under a decimal-comma locale; nothing here goes through them.
namespace Korvan::LibUtils {

// The "%.<decimals>f" form: fixedText(1.0) is "1.000000"; non-finite values as printf writes
// them ("nan", "-nan", "inf", "-inf").
std::string fixedText(double value, int decimals = 6);
std::wstring fixedWideText(double value, int decimals = 6);

// The "%.<significantDigits>g" form: generalText(0.1, 17) is "0.10000000000000001",
// generalText(1234.0, 3) is "1.23e+03".
std::string generalText(double value, int significantDigits);

// The shortest text that reads back as the same double: 0.1 is "0.1", 1e21 is "1e+21".
std::string shortestText(double value);

// The whole text must be one number ("12", "-0.5", "1e-3", "inf", "nan"); blanks around it and a
// leading '+' are allowed. A decimal comma, digit grouping, a hexadecimal number or anything
// after the number give nullopt, so does a value beyond the range of double.
std::optional<double> parseReal(std::string_view text);
std::optional<double> parseReal(std::wstring_view text);

// For a library that prints or reads numbers through the C library and cannot be told otherwise:
// while the scope lives, the C library of this thread (only) takes the '.' decimal point; the
// rest of the thread's locale stays as it was.
class ClassicNumericScope
{
public:
    ClassicNumericScope();
    ~ClassicNumericScope();
    ClassicNumericScope(const ClassicNumericScope&) = delete;
    ClassicNumericScope& operator=(const ClassicNumericScope&) = delete;

private:
    locale_t m_numeric = nullptr;
    locale_t m_previous = nullptr;
};

} // namespace Korvan::LibUtils
