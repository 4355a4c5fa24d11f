/*
 * Builds the population editor: a ZoneSelector on the left and a Populations group on the right.
 * The group holds add and remove buttons, a table over the data set's population model, and a
 * two-page stack showing either an EDIT button or the edition panel. Selecting a row sets
 * m_currentIndex and copies the stored population into m_edited, the working copy changed by the
 * edition controls, zone checks and negative buttons. Edit switches the stack, the selector and
 * the table into edition. Apply writes m_edited back into the experiment, and Cancel reloads it
 * from the stored population. Creations, edition starts, applied editions and removals each add an
 * audit trail entry.
 */
#include "pages/analyze/populationeditor.h"

#include "pages/analyze/populationattributespopup.h"
#include "pages/analyze/zoneselector.h"
#include "visualization/zoningpanelsupport.h"

#include "guitools/widgets/coloreditor.h"
#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/shell/styleditemdelegatewithoutfocus.h"
#include "liblumetgui/shell/stylesheetregistry.h"
#include "liblumetgui/widgets/collapsablegroupbox.h"
#include "liblumetgui/widgets/colordelegate.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/display/displayhelpers.h"

#include "libutils/log.h"

#include <gsl/assert>

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedLayout>
#include <QTableView>
#include <QVBoxLayout>

namespace Korvan::Gui::Populations {

namespace {

using LibLumetQt::Population::Index;

// Type selectors write namespaces with -- in place of ::, which is how Qt style sheets match a
// namespaced class such as the zone selector.
const QString editorStyleSheet = QStringLiteral(
    ".QGroupBox, Korvan--Gui--Populations--ZoneSelector { margin-top: 15px; font-size: 10.5pt; color: black;"
    " border: 1px solid black; background: #F4F4F4; }"
    ".QGroupBox::title, Korvan--Gui--Populations--ZoneSelector::title { subcontrol-origin: margin;"
    " subcontrol-position: top center; padding: 5 20 5 20; background: #F4F4F4; border: 1px solid black;"
    " border-radius: 14px; color: black; }"
    "QListView { border: 1px solid #E4E4E4; }");

// Colour proposed for a new population in the add pop-up.
const QColor newPopulationColor(179, 124, 78, 255);

// Buttons made here take their style from the registry's Button entry rather than from a local
// sheet.
QPushButton* registeredButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    StyleSheetRegistry::instance().registerWidget(button, StyleSheetRegistry::Button);
    return button;
}

// Callers compare the answer with QMessageBox::No; any other answer lets the action go ahead.
int askYesNo(QWidget* parent, const QString& question)
{
    return LibLumetGui::PopUpWidget::askQuestion(parent, question, false,
                                                 QCoreApplication::translate("Korvan::LibLumetGui::PopUpWidget", "Yes"),
                                                 QCoreApplication::translate("Korvan::LibLumetGui::PopUpWidget", "No"), QString(),
                                                 QPixmap(QStringLiteral(":/images/Global_Help_1.png")));
}

} // namespace

PopulationEditor::PopulationEditor(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent, ZoneViewsFactory views)
    : QWidget(parent)
    , m_dataSet(dataSet)
{
    // Every method here dereferences m_dataSet, so a null data set breaks the Expects contract.
    Expects(dataSet != nullptr);
    initAnalyzePanelResources();
    setObjectName(QStringLiteral("PopulationEditor"));
    m_zoneSelector = new ZoneSelector(dataSet, this, std::move(views));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 40);
    layout->setSpacing(40);
    // Stretch factors 3 and 1 give the selector three quarters of the width.
    layout->addWidget(m_zoneSelector, 3);
    auto* side = new QVBoxLayout;
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(0);
    side->addStretch(1);
    side->addWidget(makePopulationsGroup(), 6);
    side->addStretch(1);
    layout->addLayout(side, 1);
    setStyleSheet(editorStyleSheet);

    connect(m_zoneSelector, &ZoneSelector::zoneCheckedChanged, this, &PopulationEditor::onZoneCheckedChanged);
    updateEditButton();
    updateAddRemoveButtons();
}

QWidget* PopulationEditor::makePopulationsGroup()
{
    auto* group = new QGroupBox(tr("Populations"), this);
    m_groupGrid = new QGridLayout(group);
    m_groupGrid->setContentsMargins(20, 20, 20, 20);
    m_groupGrid->setSpacing(10);
    // Row 0 holds the buttons, row 1 the table and row 2 the edit container; onEditClicked and
    // leaveEdition swap the weights of rows 1 and 2.
    m_groupGrid->setRowStretch(0, 0);
    m_groupGrid->setRowStretch(1, 3);
    m_groupGrid->setRowStretch(2, 1);

    // Permission is read once here for the initial enabled state; updateAddRemoveButtons and
    // updateEditButton read it again on every refresh.
    const bool allowed = mayAnalyse();
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 20, 20, 20);
    buttons->setSpacing(10);
    m_addButton = registeredButton(tr("Add Population"), group);
    m_addButton->setObjectName(QStringLiteral("add_population_button"));
    m_removeButton = registeredButton(tr("Remove Population"), group);
    m_removeButton->setObjectName(QStringLiteral("remove_population_button"));
    m_addButton->setEnabled(allowed);
    m_removeButton->setEnabled(allowed);
    buttons->addWidget(m_addButton, 3);
    buttons->addStretch(1);
    buttons->addWidget(m_removeButton, 3);
    m_groupGrid->addLayout(buttons, 0, 0);
    connect(m_addButton, &QPushButton::clicked, this, &PopulationEditor::onAddPopulationClicked);
    connect(m_removeButton, &QPushButton::clicked, this, &PopulationEditor::onRemovePopulationClicked);

    m_populationList = new QTableView(group);
    m_populationList->setObjectName(QStringLiteral("population_list"));
    m_populationList->setShowGrid(false);
    m_populationList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_populationList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_populationList->horizontalHeader()->setStretchLastSection(true);
    m_populationList->horizontalHeader()->hide();
    m_populationList->verticalHeader()->hide();
    m_populationList->setModel(m_dataSet->populationModel());
    // Column 0 draws the colour, 30 pixels wide, column 1 the name without a focus frame, and
    // column 2 is hidden.
    m_populationList->setItemDelegateForColumn(0, new ColorDelegate(m_populationList));
    m_populationList->setItemDelegateForColumn(1, new StyledItemDelegateWithoutFocus(m_populationList));
    m_populationList->setColumnHidden(2, true);
    m_populationList->setColumnWidth(0, 30);
    m_populationList->setStyleSheet(QStringLiteral("QTableView { border: 1px solid #E4E4E4; }"
                                                   "QTableView::item:selected { background-color: #F4F4F4; color: black; }"));
    m_groupGrid->addWidget(m_populationList, 1, 0);
    // Single selection allows one current row at a time; each change reloads m_currentIndex and
    // m_edited.
    connect(m_populationList->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &PopulationEditor::onCurrentRowChanged);
    // A reset (another experiment) drops the list's current row without announcing it.
    connect(m_dataSet->populationModel(), &QAbstractItemModel::modelReset, this, [this] {
        // Edition is left first because onCurrentRowChanged ignores every call while m_editing is
        // set.
        if (m_editing)
            leaveEdition();
        onCurrentRowChanged();
    });

    auto* container = new QWidget(group);
    container->setObjectName(QStringLiteral("population_edition_container"));
    container->setAttribute(Qt::WA_StyledBackground);
    container->setStyleSheet(QStringLiteral("#population_edition_container { background: #F4F4F4; }"));
    auto* containerLayout = new QVBoxLayout(container);
    // Page order matters: the edit row is added first and the edition panel second, and
    // stackPage() reports which page is shown.
    m_editionStack = new QStackedLayout;
    containerLayout->addLayout(m_editionStack, 5);

    auto* editRow = new QWidget(container);
    editRow->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* editRowLayout = new QHBoxLayout(editRow);
    m_editButton = new QPushButton(tr("EDIT"), editRow);
    m_editButton->setObjectName(QStringLiteral("edit_population_button"));
    m_editButton->setStyleSheet(StyleSheetRegistry::instance().buttonStyleSheet());
    m_editButton->setEnabled(allowed);
    editRowLayout->addStretch(1);
    editRowLayout->addWidget(m_editButton, 1);
    editRowLayout->addStretch(1);
    connect(m_editButton, &QPushButton::clicked, this, &PopulationEditor::onEditClicked);
    m_editionStack->addWidget(editRow);
    m_editionStack->addWidget(makeEditionPanel());
    m_groupGrid->addWidget(container, 2, 0);
    return group;
}

QWidget* PopulationEditor::makeEditionPanel()
{
    // Created without a parent; adding it to the stack in makePopulationsGroup gives it one.
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("population_edition_panel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#population_edition_panel { background: transparent; border: 1px solid #E4E4E4; }"));
    auto* layout = new QVBoxLayout(panel);

    auto* actions = new QHBoxLayout;
    auto* apply = new QPushButton(tr("APPLY"), panel);
    apply->setObjectName(QStringLiteral("apply_population_button"));
    auto* cancel = new QPushButton(tr("CANCEL"), panel);
    cancel->setObjectName(QStringLiteral("cancel_population_button"));
    for (auto* button : {apply, cancel})
        button->setStyleSheet(StyleSheetRegistry::instance().buttonStyleSheet());
    actions->addStretch(1);
    actions->addWidget(apply, 2);
    actions->addStretch(1);
    actions->addWidget(cancel, 2);
    actions->addStretch(1);
    layout->addLayout(actions);
    layout->addStretch(1);
    connect(apply, &QPushButton::clicked, this, &PopulationEditor::onApplyClicked);
    connect(cancel, &QPushButton::clicked, this, &PopulationEditor::onCancelClicked);

    auto* attributes = new QGridLayout;
    attributes->addWidget(new QLabel(tr("Color"), panel), 1, 0, Qt::AlignCenter);
    attributes->addWidget(new QLabel(tr("Name"), panel), 1, 1, Qt::AlignCenter);
    m_colorEditor = new LumetGui::Tarnwell::ColorEditor(panel);
    m_colorEditor->setObjectName(QStringLiteral("population_color_editor"));
    attributes->addWidget(m_colorEditor, 2, 0);
    m_nameEdit = new QLineEdit(panel);
    m_nameEdit->setObjectName(QStringLiteral("population_name_edit"));
    m_nameEdit->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #E4E4E4; min-height: 25px; }"));
    m_nameEdit->setValidator(makePopulationNameValidator(m_nameEdit));
    attributes->addWidget(m_nameEdit, 2, 1);
    layout->addLayout(attributes);
    layout->addStretch(2);
    // Colour changes go straight into the working copy; nothing reaches the experiment before
    // Apply.
    connect(m_colorEditor, &LumetGui::Tarnwell::ColorEditor::colorChanged, this, [this](QColor color) { m_edited.color = color; });
    // textEdited fires only when the user types, so startEdition's setText does not rewrite
    // m_edited.name.
    connect(m_nameEdit, &QLineEdit::textEdited, this, [this](const QString& text) { m_edited.name = text; });

    layout->addWidget(makeNegativesGroup(panel));
    return panel;
}

LibLumetGui::CollapsableGroupBox* PopulationEditor::makeNegativesGroup(QWidget* parent)
{
    auto* content = new QVBoxLayout;
    content->addSpacing(8);
    auto* helpRow = new QHBoxLayout;
    auto* whatIsThat = new QPushButton(QIcon(QStringLiteral(":/images/help.png")), tr("What is that?"));
    whatIsThat->setObjectName(QStringLiteral("what_is_that_button"));
    whatIsThat->setFlat(true);
    whatIsThat->setIconSize(QSize(25, 25));
    whatIsThat->setStyleSheet(QStringLiteral("QPushButton { color: black; font-size: 11pt; border: none; }"
                                             "QPushButton:hover { font-weight: bold; font-size: 10pt; }"));
    helpRow->addStretch(1);
    helpRow->addWidget(whatIsThat, 2);
    helpRow->addStretch(1);
    content->addLayout(helpRow);

    auto* grid = new QGridLayout;
    grid->setSpacing(5);
    auto* editNegatives = registeredButton(tr("Edit Negatives"), nullptr);
    editNegatives->setObjectName(QStringLiteral("edit_negatives_button"));
    auto* restoreDefault = registeredButton(tr("Restore Default"), nullptr);
    restoreDefault->setObjectName(QStringLiteral("restore_default_button"));
    grid->addWidget(editNegatives, 0, 0);
    grid->addWidget(restoreDefault, 0, 1);
    auto* explanation = new QLabel(tr("By default, negative droplets are those not belonging to the positive population. "
                                      "Otherwise, a specific combination of zones can be selected to define the negative droplets."));
    explanation->setAlignment(Qt::AlignCenter);
    explanation->setWordWrap(true);
    explanation->setStyleSheet(QStringLiteral("color: black;"));
    grid->addWidget(explanation, 1, 0, 1, 2);
    content->addLayout(grid);

    // Starts collapsed; the Edit Negatives and Restore Default handlers do nothing outside an
    // edition.
    auto* group = new LibLumetGui::CollapsableGroupBox(tr("Need to define specific negative droplets?"), content, parent);
    group->setObjectName(QStringLiteral("negatives_group"));
    group->setCollapsed(true);
    connect(whatIsThat, &QPushButton::clicked, this, &PopulationEditor::onWhatIsThatClicked);
    connect(editNegatives, &QPushButton::clicked, this, &PopulationEditor::onEditNegativesClicked);
    connect(restoreDefault, &QPushButton::clicked, this, &PopulationEditor::onRestoreDefaultClicked);
    return group;
}

int PopulationEditor::stackPage() const
{
    return m_editionStack->currentIndex();
}

// Each zone goes on its own line as a tab and dash before its number: zones {1, 4} give newline,
// tab, -1, newline, tab, -4, and an empty container gives an empty string.
QString PopulationEditor::zonesToText(const LibLumet::ZoneContainer_t& zones)
{
    QString text;
    for (const auto zone : zones)
        text += QStringLiteral("\n\t-") + QString::number(zone);
    return text;
}

bool PopulationEditor::mayAnalyse() const
{
    // This single permission check drives the enabled state of Add, Remove and Edit.
    return LibLumetQt::Data::isAllowed(m_dataSet, LibElectronicRecords::Permission::AnalyseExperiment);
}

bool PopulationEditor::requireCurrentPopulation(const char* action) const
{
    // Valid means 0 <= m_currentIndex < populationCount(). Otherwise the action is refused with a
    // warning log naming the action and the row, such as row -1 when nothing is current.
    if (m_currentIndex >= 0 && std::size_t(m_currentIndex) < m_dataSet->populationCount())
        return true;
    LibUtils::log(L"Population editor: " + QString::fromLatin1(action).toStdWString() + L" refused, row " +
                      std::to_wstring(m_currentIndex) + L" is not a population",
                  LibUtils::Severity::warning);
    return false;
}

const LibLumetQt::Population::Population& PopulationEditor::currentPopulation() const
{
    // Precondition: m_currentIndex is a valid population row, as checked by
    // requireCurrentPopulation or by the same range test at each caller.
    return m_dataSet->population(Index(std::size_t(m_currentIndex)));
}

void PopulationEditor::audit(const QString& sentence)
{
    // Sentences are turned into wide strings for the data set's audit trail.
    m_dataSet->addAuditTrailEntry(sentence.toStdWString());
}

void PopulationEditor::setActionsEnabled(bool enabled)
{
    m_addButton->setEnabled(enabled);
    m_removeButton->setEnabled(enabled);
    m_editButton->setEnabled(enabled);
}

void PopulationEditor::onChamberSelectionChanged(QList<LibLumet::Index> chamber_indexes,
                                                 QList<LibLumetQt::ExperimentMvc::RowId> row_indexes)
{
    // The three page slots are passed on unchanged to the zone selector.
    m_zoneSelector->onChamberSelectionChanged(chamber_indexes, row_indexes);
}

void PopulationEditor::updateAxis(QList<LibLumetQt::AxisParameter> parameters)
{
    m_zoneSelector->onAxisUpdated(parameters);
}

void PopulationEditor::processNewChannelConfiguration(QList<LibLumetQt::AxisParameter> parameters)
{
    m_zoneSelector->processNewChannelConfiguration(parameters);
}

void PopulationEditor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    LibLumetGui::guardedCall(this, [this] {
        // Zones are shown only when the list has a selection and m_currentIndex still names a
        // population; otherwise the selector is cleared with an empty container.
        const bool showsPopulation = m_populationList->selectionModel()->hasSelection() && m_currentIndex >= 0 &&
                                     std::size_t(m_currentIndex) < m_dataSet->populationCount();
        m_zoneSelector->selectZones(showsPopulation ? currentPopulation().zones : LibLumet::ZoneContainer_t());
        updateEditButton();
        updateAddRemoveButtons();
    });
}

void PopulationEditor::onAddPopulationClicked()
{
    LibLumetGui::guardedCall(this, [this] {
        // Stops unless both requireExperiment and requireAnalysePermission pass.
        if (!requireExperiment(this, m_dataSet) || !requireAnalysePermission(this, m_dataSet))
            return;
        // Every existing name is checked with none skipped, so the proposal New Population must be
        // changed if a population already has that name.
        PopulationAttributesPopup popup(populationNamesOf(m_dataSet), this);
        popup.setValues(tr("New Population"), newPopulationColor);
        if (LibLumetGui::dialogs().runModal(popup) != QDialog::Accepted)
            return;
        // The population is added first and filled in place through the experiment;
        // onPopulationUpdated then announces the finished fields.
        const Index added = m_dataSet->addPopulation();
        auto& population = m_dataSet->experiment().population(added);
        population.name = popup.name();
        population.color = popup.color();
        // A new population starts with the zones currently checked in the selector.
        population.zones = m_zoneSelector->selectedZones();
        m_dataSet->onPopulationUpdated(added);
        // Selecting the new row and reading it again makes m_currentIndex and m_edited follow the
        // added population.
        m_populationList->selectRow(int(added.position));
        onCurrentRowChanged();
        updateAddRemoveButtons();
        audit(QStringLiteral("New population created: ") + popup.name() + QStringLiteral(" with zones:") +
              zonesToText(m_zoneSelector->selectedZones()));
    });
}

void PopulationEditor::onCurrentRowChanged()
{
    LibLumetGui::guardedCall(this, [this] {
        // While an edition is open, row changes must not replace the working copy.
        if (m_editing)
            return;
        const QModelIndex current = m_populationList->selectionModel()->currentIndex();
        // No current index gives -1, which disables Edit and Remove through the two updates below.
        m_currentIndex = current.isValid() ? current.row() : -1;
        // An out-of-range row leaves the shown zones and m_edited as they were; only the buttons
        // are refreshed.
        if (m_currentIndex >= 0 && std::size_t(m_currentIndex) < m_dataSet->populationCount()) {
            displayPopulationZones();
            m_edited = currentPopulation();
        }
        updateEditButton();
        updateAddRemoveButtons();
    });
}

void PopulationEditor::displayPopulationZones()
{
    const auto& population = currentPopulation();
    m_zoneSelector->selectZones(population.zones);
    // Negative zones are shown according to the stored population's specificNegativeZones flag.
    m_zoneSelector->setNegativeZonesVisible(population.specificNegativeZones, population.negativeZones);
}

void PopulationEditor::onZoneCheckedChanged(LibLumet::ZoneContainer_t positives, LibLumet::ZoneContainer_t negatives)
{
    LibLumetGui::guardedCall(this, [&] {
        // Zone clicks with no selected row are dropped. Otherwise the working copy takes both
        // lists, even outside an edition, and the selector is set back to the positives.
        if (!m_populationList->selectionModel()->hasSelection())
            return;
        m_edited.zones = std::move(positives);
        m_edited.negativeZones = std::move(negatives);
        m_zoneSelector->selectZones(m_edited.zones);
    });
}

void PopulationEditor::onEditClicked()
{
    LibLumetGui::guardedCall(this, [this] {
        if (!requireExperiment(this, m_dataSet) || !requireAnalysePermission(this, m_dataSet))
            return;
        // Both the table's row count and the data set's population count must cover the row before
        // an edition starts.
        if (m_currentIndex < 0 || m_currentIndex >= m_populationList->model()->rowCount() || !requireCurrentPopulation("edition"))
            return;
        // From here on m_editing turns onCurrentRowChanged into a no-op, so m_edited stays the
        // working copy until Apply or Cancel.
        m_editionStack->setCurrentIndex(EditionPanelPage);
        m_zoneSelector->setEditionMode(true);
        m_editing = true;
        m_edited = currentPopulation();
        startEdition();
        // During an edition the panel row gets twice the table row's weight (1:2); leaveEdition
        // restores 3:1.
        m_groupGrid->setRowStretch(1, 1);
        m_groupGrid->setRowStretch(2, 2);
        // NoSelection keeps the user from picking another row while the edition is open.
        m_populationList->setSelectionMode(QAbstractItemView::NoSelection);
        updateAddRemoveButtons();
    });
}

void PopulationEditor::startEdition()
{
    m_colorEditor->setColor(m_edited.color);
    m_nameEdit->setText(m_edited.name);
    audit(QStringLiteral("Edition started for population: ") + m_edited.name);
}

void PopulationEditor::leaveEdition()
{
    // Undoes what onEditClicked switched on but leaves m_edited as it is; Apply and Cancel decide
    // what becomes of it.
    m_editionStack->setCurrentIndex(EditButtonPage);
    m_zoneSelector->setEditionMode(false);
    m_editing = false;
    m_groupGrid->setRowStretch(1, 3);
    m_groupGrid->setRowStretch(2, 1);
    m_populationList->setSelectionMode(QAbstractItemView::SingleSelection);
}

void PopulationEditor::onApplyClicked()
{
    LibLumetGui::guardedCall(this, [this] {
        // Apply checks the permission again and needs a valid current row; it does not check
        // m_editing.
        if (!requireAnalysePermission(this, m_dataSet) || !requireCurrentPopulation("apply"))
            return;
        // Specific negatives with an empty list ask for confirmation; answering No abandons Apply
        // and keeps the edition open.
        if (m_edited.specificNegativeZones && m_edited.negativeZones.empty() &&
            askYesNo(this, tr("Are you sure not to define any negative droplet ?")) == QMessageBox::No)
            return;
        const Index index{std::size_t(m_currentIndex)};
        // Every stored field matters: the negatives change the statistics, and the update is what
        // refreshes the list and marks the experiment modified.
        const bool changed = currentPopulation() != m_edited;
        leaveEdition();
        // Written only after the comparison above, since once stored the population equals
        // m_edited and the change could no longer be detected.
        m_dataSet->experiment().population(index) = m_edited;
        // Unchanged populations skip onPopulationUpdated, yet the audit entry below is still
        // written.
        if (changed)
            m_dataSet->onPopulationUpdated(index);
        updateAddRemoveButtons();
        const QString negatives = m_edited.specificNegativeZones
                                      ? QStringLiteral("\n- Negative zones: ") + zonesToText(m_edited.negativeZones)
                                      : QStringLiteral("\n- No negative zone defined");
        audit(QStringLiteral("Applying edition for population: ") + m_edited.name + QStringLiteral("\n- Color: ") +
              m_edited.color.name() + QStringLiteral("\n- Positive zones: ") + zonesToText(m_edited.zones) + negatives);
    });
}

void PopulationEditor::onCancelClicked()
{
    LibLumetGui::guardedCall(this, [this] {
        // Cancel needs a valid row but not the permission.
        if (!requireCurrentPopulation("cancel"))
            return;
        leaveEdition();
        // Negative-zone edition is switched off here, which leaveEdition alone does not do; Apply
        // leaves it as it is.
        m_zoneSelector->setNegativeZonesEditionEnabled(false);
        // The working copy is reloaded from the stored population and the selector redrawn from
        // it, dropping every change not applied.
        m_edited = currentPopulation();
        displayPopulationZones();
        updateAddRemoveButtons();
    });
}

void PopulationEditor::onEditNegativesClicked()
{
    LibLumetGui::guardedCall(this, [this] {
        if (!m_editing || !requireCurrentPopulation("negative edition"))
            return;
        // Switching to specific negatives starts the working list empty. The selector shows the
        // stored negatives only when the stored population already had specific ones, and an empty
        // container otherwise.
        m_edited.specificNegativeZones = true;
        m_edited.negativeZones.clear();
        m_zoneSelector->setNegativeZonesEditionEnabled(true);
        const auto& stored = currentPopulation();
        m_zoneSelector->setNegativeZonesVisible(true, stored.specificNegativeZones ? stored.negativeZones : LibLumet::ZoneContainer_t());
    });
}

void PopulationEditor::onRestoreDefaultClicked()
{
    LibLumetGui::guardedCall(this, [this] {
        if (!m_editing)
            return;
        m_edited.negativeZones.clear();
        // Back to the default negatives, which the panel text describes as droplets outside the
        // positive population; the selector shows no negative zone.
        m_edited.specificNegativeZones = false;
        m_zoneSelector->setNegativeZonesVisible(true, {});
    });
}

void PopulationEditor::onWhatIsThatClicked()
{
    LibLumetGui::guardedCall(this, [this] {
        auto* content = new QWidget;
        auto* layout = new QVBoxLayout(content);
        layout->addStretch(1);
        auto* picture = new QLabel(content);
        picture->setPixmap(QPixmap(QStringLiteral(":/images/specific_negatives.png")));
        layout->addWidget(picture, 0, Qt::AlignCenter);
        layout->addStretch(1);
        // The picture is shown modally through the dialog service in a 1100 by 700 pop-up.
        LibLumetGui::PopUpWidget popup(this, content, QSize(1100, 700), nullptr, true, true, true,
                                       QStringLiteral("specific_negatives_help"), LibLumetQt::backgroundRect());
        LibLumetGui::dialogs().runModal(popup);
    });
}

void PopulationEditor::onRemovePopulationClicked()
{
    LibLumetGui::guardedCall(this, [this] {
        if (!requireExperiment(this, m_dataSet) || !requireAnalysePermission(this, m_dataSet))
            return;
        // Asked before anything is removed; No leaves the populations untouched.
        if (askYesNo(this, tr("Are you sure you want to remove this population?")) == QMessageBox::No)
            return;
        // Only in-range selected rows are removed; with single selection this is at most one row.
        for (const QModelIndex& row : m_populationList->selectionModel()->selectedRows()) {
            if (row.row() < 0 || std::size_t(row.row()) >= m_dataSet->populationCount())
                continue;
            const Index population{std::size_t(row.row())};
            // The name is audited before removal, while the index still points at that population.
            audit(QStringLiteral("Population removed: ") + m_dataSet->population(population).name);
            m_dataSet->removePopulation(population);
        }
        // The current row is read again after removal so that m_currentIndex and the buttons match
        // the shorter list.
        onCurrentRowChanged();
        updateAddRemoveButtons();
    });
}

void PopulationEditor::updateAddRemoveButtons()
{
    // With the permission, Add and Remove are enabled only outside an edition; without it they
    // keep their state, which starts disabled in makePopulationsGroup.
    if (mayAnalyse()) {
        m_addButton->setEnabled(!m_editing);
        m_removeButton->setEnabled(!m_editing);
    }
    // Remove is disabled whenever no valid population is current, whatever the permission; with
    // the permission, outside an edition and at row -1, Add is on and Remove is off.
    if (m_currentIndex < 0 || std::size_t(m_currentIndex) >= m_dataSet->populationCount())
        m_removeButton->setEnabled(false);
}

void PopulationEditor::updateEditButton()
{
    // Edit needs a valid current row and the permission; during an edition the button sits on the
    // hidden stack page.
    const bool designates = m_currentIndex >= 0 && std::size_t(m_currentIndex) < m_dataSet->populationCount();
    m_editButton->setEnabled(designates && mayAnalyse());
}

} // namespace Korvan::Gui::Populations
