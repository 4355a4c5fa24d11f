#pragma once

namespace Korvan::LibPdfGenerator {

// Standard page sizes; portrait sizes in points, width by height: A0 2384 x 3370, A1 1684 x 2384,
// A2 1191 x 1684, A3 842 x 1190, A4 595 x 842, A5 420 x 595, A6 297 x 420, Letter 612 x 792,
// Legal 612 x 1008, Tabloid 792 x 1224.
enum class PdfPageSize : int { A0 = 0, A1, A2, A3, A4, A5, A6, Letter, Legal, Tabloid };

} // namespace Korvan::LibPdfGenerator
