#include "support/pdftools.h"

#include <cstdio>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace Korvan::TestSupport {

namespace {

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
    FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        throw std::runtime_error("cannot run " + command);
    std::string output;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        output.append(buffer, n);
    if (::pclose(pipe) != 0)
        throw std::runtime_error("failed: " + command);
    return output;
}

std::string pageRange(int page)
{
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
        if (line.rfind(key + ":", 0) == 0) {
            const std::size_t start = line.find_first_not_of(' ', key.size() + 1);
            return start == std::string::npos ? std::string() : line.substr(start);
        }
    }
    return {};
}

std::vector<PdfPageSize> pdfPageSizes(const std::filesystem::path& file)
{
    const std::string info = run("pdfinfo -f 1 -l 100000 " + quoted(file));
    static const std::regex sizeLine(R"(Page +\d+ size: +([0-9.]+) x ([0-9.]+) pts)");
    std::vector<PdfPageSize> sizes;
    for (std::sregex_iterator it(info.begin(), info.end(), sizeLine), end; it != end; ++it)
        sizes.push_back({std::stod((*it)[1]), std::stod((*it)[2])});
    return sizes;
}

std::string pdfText(const std::filesystem::path& file, int page)
{
    return run("pdftotext -layout" + pageRange(page) + " " + quoted(file) + " -");
}

std::vector<PdfWord> pdfWords(const std::filesystem::path& file, int page)
{
    const std::string html = run("pdftotext -bbox" + pageRange(page) + " " + quoted(file) + " -");
    static const std::regex wordTag(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<PdfWord> words;
    for (std::sregex_iterator it(html.begin(), html.end(), wordTag), end; it != end; ++it)
        words.push_back({(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return words;
}

} // namespace Korvan::TestSupport
