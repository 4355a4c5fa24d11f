#pragma once

#include <charconv>
#include <fstream>
#include <string>

namespace Korvan::Bench {

// Kilobytes of a field of /proc/self/status ("VmHWM", "VmRSS"); writing "5" to
// /proc/self/clear_refs resets VmHWM to the resident size.
inline double statusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            const auto start = line.find_first_not_of(" \t", field.size() + 1);
            double kilobytes = 0.0;
            if (start != std::string::npos)
                std::from_chars(line.data() + start, line.data() + line.size(), kilobytes);
            return kilobytes;
        }
    }
    return 0.0;
}

} // namespace Korvan::Bench
