/*
 * Checks that WidgetImageRenderer, mixed into a widget, renders the widget into an ARGB32 image of
 * the widget's size. Pixels the widget paints keep their colour, and pixels it leaves alone stay
 * fully transparent. A widget with zero width yields a null image.
 */
#include "guitools/visualization/widgetimagerenderer.h"

#include "guisupport/widgetapplication.h"

#include <gtest/gtest.h>

#include <QPainter>

namespace Korvan::LumetGui::Tarnwell::Visualization {
namespace {

// Paints a red square in its upper left corner and nothing else.
class CornerWidget : public QWidget, public WidgetImageRenderer<CornerWidget>
{
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, 10, 10), Qt::red);
    }
};

TEST(WidgetImageRenderer, WhatTheWidgetDoesNotPaintStaysTransparent)
{
    // A widget can only be created once an application object exists, so each test makes sure one
    // is running first.
    TestSupport::ensureWidgetApplication();
    CornerWidget widget;
    widget.resize(40, 30);
    const auto image = widget.renderImage();
    EXPECT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::red));
    // Point (20, 20) lies outside the 10 by 10 red square, so nothing was painted there.
    EXPECT_EQ(image.pixelColor(20, 20).alpha(), 0);
}

TEST(WidgetImageRenderer, WidgetWithoutAreaGivesANullImage)
{
    TestSupport::ensureWidgetApplication();
    CornerWidget widget;
    widget.resize(0, 10);
    EXPECT_TRUE(widget.renderImage().isNull());
}

} // namespace
} // namespace Korvan::LumetGui::Tarnwell::Visualization
