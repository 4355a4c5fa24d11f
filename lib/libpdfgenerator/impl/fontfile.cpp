/*
 * Resolves a font family and style to the path of an installed scalable font file through
 * fontconfig. A pattern is built from the request, run through the configuration's substitutions
 * and defaults, and matched against installed fonts, and the match's file name is returned. Both
 * patterns are held by unique_ptr, so each early return destroys them.
 */
#include "libpdfgenerator/impl/fontfile.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace Korvan::LibPdfGenerator::Impl {

namespace {

struct PatternDeleter
{
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

} // namespace

std::optional<std::string> fontFile(const std::string& family, bool bold, bool italic)
{
    // The PDF library's own lookup skips the configuration's substitutions, which on a system
    // without the requested family ends on an unrelated font.
    Pattern pattern(FcPatternCreate());
    if (!pattern)
        return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    // Substitution has to run before matching, or the configured aliases are never applied; a null
    // config means the current default configuration.
    if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern))
        return std::nullopt;
    FcDefaultSubstitute(pattern.get());

    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
    if (!match || result != FcResultMatch)
        return std::nullopt;
    FcChar8* file = nullptr;
    // The string belongs to the match pattern, so it is copied into a std::string before match is
    // destroyed on return.
    if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch || !file)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(file));
}

} // namespace Korvan::LibPdfGenerator::Impl
