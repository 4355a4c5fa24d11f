/*
 * Builds the control strip: a left column with the plot-page navigation and the type and scope
 * boxes, and a stacked layout holding the thresholds and polygons panels. On every zoningModified
 * of the data set, the front panel and both boxes are re-read from the temporary zoning. Box
 * changes made by code are signal-blocked, so only user choices reach onZoningTypeChosen and
 * onScopeChosen. A confirmed type switch runs between the heavy-processing signals: it removes
 * every population and rebuilds the zoning. While a polygon zoning is shown, the thresholds'
 * colour mode is put aside and restored on return.
 */
#include "visualization/zoningwidget.h"

#include "visualization/plotnavigationwidget.h"
#include "visualization/polygonswidget.h"
#include "visualization/thresholdswidget.h"
#include "visualization/zoningpanelsupport.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/shell/stylesheetregistry.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/io/zavdata/importedexperimentsetup.h"
#include "liblumetqt/model/populationindex.h"
#include "liblumetqt/zoning/population.h"
#include "liblumetqt/zoning/zoning.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QSignalBlocker>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <gsl/assert>
#include <gsl/util>

#include <algorithm>

namespace Korvan::Gui {

namespace {

using LibLumetQt::Data::ExperimentDataSet;

// Substituted for every %1 of the combo-box style sheet.
constexpr auto grey = "#E4E4E4";

QString buttonStyle()
{
    return StyleSheetRegistry::instance().buttonStyleSheet();
}

} // namespace

// The panels and the navigation must exist before the group builders run, because
// makeNavigationGroup lays out m_navigation and connects it, and the final sync reads m_zoningType
// and m_scope.
ZoningWidget::ZoningWidget(ExperimentDataSet* dataSet, LibLumetQt::ColorMode initial_mode, QWidget* parent)
    : QWidget(parent)
    , m_dataSet(dataSet)
    , m_initialMode(initial_mode)
{
    Expects(dataSet != nullptr);
    setObjectName(QStringLiteral("ZoningWidget"));
    setStyleSheet(buttonStyle());
    m_thresholds = new ThresholdsWidget(dataSet, initial_mode, this);
    m_polygons = new PolygonsWidget(dataSet, this);
    // Created without a parent; it becomes a child of the navigation group when that group's
    // layout takes it.
    m_navigation = new PlotNavigationWidget(dataSet, false, nullptr);

    auto* outer = new QHBoxLayout;
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(10);
    auto* column = new QWidget(this);
    auto* columnLayout = new QVBoxLayout(column);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    columnLayout->setSpacing(10);
    // The two groups share the column equally. In the outer row, the column gets stretch 1 against
    // 2 for the panels, so the panels take about two thirds of the width.
    columnLayout->addWidget(makeNavigationGroup(), 3);
    columnLayout->addWidget(makeStrategyGroup(), 3);
    outer->addWidget(column, 1);
    // This replaces the sheet set above; the new one includes the button style again, plus the
    // combo and label rules.
    setStyleSheet(makeStyleSheet());

    // Panels are chosen by widget in showZoningPanel, not by index, so the order here only sets
    // the index of each.
    m_panels = new QStackedLayout;
    m_panels->addWidget(m_thresholds);
    m_panels->addWidget(m_polygons);
    outer->addLayout(m_panels, 2);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretches above and below centre the strip vertically.
    layout->addStretch();
    layout->addLayout(outer);
    layout->addStretch();

    connect(m_polygons, &PolygonsWidget::removeCurrent, this, &ZoningWidget::removeCurrentPolygons);
    connect(m_thresholds, &ThresholdsWidget::colorModeChanged, this, &ZoningWidget::colorModeChanged);
    connect(m_thresholds, &ThresholdsWidget::populationSelectionChanged, this, &ZoningWidget::populationSelectionChanged);
    connect(m_thresholds, &ThresholdsWidget::heavyProcessingStarted, this, &ZoningWidget::heavyProcessingStarted);
    connect(m_thresholds, &ThresholdsWidget::heavyProcessingFinished, this, &ZoningWidget::heavyProcessingFinished);
    connect(m_dataSet, &ExperimentDataSet::zoningModified, this, &ZoningWidget::showZoningPanel);
    // Together with syncZoningControls, this puts the starting state in place; later calls come
    // from zoningModified.
    showZoningPanel();
    syncZoningControls();
}

QWidget* ZoningWidget::makeNavigationGroup()
{
    auto* group = new QGroupBox(tr("Plots Navigation"), this);
    group->setAlignment(Qt::AlignCenter);
    auto* layout = new QHBoxLayout(group);
    layout->addStretch();
    layout->addWidget(m_navigation);
    layout->addStretch();
    connect(m_navigation, &PlotNavigationWidget::setToDisplayChanged, this, &ZoningWidget::setToDisplayChanged);
    connect(m_navigation, &PlotNavigationWidget::addSet, this, &ZoningWidget::addSet);
    connect(m_navigation, &PlotNavigationWidget::removeCurrentSet, this, &ZoningWidget::removeCurrentSet);
    return group;
}

QWidget* ZoningWidget::makeStrategyGroup()
{
    auto* group = new QGroupBox(tr("Zoning strategy"), this);
    group->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(10, 10, 10, 10);
    m_zoningType = new QComboBox(group);
    m_zoningType->setObjectName(QStringLiteral("zoningwidget_zoning_cb"));
    // Index 0 means thresholds and 1 means polygons; syncZoningControls and switchZoningType rely
    // on this order.
    m_zoningType->addItems({tr("PosNeg Thresholds"), tr("Polygons")});
    m_scope = new QComboBox(group);
    m_scope->setObjectName(QStringLiteral("zoningwidget_thresholding_cb"));
    // Index 0 means values locked together across chambers and 1 means individual; onScopeChosen
    // and syncZoningControls rely on this order.
    m_scope->addItems({tr("Common"), tr("Individual")});
    layout->addStretch();
    layout->addWidget(new QLabel(tr("Type:"), group));
    layout->addWidget(m_zoningType);
    layout->addStretch();
    layout->addWidget(new QLabel(tr("Definition Scope:"), group));
    layout->addWidget(m_scope);
    layout->addStretch();
    connect(m_zoningType, qOverload<int>(&QComboBox::currentIndexChanged), this, &ZoningWidget::onZoningTypeChosen);
    connect(m_scope, qOverload<int>(&QComboBox::currentIndexChanged), this, &ZoningWidget::onScopeChosen,
            Qt::DirectConnection);
    connect(m_dataSet, &ExperimentDataSet::zoningModified, this, &ZoningWidget::syncZoningControls);
    return group;
}

QString ZoningWidget::makeStyleSheet() const
{
    const QString g = QString::fromLatin1(grey);
    const QString combo =
        QStringLiteral("QComboBox{border: 1px solid %1; background-color: white; height: 1.6em;}"
                       "QComboBox:hover{background-color: %1; border: 1px solid %1;}"
                       "QComboBox::drop-down{border: none; background-color: white;}"
                       "QComboBox::drop-down:hover{border: none; background-color: %1;}"
                       "QComboBox QAbstractItemView{border: 1px solid %1; outline: 1px solid %1; background-color: white;"
                       " color: black; selection-background-color: #F4F4F4; selection-color: #000000;}"
                       "QComboBox::down-arrow{image: url(:/images/arrow_down.png); border: none; background-color: white;"
                       " width: 8px;}"
                       "QComboBox::down-arrow:hover{background-color: %1; width: 10px;}")
            .arg(g);
    return combo + buttonStyle() + QStringLiteral("QLabel{color: ") + QStringLiteral("#000000") +
           QStringLiteral("; font-size: 10pt; text-align:center;}");
}

void ZoningWidget::setZoningControlsEnabled(bool enabled)
{
    m_zoningType->setEnabled(enabled);
    m_scope->setEnabled(enabled);
    m_thresholds->setEnabled(enabled);
    m_polygons->setEnabled(enabled);
}

void ZoningWidget::setEditControlsEnabled(bool enabled)
{
    m_zoningType->setEnabled(enabled);
    m_scope->setEnabled(enabled);
    m_thresholds->setEnabled(enabled);
    m_polygons->setApplyCancelEnabled(enabled);
}

bool ZoningWidget::isPopulationAutocreationActivated() const
{
    return m_polygons->isPopulationAutocreationActivated();
}

QWidget* ZoningWidget::shownPanel() const
{
    return m_panels->currentWidget();
}

void ZoningWidget::updateRosaceImageOneChannel(size_t channel)
{
    m_thresholds->updateRosaceImageOneChannel(channel);
}

void ZoningWidget::updateRosaceImage(size_t first_channel, size_t second_channel)
{
    m_thresholds->updateRosaceImage(first_channel, second_channel);
}

void ZoningWidget::resetRosaceImage()
{
    m_thresholds->resetRosaceImage();
}

void ZoningWidget::enableFullColorMode(bool is_enabled)
{
    m_thresholds->enableFullColorMode(is_enabled);
}

void ZoningWidget::enableSimplexColorMode(bool is_enabled)
{
    m_thresholds->enableSimplexColorMode(is_enabled);
}

void ZoningWidget::enableDuplexColorMode(bool is_enabled)
{
    m_thresholds->enableDuplexColorMode(is_enabled);
}

void ZoningWidget::enablePopulationColorMode(bool is_enabled)
{
    m_thresholds->enablePopulationColorMode(is_enabled);
}

void ZoningWidget::onChamberSelectionChanged(QList<LibLumet::Index> indexes)
{
    m_thresholds->onChamberSelectionChanged(indexes);
}

void ZoningWidget::updateWidgetsVisbility()
{
    m_thresholds->updateWidgetsVisbility();
}

void ZoningWidget::setColorMode(LibLumetQt::ColorMode new_mode)
{
    m_thresholds->setColorMode(new_mode);
}

LibLumetQt::ColorMode ZoningWidget::getCurrentColorMode()
{
    return m_thresholds->getCurrentColorMode();
}

void ZoningWidget::numberOfPlotPagesChanged(int total, int current_index)
{
    m_navigation->numberOfElementsChanged(total, current_index);
}

void ZoningWidget::showZoningPanel()
{
    // The temporary zoning decides this, so the panel follows unapplied edits as well as applied
    // ones.
    const bool thresholds = LibLumetQt::Zoning::isThresholdZoning(m_dataSet->experiment().temporaryZoning());
    m_panels->setCurrentWidget(thresholds ? static_cast<QWidget*>(m_thresholds) : m_polygons);
}

void ZoningWidget::syncZoningControls()
{
    // The signal blockers keep these programmatic index changes from reaching onZoningTypeChosen,
    // which would ask for confirmation and switch, and onScopeChosen, which would write an audit
    // entry. The braces release the first blocker before the second is taken.
    const auto& zoning = m_dataSet->experiment().temporaryZoning();
    {
        const QSignalBlocker blocker(m_zoningType);
        const bool thresholds = LibLumetQt::Zoning::isThresholdZoning(zoning);
        m_zoningType->setCurrentIndex(thresholds ? 0 : 1);
        followZoningInColorMode(thresholds);
    }
    const QSignalBlocker blocker(m_scope);
    m_scope->setCurrentIndex(LibLumetQt::Zoning::areValuesLockedTogether(zoning) ? 0 : 1);
}

// Entering polygons stashes the current mode only once, so repeated zoningModified calls keep the
// first one. A stashed PopulationSelection is replaced by the initial mode. For example, from
// Duplex under thresholds: Duplex is stashed and PopulationSelection is shown. On return, Duplex
// is set again and the stash is cleared. Without a stash, the current mode stays.
void ZoningWidget::followZoningInColorMode(bool thresholds)
{
    if (!thresholds) {
        if (!m_thresholdMode) {
            const auto current = m_thresholds->getCurrentColorMode();
            m_thresholdMode = current != LibLumetQt::ColorModes::PopulationSelection ? current : m_initialMode;
        }
        m_thresholds->setColorMode(LibLumetQt::ColorModes::PopulationSelection);
        return;
    }
    // Back under thresholds no population is selected yet: left in population selection, the plots
    // would draw every droplet as unselected.
    if (!m_thresholdMode)
        return;
    const auto wanted = *m_thresholdMode;
    m_thresholdMode.reset();
    m_thresholds->setColorMode(wanted);
    // A mode the experiment does not offer (full colours without the standard channels).
    if (m_thresholds->getCurrentColorMode() != wanted)
        m_thresholds->setColorMode(m_initialMode);
}

void ZoningWidget::onScopeChosen(int index)
{
    // A refusal puts the box back to the other entry with signals blocked, since the user's pick
    // is already shown. For example, a refused choice of 1 (individual) shows 0 again. Nothing is
    // changed and nothing is audited.
    LibLumetGui::guardedCall(this, [&] {
        if (!requireAnalysePermission(this, m_dataSet)) {
            const QSignalBlocker blocker(m_scope);
            m_scope->setCurrentIndex(index == 0 ? 1 : 0);
            return;
        }
        LibLumetQt::Zoning::setValuesLockedTogether(m_dataSet->experiment().temporaryZoning(), index == 0);
        m_dataSet->addAuditTrailEntry(index != 0 ? L"Zoning scope changed to: Individual per chamber"
                                                 : L"Zoning scope changed to: Common for all chambers");
    });
}

void ZoningWidget::onZoningTypeChosen(int index)
{
    // switched turns true only when switchZoningType returns. A missing experiment, a refused
    // permission, any answer other than Yes, or work that does not return all leave it false, and
    // the box is reverted.
    bool switched = false;
    LibLumetGui::guardedCall(this, [&] {
        if (!requireExperiment(this, m_dataSet) || !requireAnalysePermission(this, m_dataSet))
            return;
        const int answer = LibLumetGui::PopUpWidget::askQuestion(
            this, tr("Are you sure?"), false, QCoreApplication::translate("PopUpWidget", "Yes"),
            QCoreApplication::translate("PopUpWidget", "No"), QString(), QPixmap(QStringLiteral(":/images/Global_Help_1.png")));
        if (answer != QMessageBox::Yes)
            return;
        switched = switchZoningType();
    });
    if (!switched)
        revertZoningType(index);
}

// Setting the other entry works because the box holds exactly two items. Signals are blocked so
// the revert does not ask again.
void ZoningWidget::revertZoningType(int index)
{
    const QSignalBlocker blocker(m_zoningType);
    m_zoningType->setCurrentIndex(index == 0 ? 1 : 0);
}

bool ZoningWidget::switchZoningType()
{
    emit heavyProcessingStarted();
    // Lets the heavy-processing reaction paint before the blocking work starts. gsl::finally emits
    // the finish signal on a normal return and when an exception leaves the function.
    QCoreApplication::processEvents();
    const auto finished = gsl::finally([this] { emit heavyProcessingFinished(); });
    // Each pass removes the first population until the count reaches zero, whatever the count was.
    while (m_dataSet->populationCount() > 0)
        m_dataSet->removePopulation(LibLumetQt::Population::Index{0});
    // The applied zoning, not the temporary one, decides the direction: applied thresholds lead to
    // polygons, and anything else leads to thresholds.
    if (LibLumetQt::Zoning::isThresholdZoning(m_dataSet->experiment().appliedZoning()))
        switchToPolygons();
    else
        switchToThresholds();
    emit zoningSwitched();
    // Every path that returns answers true.
    return true;
}

void ZoningWidget::switchToPolygons()
{
    // resetZoning receives a polygon zoning built from the applied one, which replaces the zoning.
    m_dataSet->resetZoning(LibLumetQt::Zoning::emptyPolygonZoningLike(m_dataSet->experiment().appliedZoning()));
    m_dataSet->addAuditTrailEntry(L"Experiment zoning has switched to Polygons.");
}

void ZoningWidget::switchToThresholds()
{
    // Sorting pairs each place with ascending channel ids. For example, ids {3,1,2} become
    // {1,2,3}, and place 0 uses record 1 with a population positive in the first of 3 channels.
    // Expects makes sure there is one record per id. records.at throws for an id missing from the
    // records.
    auto channels = m_dataSet->channelIds();
    std::sort(channels.begin(), channels.end());
    const auto& records = m_dataSet->experiment().channels();
    Expects(channels.size() == records.size());
    // Thresholds are computed before the populations are built from them.
    applyAutomaticThresholdsOfAllChannels(*m_dataSet);
    for (std::size_t place = 0; place < channels.size(); ++place) {
        const auto& record = records.at(channels[place]);
        const auto index = m_dataSet->addPopulation();
        m_dataSet->experiment().population(index) =
            LibLumetQt::Population::Population(LibLumetQt::Data::populationIndexesPositiveInChannel(channels.size(), place),
                                               QString::fromStdWString(record.fluorophore),
                                               QColor(QString::fromStdWString(record.color)));
    }
    // The loop covers every population. After switchZoningType's removals, these are just the ones
    // made above.
    for (std::size_t position = 0; position < m_dataSet->populationCount(); ++position)
        m_dataSet->onPopulationUpdated(LibLumetQt::Population::Index{position});
    m_dataSet->addAuditTrailEntry(L"Experiment zoning has switched to Threholds. Default thresholds computed and applied.");
}

} // namespace Korvan::Gui
