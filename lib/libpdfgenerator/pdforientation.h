/*
 * The two orientations a document or its later pages may take.
 */
#pragma once

namespace Korvan::LibPdfGenerator {

enum class PdfOrientation : int { Portrait = 0, Landscape = 1 };

} // namespace Korvan::LibPdfGenerator
