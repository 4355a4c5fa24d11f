#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QTimer>

class QPainter;
class QWidget;

namespace Korvan::LibLumetGui {

// Whether the transparent pixels of a top-level window show what lies beneath it. An X server shows
// them black unless a compositing manager runs (light desktops, many remote sessions); the other
// platforms compose their windows themselves.
bool translucentWindowsShow();

// What a top-level window that cannot be shown translucent paints first, so that it looks as it
// would where translucency works: the window beneath it (the modal window it came up over, else
// its parent's window) rendered for the area
// it covers, again whenever that window repaints or this one moves or is resized, over the screen
// as it was when this window came up. Views that draw into windows of their own (the 3D view) do not
// render with the window: they show as the screen had them then. The window then paints its own
// translucent layers over the picture.
class BeneathPicture : public QObject
{
public:
    // `window` is the top-level that paints the picture; it owns this object.
    explicit BeneathPicture(QWidget* window);

    // Paints the picture over the whole window, in its own coordinates.
    void paint(QPainter& painter) const;

    // Renders the window beneath again now (the tests; otherwise the window's own events do it).
    void refresh();

    // The window whose rendering lies beneath, null when there is none.
    QWidget* windowBeneath() const { return m_beneath; }
    // How often the window beneath was rendered (for the tests).
    int refreshes() const { return m_refreshes; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* beneath);
    QWidget* windowBeneathOnShow() const;
    void takeScreen();
    QRegion ownWindowsBeneath() const;
    void scheduleRefresh();

    QWidget* m_window;
    QPointer<QWidget> m_beneath;
    // The window beneath rendered for the part of this window it covers, in global coordinates,
    // and where that rendering leaves out views in windows of their own.
    QPixmap m_rendered;
    QRect m_renderedRect;
    QRegion m_ownWindows;
    // The screen beneath, taken before this window showed, for what no window of ours covers.
    QPixmap m_screen;
    QRect m_screenRect;
    QTimer m_refreshTimer;
    QElapsedTimer m_sinceRefresh;
    bool m_rendering = false;
    int m_refreshes = 0;
};

} // namespace Korvan::LibLumetGui
