#pragma once

#include "visualization/dotplots/abstractdotplot.h"
#include "visualization/dotplots/dotplot1dextraction.h"

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace Korvan::Gui::Visualization::Dotplots::Testing {

// A dot plot of one channel over the 1D extraction, counting its extractions and replots.
class TestDotplot : public AbstractDotplot
{
    Q_OBJECT

public:
    explicit TestDotplot(LibLumetQt::Data::ExperimentDataSet* dataSet, std::uint64_t channel = 0);

    void extractDataForCurves(const std::vector<LibLumet::Index>& chambers) override;
    std::size_t curveCount() const override { return colorClassCount; }
    QColor curveColor(std::size_t colorClass) const override { return extraction.curveColor(colorClass); }
    QString fileNamePrefix() const override { return prefix; }
    void replot() override;

    using AbstractDotplot::setAlpha;
    using AbstractDotplot::setDotSize;

    Dotplot1dExtraction extraction;
    QString prefix = QStringLiteral("test_dotplot");
    int extractions = 0;
    int replots = 0;
    std::vector<LibLumet::Index> lastExtracted;
    // Runs on the GUI thread inside the extraction, under the read lock.
    std::function<void()> duringExtraction;
    // Each per-chamber task runs it first.
    std::function<void(LibLumet::Index)> inTask;
};

// Collects what is logged to the console while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    std::string text() const { return m_buffer.str(); }

private:
    std::ostringstream m_buffer;
    std::streambuf* m_old;
};

} // namespace Korvan::Gui::Visualization::Dotplots::Testing
