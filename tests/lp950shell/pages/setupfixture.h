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

// A data set loaded with four such chambers, the last two pooled. The edition is chosen before the
// data set is built: its models lay out their columns for the edition once.
class SetupFixture : public ::testing::Test
{
protected:
    explicit SetupFixture(bool regulated = false);
    void SetUp() override;
    // Regulated fixtures only: a user holding only these permissions, and the same chambers in an
    // experiment that keeps an audit trail. Analysing is always allowed on an unsigned experiment:
    // a signed one takes that right (and every editing right) away.
    void loadRegulated(std::vector<LibElectronicRecords::Permission> permissions, bool isSigned = false);
    std::vector<std::wstring> auditMessages() const;

    std::unique_ptr<LibElectronicRecords::Testing::InstalledStub> stub;
    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> ownedDataSet;
    LibLumetQt::Data::ExperimentDataSet& dataSet;
};

} // namespace Korvan::TestSupport
