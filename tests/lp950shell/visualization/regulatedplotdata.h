#pragma once

#include "support/stubuserservice.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include "libelectronicrecords/regulatorydata.h"
#include "libelectronicrecords/signature.h"

#include <optional>
#include <string>
#include <vector>

namespace Korvan::Gui::Visualization::Dotplots::Testing {

// Turns a plot test's experiment into one of the regulated edition with an analyst logged in, so
// that its changes are audited. A signed experiment takes the right to analyse away. Make it after
// the data set and let it go first.
class RegulatedPlotData
{
public:
    RegulatedPlotData(LibLumetQt::Data::ExperimentDataSet& dataSet, bool isSigned)
        : m_dataSet(dataSet)
    {
        stub.logIn(LibElectronicRecords::User{L"erin", L"Erin Analyst", {}, L"Analyst"});
        std::optional<LibElectronicRecords::Signature> signature;
        if (isSigned)
            signature = LibElectronicRecords::Signature{L"bob", 1700000005000, L"Approved"};
        dataSet.experiment().regulatoryData() = LibElectronicRecords::RegulatoryData(signature, {});
    }

    std::vector<std::wstring> auditMessages() const
    {
        std::vector<std::wstring> messages;
        for (const auto& entry : m_dataSet.experiment().auditTrail())
            messages.push_back(entry.message);
        return messages;
    }

    LibElectronicRecords::Testing::InstalledStub stub{true};

private:
    LibLumetQt::Data::ExperimentDataSet& m_dataSet;
};

} // namespace Korvan::Gui::Visualization::Dotplots::Testing
