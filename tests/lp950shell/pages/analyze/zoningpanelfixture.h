#pragma once

#include "guisupport/scripteddialogs.h"
#include "support/stubuserservice.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/zoning/population.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Korvan::TestSupport {

// A data set for the zoning panels, with scripted dialogs; load() opens an audited experiment of
// the regulated edition for a user who may or may not analyse it.
class ZoningPanelFixture : public ::testing::Test
{
protected:
    void SetUp() override;

    // Chambers of 4 droplets per pattern of the channels, thresholds of 1000 applied; an experiment
    // the user may not analyse is a signed one.
    void load(const std::vector<std::uint64_t>& channels, std::size_t chambers = 3, bool mayAnalyse = true,
              const std::vector<LibLumetQt::Population::Population>& populations = {});
    std::vector<std::wstring> auditTrail() const;
    // Empty when the trail is.
    std::wstring lastAudit() const;
    std::size_t messages(LibLumetGui::MessageKind kind) const;
    LibLumetQt::Zoning::Zoning& temporary() { return dataSet.experiment().temporaryZoning(); }
    LibLumetQt::Zoning::Zoning& applied() { return dataSet.experiment().appliedZoning(); }

    LibElectronicRecords::Testing::InstalledStub stub{true};
    ScriptedDialogs dialogs;
    LibLumetQt::Data::ExperimentDataSet dataSet;
};

} // namespace Korvan::TestSupport
