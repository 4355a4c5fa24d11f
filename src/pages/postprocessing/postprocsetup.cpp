/*
 * Lays out the post-processing setup screen: a chamber menu, a type chooser, a settings panel, and
 * APPLY and RESET buttons. selectType switches chooser and panel together, and
 * updatePpTypeFromExperiment re-drives the chooser from the data set's temporary post-processor
 * whenever it changes or an experiment loads. Both buttons are enabled only while the temporary
 * post-processor differs from the applied one. APPLY validates the temporary configuration, then
 * runs it on a pool thread through a QFutureWatcher whose string result is empty on success and
 * holds the error text otherwise; onApplyFinished reports it.
 */
#include "pages/postprocessing/postprocsetup.h"

#include "widgets/leftmenu.h"
#include "pages/postprocessing/postprocsetupsettings.h"
#include "pages/postprocessing/postprocsetuptypes.h"
#include "pages/postprocessing/postprocstyles.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/boxlayouts.h"
#include "liblumetgui/popup/popupwidget.h"
#include "liblumetgui/shell/stylesheetregistry.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "libelectronicrecords/permission.h"

#include "libutils/log.h"

#include <QAbstractItemModel>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace Korvan::Gui {

namespace PP = LibLumetQt::PostProcessors;

PostProcSetup::PostProcSetup(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : WidgetBackgroundFixer(parent), m_dataSet(dataSet), m_watcher(new QFutureWatcher<QString>(this))
{
    setObjectName(QStringLiteral("PostProcSetup"));
    // The watcher's start and finish bracket the worker run with heavyProcessingStarted and, from
    // onApplyFinished, heavyProcessingFinished.
    connect(m_watcher, &QFutureWatcherBase::started, this, &PostProcSetup::heavyProcessingStarted);
    connect(m_watcher, &QFutureWatcherBase::finished, this, &PostProcSetup::onApplyFinished);
    setStyleSheet(QStringLiteral("QWidget{background-color:white;}"));
    setAutoFillBackground(true);

    auto* outer = LibLumetGui::makeHBoxLayout(0, 0);
    // ExtendedSelection lets several chamber rows be selected at once.
    m_leftMenu = new LeftMenu(QString(), dataSet, this, QAbstractItemView::ExtendedSelection);
    outer->addWidget(m_leftMenu, 0);
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(10, 10, 10, 10);
    contentLayout->setSpacing(10);
    outer->addWidget(content, 1);

    m_types = new PostProcSetupTypes(dataSet);
    m_settings = new PostProcSetupSettings(dataSet);
    auto* boxes = new QHBoxLayout;
    boxes->setContentsMargins(10, 10, 10, 10);
    boxes->setSpacing(10);
    boxes->addStretch(1);
    boxes->addWidget(m_types, 2);
    boxes->addStretch(1);
    boxes->addWidget(m_settings, 3);
    boxes->addStretch(1);
    m_types->setStyleSheet(PostProcStyles::groupBoxStyleSheet());
    m_settings->setStyleSheet(PostProcStyles::groupBoxStyleSheet());

    m_applyButton = new QPushButton(tr("APPLY"));
    m_applyButton->setObjectName(QStringLiteral("pp_apply_button"));
    m_resetButton = new QPushButton(tr("RESET"));
    m_resetButton->setObjectName(QStringLiteral("pp_reset_button"));
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 10, 10, 10);
    buttons->setSpacing(10);
    buttons->addStretch(0);
    buttons->addWidget(m_applyButton);
    buttons->addSpacing(25);
    buttons->addWidget(m_resetButton);
    buttons->addStretch(0);
    for (QPushButton* button : {m_applyButton, m_resetButton})
        button->setStyleSheet(StyleSheetRegistry::instance().buttonStyleSheet());

    contentLayout->addStretch(1);
    contentLayout->addLayout(boxes, 3);
    contentLayout->addLayout(buttons, 2);
    contentLayout->addStretch(1);

    connect(m_applyButton, &QPushButton::clicked, this, [this] { LibLumetGui::guardedCall(this, [this] { applyChanges(); }); });
    connect(m_resetButton, &QPushButton::clicked, this, [this] { LibLumetGui::guardedCall(this, [this] { resetChanges(); }); });
    // Each type signal goes through selectType, so the chooser and the settings panel always
    // switch together.
    connect(m_types, &PostProcSetupTypes::noneClicked, this, [this] { selectType(ChosenType::None); });
    connect(m_types, &PostProcSetupTypes::cnvClicked, this, [this] { selectType(ChosenType::Cnv); });
    connect(m_types, &PostProcSetupTypes::mafClicked, this, [this] { selectType(ChosenType::Maf); });
    connect(m_types, &PostProcSetupTypes::gexClicked, this, [this] { selectType(ChosenType::Gex); });
    connect(m_types, &PostProcSetupTypes::linkageClicked, this, [this] { selectType(ChosenType::Linkage); });

    setLayout(outer);
    // Menu selections go straight to the data set; this page does not handle them.
    connect(m_leftMenu, &LeftMenu::currentSelectionChanged, dataSet, &LibLumetQt::Data::ExperimentDataSet::onChamberSelectionChanged);
    // Asks the chooser for the None type as the starting state.
    emit m_types->forceClickNone();

    // Settings edits and target table edits can make the temporary and applied post-processors
    // differ, so both re-check the buttons.
    connect(m_settings, &PostProcSetupSettings::settingsChanged, this, [this] { LibLumetGui::guardedCall(this, [this] { updateButtons(); }); });
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::experimentLoadedOrAdded, this, &PostProcSetup::updatePpTypeFromExperiment);
    connect(dataSet->targetListModel(), &QAbstractItemModel::dataChanged, this,
            [this] { LibLumetGui::guardedCall(this, [this] { updateButtons(); }); });
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::temporaryPostProcessorHasChanged, this,
            &PostProcSetup::updatePpTypeFromExperiment);
}

void PostProcSetup::selectType(ChosenType type)
{
    LibLumetGui::guardedCall(this, [this, type] {
        switch (type) {
        case ChosenType::None:
            m_types->onNoneSelected();
            m_settings->onNoneSelected();
            break;
        case ChosenType::Cnv:
            m_types->onCnvSelected();
            m_settings->onCnvSelected();
            break;
        case ChosenType::Maf:
            m_types->onMafSelected();
            m_settings->onMafSelected();
            break;
        case ChosenType::Gex:
            m_types->onGexSelected();
            m_settings->onGexSelected();
            break;
        case ChosenType::Linkage:
            m_types->onLinkageSelected();
            m_settings->onLinkageSelected();
            break;
        }
    });
}

bool PostProcSetup::mayEdit() const
{
    return LibLumetQt::Data::isAllowed(m_dataSet, LibElectronicRecords::Permission::AnalyseExperiment);
}

void PostProcSetup::applyChamberSelection(IndexList_t indexes)
{
    m_leftMenu->setChamberSelection(indexes);
}

void PostProcSetup::showEvent(QShowEvent* event)
{
    // Each show refreshes the menu view, the buttons and the enabled state, which may have changed
    // while the page was hidden.
    LibLumetGui::guardedCall(this, [this] {
        m_leftMenu->updateView();
        updateButtons();
        updatePermissions();
    });
    WidgetBackgroundFixer::showEvent(event);
}

void PostProcSetup::updatePermissions()
{
    // Without the analysis right the whole page, menu included, is disabled.
    setEnabled(mayEdit());
}

void PostProcSetup::updateButtons()
{
    // The variants are compared as whole values: any field change enables both buttons, equal
    // configurations disable both.
    const bool differs = m_dataSet->postProcessorManager().temporaryPostProcessor() != m_dataSet->postProcessorManager().appliedPostProcessor();
    m_applyButton->setEnabled(differs);
    m_resetButton->setEnabled(differs);
}

void PostProcSetup::updatePpTypeFromExperiment()
{
    LibLumetGui::guardedCall(this, [this] {
        const PP::PostProcessor& configuration = m_dataSet->temporaryPostProcessor();
        // The alternative index picks the chooser entry below: 1 CNV, 2 MAF, 3 GEX, 4 linkage,
        // anything else, 0 included, None.
        m_kind = static_cast<int>(configuration.index());
        std::visit(
            [this](const auto& analysis) {
                using T = std::decay_t<decltype(analysis)>;
                // Only CNV, MAF and GEX carry use_same_reference; for other types the panel's flag
                // is left as it was.
                if constexpr (std::is_same_v<T, PP::Cnv> || std::is_same_v<T, PP::Maf> || std::is_same_v<T, PP::Gex>)
                    m_settings->setSameReference(analysis.use_same_reference);
            },
            configuration);
        switch (m_kind) {
        case 1:
            emit m_types->forceClickCnv();
            break;
        case 2:
            emit m_types->forceClickMaf();
            break;
        case 3:
            emit m_types->forceClickGex();
            break;
        case 4:
            emit m_types->forceClickLinkage();
            break;
        default:
            emit m_types->forceClickNone();
            break;
        }
    });
}

void PostProcSetup::applyChanges()
{
    if (!m_dataSet->hasExperiment()) {
        LibLumetGui::PopUpWidget::displayNoExperimentPopup(this, StyleSheetRegistry::instance().buttonStyleSheet());
        return;
    }
    // A disabled page is not the only guard: the right is checked where the change is made.
    if (!mayEdit() || m_watcher->isRunning())
        return;
    if (m_dataSet->populationCount() == 0) {
        LibLumetGui::PopUpWidget::displayError(this, tr("No population detected in the experiment, it is not possible to apply any change"),
                                               StyleSheetRegistry::instance().buttonStyleSheet());
        return;
    }
    // Validation against the population count and channel ids runs on this thread before any work
    // starts; a failure shows the checker's own text and nothing is applied.
    const auto checked = PP::checkPostProcessor(m_dataSet->temporaryPostProcessor(), {m_dataSet->populationCount(), m_dataSet->channelIds()});
    if (!checked) {
        LibLumetGui::PopUpWidget::displayError(this, QString::fromStdWString(checked.error()), QString());
        return;
    }
    PostProcSetupSettings* settings = m_settings;
    // Only the settings pointer is captured; applyTemporaryConfiguration runs off the GUI thread.
    m_watcher->setFuture(QtConcurrent::run([settings]() -> QString {
        // Nothing here touches a widget: the data set changes its models on their own thread.
        try {
            settings->applyTemporaryConfiguration();
            return {};
        } catch (const std::exception& error) {
            // Every exception becomes the returned text, with a fixed message when what() is empty
            // or the type is unknown, so failures always reach onApplyFinished as non-empty text.
            const QString text = QString::fromUtf8(error.what());
            return text.isEmpty() ? tr("The post processing could not be applied") : text;
        } catch (...) {
            return tr("The post processing could not be applied");
        }
    }));
}

void PostProcSetup::onApplyFinished()
{
    emit heavyProcessingFinished();
    LibLumetGui::guardedCall(this, [this] {
        // A future with no result is read as an empty string, which counts as success.
        const QString failure = m_watcher->future().resultCount() > 0 ? m_watcher->result() : QString();
        if (!failure.isEmpty()) {
            // On failure the text is logged and shown, the buttons are recomputed from the current
            // state and onApplied is skipped.
            LibUtils::log(failure.toStdWString(), LibUtils::Severity::error);
            LibLumetGui::PopUpWidget::displayError(this, failure, StyleSheetRegistry::instance().buttonStyleSheet());
            updateButtons();
            return;
        }
        // Only a successful apply tells the settings panel it has been applied.
        m_settings->onApplied();
    });
}

void PostProcSetup::waitForApply()
{
    // The task hands its model changes to this thread and waits for them: keep the events flowing.
    while (m_watcher->isRunning() || !m_watcher->isFinished())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

void PostProcSetup::resetChanges()
{
    if (!m_dataSet->hasExperiment()) {
        LibLumetGui::PopUpWidget::displayNoExperimentPopup(this, StyleSheetRegistry::instance().buttonStyleSheet());
        return;
    }
    if (!mayEdit())
        return;
    // RESET runs on this thread through the settings panel, after the same experiment and right
    // checks as APPLY.
    m_settings->onResetClicked();
}

} // namespace Korvan::Gui
