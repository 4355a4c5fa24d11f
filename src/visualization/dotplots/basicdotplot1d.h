#pragma once

#include "visualization/dotplots/dotplot1dextraction.h"
#include "visualization/dotplots/plotwithsettingspopup.h"
#include "visualization/dotplots/zoningdotplot.h"

#include "liblumetqt/display/axisparameter.h"

#include <qwt_scale_div.h>

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QwtPlotMarker;

namespace Korvan::Gui::Visualization::Dotplots {

class ChamberNameAxis;
using ChamberNameAxis2 = ChamberNameAxis;
class DotLayer;

// The droplets of the selected chambers in one channel, the chambers side by side along the
// horizontal axis in selection order, separated by faint dashed lines and labelled with their row
// labels. Within a chamber the droplets are shuffled the same way on every redraw, or kept in the
// pipeline's order.
//
// A queued redraw of many droplets (a whole run selected) is spread over several turns of the
// event loop: each turn extracts the points of a share of the chambers on the task pool, under
// the read lock; a task then joins them into the curves' points, which only reads what the turns
// extracted. The next turn installs them with the axes, and a task paints the dots into the
// images the canvas shows (the canvas paints its dots from images, as the 2D plots do); a last
// turn shows them. The points stay those of a redraw made at once. A request, or a change of the
// chambers' droplet counts, between two turns starts it over.
class BasicDotplot1d : public ZoningDotPlot, public PlotWithSettingsPopup
{
    Q_OBJECT

public:
    using DisplayMode = int;

    BasicDotplot1d(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t channel, QWidget* parent);
    ~BasicDotplot1d() override;

    // A queued redraw extracts about this many droplets per turn of the event loop.
    static constexpr std::size_t dropletsPerStep = 250000;

    // At once; a redraw spread over turns is abandoned.
    void redraw() override;

    std::uint64_t channel() const { return m_channel; }
    // The plot pages choose what the plot shows; the axes follow with the next updateAxis.
    void setChannel(std::uint64_t channel);
    std::uint64_t settingsChannel() const override { return m_channel; }
    DisplayMode displayMode() const { return m_displayMode; }
    bool multiChamber() const { return m_multiChamber; }
    const QwtScaleDiv& fullXScaleDiv() const { return m_fullXScaleDiv; }
    // The lines between the chambers of the last redraw.
    const QList<QwtPlotMarker*>& chamberSeparators() const { return m_chamberSeparators; }
    // The labels of the last redraw with several chambers (null before one).
    const ChamberNameAxis2* chamberAxis() const { return m_chamberAxis; }

    // The layer that paints the dots of every class but the highlighted one.
    const DotLayer& dotLayer() const { return *m_dots; }

    // The tasks of a redraw spread over turns that run beside the window: the join of the
    // extracted chambers' points and the painting of the dots.
    enum class BackgroundTask { Join, Paint };
    // Called on a task's thread as it starts its work (ended false) and once it has announced its
    // end (ended true); for tests that act while a task runs. The program sets none.
    using TaskProbe = std::function<void(BackgroundTask task, bool ended)>;
    static void setTaskProbe(TaskProbe probe);

    // "Shuffled" and "Spatial", in the order of DisplayMode.
    static QStringList displayModeNames();

    void setHighlightColor(const QColor& color);
    void extractDataForCurves(const std::vector<LibLumet::Index>& chambers) override;
    std::size_t curveCount() const override { return colorClassCount; }
    QColor curveColor(std::size_t colorClass) const override;
    QString fileNamePrefix() const override;
    void setupSettingsPopup() override;

signals:
    void enteredPlot(std::size_t channel_index);
    void leavedPlot();
    void plotSetShouldUpdate();

public slots:
    void setDisplayMode(int new_mode);
    void displayHelpPopup();
    virtual void updateAxis(QList<Korvan::LibLumetQt::AxisParameter> parameters);
    void onNewDisplayMode(QString text);
    void restoreChamberTicks();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // The chambers' running droplet totals under the lock that the redraw holds.
    std::vector<int> chamberOffsets(const std::vector<LibLumet::Index>& chambers) const;
    bool redrawStep() override;
    QwtPlotCurve* createCurve(std::size_t colorClass) override;
    void drawCanvas(QPainter* painter) override;
    // Shows the extracted points of the chambers (running totals `offsets`): curves, separators
    // and chamber axis. Under the lock that the redraw holds.
    virtual void showPoints(const std::vector<LibLumet::Index>& chambers, const std::vector<int>& offsets);

private:
    struct SteppedRedraw;

    // The extraction set up with the plot's present settings.
    Dotplot1dExtraction configuredExtraction() const;
    bool beginSteppedRedraw();
    void extractNextChambers();
    void joinExtractedChambers();
    void installSteppedRedraw();
    bool paintDotsAway();
    void showSteppedRedraw();
    void dropSteppedRedraw();
    void awaitDots(bool awaited);
    // On the window's thread: when the plot still runs its redraw `id`, marks the task's work done
    // and lets the redraw take its next turn.
    static void announceStepDone(const QPointer<BasicDotplot1d>& plot, std::uint64_t id, std::function<void()> markDone);
    static void probeTask(BackgroundTask task, bool ended);

    void applyAxis(const QList<LibLumetQt::AxisParameter>& parameters);
    void changeChannel(std::size_t index);
    QList<double> chamberAxisTicks(const std::vector<LibLumet::Index>& chambers, QList<double>& minorTicks);
    void setupXAxis(const std::vector<int>& offsets, const QList<double>& majorTicks, const QList<double>& minorTicks);
    void deleteSeparators();

    std::uint64_t m_channel;
    Dotplot1dExtraction m_extraction;
    // The points of the last redraw, shared with the curves, whose memory the next one reuses.
    CurveSet m_points;
    // The redraw under way over several turns, if any.
    std::unique_ptr<SteppedRedraw> m_stepped;
    std::uint64_t m_steppedRedraws = 0;
    QList<QwtPlotMarker*> m_chamberSeparators;
    // Owned until the bottom axis takes it.
    ChamberNameAxis2* m_chamberAxis = nullptr;
    DisplayMode m_displayMode = Dotplot1dExtraction::Shuffled;
    QwtScaleDiv m_fullXScaleDiv;
    bool m_multiChamber = false;
    QColor m_highlightColor{QStringLiteral("#f78c3e")};
    QString m_displayModeText;
    DotLayer* m_dots = nullptr;
    DotLayer* m_highlightDots = nullptr;
    bool m_paintingCanvas = false;
};

} // namespace Korvan::Gui::Visualization::Dotplots
