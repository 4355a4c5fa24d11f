#include "liblumetgui/popup/beneathpicture.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QX11Info>

#include <algorithm>

namespace Korvan::LibLumetGui {

namespace {

// A window beneath that repaints without pause (an animation) is rendered again at this pace at
// most, so that the window's thread keeps time for everything else.
constexpr int minimumRefreshMilliseconds = 40;

} // namespace

bool translucentWindowsShow()
{
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        return QX11Info::isCompositingManagerRunning();
    return true;
}

BeneathPicture::BeneathPicture(QWidget* window)
    : QObject(window)
    , m_window(window)
{
    m_refreshTimer.setSingleShot(true);
    connect(&m_refreshTimer, &QTimer::timeout, this, &BeneathPicture::refresh);
    m_window->installEventFilter(this);
}

void BeneathPicture::follow(QWidget* beneath)
{
    if (beneath == m_beneath)
        return;
    if (m_beneath)
        m_beneath->removeEventFilter(this);
    m_beneath = beneath;
    if (m_beneath)
        m_beneath->installEventFilter(this);
}

bool BeneathPicture::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Show:
            // Sent before the window is mapped: the screen does not hold it yet.
            follow(windowBeneathOnShow());
            m_ownWindows = ownWindowsBeneath();
            takeScreen();
            refresh();
            break;
        case QEvent::Hide:
            follow(nullptr);
            m_refreshTimer.stop();
            m_rendered = QPixmap();
            m_screen = QPixmap();
            m_ownWindows = QRegion();
            break;
        case QEvent::Move:
        case QEvent::Resize:
            if (m_window->isVisible())
                refresh();
            break;
        default:
            break;
        }
    } else if (watched == m_beneath && !m_rendering) {
        switch (event->type()) {
        // Posted to the window whenever anything inside it asks to be painted.
        case QEvent::UpdateRequest:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            scheduleRefresh();
            break;
        default:
            break;
        }
    }
    return false;
}

void BeneathPicture::scheduleRefresh()
{
    if (m_refreshTimer.isActive())
        return;
    const qint64 since = m_sinceRefresh.isValid() ? m_sinceRefresh.elapsed() : minimumRefreshMilliseconds;
    m_refreshTimer.start(static_cast<int>(std::max<qint64>(0, minimumRefreshMilliseconds - since)));
}

void BeneathPicture::takeScreen()
{
    m_screen = QPixmap();
    m_screenRect = QRect();
    const QRect area = m_window->geometry();
    QRegion uncovered(area);
    if (m_beneath && m_beneath->isVisible())
        uncovered -= m_beneath->geometry();
    if (uncovered.isEmpty() && m_ownWindows.isEmpty())
        return;
    QScreen* screen = QGuiApplication::screenAt(area.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect screenArea = screen->geometry();
    const QRect wanted = area & screenArea;
    if (wanted.isEmpty())
        return;
    m_screen = screen->grabWindow(0, wanted.x() - screenArea.x(), wanted.y() - screenArea.y(), wanted.width(),
                                  wanted.height());
    m_screenRect = wanted;
}

QWidget* BeneathPicture::windowBeneathOnShow() const
{
    // A modal window shown before this one (another pop-up run modally) lies above every other
    // window of the application: an error raised from inside a plot's settings comes up over them.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != m_window && modal->isVisible() && modal->geometry().intersects(m_window->geometry()))
        return modal;
    return m_window->parentWidget() ? m_window->parentWidget()->window() : nullptr;
}

QRegion BeneathPicture::ownWindowsBeneath() const
{
    QRegion region;
    if (!m_beneath || !m_beneath->isVisible())
        return region;
    // A window container's content is drawn by its own window, straight to the screen.
    for (const QWidget* child : m_beneath->findChildren<QWidget*>()) {
        if (child->inherits("QWindowContainer") && child->isVisible())
            region += QRect(child->mapToGlobal(QPoint(0, 0)), child->size());
    }
    return region & m_window->geometry();
}

void BeneathPicture::refresh()
{
    m_refreshTimer.stop();
    m_rendered = QPixmap();
    m_renderedRect = QRect();
    if (m_beneath && m_beneath->isVisible()) {
        const QRect beneathArea = m_beneath->geometry();
        const QRect covered = m_window->geometry() & beneathArea;
        if (!covered.isEmpty()) {
            // Rendering paints the widgets again; what they ask for meanwhile is not a change.
            m_rendering = true;
            m_rendered = m_beneath->grab(covered.translated(-beneathArea.topLeft()));
            m_rendering = false;
            m_renderedRect = covered;
            ++m_refreshes;
        }
    }
    m_sinceRefresh.start();
    m_window->update();
}

void BeneathPicture::paint(QPainter& painter) const
{
    const QPoint origin = m_window->geometry().topLeft();
    if (m_renderedRect != m_window->geometry())
        painter.fillRect(m_window->rect(), QGuiApplication::palette().window());
    if (!m_screen.isNull())
        painter.drawPixmap(m_screenRect.topLeft() - origin, m_screen);
    if (m_rendered.isNull())
        return;
    if (!m_ownWindows.isEmpty() && !m_screen.isNull()) {
        painter.save();
        painter.setClipRegion(QRegion(m_window->rect()) - m_ownWindows.translated(-origin));
        painter.drawPixmap(m_renderedRect.topLeft() - origin, m_rendered);
        painter.restore();
        return;
    }
    painter.drawPixmap(m_renderedRect.topLeft() - origin, m_rendered);
}

} // namespace Korvan::LibLumetGui
