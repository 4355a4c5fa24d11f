#include "report/reporttexts.h"

#include "liblumetqt/display/displayhelpers.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace Korvan::Tarnwell {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("PdfReport", text);
}

} // namespace

std::wstring formatTimestamp(std::int64_t ticks)
{
    const std::time_t seconds = static_cast<std::time_t>(ticks / 10'000'000);
    // The zone may have changed since the process started (TZ): read it again.
    ::tzset();
    std::tm local{};
    if (!::localtime_r(&seconds, &local))
        throw std::runtime_error("Cannot convert the time to local time");
    char date[64];
    if (std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local) == 0)
        throw std::runtime_error("Cannot write the local time");

    const long offset = local.tm_gmtoff;
    const long magnitude = offset < 0 ? -offset : offset;
    const QString zone = QStringLiteral("%1%2:%3")
                             .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                             .arg(magnitude / 3600, 2, 10, QLatin1Char('0'))
                             .arg(magnitude % 3600 / 60, 2, 10, QLatin1Char('0'));
    return (QString::fromUtf8(date) + zone).toStdWString();
}

std::int64_t currentTicks()
{
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

std::wstring trimTrailingZeros(std::wstring text)
{
    if (text.find(L'.') == std::wstring::npos)
        return text;
    while (!text.empty() && text.back() == L'0')
        text.pop_back();
    if (!text.empty() && text.back() == L'.')
        text.pop_back();
    return text;
}

std::wstring numberText(double x)
{
    return trimTrailingZeros(QString::number(x, 'f', 1).toStdWString());
}

std::wstring percentText(double fraction)
{
    const double percent = LibLumetQt::roundForDisplay(fraction * 100.0);
    return trimTrailingZeros(QString::number(percent, 'g', 5).toStdWString()) + tr(" %").toStdWString();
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
    for (const auto& [name, colour] : flags) {
        if (name == L"Image Sharpness")
            continue;
        lines.emplace_back(tr("Quality flag: %1").arg(QString::fromStdWString(name)).toStdWString(),
                           pdfQualityLevelText(colour));
    }
    return lines;
}

} // namespace Korvan::Tarnwell
