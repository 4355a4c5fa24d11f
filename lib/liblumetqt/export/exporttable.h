#pragma once

#include "liblumetqt/export/xlsxwritter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvan::LibLumetQt::IO {

// A range of cells of a worksheet to merge, 1-based and inclusive.
struct CellRange
{
    std::uint32_t firstColumn = 1;
    std::uint32_t firstRow = 1;
    std::uint32_t lastColumn = 1;
    std::uint32_t lastRow = 1;
    friend bool operator==(const CellRange&, const CellRange&) = default;
};

// One table of the results export, as both the workbook and the CSV file receive it. Every row
// has exactly as many cells as the header.
struct ExportTable
{
    std::wstring title;
    XlsxWritter::Header header;
    std::vector<XlsxWritter::Row> rows;
    // Merged in the workbook only, after the rows are written.
    std::vector<CellRange> merges;
};

} // namespace Korvan::LibLumetQt::IO
