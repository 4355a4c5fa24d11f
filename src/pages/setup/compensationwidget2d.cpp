/*
 * Implements the compensation work area: three 2D plots of channel pairs, plot-page navigation, a
 * matrix editor and the load, save, edit, compute, reset and apply buttons. The editor holds the
 * edited matrix; setPreview pushes a matrix to every plot, and newCompensation tells the section
 * screen what to apply, with an unnamed identity sent whenever editing starts. m_applyActive and
 * m_resetActive record whether apply and reset make sense, while the EditAssay permission decides
 * whether those buttons are enabled. m_editedName names the edited matrix for the label; it is
 * cleared by apply, reset and hand edits, and when empty it makes apply ask for a file first.
 */
#include "pages/setup/compensationwidget2d.h"

#include "visualization/plotnavigationwidget.h"
#include "pages/setup/compensationcomputationwidget.h"
#include "visualization/matrixwidget.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/shell/filenamehelpers.h"
#include "liblumetgui/shell/stylesheetregistry.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "libutils/log.h"
#include "libutils/runtimeerror.h"

#include <gsl/assert>

#include <QFileInfo>
#include <QScopeGuard>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <exception>

namespace Korvan::Gui {

namespace {

using LibElectronicRecords::Permission;
using LibUtils::Severity;

QString buttonStyle()
{
    // The registry's button style, used by the pop-ups this page opens.
    return StyleSheetRegistry::instance().buttonStyleSheet();
}

void logInfo(const QString& text)
{
    // The log takes wide strings, so the text is converted first.
    LibUtils::log(text.toStdWString(), Severity::info);
}

void logError(const QString& text)
{
    LibUtils::log(text.toStdWString(), Severity::error);
}

QString jsonOf(const LibLumet::Compensation& compensation)
{
    // The JSON text written into audit trail entries for loaded and computed matrices.
    return QString::fromStdString(LibLumet::compensationToJson(compensation));
}

} // namespace

CompensationWidget2d::CompensationWidget2d(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QWidget(parent)
    , Holder(dataSet)
    , m_dataSet(dataSet)
{
    Expects(dataSet != nullptr);
    setObjectName(QStringLiteral("CompensationWidget2d"));
    buildLayout();
    // Order matters: buildLayout creates m_navigation and the plots, and both setNavigation and
    // connectPages use them.
    setNavigation(m_navigation);
    connectPages();
    // Apply and reset start inactive; these calls need the buttons that buildLayout created.
    setApplyActive(false);
    setResetActive(false);
    connect(m_dataSet, &LibLumetQt::Data::ExperimentDataSet::experimentNameChanged, this,
            [this] { LibLumetGui::guardedCall(this, [this] { refreshHeaderTexts(); }); });
    updateNameLabel();
}

CompensationWidget2d::~CompensationWidget2d() = default;

void CompensationWidget2d::buildLayout()
{
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setSpacing(30);
    // Each entry pairs a grid cell (x is the row, y the column) with the two channel values its
    // plot shows: (0,0) gets 0 and 1, (1,0) gets 0 and 2, and (0,1) gets 2 and 1. Cell (1,1) is
    // left for the control column.
    const std::pair<LibLumetQt::Data::GridCell, std::pair<std::uint64_t, std::uint64_t>> cells[] = {
        {{0, 0}, {0, 1}}, {{1, 0}, {0, 2}}, {{0, 1}, {2, 1}}};
    for (const auto& [cell, channels] : cells) {
        auto* plot = new Plot(m_dataSet, channels.first, channels.second, this);
        // plotsInCellOrder walks this container in its own order, so that order drives every loop
        // over the plots.
        plots.emplace(cell, plot);
        grid->addWidget(plot, static_cast<int>(cell.x), static_cast<int>(cell.y));
    }

    auto* column = new QVBoxLayout;
    column->addStretch();
    column->addLayout(buildControlColumn());
    column->addStretch();
    auto* centring = new QHBoxLayout;
    centring->addStretch();
    centring->addLayout(column);
    centring->addStretch();
    // The control column is centred vertically and horizontally in the free cell.
    grid->addLayout(centring, 1, 1);
}

QLayout* CompensationWidget2d::buildControlColumn()
{
    auto* controls = new QVBoxLayout;
    controls->setContentsMargins(5, 5, 5, 5);
    controls->setSpacing(5);

    auto* navigationBox = new QGroupBox(tr("Plots Navigation"), this);
    navigationBox->setAlignment(Qt::AlignHCenter);
    auto* navigationLayout = new QHBoxLayout(navigationBox);
    m_navigation = new PlotNavigationWidget(m_dataSet, true, navigationBox);
    navigationLayout->addWidget(m_navigation);
    controls->addWidget(navigationBox, 0, Qt::AlignHCenter);

    m_group = new QGroupBox(tr("Spillover Compensation"), this);
    m_group->setAlignment(Qt::AlignHCenter);
    auto* box = new QVBoxLayout(m_group);
    box->setContentsMargins(5, 5, 5, 5);
    box->setSpacing(5);
    box->addSpacing(10);
    box->addStretch();
    m_matrix = new Visualization::MatrixWidget(6, m_group);
    // The editor stays disabled until editing starts.
    m_matrix->setEnabled(false);
    // Changes reach onMatrixChanged, which ignores them while showInEditor is filling the editor.
    connect(m_matrix, &Visualization::MatrixWidget::valueChanged, this, &CompensationWidget2d::onMatrixChanged);
    box->addWidget(m_matrix);

    const auto makeButton = [this](const QString& text, const QString& name) {
        auto* button = new QPushButton(text, m_group);
        // Only buttons given a name get an object name; compute, reset and apply keep the default.
        if (!name.isEmpty())
            button->setObjectName(name);
        return button;
    };
    m_load = makeButton(tr("Load"), QStringLiteral("load_compensation_matrix_button"));
    m_save = makeButton(tr("Save"), QStringLiteral("save_compensation_matrix_button"));
    m_edit = makeButton(tr("Edit"), QStringLiteral("edit_compensation_matrix_button"));
    m_compute = makeButton(tr("Compute"), QString());
    m_reset = makeButton(tr("Reset"), QString());
    m_apply = makeButton(tr("Apply"), QString());

    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto* first = new QHBoxLayout;
    first->setContentsMargins(5, 5, 5, 5);
    first->setSpacing(5);
    first->addStretch();
    // The first row's buttons share spare width and use the small style; the reset and apply row
    // keeps its natural size.
    for (auto* button : {m_load, m_save, m_edit, m_compute}) {
        first->addWidget(button, 1);
        StyleSheetRegistry::instance().registerWidget(button, StyleSheetRegistry::SmallButton);
    }
    first->addStretch();
    auto* second = new QHBoxLayout;
    second->setContentsMargins(5, 5, 5, 5);
    second->setSpacing(5);
    second->addStretch();
    for (auto* button : {m_reset, m_apply}) {
        second->addWidget(button, 0);
        StyleSheetRegistry::instance().registerWidget(button, StyleSheetRegistry::Button);
    }
    second->addStretch();
    rows->addLayout(first);
    rows->addLayout(second);
    box->addLayout(rows);

    m_nameLabel = new QLabel(m_group);
    m_nameLabel->setObjectName(QStringLiteral("label_compensation_name"));
    box->addWidget(m_nameLabel);
    box->addStretch();
    controls->addWidget(m_group);

    connect(m_load, &QPushButton::clicked, this, &CompensationWidget2d::onLoadCompensation);
    connect(m_save, &QPushButton::clicked, this, &CompensationWidget2d::onSaveCompensation);
    connect(m_edit, &QPushButton::clicked, this, &CompensationWidget2d::onEditClicked);
    connect(m_compute, &QPushButton::clicked, this, &CompensationWidget2d::onComputeClicked);
    connect(m_reset, &QPushButton::clicked, this, &CompensationWidget2d::onResetCompensation);
    connect(m_apply, &QPushButton::clicked, this, &CompensationWidget2d::onApplyCompensation);
    return controls;
}

std::vector<CompensationWidget2d::Plot*> CompensationWidget2d::plotsInCellOrder() const
{
    std::vector<Plot*> inOrder;
    for (const auto& [cell, plot] : plots)
        inOrder.push_back(plot);
    return inOrder;
}

std::optional<LibLumet::Compensation> CompensationWidget2d::preview() const
{
    // setPreview gives every plot the same matrix, so the first plot's preview is read. With no
    // plots there is nothing to apply.
    if (plots.empty())
        return std::nullopt;
    return plots.begin()->second->previewCompensation();
}

QString CompensationWidget2d::withLmmSuffix(const QString& name)
{
    // For example, "run1" becomes "run1.lmm" and "run1.lmm" stays as it is. The test is
    // case-sensitive, so "RUN1.LMM" still gets ".lmm" appended.
    return name.endsWith(QStringLiteral(".lmm")) ? name : name + QStringLiteral(".lmm");
}

bool CompensationWidget2d::isAllowed(Permission permission) const
{
    return LibLumetQt::Data::isAllowed(m_dataSet, permission);
}

bool CompensationWidget2d::requirePermission(Permission permission, const char* action) const
{
    if (isAllowed(permission))
        return true;
    // A refusal is only logged as a warning; the user sees no pop-up.
    LibUtils::log(L"Compensation page: " + QString::fromLatin1(action).toStdWString() + L" refused, the user lacks the right",
                  Severity::warning);
    return false;
}

bool CompensationWidget2d::requireExperiment()
{
    if (m_dataSet->hasExperiment())
        return true;
    // Unlike a missing permission, a missing experiment is shown to the user.
    LibLumetGui::PopUpWidget::displayNoExperimentPopup(this, buttonStyle());
    return false;
}

std::size_t CompensationWidget2d::channelCount() const
{
    return m_dataSet->channelCount();
}

LibLumet::ExposureTimes CompensationWidget2d::exposureTimes() const
{
    return m_dataSet->experiment().channelValues().exposureTimes;
}

QString CompensationWidget2d::experimentNameText() const
{
    return QString::fromStdWString(m_dataSet->experiment().name);
}

void CompensationWidget2d::setApplyActive(bool active)
{
    m_applyActive = active;
    // The flag is kept apart from the enabled state so that updatePermissions can derive that
    // state again when the rights change.
    m_apply->setEnabled(active && isAllowed(Permission::EditAssay));
}

void CompensationWidget2d::setResetActive(bool active)
{
    m_resetActive = active;
    m_reset->setEnabled(active && isAllowed(Permission::EditAssay));
}

void CompensationWidget2d::updatePermissions()
{
    const bool editAssay = isAllowed(Permission::EditAssay);
    // Disabling m_group also disables every child inside it, including the editor and all six
    // buttons, whatever their own enabled flags.
    for (auto* widget : std::initializer_list<QWidget*>{m_load, m_save, m_edit, m_group})
        widget->setEnabled(editAssay);
    m_compute->setEnabled(isAllowed(Permission::AnalyseExperiment));
    // Re-derives the apply and reset states from the stored flags under the new permission.
    setApplyActive(m_applyActive);
    setResetActive(m_resetActive);
}

void CompensationWidget2d::setPreview(const LibLumet::Compensation& compensation)
{
    for (auto* plot : plotsInCellOrder())
        plot->setCompensation(compensation);
}

void CompensationWidget2d::showInEditor(const LibLumet::Compensation& compensation)
{
    // The editor reports every box it changes; only the user's edits count, and the plots then
    // redraw once for the new preview instead of once per box.
    m_fillingEditor = true;
    // The scope guard clears the flag even if setMatrix throws, so later user edits are not
    // ignored.
    const auto filled = qScopeGuard([this] { m_fillingEditor = false; });
    m_matrix->setMatrix(compensation);
}

void CompensationWidget2d::updateNameLabel()
{
    const auto& applied = m_dataSet->pipeline().compensation();
    // For example: "Edited matrix: run1.lmm", a line break, then "Current compensation matrix:"
    // followed by the applied compensation's name.
    m_nameLabel->setText(tr("Edited matrix: %1").arg(m_editedName) + QLatin1Char('\n')
                         + tr("Current compensation matrix: %1").arg(QString::fromStdWString(applied.name)));
}

void CompensationWidget2d::refreshHeaderTexts()
{
    // Rows start with NTC and then list one fluorophore per channel, so there is one more row
    // label than there are column labels, which hold the channel names.
    QStringList rows{tr("NTC")};
    QStringList columns;
    for (const auto channel : m_dataSet->channelIds()) {
        rows << m_dataSet->channelFluorophore(channel);
        columns << m_dataSet->channelName(channel);
    }
    m_matrix->setHeaderLabels(rows, columns);
}

void CompensationWidget2d::onChamberSelectionChanged(const QList<LibLumet::Index>& chamber_indexes,
                                                     const QList<LibLumetQt::ExperimentMvc::RowId>& row_indexes)
{
    for (auto* plot : plotsInCellOrder())
        plot->onChamberSelectionChanged(chamber_indexes, row_indexes);
}

void CompensationWidget2d::connectPages()
{
    // Each navigation signal is handled through guardedCall, like the other actions.
    connect(m_navigation, &PlotNavigationWidget::setToDisplayChanged, this, [this](int set_index, int previous_index) {
        LibLumetGui::guardedCall(this, [&] { onPageSwitched(set_index, previous_index); });
    });
    connect(m_navigation, &PlotNavigationWidget::addSet, this, [this] { LibLumetGui::guardedCall(this, [this] { onPageAdded(); }); });
    connect(m_navigation, &PlotNavigationWidget::removeCurrentSet, this, [this](int removed_index, int current_index) {
        LibLumetGui::guardedCall(this, [&] { onPageRemoved(removed_index, current_index); });
    });
    for (auto* plot : plotsInCellOrder()) {
        // A change in any plot stores the whole current plot set.
        connect(plot, &Plot::plotSetShouldUpdate, this,
                [this] { LibLumetGui::guardedCall(this, [this] { storeCurrentPlotSet(); }); });
    }
}

void CompensationWidget2d::onPageSwitched(int set_index, int previous_index)
{
    // The set is stored only when the switch took place.
    if (changeDisplayedPlotSet(set_index, previous_index))
        storeCurrentPlotSet();
}

void CompensationWidget2d::onPageAdded()
{
    addPlotSet();
    addPagesAudit(QStringLiteral("Compensation page: new plot page added on page "));
}

void CompensationWidget2d::onPageRemoved(int removed_index, int current_index)
{
    // Nothing is logged to the audit trail when no page was removed.
    if (!removePage(removed_index, current_index))
        return;
    m_dataSet->addAuditTrailEntry((QStringLiteral("Compensation page: plot page removed on page ") + QString::number(removed_index)
                                   + QStringLiteral(", total of pages is now: ") + QString::number(pages().size()))
                                      .toStdWString());
}

void CompensationWidget2d::processNewChannelConfiguration(const QList<LibLumetQt::AxisParameter>& parameters)
{
    LibLumetGui::guardedCall(this, [&] {
        // Channel ids are collected in parameter order, the pairs are reassigned, and only then
        // are the axes updated for the new channels.
        std::vector<std::uint64_t> channels;
        for (const auto& parameter : parameters)
            channels.push_back(parameter.channelId);
        assignChannelPairs(channels);
        updateAxis(parameters);
    });
}

void CompensationWidget2d::updateAxis(QList<LibLumetQt::AxisParameter> parameters)
{
    LibLumetGui::guardedCall(this, [&] {
        updateAxisOfAllPlots(parameters);
        // The editor headers follow the new channel configuration.
        refreshHeaderTexts();
    });
}

void CompensationWidget2d::loadNewPlotSets(const PlotSets_t& sets)
{
    LibLumetGui::guardedCall(this, [&] {
        Holder::loadNewPlotSets(sets);
        // The navigation's count is updated only when there is at least one page.
        if (!pages().empty())
            m_navigation->numberOfElementsChanged(static_cast<int>(pages().size()), 1);
    });
}

void CompensationWidget2d::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    LibLumetGui::guardedCall(this, [this] {
        const auto stored = m_dataSet->plotSets().dotplots2D;
        // Each time the page is shown, it reloads the data set's stored 2D sets if they differ
        // from the pages it displays.
        if (stored != pages())
            loadNewPlotSets(stored);
    });
}

void CompensationWidget2d::onEditClicked()
{
    LibLumetGui::guardedCall(this, [this] {
        // The experiment is checked first, with a pop-up, and only then the permission, which is
        // merely logged.
        if (!requireExperiment() || !requirePermission(Permission::EditAssay, "edit"))
            return;
        startEditing();
    });
}

void CompensationWidget2d::startEditing()
{
    logInfo(QStringLiteral("edit compensation"));
    setApplyActive(true);
    setResetActive(true);
    m_matrix->setEnabled(true);
    // Before the first experiment the editor has no size of its own yet.
    if (static_cast<std::size_t>(m_matrix->dimension()) != channelCount())
        showInEditor(LibLumet::Compensation(channelCount()));
    // Whatever the editor now holds becomes the plots' preview.
    setPreview(m_matrix->matrix());
    const auto& applied = m_dataSet->pipeline().compensation();
    // With no applied name, an experiment named "Run" gives "Run.lmm"; an applied "calib.lmm" is
    // kept as it is.
    m_editedName = withLmmSuffix(applied.name.empty() ? experimentNameText() : QString::fromStdWString(applied.name));
    // While editing, the section screen is told to apply an unnamed identity of the experiment's
    // channel count.
    emit newCompensation({L"", LibLumet::Compensation(channelCount())});
    emit compensationEdited();
    updateNameLabel();
    m_dataSet->addAuditTrailEntry(L"Manual edition of the compensation matrix started.");
}

void CompensationWidget2d::onLoadCompensation()
{
    LibLumetGui::guardedCall(this, [this] {
        if (!requireExperiment() || !requirePermission(Permission::EditAssay, "load"))
            return;
        const QString folder = defaultDirectory();
        logInfo(QStringLiteral("Loading compensation matrix in ") + folder);
        LibLumetGui::FileRequest request;
        request.mode = LibLumetGui::FileRequest::Mode::Open;
        request.caption = tr("Select a compensation matrix to load");
        request.directory = folder;
        request.filter = QStringLiteral("*.lmm");
        const QString path = LibLumetGui::dialogs().chooseFile(this, request);
        // An empty path means the dialog was cancelled.
        if (path.isEmpty())
            return;
        logInfo(QStringLiteral("Selected file : ") + path);
        // The folder is remembered before the read, so a file that fails to load still sets the
        // next default folder.
        rememberLastDirectory(path);

        std::optional<LibLumet::Compensation> loaded;
        try {
            loaded = LibLumet::readCompensationFile(path.toStdWString(), exposureTimes());
            // A size mismatch is thrown into the same handler as a read failure, so both end in
            // the same pop-up.
            if (loaded->size() != channelCount())
                throw LibUtils::RuntimeError(L"The matrix has " + std::to_wstring(loaded->size())
                                             + L" channels, the experiment " + std::to_wstring(channelCount()));
        } catch (...) {
            logError(QStringLiteral("Unable to load compensation matrix: ") + LibLumetGui::currentExceptionText());
            LibLumetGui::PopUpWidget::displayError(this, tr("Unable to load compensation matrix"), buttonStyle());
            return;
        }
        // The loaded size equals the channel count here, because a mismatch was rejected above.
        emit newCompensation({L"", LibLumet::Compensation(loaded->size())});
        // Editing previews the editor's content: the loaded matrix.
        showInEditor(*loaded);
        // startEditing keeps the loaded matrix because its size fits, previews it and sets a name
        // that the next line replaces with the file's name.
        startEditing();
        m_editedName = withLmmSuffix(QFileInfo(path).fileName());
        updateNameLabel();
        m_dataSet->addAuditTrailEntry(L"New compensation has been loaded. Name: " + m_editedName.toStdWString() + L".\nContent:\n"
                                      + jsonOf(*loaded).toStdWString());
    });
}

void CompensationWidget2d::onComputeClicked()
{
    LibLumetGui::guardedCall(this, [this] {
        // Computing needs both the analyse right and the edit right.
        if (!requireExperiment() || !requirePermission(Permission::AnalyseExperiment, "compute")
            || !requirePermission(Permission::EditAssay, "compute"))
            return;
        // A computation is refused while the data set is already compensated.
        if (m_dataSet->isCompensated()) {
            LibLumetGui::PopUpWidget::displayError(this, tr("Impossible to compute compensation when a matrix is already applied"),
                                                   QString());
            return;
        }
        std::optional<LibLumet::Compensation> computed;
        try {
            // Runs the modal wizard; its computation errors land in the catch below.
            computed = runCompensationWizard(m_dataSet, this);
        } catch (...) {
            logError(QStringLiteral("Unable to compute compensation: ") + LibLumetGui::currentExceptionText());
            LibLumetGui::PopUpWidget::displayError(this, tr("Unable to compute compensation"), buttonStyle());
            return;
        }
        // An identity, which is also what a closed wizard gives, leaves the editor and the page
        // unchanged.
        if (computed->isIdentity())
            return;
        showInEditor(*computed);
        startEditing();
        // A computed matrix is named after the experiment, for example "Run.lmm".
        m_editedName = withLmmSuffix(experimentNameText());
        updateNameLabel();
        m_dataSet->addAuditTrailEntry(L"New compensation matrix named " + m_editedName.toStdWString()
                                      + L"has been computed. Values:\n" + jsonOf(*computed).toStdWString());
    });
}

void CompensationWidget2d::onSaveCompensation()
{
    LibLumetGui::guardedCall(this, [this] {
        if (!requireExperiment() || !requirePermission(Permission::EditAssay, "save"))
            return;
        saveCompensation();
    });
}

bool CompensationWidget2d::saveCompensation()
{
    // The experiment's name only proposes a file: it must not lead the dialog to another folder.
    const QString proposed = defaultDirectory() + QLatin1Char('/')
        + replaceForbiddenFileNameChars(m_dataSet->experimentDisplayName().remove(QLatin1Char('*')));
    LibLumetGui::FileRequest request;
    request.mode = LibLumetGui::FileRequest::Mode::Save;
    request.caption = tr("Select a file to save the compensation");
    request.directory = proposed;
    request.filter = QStringLiteral("*.lmm");
    QString path = LibLumetGui::dialogs().chooseFile(this, request);
    logInfo(QStringLiteral("save compensation in ") + path);
    if (path.isEmpty())
        return false;
    rememberLastDirectory(path);
    logInfo(QStringLiteral("Selected file : ") + path);
    // The suffix is added after the dialog, so the written file always ends in ".lmm".
    path = withLmmSuffix(path);
    try {
        // Saves the editor's content, not the plots' preview; a singular matrix that makes
        // matrix() throw is caught below like a write error.
        LibLumet::writeCompensationFile(path.toStdWString(), m_matrix->matrix(), exposureTimes());
    } catch (...) {
        // Nothing was written: the names stay as they were.
        const QString reason = LibLumetGui::currentExceptionText();
        logError(QStringLiteral("Unable to save compensation matrix: ") + reason);
        LibLumetGui::PopUpWidget::displayError(this, tr("Unable to save compensation matrix: %1").arg(reason), buttonStyle());
        return false;
    }
    const QString fileName = QFileInfo(path).fileName();
    // While an edit is pending, the file names the edited matrix. Otherwise the file name becomes
    // the data set's compensation name and the edited name is cleared.
    if (m_applyActive) {
        m_editedName = withLmmSuffix(fileName);
    } else {
        m_editedName.clear();
        m_dataSet->setCompensationName(fileName.toStdWString());
    }
    updateNameLabel();
    return true;
}

void CompensationWidget2d::onApplyCompensation()
{
    LibLumetGui::guardedCall(this, [this] {
        // Applying requires the edit right and a pending edit.
        if (!requirePermission(Permission::EditAssay, "apply") || !m_applyActive)
            return;
        logInfo(QStringLiteral("apply compensation"));
        const auto compensation = preview();
        if (!compensation)
            return;
        // An unnamed edit first asks for a save. The return value is ignored, so a cancelled or
        // failed save still applies, under an empty name.
        if (m_editedName.isEmpty() && m_dataSet->hasExperiment())
            saveCompensation();
        setApplyActive(false);
        // The plots return to an identity preview of the same size, while the section screen
        // receives the matrix itself.
        setPreview(LibLumet::Compensation(compensation->size()));
        m_matrix->setEnabled(false);
        updateNameLabel();
        // Emitted with the edited name before that name is cleared.
        emit newCompensation({m_editedName.toStdWString(), *compensation});
        m_editedName.clear();
        updateNameLabel();
    });
}

void CompensationWidget2d::onResetCompensation()
{
    LibLumetGui::guardedCall(this, [this] {
        if (!requirePermission(Permission::EditAssay, "reset"))
            return;
        logInfo(QStringLiteral("Reset compensation"));
        // The identity takes the editor's dimension, not the experiment's channel count.
        const LibLumet::Compensation identity(static_cast<std::size_t>(m_matrix->dimension()));
        showInEditor(identity);
        setPreview(identity);
        // The section screen is told to apply an unnamed identity.
        emit newCompensation({L"", identity});
        m_matrix->setEnabled(false);
        setApplyActive(false);
        setResetActive(false);
        m_editedName.clear();
        updateNameLabel();
        m_dataSet->addAuditTrailEntry(L"The compensation matrix named has ben reset");
    });
}

void CompensationWidget2d::onMatrixChanged()
{
    // Changes made by showInEditor are not user edits.
    if (m_fillingEditor)
        return;
    LibLumetGui::guardedCall(this, [this] {
        std::optional<LibLumet::Compensation> edited;
        try {
            // matrix() throws for a singular entry; apply is then disabled and the previous
            // preview stays.
            edited = m_matrix->matrix();
        } catch (...) {
            logError(QStringLiteral("Singular matrix entered: ") + LibLumetGui::currentExceptionText());
            LibLumetGui::PopUpWidget::displayError(this, tr("Singular matrix entered"), buttonStyle());
            setApplyActive(false);
            return;
        }
        // A hand edit no longer matches any file, so the edited name is cleared.
        setPreview(*edited);
        emit compensationEdited();
        m_editedName.clear();
        updateNameLabel();
        setApplyActive(true);
    });
}

void CompensationWidget2d::showApplied(const LibLumet::CompensationWithName& compensation)
{
    // An identity may be stored with another size than the experiment's channels.
    const bool fits = compensation.compensation.size() == channelCount() || channelCount() == 0;
    const auto shown = fits ? compensation.compensation : LibLumet::Compensation(channelCount());
    showInEditor(shown);
    m_matrix->setEnabled(false);
    // The editor shows the applied matrix, disabled, while the plots preview an identity of the
    // same size.
    setPreview(LibLumet::Compensation(shown.size()));
    m_editedName.clear();
    updateNameLabel();
}

void CompensationWidget2d::onNewCompensation(const LibLumet::CompensationWithName& compensation)
{
    // The section screen may announce it from the task that opened the experiment.
    if (QThread::currentThread() != thread()) {
        // Re-posts the call to the widget's own thread; the capture copies the compensation so it
        // outlives the caller.
        QMetaObject::invokeMethod(this, [this, compensation] { onNewCompensation(compensation); }, Qt::QueuedConnection);
        return;
    }
    LibLumetGui::guardedCall(this, [&] {
        showApplied(compensation);
        // Apply becomes inactive; the reset state is left as it was.
        setApplyActive(false);
    });
}

void CompensationWidget2d::onLoadCompensationFile(const LibLumet::CompensationWithName& compensation)
{
    LibLumetGui::guardedCall(this, [&] {
        if (!requireExperiment() || !requirePermission(Permission::EditAssay, "load a dropped file"))
            return;
        // A dropped file that does not fit the channels is refused before anything changes.
        if (compensation.compensation.size() != channelCount()) {
            logError(QStringLiteral("Unable to load compensation matrix: the matrix does not fit the experiment's channels"));
            LibLumetGui::PopUpWidget::displayError(this, tr("Unable to load compensation matrix"), buttonStyle());
            return;
        }
        // showApplied fills the editor, then startEditing enables it and previews that content.
        showApplied(compensation);
        startEditing();
        // The dropped compensation's own name, with the suffix added, names the edit.
        m_editedName = withLmmSuffix(QString::fromStdWString(compensation.name));
        updateNameLabel();
    });
}

void CompensationWidget2d::onExperimentLoaded()
{
    LibLumetGui::guardedCall(this, [this] {
        // A copy, not a reference, because showApplied and the reset check below both read it.
        const auto applied = m_dataSet->pipeline().compensation();
        showApplied(applied);
        setApplyActive(false);
        // Reset is active when the applied matrix or the editor's content is not an identity.
        setResetActive(!applied.compensation.isIdentity() || !m_matrix->matrix().isIdentity());
        refreshHeaderTexts();
    });
}

} // namespace Korvan::Gui
