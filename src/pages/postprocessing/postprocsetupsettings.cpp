/*
 * Builds the Settings box as a stacked layout of three pages: an empty page for None, a ratio page
 * for CNV, MAF and GEX, and the linkage editor. The ratio page holds the population list, the
 * target table and the same/custom reference radios. The on...Selected slots switch the page,
 * write an audit entry and emit settingsChanged. The add and remove buttons run through
 * guardedCall and check the AnalyseExperiment right. Applying is split into
 * applyTemporaryConfiguration, which only calls the data set, and onApplied, which audits and
 * signals; onApplyClicked runs both in that order.
 */
#include "pages/postprocessing/postprocsetupsettings.h"

#include "pages/postprocessing/postproclinkageanalysisedition.h"
#include "pages/postprocessing/postprocsetupselectiontable.h"
#include "pages/postprocessing/postprocstyles.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/shell/stylesheetregistry.h"
#include "liblumetgui/shell/styleditemdelegatewithoutfocus.h"
#include "liblumetgui/widgets/colordelegate.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "libelectronicrecords/permission.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QTableView>
#include <QVBoxLayout>

namespace Korvan::Gui {

PostProcSetupSettings::PostProcSetupSettings(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QGroupBox(tr("Settings"), parent)
    , m_dataSet(dataSet)
    , m_populationList(new QTableView)
    , m_targetTable(nullptr)
    , m_linkageEditor(nullptr)
    , m_addButton(new QPushButton(tr("Add population to processing")))
    , m_pages(new QStackedLayout)
    , m_ratioPage(new QWidget)
    , m_sameReference(new QRadioButton(tr("Use same reference for all targets")))
    , m_customReference(new QRadioButton(tr("Select a custom reference per target")))
{
    setObjectName(QStringLiteral("PostProcSetupSettings"));

    m_populationList->setObjectName(QStringLiteral("population_list"));
    m_populationList->setShowGrid(false);
    m_populationList->setStyleSheet(PostProcStyles::tableStyleSheet());
    m_populationList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_populationList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_populationList->horizontalHeader()->setStretchLastSection(true);
    m_populationList->horizontalHeader()->hide();
    m_populationList->verticalHeader()->hide();
    // The rows of the population model are the population indexes that onTargetAddedToSelection
    // passes on. Column 0 draws the colour in 20 px, and column 2 is hidden.
    m_populationList->setModel(dataSet->populationModel());
    m_populationList->setItemDelegateForColumn(0, new ColorDelegate(m_populationList));
    m_populationList->setColumnWidth(0, 20);
    m_populationList->setItemDelegateForColumn(1, new StyledItemDelegateWithoutFocus(m_populationList));
    m_populationList->setColumnHidden(2, true);

    m_addButton->setObjectName(QStringLiteral("pp_add_pop_button"));
    m_addButton->setStyleSheet(StyleSheetRegistry::instance().smallButtonStyleSheet());

    auto* ratioLayout = new QHBoxLayout(m_ratioPage);
    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(20);
    left->addWidget(m_populationList);
    left->addWidget(m_addButton);
    // The left column gets stretch 2 against 5 for the right column added below, so the targets
    // take about five sevenths of the ratio page's width.
    ratioLayout->addLayout(left, 2);

    m_targetTable = new PostProcSetupSelectionTable(dataSet);
    m_linkageEditor = new PostProcLinkageAnalysisEdition(dataSet);

    auto* removeButton = new QPushButton(tr("Remove selection"));
    removeButton->setObjectName(QStringLiteral("pp_remove_button"));
    removeButton->setStyleSheet(StyleSheetRegistry::instance().smallButtonStyleSheet() + QStringLiteral("QPushButton{max-width:120px}"));
    auto* right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(20);
    right->addStretch(0);
    right->addWidget(m_targetTable);
    right->addStretch(0);
    auto* removeRow = new QHBoxLayout;
    removeRow->setContentsMargins(0, 0, 0, 0);
    removeRow->setSpacing(20);
    removeRow->addStretch(5);
    removeRow->addWidget(removeButton);
    removeRow->addStretch(5);
    right->addLayout(removeRow);
    const QString radioStyle = PostProcStyles::checkMarkStyleSheet(QStringLiteral("QRadioButton"));
    m_sameReference->setObjectName(QStringLiteral("pp_same_reference_radio"));
    m_customReference->setObjectName(QStringLiteral("pp_custom_reference_radio"));
    for (QRadioButton* radio : {m_sameReference, m_customReference}) {
        radio->setStyleSheet(radioStyle);
        right->addWidget(radio);
    }
    // Custom reference starts checked. This happens before the toggled connection below exists, so
    // it writes nothing to the data set or the audit trail.
    m_customReference->setChecked(true);
    ratioLayout->addLayout(right, 5);

    // The page order must match the indexes used by the selection slots: 0 empty for None, 1 the
    // ratio page, 2 the linkage editor.
    m_pages->addWidget(new QWidget);
    m_pages->addWidget(m_ratioPage);
    m_pages->addWidget(m_linkageEditor);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(20);
    layout->addLayout(m_pages);

    // Wraps a member function pointer so the handler runs through guardedCall, and settingsChanged
    // is emitted once guardedCall returns. It is emitted even when the handler returned early for
    // lack of a row or of the right.
    const auto guarded = [this](auto handler) {
        return [this, handler] {
            LibLumetGui::guardedCall(this, [&] { (this->*handler)(); });
            emit settingsChanged();
        };
    };
    connect(m_addButton, &QPushButton::clicked, this, guarded(&PostProcSetupSettings::onTargetAddedToSelection));
    connect(removeButton, &QPushButton::clicked, this, guarded(&PostProcSetupSettings::onTargetRemovedFromSelection));
    // toggled fires on both check and uncheck of m_sameReference. With the two radios exclusive,
    // choosing either one updates the data set and writes one audit entry.
    connect(m_sameReference, &QRadioButton::toggled, this, [this](bool checked) {
        LibLumetGui::guardedCall(this, [&] { onSetUseSamePostProcessingReference(checked); });
    });
    // clicked, unlike toggled, is not emitted by setChecked. So user clicks emit settingsChanged,
    // but setSameReference does not.
    for (QRadioButton* radio : {m_sameReference, m_customReference})
        connect(radio, &QRadioButton::clicked, this, &PostProcSetupSettings::settingsChanged);
    connect(m_linkageEditor, &PostProcLinkageAnalysisEdition::linkageAnalysisSetupChanged, this,
            &PostProcSetupSettings::settingsChanged);
}

bool PostProcSetupSettings::mayEdit() const
{
    return LibLumetQt::Data::isAllowed(m_dataSet, LibElectronicRecords::Permission::AnalyseExperiment);
}

void PostProcSetupSettings::onNoneSelected()
{
    m_pages->setCurrentIndex(0);
    m_dataSet->addAuditTrailEntry(L"No post processing type has been selected");
    emit settingsChanged();
}

void PostProcSetupSettings::showRatioPage(int type, const wchar_t* auditText)
{
    m_pages->setCurrentIndex(1);
    m_targetTable->showColumnsForType(type);
    m_dataSet->addAuditTrailEntry(auditText);
    emit settingsChanged();
}

void PostProcSetupSettings::onCnvSelected()
{
    showRatioPage(0, L"Cnv post processing type has been selected");
}

void PostProcSetupSettings::onMafSelected()
{
    showRatioPage(1, L"Maf post processing type has been selected");
}

void PostProcSetupSettings::onGexSelected()
{
    showRatioPage(2, L"Gex post processing type has been selected");
}

void PostProcSetupSettings::onLinkageSelected()
{
    m_pages->setCurrentIndex(2);
    m_dataSet->addAuditTrailEntry(L"Linkage post processing type has been selected");
    emit settingsChanged();
}

void PostProcSetupSettings::onTargetAddedToSelection()
{
    // Nothing is added without a current population row or without the right to analyse the
    // experiment.
    const QModelIndex current = m_populationList->currentIndex();
    if (!current.isValid() || !mayEdit())
        return;
    const int row = current.row();
    // The same row is used again as the population index to look up the name for the audit text,
    // after the target is added.
    m_targetTable->addTarget(row);
    m_dataSet->addAuditTrailEntry(L"Target " +
                                  m_dataSet->population(LibLumetQt::Population::Index(static_cast<std::size_t>(row))).name.toStdWString() +
                                  L" has been added in post processing selection");
}

void PostProcSetupSettings::onTargetRemovedFromSelection()
{
    if (mayEdit())
        m_targetTable->removeSelectedTarget();
}

void PostProcSetupSettings::onSetUseSamePostProcessingReference(bool checked)
{
    // The flag goes to the temporary configuration only; it takes effect when the configuration is
    // applied.
    m_dataSet->setTemporaryUseSameReference(checked);
    m_dataSet->addAuditTrailEntry(checked ? L"The user has set same reference for all targets"
                                          : L"The user has set custom reference per target");
}

// Sets the data set first, then checks the matching radio. If that changes m_sameReference, its
// toggled handler sets the same value again and adds an audit entry.
void PostProcSetupSettings::setSameReference(bool flag)
{
    m_dataSet->setTemporaryUseSameReference(flag);
    (flag ? m_sameReference : m_customReference)->setChecked(true);
}

void PostProcSetupSettings::applyTemporaryConfiguration()
{
    m_dataSet->applyTemporaryPostProcessor();
}

void PostProcSetupSettings::onApplied()
{
    m_dataSet->addAuditTrailEntry(L"The user applied the changes on the post processing");
    emit settingsChanged();
}

// Runs both halves of the apply in turn on the calling thread.
void PostProcSetupSettings::onApplyClicked()
{
    applyTemporaryConfiguration();
    onApplied();
}

void PostProcSetupSettings::onResetClicked()
{
    // Drops the temporary changes in the data set; the audit entry and settingsChanged follow
    // whether or not anything had changed.
    m_dataSet->resetTemporaryPostProcessor();
    m_dataSet->addAuditTrailEntry(L"The user cancelled the changes on the post processing configuration");
    emit settingsChanged();
}

} // namespace Korvan::Gui
