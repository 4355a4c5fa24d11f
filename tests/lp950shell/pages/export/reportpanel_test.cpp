/*
 * Tests the report panel on the regulated fixture. The Generate button is enabled only when the
 * experiment is signed, the current user has the report right and setReportAllowed(true) has been
 * called. The panel's check boxes are carried in the PdfReportSettings that generatePdfReport
 * sends. Signing goes through the panel's signature page, and queueLogin answers the login dialog.
 */
#include "lp950shell/pages/export/exportfixture.h"

#include "pages/export/reportpanel.h"
#include "pages/export/signaturepage.h"

#include "support/stubuserservice.h"

#include "libelectronicrecords/regulatoryservices.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>

namespace Korvan::Gui {
namespace {

using LibElectronicRecords::Permission;
using Tarnwell::PdfReportSettings;

class ReportPanelTest : public TestSupport::RegulatedExportFixture
{
protected:
    void SetUp() override
    {
        RegulatedExportFixture::SetUp();
        // The type is registered so QSignalSpy can store PdfReportSettings arguments and value<>()
        // can read them back.
        qRegisterMetaType<PdfReportSettings>();
    }
    static QPushButton* button(const ReportPanel& panel, const char* name) { return panel.findChild<QPushButton*>(name); }
};

TEST_F(ReportPanelTest, GenerateIsEnabledExactlyWithTheRightOnASignedExperiment)
{
    loadWithValidities({1, 2});
    logIn(L"ann", {Permission::GeneratePdfReport});
    ReportPanel panel(&data(), nullptr);
    QSignalSpy changed(&panel, &ReportPanel::signatureChanged);
    panel.show();
    EXPECT_TRUE(panel.isEnabled());
    EXPECT_FALSE(button(panel, "pdf_report_btn")->isEnabled());
    // The experiment is not signed yet, so the button stays off even once reporting is allowed.
    panel.setReportAllowed(true);
    EXPECT_FALSE(button(panel, "pdf_report_btn")->isEnabled());

    // "mave" may sign and report.
    queueLogin("mave");
    // The click, with the queued password, signs the experiment. Being signed together with the
    // report right enables the button, and signatureChanged fires once.
    panel.signaturePage()->findChild<QPushButton*>("sign_button")->click();
    ASSERT_TRUE(data().experiment().isSigned());
    EXPECT_TRUE(button(panel, "pdf_report_btn")->isEnabled());
    EXPECT_EQ(changed.count(), 1);
    panel.setReportAllowed(false);
    EXPECT_FALSE(button(panel, "pdf_report_btn")->isEnabled());
    panel.setReportAllowed(true);
    EXPECT_TRUE(button(panel, "pdf_report_btn")->isEnabled());

    // "wark" may not report, even on the signed experiment.
    logIn(L"wark", {});
    // Hiding and showing the panel makes it reflect the newly logged-in user, who lacks the report
    // right.
    panel.hide();
    panel.show();
    EXPECT_FALSE(button(panel, "pdf_report_btn")->isEnabled());

    // The signer unsigns: disabled again.
    queueLogin("mave");
    // A second click on the signed experiment unsigns it, which disables the button and fires the
    // signal a second time.
    panel.signaturePage()->findChild<QPushButton*>("sign_button")->click();
    EXPECT_FALSE(data().experiment().isSigned());
    EXPECT_FALSE(button(panel, "pdf_report_btn")->isEnabled());
    EXPECT_EQ(changed.count(), 2);
}

TEST_F(ReportPanelTest, TheOptionsTravelWithTheRequest)
{
    loadWithValidities({1});
    ReportPanel panel(&data(), nullptr);
    QSignalSpy generate(&panel, &ReportPanel::generatePdfReport);
    QSignalSpy display(&panel, &ReportPanel::displayAuditTrail);
    panel.findChild<QCheckBox*>("pdf_report_add_chmb_report")->setChecked(true);
    // The button is forced on, because the experiment is unsigned, so that only what the click
    // sends is checked.
    button(panel, "pdf_report_btn")->setEnabled(true);
    button(panel, "pdf_report_btn")->click();
    ASSERT_EQ(generate.count(), 1);
    const auto settings = generate[0][0].value<PdfReportSettings>();
    EXPECT_FALSE(settings.includeAuditTrail);
    EXPECT_TRUE(settings.includeChamberReport);

    panel.findChild<QCheckBox*>("pdf_report_add_audit_trail")->setChecked(true);
    panel.findChild<QCheckBox*>("pdf_report_add_chmb_report")->setChecked(false);
    // settings() reads the current boxes directly, without any click.
    EXPECT_TRUE(panel.settings().includeAuditTrail);
    EXPECT_FALSE(panel.settings().includeChamberReport);

    // The audit trail opens on an unsigned experiment too.
    button(panel, "show_audit_trail_btn")->click();
    EXPECT_EQ(display.count(), 1);
}

TEST_F(ReportPanelTest, TheResearchEditionDisablesThePanel)
{
    // A stub service built with false is published as the research edition's service, and the
    // panel is then disabled. The fake service is published again at the end, so TearDown runs on
    // the usual services.
    LibElectronicRecords::Testing::StubUserService research(false);
    LibElectronicRecords::publishRegulatoryServices(&research, nullptr, &m_holder);
    ReportPanel panel(&data(), nullptr);
    panel.show();
    EXPECT_FALSE(panel.isEnabled());
    LibElectronicRecords::publishRegulatoryServices(&m_service, &m_service, &m_holder);
}

} // namespace
} // namespace Korvan::Gui
