/*
 * Drives an ImageLabel, a view that holds one pixmap per channel number, through its per-channel
 * contrast and brightness steps, auto stretch, wheel and pinch zoom, tooltip text and scale bar.
 * Each test fills the label through setChannelImages. The label then shows a channel, reports that
 * channel's contrast state and histogram by signal, and keeps each channel's state across new
 * image sets. Results are read from the shown pixmap's pixels and from the view transform.
 */
#include "liblumetgui/image/imagelabel.h"

#include "guisupport/widgetapplication.h"

#include <QSignalSpy>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace Korvan::LibLumetGui {
namespace {

QPixmap greyPixmap(int grey, int width = 40, int height = 30)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A left half darker than the right, so that a stretch changes something.
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            // The left half has the given grey and the right half is 100 brighter, capped at 255.
            // A 40-pixel-wide pixmap therefore has 20 columns of each.
            const int g = x < width / 2 ? grey : std::min(255, grey + 100);
            image.setPixel(x, y, qRgb(g, g, g));
        }
    return QPixmap::fromImage(image);
}

int shownGrey(const ImageLabel& label, int x, int y)
{
    // Reads the blue channel of the pixmap the label currently shows, which equals the grey level.
    return qBlue(label.shownPixmap().toImage().pixel(x, y));
}

class ImageLabelTest : public ::testing::Test
{
protected:
    void SetUp() override { label.resize(400, 300); }

    void wheel(int delta)
    {
        // The wheel event goes to the viewport, at the middle of the 400 by 300 label. An angle
        // delta of 120 is one notch.
        const QPointF at(200, 150);
        QWheelEvent event(at, label.mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(label.viewport(), &event);
    }

    // The view transform's horizontal scale is the zoom, in screen pixels per image pixel.
    double scale() const { return label.transform().m11(); }

    // Members are built in declaration order, so this comma expression creates the widget
    // application before the label.
    bool applicationReady = (TestSupport::ensureWidgetApplication(), true);
    ImageLabel label;
};

TEST_F(ImageLabelTest, StepsBeforeAnyImageDoNothing)
{
    // With no image, none of the steps changes the values or emits either signal.
    QSignalSpy states(&label, &ImageLabel::contrastStateForCurrentChannel);
    QSignalSpy histograms(&label, &ImageLabel::newHistogram);
    label.moreContrast();
    label.lessBrightness();
    label.autoAdjust();
    label.resetCurrentImage();
    EXPECT_TRUE(label.shownPixmap().isNull());
    EXPECT_EQ(label.currentContrast(), 1.0);
    EXPECT_EQ(label.currentBrightness(), 0.0);
    EXPECT_EQ(states.count(), 0);
    EXPECT_EQ(histograms.count(), 0);
}

TEST_F(ImageLabelTest, ShowingAChannelReportsItsStateAndHistogram)
{
    QSignalSpy states(&label, &ImageLabel::contrastStateForCurrentChannel);
    QSignalSpy histograms(&label, &ImageLabel::newHistogram);
    // The lowest channel, 0, is shown first. Half its pixels are at level 40, so bin 40 holds 0.5.
    label.setChannelImages({{0, greyPixmap(40)}, {2, greyPixmap(60)}});
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.front().front().value<ImageContrastState>(), ImageContrastState::Raw);
    ASSERT_EQ(histograms.count(), 1);
    const auto histogram = histograms.front().front().value<Histogram>();
    EXPECT_FLOAT_EQ(histogram[40], 0.5F);
    EXPECT_EQ(shownGrey(label, 0, 0), 40);
}

TEST_F(ImageLabelTest, StepsWorkFromTheRawImage)
{
    label.setChannelImages({{0, greyPixmap(50)}});
    // Two steps up and one down leave a factor of 1.6. The raw level 50 shows as 80, and one
    // brightness step adds 10 to give 90.
    label.moreContrast();
    label.moreContrast();
    label.lessContrast();
    EXPECT_NEAR(label.currentContrast(), 1.6, 1e-12);
    EXPECT_EQ(label.contrastState(0), ImageContrastState::Custom);
    EXPECT_EQ(shownGrey(label, 0, 0), 80);
    label.moreBrightness();
    EXPECT_EQ(label.currentBrightness(), 10.0);
    EXPECT_EQ(shownGrey(label, 0, 0), 90);
    EXPECT_FALSE(label.isImageOriginal());
    label.resetCurrentImage();
    EXPECT_TRUE(label.isImageOriginal());
    EXPECT_EQ(label.contrastState(0), ImageContrastState::Raw);
    EXPECT_EQ(shownGrey(label, 0, 0), 50);
}

TEST_F(ImageLabelTest, AutoStoresTheStretchAsFactorAndOffset)
{
    label.setChannelImages({{0, greyPixmap(50)}});
    // The pixmap holds only the levels 50 and 150, so the stretch maps 50 to 0 and 150 to 255.
    // Contrast is 255 / 100 = 2.55 and the offset is -2.55 * 50.
    label.autoAdjust();
    EXPECT_EQ(label.contrastState(0), ImageContrastState::Auto);
    EXPECT_DOUBLE_EQ(label.currentContrast(), 2.55);
    EXPECT_DOUBLE_EQ(label.currentBrightness(), -2.55 * 50);
    EXPECT_EQ(shownGrey(label, 0, 0), 0);
    EXPECT_EQ(shownGrey(label, 39, 0), 255);
}

TEST_F(ImageLabelTest, CustomChannelKeepsItsValuesOnANewChamber)
{
    label.setChannelImages({{0, greyPixmap(50)}, {2, greyPixmap(50)}});
    label.displayChannelPixmap(2);
    label.moreContrast();
    QSignalSpy states(&label, &ImageLabel::contrastStateForCurrentChannel);
    // The shown channel 2 stays current and keeps its Custom factor, so the new level 100 shows as
    // 160. Only one state signal is sent, and the new channel 4 starts Raw.
    label.setChannelImages({{0, greyPixmap(100)}, {2, greyPixmap(100)}, {4, greyPixmap(100)}});
    EXPECT_EQ(label.currentChannel(), 2u);
    EXPECT_EQ(label.contrastState(2), ImageContrastState::Custom);
    EXPECT_DOUBLE_EQ(label.currentContrast(), 1.6);
    EXPECT_EQ(shownGrey(label, 0, 0), 160);
    ASSERT_EQ(states.count(), 1);
    EXPECT_EQ(states.front().front().value<ImageContrastState>(), ImageContrastState::Custom);
    EXPECT_EQ(label.contrastState(4), ImageContrastState::Raw);
}

TEST_F(ImageLabelTest, MissingCurrentChannelFallsBackToTheLowest)
{
    label.setChannelImages({{3, greyPixmap(50)}, {5, greyPixmap(60)}});
    label.displayChannelPixmap(5);
    // Channel 5 is absent from the new set, so the label falls back to the lowest channel number,
    // 1.
    label.setChannelImages({{1, greyPixmap(70)}, {2, greyPixmap(80)}});
    EXPECT_EQ(label.currentChannel(), 1u);
    EXPECT_EQ(shownGrey(label, 0, 0), 70);
}

TEST_F(ImageLabelTest, FrozenLabelKeepsItsPicture)
{
    // While the reset to fit is disabled, new images are stored but not shown. Only after enabling
    // it and displaying a channel does the picture appear.
    label.disableResetZoomToFit();
    label.setChannelImages({{0, greyPixmap(50)}});
    EXPECT_TRUE(label.shownPixmap().isNull());
    label.enableResetZoomToFit();
    label.displayChannelPixmap(0);
    EXPECT_EQ(shownGrey(label, 0, 0), 50);
}

TEST_F(ImageLabelTest, WheelZoomsByRootTwoUpToEightyPixelsPerPixel)
{
    label.show();
    label.setChannelImages({{0, greyPixmap(50)}});
    label.fitToView();
    const double fitted = scale();
    // One notch multiplies the scale by the square root of two. Forty more notches reach the cap,
    // which stays at or below 80 with no room for another notch.
    wheel(120);
    EXPECT_NEAR(scale(), fitted * std::sqrt(2.0), 1e-9);
    for (int i = 0; i < 40; ++i)
        wheel(120);
    EXPECT_LE(scale(), 80.0);
    EXPECT_GT(scale() * std::sqrt(2.0), 80.0);
    // Zooming out below the fitted view snaps back to it.
    for (int i = 0; i < 60; ++i)
        wheel(-120);
    EXPECT_NEAR(scale(), fitted, 1e-9);
}

TEST_F(ImageLabelTest, TooltipGivesTheFluorescence)
{
    label.setChannelImages({{0, greyPixmap(10)}});
    // The tooltip gives the text for the raw pixel even after auto adjust, with a suffix saying
    // so. Points left of the image, or past its 40-pixel width, give empty text.
    EXPECT_EQ(label.pixelValueText(QPointF(1, 1)), "2550 RFU");
    label.autoAdjust();
    EXPECT_EQ(label.pixelValueText(QPointF(1, 1)), "2550 RFU without custom contrast.");
    EXPECT_TRUE(label.pixelValueText(QPointF(-5, 1)).isEmpty());
    EXPECT_TRUE(label.pixelValueText(QPointF(400, 1)).isEmpty());
}

TEST_F(ImageLabelTest, ScaleBarInMicrometresOrMillimetres)
{
    label.setChannelImages({{0, greyPixmap(10)}});
    // At scale 0.25, 80 screen pixels cover 320 image pixels, or 2144 um, which is shown as 2.1
    // mm. At 0.536 they cover about 149.25 pixels, which gives exactly 1000 um and stays in um.
    label.setTransform(QTransform::fromScale(1.0, 1.0));
    // 80 pixels at 6.7 um each.
    EXPECT_EQ(label.scaleBarText(80), "536 um");
    label.setTransform(QTransform::fromScale(0.25, 0.25));
    EXPECT_EQ(label.scaleBarText(80), "2.1 mm");
    label.setTransform(QTransform::fromScale(0.536, 0.536));
    EXPECT_EQ(label.scaleBarText(80), "1000 um");
}

TEST_F(ImageLabelTest, PinchFromCoincidentPointsIsIgnored)
{
    // Whether touch reaches the label is the embedding widget's choice.
    label.viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    label.setChannelImages({{0, greyPixmap(10)}});
    const QTransform before = label.transform();
    QTouchEvent::TouchPoint first(0);
    QTouchEvent::TouchPoint second(1);
    // Both touch points start at the same spot, so the update that spreads them apart leaves the
    // transform as it was.
    first.setStartPos(QPointF(50, 50));
    second.setStartPos(QPointF(50, 50));
    first.setPos(QPointF(50, 50));
    second.setPos(QPointF(50, 50));
    QTouchEvent begin(QEvent::TouchBegin, nullptr, Qt::NoModifier, Qt::TouchPointPressed, {first, second});
    QCoreApplication::sendEvent(label.viewport(), &begin);
    first.setPos(QPointF(40, 40));
    second.setPos(QPointF(80, 80));
    QTouchEvent event(QEvent::TouchUpdate, nullptr, Qt::NoModifier, Qt::TouchPointMoved, {first, second});
    QCoreApplication::sendEvent(label.viewport(), &event);
    EXPECT_EQ(label.transform(), before);

    // Now the start points are 10 apart and the current points 20 apart, so the pinch zooms by
    // 20/10 = 2.
    second.setStartPos(QPointF(60, 50));
    second.setPos(QPointF(70, 50));
    first.setPos(QPointF(50, 50));
    QTouchEvent pinch(QEvent::TouchUpdate, nullptr, Qt::NoModifier, Qt::TouchPointMoved, {first, second});
    QCoreApplication::sendEvent(label.viewport(), &pinch);
    EXPECT_DOUBLE_EQ(label.transform().m11(), 2.0);
}

} // namespace
} // namespace Korvan::LibLumetGui
