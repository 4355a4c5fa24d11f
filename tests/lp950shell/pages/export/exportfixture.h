#pragma once

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/regulated/fakeregulatoryservice.h"

#include "libelectronicrecords/regulatorydata.h"
#include "libelectronicrecords/usermanagement.h"

#include "guisupport/scripteddialogs.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QDialog;

namespace Korvan::TestSupport {

// The regulated edition on the in-memory service (passwords "kelpo", "mave", "wark"), a data set
// and the scripted dialogs. The login pop-up's account is "ann".
class RegulatedExportFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // An experiment with electronic records and one chamber per validity flag.
    void loadWithValidities(const std::vector<std::int32_t>& validities,
                            std::optional<LibElectronicRecords::RegulatoryData> records = LibElectronicRecords::RegulatoryData{});
    void logIn(const std::wstring& username, std::vector<LibElectronicRecords::Permission> permissions);
    // Answers the next login pop-up with the password.
    void queueLogin(const QString& password);
    std::wstring lastAuditSentence() const;

    LibLumetQt::RegulatoryDataService::FakeRegulatoryService m_service;
    LibElectronicRecords::UserManagement m_holder;
    ScriptedDialogs m_dialogs;
    // Made once the services are installed: the data set asks them.
    LibLumetQt::Data::ExperimentDataSet& data() const { return *m_dataSet; }
    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> m_dataSet;
};

} // namespace Korvan::TestSupport
