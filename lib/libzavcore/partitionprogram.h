#pragma once

#include "libzavcore/error.h"

#include <boost/property_tree/ptree.hpp>

#include <string>

namespace Korvan::LibZavCore {

// A partition or release program: the whole XML document, kept uninterpreted.
struct PartitionProgram
{
    boost::property_tree::ptree tree;
    bool operator==(const PartitionProgram& other) const { return tree == other.tree; }
};

// Replaces the program's document by the one in the text; on failure the program is unchanged.
Result<void> readPartitionProgram(PartitionProgram& program, const std::string& xml);
Result<std::string> writePartitionProgram(const PartitionProgram& program);

} // namespace Korvan::LibZavCore
