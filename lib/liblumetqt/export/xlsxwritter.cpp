/*
 * Writes an xlsx workbook through libxlsxwriter into a temporary file beside the target and moves
 * it into place only when save succeeds. The writer owns the library workbook and a percentage
 * format. Each sheet added through addSheet writes its header into row 1, freezes it, and takes
 * rows from row 2 on through addRow. Positions in this interface are 1-based and are turned
 * 0-based just before each library call. mergeCells restores a merged range's first cell from the
 * sheet's stored header or from its last written row.
 */
#include "liblumetqt/export/xlsxwritter.h"

#include "libutils/numbertext.h"
#include "libutils/textconversion.h"

#include <gsl/assert>
#include <gsl/narrow>

#include <xlsxwriter.h>

#include <atomic>
#include <deque>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace Korvan::LibLumetQt::IO {

namespace {

// The largest text a workbook cell holds; longer texts are refused rather than cut.
constexpr std::size_t maximumCellText = 32767;

// Turns any library error into std::runtime_error carrying the caller's context and the library's
// own message.
void check(lxw_error error, const char* what)
{
    if (error != LXW_NO_ERROR)
        throw std::runtime_error(std::string(what) + ": " + lxw_strerror(error));
}

// Beside the target, so that the final rename never crosses file systems.
std::string temporaryPathFor(const std::wstring& path)
{
    // The process id and a per-process counter keep concurrent exports to the same target apart,
    // e.g. "out.xlsx.partial-4211-0" and then "-1".
    static std::atomic<unsigned> counter{0};
    return LibUtils::toUtf8(path) + ".partial-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

lxw_worksheet* worksheetOf(void* handle)
{
    return static_cast<lxw_worksheet*>(handle);
}

} // namespace

// Library handles behind the writer; headers is a deque because appending to it leaves earlier
// elements in place, so each Sheet's m_header pointer stays valid as later sheets are added.
struct XlsxWritter::Workbook
{
    lxw_workbook* workbook = nullptr;
    lxw_format* percent = nullptr;
    std::string temporaryPath;
    std::deque<Header> headers;
};

XlsxWritter::XlsxWritter(std::wstring path)
    : m_path(std::move(path))
    , m_workbook(std::make_unique<Workbook>())
{
    m_workbook->temporaryPath = temporaryPathFor(m_path);
    m_workbook->workbook = workbook_new(m_workbook->temporaryPath.c_str());
    // A null workbook is reported as an allocation failure.
    if (m_workbook->workbook == nullptr)
        throw std::bad_alloc();
    m_workbook->percent = workbook_add_format(m_workbook->workbook);
    // Given only to Percentage cells in writeCell.
    format_set_num_format_index(m_workbook->percent, 9);
}

// After save the handle is already null, so only a never-saved workbook is freed here.
XlsxWritter::~XlsxWritter()
{
    // Freed without writing: an unsaved workbook leaves no file.
    if (m_workbook->workbook != nullptr)
        lxw_workbook_free(m_workbook->workbook);
}

XlsxWritter::Sheet XlsxWritter::addSheet(const std::wstring& title, const Header& header)
{
    Expects(m_workbook->workbook != nullptr);
    const auto name = LibUtils::toUtf8(title);
    // The name is checked before adding, so a bad title throws with the library's reason.
    check(workbook_validate_sheet_name(m_workbook->workbook, name.c_str()), "Invalid sheet name");
    auto* worksheet = workbook_add_worksheet(m_workbook->workbook, name.c_str());
    if (worksheet == nullptr)
        throw std::runtime_error("Unable to add the sheet " + name);
    // Keeps the header row and the first column in view while scrolling.
    worksheet_freeze_panes(worksheet, 1, 1);
    return Sheet(this, worksheet, header);
}

void XlsxWritter::save()
{
    Expects(m_workbook->workbook != nullptr);
    // The handle is held locally and cleared in the member before closing, so the destructor never
    // frees it a second time.
    auto* workbook = m_workbook->workbook;
    lxw_error error = LXW_NO_ERROR;
    {
        // The library prints every number of the workbook (cells, column widths) here, with the C
        // library's printf.
        const LibUtils::ClassicNumericScope classicNumbers;
        // Closing frees the workbook whatever the outcome.
        m_workbook->workbook = nullptr;
        error = workbook_close(workbook);
    }
    std::error_code ec;
    if (error == LXW_NO_ERROR) {
        // The error_code overloads keep filesystem failures from throwing their own exception; a
        // failure to close or to rename removes the temporary file and ends in one runtime_error.
        std::filesystem::rename(m_workbook->temporaryPath, std::filesystem::path(m_path), ec);
        if (!ec)
            return;
    }
    std::filesystem::remove(m_workbook->temporaryPath, ec);
    throw std::runtime_error(LibUtils::toUtf8(m_path) + " is unwritable");
}

XlsxWritter::Sheet::Sheet(XlsxWritter* writer, void* worksheet, const Header& header)
    : m_writer(writer)
    , m_worksheet(worksheet)
    , m_columnCount(header.size())
{
    // Header cells go to row 1, columns 1..n; the column count fixed here is what addRow later
    // demands.
    for (std::size_t column = 0; column < header.size(); ++column)
        writeCell(column + 1, 1, header[column]);
    m_nextRow = 2;
    // Copied into the writer's deque, so m_header does not depend on the caller's header outliving
    // the sheet.
    m_writer->m_workbook->headers.push_back(header);
    m_header = &m_writer->m_workbook->headers.back();
}

void XlsxWritter::Sheet::addRow(const Row& row)
{
    // Every row must be exactly as wide as the header.
    Expects(row.size() == m_columnCount);
    for (std::size_t column = 0; column < row.size(); ++column)
        writeCell(column + 1, m_nextRow, row[column]);
    // Kept so that mergeCells can rewrite the first cell of a range on the row just written.
    m_lastRow = row;
    ++m_nextRow;
}

void XlsxWritter::Sheet::mergeCells(std::uint32_t firstColumn, std::uint32_t firstRow, std::uint32_t lastColumn,
                                    std::uint32_t lastRow)
{
    Expects(firstColumn >= 1 && firstRow >= 1 && firstColumn <= lastColumn && firstRow <= lastRow);
    check(worksheet_merge_range(worksheetOf(m_worksheet), firstRow - 1, gsl::narrow<lxw_col_t>(firstColumn - 1),
                                lastRow - 1, gsl::narrow<lxw_col_t>(lastColumn - 1), "", nullptr),
          "Unable to merge cells");
    // The merge writes its own (empty) caption; the range keeps what its first cell held.
    const std::size_t column = firstColumn - 1;
    // Only the header row and the last added row are known here, so a merge starting on any
    // earlier row keeps the empty caption. Example: mergeCells(3, 1, 5, 1) writes header[2] back
    // into the merged C1:E1.
    if (firstRow == 1 && column < m_header->size())
        writeCell(firstColumn, firstRow, (*m_header)[column]);
    else if (firstRow + 1 == m_nextRow && column < m_lastRow.size())
        writeCell(firstColumn, firstRow, m_lastRow[column]);
}

void XlsxWritter::Sheet::writeCell(std::size_t column, std::size_t row, const CellValue& value)
{
    auto* worksheet = worksheetOf(m_worksheet);
    const auto r = gsl::narrow<std::uint32_t>(row - 1);
    const auto c32 = gsl::narrow<std::uint32_t>(column - 1);
    // Positions past the library's sheet limits throw before reaching the library; gsl::narrow
    // above already throws for values beyond 32 bits.
    if (c32 > LXW_COL_MAX - 1 || r > LXW_ROW_MAX - 1)
        throw std::runtime_error("A table of more rows or columns than a worksheet holds");
    const auto c = static_cast<lxw_col_t>(c32);
    const auto writeText = [&](const std::string& text) {
        check(worksheet_write_string(worksheet, r, c, text.c_str(), nullptr), "Unable to write a cell");
    };
    // NaN and infinities are written as the texts "nan", "inf" or "-inf" instead of as numbers.
    const auto writeReal = [&](double number, lxw_format* format) {
        if (std::isnan(number))
            writeText("nan");
        else if (std::isinf(number))
            writeText(number < 0 ? "-inf" : "inf");
        else
            check(worksheet_write_number(worksheet, r, c, number, format), "Unable to write a cell");
    };
    // Alternatives by index: 0 text, 1 unsigned count, 2 real, 3 Percentage.
    switch (value.index()) {
    case 0: {
        const auto& text = std::get<0>(value);
        // The limit counts the wide characters of the text, before its UTF-8 conversion.
        if (text.size() > maximumCellText)
            throw std::runtime_error("A text of " + std::to_string(text.size())
                                     + " characters does not fit a workbook cell, which holds at most 32767");
        writeText(LibUtils::toUtf8(text));
        break;
    }
    case 1:
        // Counts are narrowed to 32 bits, so a larger count throws.
        check(worksheet_write_number(worksheet, r, c, gsl::narrow<std::uint32_t>(std::get<1>(value)), nullptr),
              "Unable to write a cell");
        break;
    case 2:
        writeReal(std::get<2>(value), nullptr);
        break;
    case 3: {
        const double percent = std::get<3>(value).value;
        // The stored percent is divided by 100 for the percentage format, e.g. 5.3 is written as
        // 0.053; non-finite values pass unchanged and become text.
        writeReal(std::isfinite(percent) ? percent / 100 : percent, m_writer->m_workbook->percent);
        break;
    }
    default:
        Expects(false);
    }
}

} // namespace Korvan::LibLumetQt::IO
