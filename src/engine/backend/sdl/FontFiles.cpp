/*
 * Picks the font file for regular or bold text. Find asks Lookup for the installed family and
 * takes an empty string as the sign to use Fallback, logging that choice.
 */
#include "engine/backend/sdl/FontFiles.h"

#include <strings.h>

#include <cstdlib>

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include "engine/core/Assets.h"
#include "engine/core/Log.h"

namespace engine {

std::string FontFiles::Lookup(const std::string& family, bool bold) {
#ifdef __EMSCRIPTEN__
    // A browser page has no fontconfig: the fallback packed with the assets is the font.
    (void)family;
    (void)bold;
    return {};
#else
    // fontconfig keeps its caches until FcFini; freeing them at exit keeps leak checks quiet.
    static const bool released = std::atexit([] { FcFini(); }) == 0;
    (void)released;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // fontconfig expects both substitutions on the pattern before FcFontMatch; they apply the
    // configured rules and fill in defaults.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // This returns the nearest font rather than failing when the family is absent, so the answer
    // has to be checked below.
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string file;
    FcChar8* matchedFamily = nullptr;
    FcChar8* matchedFile = nullptr;
    int weight = 0;
    // Family (ignoring case) and weight class must both agree. Anything lighter than
    // FC_WEIGHT_BOLD counts as regular, so a bold request answered with a medium face yields an
    // empty string.
    if (match && FcPatternGetString(match, FC_FAMILY, 0, &matchedFamily) == FcResultMatch &&
        FcPatternGetString(match, FC_FILE, 0, &matchedFile) == FcResultMatch &&
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch &&
        strcasecmp(reinterpret_cast<const char*>(matchedFamily), family.c_str()) == 0 &&
        (weight >= FC_WEIGHT_BOLD) == bold) {
        // Copied now, because matchedFile points into match, which is destroyed next.
        file = reinterpret_cast<const char*>(matchedFile);
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
#endif
}

std::string FontFiles::Fallback(bool bold) {
    return Assets::Path(bold ? "Fonts/CardmereSans-Bold.ttf" : "Fonts/CardmereSans.ttf");
}

std::string FontFiles::Find(bool bold) {
    std::string file = Lookup("DejaVu Sans", bold);
    if (!file.empty()) return file;
    file = Fallback(bold);
    Log::Info(std::string("DejaVu Sans") + (bold ? " Bold" : "") + " is not installed; texts use " + file);
    return file;
}

} // namespace engine
