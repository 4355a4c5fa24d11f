/*
 * Pins the data model's constant tables and small helpers to exact values. These cover channel
 * colour codes and default fluorophores for channel ids 0 to 6, and colour ids for ids 0 to 5.
 * They also cover sample-type, validity and quality-flag names, the target palette, zoning type
 * names, the backup suffix, the default polygon and interface colours. Two conversions between
 * sample-type text and numbers are checked, including their failures, along with the choice of the
 * worse of two quality flags.
 */
#include "liblumetqt/model/datamodelconstants.h"

#include "libutils/runtimeerror.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace C = Korvan::LibLumetQt;

TEST(DataModelConstants, ChannelTables)
{
    struct Row
    {
        std::size_t channel;
        const char* colorCode;
        const wchar_t* fluorophore;
    };
    // Each row gives the expected colour code and default fluorophore for one channel id.
    const Row rows[] = {
        {0, "#FF2f39c0", L"FAM"},  {1, "#FF1ca3a8", L"HEX"},   {2, "#FF188818", L"ROX"},
        {3, "#FFf0e23a", L"ATTO-590"}, {4, "#FFc12a22", L"Cy5"}, {5, "#FF68092f", L"Cy5.5"},
        {6, "#FF7a4c84", L"ATTO-550"},
    };
    ASSERT_EQ(C::channelColorCodes.size(), 7u);
    ASSERT_EQ(C::defaultFluorophores.size(), 7u);
    // Colour ids cover one channel fewer than colour codes, so id 6 has a code but no colour id.
    ASSERT_EQ(C::channelColorIds.size(), 6u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.channel);
        EXPECT_EQ(C::channelColorCodes.at(row.channel), QString::fromLatin1(row.colorCode));
        EXPECT_EQ(C::defaultFluorophores.at(row.channel), row.fluorophore);
        // Each eight-digit code must also parse into a valid QColor, not just match the text.
        EXPECT_TRUE(QColor(C::channelColorCodes.at(row.channel)).isValid());
        if (row.channel < 6) {
            // For ids below 6, the colour id is the same text as the colour code, widened to a
            // wide string.
            EXPECT_EQ(C::channelColorIds.at(row.channel), C::channelColorCodes.at(row.channel).toStdWString());
        }
    }
    // The reader experiment has no seventh channel.
    EXPECT_THROW((void)C::channelColorIds.at(6), std::out_of_range);
    // Id 6 still counts as a valid channel id even without a colour id, while 7 does not.
    EXPECT_TRUE(C::isValidChannelId(6));
    EXPECT_FALSE(C::isValidChannelId(7));
}

TEST(DataModelConstants, NamesPalettesAndFlags)
{
    EXPECT_EQ(C::channelTypeNames, (std::vector<std::wstring>{L"U", L"N", L"P", L"S"}));
    EXPECT_EQ(C::chamberValidityNames,
              (std::map<std::int32_t, QString>{{0, "Undefined"}, {1, "Valid"}, {2, "Invalid"}}));
    EXPECT_EQ(C::defaultTargetColors,
              (std::vector<QString>{"#8AC834", "#6365DF", "#FFA526", "#003BFC", "#1CC77D", "#17D6E3", "#E33336",
                                    "#C6AD23", "#D537DE", "#9C6A6B", "#F3EC0C", "#54102E"}));
    EXPECT_EQ(C::qualityFlagNames, (std::vector<std::string>{"Green", "Yellow", "Red"}));
    EXPECT_EQ(C::Zoning::posNegThresholdTypeName, QString("PosNegThreshold"));
    EXPECT_EQ(C::Zoning::polygonsTypeName, QString("Polygons"));
    EXPECT_EQ(C::IO::backupSuffix, QString(".bak"));
    EXPECT_EQ(C::Zoning::defaultPolygon, QPolygonF(QVector<QPointF>{{0, 0}, {25000, 50000}, {50000, 25000}}));
}

TEST(DataModelConstants, InterfaceColours)
{
    namespace IC = C::InterfaceColors;
    const std::pair<QString, const char*> texts[] = {
        {IC::lightGrey, "#E4E4E4"}, {IC::lighterGrey, "#F4F4F4"}, {IC::black, "#000000"},
        {IC::white, "#FFFFFF"},     {IC::green, "#00a651"},       {IC::midGrey, "#9B9B9B"},
        {IC::darkGrey, "#4B4F5D"},  {IC::red, "#E52620"},         {IC::blue, "#2B4B9B"},
        {IC::selectorGreen, "#67B32E"}, {IC::greyBlue, "#8692a5"}, {IC::paleGrey, "#B2B2B2"},
    };
    for (const auto& [value, expected] : texts)
        EXPECT_EQ(value, QString::fromLatin1(expected));
    EXPECT_EQ(IC::orange, QColor(0xf7, 0x8c, 0x3e));
    EXPECT_EQ(IC::paleGreyColor, QColor(0xB2, 0xB2, 0xB2));
}

TEST(DataModelConstants, SampleTypeConversions)
{
    // A type's number is its position in channelTypeNames: "U" is 0 and "S" is 3. The two
    // conversions are inverse.
    EXPECT_EQ(C::channelTypeFromString(L"U"), 0);
    EXPECT_EQ(C::channelTypeFromString(L"S"), 3);
    EXPECT_EQ(C::channelTypeToString(0), L"U");
    EXPECT_EQ(C::channelTypeToString(3), L"S");
    // Lowercase, empty, two-letter and whole-word inputs are all refused with the input appended
    // to the message.
    for (const std::wstring bad : {L"s", L"", L"US", L"Unknown"}) {
        try {
            (void)C::channelTypeFromString(bad);
            ADD_FAILURE() << "accepted a bad sample type";
        } catch (const Korvan::LibUtils::RuntimeError& error) {
            EXPECT_EQ(error.message(), L"Invalid Type string: " + bad);
        }
    }
    // A number beyond the four names ends the process instead of throwing.
    EXPECT_DEATH((void)C::channelTypeToString(4), "");
}

TEST(DataModelConstants, WorstQualityFlag)
{
    struct Case
    {
        const char* a;
        const char* b;
        const char* worst;
    };
    // The severity order is Green, Yellow, Red, and an empty flag loses to any named one. The last
    // case expects Green from a lowercase name and an unknown one.
    const Case cases[] = {
        {"Green", "Yellow", "Yellow"}, {"Yellow", "Red", "Red"}, {"", "Green", "Green"},
        {"Red", "", "Red"},            {"Yellow", "Green", "Yellow"}, {"green", "bogus", "Green"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(C::worstQcFlag(c.a, c.b), c.worst) << c.a << " / " << c.b;
}
