#pragma once

#include "report/pdfreportsettings.h"

#include "libutils/privateimplementation.h"

#include <memory>
#include <string>

namespace Korvan::LibLumetQt::Data {
class ExperimentDataSet;
}

namespace Korvan::Tarnwell {

class PdfReportSections;

namespace Impl {
class PdfReport;
}

// The analysis report of the loaded experiment as one PDF file: A4 pages with 72-point margins,
// the title in the header band, the footer lines (user, generation time, experiment name, page
// numbers) on every page, and the sections' body in a fixed order. Made for one report; runs on
// one thread (the report task) and reads the data set without its lock.
class PdfReport : private LibUtils::PrivateImplementation<Impl::PdfReport>
{
public:
    // The software name goes into the title "<software name> experiment report".
    PdfReport(const LibLumetQt::Data::ExperimentDataSet& dataSet, std::unique_ptr<PdfReportSections> sections,
              PdfReportSettings settings, const std::wstring& softwareName);
    virtual ~PdfReport();

    // Writes the report to path, replacing a file there only when the whole report is written.
    // Throws LibUtils::RuntimeError with a text beginning "Cannot export pdf: "; a failure leaves
    // an older file at path as it was and no partial file behind.
    void generate(const std::wstring& path);
};

} // namespace Korvan::Tarnwell
