#pragma once

#include "visualization/chamberwidgets/drawablegraphicsitem.h"
#include "visualization/savableasimage.h"

#include "guitools/visualization/exclusionhandler.h"
#include "guitools/visualization/widgetimagerenderer.h"
#include "liblumetgui/image/imagelabel.h"
#include "liblumetqt/model/index.h"

#include <QList>

#include <optional>
#include <set>
#include <vector>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Gui::Visualization::ChamberWidgets {

// The camera image of the first selected chamber in one channel, with droplet marks drawn by the
// subclass and the chamber's exclusion areas, which the user edits with the right mouse button
// (Ctrl for polygon vertices, Escape to cancel) and applies, cancels or clears through the slots.
// Everything is redrawn from the data set on each refresh, and only while the widget is visible.
class AbstractChamberVisualizationWidgetWithPixmap
    : public LibLumetGui::ImageLabel,
      public SavableAsImage<AbstractChamberVisualizationWidgetWithPixmap>,
      public LumetGui::Tarnwell::Visualization::ExclusionHandler,
      public LumetGui::Tarnwell::Visualization::WidgetImageRenderer<AbstractChamberVisualizationWidgetWithPixmap>
{
    Q_OBJECT
    Q_PROPERTY(int currentChannelIndex READ currentChannelIndex)

public:
    // A non-zero `exclusionsDisabled` neither shows nor edits exclusion areas.
    AbstractChamberVisualizationWidgetWithPixmap(LibLumetQt::Data::ExperimentDataSet* dataSet, int exclusionsDisabled,
                                                 QWidget* parent = nullptr);
    ~AbstractChamberVisualizationWidgetWithPixmap() override;

    Q_INVOKABLE int numberOfAnnotations() const;
    int currentChannelIndex() const;

    void addCircle(QPointF centre, int radius, const QPen& pen, const QBrush& brush);
    void addCross(QPointF centre, int halfSize, const QPen& pen);
    std::set<QPointF, PointLess> drawnCentres() const;
    // 7 on the first chip type, 4 on the others.
    int markerRadius() const;
    void refresh();
    void loadExclusions(LibLumet::Index chamber);
    std::optional<LibLumet::Index> shownChamber() const;
    // Turns fitting back on and shows the chamber if it arrived while fitting was off (a panel
    // waiting for its first real size would otherwise keep an empty picture).
    void enableFittingAndShow();
    const DrawableGraphicsItem& overlay() const { return *m_overlay; }
    // The shown chamber, for the default image file name.
    std::vector<LibLumet::Index> chamberSelection() const;
    // "Chamber_image_" and the name of the channel shown.
    QString fileNamePrefix() const override;
    // The picture of a widget, not the scene's render of a graphics view.
    using QWidget::render;

signals:
    void exclusionChanged();
    void clicked();

public slots:
    void onChamberSelectionChanged(QList<Korvan::LibLumet::Index> indexes);
    void onChannelChanged(int channel);
    void clear();
    void onApplyExclusions();
    void onResetExclusions();
    void onClearExclusions();
    void onExclusionChanged();
    void copyToClipboard();
    void saveAsImage();

protected:
    // Fills the overlay for the shown chamber; called by refresh with a chamber shown.
    virtual void drawOverlay() = 0;
    // Throws LibUtils::RuntimeError when the user may not change the analysis.
    void requireAnalysisAllowed() const;

    LibLumetQt::Data::ExperimentDataSet* dataSet() const { return m_dataSet; }

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

    std::optional<QPointF> dropletAt(QPointF point) const override;
    void addItemToScene(QGraphicsItem* item) override;
    void removeItemFromScene(QGraphicsItem* item) override;

private:
    bool exclusionsEnabled() const { return m_exclusionsDisabled == 0; }

    LibLumetQt::Data::ExperimentDataSet* m_dataSet = nullptr;
    int m_exclusionsDisabled = 0;
    std::size_t m_currentChannel = 0;
    bool m_chamberShown = false;
    LibLumet::Index m_chamber;
    DrawableGraphicsItem* m_overlay = nullptr;
};

} // namespace Korvan::Gui::Visualization::ChamberWidgets
