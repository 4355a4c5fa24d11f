#pragma once

#include "visualization/dotplots/dotplot2d.h"

#include "guisupport/scripteddialogs.h"
#include "support/plotdatasetfixture.h"
#include "support/stubuserservice.h"

#include "liblumetqt/dataset/experimentdataset.h"

#include <gtest/gtest.h>

#include <QPoint>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvan::Gui::Visualization::Dotplots::Testing {

// The plot data set with electronic records, so that the edits are audited, for a user who may
// analyse the experiment unless the test logs them out; dialogs answered by the script.
class Dotplot2dFixture : public ::testing::Test
{
protected:
    void load(TestSupport::PlotFixture fixture);
    // Every pattern of the three channels, `count` droplets each, in two chambers.
    static TestSupport::PlotFixture allPatterns(std::size_t count = 4);
    // Nobody logged in any more.
    void logOut()
    {
        stub.reset();
        stub = std::make_unique<LibElectronicRecords::Testing::InstalledStub>(true);
    }
    // Shown at 500 x 400 with the data set's axes, both chambers selected and drawn.
    template <typename Plot>
    std::unique_ptr<Plot> show(std::uint64_t x, std::uint64_t y, std::vector<LibLumet::Index> chambers = {LibLumet::Index(0)})
    {
        auto plot = std::make_unique<Plot>(dataSet.get(), x, y, nullptr);
        prepare(*plot, std::move(chambers));
        return plot;
    }
    void prepare(Dotplot2d& plot, std::vector<LibLumet::Index> chambers);
    // The canvas pixel of a plot point.
    static QPoint canvasPoint(const Dotplot2d& plot, double x, double y);
    static void press(Dotplot2d& plot, QPoint onCanvas, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    static void drag(Dotplot2d& plot, QPoint from, QPoint to);
    std::vector<std::wstring> auditTrail() const;
    std::wstring lastAudit() const;
    LibLumetQt::Zoning::Zoning& temporary() { return dataSet->experiment().temporaryZoning(); }
    LibLumetQt::Zoning::Zoning& applied() { return dataSet->experiment().appliedZoning(); }
    std::wstring chamberName(std::size_t chamber) const;
    std::wstring channelName(std::uint64_t channel) const;

    TestSupport::ScriptedDialogs dialogs;
    std::unique_ptr<LibLumetQt::Data::ExperimentDataSet> dataSet;
    std::unique_ptr<LibElectronicRecords::Testing::InstalledStub> stub;
};

} // namespace Korvan::Gui::Visualization::Dotplots::Testing
