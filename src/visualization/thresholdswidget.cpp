/*
 * Holds one ThresholdEditor per channel of the experiment, the Auto, Apply and Cancel buttons that
 * act on the data set's temporary zoning, and a colour-mode group showing either the rosace legend
 * or the population list. A typed value goes straight into the temporary zoning with an audit
 * entry. Apply commits the editors and runs m_applyOperation, Auto runs m_automaticOperation, and
 * Cancel discards the temporary changes. refreshEditors reloads the editors from the temporary
 * zoning for the selected chamber under a try-read lock; onZoningModified, showEvent and chamber
 * selection drive it. applyVisibility decides, for each colour mode, whether the legend or the
 * list is shown.
 */
#include "visualization/thresholdswidget.h"

#include "visualization/simplerosacewidget.h"
#include "visualization/thresholdeditor.h"
#include "visualization/zoningpanelsupport.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/shell/stylesheetregistry.h"
#include "liblumetgui/widgets/colormodewidget.h"

#include "liblumetqt/compensation/compensation.h"
#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/dataset/tryreadlock.h"
#include "liblumetqt/zoning/zoning.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <gsl/util>

#include <algorithm>
#include <string>

namespace Korvan::Gui {

namespace ColorModes = LibLumetQt::ColorModes;
using LibLumetQt::ExperimentMvc::SortedIndex;

namespace {

constexpr Qt::Alignment centred = Qt::AlignHCenter | Qt::AlignVCenter;

// Copies the zoning's channel list and searches it linearly, which is cheap for the few channels
// of an experiment.
bool hasChannel(const LibLumetQt::Zoning::Zoning& zoning, std::size_t channel)
{
    const auto list = LibLumetQt::Zoning::channels(zoning);
    return std::find(list.begin(), list.end(), channel) != list.end();
}

std::wstring numberText(std::size_t value)
{
    return std::to_wstring(value);
}

} // namespace

// By default Apply calls applyTemporaryZoning and Auto calls
// applyAutomaticThresholdsOfAllChannels; onApplyClicked and onAutoClicked reach the data set only
// through these two members.
ThresholdsWidget::ThresholdsWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, LibLumetQt::ColorMode initial_mode,
                                   QWidget* parent)
    : ChannelDependentParameterWidget(parent), m_dataSet(dataSet), m_colorMode(initial_mode),
      m_applyOperation([](LibLumetQt::Data::ExperimentDataSet& set) { set.applyTemporaryZoning(); }),
      m_automaticOperation(applyAutomaticThresholdsOfAllChannels)
{
    setObjectName(QStringLiteral("ThresholdsWidget"));
    m_colorModeWidget = new ColorModeWidget(initial_mode, this);
    m_rosace = new SimpleRosaceWidget(this);
    m_rosace->setObjectName(QStringLiteral("threshold_widget_rosace"));
    // The population list starts hidden; applyVisibility decides later whether it replaces the
    // legend.
    m_populationList = makePopulationList(dataSet, this, false);
    m_populationList->hide();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* thresholdGroup = new QGroupBox(tr("Fluorescence Thresholding"), this);
    thresholdGroup->setAlignment(centred);
    m_thresholdLayout = new QVBoxLayout(thresholdGroup);
    m_thresholdLayout->setContentsMargins(10, 10, 10, 10);
    m_thresholdLayout->setSpacing(10);
    m_editorLayout = new QVBoxLayout;
    m_editorLayout->setContentsMargins(0, 0, 0, 0);
    m_editorLayout->setSpacing(10);
    m_thresholdLayout->addLayout(m_editorLayout);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(10);
    // Auto is checkable. onAutoClicked keeps it checked and onApplyClicked unchecks it, so it
    // marks automatic thresholds that have not yet been applied.
    m_autoButton = makeButton(tr("Auto"), QStringLiteral("AutoButton"), true);
    m_autoButton->setCheckable(true);
    m_applyButton = makeButton(tr("Apply"), QStringLiteral("ApplyButton"), true);
    m_cancelButton = makeButton(tr("Cancel"), QStringLiteral("CancelButton"), false);
    buttonRow->addWidget(m_autoButton);
    buttonRow->addWidget(m_applyButton);
    buttonRow->addWidget(m_cancelButton);
    m_thresholdLayout->addLayout(buttonRow);
    connect(m_autoButton, &QPushButton::clicked, this, &ThresholdsWidget::onAutoClicked);
    connect(m_applyButton, &QPushButton::clicked, this, &ThresholdsWidget::onApplyClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &ThresholdsWidget::onCancelClicked);
    // At construction only permission decides whether Auto and Apply are enabled; onZoningModified
    // later enables Apply and Cancel only when the temporary zoning differs from the applied one.
    setActionsEnabled(isAnalysisAllowed());

    auto* colorGroup = new QGroupBox(tr("Color Mode"), this);
    colorGroup->setAlignment(centred);
    auto* colorLayout = new QVBoxLayout(colorGroup);
    colorLayout->setContentsMargins(0, 0, 0, 0);
    colorLayout->setSpacing(5);
    colorLayout->addSpacing(10);
    colorLayout->addWidget(m_rosace);
    auto* listLayout = new QVBoxLayout;
    listLayout->setContentsMargins(20, 20, 20, 20);
    listLayout->setSpacing(10);
    listLayout->addWidget(m_populationList);
    listLayout->addWidget(m_colorModeWidget);
    colorLayout->addLayout(listLayout);
    colorLayout->addSpacing(10);

    layout->addWidget(thresholdGroup, 1);
    layout->addWidget(colorGroup, 1);

    updateContent();

    connect(m_colorModeWidget, &ColorModeWidget::colorModeChanged, this,
            [this](LibLumetQt::ColorMode mode) { LibLumetGui::guardedCall(this, [&] { onColorModeSelected(mode); }); });
    // Only a change of the current row is forwarded, and onPopulationRowChanged passes it on only
    // in population-selection mode.
    connect(m_populationList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { onPopulationRowChanged(current.row()); });
    // If the data set's model is not a PopulationModel, this signal is left unconnected.
    if (auto* model = qobject_cast<LibLumetQt::PopulationModel*>(dataSet->populationModel()))
        connect(model, &LibLumetQt::PopulationModel::populationSelectionChanged, this,
                &ThresholdsWidget::populationSelectionChanged);
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::zoningModified, this, &ThresholdsWidget::onZoningModified);
    // A load announces its zoning while it still holds the experiment; this comes after it.
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::experimentLoadedOrAdded, this, &ThresholdsWidget::onZoningModified);
    // Built on an experiment that is not a three-colour one, the legend would explain colours its
    // plots never use.
    if (LibLumetQt::Data::hasExperimentOf(dataSet))
        updateWidgetsVisbility();
}

ThresholdsWidget::~ThresholdsWidget()
{
    // An editor that holds the focus finishes its editing when the children are destroyed, after
    // this part of the widget is gone: its value must not reach the data set from a dying page.
    for (auto& [channel, editor] : m_editors)
        disconnect(editor, nullptr, this, nullptr);
}

QPushButton* ThresholdsWidget::makeButton(const QString& text, const QString& objectName, bool checkedStyle)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    QString sheet = StyleSheetRegistry::instance().smallButtonStyleSheet();
    // A checked button keeps black text: white on the pale checked background could not be read.
    if (checkedStyle)
        sheet += QStringLiteral("QPushButton:checked{background-color:#F4F4F4;color:#000000;} QPushButton:disabled{color:gray;}");
    button->setStyleSheet(sheet);
    return button;
}

void ThresholdsWidget::setActionsEnabled(bool enabled)
{
    m_autoButton->setEnabled(enabled);
    m_applyButton->setEnabled(enabled);
}

ThresholdEditor* ThresholdsWidget::editor(std::size_t channel) const
{
    const auto found = m_editors.find(channel);
    return found == m_editors.end() ? nullptr : found->second;
}

bool ThresholdsWidget::isAnalysisAllowed() const
{
    return LibLumetQt::Data::isAllowed(m_dataSet, LibElectronicRecords::Permission::AnalyseExperiment);
}

// --- Editors ---------------------------------------------------------------------------------

bool ThresholdsWidget::channelsChanged()
{
    // Without an experiment the id list is empty, so any existing editors count as changed.
    const auto ids = LibLumetQt::Data::hasExperimentOf(m_dataSet) ? m_dataSet->channelIds() : std::vector<std::uint64_t>{};
    if (ids.size() != m_editors.size())
        return true;
    // The ids are compared in the order channelIds gives them against m_editors in its iteration
    // order, so the same ids in another order also count as changed.
    return !std::equal(ids.begin(), ids.end(), m_editors.begin(),
                       [](std::uint64_t id, const auto& entry) { return id == entry.first; });
}

void ThresholdsWidget::clearChannelContent()
{
    // Each editor is hidden and its signals to this widget are cut before removal, so an editor
    // that finishes editing while it is torn down cannot send valueUpdated.
    for (auto& [channel, editor] : m_editors) {
        editor->hide();
        editor->disconnect(this);
    }
    clearLayout(m_editorLayout);
    m_editors.clear();
}

void ThresholdsWidget::createChannelContent()
{
    // One stretch above and one below centre the editors vertically; without an experiment only
    // the two stretches remain.
    m_editorLayout->addStretch();
    if (LibLumetQt::Data::hasExperimentOf(m_dataSet)) {
        for (const std::uint64_t channel : m_dataSet->channelIds()) {
            auto* editor = new ThresholdEditor(channel, m_dataSet->channelColor(channel), this);
            // Editors are keyed by channel id, which editor() and the refresh loops use to find
            // them.
            m_editors[channel] = editor;
            connect(editor, &ThresholdEditor::valueUpdated, this, &ThresholdsWidget::onThresholdEditorValueUpdated);
            m_editorLayout->addWidget(editor, 0, centred);
        }
    }
    m_editorLayout->addStretch();
}

void ThresholdsWidget::refreshValues()
{
}

// Maps the data set's selected rows to sorted indices; the list is empty when no experiment is
// loaded.
QList<SortedIndex> ThresholdsWidget::currentRows() const
{
    QList<SortedIndex> rows;
    if (!LibLumetQt::Data::hasExperimentOf(m_dataSet))
        return rows;
    for (const auto& row : LibLumetQt::Data::selectedRowsOf(m_dataSet))
        rows.append(m_dataSet->sortedIndexOfRow(row));
    return rows;
}

void ThresholdsWidget::refreshEditors(const QList<SortedIndex>& rows)
{
    // The rows are stored before the lock is tried, so a refresh skipped while the experiment is
    // held still uses this selection next time.
    if (rows != m_rows)
        m_rows = rows;
    // While a load or an addition holds the experiment the editors keep what they show; the
    // announcement that follows it refreshes them.
    const LibLumetQt::TryReadLock reading(m_dataSet->lock());
    if (!reading)
        return;
    updateContent();
    // Every editor is cleared first, so each early return below leaves the editors empty rather
    // than showing stale values.
    for (auto& [channel, editor] : m_editors)
        editor->clear();
    if (!LibLumetQt::Data::hasExperimentOf(m_dataSet))
        return;
    const auto& temporary = m_dataSet->experiment().temporaryZoning();
    const auto& applied = m_dataSet->experiment().appliedZoning();
    // Nothing is shown when the applied zoning has no chambers, covers fewer channels than there
    // are editors, or the temporary zoning is not threshold-based.
    if (LibLumetQt::Zoning::chamberCount(applied) == 0 || LibLumetQt::Zoning::channels(applied).size() < m_editors.size()
        || !LibLumetQt::Zoning::isThresholdZoning(temporary))
        return;
    // When areValuesLockedTogether holds, chamber 0 is read whatever the selection; otherwise
    // exactly one selected row is required, and none or several leave the editors empty.
    const bool locked = LibLumetQt::Zoning::areValuesLockedTogether(temporary);
    if (!locked && m_rows.size() != 1)
        return;
    LibLumet::Index chamber(0);
    if (!locked) {
        const auto chambers = m_dataSet->toChamberIndices(m_rows);
        if (chambers.isEmpty())
            return;
        chamber = chambers.front();
    }
    // A chamber position beyond the temporary zoning would fall outside its thresholds, so the
    // editors stay empty.
    if (chamber.position >= LibLumetQt::Zoning::chamberCount(temporary))
        return;
    const bool allowed = isAnalysisAllowed();
    for (auto& [channel, editor] : m_editors) {
        if (!hasChannel(temporary, channel))
            continue;
        const std::size_t value = LibLumetQt::Zoning::zoningThresholdOfChannel(temporary, channel, chamber);
        editor->setValue(value);
        // A value differs when the applied zoning lacks the channel or the chamber, or holds
        // another value. For example, 1200 in the temporary zoning against 1000 applied enables
        // Apply. This loop only enables Apply and never disables it.
        const bool differs = !hasChannel(applied, channel) || chamber.position >= LibLumetQt::Zoning::chamberCount(applied)
                             || value != LibLumetQt::Zoning::zoningThresholdOfChannel(applied, channel, chamber);
        if (differs && allowed)
            m_applyButton->setEnabled(true);
    }
}

void ThresholdsWidget::onChamberSelectionChanged(QList<LibLumet::Index> indexes)
{
    // A hidden panel skips the refresh; showEvent catches up when the panel appears.
    LibLumetGui::guardedCall(this, [&] {
        if (!isVisible() || !LibLumetQt::Data::hasExperimentOf(m_dataSet))
            return;
        QList<SortedIndex> rows;
        const std::size_t chambers = m_dataSet->chamberCount();
        // Indices at or beyond the chamber count are dropped before they are mapped to sorted
        // rows.
        for (const LibLumet::Index chamber : indexes)
            if (chamber.position < chambers)
                rows.append(m_dataSet->sortedIndexOf(chamber));
        refreshEditors(rows);
    });
}

void ThresholdsWidget::showEvent(QShowEvent* event)
{
    ChannelDependentParameterWidget::showEvent(event);
    // Refreshing on show makes up for every refresh skipped while the panel was hidden.
    LibLumetGui::guardedCall(this, [&] { refreshEditors(currentRows()); });
}

void ThresholdsWidget::resizeEvent(QResizeEvent* event)
{
    // The legend is a square of one seventh of the panel width: 700 pixels give 100 by 100, and
    // 710 give qRound(101.43) = 101.
    const int side = qRound(width() / 7.0);
    m_rosace->rescale(QSize(side, side));
    ChannelDependentParameterWidget::resizeEvent(event);
}

void ThresholdsWidget::onThresholdEditorValueUpdated(std::size_t channel_id, std::size_t value)
{
    LibLumetGui::guardedCall(this, [&] {
        if (!LibLumetQt::Data::hasExperimentOf(m_dataSet))
            return;
        // Without permission the editors are reloaded from the zoning, which discards the typed
        // text.
        if (!requireAnalysePermission(this, m_dataSet)) {
            refreshEditors(m_rows);
            return;
        }
        // Apply is enabled as soon as a permitted value arrives, before the zoning kind is checked
        // below.
        m_applyButton->setEnabled(true);
        // With no stored rows, or rows that map to no chamber, the value goes to chamber 0.
        LibLumet::Index chamber(0);
        if (!m_rows.isEmpty()) {
            const auto chambers = m_dataSet->toChamberIndices(m_rows);
            if (!chambers.isEmpty())
                chamber = chambers.front();
        }
        auto& temporary = m_dataSet->experiment().temporaryZoning();
        // Under polygons a typed value changes nothing, so nothing is recorded either.
        if (!LibLumetQt::Zoning::isThresholdZoning(temporary))
            return;
        LibLumetQt::Zoning::setZoningThreshold(temporary, channel_id, chamber, value);
        // The audit entry reads, for example, "Set <channel name> threshold value to 1500 RFU".
        m_dataSet->addAuditTrailEntry(L"Set " + m_dataSet->channelName(channel_id).toStdWString() + L" threshold value to "
                                      + numberText(value) + L" RFU");
    });
}

void ThresholdsWidget::onZoningModified()
{
    LibLumetGui::guardedCall(this, [&] {
        {
            // The inner block releases the read lock before refreshEditors, which tries its own
            // lock.
            const LibLumetQt::TryReadLock locked(m_dataSet->lock());
            if (!locked)
                return;
            if (LibLumetQt::Data::hasExperimentOf(m_dataSet) && isAnalysisAllowed()) {
                // Apply and Cancel are enabled exactly when the temporary zoning differs from the
                // applied one; without an experiment or permission they keep their current state.
                const bool differs =
                    !(m_dataSet->experiment().temporaryZoning() == m_dataSet->experiment().appliedZoning());
                m_applyButton->setEnabled(differs);
                m_cancelButton->setEnabled(differs);
            }
        }
        refreshEditors(currentRows());
    });
}

// --- Actions ---------------------------------------------------------------------------------

void ThresholdsWidget::runHeavy(const std::function<void()>& work)
{
    // Pending events run after the start signal is emitted, so its receivers can update the screen
    // before the blocking work begins.
    emit heavyProcessingStarted();
    QCoreApplication::processEvents();
    // The finished signal is emitted when this scope ends, including when work throws, so
    // heavyProcessingStarted is always paired with heavyProcessingFinished.
    const auto finished = gsl::finally([this] { emit heavyProcessingFinished(); });
    work();
}

void ThresholdsWidget::onApplyClicked()
{
    // The guard's error pop-up comes after heavyProcessingFinished: the window is thawed first.
    LibLumetGui::guardedCall(this, [&] {
        if (!requireExperiment(this, m_dataSet) || !requireAnalysePermission(this, m_dataSet))
            return;
        // Applying ends the automatic state that Auto left checked.
        m_autoButton->setChecked(false);
        runHeavy([this] {
            m_applyButton->setEnabled(false);
            // Editors commit before the zoning is applied, so a later resetValues shows the values
            // that were applied.
            for (auto& [channel, editor] : m_editors)
                editor->commit();
            m_applyOperation(*m_dataSet);
            m_dataSet->addAuditTrailEntry(L"The user applied the changes on the thresholds configuration");
        });
    });
}

void ThresholdsWidget::onCancelClicked()
{
    LibLumetGui::guardedCall(this, [&] {
        // Discarding the temporary zoning is left to cancelTemporaryZoning, which is given the
        // audit sentence to record.
        cancelTemporaryZoning(this, m_dataSet, L"The user cancelled the changes on the thresholds configuration");
    });
}

void ThresholdsWidget::onAutoClicked()
{
    // A second click on the checked button unchecks it for a moment; it stays checked until Apply.
    m_autoButton->setChecked(true);
    LibLumetGui::guardedCall(this, [&] {
        if (!requireExperiment(this, m_dataSet) || !requireAnalysePermission(this, m_dataSet))
            return;
        // Automatic thresholds run only on threshold zoning; under polygons the click leaves
        // everything unchanged.
        if (!LibLumetQt::Zoning::isThresholdZoning(m_dataSet->experiment().temporaryZoning()))
            return;
        runHeavy([this] {
            m_automaticOperation(*m_dataSet);
            // The editors are refreshed before the audit sentence is built, so the sentence and
            // the editors show the same zoning.
            refreshEditors(currentRows());
            // The values come from the zoning, whole: an editor's text could never hold more
            // than what a user may type.
            const auto& temporary = m_dataSet->experiment().temporaryZoning();
            std::wstring sentence = L"Automatic computing of the thresholds applied:";
            for (const auto& [channel, editor] : m_editors) {
                if (!hasChannel(temporary, channel) || LibLumetQt::Zoning::chamberCount(temporary) == 0)
                    continue;
                // The audit reads chamber 0 for each channel, giving lines such as "-<channel
                // name>: 1500 RFU" under the heading; channels missing from the zoning are
                // skipped.
                const std::size_t value = LibLumetQt::Zoning::zoningThresholdOfChannel(temporary, channel, LibLumet::Index(0));
                sentence += L"\n-" + m_dataSet->channelName(channel).toStdWString() + L": " + numberText(value) + L" RFU";
            }
            m_dataSet->addAuditTrailEntry(sentence);
        });
    });
}

void ThresholdsWidget::resetValues()
{
    // Each editor shows its committed value again, and Apply is disabled because nothing differs
    // from the last commit.
    for (auto& [channel, editor] : m_editors)
        editor->reset();
    m_applyButton->setEnabled(false);
}

// --- Colour mode and legend ------------------------------------------------------------------

bool ThresholdsWidget::applyVisibility(LibLumetQt::ColorMode mode)
{
    // Answers false for any mode not listed, so onColorModeSelected keeps the previous mode.
    switch (mode) {
    case ColorModes::Full:
    case ColorModes::Duplex:
    case ColorModes::Simplex: {
        m_rosace->reset();
        // The legend is shown only when an experiment is loaded, its zoning is threshold-based and
        // it has the standard channels. Otherwise the population list replaces it, without column
        // 2 and without selection.
        const bool legend = LibLumetQt::Data::hasExperimentOf(m_dataSet)
                            && LibLumetQt::Zoning::isThresholdZoning(m_dataSet->experiment().temporaryZoning())
                            && m_dataSet->hasStandardChannels();
        m_rosace->setVisible(legend);
        m_populationList->setVisible(!legend);
        if (!legend) {
            m_populationList->hideColumn(2);
            m_populationList->setSelectionMode(QAbstractItemView::NoSelection);
        }
        return true;
    }
    case ColorModes::PopulationSelection:
        m_rosace->reset();
        m_rosace->hide();
        m_populationList->show();
        // isVisible is true only when every ancestor is shown too, so on a hidden page the column
        // and selection setup is skipped.
        if (m_populationList->isVisible()) {
            m_populationList->showColumn(2);
            m_populationList->setSelectionMode(QAbstractItemView::SingleSelection);
        }
        return true;
    default: return false;
    }
}

void ThresholdsWidget::onColorModeSelected(LibLumetQt::ColorMode mode)
{
    if (applyVisibility(mode))
        m_colorMode = mode;
    // colorModeChanged is emitted even for a mode that applyVisibility refused, while m_colorMode
    // keeps the old value.
    emit colorModeChanged(mode);
}

void ThresholdsWidget::updateWidgetsVisbility()
{
    LibLumetGui::guardedCall(this, [&] { applyVisibility(m_colorMode); });
}

void ThresholdsWidget::onPopulationRowChanged(int row)
{
    // A row of -1, meaning no current row, and any mode other than population selection are
    // ignored.
    if (row < 0 || m_colorModeWidget->colorMode() != ColorModes::PopulationSelection)
        return;
    if (auto* model = qobject_cast<LibLumetQt::PopulationModel*>(m_dataSet->populationModel()))
        model->selectionChangedInSomeView(LibLumetQt::Population::Index(std::size_t(row)));
}

void ThresholdsWidget::updateRosaceImageOneChannel(size_t channel)
{
    // In Full mode the three-colour picture stays whatever channels are plotted; both update slots
    // below share this rule.
    if (m_colorMode != ColorModes::Full)
        m_rosace->updateOneChannel(channel);
}

void ThresholdsWidget::updateRosaceImage(size_t first_channel, size_t second_channel)
{
    if (m_colorMode != ColorModes::Full)
        m_rosace->update(first_channel, second_channel);
}

void ThresholdsWidget::resetRosaceImage()
{
    m_rosace->reset();
}

void ThresholdsWidget::enableFullColorMode(bool is_enabled)
{
    m_colorModeWidget->enableFullColorMode(is_enabled);
}

void ThresholdsWidget::enableSimplexColorMode(bool is_enabled)
{
    m_colorModeWidget->enableSimplexColorMode(is_enabled);
}

void ThresholdsWidget::enableDuplexColorMode(bool is_enabled)
{
    m_colorModeWidget->enableDuplexColorMode(is_enabled);
}

void ThresholdsWidget::enablePopulationColorMode(bool is_enabled)
{
    m_colorModeWidget->enablePopulationColorMode(is_enabled);
}

void ThresholdsWidget::setColorMode(LibLumetQt::ColorMode new_mode)
{
    m_colorModeWidget->setColorMode(new_mode);
}

LibLumetQt::ColorMode ThresholdsWidget::getCurrentColorMode()
{
    return m_colorModeWidget->colorMode();
}

} // namespace Korvan::Gui
