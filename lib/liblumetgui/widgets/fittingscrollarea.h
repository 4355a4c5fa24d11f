#pragma once

#include <QScrollArea>

class QScrollBar;

namespace Korvan::LibLumetGui {

// Holds a panel that must stay whole on a short or narrow window. Where the panel fits, the area
// takes the room the panel alone would take and shows no scroll bar, so the panel looks as it
// does without the area; where it does not fit, the panel keeps its minimum size and scrolls.
// A vertical area (the default) asks its layout for the panel's minimum width (and the vertical
// bar's while that bar shows) but for no minimum height, so a short window scrolls rather than
// squeezes; a horizontal one does the same across: the panel's minimum height (and the
// horizontal bar's while it shows) and no minimum width, so a narrow window scrolls sideways,
// while the panel takes the height it is given as in a layout, never scrolling up and down.
class FittingScrollArea : public QScrollArea
{
public:
    // Takes the panel over; the area has no frame and its own background is not filled, so
    // the parent's shows where the panel does not paint.
    explicit FittingScrollArea(QWidget* panel, QWidget* parent = nullptr, Qt::Orientation scrolling = Qt::Vertical);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // A horizontal area asks for the height the panel asks at that width, as the panel would.
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The bar across the direction that keeps its minimum: it takes room from the panel.
    QScrollBar* crossBar() const;
    // A horizontal area's panel: the viewport's height, and its width unless it needs more.
    void fitPanel();

    Qt::Orientation m_scrolling;
};

} // namespace Korvan::LibLumetGui
