/*
 * Builds the scale panel: a "Settings" group box with a header row and rowCount rows. Each row has
 * a colour disc, a population chooser and a linear/log pair of switches. Every control reports
 * through a handler that knows its row, and the handler turns the change into
 * populationSelectionChanged or scaleChanged for that row. The choosers are refilled from the data
 * set whenever its populations change. The two switches of a row are kept opposite to each other.
 */
#include "pages/results/linearlogwidget.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/shell/widgethelpers.h"
#include "liblumetgui/widgets/coloredballwidget.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/model/datamodelconstants.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>

namespace Korvan::Gui {

namespace {

// The light grey interface colour fills every %1, so hover, popup border and outline all share one
// colour.
QString comboStyleSheet()
{
    const QString grey = LibLumetQt::InterfaceColors::lightGrey;
    return QStringLiteral("QComboBox{border: none; background-color: white; height: 1.6em; min-width: 90px;}"
                          "QComboBox:hover{background-color: %1; border: 1px solid %1;}"
                          "QComboBox::drop-down{background-color: white; border: none;}"
                          "QComboBox::drop-down:hover{background-color: %1;}"
                          "QComboBox QAbstractItemView{border: 1px solid %1; outline: 1px solid %1; background-color: white;"
                          " color: black; selection-background-color: #F4F4F4; selection-color: #000000;}"
                          "QComboBox::down-arrow{image: url(:/images/arrow_down.png); width: 8px; background-color: white;}"
                          "QComboBox::down-arrow:hover{image: url(:/images/arrow_down.png); width: 10px; background-color: %1;}")
        .arg(grey);
}

} // namespace

LinearLogWidget::LinearLogWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QWidget(parent)
    , m_dataSet(dataSet)
{
    // The constructor connects to the data set and reads it at once, so a null data set cannot be
    // used.
    Expects(dataSet != nullptr);
    // Refilling keeps each row's former choice where the new list still allows it.
    connect(m_dataSet, &LibLumetQt::Data::ExperimentDataSet::populationsChanged, this,
            [this] { LibLumetGui::guardedCall(this, [this] { refillPopulationCombos(); }); });
    setToolTip(tr("Select log or linear scale for your graph axis"));

    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* box = new QGroupBox(tr("Settings"), this);
    box->setAlignment(Qt::AlignCenter);
    outer->addWidget(box);
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(0);
    // The three headers would run into each other without a gap between the columns.
    grid->setHorizontalSpacing(12);
    const QStringList headers{tr("Population"), tr("Linear Scale"), tr("Log Scale")};
    for (int column = 0; column < headers.size(); ++column) {
        auto* header = new QLabel(headers[column], box);
        header->setAlignment(Qt::AlignCenter);
        // The headers sit in columns 1 to 3. Column 0, above the discs, stays empty.
        grid->addWidget(header, 0, column + 1);
    }
    for (std::size_t row = 0; row < rowCount; ++row) {
        // Row 0 goes into grid row 1 because grid row 0 holds the headers.
        const int gridRow = gsl::narrow<int>(row) + 1;
        auto* disc = new ColoredBallWidget(QColor(LibLumetQt::channelColorCodes.at(row)), 20, box);
        disc->setStyleSheet(QStringLiteral("padding: 5;"));
        disc->setFixedSize(30, 30);
        grid->addWidget(disc, gridRow, 0);
        auto* combo = new QComboBox(box);
        combo->setFocusPolicy(Qt::NoFocus);
        combo->setStyleSheet(comboStyleSheet());
        grid->addWidget(combo, gridRow, 1);
        auto* linear = new QCheckBox(box);
        // Linear starts checked and log unchecked, so every row starts on a linear scale.
        linear->setChecked(true);
        linear->setStyleSheet(toggleSwitchStyleSheet());
        grid->addWidget(linear, gridRow, 2, Qt::AlignCenter);
        auto* log = new QCheckBox(box);
        log->setChecked(false);
        log->setStyleSheet(toggleSwitchStyleSheet());
        grid->addWidget(log, gridRow, 3, Qt::AlignCenter);
        m_discs.at(row) = disc;
        m_combos.at(row) = combo;
        m_linearBoxes.at(row) = linear;
        m_logBoxes.at(row) = log;
        // The row is captured by value, so each lambda reports its own row. No one is connected to
        // this panel's signals yet, so what the refill below emits only recolours discs.
        connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this, [this, row](int index) {
            LibLumetGui::guardedCall(this, [&] { onPopulationIndexChanged(row, index); });
        });
        connect(linear, &QCheckBox::stateChanged, this,
                [this, row](int state) { LibLumetGui::guardedCall(this, [&] { onLinearChanged(row, state); }); });
        connect(log, &QCheckBox::stateChanged, this,
                [this, row](int state) { LibLumetGui::guardedCall(this, [&] { onLogChanged(row, state); }); });
    }
    // Row i preselects population i. With two populations, rows 0 and 1 show populations 0 and 1,
    // and row 2 is set to -1 and shows nothing.
    refillPopulationCombos();
    for (std::size_t row = 0; row < rowCount; ++row) {
        const int index = gsl::narrow<int>(row);
        m_combos.at(row)->setCurrentIndex(index < m_combos.at(row)->count() ? index : -1);
    }
}

boost::optional<LibLumetQt::Population::Index> LinearLogWidget::currentPopulation(std::size_t row) const
{
    const int index = m_combos.at(row)->currentIndex();
    // The count check turns a chooser index that is no longer a population into none, just like
    // -1.
    if (index < 0 || static_cast<std::size_t>(index) >= m_dataSet->populationCount())
        return boost::none;
    return LibLumetQt::Population::Index(static_cast<std::size_t>(index));
}

void LinearLogWidget::onPopulationIndexChanged(std::size_t row, int index)
{
    const int count = gsl::narrow<int>(m_dataSet->populationCount());
    if (index >= 0 && index < count) {
        const LibLumetQt::Population::Index population(static_cast<std::size_t>(index));
        // Only a real population recolours the disc. For none, the disc keeps its last colour.
        m_discs.at(row)->changeColor(m_dataSet->population(population).color);
        emit populationSelectionChanged(row, population);
    } else {
        // A cleared chooser reports -1 and ends up here as none.
        emit populationSelectionChanged(row, boost::none);
    }
}

void LinearLogWidget::onLinearChanged(std::size_t row, int state)
{
    // A partly checked state counts as linear.
    const bool isLinear = state != Qt::Unchecked;
    // If this changes the log box, its stateChanged runs onLogChanged, which finds the linear box
    // already in the right state and stops there. One click can therefore emit scaleChanged twice
    // with the same value.
    m_logBoxes.at(row)->setChecked(!isLinear);
    emit scaleChanged(row, isLinear);
}

void LinearLogWidget::onLogChanged(std::size_t row, int state)
{
    const bool isLinear = state == Qt::Unchecked;
    m_linearBoxes.at(row)->setChecked(isLinear);
    emit scaleChanged(row, isLinear);
}

void LinearLogWidget::scaleAutomaticallyChanged(std::size_t channel_id, bool is_linear)
{
    Expects(channel_id < rowCount);
    // A box whose state changes runs the handlers above. Its scaleChanged therefore goes back to
    // the plot that chose the scale.
    m_linearBoxes.at(channel_id)->setChecked(is_linear);
    m_logBoxes.at(channel_id)->setChecked(!is_linear);
}

void LinearLogWidget::setPopulationSelection(std::size_t channel_id, LibLumetQt::Population::Index population_index)
{
    Expects(channel_id < rowCount);
    m_combos.at(channel_id)->setCurrentIndex(gsl::narrow<int>(population_index.position));
}

void LinearLogWidget::refillPopulationCombos()
{
    QStringList names;
    // The list is built once and the same names go into every chooser, in population order.
    for (std::size_t population = 0; population < m_dataSet->populationCount(); ++population)
        names.append(m_dataSet->population(LibLumetQt::Population::Index(population)).name);
    for (auto* combo : m_combos) {
        // Clearing resets the index, so it is saved first. Clearing and inserting emit
        // currentIndexChanged, so plots see interim choices before the restore.
        const int current = combo->currentIndex();
        combo->clear();
        combo->insertItems(0, names);
        if (current >= 0)
            combo->setCurrentIndex(std::min(current, gsl::narrow<int>(names.size()) - 1));
    }
}

} // namespace Korvan::Gui
