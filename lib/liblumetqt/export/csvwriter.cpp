/*
 * Turns table cells into CSV text and writes rows through CsvWriter, which builds each line in one
 * string buffer and hands the buffer to the device once it reaches the flush threshold or when
 * finish is called. Both writeRow overloads check the field count against the header, quote fields
 * through appendField and then call flushIfFull; writeRawLine skips both steps. The free helpers
 * format cells: toCsvText dispatches on the cell variant, realText handles non-finite reals and
 * csvSafeText puts a quote before texts a spreadsheet would read as formulas.
 */
#include "liblumetqt/export/csvwriter.h"

#include "libutils/numbertext.h"
#include "libutils/textconversion.h"

#include <QIODevice>

#include <gsl/assert>

#include <cmath>
#include <regex>
#include <stdexcept>

namespace Korvan::LibLumetQt::IO {

namespace {

// 1 << 20 = 1048576 bytes; the flush happens on the first row that brings the buffer to or past
// this size, so one block can exceed it by that row's length.
constexpr std::size_t flushThreshold = 1 << 20;

bool needsQuotes(std::string_view field)
{
    return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

bool isPlainNumber(const std::wstring& text)
{
    static const std::wregex number(LR"([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?%?)");
    return std::regex_match(text, number);
}

} // namespace

CsvWriter::CsvWriter(QIODevice& device, const std::vector<std::wstring>& header)
    : m_device(device)
    , m_columnCount(header.size())
{
    Expects(!header.empty());
    // The extra 4096 bytes mean a row of up to 4096 bytes that crosses the threshold does not make
    // the buffer reallocate.
    m_buffer.reserve(flushThreshold + 4096);
    writeRow(header);
}

CsvWriter::~CsvWriter() = default;

void CsvWriter::appendField(std::string_view field)
{
    if (!needsQuotes(field)) {
        m_buffer.append(field);
        return;
    }
    m_buffer.push_back('"');
    for (const char c : field) {
        // Each inner quote is doubled, e.g. a"b is written as "a""b".
        if (c == '"')
            m_buffer.push_back('"');
        m_buffer.push_back(c);
    }
    m_buffer.push_back('"');
}

void CsvWriter::writeRow(const std::vector<std::wstring>& fields)
{
    Expects(fields.size() == m_columnCount);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        appendField(LibUtils::toUtf8(fields[i]));
        // The last field ends the line with a line feed; every other field is followed by a comma.
        m_buffer.push_back(i + 1 == fields.size() ? '\n' : ',');
    }
    flushIfFull();
}

void CsvWriter::writeRow(const std::vector<std::string>& fields)
{
    Expects(fields.size() == m_columnCount);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        appendField(fields[i]);
        m_buffer.push_back(i + 1 == fields.size() ? '\n' : ',');
    }
    flushIfFull();
}

void CsvWriter::writeRawLine(std::string_view line)
{
    m_buffer.append(line);
    flushIfFull();
}

void CsvWriter::flushIfFull()
{
    if (m_buffer.size() >= flushThreshold)
        finish();
}

void CsvWriter::finish()
{
    const auto size = static_cast<qint64>(m_buffer.size());
    // A short write counts as a failure; the buffer is not cleared then, and the exception carries
    // the device's error text.
    if (size > 0 && m_device.write(m_buffer.data(), size) != size)
        throw std::runtime_error("Unable to write the CSV table: " + m_device.errorString().toStdString());
    m_buffer.clear();
}

std::string realText(double value)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";
    return LibUtils::fixedText(value);
}

// Worked cases: -3.5, +1e3 and -12% match isPlainNumber and pass unchanged; -A1 becomes '-A1 and
// =SUM(A1) becomes '=SUM(A1).
std::wstring csvSafeText(const std::wstring& text)
{
    // A spreadsheet program would run such a text as a formula when it opens the file.
    if (!text.empty() && (text[0] == L'=' || text[0] == L'+' || text[0] == L'-' || text[0] == L'@') && !isPlainNumber(text))
        return L"'" + text;
    return text;
}

std::wstring toCsvText(const XlsxWritter::CellValue& value)
{
    // Index 0 is text, 1 an unsigned integer, 2 a real and 3 a percentage whose value is read from
    // its value member; any other index fails the contract.
    switch (value.index()) {
    case 0:
        return csvSafeText(std::get<0>(value));
    case 1:
        return std::to_wstring(std::get<1>(value));
    case 2:
        return LibUtils::fromUtf8(realText(std::get<2>(value)));
    case 3:
        return LibUtils::fromUtf8(realText(std::get<3>(value).value)) + L"%";
    default:
        Expects(false);
    }
    return {};
}

} // namespace Korvan::LibLumetQt::IO
