/*
 * Tests a style sheet registry that gives each registered widget the sheet for its kind and, when
 * the window height crosses 950 pixels, swaps every sheet and the width of registered resizable
 * columns; it also checks the layout configuration singleton. The registry is reached through
 * instance(), so widgets and mode carry over from one test to the next. The fixture's TearDown
 * puts back the large mode after each test. Sheets are checked by substring, by their full text,
 * or against the large and small sheets stored for a kind.
 */
#include "guisupport/widgetapplication.h"

#include "liblumetgui/shell/guiconfiguration.h"
#include "liblumetgui/shell/stylesheetregistry.h"

#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <memory>

namespace Korvan::Gui {
namespace {

class StyleSheetRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { TestSupport::ensureWidgetApplication(); }
    // A height of 1000 is at or above the 950 threshold used below, so each following test starts
    // with the large sheets and the 300-pixel column; without this, a test that ends on a short
    // window would leave small sheets for the next one.
    void TearDown() override { registry().onWindowResized(QSize(1200, 1000)); }
    static StyleSheetRegistry& registry() { return StyleSheetRegistry::instance(); }
};

TEST_F(StyleSheetRegistryTest, WindowHeightSwitchesEverySheetAndTheLeftColumnWidth)
{
    QPushButton button;
    QTabBar tabBar;
    QPushButton smallButton;
    QWidget leftColumn;
    registry().registerWidget(&button, StyleSheetRegistry::Button);
    registry().registerWidget(&tabBar, StyleSheetRegistry::TabBar);
    registry().registerWidget(&smallButton, StyleSheetRegistry::SmallButton);
    registry().registerResizableWidget(&leftColumn);
    // Registering applies the sheet for the mode already in force, so no resize is needed before
    // this check.
    EXPECT_TRUE(button.styleSheet().contains(QStringLiteral("font: 16px"))) << "registered with the large sheet";

    struct Case
    {
        int height;
        const char* buttonFont;
        const char* sidePadding;
        const char* topPadding;
        const char* tabFont;
        const char* smallFont;
        int width;
    };
    // The two heights sit on either side of the threshold. 949 gives the small sheets, with a 12px
    // button font, 10/5 px padding and a 200-pixel column. 950 gives the large ones, with 16px,
    // 20/10 px and a 300-pixel column. So the test is height >= 950, and the width of 1200 plays
    // no part.
    for (const Case& row : {Case{949, "font: 12px", "padding-left: 10px", "padding-top: 5px", "font-size:12px",
                                 "font: 9px", 200},
                            Case{950, "font: 16px", "padding-left: 20px", "padding-top: 10px", "font-size:14px",
                                 "font: 11px", 300}}) {
        registry().onWindowResized(QSize(1200, row.height));
        EXPECT_EQ(registry().largeInForce(), row.height >= 950);
        EXPECT_TRUE(button.styleSheet().contains(QLatin1String(row.buttonFont))) << row.height;
        EXPECT_TRUE(button.styleSheet().contains(QLatin1String(row.sidePadding))) << row.height;
        EXPECT_TRUE(button.styleSheet().contains(QLatin1String(row.topPadding))) << row.height;
        EXPECT_TRUE(tabBar.styleSheet().contains(QLatin1String(row.tabFont))) << row.height;
        EXPECT_TRUE(smallButton.styleSheet().contains(QLatin1String(row.smallFont))) << row.height;
        // Both the current and the minimum width must follow the mode, so the column is pinned to
        // the width rather than only given a floor.
        EXPECT_EQ(leftColumn.width(), row.width) << row.height;
        EXPECT_EQ(leftColumn.minimumWidth(), row.width) << row.height;
        // In both modes these accessors return the Button entry's large and small sheets, so they
        // do not depend on the mode in force.
        EXPECT_EQ(registry().buttonStyleSheet(), registry().entry(StyleSheetRegistry::Button).largeSheet);
        EXPECT_EQ(registry().smallButtonStyleSheet(), registry().entry(StyleSheetRegistry::Button).smallSheet);
    }
}

TEST_F(StyleSheetRegistryTest, ButtonSheetIsTheFullLargeText)
{
    // The text is compared whole, so any change of spacing, order or colour in the large button
    // sheet fails here.
    EXPECT_EQ(registry().buttonStyleSheet(),
              QStringLiteral("QPushButton{ font: 16px; padding-left: 20px; padding-right: 20px; padding-bottom: 10px; "
                             "padding-top: 10px; border: 1px solid #E4E4E4;background-color: white ; "
                             "}QPushButton:hover { background-color: #00a651; }QPushButton:disabled { "
                             "background-color: #E4E4E4; border-color:gray}QPushButton:pressed { background-color: "
                             "#E4E4E4; }QPushButton:checked { background-color: #F4F4F4; }"));
    // The Unstyled kind has an empty large sheet.
    EXPECT_TRUE(registry().entry(StyleSheetRegistry::Unstyled).largeSheet.isEmpty());
}

TEST_F(StyleSheetRegistryTest, DestroyedWidgetsAreDroppedAndLiveOnesStyled)
{
    // The registry outlives each test, so only the change from the count it already holds is
    // asserted.
    const int before = registry().registeredWidgetCount(StyleSheetRegistry::SmallButton);
    auto gone = std::make_unique<QPushButton>();
    QPushButton first;
    QPushButton second;
    registry().registerWidget(gone.get(), StyleSheetRegistry::SmallButton);
    registry().registerWidget(&first, StyleSheetRegistry::SmallButton);
    registry().registerWidget(&second, StyleSheetRegistry::SmallButton);
    auto goneColumn = std::make_unique<QWidget>();
    registry().registerResizableWidget(goneColumn.get());
    // Both registered widgets are destroyed before the resize, which then has to leave them out.
    gone.reset();
    goneColumn.reset();

    // 600 is below 950, so the two live buttons must get the SmallButton entry's small sheet.
    registry().onWindowResized(QSize(800, 600));
    // Only the two live buttons are added to the count; the destroyed one is no longer counted
    // after the resize.
    EXPECT_EQ(registry().registeredWidgetCount(StyleSheetRegistry::SmallButton), before + 2);
    EXPECT_EQ(first.styleSheet(), registry().entry(StyleSheetRegistry::SmallButton).smallSheet);
    EXPECT_EQ(second.styleSheet(), registry().entry(StyleSheetRegistry::SmallButton).smallSheet);
}

TEST_F(StyleSheetRegistryTest, UnknownKindGivesAnEmptySheet)
{
    QPushButton button;
    button.setStyleSheet(QStringLiteral("color: red;"));
    // 17 is not one of the kinds used here; registering it replaces the button's existing red
    // sheet with an empty one instead of leaving it in place.
    registry().registerWidget(&button, 17);
    EXPECT_TRUE(button.styleSheet().isEmpty());
    registry().onWindowResized(QSize(800, 600));
    EXPECT_TRUE(button.styleSheet().isEmpty());
}

TEST(GuiConfigurationTest, OneInstanceWithTheLayoutSizes)
{
    // Every call returns the same object.
    EXPECT_EQ(&guiConfig(), &guiConfig());
    EXPECT_EQ(guiConfig().firstColumnWidth, 300);
    EXPECT_EQ(guiConfig().headerHeight, 30);
    EXPECT_FALSE(guiConfig().defaultExportDirectory.has_value());
}

} // namespace
} // namespace Korvan::Gui
