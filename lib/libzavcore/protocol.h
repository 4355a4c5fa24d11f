#pragma once

#include "libzavcore/chiptype.h"
#include "libzavcore/detectionconfiguration.h"
#include "libzavcore/partitionprogram.h"
#include "libzavcore/scanningprogram.h"
#include "libzavcore/thermalsteplist.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace Korvan::LibZavCore {

enum class PartitionType : std::int32_t { LowAltitudes = 0, Over500mAltitudes = 1, AdditionCycles = 2 };

// "Over500mAltitudes" and "AdditionCycles" name their values; every other text is LowAltitudes.
PartitionType partitionTypeFromText(const std::string& text);
std::wstring partitionTypeToText(PartitionType type);

struct NamedDetectionConfiguration
{
    std::wstring name; // the settings file's name without folder and extension
    DetectionConfiguration configuration;
    bool operator==(const NamedDetectionConfiguration&) const = default;
};

// How the instrument processed a chip, as one program folder of a run archive describes it.
class Protocol
{
public:
    static std::unique_ptr<Protocol> create();
    static std::unique_ptr<Protocol> create(Protocol&& protocol);
    std::unique_ptr<Protocol> clone() const;

    // Copies for the application layer.
    std::optional<ThermalStepList> thermocyclingProgram() const { return m_thermocycling; }
    std::optional<PartitionProgram> partitionProgram() const { return m_partition; }
    std::optional<PartitionProgram> releaseProgram() const { return m_release; }
    PartitionType altitudeProfile() const;
    std::wstring name() const { return m_name.value_or(std::wstring()); }
    std::optional<std::wstring> mixType() const { return m_mixType; }
    std::optional<std::wstring> tag() const { return m_tag; }

    const std::optional<ScanningProgram>& scanningProgram() const { return m_scanning; }
    const std::optional<NamedDetectionConfiguration>& detectionConfiguration() const { return m_detection; }
    PartitionType partitionType() const { return m_partitionType; }
    const std::optional<std::wstring>& optionalName() const { return m_name; }
    const std::optional<IO::ChipType>& chipType() const { return m_chipType; }

    // Each program setter replaces the program whole; an absent one removes it.
    void setPartitionProgram(std::optional<PartitionProgram> program) { m_partition = std::move(program); }
    void setThermocyclingProgram(std::optional<ThermalStepList> program) { m_thermocycling = std::move(program); }
    void setScanningProgram(ScanningProgram program) { m_scanning = std::move(program); }
    void setReleaseProgram(std::optional<PartitionProgram> program) { m_release = std::move(program); }
    void setDetectionConfiguration(NamedDetectionConfiguration configuration) { m_detection = std::move(configuration); }
    // Keeps the current type when the value is none of the three.
    void setPartitionType(PartitionType type);
    // 0, 1 or 2 (the partition types); any other value keeps the stored profile.
    void setAltitudeProfile(std::int32_t profile) { setPartitionType(static_cast<PartitionType>(profile)); }
    void setName(std::wstring name) { m_name = std::move(name); }
    void setOptionalName(std::optional<std::wstring> name) { m_name = std::move(name); }
    void setChipType(std::optional<IO::ChipType> chipType) { m_chipType = chipType; }
    void setMixType(std::optional<std::wstring> mixType) { m_mixType = std::move(mixType); }
    void setTag(std::optional<std::wstring> tag) { m_tag = std::move(tag); }

    bool operator==(const Protocol&) const = default;

private:
    std::optional<PartitionProgram> m_partition;
    std::optional<ThermalStepList> m_thermocycling;
    std::optional<ScanningProgram> m_scanning;
    std::optional<PartitionProgram> m_release;
    std::optional<NamedDetectionConfiguration> m_detection;
    PartitionType m_partitionType = PartitionType::LowAltitudes;
    std::optional<std::wstring> m_name;
    std::optional<IO::ChipType> m_chipType;
    std::optional<std::wstring> m_mixType;
    std::optional<std::wstring> m_tag;
};

} // namespace Korvan::LibZavCore
