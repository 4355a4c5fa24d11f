/*
 * Converts between the text of a partition or release program and the property tree that
 * PartitionProgram holds, without interpreting any element. Reading rejects over-deep nesting
 * before parsing and turns each exception into an XmlInvalid error. Writing refuses an empty tree.
 */
#include "libzavcore/partitionprogram.h"

#include "libzavcore/textutils.h"

#include "libutils/nestingdepth.h"

#include <boost/property_tree/xml_parser.hpp>

#include <sstream>

namespace Korvan::LibZavCore {

Result<void> readPartitionProgram(PartitionProgram& program, const std::string& xml)
{
    // The parser recurses once per element: a document nested too deep never reaches it.
    if (LibUtils::xmlNestsDeeperThan(xml))
        return makeError(ErrorCodes::XmlInvalid, L"Invalid XML format: the document" + LibUtils::tooDeepReason());
    try {
        boost::property_tree::ptree tree;
        std::istringstream stream(xml);
        boost::property_tree::read_xml(stream, tree, boost::property_tree::xml_parser::trim_whitespace);
        // The tree is moved in only after a successful parse, so a failing read leaves the
        // program's previous document in place.
        program.tree = std::move(tree);
        return {};
    } catch (const boost::property_tree::xml_parser_error& e) {
        return makeError(ErrorCodes::XmlInvalid, L"Invalid XML format: " + Text::decodeLenient(e.message()));
    } catch (const std::exception& e) {
        return makeError(ErrorCodes::XmlInvalid, L"Invalid XML format: " + Text::decodeLenient(e.what()));
    }
}

Result<std::string> writePartitionProgram(const PartitionProgram& program)
{
    // An empty tree counts as no program and is reported as ProgramEmpty rather than written.
    if (program.tree.empty())
        return makeError(ErrorCodes::ProgramEmpty, L"Partition or release program is empty");
    try {
        std::ostringstream out;
        // An indent character ' ' with a count of 0 writes no indentation, and the declaration
        // names UTF-8.
        boost::property_tree::write_xml(out, program.tree, boost::property_tree::xml_writer_make_settings<std::string>(' ', 0, "utf-8"));
        return out.str();
    } catch (const boost::property_tree::xml_parser_error& e) {
        return makeError(ErrorCodes::XmlInvalid, L"Invalid XML format: " + Text::decodeLenient(e.message()));
    } catch (const std::exception& e) {
        return makeError(ErrorCodes::XmlInvalid, L"Invalid XML format: " + Text::decodeLenient(e.what()));
    }
}

} // namespace Korvan::LibZavCore
