#pragma once

#include <filesystem>
#include <string>
#include <vector>

// Reads written PDF files back through the poppler command-line tools (pdfinfo, pdftotext).
namespace Korvan::TestSupport {

struct PdfPageSize
{
    double width = 0.0;
    double height = 0.0;
};

struct PdfWord
{
    std::string text;
    double xMin = 0.0;
    double yMin = 0.0; // from the top of the page, as the tool measures
    double xMax = 0.0;
    double yMax = 0.0;
};

// The output of pdfinfo (all pages' sizes listed).
std::string pdfInfo(const std::filesystem::path& file);
// The value of one "Key: value" line of pdfinfo, trimmed; empty when absent.
std::string pdfInfoField(const std::filesystem::path& file, const std::string& key);
std::vector<PdfPageSize> pdfPageSizes(const std::filesystem::path& file);
// The text of one page (from 1), or of all pages with 0, in reading order.
std::string pdfText(const std::filesystem::path& file, int page = 0);
// The words of one page with their boxes.
std::vector<PdfWord> pdfWords(const std::filesystem::path& file, int page);

} // namespace Korvan::TestSupport
