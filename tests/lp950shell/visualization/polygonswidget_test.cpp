/*
 * Tests the polygon zoning panel. Apply and Cancel are enabled only while the temporary zoning
 * differs from the applied one. Apply copies the temporary zoning over the applied one, and Cancel
 * copies the applied one back; both write an audit line. Without the analysis right, Apply and
 * Remove stay disabled, and calling their slots directly shows an error instead of acting, while
 * Cancel still works. The tests also cover the removeCurrent request, the auto-population check
 * box, and the population table's selection. They also check the behaviour when no experiment is
 * loaded or when the panel is built before the load.
 */
#include "lp950shell/pages/analyze/zoningpanelfixture.h"

#include "visualization/polygonswidget.h"

#include "liblumetqt/experimentmvc/populationmodel.h"
#include "liblumetqt/zoning/polygons.h"
#include "liblumetqt/zoning/zoning.h"

#include <QCheckBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace Korvan;
using Gui::PolygonsWidget;
using LibLumetGui::MessageKind;
namespace Zoning = LibLumetQt::Zoning;
using Population = LibLumetQt::Population::Population;

namespace {

class PolygonsWidgetTest : public TestSupport::ZoningPanelFixture
{
protected:
    // The zoning is reset to an empty polygon zoning shaped like the applied one, before the panel
    // is built, so the panel first sees both zonings with no zones.
    void loadPolygons(bool mayAnalyse = true, const std::vector<Population>& populations = {})
    {
        load({0, 2}, 2, mayAnalyse, populations);
        dataSet.resetZoning(Zoning::emptyPolygonZoningLike(applied()));
        m_panel = std::make_unique<PolygonsWidget>(&dataSet);
        m_panel->show();
    }
    QPushButton* button(const char* name) const { return m_panel->findChild<QPushButton*>(name); }
    // Adds one square zone to the temporary zoning, which makes it differ from the applied one.
    void drawPolygon()
    {
        Zoning::polygonZoning(temporary())
            ->addZone(0, 2, QPolygonF({QPointF(10, 10), QPointF(3000, 10), QPointF(3000, 3000), QPointF(10, 3000)}));
    }

    std::unique_ptr<PolygonsWidget> m_panel;
};

TEST_F(PolygonsWidgetTest, ApplyAndCancelFollowTheZoningComparison)
{
    loadPolygons();
    // The panel compares the two zonings when it gets this signal. Both are still empty, so Apply
    // and Cancel start disabled.
    emit dataSet.zoningModified();
    EXPECT_FALSE(button("ApplyButton")->isEnabled());
    EXPECT_FALSE(button("CancelButton")->isEnabled());
    EXPECT_TRUE(button("RemoveButton")->isEnabled());

    // No zoningModified is emitted here, yet the buttons turn on, so changing the temporary zoning
    // is enough for the panel to compare again.
    drawPolygon();
    EXPECT_TRUE(button("ApplyButton")->isEnabled());
    EXPECT_TRUE(button("CancelButton")->isEnabled());

    QTest::mouseClick(button("ApplyButton"), Qt::LeftButton);
    EXPECT_TRUE(temporary() == applied());
    EXPECT_EQ(Zoning::zoneCount(applied()), 1u);
    EXPECT_EQ(lastAudit(), L"The user applied the changes on the polygons configuration");
    emit dataSet.zoningModified();
    EXPECT_FALSE(button("ApplyButton")->isEnabled());
    EXPECT_FALSE(button("CancelButton")->isEnabled());

    drawPolygon();
    // Cancel throws away the second square: the temporary zoning gets back the single applied
    // zone.
    QTest::mouseClick(button("CancelButton"), Qt::LeftButton);
    EXPECT_TRUE(temporary() == applied());
    EXPECT_EQ(Zoning::zoneCount(temporary()), 1u);
    EXPECT_EQ(lastAudit(), L"The user cancelled the changes on the polygons configuration");
    EXPECT_FALSE(button("CancelButton")->isEnabled());
}

TEST_F(PolygonsWidgetTest, WithoutTheAnalysisRightApplyAndRemoveStayDisabledAndRefuse)
{
    loadPolygons(false);
    EXPECT_FALSE(button("ApplyButton")->isEnabled());
    EXPECT_FALSE(button("RemoveButton")->isEnabled());
    // Without the right, Cancel is enabled right after the load, while Apply and Remove are not.
    EXPECT_TRUE(button("CancelButton")->isEnabled());

    drawPolygon();
    EXPECT_FALSE(button("ApplyButton")->isEnabled());
    EXPECT_TRUE(button("CancelButton")->isEnabled());
    emit dataSet.zoningModified();
    EXPECT_FALSE(button("RemoveButton")->isEnabled());

    QSignalSpy removed(m_panel.get(), &PolygonsWidget::removeCurrent);
    // Invoking the slots by name gets past the disabled buttons. Each slot refuses with one Error
    // message, so nothing is applied or removed and two errors are shown.
    ASSERT_TRUE(QMetaObject::invokeMethod(m_panel.get(), "onApplyClicked"));
    ASSERT_TRUE(QMetaObject::invokeMethod(m_panel.get(), "onRemoveClicked"));
    EXPECT_EQ(removed.count(), 0);
    EXPECT_EQ(Zoning::zoneCount(applied()), 0u);
    EXPECT_EQ(messages(MessageKind::Error), 2u);

    // Cancel stays a user's way back.
    QTest::mouseClick(button("CancelButton"), Qt::LeftButton);
    EXPECT_TRUE(temporary() == applied());
    EXPECT_FALSE(button("CancelButton")->isEnabled());
}

TEST_F(PolygonsWidgetTest, RemoveAsksTheZoningPanelAndThePermissionSwitchSetsBothButtons)
{
    loadPolygons();
    QSignalSpy removed(m_panel.get(), &PolygonsWidget::removeCurrent);
    QTest::mouseClick(button("RemoveButton"), Qt::LeftButton);
    EXPECT_EQ(removed.count(), 1);

    // This switch sets Apply and Cancel together, whatever the zoning comparison says.
    m_panel->setApplyCancelEnabled(true);
    EXPECT_TRUE(button("ApplyButton")->isEnabled());
    EXPECT_TRUE(button("CancelButton")->isEnabled());
    m_panel->setApplyCancelEnabled(false);
    EXPECT_FALSE(button("ApplyButton")->isEnabled());
    EXPECT_FALSE(button("CancelButton")->isEnabled());
}

TEST_F(PolygonsWidgetTest, TheAutoPopulationFlagFollowsItsCheckBox)
{
    loadPolygons();
    EXPECT_TRUE(m_panel->isPopulationAutocreationActivated());
    auto* box = m_panel->findChild<QCheckBox*>("AutoPopulationCreation");
    ASSERT_NE(box, nullptr);
    box->setChecked(false);
    EXPECT_FALSE(m_panel->isPopulationAutocreationActivated());
    box->setChecked(true);
    EXPECT_TRUE(m_panel->isPopulationAutocreationActivated());
}

TEST_F(PolygonsWidgetTest, TheTableSelectsPopulationsAndRowZeroAfterARemoval)
{
    // The registration lets QSignalSpy store the OptionalPopulation argument of the selection
    // signal.
    qRegisterMetaType<LibLumetQt::OptionalPopulation>();
    load({0, 2}, 2, true, {Population({1}, "A", Qt::red), Population({2}, "B", Qt::blue), Population({3}, "C", Qt::green)});
    m_panel = std::make_unique<PolygonsWidget>(&dataSet);
    m_panel->show();
    QTableView* table = m_panel->populationList();
    ASSERT_EQ(table->objectName(), "population_list");
    auto* model = qobject_cast<LibLumetQt::PopulationModel*>(dataSet.populationModel());
    ASSERT_NE(model, nullptr);
    QSignalSpy selected(model, &LibLumetQt::PopulationModel::populationSelectionChanged);

    table->selectRow(2);
    ASSERT_GE(selected.count(), 1);
    ASSERT_TRUE(selected.last()[0].value<LibLumetQt::OptionalPopulation>().has_value());
    EXPECT_EQ(selected.last()[0].value<LibLumetQt::OptionalPopulation>()->position, 2u);

    // After row 2's population is removed, the table selects row 0 and nothing else.
    dataSet.removePopulation(LibLumetQt::Population::Index(2));
    EXPECT_TRUE(table->selectionModel()->isRowSelected(0, QModelIndex()));
    EXPECT_EQ(table->selectionModel()->selectedRows().size(), 1);
}

TEST_F(PolygonsWidgetTest, APanelBuiltBeforeTheLoadComparesOnceTheLoadIsAnnounced)
{
    // The panel exists before the load and compares the zonings only once the load is announced;
    // both zonings are equal then, so Apply and Cancel are disabled.
    m_panel = std::make_unique<PolygonsWidget>(&dataSet);
    load({0, 2});
    dataSet.triggerExperimentLoadedOrAdded();
    EXPECT_FALSE(button("ApplyButton")->isEnabled());
    EXPECT_FALSE(button("CancelButton")->isEnabled());
}

TEST_F(PolygonsWidgetTest, NoExperimentShowsThePopUpForApplyAndCancel)
{
    // With nothing loaded, each slot shows the no-experiment message, which gives two messages.
    m_panel = std::make_unique<PolygonsWidget>(&dataSet);
    for (const char* slot : {"onApplyClicked", "onCancelClicked"})
        ASSERT_TRUE(QMetaObject::invokeMethod(m_panel.get(), slot));
    EXPECT_EQ(messages(MessageKind::NoExperiment), 2u);
}

} // namespace
