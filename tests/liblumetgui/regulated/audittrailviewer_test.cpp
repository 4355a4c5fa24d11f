/*
 * Checks that the audit-trail viewer sizes its table from the parent it is built under. With a
 * 1000-pixel-wide parent, the table is fixed at 600 and its columns at 147, 147 and at least 273.
 * A viewer built without a parent falls back to columns of 200, 100 and 350.
 */
#include "guisupport/widgetapplication.h"

#include "liblumetgui/regulated/audittrailviewer.h"

#include "liblumetqt/experimentmvc/audittrailmodel.h"
#include "liblumetqt/model/regulatorydataholder.h"

#include <QHeaderView>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace Korvan::LibLumetGui {
namespace {

TEST(AuditTrailViewerTest, TheParentWidthSetsTheTableAndColumns)
{
    TestSupport::ensureWidgetApplication();
    LibLumetQt::Data::RegulatoryDataHolder holder(LibElectronicRecords::RegulatoryData{});
    LibLumetQt::AuditTrailModel model(&holder);

    QWidget parent;
    parent.resize(1000, 700);
    auto* viewer = new AuditTrailViewer(&model, &parent);
    EXPECT_EQ(viewer->objectName(), "AudtilTrailViewer");
    auto* table = viewer->findChild<QTableView*>();
    ASSERT_NE(table, nullptr);
    // Both the minimum and the maximum are 600 of the parent's 1000 pixels, so the width is fixed
    // rather than only bounded below.
    EXPECT_EQ(table->minimumWidth(), 600);
    EXPECT_EQ(table->maximumWidth(), 600);
    EXPECT_EQ(table->columnWidth(0), 147);
    EXPECT_EQ(table->columnWidth(1), 147);
    // The last column is given 273 and stretches over the rest of the table.
    EXPECT_GE(table->columnWidth(2), 273);
    // An empty trail shows the header only.
    EXPECT_EQ(table->model()->rowCount(), 0);
    EXPECT_EQ(table->model()->columnCount(), 3);

    // This viewer shares the same model but has no parent, so no parent width is available and the
    // default column widths apply.
    AuditTrailViewer alone(&model, nullptr);
    auto* own = alone.findChild<QTableView*>();
    EXPECT_EQ(own->columnWidth(0), 200);
    EXPECT_EQ(own->columnWidth(1), 100);
    EXPECT_EQ(own->columnWidth(2), 350);
}

} // namespace
} // namespace Korvan::LibLumetGui
