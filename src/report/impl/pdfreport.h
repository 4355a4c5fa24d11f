/*
 * Declares the report writer: it keeps a reference to the data set, which must outlive it, takes
 * ownership of its sections and holds its own copy of the settings. generate is the one public
 * entry, writing to the given path; the page header, footer and body writers are private.
 */
#pragma once

#include "report/pdfreportsections.h"
#include "report/pdfreportsettings.h"

#include <memory>
#include <string>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::LibPdfGenerator {
class PdfDocument;
}

namespace Korvan::Tarnwell::Impl {

class PdfReport
{
public:
    PdfReport(const LibLumetQt::Data::ExperimentDataSet& dataSet, std::unique_ptr<PdfReportSections> sections,
              PdfReportSettings settings, const std::wstring& softwareName);

    void generate(const std::wstring& path);

private:
    void writeReport(const std::wstring& path, const std::wstring& userFullName);
    void addPageHeader(LibPdfGenerator::PdfDocument& document);
    void addPageFooter(LibPdfGenerator::PdfDocument& document, const std::wstring& userName);
    void writeBody(LibPdfGenerator::PdfDocument& document, const std::wstring& userFullName);

    const LibLumetQt::Data::ExperimentDataSet& m_dataSet;
    std::unique_ptr<PdfReportSections> m_sections;
    PdfReportSettings m_settings;
    std::wstring m_title;
    double m_margin = 72.0;
};

} // namespace Korvan::Tarnwell::Impl
