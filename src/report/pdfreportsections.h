#pragma once

#include <functional>
#include <string>

namespace Korvan::LibPdfGenerator {
class PdfDocument;
}

namespace Korvan::Tarnwell {

// The body of the report. The report calls each writer once, in the order declared here, at the
// document's cursor; a writer that cannot go on throws (a LibUtils::RuntimeError carries its
// user-facing text, which the report passes on unchanged).
class PdfReportSections
{
public:
    virtual ~PdfReportSections();

    virtual void writeTraceabilitySection(LibPdfGenerator::PdfDocument& document, const std::wstring& userFullName) = 0;
    virtual void writeSetupSection(LibPdfGenerator::PdfDocument& document) = 0;
    virtual void writeReadingProgramSection(LibPdfGenerator::PdfDocument& document) = 0;
    virtual void writeThermocyclingSection(LibPdfGenerator::PdfDocument& document) = 0;
    virtual void writeChipLayoutSection(LibPdfGenerator::PdfDocument& document) = 0;
    virtual void writePostProcessingSetupSection(LibPdfGenerator::PdfDocument& document) = 0;
    // The three table sections below start on an A4 landscape page (see onLandscapePages).
    virtual void writeQualityIndicatorsSection(LibPdfGenerator::PdfDocument& document) = 0;
    virtual void writeResultTableSection(LibPdfGenerator::PdfDocument& document) = 0;
    // Called only when a post-processing analysis is applied.
    virtual void writePostProcessingResultSection(LibPdfGenerator::PdfDocument& document) = 0;
    // Called on a new portrait page, when the user asked for them.
    virtual void writeChamberReports(LibPdfGenerator::PdfDocument& document) = 0;
    virtual void writeAuditTrailSection(LibPdfGenerator::PdfDocument& document) = 0;
};

// "\n" and the title, 12 pt bold black in a family that draws it (Arial preferred), then a small gap.
void addSectionTitle(LibPdfGenerator::PdfDocument& document, const std::wstring& title);

// Writes a wide section: new pages become A4 landscape, a page is started, the body runs, and
// pages started afterwards are A4 portrait again (no page is started then).
void onLandscapePages(LibPdfGenerator::PdfDocument& document, const std::function<void()>& body);

} // namespace Korvan::Tarnwell
