#pragma once

#include "liblumetqt/model/protocolelement.h"
#include "liblumetqt/model/protocolkey.h"
#include "libutils/expected.h"
#include "libzavcore/partitionprogram.h"
#include "libzavcore/protocol.h"
#include "libzavcore/thermalsteplist.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// Texts that show instrument programs and protocols to the user, and the program texts of the
// experiment file with the instrument library's errors turned into wide texts. The texts are
// translated in the context "ProtocolUtils". Every function that takes a program element throws
// std::bad_variant_access for a valueless one.
namespace Korvan::LibLumetQt::ProtocolUtils {

using ProtocolEntry = std::pair<const Data::ProtocolKey, std::unique_ptr<LibZavCore::Protocol>>;

// A copy of the program for display, loops to any depth.
ThermocyclingProgram convertProgram(const LibZavCore::ThermalStepList& program);

// The user's language, or English whatever catalogues are installed: the documents that are
// always written in English (the PDF report) ask for the latter.
enum class Wording
{
    translated,
    english,
};

// "95°C for 30sec, 2.5°C/sec".
QString formatProtocolStep(const ProtocolStep& step, Wording wording = Wording::translated);
// A step's text, or the texts of a loop's steps one per line. A loop nested in a loop has no
// text of its own: it is logged as an error and skipped.
QString formatProtocol(const ProtocolElement& element, Wording wording = Wording::translated);
// "x" and the repeat count of a loop; empty for a step.
std::wstring loopText(const ProtocolElement& element);
// The protocol's tag when it has one (even an empty one), else "PROTO" and the key.
std::wstring protocolTag(const ProtocolEntry& entry);
// "Low", "High" or "Unknown".
QString altitudeProfileText(std::int32_t altitudeProfile, Wording wording = Wording::translated);

std::unique_ptr<LibZavCore::ThermalStepList> makeEmptyThermocyclingProgram();
std::unique_ptr<LibZavCore::ThermalStepList> makeThermocyclingProgram(std::vector<LibZavCore::ProtocolElement> elements,
                                                                      std::int32_t repeatCount);
std::unique_ptr<LibZavCore::PartitionProgram> makeEmptyPartitionProgram();
std::unique_ptr<LibZavCore::PartitionProgram> makePartitionProgram(boost::property_tree::ptree tree);

// The instrument library's XML texts of the programs; a failure is the library's error text
// ("LibZavCore error: {code: ..., message: ..., context: ...}"). Nothing is thrown.
LibUtils::Expected<std::string, std::wstring> writeThermocyclingProgram(const LibZavCore::ThermalStepList& program);
LibUtils::Expected<void, std::wstring> readThermocyclingProgram(LibZavCore::ThermalStepList& program, const std::string& xml);
LibUtils::Expected<std::string, std::wstring> writePartitionProgram(const LibZavCore::PartitionProgram& program);
LibUtils::Expected<void, std::wstring> readPartitionProgram(LibZavCore::PartitionProgram& program, const std::string& xml);

} // namespace Korvan::LibLumetQt::ProtocolUtils
