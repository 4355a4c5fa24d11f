/*
 * Checks font-family selection. fontFamiliesUsed lists the families needed to draw a text when a
 * given family is requested. chooseFontFamily keeps the requested family when it alone covers the
 * text, including empty text. Otherwise it picks a family whose name contains "CJK" and that draws
 * mixed Latin and Chinese text on its own.
 */
#include "liblumetqt/display/fontfamilies.h"

#include "support/datasetfixtures.h"

#include <QFontDatabase>

#include <gtest/gtest.h>

namespace L = Korvan::LibLumetQt;
using Korvan::TestSupport::ensureGuiApplication;

TEST(FontFamilyChoice, KeepsAFamilyThatRendersTheWholeText)
{
    ensureGuiApplication();
    // The test stops here if the font is missing, since every expectation below depends on it.
    ASSERT_TRUE(QFontDatabase().families().contains(QStringLiteral("DejaVu Sans")));
    EXPECT_EQ(L::fontFamiliesUsed(QStringLiteral("Audit trail"), QStringLiteral("DejaVu Sans")),
              QStringList{QStringLiteral("DejaVu Sans")});
    EXPECT_EQ(L::chooseFontFamily(L"Audit trail", L"DejaVu Sans"), L"DejaVu Sans");
    EXPECT_TRUE(L::fontFamiliesUsed(QString(), QStringLiteral("DejaVu Sans")).isEmpty());
    EXPECT_EQ(L::chooseFontFamily(L"", L"DejaVu Sans"), L"DejaVu Sans");
}

TEST(FontFamilyChoice, MixedLatinAndChineseTakesAFamilyThatRendersBoth)
{
    ensureGuiApplication();
    const std::wstring text = L"Sample \u6837\u54c1 A1";
    // Precondition: the requested family alone cannot draw this text, so the choice has to change.
    ASSERT_GT(L::fontFamiliesUsed(QString::fromStdWString(text), QStringLiteral("DejaVu Sans")).size(), 1);

    const std::wstring chosen = L::chooseFontFamily(text, L"DejaVu Sans");
    EXPECT_NE(chosen, L"DejaVu Sans");
    EXPECT_NE(chosen.find(L"CJK"), std::wstring::npos) << std::string(chosen.begin(), chosen.end());
    EXPECT_EQ(L::fontFamiliesUsed(QString::fromStdWString(text), QString::fromStdWString(chosen)).size(), 1);
}
