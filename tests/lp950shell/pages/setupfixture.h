#pragma once

#include "support/stubuserservice.h"

#include "liblumetqt/dataset/experimentdataset.h"
#include "liblumetqt/io/loadedexperiment.h"

#include "libelectronicrecords/permission.h"
#include "libelectronicrecords/regulatorydata.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvan::TestSupport {

// Chambers C1-A1, ... over the channels (0, 2 and 4 unless told) with exposures 100, 200 and 50 ms
// (then 10 ms a channel), no chip type, the template name "Std-1" and two protocols: key 2 named
// "Amplification" with a partition program and a 40-cycle loop of two steps, key 7 without name or
// tag holding one step only.
// With records, an experiment that keeps an audit trail.
LibLumetQt::IO::LoadedExperiment setupRun(std::size_t chambers, const std::vector<std::uint64_t>& channels = {0, 2, 4},
                                          std::optional<LibElectronicRecords::RegulatoryData> records = std::nullopt);

// A data set loaded with four such chambers, the last two pooled; the research edition.
class SetupFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    // The regulated edition with a user holding only these permissions, and the same chambers in
    // an experiment that keeps an audit trail.
    void loadRegulated(std::vector<LibElectronicRecords::Permission> permissions);
    std::vector<std::wstring> auditMessages() const;

    std::unique_ptr<LibElectronicRecords::Testing::InstalledStub> stub =
        std::make_unique<LibElectronicRecords::Testing::InstalledStub>(false);
    LibLumetQt::Data::ExperimentDataSet dataSet;
};

} // namespace Korvan::TestSupport
