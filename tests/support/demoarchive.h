#pragma once

#include <filesystem>

namespace Korvan::TestSupport {

// Writes the demo run archive (".zavdata") for trying the application by hand: two chips of eight
// analysed chambers over four channels, each chamber pictured droplet by droplet in every channel,
// a dilution series with clear positive and negative clusters and some rain, two negative
// controls, a pooled pair and an assay naming the targets. With `withRecords` the archive carries
// an empty audit trail, as a reader of the regulated edition writes it; only that edition opens
// such an archive, and only such an archive.
// The content depends on nothing but the flag: every call writes the same archive.
void writeDemoArchive(const std::filesystem::path& path, bool withRecords = false);

} // namespace Korvan::TestSupport
