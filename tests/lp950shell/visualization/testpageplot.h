/*
 * Declares a recording plot widget: its getters and setters read and write public fields, and its
 * slots append or count, so tests can read back what a holder did. channel() and setChannel()
 * share the y channel id with yChannel() and setYChannel(), so a holder using either pair sees one
 * value.
 */
#pragma once

#include "liblumetqt/display/axisparameter.h"
#include "liblumetqt/experimentmvc/rowid.h"
#include "liblumetqt/model/index.h"

#include "zoningeditor/plotbounds.h"

#include <QList>
#include <QWidget>

#include <cstddef>
#include <cstdint>

namespace Korvan::Gui::Testing {

// A stand-in plot for the plot-page holders: it keeps what the holder sets and records the axis
// lists and selections it receives.
class TestPagePlot : public QWidget
{
    Q_OBJECT

public:
    explicit TestPagePlot(std::uint64_t x = 0, std::uint64_t y = 0);

    ZoningEditor::PlotBounds currentBounds() const { return bounds; }
    void setBounds(const ZoningEditor::PlotBounds& value) { bounds = value; }
    std::uint64_t channel() const { return yChannelId; }
    void setChannel(std::uint64_t value) { yChannelId = value; }
    std::uint64_t xChannel() const { return xChannelId; }
    std::uint64_t yChannel() const { return yChannelId; }
    void setXChannel(std::uint64_t value) { xChannelId = value; }
    void setYChannel(std::uint64_t value) { yChannelId = value; }
    bool isAxisScaleLinear() const { return linear; }
    void setYAxisScaleLinearOrLog(bool value) { linear = value; }
    void setColorMode(int mode) { colorMode = mode; }

    // Bounds read 0, 100, 0, 100 until a holder calls setBounds.
    ZoningEditor::PlotBounds bounds{0.0, 100.0, 0.0, 100.0};
    std::uint64_t xChannelId;
    std::uint64_t yChannelId;
    bool linear = true;
    // Stays -1 until setColorMode runs, so a test can tell whether a holder set a mode at all.
    int colorMode = -1;
    // One entry per updateAxis call, in order, each holding the whole list received.
    QList<QList<LibLumetQt::AxisParameter>> axisCalls;
    // Each selection change overwrites it, so it holds only the latest one.
    QList<LibLumet::Index> selectedChambers;
    int zoningSwitches = 0;

signals:
    void enteredPlot(std::size_t channel_index);
    void leavedPlot();
    void plotSetShouldUpdate();

public slots:
    void updateAxis(QList<Korvan::LibLumetQt::AxisParameter> parameters) { axisCalls.append(parameters); }
    void onChamberSelectionChanged(const QList<Korvan::LibLumet::Index>& chamber_indexes,
                                   const QList<Korvan::LibLumetQt::ExperimentMvc::RowId>& row_indexes);
    void onZoningSwitched() { ++zoningSwitches; }
};

} // namespace Korvan::Gui::Testing
