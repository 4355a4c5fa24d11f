#pragma once

namespace Korvan::LibPdfGenerator {

// Values outside these lists are rejected with std::runtime_error where they reach the drawing.
enum class PdfAlignment : int { Left = 0, Center = 1, Right = 2 };
enum class PdfVerticalAlignment : int { Top = 0, Center = 1, Bottom = 2 };

} // namespace Korvan::LibPdfGenerator
