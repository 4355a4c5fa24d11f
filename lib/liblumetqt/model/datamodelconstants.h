#pragma once

// Fixed tables shared by the data model, its files, its item models and the pages. They are built
// during static initialisation, never change and need no lock. Tables keyed by channel id are read
// with map::at, so an id a table lacks throws std::out_of_range.

#include <QColor>
#include <QPolygonF>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Korvan::LibLumetQt {

// Channel ids are 0 Blue, 1 Teal, 2 Green, 3 Yellow, 4 Red, 5 Infra-Red, 6 Purple.
inline constexpr std::size_t channelIdCount = 7;
constexpr bool isValidChannelId(std::size_t channel) { return channel < channelIdCount; }

// Colour names of the channel ids in the current language (translation context "ChannelData").
std::map<std::int32_t, QString> channelColorNames();

// Sample type letters of a chamber's channel; the stored type is an index into this list.
extern const std::vector<std::wstring> channelTypeNames;
extern const std::map<std::int32_t, QString> chamberValidityNames;
// "#AARRGGBB" per channel id 0 to 6.
extern const std::map<std::size_t, QString> channelColorCodes;
// The reader experiment's six channels (0 to 5) and their colour identifiers.
extern const std::map<std::size_t, std::wstring> channelColorIds;
extern const std::map<std::size_t, std::wstring> defaultFluorophores;
// A new post-processing target takes entry (targets already configured) modulo the list's size.
extern const std::vector<QString> defaultTargetColors;
// From best to worst.
extern const std::vector<std::string> qualityFlagNames;
// The colour of threshold zones 0 to 7 of the blue, green and red channels (bit 0 blue, bit 1
// green, bit 2 red).
extern const std::vector<QColor> zoneColors;

// Index of the letter in channelTypeNames; throws Korvan::LibUtils::RuntimeError
// "Invalid Type string: <text>" for any other text (case matters).
std::int32_t channelTypeFromString(const std::wstring& text);
// The letter of a sample type index; the index must be 0 to 3 (contract).
std::wstring channelTypeToString(std::int32_t type);
// "Red" beats "Yellow" beats "Green"; any other text, the empty one included, counts as green.
std::string worstQcFlag(const std::string& a, const std::string& b);

namespace Zoning {
// Names of the two zoning kinds where zonings are stored.
extern const QString posNegThresholdTypeName;
extern const QString polygonsTypeName;
// The triangle a zone without polygon gives to chambers that join a polygon zoning.
extern const QPolygonF defaultPolygon;
} // namespace Zoning

namespace IO {
// Suffix of the temporary file the save sequence writes into.
extern const QString backupSuffix;
} // namespace IO

// Colours of the user interface, as style-sheet texts unless the name says otherwise.
namespace InterfaceColors {
extern const QString lightGrey;       // backgrounds, borders, hover and selection states
extern const QString lighterGrey;     // style sheets of pages, plots and tables
extern const QString black;           // text and borders
extern const QString white;           // backgrounds of pop-ups, pages and plots
extern const QString green;           // main window, menus, home page, pop-up buttons
extern const QString midGrey;         // menus, pop-up buttons, report table headers
extern const QColor orange;           // dot plots, chamber image view, zoning editor
extern const QString darkGrey;        // population and zone models, polygons page
extern const QString red;             // signature page, zone selector, archive import
extern const QString blue;            // zone selector, archive import
extern const QString selectorGreen;   // zone selector, archive import
extern const QString greyBlue;        // heat-map settings, login pop-up
extern const QString paleGrey;        // compensation dot plot
extern const QColor paleGreyColor;    // zone model
} // namespace InterfaceColors

} // namespace Korvan::LibLumetQt
