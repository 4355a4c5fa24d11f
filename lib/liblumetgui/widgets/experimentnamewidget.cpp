/*
 * Shows a fixed-width strip with the product icon, the experiment's display name and two optional
 * marks for compensation and signature. The labels are filled once from the data set at
 * construction. Afterwards three data set signals keep them current: a queued name change,
 * compensationApplied and signatureChanged. Each mark is either a 30-pixel picture with a tool tip
 * or an empty label.
 */
#include "liblumetgui/widgets/experimentnamewidget.h"

#include "liblumetgui/resources/guiresources.h"
#include "liblumetgui/shell/guiconfiguration.h"

#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/dataset/experimentdataset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

#include <gsl/assert>

namespace Korvan::Gui {

namespace {

QPixmap picture(const QString& path)
{
    // Pictures are fitted into 30 by 30 while keeping their aspect ratio.
    return QPixmap(path).scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

const QString productIcon = QStringLiteral(":/zav/zav_analyzer_icon_droplet_only.png");

// Shows the picture with its tool tip, or nothing.
void showMark(QLabel* label, bool on, const QString& path, const QString& toolTip)
{
    // An empty pixmap and an empty tool tip clear the mark completely.
    label->setPixmap(on ? picture(path) : QPixmap());
    label->setToolTip(on ? toolTip : QString());
}

} // namespace

ExperimentNameWidget::ExperimentNameWidget(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QWidget(parent)
    , m_dataSet(dataSet)
    , m_iconLabel(new QLabel)
    , m_nameLabel(new QLabel)
    , m_compensationLabel(new QLabel)
    , m_signatureLabel(new QLabel)
{
    Expects(dataSet != nullptr);
    LibLumetGui::initResources();
    // Child widgets get a white background with padding; the strip's own background comes from the
    // second rule and autofill.
    setStyleSheet(QStringLiteral("QWidget{background-color: white; padding: 6px;margin: 0px 0px 0px "
                                 "0px;}ExperimentNameWidget{background-color: ")
                  + LibLumetQt::InterfaceColors::lightGrey + QStringLiteral("}"));
    setAutoFillBackground(true);
    m_nameLabel->setObjectName(QStringLiteral("ExperimentNameLabel"));
    m_compensationLabel->setObjectName(QStringLiteral("compensation_icon"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(0);
    m_iconLabel->setPixmap(picture(productIcon));
    // The constructor sets the name without a tool tip; only later name changes add one.
    m_nameLabel->setText(dataSet->experimentDisplayName());
    layout->addWidget(m_iconLabel);
    layout->addWidget(m_nameLabel);
    layout->addStretch();
    layout->addWidget(m_compensationLabel);
    layout->addWidget(m_signatureLabel);
    // The width comes from the GUI configuration's first column, so the strip lines up with that
    // column.
    setFixedWidth(guiConfig().firstColumnWidth);

    // The signature mark reflects the current state. The compensation mark stays empty until
    // compensationApplied arrives.
    isExperimentSigned(dataSet->isSigned());

    // The name may be announced from a background task.
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::experimentNameChanged, this,
            &ExperimentNameWidget::onNameChanged, Qt::QueuedConnection);
    // These two use the default connection, unlike the queued name change.
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::compensationApplied, this,
            &ExperimentNameWidget::isCompensationApplied);
    connect(dataSet, &LibLumetQt::Data::ExperimentDataSet::signatureChanged, this,
            &ExperimentNameWidget::isExperimentSigned);
}

void ExperimentNameWidget::onNameChanged(const QString& name)
{
    m_nameLabel->setText(name);
    m_nameLabel->setToolTip(name);
    // The icon is reloaded from its resource on every rename.
    m_iconLabel->setPixmap(picture(productIcon));
}

void ExperimentNameWidget::isCompensationApplied(bool on)
{
    showMark(m_compensationLabel, on, QStringLiteral(":/images/Global_Compensation.png"),
             tr("Compensation is applied"));
}

void ExperimentNameWidget::isExperimentSigned(bool on)
{
    showMark(m_signatureLabel, on, QStringLiteral(":/images/signed_experiment.png"),
             tr("The experiment has been signed."));
}

} // namespace Korvan::Gui
