#pragma once

#include <boost/property_tree/ptree.hpp>

#include <optional>
#include <string>

// The XML conventions every form of a reader experiment archive shares. Used by the readers and
// the writer of this folder only.
namespace Korvan::LibLumetQt::IO::FormTree {

using Tree = boost::property_tree::ptree;

// A document whose root element carries the two schema namespace declarations, first.
Tree newFormTree(const std::string& rootName);
// The root element of a tree made by newFormTree.
Tree& root(Tree& document, const std::string& rootName);

void putAttribute(Tree& element, const std::string& name, const std::string& value);
void putAttribute(Tree& element, const std::string& name, const std::wstring& value);
Tree& addChild(Tree& element, const std::string& name);
void putText(Tree& element, const std::string& name, const std::wstring& text);

// The declaration (version 1.0, encoding utf-8) and the root, children indented by two blanks.
std::string documentText(const Tree& document);

// %.17g: 0.1 is written 0.10000000000000001.
std::string realText(double value);
// At most three significant digits: 1234 is written 1.23e+03.
std::string zValueText(float value);

// Parses a form's text. Throws boost::property_tree::ptree_error (xml_parser_error) for text
// that is not XML.
Tree parseForm(const std::wstring& text);

// Attribute values as UTF-8 and wide texts; the required forms throw ptree_bad_path naming the
// missing node.
std::string attribute(const Tree& element, const std::string& name);
std::wstring wideAttribute(const Tree& element, const std::string& name);
std::optional<std::string> optionalAttribute(const Tree& element, const std::string& name);
std::wstring wideText(const Tree& element, const std::string& name);
std::optional<std::wstring> optionalWideText(const Tree& element, const std::string& name);

// Numbers of attributes, with '.' as the decimal point whatever the locale. The whole text must be
// the number (blanks around it allowed): "12x", "0,1" or "nan" throw std::invalid_argument, a
// whole number beyond 64 bits std::out_of_range. An unsigned number takes digits only; a real
// must be finite.
std::uint64_t unsignedNumber(const std::string& text);
double realNumber(const std::string& text);

} // namespace Korvan::LibLumetQt::IO::FormTree
