#pragma once

#include <QScrollArea>

namespace Korvan::LibLumetGui {

// Holds a panel that must stay whole on a short or narrow window. Where the panel fits, the area
// takes the room the panel alone would take and shows no scroll bar, so the panel looks as it
// does without the area; where it does not fit, the panel keeps its minimum size and scrolls.
// The area asks its layout for the panel's minimum width (and the vertical bar's while that bar
// shows) but for no minimum height, so a short window scrolls rather than squeezes.
class FittingScrollArea : public QScrollArea
{
public:
    // Takes the panel over; the area has no frame and its own background is not filled, so
    // the parent's shows where the panel does not paint.
    explicit FittingScrollArea(QWidget* panel, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace Korvan::LibLumetGui
