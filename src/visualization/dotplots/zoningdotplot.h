#pragma once

#include "visualization/dotplots/abstractdotplot.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <memory>

class QPushButton;

namespace Korvan::ZoningEditor {
class PlotItemAbstract;
class PlotItemEditor;
class PlotNavigator;
} // namespace Korvan::ZoningEditor

namespace Korvan::Gui::Visualization::Dotplots {

// The dot plot on which the user draws zoning: an item editor to press, select and drag the
// zoning items the subclass places, a navigator to pan, zoom and restore the default view, and a
// settings button in the lower left corner. The subclasses create the items and write moved ones
// back to the data set when told that a drag has ended.
class ZoningDotPlot : public AbstractDotplot
{
    Q_OBJECT

public:
    ZoningDotPlot(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent);
    ~ZoningDotPlot() override;

    // Builds and shows the subclass's settings pop-up.
    virtual void setupSettingsPopup() = 0;

    Q_INVOKABLE double xMin() const;
    Q_INVOKABLE double xMax() const;
    Q_INVOKABLE double yMin() const;
    Q_INVOKABLE double yMax() const;
    Q_INVOKABLE QString yChannelName() const;
    Q_INVOKABLE QString xChannelName() const;
    // Among the items with a valid bounding rectangle, in z order; contract: id in range.
    Q_INVOKABLE QRectF itemBoundingRect(int id) const;
    Q_INVOKABLE int nbOfZoneItems() const;

    QList<ZoningEditor::PlotItemAbstract*> selectedItems() const;
    // Takes the item off the plot and deletes it later.
    void removeItem(ZoningEditor::PlotItemAbstract* item);

    ZoningEditor::PlotItemEditor* itemEditor() const { return m_itemEditor; }
    ZoningEditor::PlotNavigator* navigator() const { return m_navigator.get(); }
    QPushButton* settingsButton() const { return m_settingsButton; }

signals:
    void itemDoneBeingMoved(QList<Korvan::ZoningEditor::PlotItemAbstract*> items);
    void newDisplayMode(QString display_mode);
    void itemSelectionModified();

public slots:
    void clearItemSelection();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void openSettings();
    void placeSettingsButton();

    ZoningEditor::PlotItemEditor* m_itemEditor;
    std::unique_ptr<ZoningEditor::PlotNavigator> m_navigator;
    QPushButton* m_settingsButton;
};

} // namespace Korvan::Gui::Visualization::Dotplots
