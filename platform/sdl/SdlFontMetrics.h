#pragma once
// Text measured with the fonts the renderer draws with, so that rich text wraps and its links are hit
// in the window and the headless game exactly where they are drawn.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "platform/Services.h"
#include "platform/TextLayout.h"

typedef struct _TTF_Font TTF_Font;

namespace lumkin {

// The first of the game's font files that is not there (or not a file), where the game looks for it.
std::optional<std::filesystem::path> MissingFontFile(const Resources& resources);

class TtfFontMetrics : public FontMetrics {
public:
    explicit TtfFontMetrics(const Resources& resources);
    ~TtfFontMetrics() override;
    TtfFontMetrics(const TtfFontMetrics&) = delete;
    TtfFontMetrics& operator=(const TtfFontMetrics&) = delete;

    float Width(std::string_view text, int pixelSize, bool bold, bool italic) const override;
    float LineHeight(int pixelSize) const override;
    // False when SDL_ttf or the game's font is not there.
    bool Usable() const { return font(12, false, false) != nullptr; }

private:
    TTF_Font* font(int pixelSize, bool bold, bool italic) const;
    const Resources& _resources;
    bool _ready = false;
    mutable bool _missing = false;
    mutable std::map<std::tuple<int, bool, bool>, TTF_Font*> _fonts;
    ApproximateFontMetrics _fallback;
};

// The TTF metrics when the game's font can be opened, otherwise the approximate ones.
std::shared_ptr<const FontMetrics> MakeFontMetrics(const Resources& resources);

// Opens the game's font at a pixel size in a style; for the renderer and the metrics alike. Null when
// the font file cannot be opened.
TTF_Font* OpenGameFont(const Resources& resources, int pixelSize, bool bold, bool italic);

}  // namespace lumkin
