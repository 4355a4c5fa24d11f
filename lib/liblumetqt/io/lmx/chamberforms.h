#pragma once

#include "liblumetqt/model/chamberchanneldata.h"
#include "liblumetqt/model/chamberquality.h"

#include <cstdint>
#include <map>
#include <string>

// Readers of a chamber's forms in a reader experiment archive (.lmx); they take the entry's text
// decoded from UTF-8.
namespace Korvan::LibLumetQt::IO {

// ChamberForm.xml: the sample set-up per channel id. Throws LibUtils::RuntimeError "Unable to
// retrieve chamber data for: " and the fault for a missing element or attribute, text that is no
// XML or a number that names no channel, "Invalid Type string: " for a sample type other than
// "U", "N", "P" and "S"; a number that does not convert throws the standard conversion's error.
// The reference concentration is read for standard samples ("S") only.
std::map<std::uint64_t, Data::ChamberChannelData> readChamberFormChannels(const std::wstring& text);

// AnalysisResults.xml: the general quality flag and every indicator. Throws the XML library's
// error for anything missing.
Data::ChamberQuality readDisplayResults(const std::wstring& text);

} // namespace Korvan::LibLumetQt::IO
