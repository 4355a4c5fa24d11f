/*
 * Builds the export page and runs an export from it. Building the page creates one check box per
 * export item. Each item's step is filed in either the before-save list or the after-save list.
 * "Export" checks the preconditions, creates the export folder and the adaptor's exporter, and
 * freezes the window. It then runs the checked steps in one pool task: the before-save steps, then
 * the adaptor's save, then the after-save steps. The plots item asks for rendering through a
 * signal. The export finishes, and the exporter is released, only once the task has ended and any
 * requested plot rendering has reported back.
 */
#include "pages/export/exportwidget.h"

#include "pages/export/exportwidgetadaptor.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/shell/filenamehelpers.h"
#include "liblumetgui/shell/stylesheetregistry.h"

#include "liblumetqt/export/exportpaths.h"
#include "liblumetqt/model/datamodelconstants.h"

#include "libutils/log.h"
#include "libutils/runtimeerror.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QThreadPool>
#include <QUrl>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <vector>

namespace Korvan::Gui {

using LibElectronicRecords::Permission;
using LibLumetGui::PopUpWidget;
using LibUtils::Severity;

namespace {

// Read from the registry on every call, so each popup takes the button style that is current when
// it opens.
QString buttonStyle()
{
    return StyleSheetRegistry::instance().buttonStyleSheet();
}

QString helpIcon()
{
    return QStringLiteral(":/images/Global_Help_1.png");
}

const QString checkboxStyleSheet = QStringLiteral(
    "QCheckBox::indicator { width: 20px; height: 20px; }"
    "QCheckBox::indicator:unchecked { image: url(:/images/Global_Check_unchecked.png); }"
    "QCheckBox::indicator:unchecked:hover { image: url(:/images/Global_Uncheck_hover.png); }"
    "QCheckBox::indicator:unchecked:pressed { image: url(:/images/Global_Uncheck_hover.png); }"
    "QCheckBox::indicator:unchecked:disabled { image: url(:/images/Global_Check_unchecked_disable.png); }"
    "QCheckBox::indicator:checked { image: url(:/images/Global_Check.png); }"
    "QCheckBox::indicator:checked:hover { image: url(:/images/Global_Check_hover.png); }"
    "QCheckBox::indicator:checked:pressed { image: url(:/images/Global_Check_hover.png); }"
    "QCheckBox::indicator:checked:disabled { image: url(:/images/Global_Check_disable.png); }"
    "QCheckBox::indicator:indeterminate:hover { image: url(:/images/Global_Check_disable.png); }");

const QString comboStyleSheet = QStringLiteral(
    "QComboBox { border: none; background: white; height: 1.6em; min-width: 90px; }"
    "QComboBox:hover { background: #E4E4E4; border: 1px solid #E4E4E4; }"
    "QComboBox::drop-down { background: white; }"
    "QComboBox QAbstractItemView { border: 1px solid #E4E4E4; outline: 1px solid #E4E4E4; background: white; "
    "color: black; selection-background-color: #F4F4F4; selection-color: #000000; min-width: 200px; }"
    "QComboBox::down-arrow { image: url(:/images/arrow_down.png); width: 8px; }"
    "QComboBox::down-arrow:hover { width: 10px; background: #E4E4E4; }");

// Equal stretches on both sides keep the widget at its own size in the middle of the row.
QHBoxLayout* centredRow(QWidget* widget)
{
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(widget);
    row->addStretch(1);
    return row;
}

} // namespace

// The background task reports through m_watcher's finished signal, which is connected before any
// export can start. The page sits in a 5:4:5 row of stretches, so the content column gets four of
// every fourteen parts of the spare width.
ExportWidget::ExportWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, PlotExporter& plotExporter, QWidget* parent)
    : LibLumetGui::WidgetBackgroundFixer<QWidget>(parent)
    , m_adaptor(std::make_unique<ExportWidgetAdaptor>(dataSet, plotExporter))
{
    setObjectName(QStringLiteral("ExportWidget"));
    m_watcher = new QFutureWatcher<QString>(this);
    connect(m_watcher, &QFutureWatcherBase::finished, this, &ExportWidget::onExportDone);
    setStyleSheet(QStringLiteral("#ExportWidget{ background-color: white; padding: 0 px; margin: 0px; }"));
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* outer = new QHBoxLayout(this);
    auto* column = new QVBoxLayout();
    outer->addStretch(5);
    outer->addLayout(column, 4);
    outer->addStretch(5);
    column->addStretch(1);
    // The content takes three of the column's five stretch parts, which keeps it vertically
    // centred.
    column->addWidget(makeContent(), 3);
    column->addStretch(1);
}

// Waits first because the task's steps capture this widget and the adaptor. The ExportItem structs
// are plain allocations held only by the two lists, so they are deleted here. Their check boxes
// are child widgets and go with the widget.
ExportWidget::~ExportWidget()
{
    waitForTask();
    qDeleteAll(m_itemsBeforeSave);
    qDeleteAll(m_itemsAfterSave);
}

void ExportWidget::waitForTask()
{
    m_watcher->waitForFinished();
}

// The framed panel with a shadow that holds both groups of options: the file types on top, then
// the items, chamber, directory and the Export button.
QWidget* ExportWidget::makeContent()
{
    auto* content = new QWidget(this);
    content->setMinimumSize(700, 700);
    content->setObjectName(QStringLiteral("ExportContent"));
    content->setAutoFillBackground(true);
    content->setStyleSheet(QStringLiteral("#ExportContent{ background: qlineargradient(x1:0, y1:0, x2:0.1, y2:1, "
                                          "stop:0 #E4E4E4, stop:0.5 #000000); }"));
    auto* shadow = new QGraphicsDropShadowEffect(content);
    shadow->setBlurRadius(80);
    shadow->setColor(QColor(0, 0, 0, 120));
    shadow->setOffset(10, 10);
    content->setGraphicsEffect(shadow);

    auto* layout = new QVBoxLayout(content);
    auto* group = new QGroupBox(content);
    group->setStyleSheet(QStringLiteral("QGroupBox{ background-color: rgba(250,250,250,255); }"
                                        "QCheckBox{ font-size: 12px; }"
                                        "QLineEdit{ border: 1px solid gray; }"));
    layout->addWidget(group);
    auto* inner = new QVBoxLayout(group);
    inner->setContentsMargins(50, 50, 50, 50);
    inner->addLayout(makeFileTypeLayout());
    inner->addStretch(1);
    inner->addLayout(makeElementsLayout());
    return content;
}

// Two file-type boxes whose checked states go straight to createExporter when an export starts.
QBoxLayout* ExportWidget::makeFileTypeLayout()
{
    auto* layout = new QVBoxLayout();
    auto* label = new QLabel(tr("Please select the file type you wish to export to: "), this);
    label->setStyleSheet(QStringLiteral("font-size: 14px;"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    layout->addSpacing(10);
    m_csvBox = new QCheckBox(tr(".csv"), this);
    m_csvBox->setObjectName(QStringLiteral("csv_box"));
    m_xlsxBox = new QCheckBox(tr(".xlsx"), this);
    m_xlsxBox->setObjectName(QStringLiteral("xlsx_box"));
    for (QCheckBox* box : {m_csvBox, m_xlsxBox})
        box->setStyleSheet(checkboxStyleSheet);
    m_csvBox->setChecked(false);
    // The workbook is always written; CSV files come in addition.
    m_xlsxBox->setChecked(true);
    // Disabled, so the user cannot clear the workbook option that createExporter is always given
    // as true.
    m_xlsxBox->setEnabled(false);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    row->addWidget(m_csvBox);
    row->addWidget(m_xlsxBox);
    row->addStretch(1);
    layout->addLayout(row);
    return layout;
}

// The item check boxes, the target directory with its Browse button, the Export button and the
// notice, in that order.
QBoxLayout* ExportWidget::makeElementsLayout()
{
    auto* layout = new QVBoxLayout();
    auto* label = new QLabel(tr("Please select the elements you wish to export: "), this);
    label->setStyleSheet(QStringLiteral("font-size: 14px;"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    layout->addSpacing(5);
    layout->addLayout(makeCheckboxes(), 1);
    layout->addSpacing(10);

    auto* directoryColumn = new QVBoxLayout();
    // Starts on the default directory. showEvent refreshes it on every show until the user picks
    // or types a folder.
    m_directoryEdit = new QLineEdit(defaultDirectory(), this);
    m_directoryEdit->setObjectName(QStringLiteral("directory_edit"));
    // A folder typed by the user is as much a choice as one browsed to: the next show keeps it.
    connect(m_directoryEdit, &QLineEdit::textEdited, this, [this](const QString& text) { m_chosenDirectory = text; });
    directoryColumn->addWidget(m_directoryEdit);
    auto* browse = new QPushButton(tr("Browse"), this);
    browse->setObjectName(QStringLiteral("browse_button"));
    StyleSheetRegistry::instance().registerWidget(browse, StyleSheetRegistry::SmallButton);
    connect(browse, &QPushButton::clicked, this, &ExportWidget::onBrowseClicked);
    directoryColumn->addLayout(centredRow(browse));
    layout->addLayout(directoryColumn, 1);
    layout->addStretch();
    layout->addStretch();

    auto* exportButton = new QPushButton(tr("Export"), this);
    exportButton->setObjectName(QStringLiteral("export_button"));
    StyleSheetRegistry::instance().registerWidget(exportButton, StyleSheetRegistry::Button);
    connect(exportButton, &QPushButton::clicked, this, &ExportWidget::onExportClicked);
    layout->addLayout(centredRow(exportButton));
    auto* research = new QLabel(tr("For Research Use Only: Not for use in diagnostic procedures."), this);
    // Dark on the light group box: the notice must be read, not guessed.
    research->setObjectName(QStringLiteral("research_use_notice"));
    research->setStyleSheet(QStringLiteral("font-size: 10px; color: ") + LibLumetQt::InterfaceColors::darkGrey + QLatin1Char(';'));
    research->setAlignment(Qt::AlignCenter);
    layout->addWidget(research);
    return layout;
}

// Both lists own the ExportItem they receive. Which list is passed decides whether the step runs
// before or after the workbook is saved.
QCheckBox* ExportWidget::addExportCheckbox(const QString& label, QList<ExportItem*>& list, bool checked, bool enabled,
                                           std::function<void()> step)
{
    auto* box = new QCheckBox(label, this);
    box->setStyleSheet(checkboxStyleSheet);
    box->setChecked(true);
    box->setChecked(checked);
    box->setEnabled(enabled);
    list.append(new ExportItem{box, std::move(step)});
    return box;
}

// Items run in the order they are added here. Every before-save item starts checked, and the first
// four or five are also disabled, so they always run. After-save items start unchecked.
QBoxLayout* ExportWidget::makeCheckboxes()
{
    auto* column = new QVBoxLayout();
    column->setSpacing(4);
    column->setAlignment(Qt::AlignCenter);
    // A raw pointer is captured because the adaptor lives as long as the widget, and the
    // destructor waits for the task.
    ExportWidgetAdaptor* adaptor = m_adaptor.get();
    const auto add = [&](const QString& label, QList<ExportItem*>& list, bool checked, bool enabled,
                         std::function<void()> step) {
        column->addWidget(addExportCheckbox(label, list, checked, enabled, std::move(step)));
    };
    add(tr("Experiment Context Data"), m_itemsBeforeSave, true, false, [adaptor] { adaptor->exportExperimentContext(); });
    add(tr("Chamber Context Data"), m_itemsBeforeSave, true, false, [adaptor] { adaptor->exportChamberContext(); });
    add(tr("Result Data"), m_itemsBeforeSave, true, false, [adaptor] {
        adaptor->exportResults();
        adaptor->exportPostProcessingSetup();
        adaptor->exportPostProcessingResults();
    });
    // The signature item exists only when the regulated edition is active, so other editions never
    // call exportSignature.
    if (ExportWidgetAdaptor::isRegulatedEdition())
        add(tr("Signature"), m_itemsBeforeSave, true, false, [adaptor] { adaptor->exportSignature(); });
    add(tr("Zoning And Population Data"), m_itemsBeforeSave, true, false, [adaptor] {
        adaptor->exportZoning();
        adaptor->exportPopulations();
    });
    // Steps that capture this read m_exportFolder when they run, which is after onExportClicked
    // has set it for the current export.
    add(tr("Spillover compensation file"), m_itemsBeforeSave, true, true,
        [this] { m_adaptor->exportCompensation(m_exportFolder); });
    add(tr("QC indicators"), m_itemsBeforeSave, true, true, [adaptor] {
        adaptor->exportBasicQcFlags();
        adaptor->exportAdvancedQcFlags();
    });
    add(tr("Droplet-Level Data"), m_itemsAfterSave, false, true, [adaptor] { adaptor->exportDropletLevelData(); });
    add(tr("Images"), m_itemsAfterSave, false, true, [this] { m_adaptor->exportImages(m_exportFolder); });
    add(tr("Plots"), m_itemsAfterSave, false, true, [this] { exportPlots(); });
    add(tr("Plot Settings File (.lmp)"), m_itemsAfterSave, false, true,
        [this] { m_adaptor->exportPlotSettings(m_exportFolder); });
    return makeLmaLayout(column);
}

// The .lma step reads m_templateChamber, which onExportClicked copies from the combo box before
// the task starts. This way the pool thread never reads the widget.
QBoxLayout* ExportWidget::makeLmaLayout(QBoxLayout* column)
{
    column->addWidget(addExportCheckbox(tr("Populations Analysis Result (.lma)"), m_itemsAfterSave, false, true,
                                        [this] { m_adaptor->exportAnalysisTemplate(m_exportFolder, m_templateChamber); }));
    auto* row = new QHBoxLayout();
    row->setSpacing(4);
    row->setAlignment(Qt::AlignCenter);
    auto* label = new QLabel(tr("Chamber choice"), this);
    label->setAlignment(Qt::AlignCenter);
    m_chamberChoice = new QComboBox(this);
    m_chamberChoice->setObjectName(QStringLiteral("chamber_choice"));
    m_chamberChoice->setStyleSheet(comboStyleSheet);
    row->addWidget(label);
    row->addWidget(m_chamberChoice);
    column->addLayout(row);
    return column;
}

// Refreshes the page on each show. It resets the directory unless the user has chosen one, and it
// rebuilds the chamber list from the current experiment. With no experiment, the list stays empty.
void ExportWidget::showEvent(QShowEvent* event)
{
    LibLumetGui::guardedCall(this, [&] {
        if (m_chosenDirectory.isEmpty())
            m_directoryEdit->setText(defaultDirectory());
        m_chamberChoice->clear();
        if (m_adaptor->hasExperiment())
            m_chamberChoice->addItems(m_adaptor->chamberNames());
        // With an empty list, currentText is empty, and chamberIndexFromName then falls back to
        // chamber 0.
        if (m_chamberChoice->count() > 0)
            m_chamberChoice->setCurrentIndex(0);
    });
    QWidget::showEvent(event);
}

// An empty answer from the dialog means it was cancelled, so the typed text and the remembered
// choice stay as they were.
void ExportWidget::onBrowseClicked()
{
    LibLumetGui::guardedCall(this, [&] {
        LibLumetGui::FileRequest request;
        request.mode = LibLumetGui::FileRequest::Mode::Directory;
        request.caption = tr("Select a directory to export to.");
        request.directory = m_directoryEdit->text();
        request.options = QFileDialog::ShowDirsOnly;
        const QString directory = LibLumetGui::dialogs().chooseFile(this, request);
        if (directory.isEmpty())
            return;
        m_directoryEdit->setText(directory);
        m_chosenDirectory = directory;
    });
}

// Returns true when the export may go on. It relies on the caller having set m_exportFolder
// already. A name already in use, whether a folder, a file or a link, even a dangling one, leads
// to a yes/no question. Only "Yes" proceeds.
bool ExportWidget::validateExportPath(const QString& directory)
{
    QString problem;
    if (directory.isEmpty())
        problem = tr("Please enter a valid filename");
    if (!QFileInfo(directory).isDir())
        problem = tr("Selected directory does not exist");
    if (!problem.isEmpty()) {
        PopUpWidget::displayError(this, problem, buttonStyle());
        return false;
    }
    if (QFileInfo::exists(m_exportFolder.path()) || QFileInfo(m_exportFolder.path()).isSymLink()) {
        const int answer = PopUpWidget::askQuestion(this, tr("An export with the same filename already exist, proceed anyway ?"),
                                                    false, tr("Yes"), tr("No"), buttonStyle(), QPixmap(helpIcon()));
        return answer == QMessageBox::Yes;
    }
    return true;
}

// The checks run in order, and the first failure ends the click with a popup: an export already
// running, no experiment, a missing export permission in the regulated edition, a declined
// uncompensated export, an empty cleaned name, an invalid path, or a folder that cannot be made.
void ExportWidget::onExportClicked()
{
    LibLumetGui::guardedCall(this, [&] {
        // Ignores a second click while an export is under way. The window is also frozen during
        // that time.
        if (m_exporting)
            return;
        if (!m_adaptor->hasExperiment()) {
            PopUpWidget::displayNoExperimentPopup(this, buttonStyle());
            return;
        }
        if (ExportWidgetAdaptor::isRegulatedEdition() && !m_adaptor->isAllowed(Permission::ExportData)) {
            PopUpWidget::displayError(this, tr("An electronic signature is required for the export."), buttonStyle());
            return;
        }
        if (!m_adaptor->isCompensated()) {
            const int answer = PopUpWidget::askQuestion(this, tr("No compensation applied. Do you wish to continue?"), false,
                                                        tr("Yes"), tr("No"), buttonStyle(), QPixmap(helpIcon()));
            if (answer != QMessageBox::Yes)
                return;
        }
        const QString directory = m_directoryEdit->text();
        // The experiment's name becomes one folder name directly inside the chosen directory.
        const std::wstring folderName = LibLumetQt::IO::cleanNamePart(m_adaptor->experimentName().toStdWString());
        if (folderName.empty()) {
            PopUpWidget::displayError(this, tr("The experiment has no name to export under."), buttonStyle());
            return;
        }
        // For example, directory "/data/out" and cleaned name "Run1" give the folder
        // "/data/out/Run1". This must be set before validateExportPath, which checks that folder.
        m_exportFolder = QDir(QDir(directory).absoluteFilePath(QString::fromStdWString(folderName)));
        if (!validateExportPath(directory))
            return;
        // An existing real folder is reused. Anything else at that path, such as a file, a link or
        // a dangling link, is an error, and so is a failed mkdir.
        const QFileInfo folderInfo(m_exportFolder.path());
        const bool usable = folderInfo.isDir() && !folderInfo.isSymLink();
        if (!usable && (folderInfo.exists() || folderInfo.isSymLink() || !QDir(directory).mkdir(m_exportFolder.dirName()))) {
            PopUpWidget::displayError(this, tr("Unable to create directory %1").arg(QDir::toNativeSeparators(m_exportFolder.path())),
                                      buttonStyle());
            return;
        }
        // Used only for the log and audit text. It is built from the raw experiment name, not the
        // cleaned folder name.
        const QString target = directory + QStringLiteral("/") + m_adaptor->experimentName();
        LibUtils::log((QStringLiteral("exporting csv files in ") + target).toStdWString(), Severity::info);
        // The exporter must exist before the task runs the steps that use it. finishExport
        // releases it.
        m_adaptor->createExporter(m_exportFolder, m_csvBox->isChecked(), m_xlsxBox->isChecked());
        m_templateChamber = m_chamberChoice->currentText();
        startExport();
        // Recorded as soon as the task has started, so the entry is written whatever the task's
        // outcome.
        m_adaptor->addAuditTrailEntry((QStringLiteral("Export of xlsx/csv files to: ") + target).toStdWString());
    });
}

// Collects the checked steps, resets the state of any earlier export, freezes the window and
// starts the task on the global pool.
void ExportWidget::startExport()
{
    // The checked items are read here, on the GUI thread, so the task never touches a widget.
    std::vector<std::function<void()>> before;
    std::vector<std::function<void()>> after;
    for (const ExportItem* item : m_itemsBeforeSave)
        if (item->box->isChecked())
            before.push_back(item->step);
    for (const ExportItem* item : m_itemsAfterSave)
        if (item->box->isChecked())
            after.push_back(item->step);

    // Clears the previous run's ends and errors so that tryToFinish only sees this run's reports.
    m_exporting = true;
    m_taskOver = false;
    m_plotsOver = false;
    m_taskError = boost::none;
    m_plotError = boost::none;
    m_plotExportPending = false;
    emit askForFreezeGui();
    ExportWidgetAdaptor* adaptor = m_adaptor.get();
    // The step lists are captured by copy. The first step that throws stops everything after it,
    // including the save. Its message becomes the task's result, and an empty result means
    // success.
    m_watcher->setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [before, after, adaptor]() -> QString {
        try {
            for (const auto& step : before)
                step();
            adaptor->save();
            for (const auto& step : after)
                step();
            return QString();
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        } catch (...) {
            return tr("Unknown error");
        }
    }));
}

// Runs as a task step, so on the pool thread. It sets the pending flag before asking for plots, so
// that tryToFinish waits for the rendering report.
void ExportWidget::exportPlots()
{
    m_plotExportPending = true;
    const QString plotFolderName = tr("Plots", "directory name where dot plots are exported");
    const QString plots = m_exportFolder.filePath(plotFolderName);
    const QFileInfo info(plots);
    // Only this export's own "Plots" folder is cleared; a link of that name goes as a link, and
    // links inside it are removed without following them.
    if (info.isSymLink())
        QFile::remove(plots);
    else if (info.isDir())
        QDir(plots).removeRecursively();
    if (!m_exportFolder.mkdir(plotFolderName)) {
        // Cleared before throwing, so that the finish does not wait for plots that were never
        // requested.
        m_plotExportPending = false;
        throw LibUtils::RuntimeError(tr("Unable to create directory %1").arg(plots).toStdWString());
    }
    // Whoever handles this signal renders the plots and answers through onPlotExportDone or
    // onPlotExportError.
    emit requestPlotExport(m_exportFolder.path() + QDir::separator() + plotFolderName);
}

// Records the task's end and any error, then lets tryToFinish decide whether the export is
// complete.
void ExportWidget::onExportDone()
{
    LibLumetGui::guardedCall(this, [&] {
        if (!m_exporting)
            return;
        m_taskOver = true;
        const QString result = m_watcher->result();
        if (!result.isEmpty())
            m_taskError = result;
        tryToFinish();
    });
}

void ExportWidget::onPlotExportDone()
{
    LibLumetGui::guardedCall(this, [&] {
        // Ignores reports that arrive outside an export, for plots that were never requested, or
        // after the first report.
        if (!m_exporting || !m_plotExportPending || m_plotsOver)
            return;
        m_plotsOver = true;
        tryToFinish();
    });
}

// Same guards as onPlotExportDone, and it also keeps the error text for the final report.
void ExportWidget::onPlotExportError(QString error)
{
    LibLumetGui::guardedCall(this, [&] {
        if (!m_exporting || !m_plotExportPending || m_plotsOver)
            return;
        m_plotsOver = true;
        m_plotError = error;
        tryToFinish();
    });
}

// For example, if the task ends first while plots are pending, this returns. The later plot report
// calls it again and finishes the export.
void ExportWidget::tryToFinish()
{
    // Both ends must be in: the task, and the plot rendering when the task asked for it.
    if (!m_taskOver || (m_plotExportPending && !m_plotsOver))
        return;
    // A task error is reported in preference to a plot error. With neither, the export succeeded.
    finishExport(m_taskError ? m_taskError : m_plotError);
}

// Ends the export once. It unfreezes the window, releases the exporter and reports either the
// error or success.
void ExportWidget::finishExport(boost::optional<QString> error)
{
    LibLumetGui::guardedCall(this, [&] {
        if (!m_exporting)
            return;
        m_exporting = false;
        m_plotExportPending = false;
        emit releaseFreezeGui();
        // Releasing the exporter keeps createExporter's requirement of no exporter true for the
        // next export.
        if (m_adaptor->hasExporter())
            m_adaptor->releaseExporter();
        if (error) {
            LibUtils::log((QStringLiteral("Unable to export data: ") + *error).toStdWString(), Severity::error);
            PopUpWidget::displayError(this, tr("Unable to export data: \n") + *error, buttonStyle());
            return;
        }
        PopUpWidget::displaySuccess(this, tr("Export done."), buttonStyle());
        // Runs only on success, and only if the folder is still there.
        if (m_exportFolder.exists() && folderOpener)
            folderOpener(QUrl::fromLocalFile(m_exportFolder.path()));
    });
}

// By default, opens the URL with the desktop's handler.
std::function<void(const QUrl&)> ExportWidget::folderOpener = [](const QUrl& url) { QDesktopServices::openUrl(url); };

} // namespace Korvan::Gui
