/*
 * Forwards the public report object to its implementation: the constructor builds an
 * Impl::PdfReport from the data set, sections, settings and software name, and generate passes the
 * path on unchanged.
 */
#include "report/pdfreport.h"

#include "report/impl/pdfreport.h"
#include "report/pdfreportsections.h"

#include <utility>

namespace Korvan::Tarnwell {

PdfReport::PdfReport(const LibLumetQt::Data::ExperimentDataSet& dataSet, std::unique_ptr<PdfReportSections> sections,
                     PdfReportSettings settings, const std::wstring& softwareName)
    : PrivateImplementation(std::make_unique<Impl::PdfReport>(dataSet, std::move(sections), settings, softwareName))
{
}

PdfReport::~PdfReport() = default;

void PdfReport::generate(const std::wstring& path)
{
    impl().generate(path);
}

} // namespace Korvan::Tarnwell
