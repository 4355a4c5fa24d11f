#pragma once

#include <QObject>

namespace Korvan::Gui::Visualization::Dotplots {

class Dotplot2d;

// Turns the right-button presses on a 2D dot plot into clicks of its polygon gesture (Ctrl places
// a vertex, Shift drops a diamond) for users allowed to analyse the experiment, and tells the others
// that they may not. Before every press it brings the locks of the plot's zoning items up to the
// user's present right, so that the item editor behind it never lets a refused user drag them.
class PolygonCreationEventFilter : public QObject
{
    Q_OBJECT

public:
    // Contract: a plot; the filter is its child.
    explicit PolygonCreationEventFilter(Dotplot2d* plot);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool onRightPress(QEvent* event);

    Dotplot2d* m_plot;
};

} // namespace Korvan::Gui::Visualization::Dotplots
