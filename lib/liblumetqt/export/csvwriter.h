#pragma once

#include "liblumetqt/export/xlsxwritter.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class QIODevice;

namespace Korvan::LibLumetQt::IO {

// One CSV table in UTF-8 on a device the caller opened and keeps open: comma-separated fields,
// lines ending in a single line feed, fields quoted as RFC 4180 asks (a field holding a comma, a
// double quote, a carriage return or a line feed is enclosed in double quotes, inner quotes
// doubled). Lines are gathered in a buffer and handed to the device in large blocks.
class CsvWriter
{
public:
    // Writes the header line. Contract: the header is not empty.
    CsvWriter(QIODevice& device, const std::vector<std::wstring>& header);
    // Drops what finish did not write; never throws.
    ~CsvWriter();
    CsvWriter(const CsvWriter&) = delete;
    CsvWriter& operator=(const CsvWriter&) = delete;

    // Contract: exactly as many fields as the header has.
    void writeRow(const std::vector<std::wstring>& fields);
    // For writers that format their own fields: one line of UTF-8 fields, quoted as needed.
    void writeRow(const std::vector<std::string>& fields);
    // Appends an already formatted line, line feed included. The caller keeps the column count.
    void writeRawLine(std::string_view line);
    // Hands every buffered byte to the device; throws std::runtime_error when it refuses them.
    void finish();

    std::size_t columnCount() const { return m_columnCount; }

private:
    void appendField(std::string_view field);
    void flushIfFull();

    QIODevice& m_device;
    std::size_t m_columnCount;
    std::string m_buffer;
};

// The CSV text of a cell: text as is, guarded against formula injection (a text starting with
// "=", "+", "-" or "@" that is not a plain number gets a leading single quote); unsigned integers
// in decimal; reals with "%f" (six decimals; "nan", "inf", "-inf" for non-finite values); a
// percentage as its value with "%f" followed by "%".
std::wstring toCsvText(const XlsxWritter::CellValue& value);
// A text cell or header as CSV shows it: with the formula guard above.
std::wstring csvSafeText(const std::wstring& text);
// "%f" of a real, with the non-finite values written "nan", "inf" and "-inf".
std::string realText(double value);

} // namespace Korvan::LibLumetQt::IO
