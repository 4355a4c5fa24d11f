/*
 * Tests the population combo over a data set holding populations A, B and C in red, blue and
 * green. The combo lists them by name and announces each choice as an OptionalPopulation through
 * populationSelectionChanged. It colours its disc after the chosen population. The second
 * constructor argument decides whether the first population is chosen at start and after each
 * change of the populations. Without it, nothing is chosen until the user or
 * setPopulationSelection picks one.
 */
#include "lp950shell/pages/analyze/zoningpanelfixture.h"

#include "pages/analyze/populationcombo.h"

#include "liblumetgui/widgets/coloredballwidget.h"

#include <QComboBox>
#include <QSignalSpy>

#include <memory>

using namespace Korvan;
using Gui::PopulationCombo;
using LibLumetQt::OptionalPopulation;
using Population = LibLumetQt::Population::Population;

namespace {

class PopulationComboTest : public TestSupport::ZoningPanelFixture
{
protected:
    void SetUp() override
    {
        ZoningPanelFixture::SetUp();
        // The optional type is registered so that QSignalSpy can store the signal's argument and
        // value<> can read it back.
        qRegisterMetaType<OptionalPopulation>();
    }
    void loadThree() { load({0, 2}, 1, true, {Population({1}, "A", Qt::red), Population({2}, "B", Qt::blue), Population({3}, "C", Qt::green)}); }
    static QColor discColour(const PopulationCombo& combo) { return combo.disc()->disc()->color(); }
    // Population carried by the spy's most recent emission.
    static OptionalPopulation announced(const QSignalSpy& spy) { return spy.last()[0].value<OptionalPopulation>(); }
};

TEST_F(PopulationComboTest, WithoutSelectFirstNothingIsChosenUntilTheUserChooses)
{
    loadThree();
    PopulationCombo combo(&dataSet, false);
    EXPECT_EQ(combo.objectName(), "PopulationCombo");
    EXPECT_EQ(combo.comboBox()->count(), 3);
    EXPECT_EQ(combo.comboBox()->itemText(1), "B");
    EXPECT_EQ(combo.comboBox()->currentIndex(), -1);
    // Before any choice the disc has this colour; after a clear it takes #4B4F5D instead, so the
    // two no-choice colours differ.
    EXPECT_EQ(discColour(combo), QColor(120, 120, 120));

    QSignalSpy spy(&combo, &PopulationCombo::populationSelectionChanged);
    combo.comboBox()->setCurrentIndex(1);
    ASSERT_EQ(spy.count(), 1);
    // Row 1 announces population index 1.
    EXPECT_EQ(announced(spy), OptionalPopulation(LibLumetQt::Population::Index(1)));
    EXPECT_EQ(discColour(combo), QColor(Qt::blue));

    combo.comboBox()->setCurrentIndex(-1);
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(announced(spy), std::nullopt);
    EXPECT_EQ(discColour(combo), QColor("#4B4F5D"));
}

TEST_F(PopulationComboTest, SelectFirstShowsTheFirstPopulationAfterEveryChange)
{
    loadThree();
    PopulationCombo combo(&dataSet, true);
    EXPECT_EQ(combo.comboBox()->currentIndex(), 0);
    EXPECT_EQ(discColour(combo), QColor(Qt::red));

    QSignalSpy spy(&combo, &PopulationCombo::populationSelectionChanged);
    combo.comboBox()->setCurrentIndex(2);
    // With the first population removed, the change signal makes the combo reload, and with
    // selectFirst it chooses the new first entry B at index 0, even though C was current.
    dataSet.removePopulation(LibLumetQt::Population::Index(0));
    emit dataSet.populationsChanged();
    EXPECT_EQ(combo.comboBox()->count(), 2);
    EXPECT_EQ(combo.comboBox()->currentText(), "B");
    EXPECT_EQ(announced(spy), OptionalPopulation(LibLumetQt::Population::Index(0)));
    EXPECT_EQ(discColour(combo), QColor(Qt::blue));
}

TEST_F(PopulationComboTest, SetPopulationSelectionChoosesOrClears)
{
    loadThree();
    PopulationCombo combo(&dataSet, false);
    QSignalSpy spy(&combo, &PopulationCombo::populationSelectionChanged);
    struct Case
    {
        OptionalPopulation asked;
        int index;
        OptionalPopulation expected;
    };
    const Case cases[] = {
        {LibLumetQt::Population::Index(2), 2, LibLumetQt::Population::Index(2)},
        {std::nullopt, -1, std::nullopt},
        // Beyond the list: no population.
        {LibLumetQt::Population::Index(7), -1, std::nullopt},
    };
    for (const Case& c : cases) {
        const int before = int(spy.count());
        combo.setPopulationSelection(c.asked);
        EXPECT_EQ(combo.comboBox()->currentIndex(), c.index);
        // Each call announces exactly once, including the clear and the out-of-range index, both
        // of which leave the combo empty.
        ASSERT_EQ(spy.count(), before + 1);
        EXPECT_EQ(announced(spy), c.expected);
    }
    // The last case left nothing chosen, so the disc shows the cleared colour.
    EXPECT_EQ(discColour(combo), QColor("#4B4F5D"));
}

TEST_F(PopulationComboTest, WithoutAnExperimentTheComboIsEmptyAndALoadFillsIt)
{
    // Built on a data set with nothing loaded.
    PopulationCombo combo(&dataSet, true);
    EXPECT_EQ(combo.comboBox()->count(), 0);
    EXPECT_EQ(combo.comboBox()->currentIndex(), -1);
    loadThree();
    // As the section screen announces a finished load.
    dataSet.triggerExperimentLoadedOrAdded();
    EXPECT_EQ(combo.comboBox()->count(), 3);
    EXPECT_EQ(combo.comboBox()->currentText(), "A");
}

} // namespace
