/*
 * Builds the threshold step: one group box per shown channel, each with a one-dimensional dotplot
 * and an integer line edit, laid out on a grid together with the compute button. The thresholds
 * live in the shared calibration's thresholds map. Typing updates the map and pushes it to every
 * plot; dragging a plot's line updates the map and that channel's edit; computeThresholds fills
 * the map from the control chambers and pushes it to both. setChamberSelection, which runs at the
 * end of construction, shows each channel's control chambers on its plot and disables the channels
 * listed as uncompensated.
 */
#include "pages/setup/compensationthresholdselectionwidget.h"

#include "visualization/dotplots/manualdotplot1d.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/shell/widgethelpers.h"

#include "liblumetqt/compensation/compensationcomputation.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/channelpairs.h"

#include <qwt_text.h>

#include <gsl/assert>
#include <gsl/narrow>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <array>

namespace Korvan::Gui {

namespace {

// A QGridLayout cell. The span counts columns; every widget placed here uses a row span of 1.
struct CellPosition
{
    int row;
    int column;
    int columnSpan = 1;
};

// The cells of the boxes, in box order, followed by the cell of the compute button.
struct GridLayoutOfBoxes
{
    std::vector<CellPosition> boxes;
    CellPosition button;
};

// Where the boxes and the button go for 3 to 7 channels; any other count takes the layout of 3.
GridLayoutOfBoxes gridFor(std::size_t channelCount)
{
    // For example, with 5 channels the boxes fill row 0 at columns 0 to 2 and row 1 at columns 0
    // and 1, and the button spans columns 2 and 3 of row 1.
    switch (channelCount) {
    case 4:
        return {{{0, 0}, {0, 1}, {0, 2}, {1, 0}}, {1, 1, 2}};
    case 5:
        return {{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}, {1, 2, 2}};
    case 6:
        return {{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}}, {1, 2, 2}};
    case 7:
        return {{{0, 0}, {0, 1}, {0, 2}, {0, 3}, {1, 0}, {1, 1}, {1, 2}}, {1, 3}};
    default:
        return {{{0, 0}, {0, 1}, {1, 0}}, {1, 1}};
    }
}

// A white button with a grey border that takes the grey as its background on hover.
QString computeButtonStyle()
{
    const QString grey = QStringLiteral("#E4E4E4");
    return QStringLiteral("QPushButton { font: 16px; padding-left: 20px; padding-right: 20px; padding-bottom: 10px; "
                          "padding-top: 10px; border: 1px solid ")
        + grey + QStringLiteral(";background-color: white ;margin: 20px; max-width: 200;}QPushButton:hover { background-color: ")
        + grey + QStringLiteral("; }");
}

} // namespace

std::size_t CompensationThresholdSelectionWidget::shownChannelCount(std::size_t channelCount)
{
    // 8 channels show 3, 2 channels show 2 and 0 channels show none. The count therefore never
    // exceeds the box list that gridFor returns for the same count.
    return channelCount >= 3 && channelCount <= 7 ? channelCount : std::min<std::size_t>(channelCount, 3);
}

CompensationThresholdSelectionWidget::CompensationThresholdSelectionWidget(LibLumetQt::Data::ExperimentDataSet* dataSet,
                                                                           CompensationCalibration* calibration,
                                                                           QWidget* parent)
    : QWidget(parent)
    , m_dataSet(dataSet)
    , m_calibration(calibration)
{
    // Checks the contract before either pointer is dereferenced.
    Expects(dataSet != nullptr && calibration != nullptr);
    setObjectName(QStringLiteral("CompensationThresholdSelectionWidget"));
    m_compute = new QPushButton(tr("Compute compensation"), this);
    m_compute->setStyleSheet(computeButtonStyle());
    // A click only emits done; the caller decides what happens next.
    connect(m_compute, &QPushButton::clicked, this, &CompensationThresholdSelectionWidget::done);

    auto* grid = new QGridLayout(this);
    const auto& channels = m_calibration->channels;
    // The layout and the shown count come from the same channel list, so every position in the
    // loop indexes inside layout.boxes.
    const auto layout = gridFor(channels.size());
    const auto shown = shownChannelCount(channels.size());
    for (std::size_t position = 0; position < shown; ++position) {
        const auto& cell = layout.boxes[position];
        grid->addWidget(makeChannelBox(channels[position]), cell.row, cell.column, 1, cell.columnSpan);
    }
    grid->addWidget(m_compute, layout.button.row, layout.button.column, 1, layout.button.columnSpan, Qt::AlignCenter);
    // Runs after every box exists, so that m_plots and m_lineEdits are already filled.
    setChamberSelection();
}

QWidget* CompensationThresholdSelectionWidget::makeChannelBox(std::uint64_t channel)
{
    auto* box = new QGroupBox(m_dataSet->channelName(channel), this);
    box->setStyleSheet(QStringLiteral("QGroupBox{font: 12pt;margin: 8px 4px 4px 4px}QGroupBox::title{ subcontrol-origin: margin; "
                                      "subcontrol-position: top center;margin: 0px 10px 0px 10px; color:")
                       + QStringLiteral("#000000") + QStringLiteral(";} "));
    auto* layout = new QVBoxLayout(box);

    // Every channel has a threshold before a plot shows one.
    m_calibration->thresholds.try_emplace(channel, 0);
    auto* plot = new Visualization::Dotplots::ManualDotplot1d(m_dataSet, channel, box);
    QwtText title = plot->axisTitle(QwtPlot::xBottom);
    QFont font = title.font();
    font.setPointSize(10);
    font.setWeight(75);
    title.setFont(font);
    plot->setAxisTitle(QwtPlot::xBottom, title);
    plot->setColorMode(3);
    // At construction the thresholds use the same flag value as computeThresholds; typed values
    // later pass false.
    plot->setThresholds(m_calibration->thresholds, true);
    m_plots.append(plot);
    plot->updateAxis(LibLumetQt::Data::axisParametersOf(m_dataSet));
    layout->addWidget(plot);
    connect(plot, &Visualization::Dotplots::ManualDotplot1d::thresholdMoved, this, [this, channel](double value) {
        // A dragged position arrives as a double and is rounded to an integer threshold before it
        // is stored.
        LibLumetGui::guardedCall(this, [&] { onThresholdChangedInPlots(channel, LibLumetQt::roundNarrowToSize(value)); });
    });

    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* label = new QLabel(tr("Threshold:"), box);
    label->setStyleSheet(QStringLiteral("QLabel{font: 12pt;color: ") + QStringLiteral("#000000") + QStringLiteral(";}"));
    row->addWidget(label);
    auto* edit = makeIntLineEdit();
    edit->setParent(box);
    const auto threshold = m_calibration->thresholds.find(channel);
    // Shows the channel's current threshold. This can be a value the calibration already held,
    // because try_emplace keeps an existing entry.
    edit->setText(QString::number(threshold == m_calibration->thresholds.end() ? 0 : threshold->second));
    row->addWidget(edit);
    row->addStretch();
    layout->addLayout(row);
    // Keyed by channel id so that lineEditOf can find the edit; a repeated channel would replace
    // the earlier edit.
    m_lineEdits[channel] = edit;
    // textEdited fires only on user typing and not on setText, so the code that fills the edits
    // never loops back into this handler.
    connect(edit, &QLineEdit::textEdited, this, [this, channel] { onThresholdChangedInLineEdits(channel); });
    return box;
}

QLineEdit* CompensationThresholdSelectionWidget::lineEditOf(std::uint64_t channel) const
{
    const auto found = m_lineEdits.find(channel);
    return found == m_lineEdits.end() ? nullptr : found->second;
}

void CompensationThresholdSelectionWidget::setChamberSelection()
{
    // Channels listed as uncompensated get a disabled plot and an edit that is both read-only and
    // disabled.
    const auto& left = m_calibration->uncompensatedChannels;
    for (int position = 0; position < m_plots.size(); ++position) {
        // Plots were appended in the calibration's channel order, so a position maps back to its
        // channel; at() throws if the list has shrunk.
        const auto channel = m_calibration->channels.at(static_cast<std::size_t>(position));
        auto* plot = m_plots[position];
        if (const auto chambers = m_calibration->ptcChambers.find(channel); chambers != m_calibration->ptcChambers.end()) {
            // The chamber list is passed twice: once as indexes, and once with each chamber
            // converted into a row id.
            QList<LibLumet::Index> indexes(chambers->second.begin(), chambers->second.end());
            QList<LibLumetQt::ExperimentMvc::RowId> rows;
            for (const auto chamber : chambers->second)
                rows.append(chamber);
            plot->onChamberSelectionChanged(indexes, rows);
        }
        if (std::find(left.begin(), left.end(), channel) != left.end())
            plot->setEnabled(false);
    }
    for (const auto& [channel, edit] : m_lineEdits) {
        const bool without = std::find(left.begin(), left.end(), channel) != left.end();
        edit->setReadOnly(without);
        edit->setEnabled(!without);
    }
}

void CompensationThresholdSelectionWidget::computeThresholds()
{
    auto& calibration = *m_calibration;
    // Every channel in the calibration gets a value, whether it is shown or not. Channels with no
    // control chambers, or with an empty list of them, get 0; the others get the pipeline's
    // threshold over their control chambers.
    for (const auto channel : calibration.channels) {
        const auto chambers = calibration.ptcChambers.find(channel);
        if (chambers == calibration.ptcChambers.end() || chambers->second.empty())
            calibration.thresholds[channel] = 0;
        else
            calibration.thresholds[channel] = LibLumetQt::channelThreshold(m_dataSet->pipeline(), channel, chambers->second);
    }
    // The edits are filled first, then every plot gets the new map with the flag true, as at
    // construction.
    showThresholdsInLineEdits();
    moveLines(true);
}

void CompensationThresholdSelectionWidget::moveLines(bool reference)
{
    // Each plot receives the whole map, not only its own channel's value.
    for (auto* plot : m_plots)
        plot->setThresholds(m_calibration->thresholds, reference);
}

void CompensationThresholdSelectionWidget::showThresholdsInLineEdits()
{
    // operator[] would insert 0 for a missing channel, but makeChannelBox gave every boxed channel
    // an entry.
    for (const auto& [channel, edit] : m_lineEdits)
        edit->setText(QString::number(m_calibration->thresholds[channel]));
}

void CompensationThresholdSelectionWidget::onThresholdChangedInLineEdits(std::size_t channel_index)
{
    // The argument is the channel id that the connecting lambda captured.
    const auto* edit = lineEditOf(channel_index);
    if (edit == nullptr)
        return;
    bool valid = false;
    // Text that is not a base-10 unsigned number, including empty text, stores 0. For example,
    // "120" stores 120 and "12a" stores 0.
    const auto value = edit->text().toULongLong(&valid, 10);
    m_calibration->thresholds[channel_index] = valid ? value : 0;
    // Pushes the whole map to every plot with the flag false.
    moveLines(false);
}

void CompensationThresholdSelectionWidget::onThresholdChangedInPlots(std::size_t channel_index, std::uint64_t value)
{
    // Stores the dragged value and mirrors it in that channel's edit; the other plots are not
    // redrawn here.
    m_calibration->thresholds[channel_index] = value;
    if (auto* edit = lineEditOf(channel_index))
        edit->setText(QString::number(value));
}

} // namespace Korvan::Gui
