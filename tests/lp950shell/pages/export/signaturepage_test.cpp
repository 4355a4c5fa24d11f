/*
 * Tests the signature page and its adaptor on the regulated fixture. The signing form is offered
 * only when every chamber carries flag 1 or 2 and the user holds the required right; otherwise
 * reasonText explains why. Signing and unsigning through the button each need an answered login
 * dialog and add an audit entry. The tests emit performUpdateContent by hand to refresh the page
 * after the user or the data change.
 */
#include "lp950shell/pages/export/exportfixture.h"

#include "pages/export/signatureadaptor.h"
#include "pages/export/signaturepage.h"

#include "libelectronicrecords/signature.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <cstdlib>
#include <ctime>

namespace Korvan::Gui {
namespace {

using LibElectronicRecords::Permission;
using TestSupport::ScriptedDialogs;

class SignaturePageTest : public TestSupport::RegulatedExportFixture
{
protected:
    QString text(const SignaturePage& page, const char* name) const { return page.findChild<QLabel*>(name)->text(); }
    QPushButton* signButton(const SignaturePage& page) const { return page.findChild<QPushButton*>("sign_button"); }
};

TEST_F(SignaturePageTest, TheFormIsOfferedOnlyOnAFullyFlaggedExperimentToAUserWhoMay)
{
    struct Case
    {
        const char* name;
        std::vector<std::int32_t> validities;
        QString reason;
    };
    // Only 1 and 2 count as flags, so 0, and any other value such as 7, leaves a sample unflagged.
    logIn(L"ann", {Permission::ValidateExperiment});
    for (const auto& c : std::vector<Case>{{"one unflagged", {1, 0, 2}, "All sample(s) must be flagged."},
                                           {"undefined flag", {1, 7, 2}, "All sample(s) must be flagged."},
                                           {"all flagged", {1, 2, 1}, ""}}) {
        loadWithValidities(c.validities);
        SignaturePage page(&data(), nullptr);
        emit page.performUpdateContent();
        EXPECT_EQ(page.reasonText(), c.reason) << c.name;
        // Every chamber falls in exactly one of the three counts.
        const auto counts = page.adaptor()->sampleValidityCounts();
        EXPECT_EQ(counts.total, counts.valid + counts.invalid + counts.notFlagged) << c.name;
        // Only the middle chamber changes between cases, so the not-flagged count is either 1 or
        // 0.
        const bool unflagged = c.validities[1] != 1 && c.validities[1] != 2;
        EXPECT_EQ(text(page, "sample_not_flagged"), QStringLiteral("    - %1 sample(s) not flagged").arg(unflagged ? 1 : 0)) << c.name;
        // The label carries the #E52620 style only when a sample is unflagged.
        EXPECT_EQ(page.findChild<QLabel*>("sample_not_flagged")->styleSheet().contains("#E52620"), unflagged) << c.name;
        EXPECT_EQ(text(page, "sample_total"), "3 sample(s) in the experiment: ") << c.name;
        // The reason label is visible exactly when there is a reason.
        EXPECT_EQ(page.findChild<QLabel*>("noSigningReasonDisplayer")->isVisibleTo(&page), !c.reason.isEmpty()) << c.name;
    }
}

TEST_F(SignaturePageTest, NoChamberMeansNoSample)
{
    // No experiment is loaded, so there are no chambers to sign.
    SignaturePage page(&data(), nullptr);
    emit page.performUpdateContent();
    EXPECT_EQ(page.reasonText(), "No sample present in this experiment.");
    EXPECT_TRUE(page.findChild<QLabel*>("sample_total")->styleSheet().contains("#E52620"));
}

TEST_F(SignaturePageTest, SigningAndUnsigningNeedALoginAndAreAudited)
{
    loadWithValidities({1, 2});
    logIn(L"ann", {Permission::ValidateExperiment});
    SignaturePage page(&data(), nullptr);
    emit page.performUpdateContent();
    ASSERT_TRUE(page.reasonText().isEmpty()) << page.reasonText().toStdString();
    QSignalSpy changed(&data(), &LibLumetQt::Data::ExperimentDataSet::signatureChanged);
    QSignalSpy status(&page, &SignaturePage::signatureStatusChanged);

    // A closed login signs nothing.
    signButton(page)->click();
    EXPECT_FALSE(data().experiment().isSigned());
    EXPECT_EQ(status.count(), 0);

    // The login is answered with a password from the fixture. No meaning is typed, so the
    // signature's meaning is n.a.
    queueLogin("kelpo");
    signButton(page)->click();
    ASSERT_TRUE(data().experiment().isSigned());
    // An empty meaning is audited as "n.a" and shown as "n.a.", while a typed meaning appears
    // unchanged in both places, as the next test shows.
    EXPECT_EQ(lastAuditSentence(), L"Experiment has been signed with the following meaning: n.a");
    EXPECT_EQ(text(page, "signatory_purpose"), "Meaning: n.a.");
    EXPECT_EQ(text(page, "signatory_user"), "User: ann");
    EXPECT_EQ(text(page, "signatory_status"), "An electronic signature has been recorded");
    EXPECT_TRUE(page.findChild<QLabel*>("signatory_status_icon")->property("signed").toBool());
    EXPECT_EQ(signButton(page)->text(), "Unsign");
    EXPECT_FALSE(page.findChild<QLineEdit*>("purpose_edit")->isVisibleTo(&page));
    // signatureChanged carries the new state: true after signing and false after unsigning.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed[0][0].toBool());
    EXPECT_EQ(status.count(), 1);
    // Signing marks the data set as modified.
    EXPECT_TRUE(data().isModified());

    // A second click on the signed experiment unsigns it, again only after a login.
    queueLogin("kelpo");
    signButton(page)->click();
    EXPECT_FALSE(data().experiment().isSigned());
    EXPECT_EQ(lastAuditSentence(), L"Experiment signature has been broken.");
    EXPECT_EQ(signButton(page)->text(), "Sign");
    ASSERT_EQ(changed.count(), 2);
    EXPECT_FALSE(changed[1][0].toBool());
    // No message dialog appeared at any point in the test.
    EXPECT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Message), 0u);
}

TEST_F(SignaturePageTest, AMeaningIsRecordedAndShown)
{
    loadWithValidities({1});
    logIn(L"ann", {Permission::ValidateExperiment});
    SignaturePage page(&data(), nullptr);
    // The adaptor signs directly with the given meaning, and no login dialog is queued for it.
    ASSERT_TRUE(page.adaptor()->sign("Reviewed"));
    EXPECT_EQ(lastAuditSentence(), L"Experiment has been signed with the following meaning: Reviewed");
    EXPECT_EQ(text(page, "signatory_purpose"), "Meaning: Reviewed");
}

TEST_F(SignaturePageTest, SignerAndMeaningShowTheirMarkupAsTyped)
{
    loadWithValidities({1});
    // Markup appears in both the user name and the meaning.
    logIn(L"<b>x</b>", {Permission::ValidateExperiment});
    SignaturePage page(&data(), nullptr);
    ASSERT_TRUE(page.adaptor()->sign("<b>x</b>"));
    emit page.performUpdateContent();
    for (const char* name : {"signatory_purpose", "signatory_user"}) {
        const auto* label = page.findChild<QLabel*>(name);
        // The plain-text format makes the tags show literally instead of being rendered.
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
        EXPECT_TRUE(label->text().contains("<b>x</b>")) << name << " " << label->text().toStdString();
    }
    EXPECT_EQ(text(page, "signatory_purpose"), "Meaning: <b>x</b>");
}

TEST_F(SignaturePageTest, ARefusalShowsItsErrorAndAuditsNothing)
{
    loadWithValidities({1});
    SignaturePage page(&data(), nullptr);
    // The entry count is taken before any attempt, to show that a refused sign adds nothing to the
    // trail.
    const std::size_t entries = data().experiment().auditTrail().size();
    // Nobody logged in.
    EXPECT_FALSE(page.adaptor()->sign(QString()));
    // The refusal is reported as a single error message.
    ASSERT_EQ(m_dialogs.count(ScriptedDialogs::Kind::Message), 1u);
    EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::Message).text, "Error: Unable to sign");

    logIn(L"ann", {Permission::ValidateExperiment});
    ASSERT_TRUE(page.adaptor()->sign(QString()));
    const std::size_t afterSigning = data().experiment().auditTrail().size();
    EXPECT_EQ(afterSigning, entries + 1);
    // Another user without the right to invalidate may neither unsign nor see the form.
    logIn(L"bob", {Permission::ValidateExperiment});
    emit page.performUpdateContent();
    EXPECT_EQ(page.reasonText(), "Permission Denied.");
    // The unsign attempt fails and shows its error. The signature and the audit trail are left as
    // they were.
    EXPECT_FALSE(page.adaptor()->clearSignature());
    EXPECT_EQ(m_dialogs.last(ScriptedDialogs::Kind::Message).text, "Error: Unable to unsign.");
    EXPECT_TRUE(data().experiment().isSigned());
    EXPECT_EQ(data().experiment().auditTrail().size(), afterSigning);

    // With the right, the form is offered again.
    logIn(L"bob", {Permission::InvalidateExperiment});
    emit page.performUpdateContent();
    EXPECT_TRUE(page.reasonText().isEmpty());
}

TEST_F(SignaturePageTest, WithoutTheRightToValidateTheFormIsNotOffered)
{
    loadWithValidities({1});
    // The user is logged in with no rights at all.
    logIn(L"ann", {});
    SignaturePage page(&data(), nullptr);
    emit page.performUpdateContent();
    EXPECT_EQ(page.reasonText(), "Permission Denied.");
}

TEST_F(SignaturePageTest, TheDateIsLocalTimeWithItsOffset)
{
    // The previous TZ value is saved and restored before the checks, so later tests run in the
    // original zone.
    const char* old = std::getenv("TZ");
    const std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    ::setenv("TZ", "Europe/Paris", 1);
    ::tzset();
    // The signature time is 09:15 UTC. In the chosen zone the offset is +01:00, so the page must
    // show 10:15 followed by that offset.
    const qint64 when = QDateTime(QDate(2024, 3, 1), QTime(9, 15), Qt::UTC).toMSecsSinceEpoch();
    // The experiment is loaded already signed, with an empty meaning.
    loadWithValidities({1}, LibElectronicRecords::RegulatoryData(LibElectronicRecords::Signature{L"ann", when, L""}, {}));
    SignaturePage page(&data(), nullptr);
    // The adaptor's date is read before the refresh and the label's date after it, and both must
    // match.
    const QString date = page.adaptor()->signatureInfo().date;
    emit page.performUpdateContent();
    const QString shown = text(page, "signatory_date");
    if (saved)
        ::setenv("TZ", saved->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
    EXPECT_EQ(date, "2024-03-01T10:15:00+01:00");
    EXPECT_EQ(shown, "Date: 2024-03-01T10:15:00+01:00");
}

TEST_F(SignaturePageTest, AnUnsignedExperimentShowsNotApplicable)
{
    loadWithValidities({1});
    SignaturePage page(&data(), nullptr);
    // Without a signature every field reads n.a., the status text says no signature is recorded,
    // and the icon's signed property is false.
    const auto information = page.adaptor()->signatureInfo();
    EXPECT_EQ(information.user, "n.a.");
    EXPECT_EQ(information.date, "n.a.");
    EXPECT_EQ(information.meaning, "n.a.");
    EXPECT_EQ(text(page, "signatory_status"), "No electronic signature has been recorded");
    EXPECT_FALSE(page.findChild<QLabel*>("signatory_status_icon")->property("signed").toBool());
}

} // namespace
} // namespace Korvan::Gui
