/*
 * Finds and opens the game's fonts and measures text with them. TtfFontMetrics opens a font the
 * first time a size and style is asked for and keeps it until destruction; when no font is to be
 * had, measurements come from the approximate metrics instead. It holds a reference to the
 * resources, which must outlive it.
 */
#include "platform/sdl/SdlFontMetrics.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <string>

namespace lumkin {

namespace {

// The game's content brings its fonts in the build tree; an installed game uses the system's copy
// from its font package.
std::string fontPath(const Resources& resources, const char* file) {
    const auto own = resources.PathOf(std::string("Fonts/") + file);
    std::error_code ec;
    if (std::filesystem::is_regular_file(own, ec)) return own.string();
    return std::string("/usr/share/fonts/truetype/dejavu/") + file;
}

}  // namespace

// When neither copy of a font exists, the path returned is the system one, since fontPath falls
// through to it.
std::optional<std::filesystem::path> MissingFontFile(const Resources& resources) {
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const std::filesystem::path path = fontPath(resources, file);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) return path;
    }
    return std::nullopt;
}

// Without a bold file the regular one is opened and SDL_ttf thickens it; italic is always a style
// applied to an upright file. The caller closes the font.
TTF_Font* OpenGameFont(const Resources& resources, int pixelSize, bool bold, bool italic) {
    TTF_Font* f = nullptr;
    if (bold) f = TTF_OpenFont(fontPath(resources, "DejaVuSans-Bold.ttf").c_str(), pixelSize);
    int style = italic ? TTF_STYLE_ITALIC : TTF_STYLE_NORMAL;
    if (!f) {
        f = TTF_OpenFont(fontPath(resources, "DejaVuSans.ttf").c_str(), pixelSize);
        if (bold) style |= TTF_STYLE_BOLD;
    }
    if (f && style != TTF_STYLE_NORMAL) TTF_SetFontStyle(f, style);
    return f;
}

TtfFontMetrics::TtfFontMetrics(const Resources& resources) : _resources(resources) {
    _ready = TTF_Init() == 0;
}

TtfFontMetrics::~TtfFontMetrics() {
    // Fonts must be closed while SDL_ttf is still initialised.
    for (auto& [key, f] : _fonts) TTF_CloseFont(f);
    if (_ready) TTF_Quit();
}

TTF_Font* TtfFontMetrics::font(int pixelSize, bool bold, bool italic) const {
    if (!_ready || _missing) return nullptr;
    const auto key = std::make_tuple(pixelSize, bold, italic);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    TTF_Font* f = OpenGameFont(_resources, pixelSize, bold, italic);
    if (!f) {
        // One failed open switches every later request, at whatever size, to the fallback, so the
        // disk is not searched for each measurement.
        _missing = true;
        return nullptr;
    }
    _fonts[key] = f;
    return f;
}

float TtfFontMetrics::Width(std::string_view text, int pixelSize, bool bold, bool italic) const {
    TTF_Font* f = font(pixelSize, bold, italic);
    if (!f) return _fallback.Width(text, pixelSize, bold, italic);
    int w = 0, h = 0;
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    const std::string copy(text);
    if (TTF_SizeUTF8(f, copy.c_str(), &w, &h) != 0) return _fallback.Width(text, pixelSize, bold, italic);
    return float(w);
}

float TtfFontMetrics::LineHeight(int pixelSize) const {
    TTF_Font* f = font(pixelSize, false, false);
    return f ? float(TTF_FontLineSkip(f)) : _fallback.LineHeight(pixelSize);
}

std::shared_ptr<const FontMetrics> MakeFontMetrics(const Resources& resources) {
    auto metrics = std::make_shared<TtfFontMetrics>(resources);
    // This check already opens the regular font at 12 pixels, which stays cached.
    if (metrics->Usable()) return metrics;
    return std::make_shared<ApproximateFontMetrics>();
}

}  // namespace lumkin
