#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The parsers we use recurse once per nesting level somewhere (the XML parser while it reads, the
// JSON library when a value is copied, compared, printed or visited), so a document nested deep
// enough ends the process on a stack overflow. Every document read from a file is measured here
// first, by a flat scan, and refused when it nests deeper than any of our formats needs.
namespace Korvan::LibUtils {

// Our deepest form nests a few dozen levels; the limit leaves room without approaching the stack.
inline constexpr std::size_t maxDocumentDepth = 64;

// " nests deeper than 64 levels", the reason every reader appends to its own error.
std::wstring tooDeepReason(std::size_t maxDepth = maxDocumentDepth);

// True when more than maxDepth arrays and objects are open at once. Brackets inside strings and
// inside // and /* */ comments do not count; the text need not be valid JSON (the parser judges that).
bool jsonNestsDeeperThan(std::string_view text, std::size_t maxDepth = maxDocumentDepth);

// True when more than maxDepth elements are open at once. Comments, CDATA sections, processing
// instructions, declarations and quoted attribute values are skipped; self-closing elements do
// not count. The text need not be well-formed (the parser judges that).
bool xmlNestsDeeperThan(std::string_view text, std::size_t maxDepth = maxDocumentDepth);
bool xmlNestsDeeperThan(std::wstring_view text, std::size_t maxDepth = maxDocumentDepth);

} // namespace Korvan::LibUtils
