/*
 * Builds the quality-control chamber panel, with the chamber image on the left and a scrolling
 * column of control groups on the right. The image is created first, because each make*Group
 * method connects its buttons and boxes to it. When an experiment is loaded or added, the channel
 * buttons are rebuilt inside the layout kept in m_channelLayout. Chamber selections are passed to
 * both the image and the quality flags. On the first resize, fitting is turned on and the image is
 * shown, and after that each resize fits it again.
 */
#include "pages/qualitycontrol/qcchamberwidget.h"

#include "pages/analyze/populationcombo.h"
#include "pages/qualitycontrol/qualityflagswidget.h"
#include "visualization/chamberwidgets/chambercontrols.h"
#include "visualization/chamberwidgets/chamberwithannotationswidget.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/widgets/channelselectionwidget.h"
#include "liblumetgui/widgets/collapsablegroupbox.h"
#include "liblumetgui/widgets/contrastadjustmentbuttons.h"
#include "liblumetgui/widgets/fittingscrollarea.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace Korvan::Gui {

namespace {

using ChamberImage = Visualization::ChamberWidgets::ChamberWithAnnotationsWidget;

// Holds the same rules that PostProcStyles::checkMarkStyleSheet gives for the "QCheckBox"
// selector.
const QString checkBoxStyleSheet = QStringLiteral(
    "QCheckBox::indicator { width: 20px; height: 20px; }"
    "QCheckBox::indicator:unchecked { image: url(:/images/Global_Check_unchecked.png); }"
    "QCheckBox::indicator:unchecked:hover, QCheckBox::indicator:unchecked:pressed"
    " { image: url(:/images/Global_Uncheck_hover.png); }"
    "QCheckBox::indicator:unchecked:disabled { image: url(:/images/Global_Check_unchecked_disable.png); }"
    "QCheckBox::indicator:checked { image: url(:/images/Global_Check.png); }"
    "QCheckBox::indicator:checked:hover, QCheckBox::indicator:checked:pressed"
    " { image: url(:/images/Global_Check_hover.png); }"
    "QCheckBox::indicator:checked:disabled, QCheckBox::indicator:indeterminate:hover"
    " { image: url(:/images/Global_Check_disable.png); }");

using Visualization::ChamberWidgets::makeSmallButton;

// Each legend box starts ticked, so Show All and the three mark boxes begin checked.
QCheckBox* legendBox(const QString& text)
{
    auto* box = new QCheckBox(text);
    box->setChecked(true);
    box->setStyleSheet(checkBoxStyleSheet);
    return box;
}

QLabel* legendPicture(const QString& path)
{
    auto* label = new QLabel();
    label->setAlignment(Qt::AlignCenter);
    // The resource picture is scaled to fit 16×16 with its aspect ratio kept, so a 32×24 image
    // becomes 16×12.
    label->setPixmap(QPixmap(path).scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return label;
}

} // namespace

QCChamberWidget::QCChamberWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QWidget(parent)
    , m_dataSet(dataSet)
{
    setObjectName(QStringLiteral("QCChamberWidget"));
    m_chamberImage = new ChamberImage(dataSet, 0);
    // Here the image is fitted from resizeEvent and rebuildChannels.
    m_chamberImage->disableResetZoomToFit();
    m_qualityFlags = new QualityFlagsWidget(dataSet);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(0);
    // With stretches of 6 and 1, the image takes about six sevenths of any spare width and the
    // control column the rest.
    layout->addWidget(m_chamberImage, 6);
    auto* controls = new QWidget();
    auto* column = new QVBoxLayout(controls);
    column->setContentsMargins(10, 10, 10, 10);
    column->setSpacing(20);
    // These calls need m_chamberImage to exist, because each group connects to it.
    column->addWidget(makeChannelGroup());
    column->addWidget(makeContrastGroup());
    column->addWidget(makeExclusionGroup());
    column->addWidget(makeLegendGroup());
    // The stretch pushes the quality indicators to the bottom of the column.
    column->addStretch(2);
    column->addWidget(m_qualityFlags);
    // On a short window the column scrolls rather than draw its rows over each other.
    auto* scroll = new LibLumetGui::FittingScrollArea(controls);
    scroll->setObjectName(QStringLiteral("QCControlsScroll"));
    layout->addWidget(scroll, 1);

    connect(m_chamberImage, &ChamberImage::exclusionChanged, this, &QCChamberWidget::exclusionChanged);
    // The channel buttons are rebuilt for every loaded or added experiment, since its channels may
    // differ from those the buttons were made for.
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::experimentLoadedOrAdded, this,
            [this] { LibLumetGui::guardedCall(this, [this] { rebuildChannels(); }); });
}

QWidget* QCChamberWidget::makeChannelGroup()
{
    // Kept as a member because rebuildChannels swaps the selection widget inside this layout.
    m_channelLayout = new QVBoxLayout();
    m_channelLayout->setContentsMargins(0, 0, 0, 0);
    m_channelLayout->setSpacing(0);
    m_channelSelection = Visualization::ChamberWidgets::makeChannelSelection(*m_dataSet, m_chamberImage);
    m_channelLayout->addWidget(m_channelSelection, 0, Qt::AlignCenter);
    return new LibLumetGui::CollapsableGroupBox(tr("Channel Selection"), m_channelLayout);
}

QWidget* QCChamberWidget::makeContrastGroup()
{
    m_contrastButtons = new LibLumetGui::ContrastAdjustmentButtons(false, this, true);
    // Only the contrast buttons themselves are kept, without the step buttons.
    m_contrastButtons->hideStepButtons();
    Visualization::ChamberWidgets::connectContrastButtons(m_contrastButtons, m_chamberImage);
    return m_contrastButtons;
}

QWidget* QCChamberWidget::makeExclusionGroup()
{
    // Exclude and Restore are kept as members so that setExclusionActionsEnabled can switch them.
    // Cancel stays local and is never disabled.
    m_excludeButton =
        makeSmallButton(tr("Exclude"), tr("Eliminate a detected droplet that has been selected with right mouse button click"));
    auto* cancelButton = makeSmallButton(tr("Cancel"), tr("Cancel modification and displays the currenlt."));
    m_restoreButton = makeSmallButton(tr("Restore"), tr("Restore all eliminated droplets to their initial state"));
    // Exclude applies the pending exclusions, Cancel resets them and Restore clears all exclusions
    // on the image.
    connect(m_excludeButton, &QPushButton::clicked, m_chamberImage, &ChamberImage::onApplyExclusions);
    connect(cancelButton, &QPushButton::clicked, m_chamberImage, &ChamberImage::onResetExclusions);
    connect(m_restoreButton, &QPushButton::clicked, m_chamberImage, &ChamberImage::onClearExclusions);

    auto* layout = new QVBoxLayout();
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_excludeButton);
    row->addWidget(cancelButton);
    // Exclude and Cancel share one row, and Restore sits alone beneath them.
    layout->addLayout(row, 1);
    layout->addWidget(m_restoreButton);
    auto* group = new LibLumetGui::CollapsableGroupBox(tr("Droplet Exclusion"), layout);
    group->setObjectName(QStringLiteral("DropletExclusion"));
    group->setToolTip(tr("Use right mouse button click to select a droplet to eliminate."));
    return group;
}

QWidget* QCChamberWidget::makeLegendGroup()
{
    auto* grid = new QGridLayout();
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(5);
    auto* showAll = legendBox(tr("Show All"));
    // The object names give each legend box a fixed name that code can look up.
    showAll->setObjectName(QStringLiteral("show_all_annotations"));
    auto* artefacts = legendBox(tr("Artifact"));
    artefacts->setObjectName(QStringLiteral("show_artifacts"));
    auto* negatives = legendBox(tr("Negative Droplet"));
    negatives->setObjectName(QStringLiteral("show_negative_droplets"));
    auto* positives = legendBox(tr("Positive Droplet"));
    positives->setObjectName(QStringLiteral("show_positive_droplets"));
    // Show All spans both grid columns, and each row below pairs a box with the picture of its
    // mark.
    grid->addWidget(showAll, 0, 0, 1, 2, Qt::AlignCenter);
    grid->addWidget(artefacts, 1, 0);
    grid->addWidget(legendPicture(QStringLiteral(":/images/Annotation_red_cross.png")), 1, 1);
    grid->addWidget(negatives, 2, 0);
    grid->addWidget(legendPicture(QStringLiteral(":/images/Annotation_green_cross.png")), 2, 1);
    grid->addWidget(positives, 3, 0);
    grid->addWidget(legendPicture(QStringLiteral(":/images/Annotation_circle_and_cross.png")), 3, 1);
    // Connected before it is filled, so that the image circles the first population from the start.
    m_populationCombo = new PopulationCombo(m_dataSet, true);
    connect(m_populationCombo, &PopulationCombo::populationSelectionChanged, m_chamberImage, &ChamberImage::displayPopulation);
    m_populationCombo->refill();
    grid->addWidget(m_populationCombo, 4, 0, 1, 2);

    // stateChanged passes the box state as an int (0 unchecked, 2 checked) to the image's toggle
    // slots.
    connect(artefacts, &QCheckBox::stateChanged, m_chamberImage, &ChamberImage::toggleArtefactDisplay);
    connect(negatives, &QCheckBox::stateChanged, m_chamberImage, &ChamberImage::toggleAnalyzedDropletDisplay);
    connect(positives, &QCheckBox::stateChanged, m_chamberImage, &ChamberImage::togglePositiveDropletDisplay);
    // Ticking Show All sets all three mark boxes to its state, and each box's own stateChanged
    // then toggles its marks on the image. Changing a single mark box does not update Show All.
    connect(showAll, &QCheckBox::stateChanged, this, [artefacts, negatives, positives](int state) {
        for (auto* box : {artefacts, negatives, positives})
            box->setChecked(state > 0);
    });

    auto* outer = new QHBoxLayout();
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addLayout(grid);
    return new LibLumetGui::CollapsableGroupBox(tr("Legend"), outer);
}

void QCChamberWidget::rebuildChannels()
{
    // The new selection widget returned here replaces the old pointer, so later calls such as
    // updateChannels reach the current buttons.
    m_channelSelection =
        Visualization::ChamberWidgets::replaceChannelSelection(m_channelLayout, m_channelSelection, *m_dataSet, m_chamberImage);
    // The image is only refitted while visible; otherwise resizeEvent fits it when the panel is
    // next sized.
    if (isVisible())
        m_chamberImage->fitToView();
}

void QCChamberWidget::updateChannels()
{
    // Only the tool tips are refreshed from the channel descriptors; the buttons themselves are
    // kept.
    LibLumetGui::guardedCall(this, [this] { m_channelSelection->updateToolTips(LibLumetGui::channelDescriptors(*m_dataSet)); });
}

void QCChamberWidget::setExclusionActionsEnabled(bool enabled)
{
    m_excludeButton->setEnabled(enabled);
    m_restoreButton->setEnabled(enabled);
}

// The same list goes to the image and to the quality flags. The flags widget uses the first index,
// and an empty list clears it.
void QCChamberWidget::onChamberSelectionChanged(QList<LibLumet::Index> indexes)
{
    m_chamberImage->onChamberSelectionChanged(indexes);
    m_qualityFlags->onChamberSelectionChanged(indexes);
}

void QCChamberWidget::onExclusionChanged()
{
    m_chamberImage->onExclusionChanged();
}

void QCChamberWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The first resize has an invalid old size, so fitting is switched on and the image is shown
    // once. Every resize, the first included, then fits the image again.
    if (!event->oldSize().isValid())
        m_chamberImage->enableFittingAndShow();
    m_chamberImage->fitToView();
}

} // namespace Korvan::Gui
