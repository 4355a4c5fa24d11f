#include "lp950shell/pages/analyze/standinzoneviews.h"
#include "lp950shell/pages/analyze/zoningpanelfixture.h"

#include "pages/analyze/populationattributespopup.h"
#include "pages/analyze/populationeditor.h"
#include "pages/analyze/zoneselector.h"

#include "liblumetqt/experimentmvc/dropletmodelset.h"
#include "liblumetqt/experimentmvc/zonemodel.h"
#include "liblumetqt/statistics/populationstatistics.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace Korvan;
using Gui::Populations::PopulationAttributesPopup;
using Gui::Populations::PopulationEditor;
using Population = LibLumetQt::Population::Population;
using Kind = TestSupport::ScriptedDialogs::Kind;
using Zones = LibLumet::ZoneContainer_t;

namespace {

// Colour a population gets when the pop-up is accepted without choosing one; in audit lines it
// prints as #b37c4e (179, 124, 78 in hex).
const QColor brown(179, 124, 78);

class PopulationEditorTest : public TestSupport::ZoningPanelFixture
{
protected:
    void SetUp() override
    {
        ZoningPanelFixture::SetUp();
        // QSignalSpy and queued connections can only carry a zone list once its type is registered
        // under this name.
        qRegisterMetaType<Zones>("Korvan::LibLumet::ZoneContainer_t");
    }

    void build()
    {
        editor = std::make_unique<PopulationEditor>(&dataSet, nullptr, views.factory());
        editor->resize(1400, 900);
        editor->show();
        // Waiting until the window is exposed makes visualRect and simulated mouse clicks on the
        // table hit the cells the tests compute.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(editor.get()));
    }
    void loadAndBuild(const std::vector<Population>& populations, bool mayAnalyse = true)
    {
        // Channels 0 and 2 with two chambers. When mayAnalyse is false the fixture signs the
        // experiment, which closes it to analysis.
        load({0, 2}, 2, mayAnalyse, populations);
        build();
    }

    QPushButton* button(const char* name) { return editor->findChild<QPushButton*>(name); }
    void click(const char* name)
    {
        QPushButton* found = button(name);
        ASSERT_NE(found, nullptr) << name;
        // A disabled button takes no click: the handler is reached the way a stale click would.
        if (found->isEnabled())
            found->click();
        else
            found->clicked();
    }
    void selectPopulation(int row) { editor->populationList()->selectRow(row); }
    LibLumetQt::ZoneModel& zones() { return *dataSet.modelSet().zoneModel(); }
    // Answers the attributes pop-up: types the names in turn, pressing OK after each.
    void answerPopup(const QStringList& names)
    {
        dialogs.queueModal([names](QDialog& dialog) {
            auto& popup = static_cast<PopulationAttributesPopup&>(dialog);
            for (const QString& name : names) {
                popup.nameEdit()->setText(name);
                popup.okButton()->click();
                // Stops at the first name the pop-up accepts; a refused name leaves it open, so
                // the next name is tried. The returned code serves as the dialog's result.
                if (popup.result() == QDialog::Accepted)
                    break;
            }
            return popup.result();
        });
    }

    TestSupport::StandInZoneViews views;
    std::unique_ptr<PopulationEditor> editor;
};

TEST_F(PopulationEditorTest, AddWithoutSelectedZoneMakesAnEmptyPopulation)
{
    loadAndBuild({});
    answerPopup({"New Population"});
    click("add_population_button");
    ASSERT_EQ(dataSet.populationCount(), 1u);
    const Population& added = dataSet.population(LibLumetQt::Population::Index(0));
    EXPECT_EQ(added.name, "New Population");
    EXPECT_EQ(added.color, brown);
    EXPECT_TRUE(added.zones.empty());
    // With no zone picked, the line ends right after "with zones:", because zonesToText of an
    // empty list is empty.
    EXPECT_EQ(lastAudit(), L"New population created: New Population with zones:");
    EXPECT_EQ(editor->currentIndex(), 0);
    EXPECT_TRUE(button("edit_population_button")->isEnabled());
}

TEST_F(PopulationEditorTest, AddTakesTheZonesSelectedInTheList)
{
    loadAndBuild({});
    // The plot pick selects zones 1 and 3 in the zone list. Add reads them from there, which gives
    // the two "\n\t-" entries in the audit line.
    editor->zoneSelector()->onPlotZonesPicked({1, 3});
    answerPopup({"B"});
    click("add_population_button");
    ASSERT_EQ(dataSet.populationCount(), 1u);
    EXPECT_EQ(dataSet.population(LibLumetQt::Population::Index(0)).zones, (Zones{1, 3}));
    EXPECT_EQ(lastAudit(), L"New population created: B with zones:\n\t-1\n\t-3");
}

TEST_F(PopulationEditorTest, ANameOfAnotherPopulationIsRefused)
{
    struct Case
    {
        QStringList typed;
        QString stored;
        std::size_t errors;
    };
    // Typing "A" is refused with one error, and "C" is accepted after it. The comparison is exact,
    // so "a" and " A" pass and add no error. An empty name passes too.
    const Case cases[] = {
        {{"A", "C"}, "C", 1},
        {{"a"}, "a", 0},
        {{" A"}, " A", 0},
        {{""}, "", 0},
    };
    for (const Case& c : cases) {
        // Each case reloads, so it starts again from the single population "A".
        loadAndBuild({Population({1}, "A", Qt::red)});
        // Counted as a difference so that errors from earlier cases do not count.
        const std::size_t before = messages(LibLumetGui::MessageKind::Error);
        answerPopup(c.typed);
        click("add_population_button");
        ASSERT_EQ(dataSet.populationCount(), 2u) << c.stored.toStdString();
        EXPECT_EQ(dataSet.population(LibLumetQt::Population::Index(1)).name, c.stored);
        EXPECT_EQ(messages(LibLumetGui::MessageKind::Error) - before, c.errors) << c.stored.toStdString();
    }
}

TEST_F(PopulationEditorTest, TheDuplicateNameMessageKeepsThePopupOpen)
{
    loadAndBuild({Population({1}, "A", Qt::red)});
    // Only the taken name is offered. The pop-up is never accepted, so nothing is added and the
    // refusal message is the last one shown.
    answerPopup({"A"});
    click("add_population_button");
    EXPECT_EQ(dataSet.populationCount(), 1u);
    EXPECT_EQ(dialogs.last(Kind::Message).text, "This population name already exists.");
}

TEST_F(PopulationEditorTest, ForbiddenCharactersCannotBeTyped)
{
    loadAndBuild({Population({1}, "A", Qt::red)});
    // A pop-up built on its own from the existing names, outside the editor.
    PopulationAttributesPopup popup(Gui::Populations::populationNamesOf(&dataSet));
    popup.setValues("", brown);
    QTest::keyClicks(popup.nameEdit(), "a/b\\c:*?\"<>|d");
    EXPECT_EQ(popup.nameEdit()->text(), "abcd");

    selectPopulation(0);
    click("edit_population_button");
    auto* name = editor->findChild<QLineEdit*>("population_name_edit");
    name->clear();
    QTest::keyClicks(name, "x/y");
    EXPECT_EQ(name->text(), "xy");
    // Typing in the inline name edit goes straight into the edited copy, before any apply.
    EXPECT_EQ(editor->editedPopulation().name, "xy");
}

TEST_F(PopulationEditorTest, ApplyingWithoutChangeAuditsAndRequestsNoUpdate)
{
    loadAndBuild({Population({1, 3}, "A", brown)});
    selectPopulation(0);
    // Cleared here so the check after apply shows that an unchanged edit does not mark the
    // experiment modified.
    dataSet.setModified(false);
    click("edit_population_button");
    EXPECT_EQ(lastAudit(), L"Edition started for population: A");
    EXPECT_TRUE(editor->isEditing());
    EXPECT_EQ(editor->stackPage(), PopulationEditor::EditionPanelPage);
    // The spy starts after the edit begins, so only emissions from apply are counted.
    QSignalSpy updates(&dataSet, &LibLumetQt::Data::ExperimentDataSet::populationsChanged);
    click("apply_population_button");
    // The audit lists the colour in hex, then the positive zones as zonesToText renders them. It
    // then states that no negative zone is defined, because this population has no specific
    // negatives.
    EXPECT_EQ(lastAudit(), L"Applying edition for population: A\n- Color: #b37c4e\n- Positive zones: \n\t-1\n\t-3\n- No negative zone defined");
    EXPECT_EQ(updates.count(), 0);
    EXPECT_FALSE(dataSet.isModified());
    EXPECT_FALSE(editor->isEditing());
    EXPECT_EQ(editor->stackPage(), PopulationEditor::EditButtonPage);
}

TEST_F(PopulationEditorTest, ARenameShowsAtOnceAndMarksTheExperimentModified)
{
    loadAndBuild({Population({1}, "A", brown)});
    selectPopulation(0);
    dataSet.setModified(false);
    click("edit_population_button");
    auto* name = editor->findChild<QLineEdit*>("population_name_edit");
    name->clear();
    QTest::keyClicks(name, "Renamed");
    click("apply_population_button");
    EXPECT_EQ(dataSet.population(LibLumetQt::Population::Index(0)).name, "Renamed");
    // Column 1 of the list model holds the name; it is read back right after apply, with no
    // reload.
    EXPECT_EQ(editor->populationList()->model()->index(0, 1).data().toString(), "Renamed");
    EXPECT_TRUE(dataSet.isModified());
}

TEST_F(PopulationEditorTest, SpecificNegativesChangeTheNegativeCounts)
{
    loadAndBuild({Population({3}, "A", brown)});
    const auto negatives = [this] {
        return dataSet.populationStatistics(LibLumet::Index(0), LibLumetQt::Population::Index(0)).negatives;
    };
    // Each of the four channel patterns has 4 droplets per chamber. With default negatives, the
    // zones other than 3 count 3 × 4 = 12. Once zone 0 alone is negative, the count falls to 4.
    ASSERT_EQ(negatives(), 12u);
    selectPopulation(0);
    click("edit_population_button");
    click("edit_negatives_button");
    // Column 3 of the zone model is the negative mark. Checking it on row 0 makes zone 0 the only
    // specific negative.
    zones().setData(zones().index(0, 3), true, Qt::CheckStateRole);
    EXPECT_EQ(editor->editedPopulation().negativeZones, Zones{0});
    click("apply_population_button");
    EXPECT_EQ(negatives(), 4u);
    EXPECT_EQ(lastAudit(), L"Applying edition for population: A\n- Color: #b37c4e\n- Positive zones: \n\t-3\n- Negative zones: \n\t-0");

    click("edit_population_button");
    // Restore default clears the specific negatives, so the count returns to 12 and the flag goes
    // off.
    click("restore_default_button");
    click("apply_population_button");
    EXPECT_EQ(negatives(), 12u);
    EXPECT_FALSE(dataSet.population(LibLumetQt::Population::Index(0)).specificNegativeZones);
}

TEST_F(PopulationEditorTest, NoNegativeChosenAsksFirst)
{
    loadAndBuild({Population({3}, "A", brown)});
    selectPopulation(0);
    click("edit_population_button");
    click("edit_negatives_button");
    // Negative edition is on with nothing checked, so apply asks first. Answering No keeps the
    // edit open and stores nothing.
    dialogs.queueQuestionAnswer(QMessageBox::No);
    click("apply_population_button");
    EXPECT_EQ(dialogs.last(Kind::Question).text, "Are you sure not to define any negative droplet ?");
    EXPECT_TRUE(editor->isEditing());
    EXPECT_FALSE(dataSet.population(LibLumetQt::Population::Index(0)).specificNegativeZones);

    dialogs.queueQuestionAnswer(QMessageBox::Yes);
    click("apply_population_button");
    EXPECT_FALSE(editor->isEditing());
    EXPECT_TRUE(dataSet.population(LibLumetQt::Population::Index(0)).specificNegativeZones);
    // With Yes the population keeps specific negatives with an empty set, so no droplet counts as
    // negative.
    EXPECT_EQ(dataSet.populationStatistics(LibLumet::Index(0), LibLumetQt::Population::Index(0)).negatives, 0u);
}

TEST_F(PopulationEditorTest, WhileEditingOtherRowsAndAddRemoveAreOut)
{
    loadAndBuild({Population({1}, "A", brown), Population({2}, "B", Qt::blue)});
    selectPopulation(0);
    click("edit_population_button");
    EXPECT_FALSE(button("add_population_button")->isEnabled());
    EXPECT_FALSE(button("remove_population_button")->isEnabled());
    QTableView* list = editor->populationList();
    // A click on row 1 during the edit is ignored. The current row and the model's positives stay
    // on population A.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(list->model()->index(1, 1)).center());
    EXPECT_EQ(editor->currentIndex(), 0);
    EXPECT_EQ(zones().positiveZones(), Zones{1});
    click("cancel_population_button");
    EXPECT_TRUE(button("add_population_button")->isEnabled());
    EXPECT_TRUE(button("remove_population_button")->isEnabled());
}

TEST_F(PopulationEditorTest, PositivesCheckedInTheListGoToTheEditedPopulation)
{
    loadAndBuild({Population({1}, "A", brown)});
    selectPopulation(0);
    click("edit_population_button");
    // Column 2 is the positive mark. Checking zone 2 adds it to the edited copy only.
    zones().setData(zones().index(2, 2), true, Qt::CheckStateRole);
    EXPECT_EQ(editor->editedPopulation().zones, (Zones{1, 2}));
    // Cancel throws away the edited copy, so both the stored population and the model's positives
    // go back to zone 1.
    click("cancel_population_button");
    EXPECT_EQ(dataSet.population(LibLumetQt::Population::Index(0)).zones, Zones{1});
    EXPECT_EQ(zones().positiveZones(), Zones{1});
}

TEST_F(PopulationEditorTest, RemoveAuditsFirstThenShowsTheNewCurrentRow)
{
    loadAndBuild({Population({1}, "A", brown), Population({2}, "B", Qt::blue)});
    selectPopulation(0);
    std::wstring auditWhenRemoved;
    // The slot captures the audit trail at the moment the data set reports the change. Finding the
    // removal line there shows the audit is written before the signal.
    QObject::connect(&dataSet, &LibLumetQt::Data::ExperimentDataSet::populationsChanged, editor.get(),
                     [&] { auditWhenRemoved = lastAudit(); });
    dialogs.queueQuestionAnswer(QMessageBox::Yes);
    click("remove_population_button");
    EXPECT_EQ(dialogs.last(Kind::Question).text, "Are you sure you want to remove this population?");
    EXPECT_EQ(auditWhenRemoved, L"Population removed: A");
    ASSERT_EQ(dataSet.populationCount(), 1u);
    // B moves up to row 0 and becomes current, so its zone 2 is shown as positive.
    EXPECT_EQ(editor->currentIndex(), 0);
    EXPECT_EQ(zones().positiveZones(), Zones{2});

    dialogs.queueQuestionAnswer(QMessageBox::No);
    // Answering No to the question leaves the remaining population in place.
    click("remove_population_button");
    EXPECT_EQ(dataSet.populationCount(), 1u);
}

TEST_F(PopulationEditorTest, WithoutTheRightToAnalyseNothingChanges)
{
    loadAndBuild({Population({1}, "A", brown)}, false);
    selectPopulation(0);
    for (const char* name : {"add_population_button", "remove_population_button", "edit_population_button"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
    answerPopup({"B"});
    dialogs.queueQuestionAnswer(QMessageBox::Yes);
    // These buttons are disabled, so click() calls clicked() directly. Each handler still runs and
    // refuses with one error, three errors in all.
    click("add_population_button");
    click("remove_population_button");
    click("edit_population_button");
    EXPECT_EQ(dataSet.populationCount(), 1u);
    EXPECT_FALSE(editor->isEditing());
    EXPECT_EQ(messages(LibLumetGui::MessageKind::Error), 3u);
}

TEST_F(PopulationEditorTest, WithoutAnExperimentAddShowsTheNoExperimentMessage)
{
    // Nothing is loaded, so the data set holds no experiment.
    build();
    click("add_population_button");
    EXPECT_EQ(messages(LibLumetGui::MessageKind::NoExperiment), 1u);
    EXPECT_EQ(dataSet.populationCount(), 0u);
}

TEST_F(PopulationEditorTest, ShowingTheEditorShowsTheCurrentPopulation)
{
    loadAndBuild({Population({2, 3}, "A", brown)});
    selectPopulation(0);
    editor->hide();
    editor->zoneSelector()->selectZones({});
    views.clear();
    editor->show();
    EXPECT_EQ(zones().positiveZones(), (Zones{2, 3}));
    EXPECT_EQ(views.threeD, (std::vector<Zones>{{2, 3}}));
}

TEST_F(PopulationEditorTest, AnotherExperimentLeavesNoCurrentPopulation)
{
    loadAndBuild({Population({1}, "A", brown), Population({2}, "B", Qt::blue)});
    selectPopulation(1);
    click("edit_population_button");
    // Loading another experiment while row 1 is being edited ends the edit and leaves no current
    // row, so the row actions are turned off.
    load({0, 2}, 1, true, {Population({1}, "C", brown), Population({2}, "D", Qt::blue)});
    EXPECT_FALSE(editor->isEditing());
    EXPECT_EQ(editor->currentIndex(), -1);
    EXPECT_FALSE(button("edit_population_button")->isEnabled());
    EXPECT_FALSE(button("remove_population_button")->isEnabled());
}

TEST_F(PopulationEditorTest, TheSectionSwitchesTheActions)
{
    loadAndBuild({Population({1}, "A", brown)});
    selectPopulation(0);
    // Called by name through the meta-object, which fails unless setActionsEnabled is a slot or
    // invokable.
    ASSERT_TRUE(QMetaObject::invokeMethod(editor.get(), "setActionsEnabled", Q_ARG(bool, false)));
    for (const char* name : {"add_population_button", "remove_population_button", "edit_population_button"})
        EXPECT_FALSE(button(name)->isEnabled()) << name;
}

TEST_F(PopulationEditorTest, ZoneListText)
{
    // Each zone becomes a newline, a tab and a dash before its number.
    EXPECT_EQ(PopulationEditor::zonesToText({3, 5}), "\n\t-3\n\t-5");
    EXPECT_EQ(PopulationEditor::zonesToText({}), "");
}

} // namespace

// The 2D page's drawn polygons ask their population through this.
TEST_F(PopulationEditorTest, ANewPopulationIsAskedWithTheProposalsAndNothingWhenClosed)
{
    loadAndBuild({});
    QString proposed;
    // Records the name the pop-up proposes, then replaces it and accepts.
    dialogs.queueModal([&proposed](QDialog& dialog) {
        auto& popup = static_cast<PopulationAttributesPopup&>(dialog);
        proposed = popup.nameEdit()->text();
        popup.nameEdit()->setText(QStringLiteral("Drawn"));
        popup.okButton()->click();
        return popup.result();
    });
    // Gives back the typed name and the colour when the pop-up is accepted, and an empty optional
    // when it is rejected.
    const auto answer = Korvan::Gui::Populations::askNewPopulation(&dataSet, QStringLiteral("New Population"),
                                                                  QColor(179, 124, 78), editor.get());
    EXPECT_EQ(proposed, QStringLiteral("New Population"));
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(answer->first, QStringLiteral("Drawn"));
    EXPECT_EQ(answer->second, QColor(179, 124, 78));

    dialogs.queueModal([](QDialog&) { return int(QDialog::Rejected); });
    EXPECT_FALSE(Korvan::Gui::Populations::askNewPopulation(&dataSet, QStringLiteral("New Population"),
                                                            QColor(179, 124, 78), editor.get())
                     .has_value());
}
