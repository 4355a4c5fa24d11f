/*
 * Names the files, extensions and JSON keys that the readers of a run archive look up. The wide
 * strings are storage paths, and the narrow ones are keys of parsed JSON documents.
 */
#pragma once

// File names, extensions and keys of the run archive.
namespace Korvan::LibZavCore::Constants {

inline constexpr const wchar_t* compensationExtension = L".lmm";
inline constexpr const wchar_t* analysisSettingsExtension = L".lma";
inline constexpr const wchar_t* plotSettingsExtension = L".lmp";
// This has the same name as programDetailsFile, so only the folder it is joined to tells the two
// apart.
inline constexpr const wchar_t* assayDetailsFile = L"details.json";
inline constexpr const char* channelDataKey = "channel_data";
inline constexpr const char* colorKey = "color";
inline constexpr const char* fileNameKey = "file_name";
inline constexpr const char* tagKey = "tag";

inline constexpr const wchar_t* programDetailsFile = L"details.json";
inline constexpr const char* partitionTypeKey = "partition_type";
inline constexpr const char* chipTypeKey = "chip_type";
inline constexpr const char* protocolMixTypeKey = "protocol_mix_type";
inline constexpr const char* protocolNameKey = "protocol_name";
inline constexpr const char* protocolTagKey = "protocol_tag";
// This is matched by extension, not by full name, and readDetectionSettings accepts exactly one
// such entry per folder.
inline constexpr const wchar_t* detectionExtension = L".zavdetection";
inline constexpr const wchar_t* partitionFile = L"Partition.xml";
inline constexpr const wchar_t* releaseFile = L"Release.xml";
inline constexpr const wchar_t* scanningFile = L"Scanning.xml";
inline constexpr const wchar_t* thermocyclingFile = L"Thermocycling.xml";

} // namespace Korvan::LibZavCore::Constants
