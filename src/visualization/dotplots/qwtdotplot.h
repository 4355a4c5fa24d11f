#pragma once

#include "visualization/dotplots/abstractplot.h"
#include "visualization/savableasimage.h"

#include "guitools/visualization/widgetimagerenderer.h"

#include <qwt_plot.h>

#include <QList>
#include <QPoint>
#include <QPointF>

namespace Korvan::Gui::Visualization::Dotplots {

// The root of every plot drawn with Qwt: the selection and redraw protocol, image saving and
// copying, and the mapping between widget pixels and plot coordinates that the automation of
// the user interface uses.
class QwtDotplot : public QwtPlot,
                   public AbstractPlot,
                   public SavableAsImage<QwtDotplot>,
                   public LumetGui::Tarnwell::Visualization::WidgetImageRenderer<QwtDotplot>
{
    Q_OBJECT
    Q_PROPERTY(int currentSelectionSize READ currentSelectionSize)

public:
    // With the hover overlay, the plot lights up while a pointer action is armed.
    QwtDotplot(LibLumetQt::Data::ExperimentDataSet* dataSet, bool withHoverOverlay, QWidget* parent);
    ~QwtDotplot() override;

    bool isVisible() const override { return QWidget::isVisible(); }

    // Contract: a position in the selection. Throws gsl::narrowing_error for a chamber ordinal
    // beyond the int range.
    Q_INVOKABLE int index(int position) const;
    Q_INVOKABLE QPoint mapToScreen(int x, int y) const;
    Q_INVOKABLE QPointF mapFromScreen(int x, int y) const;
    QPointF mapFromScreen(QPoint point) const;
    // The value kept inside the axis's present interval.
    double clampToAxisInterval(double value, int axis) const;

public slots:
    void onChamberSelectionChanged(const QList<Korvan::LibLumet::Index>& chamber_indexes,
                                   const QList<Korvan::LibLumetQt::ExperimentMvc::RowId>& row_indexes);
    void copyToClipboard();
    void saveAsImage();
    virtual void saveAsVectorImage();
};

} // namespace Korvan::Gui::Visualization::Dotplots
