#pragma once

#include "libelectronicrecords/error.h"
#include "libelectronicrecords/regulatorydata.h"

#include <string>

namespace Korvan::LibElectronicRecords {

// The "RegulatoryData.json" text: compact JSON, keys in byte order, non-ASCII text unescaped.
// Throws std::range_error when a text cannot be converted to UTF-8.
std::wstring serializeRegulatoryData(const RegulatoryData& data);

// The whole record or an error, never a part: RegulatoryDataParseError (empty message) when the
// text is not one JSON value; Unknown with a text naming the field when a field is missing or of
// the wrong kind. Never throws.
Result<RegulatoryData> parseRegulatoryData(const std::wstring& text);

} // namespace Korvan::LibElectronicRecords
