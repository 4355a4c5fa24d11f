/*
 * Finds which font families Qt's fallback actually uses for a text and picks one that covers all
 * of it alone. Each probe lays the text out as a single line and reads the family of each glyph
 * run.
 */
#include "liblumetqt/display/fontfamilies.h"

#include <QFont>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

namespace Korvan::LibLumetQt {

QStringList fontFamiliesUsed(const QString& text, const QString& family)
{
    const QFont font(family);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();

    QStringList families;
    // A family appears once per run, so alternating scripts can list the same family more than
    // once.
    for (const QGlyphRun& run : layout.glyphRuns())
        families << run.rawFont().familyName();
    return families;
}

std::wstring chooseFontFamily(const std::wstring& text, const std::wstring& preferredFamily)
{
    const QString qtText = QString::fromStdWString(text);
    const QString preferred = QString::fromStdWString(preferredFamily);
    QStringList used = fontFamiliesUsed(qtText, preferred);
    // This may be a fallback family, when the preferred one renders none of the text.
    if (used.size() == 1)
        return used.front().toStdWString();
    used.removeAll(preferred);
    for (const QString& candidate : used) {
        const QStringList alone = fontFamiliesUsed(qtText, candidate);
        if (alone.size() == 1)
            return alone.front().toStdWString();
    }
    // Also reached for empty text, which produces no glyph runs.
    return preferredFamily;
}

} // namespace Korvan::LibLumetQt
