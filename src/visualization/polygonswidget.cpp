/*
 * Builds the polygon-zoning panel from two group boxes and keeps its buttons in step with the
 * experiment's zoning. Remove, Apply and Cancel each check the experiment and permissions before
 * acting: Remove only emits removeCurrent for a listener to handle, Apply makes the temporary
 * zoning the applied one and records an audit entry, and Cancel hands the work to
 * cancelTemporaryZoning. The data set's zoning and load signals both run onZoningModified, which
 * enables Apply and Cancel only while the temporary and applied zoning differ. The population
 * table forwards its current row to the population model.
 */
#include "visualization/polygonswidget.h"

#include "visualization/zoningpanelsupport.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/shell/stylesheetregistry.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/dataset/tryreadlock.h"
#include "liblumetqt/experimentmvc/populationmodel.h"
#include "liblumetqt/zoning/zoning.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace Korvan::Gui {

namespace {

// Asks whether the data set grants the AnalyseExperiment permission; this decides which buttons
// start enabled and whether onZoningModified may touch Apply.
bool analysisAllowed(const LibLumetQt::Data::ExperimentDataSet* dataSet)
{
    return LibLumetQt::Data::isAllowed(dataSet, LibElectronicRecords::Permission::AnalyseExperiment);
}

// Style for the auto-creation check box: a 20-pixel indicator with its own image for each checked,
// unchecked, hover, pressed and disabled state.
const char* const checkBoxSheet =
    "QCheckBox::indicator { width: 20px; height: 20px; }"
    "QCheckBox::indicator:unchecked { image: url(:/images/Global_Check_unchecked.png); }"
    "QCheckBox::indicator:unchecked:hover, QCheckBox::indicator:unchecked:pressed { image: url(:/images/Global_Uncheck_hover.png); }"
    "QCheckBox::indicator:unchecked:disabled { image: url(:/images/Global_Check_unchecked_disable.png); }"
    "QCheckBox::indicator:checked { image: url(:/images/Global_Check.png); }"
    "QCheckBox::indicator:checked:hover, QCheckBox::indicator:checked:pressed { image: url(:/images/Global_Check_hover.png); }"
    "QCheckBox::indicator:checked:disabled, QCheckBox::indicator:indeterminate:hover { image: url(:/images/Global_Check_disable.png); }";

} // namespace

PolygonsWidget::PolygonsWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QWidget(parent), m_dataSet(dataSet)
{
    setObjectName(QStringLiteral("PolygonsWidget"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(createZoningBox());
    layout->addWidget(createPopulationsBox());
    // Each zoning change re-evaluates whether Apply and Cancel have anything to act on.
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::zoningModified, this, &PolygonsWidget::onZoningModified);
    // A load announces its zoning while it still holds the experiment; this comes after it.
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::experimentLoadedOrAdded, this, &PolygonsWidget::onZoningModified);
}

QPushButton* PolygonsWidget::makeButton(const QString& text, const QString& objectName)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(objectName);
    button->setStyleSheet(StyleSheetRegistry::instance().buttonStyleSheet());
    return button;
}

QGroupBox* PolygonsWidget::createZoningBox()
{
    auto* box = new QGroupBox(tr("Polygon Zoning"), this);
    box->setAlignment(Qt::AlignCenter);
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(10);
    m_removeButton = makeButton(tr("Remove"), QStringLiteral("RemoveButton"));
    m_applyButton = makeButton(tr("Apply"), QStringLiteral("ApplyButton"));
    m_cancelButton = makeButton(tr("Cancel"), QStringLiteral("CancelButton"));
    auto* autoCreation = new QCheckBox(tr("Auto Population Creation"), this);
    autoCreation->setObjectName(QStringLiteral("AutoPopulationCreation"));
    // The box is checked before the connection below is made, so no stateChanged fires here;
    // m_autoPopulationCreation starts true to agree with it.
    autoCreation->setChecked(true);
    autoCreation->setStyleSheet(QString::fromLatin1(checkBoxSheet));
    grid->addWidget(m_removeButton, 0, 0);
    grid->addWidget(m_applyButton, 1, 0);
    grid->addWidget(m_cancelButton, 2, 0);
    grid->addWidget(autoCreation, 3, 0);
    connect(m_removeButton, &QPushButton::clicked, this, &PolygonsWidget::onRemoveClicked);
    connect(m_applyButton, &QPushButton::clicked, this, &PolygonsWidget::onApplyClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &PolygonsWidget::onCancelClicked);
    connect(autoCreation, &QCheckBox::stateChanged, this,
            [this, autoCreation] { m_autoPopulationCreation = autoCreation->isChecked(); });

    // The grid sits between two stretches, so the buttons stay centred however wide the box grows.
    auto* centring = new QHBoxLayout(box);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->setSpacing(0);
    centring->addStretch();
    centring->addLayout(grid);
    centring->addStretch();

    // Only Remove and Apply depend on permission here; Cancel starts enabled, and onZoningModified
    // later sets Apply and Cancel from the zoning.
    const bool allowed = analysisAllowed(m_dataSet);
    m_removeButton->setEnabled(allowed);
    m_applyButton->setEnabled(allowed);
    return box;
}

QGroupBox* PolygonsWidget::createPopulationsBox()
{
    auto* box = new QGroupBox(tr("Populations"), this);
    box->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    m_populationList = makePopulationList(m_dataSet, box, true);
    layout->addSpacing(10);
    layout->addWidget(m_populationList);
    layout->addSpacing(10);
    connect(m_populationList->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        // A cleared selection reports an invalid index whose row is -1; it is ignored rather than
        // turned into a population index.
        if (current.row() < 0)
            return;
        // The row is forwarded only when the model really is a PopulationModel; otherwise the cast
        // yields null and nothing happens.
        if (auto* model = qobject_cast<LibLumetQt::PopulationModel*>(m_dataSet->populationModel()))
            model->selectionChangedInSomeView(LibLumetQt::Population::Index(std::size_t(current.row())));
    });
    return box;
}

bool PolygonsWidget::isPopulationAutocreationActivated()
{
    return m_autoPopulationCreation;
}

void PolygonsWidget::setApplyCancelEnabled(bool enabled)
{
    // Sets both buttons whatever the permission or the zoning; the next zoning signal sets them
    // again from the zoning.
    m_cancelButton->setEnabled(enabled);
    m_applyButton->setEnabled(enabled);
}

void PolygonsWidget::onRemoveClicked()
{
    LibLumetGui::guardedCall(this, [&] {
        // Remove itself changes nothing in the zoning; whoever listens to removeCurrent does the
        // removal.
        if (requireAnalysePermission(this, m_dataSet))
            emit removeCurrent();
    });
}

void PolygonsWidget::onApplyClicked()
{
    LibLumetGui::guardedCall(this, [&] {
        // Both checks run first, so neither the zoning nor the audit trail changes without an
        // experiment and analysis permission; the || stops at the first failed check.
        if (!requireExperiment(this, m_dataSet) || !requireAnalysePermission(this, m_dataSet))
            return;
        // The audit entry is written only after applying returns; if applying throws, the lambda
        // leaves before recording it.
        m_dataSet->applyTemporaryZoning();
        m_dataSet->addAuditTrailEntry(L"The user applied the changes on the polygons configuration");
    });
}

void PolygonsWidget::onCancelClicked()
{
    LibLumetGui::guardedCall(this, [&] {
        cancelTemporaryZoning(this, m_dataSet, L"The user cancelled the changes on the polygons configuration");
    });
}

void PolygonsWidget::onZoningModified()
{
    LibLumetGui::guardedCall(this, [&] {
        // Only tries the lock: when the data set is busy or has no experiment, the buttons keep
        // their current state until the next signal.
        const LibLumetQt::TryReadLock locked(m_dataSet->lock());
        if (!locked || !LibLumetQt::Data::hasExperimentOf(m_dataSet))
            return;
        // Written with == alone, so the zoning type needs only equality; differs is true while
        // there are unapplied changes.
        const bool differs = !(m_dataSet->experiment().temporaryZoning() == m_dataSet->experiment().appliedZoning());
        // Without permission Apply is not touched, while Cancel still follows the zoning so the
        // changes can be discarded.
        if (analysisAllowed(m_dataSet))
            m_applyButton->setEnabled(differs);
        m_cancelButton->setEnabled(differs);
    });
}

} // namespace Korvan::Gui
