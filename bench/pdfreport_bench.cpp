/*
 * Benchmarks the writing of one large PDF report: a landscape block table with a header row and
 * one block per chamber, then portrait pages of three images for each of 96 chambers, then a save.
 * The three PNG images and the table data are built once, before the timed loop. Only building the
 * document, laying it out and saving it are timed. The page count and the output file size are
 * reported as counters.
 */
#include "libpdfgenerator/pdfdocument.h"

#include "support/tempfolder.h"

#include <benchmark/benchmark.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using namespace Korvan::LibPdfGenerator;

namespace {

// A chamber picture: a dark field with a packed layer of bright droplets of varying intensity.
void writeChamberImage(const std::filesystem::path& path, int channel)
{
    QImage image(1024, 1024, QImage::Format_RGB32);
    image.fill(QColor(8, 8, 12));
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    // The seed differs by channel, so each image gets its own intensity pattern, and that pattern
    // is the same on every run.
    std::uint32_t state = 12345u + static_cast<std::uint32_t>(channel);
    for (int y = 8; y < 1024; y += 16) {
        // Odd rows start half the 16-pixel pitch further right, which staggers the grid; e.g. y=24
        // gives y/16%2 = 1, so x starts at 16.
        for (int x = 8 + (y / 16 % 2) * 8; x < 1024; x += 16) {
            state = state * 1664525u + 1013904223u;
            // The top 8 bits of the new state give 0..255; modulo 200, plus 40, gives a level from
            // 40 to 239.
            const int level = 40 + static_cast<int>(state >> 24) % 200;
            // Channel 0 is drawn green-dominant and every other channel red-dominant, both scaled
            // from the same level.
            painter.setBrush(channel == 0 ? QColor(level / 4, level, level / 3) : QColor(level, level / 2, level / 5));
            painter.drawEllipse(QPoint(x, y), 6, 6);
        }
    }
    // The painter is ended before saving so that all drawing has been applied to the image.
    painter.end();
    image.save(QString::fromStdString(path.string()), "PNG");
}

PdfTableCell cell(const std::wstring& text, bool header = false)
{
    PdfTableCell c;
    c.text = text;
    c.font = PdfFont{L"Arial", 8.0, {}, header, false};
    // The grey is set on every cell, but hasBackground is true only for header cells.
    c.hasBackground = header;
    c.background = {0.61, 0.61, 0.61};
    return c;
}

// A 96-chamber report: a result table of one block row per chamber on landscape pages, then
// three channel images per chamber on portrait pages, saved.
void BM_ReportOf96ChambersWith288Images(benchmark::State& state)
{
    // The folder outlives the timed loop so that the report's size can still be read after it.
    Korvan::TestSupport::TempFolder folder;
    std::vector<std::wstring> images;
    for (int channel = 0; channel < 3; ++channel) {
        const auto path = folder.file("channel" + std::to_string(channel) + ".png");
        writeChamberImage(path, channel);
        images.push_back(path.wstring());
    }

    PdfBlockTableData table;
    table.push_back({PdfTableBlock::cell(cell(L"Chamber", true), 80.0),
                     PdfTableBlock::row({cell(L"Population", true), cell(L"Positives", true), cell(L"Total", true),
                                         cell(L"Concentration (cp/μl)", true), cell(L"95% CI", true)})});
    for (int chamber = 0; chamber < 96; ++chamber) {
        // Chamber names run A1 to H12; e.g. chamber 13 gives 'A'+13/12 = 'B' and 13%12+1 = 2, so
        // B2.
        const std::wstring name = std::wstring(1, static_cast<wchar_t>(L'A' + chamber / 12)) + std::to_wstring(chamber % 12 + 1);
        table.push_back({PdfTableBlock::cell(cell(name), 80.0),
                         PdfTableBlock::column({cell(L"P0"), cell(L"P1")}),
                         PdfTableBlock::column({cell(std::to_wstring(100 + chamber)), cell(std::to_wstring(50 + chamber))}),
                         PdfTableBlock::column({cell(L"20000"), cell(L"20000")}),
                         PdfTableBlock::column({cell(L"1234.5 cp/μL"), cell(L"617.2 cp/μL")}),
                         PdfTableBlock::column({cell(L"[1200.1; 1270.3]"), cell(L"[600.4; 634.8]")})});
    }

    const auto output = folder.file("report.pdf");
    for (auto _ : state) {
        PdfDocument document(output.wstring(), 72, 72, 72, 72, L"Bench", L"Bench report", PdfPageSize::A4,
                             PdfOrientation::Portrait);
        PdfTextArea footer;
        footer.text = L"For Research Use Only\n";
        document.setFooter(footer, L"", L"", true);
        // The orientation is set before newPage, so the table starts on a landscape page and the
        // images later start on a portrait one.
        document.setPageOrientation(PdfOrientation::Landscape);
        document.newPage();
        (void)document.addBlockTable(table);
        document.setPageOrientation(PdfOrientation::Portrait);
        document.newPage();
        // Each image is given a third of the usable height of a portrait page.
        const double height = document.usableHeight() / 3.0;
        for (int chamber = 0; chamber < 96; ++chamber) {
            document.addText(L"Chamber " + std::to_wstring(chamber + 1));
            for (const std::wstring& image : images)
                document.addImage(image, std::nullopt, height, false, PdfAlignment::Center);
        }
        document.save();
        state.counters["pages"] = document.pageCount();
    }
    // The size is read after the loop, from the report that was saved last.
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(output)) / 1e6;
}
BENCHMARK(BM_ReportOf96ChambersWith288Images)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
