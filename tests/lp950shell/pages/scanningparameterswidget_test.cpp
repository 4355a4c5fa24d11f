/*
 * Checks the scanning-parameters page and the protocols popup it opens against the experiment that
 * the setup fixture loads into dataSet. Each page test builds the widget on the data set and calls
 * updateContent to fill it. It then looks up labels by object name through the label helper. The
 * popup tests build ViewProtocolsPopup straight from a protocols map and inspect its tabs, caption
 * labels and thermocycling table. Modal dialogs go through ScriptedDialogs, so a queued callback
 * runs in place of the user and returns the dialog's result.
 */
#include "lp950shell/pages/setupfixture.h"

#include "pages/scanningparameterswidget.h"
#include "pages/viewprotocolspopup.h"

#include "guisupport/scripteddialogs.h"

#include "libzavcore/partitionprogram.h"
#include "libzavcore/protocol.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace Korvan::Gui {
namespace {

namespace Zav = LibZavCore;

// The widget's labels, the one pending deletion excluded.
QLabel* label(const QWidget& widget, const QString& name)
{
    // Dispatches the posted DeferredDelete events for every receiver, so objects queued with
    // deleteLater are destroyed before findChild walks the children.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return widget.findChild<QLabel*>(name);
}

class ScanningParametersTest : public TestSupport::SetupFixture
{};

// The grid row is the channel id plus one, so ids 0, 2 and 4 sit in rows 1, 3 and 5. Rows 2 and 4
// hold nothing, and the geometry check proves those empty rows take no height.
TEST_F(ScanningParametersTest, ExposureRowsFollowChannelIdsWithoutGaps)
{
    ScanningParametersWidget widget(&dataSet);
    widget.updateContent();
    // The widget is shown at a fixed size so the layout gives the labels real geometries for the
    // gap check.
    widget.resize(400, 300);
    widget.show();
    const struct
    {
        int channel;
        const char* text;
    } rows[] = {{0, "100 ms"}, {2, "200 ms"}, {4, "50 ms"}};
    QLabel* previous = nullptr;
    for (const auto& row : rows) {
        QLabel* exposure = label(widget, QStringLiteral("exposure_time_label_%1").arg(row.channel));
        ASSERT_NE(exposure, nullptr) << row.channel;
        EXPECT_EQ(exposure->text(), QString::fromLatin1(row.text));
        // The grid is the first item of the layout of the label's parent widget. If that item is
        // not a grid layout, the cast yields null and the test stops at the next assertion.
        auto* grid = qobject_cast<QGridLayout*>(exposure->parentWidget()->layout()->itemAt(0)->layout());
        ASSERT_NE(grid, nullptr);
        int gridRow = -1, column = -1, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(grid->indexOf(exposure), &gridRow, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(gridRow, row.channel + 1);
        EXPECT_EQ(column, 1);
        if (previous) {
            // QRect::bottom is top + height - 1, so two labels that touch differ by exactly 1. A
            // larger difference would mean the empty rows for ids 1 and 3 took space.
            EXPECT_LE(exposure->geometry().top() - previous->geometry().bottom(), 1) << "gap above channel " << row.channel;
        }
        previous = exposure;
    }
    // These header labels are filled by the same updateContent call as the exposure rows.
    EXPECT_EQ(label(widget, QStringLiteral("scanning_parameter_chip_type_label"))->text(), QStringLiteral("Chip Type: N/A"));
    EXPECT_EQ(label(widget, QStringLiteral("scanning_parameter_scanner_label"))->text(), QStringLiteral("Instrument type: LP950"));
    EXPECT_EQ(label(widget, QStringLiteral("scanning_parameter_mix_label"))->text(), QStringLiteral("Mix Name: Mix-A"));
}

// A reload with the same channel ids must keep the very same label objects, compared by pointer. A
// reload with other ids must rebuild them.
TEST_F(ScanningParametersTest, SameChannelsReuseLabelsOtherChannelsRebuild)
{
    ScanningParametersWidget widget(&dataSet);
    widget.updateContent();
    QLabel* before = label(widget, QStringLiteral("exposure_time_label_2"));
    // Expected to give the same channel ids as the fixture's run, since label 2 must survive the
    // update.
    dataSet.loadExperiment(TestSupport::setupRun(2));
    widget.updateContent();
    EXPECT_EQ(label(widget, QStringLiteral("exposure_time_label_2")), before);

    // With ids 1 and 3, label 2 must be gone after the rebuild and label 3 must exist with 200 ms.
    dataSet.loadExperiment(TestSupport::setupRun(2, {1, 3}));
    widget.updateContent();
    EXPECT_EQ(label(widget, QStringLiteral("exposure_time_label_2")), nullptr);
    EXPECT_EQ(label(widget, QStringLiteral("exposure_time_label_3"))->text(), QStringLiteral("200 ms"));
}

// A data set with nothing loaded: updateContent must leave the texts the constructor gave the
// reading labels.
TEST_F(ScanningParametersTest, WithoutChambersTheReadingLabelsKeepTheirTexts)
{
    LibLumetQt::Data::ExperimentDataSet empty;
    ScanningParametersWidget widget(&empty);
    // Read before any update, so this is the constructor's text.
    const QString before = label(widget, QStringLiteral("scanning_parameter_mix_label"))->text();
    widget.updateContent();
    EXPECT_EQ(label(widget, QStringLiteral("scanning_parameter_mix_label"))->text(), before);
}

// An exposure stored under id 9, a channel the page has no row for, must be skipped without
// creating a label. The other rows must still be filled.
TEST_F(ScanningParametersTest, ExposureOfAChannelWithoutLabelIsIgnored)
{
    auto loaded = TestSupport::setupRun(1);
    loaded.experiment.channelValues().exposureTimes[9] = 70;
    dataSet.loadExperiment(std::move(loaded));
    ScanningParametersWidget widget(&dataSet);
    widget.updateContent();
    EXPECT_EQ(label(widget, QStringLiteral("exposure_time_label_9")), nullptr);
    EXPECT_EQ(label(widget, QStringLiteral("exposure_time_label_4"))->text(), QStringLiteral("50 ms"));
}

TEST_F(ScanningParametersTest, ViewProtocolsRunsThePopupThroughTheSeam)
{
    TestSupport::ScriptedDialogs dialogs;
    QStringList tabs;
    // The callback stands in for the user: it records the popup's tab titles and closes the dialog
    // with result 0.
    dialogs.queueModal([&tabs](QDialog& dialog) {
        auto* widget = dialog.findChild<QTabWidget*>();
        for (int t = 0; widget && t < widget->count(); ++t)
            tabs << widget->tabText(t);
        return 0;
    });
    ScanningParametersWidget widget(&dataSet);
    // The click must open the popup modally through the dialog seam exactly once.
    widget.viewProtocolsButton()->click();
    EXPECT_EQ(dialogs.count(TestSupport::ScriptedDialogs::Kind::Modal), 1u);
    // One tab per protocol of the fixture's experiment, in this order.
    EXPECT_EQ(tabs, (QStringList{QStringLiteral("PROTO2"), QStringLiteral("PROTO7")}));
}

class ViewProtocolsTest : public TestSupport::SetupFixture
{};

TEST_F(ViewProtocolsTest, TabsRowsAndLoopCells)
{
    // Tab widgets are named protocol_tab_ followed by the tab title, and the table inside gets a
    // _thermocycling_table suffix.
    ViewProtocolsPopup popup(dataSet.experiment().protocols());
    auto* unnamed = popup.findChild<QWidget*>(QStringLiteral("protocol_tab_PROTO7"));
    ASSERT_NE(unnamed, nullptr);
    QStringList captions;
    for (auto* caption : unnamed->findChildren<QLabel*>())
        captions << caption->text();
    EXPECT_TRUE(captions.contains(QStringLiteral("Protocol name")));
    // The PROTO7 tab must not have this caption, while the PROTO2 tab must.
    EXPECT_FALSE(captions.contains(QStringLiteral("Altitude profile")));

    auto* named = popup.findChild<QWidget*>(QStringLiteral("protocol_tab_PROTO2"));
    ASSERT_NE(named, nullptr);
    QStringList namedCaptions;
    for (auto* caption : named->findChildren<QLabel*>())
        namedCaptions << caption->text();
    EXPECT_TRUE(namedCaptions.contains(QStringLiteral("Altitude profile")));
    EXPECT_TRUE(namedCaptions.contains(QStringLiteral("Amplification")));

    auto* table = popup.findChild<QTableWidget*>(QStringLiteral("protocol_tab_PROTO2_thermocycling_table"));
    ASSERT_NE(table, nullptr);
    // Row 0 has an empty second cell. Row 1 shows x40 in its second cell, and its first cell holds
    // exactly one newline, so two lines of text.
    ASSERT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->item(0, 1)->text(), QString());
    EXPECT_EQ(table->item(1, 0)->text().count(QLatin1Char('\n')), 1);
    EXPECT_EQ(table->item(1, 1)->text(), QStringLiteral("x40"));
    // The popup's container must have this fixed size.
    EXPECT_EQ(popup.container()->size(), QSize(600, 400));
}

// A protocol with a tag is titled by the tag. An empty map must still yield a tab widget, holding
// zero tabs.
TEST_F(ViewProtocolsTest, TaggedProtocolsAreTitledByTagAndEmptyMapGivesNoTab)
{
    LibLumetQt::Data::Protocols protocols;
    auto tagged = Zav::Protocol::create();
    tagged->setTag(L"tag-1");
    protocols.emplace(LibLumetQt::Data::ProtocolKey(3), std::move(tagged));
    ViewProtocolsPopup popup(protocols);
    EXPECT_EQ(popup.findChild<QTabWidget*>()->tabText(0), QStringLiteral("tag-1"));

    ViewProtocolsPopup empty(LibLumetQt::Data::Protocols{});
    EXPECT_EQ(empty.findChild<QTabWidget*>()->count(), 0);
}

TEST_F(ViewProtocolsTest, LoopInsideALoopOpensWithoutFailure)
{
    LibLumetQt::Data::Protocols protocols;
    auto nested = Zav::Protocol::create();
    // Inner loop: one step repeated 3 times. Outer loop: a step and the inner loop, repeated 10
    // times. The program wraps the outer loop once.
    const Zav::ThermalStepList inner{{Zav::ThermalStep{95.0, 30, 2.5}}, 3};
    const Zav::ThermalStepList outer{{Zav::ThermalStep{60.0, 30, 1.0}, inner}, 10};
    nested->setThermocyclingProgram(Zav::ThermalStepList{{outer}, 1});
    protocols.emplace(LibLumetQt::Data::ProtocolKey(1), std::move(nested));
    ViewProtocolsPopup popup(protocols);
    auto* table = popup.findChild<QTableWidget*>(QStringLiteral("protocol_tab_PROTO1_thermocycling_table"));
    ASSERT_NE(table, nullptr);
    // Only one row is expected, showing the outer loop's 10 repeats. Neither the inner loop nor
    // the single-repeat wrapper adds a row, and building the table must not fail on the nesting.
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("x10"));
}

} // namespace
} // namespace Korvan::Gui
