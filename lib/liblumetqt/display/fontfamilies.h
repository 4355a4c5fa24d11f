#pragma once

#include <QString>
#include <QStringList>

#include <string>

// Choosing one font family for a text that the preferred family may not render whole (Chinese
// user texts in a Latin report font). Needs a QGuiApplication, since the fonts come from the
// platform's font database.
namespace Korvan::LibLumetQt {

// The family of every glyph run of the text laid out in the family, in run order.
QStringList fontFamiliesUsed(const QString& text, const QString& family);

// A family that renders the whole text by itself: the preferred one when it does, else the first
// fallback family that does, else the preferred one.
std::wstring chooseFontFamily(const std::wstring& text, const std::wstring& preferredFamily);

} // namespace Korvan::LibLumetQt
