/*
 * Builds, for a derived page, the experiment header and the name bar on one data set, keeps
 * pointers to the header's editors so updateValues can refresh them, and sets the name bar's
 * height each time the page is shown. The pointers stay null until the builders run, and
 * updateValues and showEvent skip any that are null. createExperimentHeader comes first when its
 * result is to be placed in the name bar's scroll area.
 */
#include "pages/widgetwithchamberselectionwithheader.h"

#include "pages/scanningparameterswidget.h"
#include "pages/setup/experimentaldetailseditionwidget.h"

#include "liblumetgui/widgets/commentwidget.h"
#include "liblumetgui/widgets/experimentnamewidget.h"
#include "liblumetgui/widgets/fittingscrollarea.h"
#include "liblumetgui/widgets/labelandvaluewidget.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <gsl/narrow>

namespace Korvan::Gui {

namespace {

// Qt picks the singular or plural form from n through "%n"; gsl::narrow throws when the count does
// not fit an int rather than passing on a wrapped number.
QString chamberCountText(std::size_t count)
{
    const int n = gsl::narrow<int>(count);
    return QCoreApplication::translate("Korvan::Gui::WidgetWithChamberSelectionWithHeader", "%n Chamber(s)", nullptr, n);
}

} // namespace

WidgetWithChamberSelectionWithHeader::WidgetWithChamberSelectionWithHeader(LibLumetQt::Data::ExperimentDataSet* dataSet,
                                                                           QWidget* parent)
    : WidgetWithChamberSelection(parent), m_dataSet(dataSet)
{
}

QWidget* WidgetWithChamberSelectionWithHeader::createExperimentHeader(bool readOnly, const QString& textColor)
{
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("experiment_header"));
    header->setAutoFillBackground(true);
    // The text colour rule is added only for a non-empty colour; line and text edits get a light
    // border against the white.
    QString sheet = QStringLiteral("QWidget { background-color: white; }");
    if (!textColor.isEmpty())
        sheet += QStringLiteral("QWidget { color: %1; }").arg(textColor);
    sheet += QStringLiteral("QLineEdit, QTextEdit { border: 1px solid #E4E4E4; }");
    header->setStyleSheet(sheet);

    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(10);
    // Stretches 2, 1, 1, 2 around the three blocks make the outer gaps twice as wide as the inner
    // ones.
    layout->addStretch(2);
    m_assayStructureEditor = new ExperimentalDetailsEditionWidget(m_dataSet);
    m_assayStructureEditor->setReadOnly(readOnly);
    layout->addWidget(m_assayStructureEditor);
    layout->addStretch(1);
    m_scanningParameters = new ScanningParametersWidget(m_dataSet);
    layout->addWidget(m_scanningParameters);
    layout->addStretch(1);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_commentEditor = new CommentWidget(m_dataSet);
    m_commentEditor->setMinimumHeight(20);
    m_commentEditor->setReadOnly(readOnly);
    column->addWidget(m_commentEditor);
    // The lambda captures the data set pointer, not this, and reads the experiment each time the
    // widget asks for its value.
    LibLumetQt::Data::ExperimentDataSet* dataSet = m_dataSet;
    m_standardExperimentName = new LabelAndValueWidget(
        m_dataSet, tr("Standard Experiment Name"),
        [dataSet] {
            const LibLumetQt::Data::Experiment& experiment = dataSet->experiment();
            // The template name comes from chamber 0; with no chambers the value is empty instead.
            if (experiment.chamberCount() == 0)
                return QString();
            return QString::fromStdWString(experiment.chamberInfos(LibLumet::Index(0)).templateName);
        },
        Qt::Vertical);
    column->addWidget(m_standardExperimentName);
    layout->addLayout(column, 0);
    layout->addStretch(2);
    return header;
}

QWidget* WidgetWithChamberSelectionWithHeader::createExperimentNameBar(QWidget* tableControls, QWidget* header, int height)
{
    m_nameBar = new QWidget;
    m_nameBar->setObjectName(QStringLiteral("experiment_name_bar"));
    m_nameBar->setStyleSheet(QStringLiteral("background-color:white;"));
    m_nameBarHeight = height;

    auto* left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(0);
    left->addWidget(new ExperimentNameWidget(m_dataSet), 1);
    // The label starts at zero chambers and is only updated when the data set emits
    // experimentNameChanged, with its chamber count at that time.
    auto* countLabel = new QLabel(chamberCountText(0));
    countLabel->setObjectName(QStringLiteral("nb_chambers_label"));
    countLabel->setAlignment(Qt::AlignCenter);
    left->addWidget(countLabel, 0);
    if (tableControls)
        left->addWidget(tableControls, 0);
    LibLumetQt::Data::ExperimentDataSet* dataSet = m_dataSet;
    // With countLabel as context, the connection ends when the label is destroyed.
    connect(m_dataSet, &LibLumetQt::Data::ExperimentDataSet::experimentNameChanged, countLabel,
            [countLabel, dataSet] { countLabel->setText(chamberCountText(dataSet->chamberCount())); });

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The left column takes 2 parts of the spare width, the spacer 1 and the header's scroll area
    // 6.
    row->addLayout(left, 2);
    row->addStretch(1);
    if (header) {
        // The header keeps the width its texts need; a window too narrow for it scrolls it
        // sideways rather than cutting its labels and buttons.
        auto* scroll = new LibLumetGui::FittingScrollArea(header, nullptr, Qt::Horizontal);
        scroll->setObjectName(QStringLiteral("experiment_header_scroll"));
        scroll->setSizePolicy(header->sizePolicy());
        row->addWidget(scroll, 6);
    }

    auto* outer = new QVBoxLayout(m_nameBar);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Stretch 2 above the row's 1 pushes the row towards the bottom of the bar.
    outer->addStretch(2);
    outer->addLayout(row, 1);

    // The height given here is kept in m_nameBarHeight as the base that showEvent grows from.
    m_nameBar->setFixedHeight(height);
    return m_nameBar;
}

void WidgetWithChamberSelectionWithHeader::updateValues()
{
    if (m_commentEditor)
        m_commentEditor->updateValues();
    if (m_assayStructureEditor)
        m_assayStructureEditor->updateContent();
    if (m_scanningParameters)
        m_scanningParameters->updateContent();
    if (m_standardExperimentName)
        m_standardExperimentName->updateValues();
}

void WidgetWithChamberSelectionWithHeader::showEvent(QShowEvent* event)
{
    if (m_nameBar) {
        const int channels = gsl::narrow<int>(m_dataSet->channelCount());
        // Up to three channels keep the base height; more add 10 pixels per channel, not per extra
        // channel: base 130 with 5 channels gives 180, so going from 3 to 4 channels jumps from
        // 130 to 170.
        m_nameBar->setFixedHeight(channels <= 3 ? m_nameBarHeight : m_nameBarHeight + 10 * channels);
    }
    WidgetWithChamberSelection::showEvent(event);
}

} // namespace Korvan::Gui
