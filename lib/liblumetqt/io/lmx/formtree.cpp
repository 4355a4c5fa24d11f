/*
 * Wraps Boost property_tree for the archive's XML forms: building documents, writing them as
 * indented UTF-8 text, parsing wide text, and reading attributes, element texts and numbers.
 * Attributes live under the "<xmlattr>" child that the Boost XML reader and writer use, so
 * attribute lookups are paths through that node. Required lookups throw the library's bad-path
 * error when a node is absent.
 */
#include "liblumetqt/io/lmx/formtree.h"

#include "libutils/numbertext.h"
#include "libutils/textconversion.h"

#include <boost/property_tree/xml_parser.hpp>

#include <charconv>
#include <sstream>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <system_error>

namespace Korvan::LibLumetQt::IO::FormTree {

namespace {

const std::string attributes = "<xmlattr>";

// Strips the six ASCII blank characters from both ends; an all-blank text becomes empty.
std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

Tree newFormTree(const std::string& rootName)
{
    Tree document;
    Tree& rootElement = document.add_child(rootName, Tree());
    putAttribute(rootElement, "xmlns:xsd", std::string("http://www.w3.org/2001/XMLSchema"));
    putAttribute(rootElement, "xmlns:xsi", std::string("http://www.w3.org/2001/XMLSchema-instance"));
    return document;
}

Tree& root(Tree& document, const std::string& rootName)
{
    return document.get_child(rootName);
}

void putAttribute(Tree& element, const std::string& name, const std::string& value)
{
    // The attribute node is created on first use at the front of the element, ahead of any child
    // elements.
    Tree* attributeList = element.get_child_optional(attributes).get_ptr();
    if (attributeList == nullptr)
        attributeList = &element.push_front({attributes, Tree()})->second;
    attributeList->push_back({name, Tree(value)});
}

void putAttribute(Tree& element, const std::string& name, const std::wstring& value)
{
    putAttribute(element, name, LibUtils::toUtf8(value));
}

Tree& addChild(Tree& element, const std::string& name)
{
    // push_back always adds a new element, so repeated names give sibling elements rather than
    // replacing one.
    return element.push_back({name, Tree()})->second;
}

void putText(Tree& element, const std::string& name, const std::wstring& text)
{
    addChild(element, name).put_value(LibUtils::toUtf8(text));
}

std::string documentText(const Tree& document)
{
    std::ostringstream stream;
    boost::property_tree::write_xml(stream, document,
                                    boost::property_tree::xml_writer_make_settings<std::string>(' ', 2, "utf-8"));
    return stream.str();
}

std::string realText(double value)
{
    return LibUtils::generalText(value, 17);
}

std::string zValueText(float value)
{
    return LibUtils::generalText(static_cast<double>(value), 3);
}

Tree parseForm(const std::wstring& text)
{
    // The wide text is converted to UTF-8 before parsing. Malformed XML throws the library's
    // parser error, a ptree_error, which the form readers rewrap. Comments are kept as
    // "<xmlcomment>" nodes, which is why readers skip that name.
    std::istringstream stream(LibUtils::toUtf8(text));
    Tree document;
    boost::property_tree::read_xml(stream, document);
    return document;
}

std::string attribute(const Tree& element, const std::string& name)
{
    // Throws the library's bad-path error when the attribute or the whole attribute node is
    // absent.
    return element.get_child(attributes + "." + name).data();
}

std::wstring wideAttribute(const Tree& element, const std::string& name)
{
    return LibUtils::fromUtf8(attribute(element, name));
}

std::optional<std::string> optionalAttribute(const Tree& element, const std::string& name)
{
    const auto value = element.get_child_optional(attributes + "." + name);
    if (!value)
        return std::nullopt;
    return value->data();
}

std::wstring wideText(const Tree& element, const std::string& name)
{
    return LibUtils::fromUtf8(element.get_child(name).data());
}

std::optional<std::wstring> optionalWideText(const Tree& element, const std::string& name)
{
    const auto child = element.get_child_optional(name);
    if (!child)
        return std::nullopt;
    return LibUtils::fromUtf8(child->data());
}

std::uint64_t unsignedNumber(const std::string& text)
{
    // Surrounding blanks are allowed, signs are not: " 42 " gives 42, while "+1", "-1", "4x" and
    // "" throw invalid_argument, and 18446744073709551616 throws out_of_range.
    const std::string_view digits = trimmed(text);
    std::uint64_t value = 0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range)
        throw std::out_of_range("\"" + text + "\" is beyond the whole numbers of 64 bits");
    if (digits.empty() || error != std::errc() || stop != digits.data() + digits.size())
        throw std::invalid_argument("\"" + text + "\" is not a whole number");
    return value;
}

double realNumber(const std::string& text)
{
    const auto value = LibUtils::parseReal(text);
    // Infinity and NaN are refused, as is text parseReal cannot read.
    if (!value || !std::isfinite(*value))
        throw std::invalid_argument("\"" + text + "\" is not a finite number");
    return *value;
}

} // namespace Korvan::LibLumetQt::IO::FormTree
