#pragma once

#include "liblumetgui/image/imagecontrast.h"

#include <QGraphicsView>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <cstddef>
#include <map>

class QGraphicsPixmapItem;
class QGraphicsScene;

namespace Korvan::LibLumetGui {

// How a channel's image is shown: unchanged, stretched automatically, or with the user's own
// contrast factor and brightness offset.
enum class ImageContrastState : int
{
    Raw = 0,
    Auto = 1,
    Custom = 2,
};

// The grey image of one chamber in one channel at a time, with per-channel contrast, pan, wheel
// and pinch zoom, a scale bar in micrometres and the fluorescence of the pixel under the mouse.
// While the zoom-to-fit flag is cleared the picture on screen does not change (the per-channel
// values still do), so that an embedding panel can wait for its first real size.
class ImageLabel : public QGraphicsView
{
    Q_OBJECT
    Q_PROPERTY(double currentBrightness READ currentBrightness)
    Q_PROPERTY(double currentContrast READ currentContrast)
    Q_PROPERTY(bool isImageOriginal READ isImageOriginal)

public:
    using ChannelPixmaps = std::map<std::size_t, QPixmap>;

    explicit ImageLabel(QWidget* parent = nullptr);
    ~ImageLabel() override;

    // Replaces the images of every channel; contrast choices of channels seen before are kept.
    void setChannelImages(const ChannelPixmaps& images);
    void fitToView();

    // 1 and 0 for a channel without values yet.
    double currentBrightness() const;
    double currentContrast() const;
    bool isImageOriginal() const;
    ImageContrastState contrastState(std::size_t channel) const;
    std::size_t currentChannel() const { return m_currentChannel; }
    bool isZoomToFitEnabled() const { return m_zoomToFit; }
    const QImage& displayedImage(std::size_t channel) const;
    // The pixmap on screen.
    QPixmap shownPixmap() const;
    // The span of `length` view pixels in micrometres, as the scale bar labels it.
    QString scaleBarText(int length) const;
    // The tooltip text over the scene point; empty outside the image.
    QString pixelValueText(QPointF scenePoint) const;

signals:
    void contrastStateForCurrentChannel(Korvan::LibLumetGui::ImageContrastState state);
    void newHistogram(Korvan::LibLumetGui::Histogram histogram);

public slots:
    void setPixmap(const QPixmap& pixmap);
    void displayChannelPixmap(std::size_t channel);
    void autoAdjust();
    void moreContrast();
    void lessContrast();
    void moreBrightness();
    void lessBrightness();
    void resetCurrentImage();
    void enableResetZoomToFit();
    void disableResetZoomToFit();

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool hasPixmap() const;
    void updateDisplayedImage(const QImage& image);
    void runAutoStretch();
    // Changes the current channel's factor or offset and recomputes it from the raw image.
    void customStep(double factor, double offset);
    double viewScale() const;
    // Outside the image no tooltip is shown.
    void showPixelToolTip(QPoint viewportPosition, QPoint globalPosition);

    QGraphicsScene* m_scene = nullptr;
    QGraphicsPixmapItem* m_pixmapItem = nullptr;
    std::map<std::size_t, QImage> m_rawImages;
    std::map<std::size_t, QImage> m_displayedImages;
    std::map<std::size_t, ImageContrastState> m_contrastStates;
    std::map<std::size_t, double> m_contrastFactors;
    std::map<std::size_t, double> m_brightnessOffsets;
    std::size_t m_currentChannel = 0;
    double m_pinchScale = 1.0;
    double m_minimumScale = 1.0;
    bool m_zoomToFit = true;
};

} // namespace Korvan::LibLumetGui

Q_DECLARE_METATYPE(Korvan::LibLumetGui::ImageContrastState)
