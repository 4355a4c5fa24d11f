#include "liblumetqt/io/lmx/formtree.h"

#include "libutils/textconversion.h"

#include <boost/property_tree/xml_parser.hpp>

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace Korvan::LibLumetQt::IO::FormTree {

namespace {

const std::string attributes = "<xmlattr>";

std::string printed(const char* format, double value)
{
    char buffer[64];
    const int length = std::snprintf(buffer, sizeof buffer, format, value);
    return std::string(buffer, static_cast<std::size_t>(length));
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
    return printed("%.17g", value);
}

std::string zValueText(float value)
{
    return printed("%.3g", static_cast<double>(value));
}

Tree parseForm(const std::wstring& text)
{
    std::istringstream stream(LibUtils::toUtf8(text));
    Tree document;
    boost::property_tree::read_xml(stream, document);
    return document;
}

std::string attribute(const Tree& element, const std::string& name)
{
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
    return std::stoull(text);
}

} // namespace Korvan::LibLumetQt::IO::FormTree
