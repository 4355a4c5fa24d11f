#pragma once

#include <podofo/base/PdfError.h>

#include <exception>
#include <stdexcept>
#include <string>

namespace Korvan::LibPdfGenerator::Impl {

// "Podofo exception: " with the error's code name and its call stack, one entry a line.
std::string podofoErrorText(const PoDoFo::PdfError& error);

// Runs the work so that only standard exceptions leave it: errors of the PDF library become
// std::runtime_error with their text, other standard exceptions pass unchanged, anything else
// becomes "Unknown Pdf exception".
template <typename Work>
decltype(auto) guarded(Work&& work)
{
    try {
        return work();
    } catch (const PoDoFo::PdfError& error) {
        throw std::runtime_error(podofoErrorText(error));
    } catch (const std::exception&) {
        throw;
    } catch (...) {
        throw std::runtime_error("Unknown Pdf exception");
    }
}

} // namespace Korvan::LibPdfGenerator::Impl
