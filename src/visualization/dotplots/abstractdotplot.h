#pragma once

#include "visualization/dotplots/qwtdotplot.h"

#include <qwt_text.h>

#include <QColor>
#include <QFont>

#include <cstddef>
#include <cstdint>
#include <vector>

class QwtPlotCurve;

namespace Korvan::Gui::Visualization::Dotplots {

// The base of the dot plots: droplets drawn as dots of a few colour classes, one curve per class,
// and the redraw that fills them from the selected chambers under the data set's read lock.
//
// A redraw never waits for the lock: while a writer (a load, a compensation, a chamber removal)
// holds it, the redraw is skipped and the plot stays dirty. Nothing thrown inside a redraw leaves
// it: the error is logged and the plot is left empty and dirty.
class AbstractDotplot : public QwtDotplot
{
    Q_OBJECT
    Q_PROPERTY(int colorMode READ colorMode)

public:
    AbstractDotplot(LibLumetQt::Data::ExperimentDataSet* dataSet, bool withHoverOverlay, QWidget* parent);
    ~AbstractDotplot() override;

    void redraw() override;
    // Put off while a ReplotHold lives.
    void replot() override;

    int colorMode() const { return m_colorMode; }
    void setColorMode(int colorMode);
    std::uint64_t dotSize() const { return m_dotSize; }
    int alpha() const { return m_alpha; }

    // Contract: a class below curveCount().
    QwtPlotCurve* curve(std::size_t colorClass) const;
    std::size_t curvesCreated() const { return m_curves.size(); }
    void setCurvesZ(double z);
    Q_INVOKABLE int nbOfRenderedCurves() const;

    // Weight 63 at 11 points for titles of at most 35 characters, else weight 50 at 10 points.
    static QFont titleFont(const QwtText& title);
    // An axis title in that font, wrapping anywhere.
    static QwtText makeAxisTitle(const QString& text);
    // An axis title in black whatever the state of the window, in the plot's own font.
    static QwtText axisTitleText(const QString& text);

    virtual void clearCurves();
    // Fills the curves with the points of the chambers: non-empty, each below the pipeline's
    // chamber count, read under the lock that the redraw holds.
    virtual void extractDataForCurves(const std::vector<LibLumet::Index>& chambers) = 0;
    virtual std::size_t curveCount() const = 0;
    virtual QColor curveColor(std::size_t colorClass) const = 0;
    // A curve without line whose dots are filled ellipses of the class's colour.
    virtual QwtPlotCurve* createCurve(std::size_t colorClass);

protected:
    // While one lives, the plot's replots wait and are made once when the last one ends: a redraw
    // that places an item per chamber, each asking a replot, repaints the plot once.
    class ReplotHold
    {
    public:
        explicit ReplotHold(AbstractDotplot& plot);
        ~ReplotHold();
        ReplotHold(const ReplotHold&) = delete;
        ReplotHold& operator=(const ReplotHold&) = delete;

    private:
        AbstractDotplot& m_plot;
    };

    // Inside the catch block of a failed redraw: logs the error, empties the curves and leaves
    // the plot dirty.
    void showRedrawFailure() noexcept;
    // Concrete plots call it at the end of their constructor; curves that exist stay.
    void createCurves();
    void recreateCurves();
    // The next redraw shows them.
    void setDotSize(std::uint64_t dotSize) { m_dotSize = dotSize; }
    void setAlpha(int alpha) { m_alpha = alpha; }

    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void deleteCurves();

    int m_colorMode = 0;
    std::uint64_t m_dotSize = 2;
    int m_alpha = 250;
    std::vector<QwtPlotCurve*> m_curves;
    int m_replotHolds = 0;
    bool m_replotWaiting = false;
};

} // namespace Korvan::Gui::Visualization::Dotplots
