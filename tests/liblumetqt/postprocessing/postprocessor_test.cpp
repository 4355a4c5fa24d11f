/*
 * Tests the post-processor configurations (None, Cnv, Maf, Gex, LinkageAnalysis) held in the
 * PostProcessor variant, and the free functions that check, count and edit them.
 * checkPostProcessor validates a configuration against a PostProcessorScope of population count
 * and channel ids, and returns the first broken rule as its message. The editing helpers keep
 * targets' references consistent with the use-same-reference flag. Equality ignores that flag but
 * compares everything else, order included. PostProcessorManager keeps an applied configuration
 * and an editable temporary copy.
 */
#include "liblumetqt/postprocessing/postprocessor.h"
#include "liblumetqt/postprocessing/postprocessormanager.h"

#include <gtest/gtest.h>

#include <gsl/narrow>

#include <limits>

using namespace Korvan::LibLumetQt::PostProcessors;
using PopIndex = Korvan::LibLumetQt::Population::Index;

namespace {

const std::wstring EmptyTargets = L"Post processing target list can not be empty";
// Expected messages are compared verbatim, so a change to any wording in the checks must be made
// here as well.
const std::wstring SameAsReference =
    L"It is not allowed to set the same population as target and reference. Please review the post processing configuration.";
const std::wstring EmptyGexReferences = L"A GEX reference list can not be empty.";
const std::wstring TooFewChannels = L"Linkage analysis must contain as least 2 channels";
const std::wstring RepeatedChannel = L"A same channel can not appear multiple times in linkage analysis configuration";
const std::wstring UnknownPopulation =
    L"Post processing target refers to a population that does not exist. Please review the post processing configuration.";
const std::wstring UnknownChannel = L"Linkage analysis refers to a channel that the experiment does not have.";

// Ten populations and the channels 0, 2, 4, 5.
const PostProcessorScope Scope{10, {0, 2, 4, 5}};

Target<CnvAdditionalData> cnvTarget(std::size_t target, std::size_t reference, std::optional<double> cnRef = {})
{
    Target<CnvAdditionalData> t;
    t.target = PopIndex(target);
    t.reference = PopIndex(reference);
    // Left unset when cnRef is not given. The equality test tells unset apart from an explicit
    // 1.0.
    t.cn_ref = cnRef;
    return t;
}

Target<MafAdditionalData> mafTarget(std::size_t target, std::size_t reference)
{
    Target<MafAdditionalData> t;
    t.target = PopIndex(target);
    t.reference = PopIndex(reference);
    return t;
}

Target<GexAdditionalData> gexTarget(std::size_t target, std::vector<std::size_t> references)
{
    Target<GexAdditionalData> t;
    t.target = PopIndex(target);
    for (const auto reference : references)
        t.references.emplace_back(reference);
    return t;
}

std::wstring verdict(const PostProcessor& configuration)
{
    const auto checked = checkPostProcessor(configuration, Scope);
    // An empty string means the configuration was accepted, which matches the empty message in the
    // table below.
    return checked ? L"" : checked.error();
}

std::vector<std::size_t> referencePositions(const Cnv& cnv)
{
    std::vector<std::size_t> positions;
    for (const auto& target : cnv.targets)
        positions.push_back(target.reference.position);
    return positions;
}

} // namespace

TEST(PostProcessorCheck, EveryRuleAndItsMessage)
{
    const struct
    {
        const char* what;
        PostProcessor configuration;
        // verdict returns an empty string on acceptance, so an empty expected message means the
        // configuration is accepted.
        std::wstring message; // empty: accepted
    } cases[] = {
        {"none", None{}, L""},
        {"cnv without targets", Cnv{}, EmptyTargets},
        {"cnv without targets, same reference", Cnv{true, {}}, EmptyTargets},
        {"maf without targets", Maf{}, EmptyTargets},
        {"gex without targets", Gex{}, EmptyTargets},
        {"cnv fine", Cnv{false, {cnvTarget(1, 0), cnvTarget(2, 0, 2.0)}}, L""},
        {"cnv target is its reference", Cnv{false, {cnvTarget(1, 0), cnvTarget(2, 2)}}, SameAsReference},
        {"maf fine", Maf{false, {mafTarget(3, 1)}}, L""},
        {"maf target is its reference", Maf{false, {mafTarget(3, 3)}}, SameAsReference},
        {"gex fine", Gex{false, {gexTarget(1, {2, 3}), gexTarget(4, {2})}}, L""},
        {"gex empty references", Gex{false, {gexTarget(1, {})}}, EmptyGexReferences},
        // The first target is examined completely before the second one.
        {"gex first lists itself", Gex{false, {gexTarget(1, {2, 1}), gexTarget(4, {})}}, SameAsReference},
        {"gex second empty", Gex{false, {gexTarget(1, {2}), gexTarget(4, {})}}, EmptyGexReferences},
        {"linkage fine", LinkageAnalysis{{5, 0, 2}}, L""},
        {"linkage one channel", LinkageAnalysis{{2}}, TooFewChannels},
        {"linkage no channel", LinkageAnalysis{}, TooFewChannels},
        {"linkage repeated", LinkageAnalysis{{2, 4, 2}}, RepeatedChannel},
        // Names the configuration may only use when the experiment has them.
        {"cnv unknown target", Cnv{false, {cnvTarget(10, 0)}}, UnknownPopulation},
        {"cnv unknown reference", Cnv{false, {cnvTarget(1, 0), cnvTarget(2, 99)}}, UnknownPopulation},
        {"maf unknown reference", Maf{false, {mafTarget(1, 10)}}, UnknownPopulation},
        {"gex unknown reference", Gex{false, {gexTarget(1, {2, 12})}}, UnknownPopulation},
        {"linkage unknown channel", LinkageAnalysis{{0, 1}}, UnknownChannel},
        {"linkage channel beyond ids", LinkageAnalysis{{0, 7}}, UnknownChannel},
        // The rules of the set-up page come first.
        {"unknown and same", Cnv{false, {cnvTarget(11, 11)}}, SameAsReference},
        {"unknown and repeated", LinkageAnalysis{{1, 1}}, RepeatedChannel},
    };
    for (const auto& c : cases)
        EXPECT_EQ(verdict(c.configuration), c.message) << c.what;

    // A scope with no populations makes any index unknown, even population 0.
    EXPECT_EQ(checkPostProcessor(Cnv{false, {cnvTarget(1, 0)}}, PostProcessorScope{0, {}}).error(), UnknownPopulation);
}

TEST(PostProcessorTargets, CountsOfEveryKind)
{
    EXPECT_EQ(targetCount(None{}), 0U);
    EXPECT_EQ(targetCount(Cnv{false, {cnvTarget(1, 0), cnvTarget(2, 0)}}), 2U);
    EXPECT_EQ(targetCount(Gex{false, {gexTarget(1, {0})}}), 1U);
    const struct
    {
        std::vector<std::uint64_t> channels;
        std::uint64_t count;
    } linkage[] = {{{}, 0}, {{0}, 1}, {{0, 1}, 3}, {{0, 1, 2}, 7}, {{0, 1, 2, 3}, 15}, {{0, 1, 2, 3, 4, 5, 6}, 127}};
    for (const auto& c : linkage)
        EXPECT_EQ(targetCount(LinkageAnalysis{c.channels}), c.count) << c.channels.size();
    // 2^64 - 1 targets do not fit the narrowed type, so gsl::narrow throws.
    EXPECT_THROW(targetCount(LinkageAnalysis{std::vector<std::uint64_t>(64, 0)}), gsl::narrowing_error);

    EXPECT_EQ(kind(None{}), 0U);
    EXPECT_EQ(kind(Gex{}), 3U);
    // Maf is kind 2, as the manager test below shows.
    EXPECT_EQ(kind(LinkageAnalysis{}), 4U);

    // An unset cn_ref reads as 1.0.
    EXPECT_EQ(cnvTarget(1, 0).cnRef(), 1.0);
    EXPECT_EQ(cnvTarget(1, 0, 3.0).cnRef(), 3.0);
    // The largest reference list decides: three references, from the second target.
    EXPECT_EQ(maxReferenceCount(Gex{false, {gexTarget(1, {0}), gexTarget(2, {0, 3, 4}), gexTarget(5, {})}}), 3U);
}

TEST(PostProcessorTargets, NewTargetsTakeTheNextPaletteColourPastTheTwelfth)
{
    Maf maf;
    for (std::size_t k = 0; k < 14; ++k)
        addTarget(maf, PopIndex(k));
    ASSERT_EQ(maf.targets.size(), 14U);
    // The palette has twelve colours. Target 12 wraps back to the first one and target 13 to the
    // second.
    EXPECT_EQ(maf.targets[0].color, QColor("#8AC834"));
    EXPECT_EQ(maf.targets[1].color, QColor("#6365DF"));
    EXPECT_EQ(maf.targets[11].color, QColor("#54102E"));
    EXPECT_EQ(maf.targets[12].color, QColor("#8AC834"));
    EXPECT_EQ(maf.targets[13].color, QColor("#6365DF"));
    EXPECT_EQ(maf.targets[13].target, PopIndex(13));
    // Without the same-reference flag, a new target refers to population 0.
    EXPECT_EQ(maf.targets[13].reference, PopIndex(0));
}

TEST(PostProcessorTargets, SameReferenceDecidesWhatNewAndEditedTargetsReferTo)
{
    for (const bool same : {true, false}) {
        SCOPED_TRACE(same);
        Cnv cnv{same, {cnvTarget(1, 5, 2.0)}};
        addTarget(cnv, PopIndex(2));
        // With the flag on, a new target copies the first target's reference (5) but not its
        // cn_ref.
        EXPECT_EQ(cnv.targets[1].reference, PopIndex(same ? 5 : 0));
        EXPECT_FALSE(cnv.targets[1].cn_ref.has_value());

        // With the flag on, setting row 1 sets every row's reference. Otherwise only row 1
        // changes.
        cnv.setReference(1, PopIndex(7));
        EXPECT_EQ(referencePositions(cnv), (same ? std::vector<std::size_t>{7, 7} : std::vector<std::size_t>{5, 7}));

        Gex gex{same, {gexTarget(1, {3, 4})}};
        addTarget(gex, PopIndex(2));
        // With the flag on, a new Gex target copies the first target's whole reference list. With
        // it off, the list is empty, which the check would reject.
        EXPECT_EQ(gex.targets[1].references.size(), same ? 2U : 0U);
        gex.setReferences(0, {PopIndex(8)});
        EXPECT_EQ(gex.targets[1].references, (same ? std::vector<PopIndex>{PopIndex(8)} : std::vector<PopIndex>{}));
    }

    // A row is ignored with the same reference, so even one past the end is fine there.
    Maf maf{true, {mafTarget(1, 0)}};
    maf.setReference(4, PopIndex(2));
    EXPECT_EQ(maf.targets[0].reference, PopIndex(2));
    // The row is narrowed before it is ignored, so a value too large to narrow still throws.
    EXPECT_THROW(maf.setReference(std::uint64_t{1} << 32, PopIndex(2)), gsl::narrowing_error);
}

TEST(PostProcessorTargets, TurningSameReferenceOnCopiesTheFirstReferenceAndOffChangesNothing)
{
    Cnv cnv{false, {cnvTarget(1, 4), cnvTarget(2, 6), cnvTarget(3, 7)}};
    setUseSameReference(cnv, false);
    EXPECT_EQ(referencePositions(cnv), (std::vector<std::size_t>{4, 6, 7}));
    setUseSameReference(cnv, true);
    EXPECT_TRUE(cnv.use_same_reference);
    // Turning the flag on copies the first target's reference into every target.
    EXPECT_EQ(referencePositions(cnv), (std::vector<std::size_t>{4, 4, 4}));
    cnv.targets[1].reference = PopIndex(9);
    setUseSameReference(cnv, false);
    // Turning the flag off restores nothing: rows keep what the flag copied into them, except the
    // row edited directly.
    EXPECT_EQ(referencePositions(cnv), (std::vector<std::size_t>{4, 9, 4}));

    Gex gex{false, {gexTarget(1, {2, 3}), gexTarget(4, {5})}};
    setUseSameReference(gex, true);
    EXPECT_EQ(gex.targets[1].references, (std::vector<PopIndex>{PopIndex(2), PopIndex(3)}));

    Maf empty;
    setUseSameReference(empty, true);
    // With no targets there is no reference to copy, so only the flag changes.
    EXPECT_TRUE(empty.use_same_reference);
    EXPECT_TRUE(empty.targets.empty());
}

TEST(PostProcessorTargets, RemoveTargetKeepsTheOthersInOrder)
{
    PostProcessor cnv = Cnv{false, {cnvTarget(1, 0), cnvTarget(2, 0), cnvTarget(3, 0)}};
    removeTarget(cnv, 1);
    const auto& targets = std::get<Cnv>(cnv).targets;
    ASSERT_EQ(targets.size(), 2U);
    EXPECT_EQ(targets[0].target, PopIndex(1));
    EXPECT_EQ(targets[1].target, PopIndex(3));

    PostProcessor linkage = LinkageAnalysis{{0, 2}};
    removeTarget(linkage, 0);
    // Linkage and None have no removable targets, so removing leaves them unchanged.
    EXPECT_EQ(linkage, PostProcessor(LinkageAnalysis{{0, 2}}));
    PostProcessor none;
    removeTarget(none, 0);
    EXPECT_EQ(none, PostProcessor(None{}));
    // 2^31 is too large to narrow, so the row throws before it is used.
    EXPECT_THROW(removeTarget(cnv, std::uint64_t{1} << 31), gsl::narrowing_error);
}

TEST(PostProcessorEquality, SameKindAndTargetsButNotTheSameReferenceFlag)
{
    // Configurations that differ only in the same-reference flag compare equal.
    EXPECT_EQ(PostProcessor(Cnv{true, {cnvTarget(1, 0)}}), PostProcessor(Cnv{false, {cnvTarget(1, 0)}}));
    // An unset cn_ref differs from an explicit 1.0, even though cnRef() reads 1.0 for both.
    EXPECT_NE(PostProcessor(Cnv{false, {cnvTarget(1, 0)}}), PostProcessor(Cnv{false, {cnvTarget(1, 0, 1.0)}}));
    EXPECT_EQ(PostProcessor(Cnv{false, {cnvTarget(1, 0, 2.0)}}), PostProcessor(Cnv{false, {cnvTarget(1, 0, 2.0)}}));
    EXPECT_NE(PostProcessor(Cnv{false, {cnvTarget(1, 0)}}), PostProcessor(Maf{false, {mafTarget(1, 0)}}));
    EXPECT_NE(PostProcessor(Cnv{}), PostProcessor(Cnv{false, {cnvTarget(1, 0)}}));
    // Order matters both for reference lists and for linkage channels.
    EXPECT_NE(PostProcessor(Gex{false, {gexTarget(1, {2, 3})}}), PostProcessor(Gex{false, {gexTarget(1, {3, 2})}}));
    EXPECT_NE(PostProcessor(LinkageAnalysis{{0, 2}}), PostProcessor(LinkageAnalysis{{2, 0}}));
    EXPECT_EQ(PostProcessor(None{}), PostProcessor());

    auto recoloured = cnvTarget(1, 0);
    recoloured.color = QColor("#E33336");
    // A target's colour is part of equality.
    EXPECT_NE(PostProcessor(Cnv{false, {recoloured}}), PostProcessor(Cnv{false, {cnvTarget(1, 0)}}));
}

TEST(PostProcessorManager, EditsTheTemporaryUntilAppliedOrReset)
{
    PostProcessorManager manager;
    EXPECT_EQ(manager.appliedPostProcessor(), PostProcessor(None{}));
    manager.setPostProcessor(Maf{false, {mafTarget(1, 0)}});
    // setPostProcessor replaces both the applied and the temporary configuration.
    EXPECT_EQ(manager.appliedPostProcessor(), manager.temporaryPostProcessor());

    manager.temporaryPostProcessor() = LinkageAnalysis{{0, 2}};
    // Assigning to the temporary leaves the applied configuration a Maf, kind 2.
    EXPECT_EQ(kind(manager.appliedPostProcessor()), 2U);
    manager.resetTemporary();
    EXPECT_EQ(manager.temporaryPostProcessor(), manager.appliedPostProcessor());

    addTarget(std::get<Maf>(manager.temporaryPostProcessor()), PopIndex(3));
    EXPECT_NE(manager.temporaryPostProcessor(), manager.appliedPostProcessor());
    // applyTemporary copies the edited temporary, with its second target, into the applied
    // configuration.
    manager.applyTemporary();
    EXPECT_EQ(targetCount(manager.appliedPostProcessor()), 2U);
}

TEST(PostProcessorDeathTest, RowsAndGexListsMustExist)
{
    Cnv cnv{false, {cnvTarget(1, 0)}};
    // Row 1 does not exist and the flag is off, so the call aborts instead of throwing. Removing
    // that row aborts too.
    EXPECT_DEATH(cnv.setReference(1, PopIndex(2)), "");
    PostProcessor configuration = cnv;
    EXPECT_DEATH(removeTarget(configuration, 1), "");
    // An empty Gex has no reference list to take a maximum from.
    EXPECT_DEATH(static_cast<void>(maxReferenceCount(Gex{})), "");
}

TEST(PostProcessorRows, NameExistingPopulationsOnlyBelowTheCount)
{
    Gex gex;
    addTarget(gex, PopIndex(0));
    gex.targets[0].references = {PopIndex(1), PopIndex(2)};
    const PostProcessor configuration = gex;
    // The count is the number of populations, so references 1 and 2 exist only while it is above
    // 2.
    EXPECT_TRUE(namesExistingPopulations(configuration, 0, 3));
    // The last reference gone, then a row beyond the targets.
    EXPECT_FALSE(namesExistingPopulations(configuration, 0, 2));
    EXPECT_FALSE(namesExistingPopulations(configuration, 1, 3));
    // Kinds that name no population.
    EXPECT_TRUE(namesExistingPopulations(None{}, 0, 0));
    // Linkage names channels, not populations, so it passes for any row and any count.
    EXPECT_TRUE(namesExistingPopulations(LinkageAnalysis{{0, 2}}, 2, 0));
}
