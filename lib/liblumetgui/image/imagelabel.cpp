/*
 * Shows one channel of a set of grey images at a time in a graphics view. Each channel has its own
 * contrast and brightness, and the view offers wheel and pinch zoom, a pixel-value tooltip and a
 * scale bar. setChannelImages stores each channel's raw image and keeps the settings of channels
 * seen before. displayChannelPixmap then shows the current channel according to its state: raw,
 * auto-stretched or custom. Images change only while m_zoomToFit is set, and the scale found when
 * fitting sets how far the wheel can zoom out.
 */
#include "liblumetgui/image/imagelabel.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/widgets/scalebar.h"

#include <gsl/gsl>

#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

namespace Korvan::LibLumetGui {

namespace {

// Each contrast step multiplies the factor by 1.6 or divides it by 1.6; after two steps up the
// factor is 2.56.
constexpr double contrastStep = 1.6;
// Each brightness step adds 10 grey levels to the offset or takes 10 away.
constexpr double brightnessStep = 10.0;
// Beyond this one image pixel would cover more than 80 view pixels.
constexpr double maximumScale = 80.0;
// Micrometres of sample per image pixel, which turns a length in the view into the scale bar's
// text.
constexpr double micrometresPerPixel = 6.7;
constexpr int scaleBarLength = 80;

const QString labelStyleSheet = QStringLiteral(
    "QGraphicsView{border: none;}"
    "QScrollBar:vertical{border: none; background: white; padding: 1px; width: 15px;}"
    "QScrollBar:horizontal{border: none; background: white; padding: 1px; height: 15px;}"
    "QScrollBar::handle:vertical, QScrollBar::handle:horizontal{background: #E4E4E4; border-radius: 6px;}"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical, QScrollBar::up-arrow:vertical,"
    " QScrollBar::down-arrow:vertical, QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical{border: none;}"
    "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal, QScrollBar::left-arrow:horizontal,"
    " QScrollBar::right-arrow:horizontal, QScrollBar::add-page:horizontal, QScrollBar::sub-page:horizontal{border: none;}");

// Returns fallback for a channel never set, without inserting an entry the way operator[] would.
template <typename Map, typename Value>
Value valueOr(const Map& map, std::size_t key, Value fallback)
{
    const auto found = map.find(key);
    return found == map.end() ? fallback : found->second;
}

} // namespace

ImageLabel::ImageLabel(QWidget* parent)
    : QGraphicsView(parent)
    , m_scene(new QGraphicsScene(this))
{
    qRegisterMetaType<ImageContrastState>();
    qRegisterMetaType<Histogram>();
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    setScene(m_scene);
    // A single pixmap item is created empty and reused; every display change swaps its pixmap
    // instead of adding items.
    m_pixmapItem = m_scene->addPixmap(QPixmap());
    setStyleSheet(labelStyleSheet);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
}

ImageLabel::~ImageLabel() = default;

bool ImageLabel::hasPixmap() const
{
    return !m_pixmapItem->pixmap().isNull();
}

QPixmap ImageLabel::shownPixmap() const
{
    return m_pixmapItem->pixmap();
}

double ImageLabel::currentBrightness() const
{
    return valueOr(m_brightnessOffsets, m_currentChannel, 0.0);
}

double ImageLabel::currentContrast() const
{
    return valueOr(m_contrastFactors, m_currentChannel, 1.0);
}

bool ImageLabel::isImageOriginal() const
{
    // Exact comparison: a channel counts as original only when its factor is exactly 1 and its
    // offset exactly 0, and channels never set take those defaults.
    return currentBrightness() == 0.0 && currentContrast() == 1.0;
}

ImageContrastState ImageLabel::contrastState(std::size_t channel) const
{
    return valueOr(m_contrastStates, channel, ImageContrastState::Raw);
}

const QImage& ImageLabel::displayedImage(std::size_t channel) const
{
    static const QImage none;
    const auto found = m_displayedImages.find(channel);
    return found == m_displayedImages.end() ? none : found->second;
}

void ImageLabel::setPixmap(const QPixmap& pixmap)
{
    if (m_zoomToFit)
        m_pixmapItem->setPixmap(pixmap);
}

void ImageLabel::enableResetZoomToFit()
{
    m_zoomToFit = true;
}

void ImageLabel::disableResetZoomToFit()
{
    m_zoomToFit = false;
}

void ImageLabel::updateDisplayedImage(const QImage& image)
{
    // Does nothing while updates are disabled or before any images are set; otherwise it records
    // the image as the channel's displayed one and shows it.
    if (!m_zoomToFit || m_rawImages.empty())
        return;
    m_displayedImages[m_currentChannel] = image;
    m_pixmapItem->setPixmap(QPixmap::fromImage(image));
}

void ImageLabel::runAutoStretch()
{
    const auto raw = m_rawImages.find(m_currentChannel);
    if (raw == m_rawImages.end())
        return;
    // Always stretches the raw image, then stores the stretch's factor and offset so that a later
    // custom step continues from them.
    auto stretched = autoStretch(raw->second);
    updateDisplayedImage(stretched.image);
    m_contrastFactors[m_currentChannel] = stretched.contrast;
    m_brightnessOffsets[m_currentChannel] = stretched.brightness;
    m_contrastStates[m_currentChannel] = ImageContrastState::Auto;
}

void ImageLabel::autoAdjust()
{
    if (!hasPixmap())
        return;
    runAutoStretch();
}

void ImageLabel::customStep(double factor, double offset)
{
    if (!hasPixmap())
        return;
    const auto raw = m_rawImages.find(m_currentChannel);
    if (raw == m_rawImages.end())
        return;
    m_contrastStates[m_currentChannel] = ImageContrastState::Custom;
    // Reads the stored values before overwriting them: moreContrast then moreBrightness gives
    // factor 1.6 and offset 10, so each value v becomes 1.6 × v + 10.
    const double contrast = currentContrast() * factor;
    const double brightness = currentBrightness() + offset;
    m_contrastFactors[m_currentChannel] = contrast;
    m_brightnessOffsets[m_currentChannel] = brightness;
    // Always from the raw image, so that repeated steps lose nothing to rounding.
    updateDisplayedImage(applyContrastBrightness(raw->second, contrast, brightness));
}

void ImageLabel::moreContrast()
{
    customStep(contrastStep, 0.0);
}

void ImageLabel::lessContrast()
{
    customStep(1.0 / contrastStep, 0.0);
}

void ImageLabel::moreBrightness()
{
    customStep(1.0, brightnessStep);
}

void ImageLabel::lessBrightness()
{
    customStep(1.0, -brightnessStep);
}

void ImageLabel::resetCurrentImage()
{
    if (!hasPixmap())
        return;
    const auto raw = m_rawImages.find(m_currentChannel);
    if (raw == m_rawImages.end())
        return;
    updateDisplayedImage(raw->second);
    m_contrastFactors[m_currentChannel] = 1.0;
    m_brightnessOffsets[m_currentChannel] = 0.0;
    m_contrastStates[m_currentChannel] = ImageContrastState::Raw;
}

void ImageLabel::displayChannelPixmap(std::size_t channel)
{
    // While updates are disabled the switch is skipped entirely, and m_currentChannel stays as it
    // was.
    if (m_rawImages.empty() || !m_zoomToFit)
        return;
    m_currentChannel = channel;
    // Taken before the pixmap changes, so that only a view that showed nothing is fitted to the
    // new image.
    const bool wasEmpty = !hasPixmap();
    const auto raw = m_rawImages.find(channel);
    const QImage rawImage = raw == m_rawImages.end() ? QImage() : raw->second;
    // try_emplace records Raw for a channel seen for the first time and otherwise reads its stored
    // state.
    const auto state = m_contrastStates.try_emplace(channel, ImageContrastState::Raw).first->second;
    switch (state) {
    case ImageContrastState::Raw:
        m_pixmapItem->setPixmap(QPixmap::fromImage(rawImage));
        break;
    case ImageContrastState::Auto:
        // The raw image is shown first so that the check below tells whether this channel has an
        // image at all; runAutoStretch then replaces it with the stretched one.
        m_pixmapItem->setPixmap(QPixmap::fromImage(rawImage));
        if (hasPixmap())
            runAutoStretch();
        break;
    case ImageContrastState::Custom:
        updateDisplayedImage(applyContrastBrightness(rawImage, currentContrast(), currentBrightness()));
        break;
    }
    emit contrastStateForCurrentChannel(state);
    if (wasEmpty) {
        fitToView();
        m_pinchScale = 1.0;
    }
    // The histogram is always taken from the raw image, whatever contrast is on screen.
    emit newHistogram(normalizedHistogram(rawImage));
}

void ImageLabel::setChannelImages(const ChannelPixmaps& images)
{
    // Raw and displayed images are replaced, but the factors, offsets and states of each channel
    // are kept, so a channel keeps its adjustment across image sets.
    m_rawImages.clear();
    m_displayedImages.clear();
    m_pinchScale = 1.0;
    if (images.empty())
        return;
    for (const auto& [channel, pixmap] : images) {
        m_rawImages[channel] = pixmap.toImage();
        // Only channels with no stored factor get the defaults; channels already known keep
        // theirs.
        if (m_contrastFactors.find(channel) == m_contrastFactors.end()) {
            m_contrastFactors[channel] = 1.0;
            m_brightnessOffsets[channel] = 0.0;
            m_contrastStates[channel] = ImageContrastState::Raw;
        }
    }
    // If the current channel is not in the new set, the first channel in the map's order becomes
    // current.
    if (m_rawImages.find(m_currentChannel) == m_rawImages.end())
        m_currentChannel = m_rawImages.begin()->first;
    m_displayedImages = m_rawImages;
    if (!isImageOriginal())
        m_displayedImages[m_currentChannel] =
            applyContrastBrightness(m_rawImages[m_currentChannel], currentContrast(), currentBrightness());
    displayChannelPixmap(m_currentChannel);
}

void ImageLabel::fitToView()
{
    if (!m_zoomToFit)
        return;
    fitInView(m_pixmapItem->boundingRect(), Qt::KeepAspectRatio);
    // After the fit, the minimum scale is the number of view pixels per scene unit at the
    // bottom-right corner: a scene 1000 units high whose corner maps to view y 500 gives 0.5.
    if (hasPixmap()) {
        const QPointF corner = sceneRect().bottomRight();
        const auto sceneY = std::round(corner.y());
        if (sceneY > 0.0)
            m_minimumScale = static_cast<double>(mapFromScene(corner).y()) / sceneY;
    }
    m_pinchScale = 1.0;
}

double ImageLabel::viewScale() const
{
    return transform().mapRect(QRectF(0.0, 0.0, 1.0, 1.0)).width();
}

QString ImageLabel::scaleBarText(int length) const
{
    // The scene width covered by length view pixels, times micrometres per pixel. If 80 view
    // pixels cover 40 scene pixels, d is 268 and the text is "268 um". Above 1000 the text
    // switches to mm with two significant digits.
    const double d = (mapToScene(QPoint(length, 0)).x() - mapToScene(QPoint(0, 0)).x()) * micrometresPerPixel;
    if (d > 1000.0)
        return QString::number(d / 1000.0, 'g', 2) + QStringLiteral(" mm");
    return QString::number(std::round(d), 'g', 6) + QStringLiteral(" um");
}

QString ImageLabel::pixelValueText(QPointF scenePoint) const
{
    const auto raw = m_rawImages.find(m_currentChannel);
    if (raw == m_rawImages.end())
        return {};
    // Rounds the scene point to the nearest pixel; a point outside the image gives no text.
    const QPoint pixel(static_cast<int>(std::lround(scenePoint.x())), static_cast<int>(std::lround(scenePoint.y())));
    if (!raw->second.valid(pixel))
        return {};
    const int grey = qGray(raw->second.pixel(pixel));
    QString text = tr("%1 RFU").arg(grey * 255);
    if (contrastState(m_currentChannel) != ImageContrastState::Raw)
        text += tr(" without custom contrast.");
    return text;
}

void ImageLabel::showPixelToolTip(QPoint viewportPosition, QPoint globalPosition)
{
    guardedCall(this, [&] {
        const QString text = pixelValueText(mapToScene(viewportPosition));
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(globalPosition, text, this);
    });
}

bool ImageLabel::event(QEvent* event)
{
    // A tooltip that reaches the view itself is mapped into viewport coordinates and handled like
    // one from the viewport; returning true stops the default tooltip handling.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        showPixelToolTip(viewport()->mapFrom(this, help->pos()), help->globalPos());
        return true;
    }
    return QGraphicsView::event(event);
}

bool ImageLabel::viewportEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        showPixelToolTip(help->pos(), help->globalPos());
        return true;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        guardedCall(this, [&] {
            const auto* touch = static_cast<QTouchEvent*>(event);
            const auto points = touch->touchPoints();
            if (points.size() != 2)
                return;
            const QLineF now(points[0].pos(), points[1].pos());
            const QLineF start(points[0].startPos(), points[1].startPos());
            // Two fingers put down on one spot give no ratio to zoom by.
            if (start.length() <= 0.0)
                return;
            double factor = now.length() / start.length();
            // While the fingers move, the scale is the stored pinch scale times the live ratio. On
            // release the ratio is folded into m_pinchScale so the next pinch starts from it: 1.0
            // × 1.5 stays at 1.5.
            if (touch->touchPointStates() & Qt::TouchPointReleased) {
                m_pinchScale *= factor;
                factor = 1.0;
            }
            setTransform(QTransform::fromScale(m_pinchScale * factor, m_pinchScale * factor));
        });
        return true;
    }
    default:
        return QGraphicsView::viewportEvent(event);
    }
}

void ImageLabel::wheelEvent(QWheelEvent* event)
{
    guardedCall(this, [&] {
        const int delta = event->angleDelta().y();
        const auto dy = gsl::narrow<double>(delta);
        // One standard wheel notch (120) zooms by √2 and two notches double the zoom; negative
        // deltas zoom out by the same ratios.
        const double factor = std::pow(2.0, dy / 240.0);
        const double resulting = viewScale() * factor;
        // Zooming in beyond 80 is refused and the event is passed on; zooming out below the fitted
        // scale snaps back to fit instead of scaling.
        if (resulting > maximumScale) {
            event->ignore();
            return;
        }
        if (resulting < m_minimumScale)
            fitToView();
        else
            scale(factor, factor);
    });
}

void ImageLabel::mouseDoubleClickEvent(QMouseEvent* /*event*/)
{
    fitToView();
}

void ImageLabel::paintEvent(QPaintEvent* event)
{
    QGraphicsView::paintEvent(event);
    if (!hasPixmap() || !isVisible())
        return;
    guardedCall(this, [&] {
        // The scale bar sits at the image's bottom-right corner on screen, or at the viewport's
        // corner when the image reaches past it.
        QPoint anchor = mapFromScene(m_pixmapItem->boundingRect().bottomRight());
        const QRect area = viewport()->rect();
        if (anchor.y() > area.bottom() || anchor.x() > area.right())
            anchor = area.bottomRight();
        QPainter painter(viewport());
        ScaleBarGeometry geometry;
        geometry.anchorX = anchor.x();
        geometry.anchorY = anchor.y();
        geometry.margin = 50;
        geometry.barLength = scaleBarLength;
        geometry.barThickness = 2;
        geometry.tickHeight = 10;
        geometry.textOffsetX = -15;
        geometry.textOffsetY = 20;
        geometry.fontPointSize = 10;
        geometry.penWidth = 2;
        // The bar is always 80 view pixels long, and its label tells how much sample those pixels
        // cover at the current zoom.
        drawScaleBar(&painter, geometry, scaleBarText(scaleBarLength));
    });
}

void ImageLabel::showEvent(QShowEvent* event)
{
    QGraphicsView::showEvent(event);
    if (!hasPixmap())
        return;
    const QPointF corner = sceneRect().bottomRight();
    const int sceneY = static_cast<int>(corner.y());
    if (sceneY <= 0)
        return;
    // Integer division truncates, so a stored minimum of 0.5 against a quotient of 0 refits the
    // view, while a minimum at or below the whole-number quotient keeps the current zoom.
    const int quotient = mapFromScene(corner).y() / sceneY;
    if (m_minimumScale > quotient)
        fitToView();
}

} // namespace Korvan::LibLumetGui
