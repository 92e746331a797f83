#pragma once
// Draws the scene with an SDL renderer: the world's views and lights through the main camera in a
// stable order, then the UI canvases on top. The same class serves the window and the software
// renderer behind headless screenshots.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Scene.h"
#include "platform/Services.h"
#include "platform/UiLayout.h"
#include "platform/Widgets.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Color;
struct SDL_Rect;
typedef struct _TTF_Font TTF_Font;

namespace lumkin {

class SdlRenderer {
public:
    // The renderer is not owned; textures made here are freed with this object.
    SdlRenderer(SDL_Renderer* renderer, const Resources& resources);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Clears and draws one frame for a screen of the camera's size; does not present.
    void Draw(const Scene& scene, const Camera& camera, double now);

    // A digest of everything the next Draw would put on the screen. Two equal digests draw the same
    // picture, so the window skips a frame whose digest has not changed.
    static uint64_t Fingerprint(const Scene& scene, const Camera& camera, double now);

    // The drawing kept between frames is gone (the device lost its textures): drawn afresh next time.
    void ForgetKeptDrawing();

    // Pictures the software renderer keeps scaled to their drawn size (panels, upright sprites, the
    // backdrops) instead of scaling them afresh each frame, and tinted or fading copies it blends
    // itself straight into its surface; on by default, off for the tests that compare both ways.
    void KeepScaledDrawing(bool on) { _keepScaled = on; }
    // The surface a software renderer made on a surface draws on (a window's renderer finds its own).
    void DrawsOn(SDL_Surface* surface) { _target = surface; }
    size_t KeptScaledCount() const { return _panels.size() + _scaled.size(); }
    // Copies blended or darkened by our own arithmetic instead of SDL's.
    uint64_t OwnCopies() const { return _ownCopies; }

    // Figures for tests and tuning.
    size_t SpriteTextureCount() const { return _sprites.size(); }
    size_t TextTextureCount() const { return _texts.size(); }
    uint64_t TextRenders() const { return _textRenders; }

    // Pixel sizes are rounded up to these steps so that a sprite that grows smoothly is rasterised
    // only a few times: eighth-octave buckets.
    static int SizeBucket(int pixels);

private:
    // A picture's own pixels (ARGB8888 rows), kept to be blended straight into the software renderer's
    // surface, with the part of each row that shows anything.
    struct OwnPixels {
        int width = 0, height = 0;
        std::vector<uint32_t> argb;
        std::vector<std::pair<int, int>> shown;  // per row: the first pixel with any alpha and one past the last
        bool Ok() const { return width > 0 && height > 0 && argb.size() == size_t(width) * size_t(height); }
    };
    // own: the picture's pixels are kept too where the software renderer blends it itself (menu art).
    SDL_Texture* sprite(const std::string& name, int widthPx, int heightPx, bool exact = false, bool* opaque = nullptr,
                        const OwnPixels** own = nullptr);
    const std::optional<std::filesystem::path>& imagePath(const std::string& name);
    std::pair<int, int> naturalSize(const std::string& name);
    SDL_Texture* glow();
    SDL_Texture* text(const std::string& text, int pixelSize, bool bold, int wrapWidth, int align, int& w, int& h,
                      bool italic = false, const OwnPixels** own = nullptr);
    TTF_Font* font(int pixelSize, bool bold, bool italic = false);
    void drawImage(const SceneObject& o, const UiImage& image, const UiRect& r, float alpha, float canvasScale);
    // clipTop: where a scroll view cuts its content off above (screen pixels); a line partly above it
    // fades with the share of it that is hidden, so no half-cut line shows at the edge.
    void drawRichText(const UiRichText& label, const UiRect& r, float alpha, float clipTop);
    bool worthKeeping(const std::string& id, int w, int h);
    // The pixels of the texture the renderer draws on now (a target), or of an 8888 surface.
    bool readTarget(OwnPixels& into, int w, int h);
    bool readSurface(OwnPixels& into, SDL_Surface* surface);
    SDL_Texture* keptScaled(const std::string& name, SDL_Texture* source, float width, float height,
                            const OwnPixels** pixels = nullptr);
    // The software renderer's surface where it may be written straight (no render target, scale or
    // viewport offset; 32-bit XRGB or ARGB), with the rectangle a copy is clipped to; SDL's queue is
    // drawn first. Null where SDL must draw.
    SDL_Surface* ownSurface(SDL_Rect& clip);
    // A tinted or see-through picture at its own size whose top left lands at (x, y), blended as SDL
    // blends it; false where SDL must draw it.
    bool blendOwn(const OwnPixels& pixels, float x, float y, const SDL_Color& c);
    // A screen-sized picture copied over the whole screen, each channel darkened by k / 255.
    bool copyDarkened(const OwnPixels& pixels, uint8_t k);
    // A texture drawn at its own size with its top left at (x, y), blended or tinted; through our own
    // blend where its pixels are kept, through SDL otherwise.
    void copyAtOwnSize(SDL_Texture* texture, const OwnPixels* pixels, float x, float y, const SDL_Color& c);
    SDL_Texture* keptPanel(SDL_Texture* source, const std::string& name, int qw, int qh, const float sx[4],
                           const float sy[4], const float dx[4], const float dy[4],
                           const std::function<void(float, float)>& slices, const OwnPixels** own);
    void drawWorld(const Scene& scene, const Camera& camera, double now);
    void drawUi(const Scene& scene, const Camera& camera);
    void endFrame();

    SDL_Renderer* _renderer;
    SDL_Surface* _target = nullptr;
    const Resources& _resources;
    uint64_t _frame = 0;
    uint64_t _textRenders = 0;
    uint64_t _ownCopies = 0;

    struct Cached {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
        bool opaque = false;  // every pixel fully covered: drawn at full alpha, it needs no blending
        OwnPixels pixels;     // for the software renderer's own blend, where it draws this one itself
    };
    std::map<std::tuple<std::string, int, int>, Cached> _sprites;
    std::map<std::tuple<std::string, int, bool, int, int, bool>, Cached> _texts;
    std::map<std::string, std::pair<int, int>> _natural;
    // A label's text as laid out for a pixel size and width (broken into lines or ellipsized), and
    // whether it fits: measuring every word of every label each frame would cost more than drawing.
    struct Shaped {
        std::string text;
        bool fits = true;
        int widest = 0;  // pixels: the font's own wrapping gets more than this, so it never breaks again
    };
    std::map<std::tuple<std::string, int, bool, int, bool>, Shaped> _shaped;
    const Shaped& shapedText(const UiText& label, int pixelSize, int width);
    // Where each image name was found; content does not change while the game runs, and looking it up
    // on disk for every sprite of every frame would cost a file system call each.
    std::map<std::string, std::optional<std::filesystem::path>> _paths;
    std::map<std::string, bool> _missing;  // sprite names already reported as unreadable
    std::map<std::tuple<int, bool, bool>, TTF_Font*> _fonts;
    SDL_Texture* _glow = nullptr;
    // The backdrop's pictures (night and day) drawn at the screen's size, each with a digest of what
    // it shows but for its alpha.
    struct KeptLayer {
        SDL_Texture* texture = nullptr;
        uint64_t key = 0;
        bool ready = false;
        OwnPixels pixels;
    };
    std::array<KeptLayer, 2> _backdrops;
    // Nine-slice panels scaled to their drawn size, by picture, slices and size (the software renderer's).
    using PanelKey = std::tuple<std::string, int, int, int, int, int, int, int, int, int, int, int, int>;
    std::map<PanelKey, Cached> _panels;
    // World sprites scaled to the whole pixels they are drawn at, by picture, its size and the drawn size.
    using ScaledKey = std::tuple<std::string, int, int, int, int>;
    std::map<ScaledKey, Cached> _scaled;
    std::map<std::string, uint64_t> _asked;  // large pictures not kept yet: the frame each was last asked for
    bool _software = false;
    bool _keepScaled = true;
    bool _ttfReady = false;
    bool _fontMissing = false;  // reported once; labels are then left out
};

// Draws the scene into a new surface of the camera's size with SDL's software renderer; for the
// headless screenshots and the visual tests.
class SoftwareCanvas {
public:
    // withAlpha false: a surface without alpha (XRGB8888), as a window's software renderer draws on.
    SoftwareCanvas(int width, int height, const Resources& resources, bool withAlpha = true);
    ~SoftwareCanvas();
    SoftwareCanvas(const SoftwareCanvas&) = delete;
    SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

    bool Ok() const { return _renderer != nullptr; }
    void Draw(const Scene& scene, const Camera& camera, double now);
    SDL_Surface* Surface() const { return _surface; }
    bool SavePng(const std::string& path, std::string* error) const;
    SdlRenderer& Renderer() { return *_draw; }

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SdlRenderer> _draw;
};

}  // namespace lumkin
