/*
 * Prepares the regulated-edition export tests. SetUp installs the fake regulatory service and the
 * user holder before the data set is built. TearDown works in the reverse order, so the data set
 * is gone before the services are unpublished. Loading builds identical pattern chambers and then
 * overwrites each chamber's validity flag. logIn sets the current user, and queueLogin decides how
 * the next login dialog is answered.
 */
#include "lp950shell/pages/export/exportfixture.h"

#include "guisupport/widgetapplication.h"
#include "support/datasetfixtures.h"

#include "libelectronicrecords/regulatoryservices.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

namespace Korvan::TestSupport {

void RegulatedExportFixture::SetUp()
{
    ensureWidgetApplication();
    // The same fake service is passed in both service arguments, so one object answers every
    // request from the regulated edition.
    LibElectronicRecords::publishRegulatoryServices(&m_service, &m_service, &m_holder);
    qputenv("USERNAME", "ann");
    m_dataSet = std::make_unique<LibLumetQt::Data::ExperimentDataSet>();
}

void RegulatedExportFixture::TearDown()
{
    qunsetenv("USERNAME");
    m_dataSet.reset();
    LibElectronicRecords::publishRegulatoryServices(nullptr, nullptr, nullptr);
}

void RegulatedExportFixture::loadWithValidities(const std::vector<std::int32_t>& validities,
                                                std::optional<LibElectronicRecords::RegulatoryData> records)
{
    const PatternChamber chamber{{{0, 20}, {1, 10}}, std::nullopt, 1.0};
    // One chamber is made per entry in validities, and all are identical, so only the flags
    // written below tell them apart. For example, {1, 0, 2} gives three chambers with validities
    // 1, 0 and 2.
    m_dataSet->loadExperiment(patternRun(std::vector<PatternChamber>(validities.size(), chamber), {0, 2}, {}, std::move(records)));
    for (std::size_t i = 0; i < validities.size(); ++i)
        m_dataSet->experiment().chamber(LibLumet::Index(i)).validity = validities[i];
}

void RegulatedExportFixture::logIn(const std::wstring& username, std::vector<LibElectronicRecords::Permission> permissions)
{
    m_holder.setUser(LibElectronicRecords::User{username, username, std::move(permissions), L"Super User"});
}

void RegulatedExportFixture::queueLogin(const QString& password)
{
    m_dialogs.queueModal([password](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("password_edit")->setText(password);
        dialog.findChild<QPushButton*>("ok_button")->click();
        return 0;
    });
}

std::wstring RegulatedExportFixture::lastAuditSentence() const
{
    const auto trail = m_dataSet->experiment().auditTrail();
    return trail.empty() ? std::wstring() : trail.back().message;
}

} // namespace Korvan::TestSupport
