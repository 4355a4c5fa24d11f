/*
 * Runs the poppler tools pdfinfo and pdftotext through a shell pipe and parses their text output
 * into info fields, page sizes, page text and word boxes. Every query goes through run(), which
 * discards stderr and throws when the tool cannot start or exits non-zero; quoted() makes the path
 * one shell word and pageRange() limits a query to one page.
 */
#include "support/pdftools.h"

#include "libutils/numbertext.h"

#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace Korvan::TestSupport {

namespace {

// Wraps the path in single quotes and turns each embedded quote into '\'' (close, escaped quote,
// reopen), so a'b becomes 'a'\''b'.
std::string quoted(const std::filesystem::path& file)
{
    std::string text = "'";
    for (char c : file.string()) {
        if (c == '\'')
            text += "'\\''";
        else
            text += c;
    }
    return text + "'";
}

std::string run(const std::string& command)
{
    // Stderr goes to /dev/null, so only the tool's stdout is captured.
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    // Any non-zero status from pclose, including a failed wait, throws after the output was read.
    if (::pclose(pipe) != 0)
        throw std::runtime_error("failed: " + command);
    return output;
}

std::string pageRange(int page)
{
    // Page 3 gives " -f 3 -l 3"; 0 or a negative page adds no flags, so the tool covers every
    // page.
    return page > 0 ? " -f " + std::to_string(page) + " -l " + std::to_string(page) : std::string();
}

} // namespace

std::string pdfInfo(const std::filesystem::path& file)
{
    return run("pdfinfo " + quoted(file));
}

std::string pdfInfoField(const std::filesystem::path& file, const std::string& key)
{
    std::istringstream lines(pdfInfo(file));
    for (std::string line; std::getline(lines, line);) {
        // A prefix test that includes the colon, so key "Page" does not match a line "Pages: 2".
        if (line.rfind(key + ":", 0) == 0) {
            // Spaces after the colon are skipped; a line with only the key gives an empty value.
            const std::size_t start = line.find_first_not_of(' ', key.size() + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    return {};
}

std::vector<PdfPageSize> pdfPageSizes(const std::filesystem::path& file)
{
    // Lines "Page    2 size: 842 x 595 pts (A4)".
    std::istringstream lines(run("pdfinfo -f 1 -l 100000 " + quoted(file)));
    std::vector<PdfPageSize> sizes;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(" size: ");
        if (line.rfind("Page ", 0) != 0 || at == std::string::npos)
            continue;
        // Seven is the length of " size: "; the three reads take "842", "x" and "595", and lines
        // that fail to parse are left out.
        std::istringstream numbers(line.substr(at + 7));
        PdfPageSize size;
        std::string times;
        if (numbers >> size.width >> times >> size.height)
            sizes.push_back(size);
    }
    return sizes;
}

std::string pdfText(const std::filesystem::path& file, int page)
{
    return run("pdftotext -layout" + pageRange(page) + " " + quoted(file) + " -");
}

std::vector<PdfWord> pdfWords(const std::filesystem::path& file, int page)
{
    // Lines '<word xMin="72.0" yMin="80.1" xMax="90.2" yMax="91.3">text</word>'.
    std::istringstream lines(run("pdftotext -bbox" + pageRange(page) + " " + quoted(file) + " -"));
    // A missing attribute reads as 0.0, while a present value that parseReal rejects throws.
    const auto attribute = [](const std::string& line, const std::string& name) {
        const std::size_t at = line.find(name + "=\"");
        if (at == std::string::npos)
            return 0.0;
        // The two extra characters skip the equals sign and the opening quote.
        const std::size_t start = at + name.size() + 2;
        const std::size_t end = line.find('"', start);
        const auto value = Korvan::LibUtils::parseReal(std::string_view(line).substr(start, end - start));
        if (!value)
            throw std::runtime_error("pdftotext wrote a coordinate that is no number: " + line);
        return *value;
    };
    std::vector<PdfWord> words;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t open = line.find("<word ");
        const std::size_t textStart = line.find('>', open);
        const std::size_t textEnd = line.find("</word>");
        // Lines without a whole word element, such as page and document tags, are skipped.
        if (open == std::string::npos || textStart == std::string::npos || textEnd == std::string::npos)
            continue;
        // The text between '>' and "</word>" is kept as the tool prints it, without decoding
        // entities.
        words.push_back({line.substr(textStart + 1, textEnd - textStart - 1), attribute(line, "xMin"),
                         attribute(line, "yMin"), attribute(line, "xMax"), attribute(line, "yMax")});
    }
    return words;
}

} // namespace Korvan::TestSupport
