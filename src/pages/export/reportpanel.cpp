/*
 * Builds the export page's report panel: a signature group holding a SignaturePage next to a
 * reporting group with an audit trail button, a PDF report button and two option checkboxes. The
 * panel itself only emits requests: displayAuditTrail, generatePdfReport carrying a copy of the
 * collected settings, and signatureChanged. Each time it is shown, it enables itself only in a
 * regulated setup, asks the signature page to refresh and re-evaluates the report button, which
 * needs a signed experiment.
 */
#include "pages/export/reportpanel.h"

#include "pages/export/signaturepage.h"

#include "liblumetgui/dialogs/guardedcall.h"
#include "liblumetgui/popup/boxlayouts.h"
#include "liblumetgui/popup/dialogbuttonstylesheet.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/model/datamodelconstants.h"
#include "liblumetqt/model/experiment.h"

#include "libelectronicrecords/permission.h"
#include "libelectronicrecords/regulatoryservices.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Korvan::Gui {

namespace {

namespace Colors = LibLumetQt::InterfaceColors;

QGroupBox* makeGroup(const QString& title)
{
    auto* group = new QGroupBox(QStringLiteral("   ") + title + QStringLiteral("   "));
    group->setAlignment(Qt::AlignHCenter);
    group->setStyleSheet(QStringLiteral("QGroupBox{border: 2px solid ") + Colors::lightGrey +
                         QStringLiteral("; background-color: transparent; font-size: 13pt; border-radius: 0px; padding-top: 10px; "
                                        "margin-top: 5px;}QGroupBox::title{color: ") +
                         Colors::black + QStringLiteral("; subcontrol-origin: margin; subcontrol-position: top center;}"));
    return group;
}

QLabel* sectionLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("qproperty-alignment: AlignCenter;background-color: transparent;font-size: 12pt; color: black;"));
    return label;
}

QPushButton* requestButton(const QString& text, const QString& objectName)
{
    auto* button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setStyleSheet(LibLumetGui::dialogButtonStyleSheet());
    button->setMaximumWidth(200);
    return button;
}

} // namespace

ReportPanel::ReportPanel(LibLumetQt::Data::ExperimentDataSet* dataSet, QWidget* parent)
    : QWidget(parent)
    , m_dataSet(dataSet)
{
    // Created without a parent; adding it to the signature group's layout in makeLayout reparents
    // it. It must therefore exist before setLayout(makeLayout()) runs.
    m_signaturePage = new SignaturePage(dataSet, nullptr);
    setObjectName(QStringLiteral("ReportPanel"));
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("QWidget{background-color: white;}"));
    setLayout(makeLayout());
    // A sign or unsign on the page changes whether a report may be generated, so the button is
    // re-evaluated before the change is passed on.
    connect(m_signaturePage, &SignaturePage::signatureStatusChanged, this, [this] {
        updateGenerateButton();
        emit signatureChanged();
    });
}

QBoxLayout* ReportPanel::makeLayout()
{
    QVBoxLayout* outer = LibLumetGui::makeVBoxLayout(0, 0);
    auto* row = new QHBoxLayout();
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(10);

    QGroupBox* signatureGroup = makeGroup(tr("Electronic Signature"));
    signatureGroup->setObjectName(QStringLiteral("signature_group"));
    auto* signatureLayout = new QVBoxLayout(signatureGroup);
    signatureLayout->setContentsMargins(20, 20, 20, 20);
    signatureLayout->setSpacing(10);
    signatureLayout->addSpacing(10);
    signatureLayout->addWidget(m_signaturePage);

    QGroupBox* reportGroup = makeGroup(tr("Premium Reporting"));
    reportGroup->setObjectName(QStringLiteral("report_group"));
    reportGroup->setLayout(makeReportLayout());

    row->addStretch(1);
    // With stretch factors 1, 3, 1, 2, 1 the spare width goes roughly 3/8 to the signature group,
    // 2/8 to the report group and 1/8 to each gap.
    row->addWidget(signatureGroup, 3);
    row->addStretch(1);
    row->addWidget(reportGroup, 2);
    row->addStretch(1);

    outer->addStretch(1);
    outer->addLayout(row, 3);
    outer->addStretch(1);
    return outer;
}

QBoxLayout* ReportPanel::makeReportLayout()
{
    QVBoxLayout* layout = LibLumetGui::makeVBoxLayout(10, 10);
    layout->setAlignment(Qt::AlignCenter);
    m_displayButton = requestButton(tr("Display"), QStringLiteral("show_audit_trail_btn"));
    m_generateButton = requestButton(tr("Generate Report"), QStringLiteral("pdf_report_btn"));
    auto* withAuditTrail = new QCheckBox(tr("Include audit trail information"));
    withAuditTrail->setObjectName(QStringLiteral("pdf_report_add_audit_trail"));
    auto* withChambers = new QCheckBox(tr("Include individual chamber report"));
    withChambers->setObjectName(QStringLiteral("pdf_report_add_chmb_report"));

    layout->addStretch();
    layout->addWidget(sectionLabel(tr("Audit Trail")));
    layout->addWidget(m_displayButton, 0, Qt::AlignHCenter);
    layout->addStretch();
    layout->addWidget(sectionLabel(tr("PDF Report")));
    layout->addWidget(m_generateButton, 0, Qt::AlignHCenter);
    layout->addWidget(withAuditTrail);
    layout->addWidget(withChambers);
    layout->addStretch();

    // The settings are copied into the signal at click time, so toggling a checkbox afterwards
    // does not alter a request already sent.
    connect(m_generateButton, &QPushButton::clicked, this, [this] { emit generatePdfReport(m_settings); });
    connect(m_displayButton, &QPushButton::clicked, this, &ReportPanel::displayAuditTrail);
    // m_settings changes only here, on a toggle; the checkboxes are never read back.
    connect(withAuditTrail, &QCheckBox::stateChanged, this, [this](int state) { m_settings.includeAuditTrail = state == Qt::Checked; });
    connect(withChambers, &QCheckBox::stateChanged, this, [this](int state) { m_settings.includeChamberReport = state == Qt::Checked; });
    return layout;
}

bool ReportPanel::isSigned() const
{
    return m_dataSet->experiment().isSigned();
}

void ReportPanel::updateGenerateButton()
{
    // Both the permission and a recorded signature are needed; for example, a permitted user on an
    // unsigned experiment still sees the button disabled.
    m_generateButton->setEnabled(m_dataSet->experiment().isAllowed(LibElectronicRecords::Permission::GeneratePdfReport) && isSigned());
}

void ReportPanel::setReportAllowed(bool allowed)
{
    // The permission comes from the caller instead of the experiment, but the signed check still
    // applies. The next updateGenerateButton call, on show or on a signature change, replaces this
    // state.
    m_generateButton->setEnabled(allowed && isSigned());
}

void ReportPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    LibLumetGui::guardedCall(this, [&] {
        // Outside a regulated setup the whole panel, signature page included, is disabled rather
        // than hidden.
        setEnabled(LibElectronicRecords::isRegulated());
        // Emitting the page's own signal runs its contentUpdate, so labels, counts and form
        // reflect the experiment at the moment the panel appears.
        emit m_signaturePage->performUpdateContent();
        updateGenerateButton();
    });
}

} // namespace Korvan::Gui
