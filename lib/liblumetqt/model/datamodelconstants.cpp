/*
 * Defines the fixed tables and colours declared alongside, the conversions between sample type
 * letters and indices, and the merge of two quality flags. Both sample type conversions depend on
 * the order of channelTypeNames, which fixes the stored index of each letter.
 */
#include "liblumetqt/model/datamodelconstants.h"

#include "libutils/runtimeerror.h"

#include <QCoreApplication>

#include <gsl/assert>
#include <gsl/narrow>

namespace Korvan::LibLumetQt {

// A letter's position is its stored sample type, so reordering this list changes what every stored
// index means: "U" is 0 and "S" is 3.
const std::vector<std::wstring> channelTypeNames{L"U", L"N", L"P", L"S"};

const std::map<std::int32_t, QString> chamberValidityNames{
    {0, QStringLiteral("Undefined")},
    {1, QStringLiteral("Valid")},
    {2, QStringLiteral("Invalid")},
};

const std::map<std::size_t, QString> channelColorCodes{
    {0, QStringLiteral("#FF2f39c0")}, {1, QStringLiteral("#FF1ca3a8")}, {2, QStringLiteral("#FF188818")},
    {3, QStringLiteral("#FFf0e23a")}, {4, QStringLiteral("#FFc12a22")}, {5, QStringLiteral("#FF68092f")},
    {6, QStringLiteral("#FF7a4c84")},
};

// Same texts as channelColorCodes for ids 0 to 5, with no entry for id 6.
const std::map<std::size_t, std::wstring> channelColorIds{
    {0, L"#FF2f39c0"}, {1, L"#FF1ca3a8"}, {2, L"#FF188818"},
    {3, L"#FFf0e23a"}, {4, L"#FFc12a22"}, {5, L"#FF68092f"},
};

const std::map<std::size_t, std::wstring> defaultFluorophores{
    {0, L"FAM"}, {1, L"HEX"}, {2, L"ROX"}, {3, L"ATTO-590"}, {4, L"Cy5"}, {5, L"Cy5.5"}, {6, L"ATTO-550"},
};

const std::vector<QString> defaultTargetColors{
    QStringLiteral("#8AC834"), QStringLiteral("#6365DF"), QStringLiteral("#FFA526"), QStringLiteral("#003BFC"),
    QStringLiteral("#1CC77D"), QStringLiteral("#17D6E3"), QStringLiteral("#E33336"), QStringLiteral("#C6AD23"),
    QStringLiteral("#D537DE"), QStringLiteral("#9C6A6B"), QStringLiteral("#F3EC0C"), QStringLiteral("#54102E"),
};

const std::vector<std::string> qualityFlagNames{"Green", "Yellow", "Red"};

// Indexed by the zone's bit pattern: zone 5, which sets bit 0 and bit 2, takes the sixth entry.
const std::vector<QColor> zoneColors{QColor("#4B4F5D"), QColor("#2B4B9B"), QColor("#67B32E"), QColor("#6DC6D9"),
                                     QColor("#E52620"), QColor("#A6539B"), QColor("#F3E600"), QColor("#B2B2B2")};

// Rebuilt at each call, so the names follow the translation installed when it is called rather
// than at static initialisation.
std::map<std::int32_t, QString> channelColorNames()
{
    return {
        {0, QCoreApplication::translate("ChannelData", "Blue")},
        {1, QCoreApplication::translate("ChannelData", "Teal")},
        {2, QCoreApplication::translate("ChannelData", "Green")},
        {3, QCoreApplication::translate("ChannelData", "Yellow")},
        {4, QCoreApplication::translate("ChannelData", "Red")},
        {5, QCoreApplication::translate("ChannelData", "Infra-Red")},
        {6, QCoreApplication::translate("ChannelData", "Purple")},
    };
}

std::int32_t channelTypeFromString(const std::wstring& text)
{
    // Linear search over the four letters: "P" gives 2, while "p" or "PP" matches nothing and
    // throws.
    for (std::size_t i = 0; i < channelTypeNames.size(); ++i) {
        if (channelTypeNames[i] == text)
            return gsl::narrow<std::int32_t>(i);
    }
    throw LibUtils::RuntimeError(L"Invalid Type string: " + text);
}

std::wstring channelTypeToString(std::int32_t type)
{
    Expects(type >= 0 && static_cast<std::size_t>(type) < channelTypeNames.size());
    return channelTypeNames[static_cast<std::size_t>(type)];
}

std::string worstQcFlag(const std::string& a, const std::string& b)
{
    // Red is tested before Yellow, so a single red flag decides: ("Yellow", "Red") gives "Red",
    // ("Green", "Yellow") gives "Yellow", and ("Green", "Blue") gives "Green".
    if (a == "Red" || b == "Red")
        return "Red";
    if (a == "Yellow" || b == "Yellow")
        return "Yellow";
    return "Green";
}

namespace Zoning {
const QString posNegThresholdTypeName = QStringLiteral("PosNegThreshold");
const QString polygonsTypeName = QStringLiteral("Polygons");
// Three vertices, (0, 0), (25000, 50000) and (50000, 25000); the first point is not repeated at
// the end.
const QPolygonF defaultPolygon{QVector<QPointF>{{0.0, 0.0}, {25000.0, 50000.0}, {50000.0, 25000.0}}};
} // namespace Zoning

namespace IO {
const QString backupSuffix = QStringLiteral(".bak");
} // namespace IO

namespace InterfaceColors {
const QString lightGrey = QStringLiteral("#E4E4E4");
const QString lighterGrey = QStringLiteral("#F4F4F4");
const QString black = QStringLiteral("#000000");
const QString white = QStringLiteral("#FFFFFF");
const QString green = QStringLiteral("#00a651");
const QString midGrey = QStringLiteral("#9B9B9B");
const QColor orange{QStringLiteral("#f78c3e")};
const QString darkGrey = QStringLiteral("#4B4F5D");
const QString red = QStringLiteral("#E52620");
const QString blue = QStringLiteral("#2B4B9B");
const QString selectorGreen = QStringLiteral("#67B32E");
const QString greyBlue = QStringLiteral("#8692a5");
const QString paleGrey = QStringLiteral("#B2B2B2");
const QColor paleGreyColor{QStringLiteral("#B2B2B2")};
} // namespace InterfaceColors

} // namespace Korvan::LibLumetQt
