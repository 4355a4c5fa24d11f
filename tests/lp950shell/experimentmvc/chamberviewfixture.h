#pragma once

#include "support/stubuserservice.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <QIdentityProxyModel>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <memory>

namespace Korvan::TestSupport {

// Five chambers over 3 channels with two populations; chambers 3 and 4 pooled, so the top level
// holds four rows: the pooling "S" with its two chambers, then chambers C1-A1 to C1-A3.
void loadChamberFixture(LibLumetQt::Data::ExperimentDataSet& dataSet);

// A data set loaded with that fixture, in the research edition.
class ChamberViewFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void loadFixture() { loadChamberFixture(dataSet); }

    std::unique_ptr<LibElectronicRecords::Testing::InstalledStub> stub =
        std::make_unique<LibElectronicRecords::Testing::InstalledStub>(false);
    LibLumetQt::Data::ExperimentDataSet dataSet;
};

// Chambers "A", "B", "C" with a position and a sample name, headed "Chamber Name", "pos", "Sample name".
std::unique_ptr<QStandardItemModel> threeColumnModel();

// Stands in for an experiment proxy: the by-name signals the views connect to.
class FakeExperimentProxy : public QIdentityProxyModel
{
    Q_OBJECT

public:
    using QIdentityProxyModel::QIdentityProxyModel;

signals:
    void sorted(int column, Qt::SortOrder order);
    void clearSelection();
};

} // namespace Korvan::TestSupport
