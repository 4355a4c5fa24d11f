/*
 * Tests the page base class that carries a chamber selection and an experiment header, through
 * ProbePage, a subclass that records every list its apply hook receives. The tests check that
 * selections reach that hook unchanged, whether set directly or through Qt's meta-object slot
 * lookup. They also check that the name bar's height follows the channel count and that header
 * labels follow the data set. Most tests use the fixture's four-chamber data set; others build a
 * local data set to control the chambers or channels.
 */
#include "lp950shell/pages/setupfixture.h"

#include "pages/scanningparameterswidget.h"
#include "pages/setup/experimentaldetailseditionwidget.h"
#include "pages/widgetwithchamberselectionwithheader.h"

#include "guisupport/widgetapplication.h"

#include "liblumetgui/widgets/labelandvaluewidget.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>

#include <gtest/gtest.h>

namespace Korvan::Gui {
namespace {

using LibLumetQt::ExperimentMvc::SortedIndex;

// ProbePage builds the header, then a name bar of the given height, and makes itself its parent so
// Qt destroys the bar with the page.
class ProbePage : public WidgetWithChamberSelectionWithHeader
{
public:
    ProbePage(LibLumetQt::Data::ExperimentDataSet* dataSet, int height) : WidgetWithChamberSelectionWithHeader(dataSet)
    {
        QWidget* header = createExperimentHeader(true, QStringLiteral("gray"));
        createExperimentNameBar(nullptr, header, height)->setParent(this);
    }

    // One entry per call of applyChamberSelection, in call order; an empty selection is recorded
    // as well.
    std::vector<IndexList_t> received;

protected:
    void applyChamberSelection(IndexList_t indexes) override { received.push_back(indexes); }
};

class ChamberSelectionPageTest : public TestSupport::SetupFixture
{};

TEST_F(ChamberSelectionPageTest, SelectionsReachTheApplyOperationUnchanged)
{
    ProbePage page(&dataSet, 150);
    // Three calls, three entries: selecting one chamber arrives as a one-element list.
    page.selectChamber(SortedIndex(2, 1));
    page.setChamberSelection({});
    page.setChamberSelection({SortedIndex(0), SortedIndex(1)});
    ASSERT_EQ(page.received.size(), 3u);
    EXPECT_EQ(page.received[0], (IndexList_t{SortedIndex(2, 1)}));
    EXPECT_TRUE(page.received[1].isEmpty());
    EXPECT_EQ(page.received[2], (IndexList_t{SortedIndex(0), SortedIndex(1)}));
}

TEST_F(ChamberSelectionPageTest, TheSectionScreenFindsTheSlotByItsSignature)
{
    ProbePage page(&dataSet, 150);
    // normalizedSignature puts the text in the form Qt stores, and indexOfSlot returns -1 when
    // nothing matches, hence the ASSERT_GE.
    const QByteArray signature =
        QMetaObject::normalizedSignature("setChamberSelection(const QList<LibLumetQt::ExperimentMvc::SortedIndex>&)");
    const int index = page.metaObject()->indexOfSlot(signature.constData());
    ASSERT_GE(index, 0);
    const IndexList_t rows{SortedIndex(3)};
    const QMetaMethod method = page.metaObject()->method(index);
    // The argument is built from the slot's own parameter type name and a pointer to rows.
    // DirectConnection runs the slot before invoke returns, so received can be checked at once.
    method.invoke(&page, Qt::DirectConnection, QGenericArgument(method.parameterTypes().value(0).constData(), &rows));
    ASSERT_EQ(page.received.size(), 1u);
    EXPECT_EQ(page.received[0], rows);
}

TEST_F(ChamberSelectionPageTest, NameBarGrowsTenPixelsPerChannelFromFour)
{
    struct Case
    {
        std::vector<std::uint64_t> channels;
        int height;
    };
    // The expected heights: 3 channels keep the 150 passed to the page, 4 give 190 and 6 give 210,
    // that is 150 plus 10 per channel from four channels on.
    for (const Case& c : {Case{{0, 2, 4}, 150}, Case{{0, 1, 2, 3}, 190}, Case{{0, 1, 2, 3, 4, 5}, 210}}) {
        // A fresh data set for each case, so each case has only its own channels.
        LibLumetQt::Data::ExperimentDataSet local;
        local.loadExperiment(TestSupport::setupRun(1, c.channels));
        ProbePage page(&local, 150);
        // Showing the page lays it out, so height() reports the laid-out value.
        page.show();
        EXPECT_EQ(page.nameBar()->height(), c.height) << c.channels.size() << " channels";
        EXPECT_EQ(page.nameBar()->minimumHeight(), c.height);
    }
}

TEST_F(ChamberSelectionPageTest, ChamberCountFollowsTheDataSetByItself)
{
    LibLumetQt::Data::ExperimentDataSet local;
    // The label is read again after the load with no update call, so the count must change through
    // the data set alone.
    ProbePage page(&local, 150);
    auto* label = page.findChild<QLabel*>(QStringLiteral("nb_chambers_label"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("0 Chamber(s)"));
    local.loadExperiment(TestSupport::setupRun(24));
    EXPECT_EQ(label->text(), QStringLiteral("24 Chamber(s)"));
}

TEST_F(ChamberSelectionPageTest, StandardExperimentNameComesFromTheFirstChamber)
{
    // With no chamber there is no first chamber to take a name from, so the label stays empty.
    LibLumetQt::Data::ExperimentDataSet empty;
    ProbePage emptyPage(&empty, 150);
    emptyPage.updateValues();
    auto* value = emptyPage.findChild<QLabel*>(QStringLiteral("value_for_Standard Experiment Name"));
    ASSERT_NE(value, nullptr);
    EXPECT_TRUE(value->text().isEmpty());

    ProbePage page(&dataSet, 150);
    page.updateValues();
    // Std-1 is the template name setupRun gives every chamber.
    EXPECT_EQ(page.findChild<QLabel*>(QStringLiteral("value_for_Standard Experiment Name"))->text(), QStringLiteral("Std-1"));
}

TEST_F(ChamberSelectionPageTest, ReadOnlyHeaderKeepsTargetsFromEditing)
{
    // ProbePage passes true when it creates the header; this test expects that header to show the
    // target editors read-only.
    ProbePage page(&dataSet, 150);
    page.updateValues();
    auto* target = page.findChild<QLineEdit*>(QStringLiteral("target_id_editor_2"));
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(target->isReadOnly());
    EXPECT_EQ(target->text(), QStringLiteral("T2"));
}

} // namespace
} // namespace Korvan::Gui
