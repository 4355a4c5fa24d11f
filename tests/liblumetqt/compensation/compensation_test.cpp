/*
 * Tests Compensation, an n-channel correction built from a flat array of n*n matrix values row by
 * row followed by n translation values, and CompensationWithName. Construction refuses wrong
 * sizes, non-invertible matrices and non-finite translations with a RuntimeError. apply subtracts
 * the translation, multiplies the row vector by the inverse matrix and adds the translation back.
 * It then rounds halves away from zero, clamps below zero to zero, and throws gsl::narrowing_error
 * when the result does not fit a uint64. The droplet-map, in-place, span and column forms of apply
 * are checked against one another on the same numbers.
 */
#include "liblumetqt/compensation/compensation.h"
#include "liblumetqt/compensation/compensationwithname.h"

#include "libutils/runtimeerror.h"

#include <gsl/narrow>
#include <gtest/gtest.h>

#include <QVariant>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using Korvan::LibLumet::Compensation;
using Korvan::LibLumet::CompensationWithName;
using Fluo = Compensation::Fluorescence;

namespace {

// Builds a Compensation from the array and returns its RuntimeError message, or a fixed marker
// when construction succeeds, so a table of cases can compare messages directly.
std::wstring constructionError(const std::vector<double>& flat)
{
    try {
        Compensation c(flat);
    } catch (const Korvan::LibUtils::RuntimeError& error) {
        return error.message();
    }
    return L"(no error)";
}

} // namespace

TEST(Compensation, IdentitiesBySize)
{
    const Compensation byDefault;
    EXPECT_EQ(byDefault.size(), 3u);
    EXPECT_TRUE(byDefault.isIdentity());

    // matrixValue takes the column first and the row second, as the flat-array test below shows;
    // for the identity that order makes no difference.
    const Compensation five(std::size_t{5});
    EXPECT_EQ(five.size(), 5u);
    EXPECT_TRUE(five.isIdentity());
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(five.translation(i), 0.0);
        for (std::size_t j = 0; j < 5; ++j)
            EXPECT_EQ(five.matrixValue(j, i), i == j ? 1.0 : 0.0);
    }

    // Built from a flat array, the identity is still one; any non-zero background is not.
    EXPECT_TRUE(Compensation({1, 0, 0, 1, 0, 0}).isIdentity());
    // Twelve values mean n = 3, because 3 * 3 + 3 = 12. The 1e-300 is the first translation value,
    // so isIdentity compares exactly rather than within a tolerance.
    EXPECT_FALSE(Compensation({1, 0, 0, 0, 1, 0, 0, 0, 1, 1e-300, 0, 0}).isIdentity());
    EXPECT_FALSE(Compensation({1, 0.1, 0, 1, 0, 0}).isIdentity());
    EXPECT_FALSE(Compensation({2, 0, 0, 1, 0, 0}).isIdentity());
}

// Six values fit n * n + n only for n = 2. The matrix rows are (1, 0.1) and (0, 1), and the last
// two values form the translation.
TEST(Compensation, FlatArrayIsMatrixRowByRowThenTranslation)
{
    const Compensation c({1, 0.1, 0, 1, 0, 0});
    EXPECT_EQ(c.size(), 2u);
    EXPECT_EQ(c.matrixValue(1, 0), 0.1); // column 1, row 0
    EXPECT_EQ(c.matrixValue(0, 1), 0.0);
    EXPECT_EQ(c.translation(0), 0.0);

    // The rows are (1, 2, 3), (0, 1, 4) and (0, 0, 1). matrixValue(2, 0) is column 2 of row 0,
    // which is 3, and translation(2) is the last value, 9.
    const Compensation three({1, 2, 3, 0, 1, 4, 0, 0, 1, 7, 8, 9});
    EXPECT_EQ(three.matrixValue(2, 0), 3.0);
    EXPECT_EQ(three.matrixValue(2, 1), 4.0);
    EXPECT_EQ(three.translation(2), 9.0);
}

TEST(Compensation, RefusesBadArrays)
{
    // Sizes 7 and 4 fit no n * n + n and report their size. An empty array is refused even though
    // n = 0 would fit the formula. {0, 0} is the singular 1x1 matrix [[0]]. In 1 - 1e-20 * 1e20
    // the determinant cancels to zero or close to it. NaN or infinity in the matrix reports "not
    // invertible", while in the translation it reports its own message.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        std::vector<double> flat;
        std::wstring message;
    } cases[] = {
        {std::vector<double>(7, 1.0), L"Given array of wrong size7"},
        {{1, 0, 0, 1}, L"Given array of wrong size4"},
        {{}, L"Given array of wrong size0"},
        {{1, 2, 2, 4, 0, 0}, L"Matrix is not invertible"},
        {{0, 0}, L"Matrix is not invertible"},
        {{1, 1, 1, 1, 0, 0}, L"Matrix is not invertible"},
        {{1, 1e-20, 1e20, 1, 0, 0}, L"Matrix is not invertible"},
        {{1, nan, 0, 1, 0, 0}, L"Matrix is not invertible"},
        {{inf, 0, 0, 1, 0, 0}, L"Matrix is not invertible"},
        {{1, 0, 0, 1, inf, 0}, L"Invalid translation vector"},
        {{1, 0, 0, 1, 0, nan}, L"Invalid translation vector"},
    };
    // Streaming the array size tells apart the row of the table that failed.
    for (const auto& c : cases)
        EXPECT_EQ(constructionError(c.flat), c.message) << c.flat.size() << " values";
}

TEST(Compensation, ApplyMultipliesTheRowVectorByTheInverse)
{
    // M^-1 = [[1, -0.5], [0, 1]]; the row vector (100, 50) gives (100, 0), whereas the column
    // convention would give (75, 50).
    const Compensation c({1, 0.5, 0, 1, 0, 0});
    // Fluo maps a channel number to an intensity, so each droplet here carries two channels.
    EXPECT_EQ(c.apply(Fluo{{0, 100}, {1, 50}}), (Fluo{{0, 100}, {1, 0}}));

    // Positions follow key order, whatever the channel numbers.
    EXPECT_EQ(c.apply(Fluo{{2, 100}, {5, 50}}), (Fluo{{2, 100}, {5, 0}}));
    // With (100, 80), channel 5 becomes 80 - 0.5 * 100 = 30, and channel 2 keeps 100.
    EXPECT_EQ(c.apply(Fluo{{2, 100}, {5, 80}}), (Fluo{{2, 100}, {5, 30}}));

    // A droplet at the background stays where it is.
    const Compensation shifted({1, 0.5, 0, 1, 10, 10});
    EXPECT_EQ(shifted.apply(Fluo{{0, 10}, {1, 10}}), (Fluo{{0, 10}, {1, 10}}));
    // (110 - 10, 60 - 10) * M^-1 + 10 = (100, 0) + 10.
    EXPECT_EQ(shifted.apply(Fluo{{0, 110}, {1, 60}}), (Fluo{{0, 110}, {1, 10}}));

    // Three channels, inverse by hand: [[1, -0.2, 0.02], [0, 1, -0.1], [0, 0, 1]].
    const Compensation three({1, 0.2, 0, 0, 1, 0.1, 0, 0, 1, 0, 0, 0});
    // Column 1 is 1000 * -0.2 + 500 = 300, and column 2 is 1000 * 0.02 - 500 * 0.1 + 200 = 170.
    EXPECT_EQ(three.apply(Fluo{{0, 1000}, {1, 500}, {2, 200}}), (Fluo{{0, 1000}, {1, 300}, {2, 170}}));
}

TEST(Compensation, ApplyRoundsHalvesAwayAndClampsAtZero)
{
    // M = [[-1]] makes w = 2t - v, which reaches the fractions we want.
    const struct
    {
        double translation;
        std::uint64_t intensity;
        std::uint64_t expected;
    } cases[] = {
        {1.25, 0, 3}, // 2.5
        {1.2, 0, 2},  // 2.4
        {0.25, 0, 1}, // 0.5
        {0.25, 1, 0}, // -0.5
        {0.0, 3, 0},  // -3
        {-1.25, 0, 0} // -2.5
    };
    // A one-channel flat array is {matrix value, translation}. For t = 1.25 and v = 0: (0 - 1.25)
    // * -1 + 1.25 = 2.5, which rounds away from zero to 3. t = -1.25 gives -2.5, which clamps to
    // 0. Channel 4 is used to show that the key number plays no part.
    for (const auto& c : cases) {
        const Compensation k({-1, c.translation});
        EXPECT_EQ(k.apply(Fluo{{4, c.intensity}}).at(4), c.expected) << c.translation << " " << c.intensity;
    }
}

TEST(Compensation, IdentityKeepsLargeIntensitiesAndOverflowThrows)
{
    const Compensation identity(std::size_t{1});
    // Every integer up to 2^53 is exact in a double, so the identity returns 2^53 unchanged. A
    // 16-bit maximum passes through just as well.
    const std::uint64_t big = std::uint64_t{1} << 53;
    EXPECT_EQ(identity.apply(Fluo{{0, big}}).at(0), big);
    EXPECT_EQ(identity.apply(Fluo{{0, 65535}}).at(0), 65535u);

    // The uint64 maximum becomes 2^64 once held as a double, and that does not fit back into a
    // uint64.
    const Fluo huge{{0, std::numeric_limits<std::uint64_t>::max()}};
    EXPECT_THROW(identity.apply(huge), gsl::narrowing_error);
    // The in-place form must not write any channel before the narrowing check fails.
    Fluo inPlace = huge;
    EXPECT_THROW(identity.applyInPlace(inPlace), gsl::narrowing_error);
    EXPECT_EQ(inPlace, huge) << "a failed compensation leaves the droplet as it was";
}

TEST(Compensation, AllFormsOfApplyAgree)
{
    // Twelve values give three channels, with spill in every off-diagonal place and translations
    // 100, 120 and 90. The fixed seed makes the 200 droplets the same on every run.
    const Compensation c({1, 0.12, 0.03, 0.05, 1, 0.2, 0.01, 0.07, 1, 100, 120, 90});
    std::mt19937_64 random(42);
    std::uniform_int_distribution<std::uint64_t> intensity(0, 60000);
    for (int i = 0; i < 200; ++i) {
        const Fluo droplet{{0, intensity(random)}, {3, intensity(random)}, {6, intensity(random)}};
        const Fluo expected = c.apply(droplet);

        Fluo inPlace = droplet;
        c.applyInPlace(inPlace);
        EXPECT_EQ(inPlace, expected);

        // The span form takes the channels by position: keys 0, 3 and 6 become positions 0, 1 and
        // 2. Passing the same array as input and output requires apply to cope with aliasing.
        std::array<std::uint64_t, 3> values{droplet.at(0), droplet.at(3), droplet.at(6)};
        c.apply(values, values);
        EXPECT_EQ(values, (std::array<std::uint64_t, 3>{expected.at(0), expected.at(3), expected.at(6)}));
    }

    // More channels than fit the inline buffers (only plain arrays can carry that many).
    std::vector<double> flat(10 * 11, 0.0);
    for (std::size_t i = 0; i < 10; ++i)
        flat[i * 10 + i] = 2.0;
    const Compensation ten(flat);
    std::vector<std::uint64_t> many(10);
    std::vector<std::uint64_t> halved(10);
    for (std::uint64_t k = 0; k < 10; ++k) {
        many[k] = 2 * k;
        halved[k] = k;
    }
    ten.apply(many, many);
    EXPECT_EQ(many, halved);
}

TEST(CompensationDeathTest, ApplyToADropletOfAnotherSizeEndsTheProcess)
{
    // The default Compensation has three channels. A two-channel droplet, or an index of 3, ends
    // the process instead of throwing, and the empty pattern accepts any output.
    const Compensation c;
    EXPECT_DEATH(c.apply(Fluo{{0, 1}, {1, 2}}), "");
    EXPECT_DEATH(c.translation(3), "");
    EXPECT_DEATH(c.matrixValue(0, 3), "");
}

TEST(Compensation, EqualityIsExact)
{
    const Compensation a({1, 0.5, 0, 1, 10, 20});
    const Compensation copy = a;
    EXPECT_EQ(copy, a);
    Compensation assigned;
    assigned = a;
    EXPECT_EQ(assigned, a);
    EXPECT_EQ(assigned.matrixValue(1, 0), 0.5);

    // Equality compares sizes and every value exactly: a difference in the ninth decimal place is
    // enough to break it.
    EXPECT_FALSE(Compensation(std::size_t{2}) == Compensation(std::size_t{3}));
    EXPECT_FALSE(a == Compensation({1, 0.5, 0, 1, 10, 20.000000001}));
    EXPECT_FALSE(a == Compensation({1, 0.5000000001, 0, 1, 10, 20}));

    // CompensationWithName compares the name case-sensitively as well as the compensation.
    const CompensationWithName named{L"spill.lmm", a};
    EXPECT_EQ(named, (CompensationWithName{L"spill.lmm", copy}));
    EXPECT_FALSE(named == (CompensationWithName{L"Spill.lmm", copy}));
    EXPECT_FALSE(named == (CompensationWithName{L"spill.lmm", Compensation(std::size_t{2})}));
}

TEST(Compensation, TravelsInQtVariantsUnderItsFullName)
{
    // The registered meta-type names include the namespace. The QVariant round trip keeps the
    // named value equal.
    EXPECT_STREQ(QMetaType::typeName(qMetaTypeId<Compensation>()), "Korvan::LibLumet::Compensation");
    EXPECT_STREQ(QMetaType::typeName(qMetaTypeId<CompensationWithName>()), "Korvan::LibLumet::CompensationWithName");

    const CompensationWithName named{L"spill.lmm", Compensation({1, 0.5, 0, 1, 10, 20})};
    const QVariant variant = QVariant::fromValue(named);
    EXPECT_EQ(variant.value<CompensationWithName>(), named);
}

// w = 2t for M = [[-1]] and an intensity of 0, so the translation reaches any compensated value
// w; the result must be the library's round of w (halves away from zero), below zero as zero,
// in every form of apply, the column form included.
TEST(Compensation, RoundingMatchesTheLibraryRoundAcrossTheRange)
{
    // 0.49999999999999994 is the largest double below 0.5, so it must round to 0.
    // 4503599627370495.5 is 2^52 - 0.5, the largest value that still has a half.
    // 18446744073709549568 is the largest double below 2^64.
    const double values[] = {0.49999999999999994, 0.5, 1.5, 2.5, 1e6 + 0.5, 1e6 - 0.5, 4503599627370495.5,
                             4503599627370496.0, 9007199254740994.0, 18446744073709549568.0, -0.5, -7.25};
    for (const double w : values) {
        SCOPED_TRACE(w);
        // With t = w / 2 and an intensity of 0: (0 - t) * -1 + t = w. Halving a double of this
        // size is exact.
        const Compensation k({-1, w / 2});
        const auto expected = static_cast<std::uint64_t>(std::max(0.0, std::round(w)));
        EXPECT_EQ(k.apply(Fluo{{0, 0}}).at(0), expected);
        std::vector<std::uint64_t> column(3, 0); // a pair of droplets and one on its own
        std::uint64_t* columns[] = {column.data()};
        // applyToColumns takes one pointer per channel and a droplet count; here there is one
        // channel holding three droplets.
        k.applyToColumns(columns, column.size());
        EXPECT_EQ(column, std::vector<std::uint64_t>(3, expected));
    }
    const Compensation tooLarge({-1, 9223372036854775808.0}); // w = 2^64
    // 2^64 does not fit a uint64, so both the droplet form and the column form throw.
    EXPECT_THROW(tooLarge.apply(Fluo{{0, 0}}), gsl::narrowing_error);
    std::uint64_t value = 0;
    std::uint64_t* columns[] = {&value};
    EXPECT_THROW(tooLarge.applyToColumns(columns, 1), gsl::narrowing_error);
}

// Droplets held by channel give, droplet by droplet, exactly what apply gives each droplet: for
// every channel count with a vector form and one beyond, and for an even and an odd count.
TEST(Compensation, ApplyToColumnsAgreesWithApplyDropletByDroplet)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> spill(0.0, 0.3);
    std::uniform_real_distribution<double> background(0.0, 500.0);
    std::uniform_int_distribution<std::uint64_t> intensity(0, 70000);
    for (std::size_t n = 1; n <= 9; ++n) {
        std::vector<double> flat(n * (n + 1));
        for (std::size_t row = 0; row < n; ++row) {
            for (std::size_t column = 0; column < n; ++column)
                flat[row * n + column] = row == column ? 1.0 : spill(random);
            flat[n * n + row] = background(random);
        }
        const Compensation c(flat);
        // A count of 0 checks that an empty set of columns is accepted.
        for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{64}, std::size_t{301}}) {
            SCOPED_TRACE(testing::Message() << n << " channels, " << count << " droplets");
            std::vector<std::vector<std::uint64_t>> byChannel(n, std::vector<std::uint64_t>(count));
            for (auto& channel : byChannel) {
                for (auto& value : channel)
                    value = intensity(random);
            }
            std::vector<std::vector<std::uint64_t>> expected = byChannel;
            // The expected values are built by gathering the i-th value of every channel into one
            // droplet, applying the span form in place, and scattering the result back.
            for (std::size_t i = 0; i < count; ++i) {
                std::vector<std::uint64_t> droplet(n);
                for (std::size_t k = 0; k < n; ++k)
                    droplet[k] = byChannel[k][i];
                c.apply(droplet, droplet);
                for (std::size_t k = 0; k < n; ++k)
                    expected[k][i] = droplet[k];
            }
            // The pointers lead into byChannel itself, so applyToColumns overwrites it, and it is
            // then compared with the droplet-by-droplet result.
            std::vector<std::uint64_t*> columns;
            for (auto& channel : byChannel)
                columns.push_back(channel.data());
            c.applyToColumns(columns, count);
            EXPECT_EQ(byChannel, expected);
        }
    }
}
