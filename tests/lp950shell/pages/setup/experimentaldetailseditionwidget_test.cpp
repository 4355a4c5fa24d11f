/*
 * Tests the assay structure grid. It has one row per channel id, holding a read-only fluorophore
 * editor and an editable target editor named after the channel. Target edits are written back to
 * the experiment with one audit message, and they are refused without EditAssay. Tests call
 * updateContent to build the editors before updatePermissions enables or disables the grid.
 */
#include "lp950shell/pages/setupfixture.h"

#include "pages/setup/experimentaldetailseditionwidget.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace Korvan::Gui {
namespace {

using Permission = LibElectronicRecords::Permission;

class AssayStructureTest : public TestSupport::SetupFixture
{
protected:
    explicit AssayStructureTest(bool regulated = false) : SetupFixture(regulated) {}

    QLineEdit* editor(const ExperimentalDetailsEditionWidget& widget, const QString& name)
    {
        // Processes pending deleteLater deletions first, so findChild cannot return an editor
        // already scheduled for removal.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return widget.findChild<QLineEdit*>(name);
    }

    void editTarget(QLineEdit* target, const QString& text)
    {
        // setText does not emit editingFinished, so it is emitted by hand as if focus had left the
        // field.
        target->setText(text);
        emit target->editingFinished();
    }
};

class RegulatedAssayStructureTest : public AssayStructureTest
{
protected:
    RegulatedAssayStructureTest() : AssayStructureTest(true) {}
};

TEST_F(AssayStructureTest, RowsFollowChannelIdsAndShowTheChannelRecords)
{
    ExperimentalDetailsEditionWidget widget(&dataSet);
    widget.updateContent();
    auto* grid = qobject_cast<QGridLayout*>(widget.gridContainer()->layout());
    for (int channel : {0, 2, 4}) {
        QLineEdit* fluorophore = editor(widget, QStringLiteral("fluorophore_id_editor_%1").arg(channel));
        QLineEdit* target = editor(widget, QStringLiteral("target_id_editor_%1").arg(channel));
        ASSERT_NE(fluorophore, nullptr);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(fluorophore->text(), QStringLiteral("F%1").arg(channel));
        EXPECT_TRUE(fluorophore->isReadOnly());
        EXPECT_EQ(target->text(), QStringLiteral("T%1").arg(channel));
        EXPECT_FALSE(target->isReadOnly());
        int row = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(target), &row, &column, &rowSpan, &columnSpan);
        // The row is the channel id plus one, so channel 4 sits in row 5; targets are always in
        // column 2.
        EXPECT_EQ(row, channel + 1);
        EXPECT_EQ(column, 2);
    }
}

TEST_F(RegulatedAssayStructureTest, TargetEditIsStoredAndAudited)
{
    loadRegulated({Permission::AnalyseExperiment, Permission::EditAssay});
    ExperimentalDetailsEditionWidget widget(&dataSet);
    widget.updateContent();
    widget.updatePermissions();
    EXPECT_TRUE(widget.gridContainer()->isEnabled());
    const std::size_t before = auditMessages().size();
    editTarget(editor(widget, QStringLiteral("target_id_editor_2")), QStringLiteral("KRAS"));
    // Focus leaving the unchanged field changes and audits nothing more.
    dataSet.setModified(false);
    emit editor(widget, QStringLiteral("target_id_editor_2"))->editingFinished();
    EXPECT_EQ(dataSet.experiment().channels().at(2).targetId, L"KRAS");
    EXPECT_FALSE(dataSet.isModified());
    const auto messages = auditMessages();
    // The two editingFinished emissions give exactly one audit message.
    ASSERT_EQ(messages.size(), before + 1);
    EXPECT_EQ(messages[before], L"Channel 2 target changed to: KRAS");
}

TEST_F(RegulatedAssayStructureTest, WithoutEditAssayTheGridIsDisabledAndTheHandlerRefuses)
{
    loadRegulated({Permission::AnalyseExperiment});
    ExperimentalDetailsEditionWidget widget(&dataSet);
    widget.updateContent();
    widget.updatePermissions();
    EXPECT_FALSE(widget.gridContainer()->isEnabled());
    auto* title = widget.findChild<QLabel*>(QStringLiteral("assay_structure_title"));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isEnabled());
    EXPECT_EQ(title->text(), QStringLiteral("Assay structure"));

    const std::size_t before = auditMessages().size();
    QLineEdit* target = editor(widget, QStringLiteral("target_id_editor_0"));
    // Without EditAssay, even a direct edit is refused: the stored target stays T0, the text
    // reverts to it and nothing is audited.
    editTarget(target, QStringLiteral("KRAS"));
    EXPECT_EQ(dataSet.experiment().channels().at(0).targetId, L"T0");
    EXPECT_EQ(target->text(), QStringLiteral("T0"));
    EXPECT_EQ(auditMessages().size(), before);
}

TEST_F(AssayStructureTest, WithoutChambersEditsAreIgnored)
{
    LibLumetQt::Data::ExperimentDataSet empty;
    ExperimentalDetailsEditionWidget widget(&empty);
    widget.updateContent();
    // An empty data set builds no editors at all.
    EXPECT_EQ(widget.findChildren<QLineEdit*>().size(), 0);
}

TEST_F(AssayStructureTest, ReadOnlyReachesEditorsBuiltLater)
{
    LibLumetQt::Data::ExperimentDataSet empty;
    ExperimentalDetailsEditionWidget widget(&empty);
    // Set before any editor exists; the editors built after the load must still come out
    // read-only.
    widget.setReadOnly(true);
    empty.loadExperiment(TestSupport::setupRun(1));
    widget.updateContent();
    QLineEdit* target = editor(widget, QStringLiteral("target_id_editor_4"));
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->isReadOnly());
}

} // namespace
} // namespace Korvan::Gui
