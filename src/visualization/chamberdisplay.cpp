/*
 * Builds ChamberDisplay: the chamber image on top, taking the spare height, and under it a strip
 * at most 160 pixels tall. The strip holds four boxes, for colour mode with overlay opacity,
 * channel selection, contrast and droplet exclusion. Buttons and controls are wired straight to
 * the image, the image's clicks and exclusion changes are forwarded, and most slots pass through
 * to it. When the data set loads or adds an experiment the channel selection is rebuilt, and a new
 * channel configuration decides whether full colour mode is offered.
 */
#include "visualization/chamberdisplay.h"

#include "visualization/chamberwidgets/chambercontrols.h"
#include "visualization/chamberwidgets/chamberwithpopulationwidget.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/boxlayouts.h"
#include "liblumetgui/widgets/channelselectionwidget.h"
#include "liblumetgui/widgets/colormodewidget.h"
#include "liblumetgui/widgets/contrastadjustmentbuttons.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QSlider>
#include <QVBoxLayout>

namespace Korvan::Gui {

namespace {

using ChamberImage = Visualization::ChamberWidgets::ChamberWithPopulationWidget;

// The slider groove and handle both use this colour; the handle has a white border that turns grey
// on hover.
const QString grey = QStringLiteral("#E4E4E4");

// A Maximum horizontal policy keeps each box no wider than its size hint, so the strip does not
// stretch the boxes.
QGroupBox* centredBox(const QString& title)
{
    auto* box = new QGroupBox(title);
    box->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return box;
}

using Visualization::ChamberWidgets::makeSmallButton;

} // namespace

ChamberDisplay::ChamberDisplay(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QWidget(parent)
    , m_dataSet(dataSet)
{
    setObjectName(QStringLiteral("ChamberDisplay"));
    auto* layout = new QVBoxLayout(this);

    // Made without a parent; the layout below reparents it to this widget.
    m_chamberImage = new ChamberImage(dataSet);
    connect(m_chamberImage, &ChamberImage::clicked, this, &ChamberDisplay::clicked);
    // Fitting stays off until the first resize, when resizeEvent turns it back on through
    // enableFittingAndShow.
    m_chamberImage->disableResetZoomToFit();
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::experimentLoadedOrAdded, this,
            [this] { LibLumetGui::guardedCall(this, [this] { rebuildChannels(); }); });
    // A stretch of 10 against the strip's 0 gives the image all of the extra height.
    layout->addWidget(m_chamberImage, 10);

    auto* controls = new QHBoxLayout();
    controls->setContentsMargins(5, 5, 5, 5);
    controls->addWidget(makeColorModeBox());
    controls->addWidget(makeChannelBox());
    m_contrastButtons = new LibLumetGui::ContrastAdjustmentButtons(true, this, false);
    m_contrastButtons->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    controls->addWidget(m_contrastButtons);
    controls->addWidget(makeExclusionBox());

    auto* strip = new QWidget();
    strip->setLayout(controls);
    strip->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Maximum);
    strip->setMaximumHeight(160);
    layout->addWidget(strip);

    connect(m_chamberImage, &ChamberImage::exclusionChanged, this, &ChamberDisplay::exclusionChanged);
    Visualization::ChamberWidgets::connectContrastButtons(m_contrastButtons, m_chamberImage);
}

QWidget* ChamberDisplay::makeColorModeBox()
{
    auto* box = centredBox(tr("Dotplot Color mode"));
    auto* boxLayout = new QVBoxLayout(box);
    auto* modeRow = LibLumetGui::makeHBoxLayout(0, 4);
    modeRow->addSpacing(12);
    // Starts in duplex mode with the population and simplex modes off; full colour mode is
    // switched later by processNewChannelConfiguration.
    m_colorModeWidget = new ColorModeWidget(LibLumetQt::ColorModes::Duplex);
    m_colorModeWidget->enablePopulationColorMode(false);
    m_colorModeWidget->enableSimplexColorMode(false);
    modeRow->addWidget(m_colorModeWidget);
    connect(m_colorModeWidget, &ColorModeWidget::colorModeChanged, this,
            [this](LibLumetQt::ColorMode mode) {
                emit changeColorMode(mode);
                // The mode goes both out through the signal and straight into the image.
                m_chamberImage->updateColorMode(mode);
            });
    emit changeColorMode(LibLumetQt::ColorModes::Duplex);
    boxLayout->addLayout(modeRow);

    auto* opacityLabel = new QLabel(tr("Population opacity"));
    opacityLabel->setAlignment(Qt::AlignCenter);
    boxLayout->addWidget(opacityLabel);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("PopulationOpacity"));
    // The value is the overlay's alpha, from 0 to 255, starting at 150.
    slider->setRange(0, 255);
    slider->setValue(150);
    slider->setStyleSheet(QStringLiteral("QSlider::groove:horizontal {background-color: ") + grey
                          + QStringLiteral("; height: 8px; border-radius: 6px; margin: 6px 0;}"
                                           "QSlider::handle:horizontal {background-color: ")
                          + grey
                          + QStringLiteral("; width: 16px; height: 16px; border-radius: 10px; margin: -6px 0; "
                                           "border: 2px solid white}QSlider::handle:horizontal:hover{border: 2px solid  ")
                          + grey + QStringLiteral(";}"));
    connect(slider, &QSlider::valueChanged, m_chamberImage, &ChamberImage::setPopulationAlphaValue);
    boxLayout->addWidget(slider);
    return box;
}

QWidget* ChamberDisplay::makeChannelBox()
{
    auto* box = centredBox(tr("Channel Selection"));
    // The layout is kept so that rebuildChannels can swap the selection widget inside it.
    m_channelBoxLayout = LibLumetGui::makeVBoxLayout(12, 0);
    m_channelSelection = Visualization::ChamberWidgets::makeChannelSelection(*m_dataSet, m_chamberImage);
    m_channelBoxLayout->addWidget(m_channelSelection, 0, Qt::AlignCenter);
    box->setLayout(m_channelBoxLayout);
    return box;
}

QWidget* ChamberDisplay::makeExclusionBox()
{
    auto* box = centredBox(tr("Droplet Exclusion"));
    box->setObjectName(QStringLiteral("DropletExclusion"));
    box->setToolTip(tr("Use right mouse button click to select a droplet to eliminate."));
    auto* boxLayout = LibLumetGui::makeVBoxLayout(20, 4);
    boxLayout->addSpacing(12);

    // Exclude, Restore and Exclude displayed population are kept as members for
    // setExclusionButtonsEnabled; Cancel is not, so it stays enabled.
    m_excludeButton =
        makeSmallButton(tr("Exclude"), tr("Eliminate a detected droplet that has been selected with right mouse button click"));
    auto* cancelButton = makeSmallButton(tr("Cancel"), tr("Cancel modification and displays the currenlt."));
    m_restoreButton = makeSmallButton(tr("Restore"), tr("Restore all eliminated droplets to their initial state"));
    m_excludePopulationButton =
        makeSmallButton(tr("Exclude displayed population"), tr("Turns the displayed population into exclusions"));
    // Exclude applies the drawn polygons, Cancel reloads the stored ones, Restore clears them all
    // and the last button calls excludeCurrentPopulation, all handled by the image.
    connect(m_excludeButton, &QPushButton::clicked, m_chamberImage, &ChamberImage::onApplyExclusions);
    connect(cancelButton, &QPushButton::clicked, m_chamberImage, &ChamberImage::onResetExclusions);
    connect(m_restoreButton, &QPushButton::clicked, m_chamberImage, &ChamberImage::onClearExclusions);
    connect(m_excludePopulationButton, &QPushButton::clicked, m_chamberImage, &ChamberImage::excludeCurrentPopulation);

    auto* firstRow = LibLumetGui::makeHBoxLayout(0, 4);
    firstRow->addWidget(m_excludeButton);
    firstRow->addWidget(cancelButton);
    boxLayout->addLayout(firstRow, 1);
    boxLayout->addWidget(m_restoreButton);
    boxLayout->addWidget(m_excludePopulationButton);
    box->setLayout(boxLayout);
    return box;
}

// The helper returns the new widget, which must replace the member so that the next rebuild
// removes the right one; refitting is skipped while hidden.
void ChamberDisplay::rebuildChannels()
{
    m_channelSelection =
        Visualization::ChamberWidgets::replaceChannelSelection(m_channelBoxLayout, m_channelSelection, *m_dataSet, m_chamberImage);
    if (isVisible())
        m_chamberImage->fitToView();
}

void ChamberDisplay::setExclusionButtonsEnabled(bool enabled)
{
    m_excludeButton->setEnabled(enabled);
    m_restoreButton->setEnabled(enabled);
    m_excludePopulationButton->setEnabled(enabled);
}

void ChamberDisplay::onChamberSelectionChanged(QList<LibLumet::Index> indexes)
{
    m_chamberImage->onChamberSelectionChanged(std::move(indexes));
}

void ChamberDisplay::onPopulationSelected(LibLumetQt::PopulationSelection populations)
{
    m_chamberImage->onPopulationSelected(std::move(populations));
}

void ChamberDisplay::onClearPopulationSelection()
{
    m_chamberImage->onClearPopulationSelection();
}

void ChamberDisplay::updatePopulations()
{
    m_chamberImage->updatePopulations();
}

void ChamberDisplay::onExclusionChanged()
{
    m_chamberImage->onExclusionChanged();
}

void ChamberDisplay::cancelPolygonCreation()
{
    if (m_chamberImage->isCreatingPolygon())
        m_chamberImage->cancelPolygonCreation();
}

void ChamberDisplay::processNewChannelConfiguration(QList<LibLumetQt::AxisParameter> /*parameters*/)
{
    // The parameters are not read: full colour mode is offered only when the data set has its
    // standard channels.
    LibLumetGui::guardedCall(this, [this] { m_colorModeWidget->enableFullColorMode(m_dataSet->hasStandardChannels()); });
}

void ChamberDisplay::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Qt reports an invalid old size on the first resize, so the deferred fitting and display
    // start then; every resize refits the image.
    if (!event->oldSize().isValid())
        m_chamberImage->enableFittingAndShow();
    m_chamberImage->fitToView();
}

} // namespace Korvan::Gui
