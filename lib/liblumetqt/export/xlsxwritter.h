#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace Korvan::LibLumetQt::IO {

// One workbook of result tables, kept in memory until save. Each table becomes a worksheet whose
// first row is the header and whose panes are frozen at B2. A writer destroyed without save leaves
// no file behind.
class XlsxWritter
{
public:
    // A ratio in percent units (12.5 means 12.5 %), stored in the workbook as 0.125 with the
    // built-in percent format.
    struct Percentage
    {
        double value = 0;
        friend bool operator==(const Percentage&, const Percentage&) = default;
    };

    // The order of the alternatives is the tag: text, unsigned integer, real, percentage.
    using CellValue = std::variant<std::wstring, std::uint64_t, double, Percentage>;
    using Header = std::vector<std::wstring>;
    using Row = std::vector<CellValue>;

    class Sheet
    {
    public:
        // Every later row must have as many cells as the header (contract).
        void addRow(const Row& row);
        // 1-based, inclusive; the other cells are emptied. The top-left cell keeps its content when
        // it lies in the header or in the row written last.
        void mergeCells(std::uint32_t firstColumn, std::uint32_t firstRow, std::uint32_t lastColumn, std::uint32_t lastRow);
        std::size_t columnCount() const { return m_columnCount; }

    private:
        friend class XlsxWritter;
        Sheet(XlsxWritter* writer, void* worksheet, const Header& header);
        void writeCell(std::size_t column, std::size_t row, const CellValue& value);

        XlsxWritter* m_writer;
        void* m_worksheet;
        std::size_t m_columnCount;
        // Kept so that a merge over them can restore its first cell.
        const Header* m_header = nullptr;
        Row m_lastRow;
        // 1-based row that the next addRow fills.
        std::size_t m_nextRow = 1;
    };

    // Nothing is written before save.
    explicit XlsxWritter(std::wstring path);
    ~XlsxWritter();
    XlsxWritter(const XlsxWritter&) = delete;
    XlsxWritter& operator=(const XlsxWritter&) = delete;

    // Appends a worksheet with the header in row 1. The title must be a valid sheet name not used
    // before; a refused one throws std::runtime_error.
    Sheet addSheet(const std::wstring& title, const Header& header);

    // Writes the workbook through a temporary file beside the target, which it then replaces.
    // Throws std::runtime_error "<path> is unwritable" on any failure; an existing file at the path
    // is then left as it was. Called once.
    void save();

    const std::wstring& path() const { return m_path; }

private:
    struct Workbook;

    std::wstring m_path;
    std::unique_ptr<Workbook> m_workbook;
};

} // namespace Korvan::LibLumetQt::IO
