/*
 * Formatting helpers shared by the report's sections. They cover translation in the "PdfReport"
 * context, timestamps from 100-ns ticks since the Unix epoch with the local UTC offset,
 * fixed-point numbers trimmed of trailing zeros, concentrations and percentages with their units,
 * the font family for a text, and quality-flag levels. The number formatters build on one another:
 * formatFixed handles NaN and infinities itself, formats the rest through LibUtils and trims the
 * result with trimTrailingZeros. The unit formatters round the value for display first, then
 * append a translated suffix.
 */
#include "report/reporttexts.h"

#include "liblumetqt/display/displayhelpers.h"
#include "liblumetqt/display/fontfamilies.h"
#include "libutils/numbertext.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>

namespace Korvan::Tarnwell {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("PdfReport", text);
}

} // namespace

std::wstring reportText(const char* text)
{
    return tr(text).toStdWString();
}

std::wstring formatTimestamp(std::int64_t ticks)
{
    // Integer division cuts to whole seconds: 15'000'000 ticks give second 1 (1970-01-01T00:00:01
    // UTC), and the half second left over is dropped.
    const std::time_t seconds = static_cast<std::time_t>(ticks / 10'000'000);
    // The zone may have changed since the process started (TZ): read it again.
    ::tzset();
    std::tm local{};
    // localtime_r fills the caller's struct rather than a shared static one, so concurrent calls
    // do not overwrite each other's result.
    if (!::localtime_r(&seconds, &local))
        throw std::runtime_error("Cannot convert the time to local time");
    char date[64];
    // strftime returns 0 when the text does not fit in the buffer; that is reported as an
    // exception, not returned as an empty date.
    if (std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local) == 0)
        throw std::runtime_error("Cannot write the local time");

    // tm_gmtoff is the offset east of UTC in seconds for that moment, daylight saving included, so
    // a winter date and a summer date in the same zone get different suffixes.
    return QString::fromUtf8(date).toStdWString() + formatUtcOffset(std::chrono::seconds(local.tm_gmtoff));
}

std::int64_t currentTicks()
{
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // A duration with ratio 1/10'000'000 counts 100-ns ticks, and system_clock counts from the
    // Unix epoch, which matches what formatTimestamp expects.
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::wstring trimTrailingZeros(std::wstring text)
{
    // Without this guard an integer such as "100" would lose its zeros and read "1".
    if (text.find(L'.') == std::wstring::npos)
        return text;
    while (!text.empty() && text.back() == L'0')
        text.pop_back();
    // "12.000" becomes "12." after the loop and "12" here, while "12.50" stops at "12.5".
    if (!text.empty() && text.back() == L'.')
        text.pop_back();
    return text;
}

std::wstring formatUtcOffset(std::chrono::microseconds offset)
{
    using namespace std::chrono;
    // Hours and minutes come from the magnitude, so the sign is written only once. For -5 h 30
    // min, hours is 5 and minutes is 330 - 300 = 30, giving "-05:30". Any seconds in the offset
    // are dropped.
    const auto magnitude = offset < microseconds::zero() ? -offset : offset;
    const auto hours = duration_cast<std::chrono::hours>(magnitude).count();
    const auto minutes = duration_cast<std::chrono::minutes>(magnitude).count() - hours * 60;
    return QStringLiteral("%1%2:%3")
        .arg(offset < microseconds::zero() ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .toStdWString();
}

std::wstring formatFixed(double value, int decimals)
{
    // A degenerate result is shown as such, without the sign a NaN may carry.
    if (std::isnan(value))
        return L"nan";
    if (std::isinf(value))
        return value < 0 ? L"-inf" : L"inf";
    std::wstring text = trimTrailingZeros(LibUtils::fixedWideText(value, decimals));
    // A small negative value rounds to "-0.00000", which trimming leaves as "-0".
    if (text == L"-0")
        text = L"0";
    return text;
}

std::wstring formatOptionalConcentration(std::optional<double> concentration)
{
    if (!concentration)
        return {};
    return formatFixed(*concentration, 5) + tr(" cp/\u03bcL").toStdWString();
}

std::wstring formatConcentration(double value)
{
    return formatFixed(LibLumetQt::roundForDisplay(value), 5) + tr(" cp/\u03bcL").toStdWString();
}

std::wstring formatPercent(double fraction)
{
    return formatFixed(LibLumetQt::roundForDisplay(fraction * 100.0), 5) + tr(" %").toStdWString();
}

std::wstring formatSmallPercent(double fraction)
{
    return formatFixed(LibLumetQt::roundSmallForDisplay(fraction * 100.0), 5) + tr(" %").toStdWString();
}

std::wstring fontFamilyForText(const std::wstring& text)
{
    // The system may serve another family under the name Arial; the PDF document finds it by
    // that name again, and the report keeps one name for it.
    static const QString standIn = [] {
        // Computed once, on the first call: the first family the system actually uses to draw "A"
        // when asked for Arial, or "Arial" itself when no family is reported.
        const QStringList used = LibLumetQt::fontFamiliesUsed(QStringLiteral("A"), QStringLiteral("Arial"));
        return used.isEmpty() ? QStringLiteral("Arial") : used.front();
    }();
    const std::wstring family = LibLumetQt::chooseFontFamily(text, L"Arial");
    // A chosen family equal to that substitute is written back as "Arial", so every text the
    // substitute draws names the same family in the document.
    return QString::fromStdWString(family) == standIn ? std::wstring(L"Arial") : family;
}

std::wstring numberText(double x)
{
    // One decimal, then trimmed: 2.46 gives "2.5" and 12.0 gives "12".
    return trimTrailingZeros(QString::number(x, 'f', 1).toStdWString());
}

std::wstring percentText(double fraction)
{
    return formatPercent(fraction);
}

std::wstring pdfQualityLevelText(const std::wstring& colour)
{
    if (colour == L"Green")
        return tr("High").toStdWString();
    if (colour == L"Yellow")
        return tr("Medium").toStdWString();
    if (colour == L"Red")
        return tr("Low").toStdWString();
    return tr("error").toStdWString();
}

std::vector<std::pair<std::wstring, std::wstring>> qualityFlagLines(const std::map<std::wstring, std::wstring>& flags)
{
    std::vector<std::pair<std::wstring, std::wstring>> lines;
    // std::map iterates in key order, so the lines come out sorted by flag name.
    for (const auto& [name, colour] : flags) {
        if (name == L"Image Sharpness")
            continue;
        lines.emplace_back(tr("Quality flag: %1").arg(QString::fromStdWString(name)).toStdWString(),
                           pdfQualityLevelText(colour));
    }
    return lines;
}

} // namespace Korvan::Tarnwell
