/*
 * Shows how the chambers were read: instrument type, mix and chip type taken from chamber 0, plus
 * one exposure time per channel in a grid. The constructor lays out the fixed labels and the
 * protocols button, then builds the channel grid once. The four overrides let the
 * channel-dependent base compare, clear, rebuild and refill that grid. Exposure labels are reached
 * through m_exposureLabels, keyed by channel id, which is emptied together with the grid so that
 * both always describe the same channels.
 */
#include "pages/scanningparameterswidget.h"

#include "pages/viewprotocolspopup.h"

#include "liblumetgui/dialogs/dialogservice.h"
#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/shell/stylesheetregistry.h"
#include "liblumetgui/widgets/coloredballwidget.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/model/chiptype.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gsl/narrow>


namespace Korvan::Gui {

// The three labels and the button start without a parent. They become children of the container
// once the details layout is added to row.
ScanningParametersWidget::ScanningParametersWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : ChannelDependentParameterWidget(parent)
    , m_dataSet(dataSet)
    , m_scannerLabel(new QLabel(tr("Instrument type: ")))
    , m_mixLabel(new QLabel(tr("Mix Name: ")))
    , m_chipTypeLabel(new QLabel(tr("Chip Type: ")))
    , m_viewProtocolsButton(new QPushButton(tr("View Protocols")))
    , m_exposureGrid(new QGridLayout)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(new QLabel(tr("Protocol")), 0, Qt::AlignTop | Qt::AlignHCenter);

    auto* container = new QWidget;
    // The selector matches by object name, so it takes effect only through the setObjectName call
    // below; renaming the button drops its black text.
    container->setStyleSheet(QStringLiteral("QPushButton#scanning_parameter_view_protocols_button { color: black }"));
    // A stretch of 32 against the title's 0 gives nearly all extra height to the container.
    outer->addWidget(container, 32);

    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_exposureGrid->setContentsMargins(0, 0, 0, 0);
    m_exposureGrid->setSpacing(0);
    row->addLayout(m_exposureGrid);
    row->addSpacing(30);

    m_scannerLabel->setObjectName(QStringLiteral("scanning_parameter_scanner_label"));
    m_mixLabel->setObjectName(QStringLiteral("scanning_parameter_mix_label"));
    m_chipTypeLabel->setObjectName(QStringLiteral("scanning_parameter_chip_type_label"));
    m_viewProtocolsButton->setObjectName(QStringLiteral("scanning_parameter_view_protocols_button"));
    m_viewProtocolsButton->setToolTip(tr("Display all the protocols in the experiment"));
    StyleSheetRegistry::instance().registerWidget(m_viewProtocolsButton, StyleSheetRegistry::SmallButton);

    auto* details = new QVBoxLayout;
    details->setContentsMargins(0, 0, 0, 0);
    details->setSpacing(0);
    details->addStretch();
    // Each of the four entries gets 10 pixels above it, and the stretches before and after keep
    // the block vertically centred.
    for (QWidget* widget : std::initializer_list<QWidget*>{m_scannerLabel, m_mixLabel, m_chipTypeLabel, m_viewProtocolsButton}) {
        details->addSpacing(10);
        details->addWidget(widget);
    }
    details->addStretch();
    row->addLayout(details);

    connect(m_viewProtocolsButton, &QPushButton::clicked, this,
            [this] { LibLumetGui::guardedCall(this, [this] { showProtocols(); }); });

    // A virtual call made in the constructor runs this class's own version. It builds the first
    // grid; the labels stay empty until refreshValues fills them.
    createChannelContent();
}

bool ScanningParametersWidget::channelsChanged()
{
    // A rebuild is needed unless hasChannels finds the labelled channels matching the data set's
    // current channel ids.
    return !hasChannels(m_exposureLabels, m_dataSet->channelIds());
}

void ScanningParametersWidget::clearChannelContent()
{
    clearLayout(m_exposureGrid);
    // The map is emptied together with the grid, so that no entry outlives its grid row.
    m_exposureLabels.clear();
}

void ScanningParametersWidget::createChannelContent()
{
    // Row 0 holds the title across both columns. Channel id n goes in row n + 1, so ids 0 and 2
    // give rows 1 and 3, leaving row 2 empty; gsl::narrow throws when an id does not fit an int.
    m_exposureGrid->addWidget(new QLabel(tr("Exposure times:")), 0, 0, 1, 2);
    for (const std::uint64_t id : m_dataSet->channelIds()) {
        const int row = gsl::narrow<int>(id) + 1;
        m_exposureGrid->addWidget(new ColoredBallWidget(m_dataSet->channelColor(id), 14), row, 0);
        auto* label = new QLabel;
        label->setObjectName(QStringLiteral("exposure_time_label_") + QString::number(id));
        m_exposureGrid->addWidget(label, row, 1);
        // Keyed by channel id, the same key that refreshValues uses to look up each exposure time.
        m_exposureLabels[static_cast<std::size_t>(id)] = label;
    }
}

void ScanningParametersWidget::refreshValues()
{
    const LibLumetQt::Data::Experiment& experiment = m_dataSet->experiment();
    // With no chamber, the three labels keep their earlier text.
    if (experiment.chamberCount() > 0) {
        const LibLumet::LumetInfos& infos = experiment.chamberInfos(LibLumet::Index(0));
        m_scannerLabel->setText(tr("Instrument type: ") + QString::fromStdWString(infos.scannerType));
        m_mixLabel->setText(tr("Mix Name: ") + QString::fromStdWString(infos.mixName));
        m_chipTypeLabel->setText(tr("Chip Type: ") + QString::fromStdWString(LibLumet::chipTypeName(infos.chipType)));
    }
    for (const auto& [channel, exposure] : experiment.channelValues().exposureTimes) {
        // A time for a channel the experiment does not show has nowhere to go.
        const auto label = m_exposureLabels.find(static_cast<std::size_t>(channel));
        if (label != m_exposureLabels.end())
            label->second->setText(QString::number(exposure) + QStringLiteral(" ms"));
    }
}

void ScanningParametersWidget::showProtocols()
{
    // The popup is a local object, so it lives only for the duration of the runModal call.
    ViewProtocolsPopup popup(m_dataSet->experiment().protocols(), nullptr);
    LibLumetGui::dialogs().runModal(popup);
}

} // namespace Korvan::Gui
