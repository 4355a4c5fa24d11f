/*
 * Tests the plot-set section of the experiment file. Writing samplePlotSets must give exactly the
 * bytes of sectionHex, and reading those bytes must give sampleAsRead, not the sample itself. The
 * per-kind readers are also run on their own slices. File versions below 21 must read nothing and
 * yield makeDefaultPlotSets. An empty page list for any one kind must yield the defaults for all
 * three, and damaged or truncated input must throw a "The file is damaged: " error. The helpers
 * readFrom and errorOf fix the version at 26 and the channel list unless a version is passed.
 */
#include "liblumetqt/io/experimentfile/lmrencoding.h"
#include "liblumetqt/io/experimentfile/plotsetrecord.h"

#include "libutils/runtimeerror.h"
#include "support/lmrbytes.h"

#include <gtest/gtest.h>

using namespace Korvan::LibLumetQt::Data;
using namespace Korvan::LibLumetQt::IO;
using Korvan::TestSupport::hexBytes;
using Korvan::TestSupport::hexText;
using Korvan::TestSupport::readAllOf;
using Korvan::TestSupport::runtimeErrorOf;
using Korvan::TestSupport::streamBytes;

namespace {

// Passed to every readPlotSets call and to makeDefaultPlotSets, so the expected defaults are built
// for the same channels the reader is given.
const std::vector<std::uint64_t> channels{0, 2, 4};

// 0, 2e16, 0, 2e16: what a set without bounds is written with.
const std::string unsetHex = " 0000000000000000 4351C37937E08000 0000000000000000 4351C37937E08000";
const PlotBounds unset{0.0, 2e16, 0.0, 2e16};
// chosen and chosenHex must agree: SectionBytes checks that writing these bounds emits chosenHex.
const PlotBounds chosen{-1.0, 100.0, 0.5, 10.0};
const std::string chosenHex = " BFF0000000000000 4059000000000000 3FE0000000000000 4024000000000000";

// Mixes absent bounds, chosen bounds and one histogram whose last field is false, so that every
// change the reader makes shows up against sampleAsRead.
PlotSets samplePlotSets()
{
    PlotSets sets;
    sets.histograms.push_back({{GridCell{0, 0}, HistogramPlotSet{std::nullopt, 0, true}},
                               {GridCell{0, 1}, HistogramPlotSet{chosen, 2, true}},
                               {GridCell{1, 0}, HistogramPlotSet{std::nullopt, 4, false}}});
    sets.dotplots1D.push_back({{GridCell{0, 0}, Dotplot1DSet{std::nullopt, 2}}});
    sets.dotplots2D.push_back({{GridCell{0, 0}, Dotplot2DSet{chosen, 0, 4}}});
    return sets;
}

// Each page from its largest cell down.
const std::string histogramsHex = "00000001 00000003"
                                  " 0000000000000001 0000000000000000" + unsetHex + " 0000000000000004"
                                  " 0000000000000000 0000000000000001" + chosenHex + " 0000000000000002"
                                  " 0000000000000000 0000000000000000" + unsetHex + " 0000000000000000";
// A single page with one cell, the same shape as dotplots2DHex below.
const std::string dotplots1DHex = " 00000001 00000001 0000000000000000 0000000000000000" + unsetHex + " 0000000000000002";
const std::string dotplots2DHex = " 00000001 00000001 0000000000000000 0000000000000000" + chosenHex + " 0000000000000000 0000000000000004";
// The three kinds back to back in the order histograms, 1-D, 2-D, the order readPlotSets consumes
// them in.
const std::string sectionHex = histogramsHex + dotplots1DHex + dotplots2DHex;

// What the sample reads back as: every set has bounds, every histogram is linear.
PlotSets sampleAsRead()
{
    PlotSets sets = samplePlotSets();
    // Absent bounds are written as unsetHex, so they read back as unset; chosen bounds stay as
    // they are. linearScale is forced to true because the reader gives every histogram a linear
    // scale.
    for (auto& [cell, set] : sets.histograms[0]) {
        set.bounds = set.bounds.value_or(unset);
        set.linearScale = true;
    }
    // The 2-D set already has chosen bounds, so only the 1-D set needs filling.
    sets.dotplots1D[0].at(GridCell{0, 0}).bounds = unset;
    return sets;
}

// Version 26 is the newest version exercised here.
PlotSets readFrom(const QByteArray& bytes, unsigned long long version = 26)
{
    return readAllOf(bytes, [&](QDataStream& s) { return readPlotSets(s, version, channels); });
}

// Returns the RuntimeError message so callers can check its prefix with rfind(prefix, 0) == 0.
std::string errorOf(const QByteArray& bytes)
{
    return runtimeErrorOf([&] { readFrom(bytes); });
}

} // namespace

TEST(PlotSetRecord, SectionBytes)
{
    const QByteArray bytes = streamBytes([](QDataStream& s) {
        // The writer runs on a stream set to the file's format so its bytes can be compared with
        // the hex literals.
        setLmrStreamFormat(s);
        writePlotSets(s, samplePlotSets());
    });
    EXPECT_EQ(hexText(bytes), hexText(hexBytes(sectionHex)));
    const PlotSets back = readFrom(hexBytes(sectionHex));
    EXPECT_EQ(back, sampleAsRead());
    // Singles out the one field the writer and reader disagree on, so a failure names it.
    EXPECT_TRUE(back.histograms[0].at(GridCell{1, 0}).linearScale) << "a logarithmic histogram comes back linear";

    // Entries in ascending order read the same.
    const std::string ascending = "00000001 00000003"
                                  " 0000000000000000 0000000000000000" + unsetHex + " 0000000000000000"
                                  " 0000000000000000 0000000000000001" + chosenHex + " 0000000000000002"
                                  " 0000000000000001 0000000000000000" + unsetHex + " 0000000000000004";
    // The reader must not depend on the order of cells within a page.
    EXPECT_EQ(readFrom(hexBytes(ascending + dotplots1DHex + dotplots2DHex)), sampleAsRead());

    // The per-kind readers take neither a version nor channels and must give the same result as
    // the matching part of the full section.
    EXPECT_EQ(readAllOf(hexBytes(histogramsHex), [](QDataStream& s) { return readHistogramSets(s); }), sampleAsRead().histograms);
    EXPECT_EQ(readAllOf(hexBytes(dotplots1DHex), [](QDataStream& s) { return readDotplot1dSets(s); }), sampleAsRead().dotplots1D);
    EXPECT_EQ(readAllOf(hexBytes(dotplots2DHex), [](QDataStream& s) { return readDotplot2dSets(s); }), sampleAsRead().dotplots2D);
}

TEST(PlotSetRecord, VersionsAndDefaults)
{
    const QByteArray section = hexBytes(sectionHex);
    // For versions 15 to 20, position 0 shows the reader consumed no bytes and left them for
    // whatever follows.
    for (unsigned long long version = 15; version < 21; ++version) {
        QDataStream stream(section);
        EXPECT_EQ(readPlotSets(stream, version, channels), makeDefaultPlotSets(channels)) << "version " << version;
        EXPECT_EQ(stream.device()->pos(), 0) << "nothing is read at version " << version;
    }
    for (unsigned long long version = 21; version <= 26; ++version)
        EXPECT_EQ(readFrom(section, version), sampleAsRead()) << "version " << version;

    // One kind without pages brings the defaults for all three, whichever it is.
    const std::vector<std::string> oneListEmpty{"00000000" + dotplots1DHex + dotplots2DHex,
                                                histogramsHex + " 00000000" + dotplots2DHex,
                                                histogramsHex + dotplots1DHex + " 00000000"};
    // In the first case the histogram list is empty while both dot-plot lists are valid, and the
    // result is still the defaults for all three kinds.
    for (const std::string& hex : oneListEmpty)
        EXPECT_EQ(readFrom(hexBytes(hex)), makeDefaultPlotSets(channels));
}

TEST(PlotSetRecord, RefusedSections)
{
    // A huge page count followed by a single byte must be refused with the page-list message.
    EXPECT_EQ(errorOf(hexBytes("FFFFFFFF 00")).rfind("The file is damaged: the histogram page list claims", 0), 0u);
    EXPECT_EQ(errorOf(hexBytes(histogramsHex + dotplots1DHex + " 00000001 0FFFFFFF 00")).rfind("The file is damaged: the 2-D dot plot page list claims", 0),
              0u);
    const QByteArray full = hexBytes(sectionHex);
    // Every proper prefix, the empty one included, must fail as damage rather than return partial
    // sets.
    for (int cut = 0; cut < full.size(); ++cut)
        EXPECT_EQ(errorOf(full.left(cut)).rfind("The file is damaged: ", 0), 0u) << "cut at " << cut;
}
