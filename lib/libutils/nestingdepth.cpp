/*
 * Measures how deeply JSON arrays and objects, or XML elements, nest. It uses one forward pass and
 * a single counter, so no recursion is needed however deep the input is. startsAt and skipPast are
 * shared by both scans: startsAt matches an ASCII literal at a position by widening each byte to
 * the text's character type, and skipPast jumps to just past a terminator. xmlDeeper serves both
 * the narrow and the wide XML entry points, while the JSON scan reads narrow text only. Each scan
 * returns true as soon as the count passes the limit, without reading the rest.
 */
#include "libutils/nestingdepth.h"

namespace Korvan::LibUtils {

namespace {

template <typename Char>
bool startsAt(std::basic_string_view<Char> text, std::size_t at, std::string_view literal)
{
    // Callers pass at no greater than text.size(), so the subtraction cannot wrap. Checking the
    // remaining length first keeps the loop below inside the text.
    if (text.size() - at < literal.size())
        return false;
    for (std::size_t k = 0; k < literal.size(); ++k) {
        if (text[at + k] != static_cast<Char>(literal[k]))
            return false;
    }
    return true;
}

// The position just past the next `end` at or after `from`, or the end of the text.
template <typename Char>
std::size_t skipPast(std::basic_string_view<Char> text, std::size_t from, std::string_view end)
{
    for (std::size_t i = from; i < text.size(); ++i) {
        if (startsAt(text, i, end))
            return i + end.size();
    }
    // An unterminated comment or section swallows the rest of the text, which ends the scan.
    return text.size();
}

template <typename Char>
bool xmlDeeper(std::basic_string_view<Char> text, std::size_t maxDepth)
{
    std::size_t depth = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        if (text[i] != static_cast<Char>('<')) {
            ++i;
        } else if (startsAt(text, i, "<!--")) {
            // The offsets 4, 9 and 2 are the lengths of the openers, so the terminator search
            // starts after them; "<!-->" is therefore not taken as closed by its own dashes.
            i = skipPast(text, i + 4, "-->");
        } else if (startsAt(text, i, "<![CDATA[")) {
            i = skipPast(text, i + 9, "]]>");
        } else if (startsAt(text, i, "<?")) {
            i = skipPast(text, i + 2, "?>");
        } else if (startsAt(text, i, "</")) {
            i = skipPast(text, i + 2, ">");
            // A stray end tag at depth zero is ignored rather than driving the count below zero,
            // so in "</a><b>" the b element still counts at depth 1.
            if (depth > 0)
                --depth;
        } else {
            // A start tag, or a declaration such as DOCTYPE whose internal subset may hold '>'
            // inside brackets; quoted values may hold '>' too.
            const bool declaration = startsAt(text, i, "<!");
            std::size_t j = i + 1;
            Char quote = 0;
            int brackets = 0;
            for (; j < n; ++j) {
                const Char c = text[j];
                if (quote != 0) {
                    if (c == quote)
                        quote = 0;
                } else if (c == static_cast<Char>('"') || c == static_cast<Char>('\'')) {
                    quote = c;
                } else if (declaration && c == static_cast<Char>('[')) {
                    ++brackets;
                } else if (declaration && c == static_cast<Char>(']')) {
                    --brackets;
                } else if (c == static_cast<Char>('>') && brackets <= 0) {
                    break;
                }
            }
            // A tag never closed by '>' ends the scan as not too deep; the parser is left to
            // report the malformed text.
            if (j >= n)
                return false;
            // For "<br/>", j sits on '>' and j - 1 on '/', so the element opens and closes at once
            // and adds nothing; "<a><b/></a>" peaks at depth 1.
            const bool selfClosing = text[j - 1] == static_cast<Char>('/');
            if (!declaration && !selfClosing && ++depth > maxDepth)
                return true;
            i = j + 1;
        }
    }
    return false;
}

} // namespace

std::wstring tooDeepReason(std::size_t maxDepth)
{
    return L" nests deeper than " + std::to_wstring(maxDepth) + L" levels";
}

bool jsonNestsDeeperThan(std::string_view text, std::size_t maxDepth)
{
    std::size_t depth = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"') {
            // A backslash skips the next character, so an escaped quote does not end the string.
            // An unterminated string runs to the end of the text.
            for (++i; i < n && text[i] != '"'; ++i) {
                if (text[i] == '\\')
                    ++i;
            }
        } else if (c == '/' && i + 1 < n && text[i + 1] == '/') {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            i = skipPast(text, i + 2, "*/") - 1;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // As with XML, surplus closers at depth zero are ignored.
            --depth;
        }
    }
    return false;
}

bool xmlNestsDeeperThan(std::string_view text, std::size_t maxDepth)
{
    return xmlDeeper(text, maxDepth);
}

bool xmlNestsDeeperThan(std::wstring_view text, std::size_t maxDepth)
{
    return xmlDeeper(text, maxDepth);
}

} // namespace Korvan::LibUtils
