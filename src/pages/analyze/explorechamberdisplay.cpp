/*
 * Connects three dot plots, a population chooser and one chamber's image. A population picked in
 * the combo shows its zones on the plots and highlights its droplets in its colour. Zones or a
 * polygon drawn on the plots highlight droplets on the image instead and clear the combo without a
 * signal. The image and the plots also cancel each other's polygon drawing. Exclusion changes on
 * the image redraw the plots and are re-emitted.
 */
#include "pages/analyze/explorechamberdisplay.h"

#include "pages/analyze/populationcombo.h"
#include "visualization/chamberdisplay.h"
#include "visualization/dotplotpolygontripletholder.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/experimentmvc/rowid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace Korvan::Gui {

ExploreChamberDisplay::ExploreChamberDisplay(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QWidget(parent)
    , m_dataSet(dataSet)
{
    setObjectName(QStringLiteral("ExploreChamberDisplay"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(30);
    auto* column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    auto* hint = new QLabel(tr("Select a population or a zone in the dotplot\nto reveal the droplets."));
    hint->setAlignment(Qt::AlignCenter);
    // Black 10pt text for the hint, set on the label alone.
    hint->setStyleSheet(QStringLiteral("QLabel{font-size: 10pt; color: ") + QStringLiteral("#000000") + QStringLiteral("}"));
    column->addWidget(hint);

    // The false argument is passed unchanged to PopulationCombo.
    m_populationCombo = new PopulationCombo(dataSet, false);
    // The combo starts empty, and an empty combo box shrinks to its arrow: keep it findable.
    m_populationCombo->comboBox()->setMinimumWidth(180);
    auto* comboRow = new QHBoxLayout();
    comboRow->addStretch(1);
    comboRow->addWidget(m_populationCombo);
    comboRow->addStretch(1);
    column->addLayout(comboRow);

    m_plots = new DotplotPolygonTripletHolder(this);
    // The plots need the data set before connectPlots wires their signals.
    m_plots->initialize(dataSet);
    column->addWidget(m_plots);
    layout->addLayout(column);

    m_chamberDisplay = new ChamberDisplay(dataSet);
    // Stretch 1 gives the chamber image all width the plot column does not take.
    layout->addWidget(m_chamberDisplay, 1);

    connectPlots();
    connect(m_populationCombo, &PopulationCombo::populationSelectionChanged, this,
            [this](LibLumetQt::OptionalPopulation population) {
                // The combo's choice, or the lack of one, goes to onPopulationChosen.
                LibLumetGui::guardedCall(this, [&] { onPopulationChosen(population); });
            });
    connect(m_chamberDisplay, &ChamberDisplay::exclusionChanged, this, [this] {
        // The redraw comes first, so the plots already show the new exclusion when
        // exclusionChanged reaches listeners.
        LibLumetGui::guardedCall(this, [this] { m_plots->forceRedraw(); });
        emit exclusionChanged();
    });
}

void ExploreChamberDisplay::connectPlots()
{
    connect(m_plots, &DotplotPolygonTripletHolder::zonesChanged, this,
            [this](LibLumet::ZoneContainer_t zones, std::size_t x_channel, std::size_t y_channel) {
                LibLumetGui::guardedCall(this, [&] {
                    // Drawn zones become a selection on the two channels they were drawn on. The
                    // combo is then cleared, since the highlight no longer matches a named
                    // population.
                    m_chamberDisplay->onPopulationSelected(LibLumetQt::PopulationSelection(std::move(zones), x_channel, y_channel));
                    clearPopulationChoice();
                });
            });
    connect(m_plots, &DotplotPolygonTripletHolder::updatePolygonVertices, this,
            [this](LibLumetQt::PopulationSelection selection) {
                LibLumetGui::guardedCall(this, [&] {
                    m_chamberDisplay->onPopulationSelected(std::move(selection));
                    clearPopulationChoice();
                });
            });
    // Removing the polygon clears the image's highlight.
    connect(m_plots, &DotplotPolygonTripletHolder::polygonRemoved, m_chamberDisplay,
            &ChamberDisplay::onClearPopulationSelection);
    // One polygon at a time: starting one on the plots stops an exclusion polygon on the image and
    // the reverse.
    connect(m_plots, &DotplotPolygonTripletHolder::cancelOtherActions, m_chamberDisplay,
            &ChamberDisplay::cancelPolygonCreation);
    connect(m_chamberDisplay, &ChamberDisplay::clicked, m_plots, &DotplotPolygonTripletHolder::cancelPolygonCreation);
    connect(m_chamberDisplay, &ChamberDisplay::changeColorMode, m_plots, &DotplotPolygonTripletHolder::onColorModeChanged);
}

void ExploreChamberDisplay::onPopulationChosen(std::optional<LibLumetQt::Population::Index> population)
{
    if (!population) {
        m_chamberDisplay->onClearPopulationSelection();
        // No population clears the image's highlight and the plots' zone selection together.
        m_plots->unselectZones();
        return;
    }
    // The combo offers only the experiment's populations.
    const auto& record = m_dataSet->population(*population);
    m_plots->display(record.zones);
    // The plots get the population's zones, and the image highlights them in the population's own
    // colour.
    m_chamberDisplay->onPopulationSelected(LibLumetQt::PopulationSelection(record.zones, record.color));
}

void ExploreChamberDisplay::clearPopulationChoice()
{
    // Clearing the combo announces "no population", which would take the new highlight away.
    const QSignalBlocker blocker(m_populationCombo);
    // The blocker lasts until the function returns, covering just this one call.
    m_populationCombo->setPopulationSelection(std::nullopt);
}

void ExploreChamberDisplay::setChamberDisplayEnabled(bool enabled)
{
    m_chamberDisplay->setEnabled(enabled);
}

void ExploreChamberDisplay::onChamberSelectionChanged(QList<LibLumet::Index> indexes)
{
    LibLumetGui::guardedCall(this, [&] {
        QList<LibLumetQt::ExperimentMvc::RowId> rows;
        for (const auto& index : indexes)
            rows.append(LibLumetQt::ExperimentMvc::RowId(index));
        m_plots->onChamberSelectionChanged(indexes, rows);
    });
    // The chamber image is updated outside guardedCall, after the plots.
    m_chamberDisplay->onChamberSelectionChanged(indexes);
}

void ExploreChamberDisplay::onAxisUpdated(QList<LibLumetQt::AxisParameter> parameters)
{
    LibLumetGui::guardedCall(this, [&] { m_plots->onAxisUpdated(parameters); });
}

void ExploreChamberDisplay::onExclusionChanged()
{
    LibLumetGui::guardedCall(this, [this] { m_plots->forceRedraw(); });
    // Redraws the plots, then recomputes the image's populations for the new exclusion.
    m_chamberDisplay->updatePopulations();
}

void ExploreChamberDisplay::processNewChannelConfiguration(QList<LibLumetQt::AxisParameter> parameters)
{
    // Both parts get the new channels; the plots first, then the image.
    m_plots->processNewChannelConfiguration(parameters);
    m_chamberDisplay->processNewChannelConfiguration(parameters);
}

} // namespace Korvan::Gui
