#include "platform/sdl/SdlRenderer.h"

#include "platform/TextLayout.h"

#include "platform/sdl/SdlFontMetrics.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <unistd.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <limits>
#include <type_traits>

#include "platform/Ui.h"
#include "platform/UiLayout.h"
#include "platform/Views.h"

namespace lumkin {

namespace {

Uint8 channel(float v) {
    return Uint8(std::lround(Clamp01(v) * 255.0f));
}

SDL_Color toSdl(Color c, float alpha = 1.0f) {
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a * alpha)};
}

Color lerp(Color a, Color b, float t) {
    return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

Color multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Vec2 normalised(Vec2 v) {
    const float l = v.Length();
    return l > 1e-9f ? v / l : Vec2{0, 0};
}

Vec2 perpendicular(Vec2 v) {
    return {-v.y, v.x};
}

// Triangles built in some 2D space, mapped to screen pixels as they are added.
class Mesh {
public:
    explicit Mesh(std::function<Vec2(Vec2)> toScreen) : _toScreen(std::move(toScreen)) {}

    int Vertex(Vec2 p, SDL_Color c, Vec2 uv = {}) {
        const Vec2 s = _toScreen(p);
        _vertices.push_back({{s.x, s.y}, c, {uv.x, uv.y}});
        return int(_vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c) { _indices.insert(_indices.end(), {a, b, c}); }
    void Quad(int a, int b, int c, int d) {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A filled disc, for round caps and joins.
    void Disc(Vec2 centre, float radius, SDL_Color c, int segments) {
        const int middle = Vertex(centre, c);
        int first = -1, previous = -1;
        for (int i = 0; i <= segments; ++i) {
            const float a = 2.0f * kPi * float(i) / float(segments);
            const int v = i == segments ? first : Vertex(centre + Vec2{std::cos(a), std::sin(a)} * radius, c);
            if (i == 0) first = v;
            if (previous >= 0) Triangle(middle, previous, v);
            previous = v;
        }
    }
    void Draw(SDL_Renderer* renderer, SDL_Texture* texture) const {
        if (_indices.empty()) return;
        SDL_RenderGeometry(renderer, texture, _vertices.data(), int(_vertices.size()), _indices.data(),
                           int(_indices.size()));
    }
    bool Empty() const { return _indices.empty(); }
    void Clear() {
        _vertices.clear();
        _indices.clear();
    }

private:
    std::function<Vec2(Vec2)> _toScreen;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

// The object with the button that an image belongs to: its own, or the nearest one above it on the
// same canvas.
const SceneObject* buttonOwner(const SceneObject& o) {
    for (const SceneObject* at = &o; at; at = at->Parent()) {
        if (at->Get<UiButton>()) return at;
        if (at->Get<Canvas>()) break;
    }
    return nullptr;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The root tag's attributes without the ones that size the picture. Scanned by hand: g++ 12 warns
// inside std::regex under the sanitizers.
std::string withoutSizing(const std::string& attributes) {
    std::string out;
    size_t i = 0;
    while (i < attributes.size()) {
        const size_t from = i;
        while (i < attributes.size() && isSpace(attributes[i])) ++i;
        const size_t nameStart = i;
        while (i < attributes.size() && !isSpace(attributes[i]) && attributes[i] != '=') ++i;
        const std::string name = attributes.substr(nameStart, i - nameStart);
        size_t j = i;
        while (j < attributes.size() && isSpace(attributes[j])) ++j;
        if (j < attributes.size() && attributes[j] == '=') {
            ++j;
            while (j < attributes.size() && isSpace(attributes[j])) ++j;
            if (j < attributes.size() && (attributes[j] == '"' || attributes[j] == '\'')) {
                const size_t close = attributes.find(attributes[j], j + 1);
                j = close == std::string::npos ? attributes.size() : close + 1;
            } else {
                while (j < attributes.size() && !isSpace(attributes[j])) ++j;
            }
            i = j;
        }
        const bool sizing = from < nameStart && (name == "width" || name == "height" || name == "preserveAspectRatio");
        if (!sizing) out += attributes.substr(from, i - from);
        if (i == from) ++i;
    }
    return out;
}

// SDL_image keeps an SVG's shape and fits it inside the size asked for; a sprite drawn stretched would
// then be rasterised at its shorter side and smeared along the other. With its own view box mapped
// onto exactly the drawn size ("none" keeps the shape from being preserved) it is sharp along both.
std::string stretchedSvg(const std::string& text, int width, int height) {
    size_t start = text.find("<svg");
    while (start != std::string::npos && start + 4 < text.size() && !isSpace(text[start + 4]) &&
           text[start + 4] != '>') {
        start = text.find("<svg", start + 4);
    }
    if (start == std::string::npos || start + 4 >= text.size()) return {};
    const size_t end = text.find('>', start);
    if (end == std::string::npos) return {};
    const std::string tag = text.substr(start, end - start);
    // Without a view box the drawing's own units are pixels and there is nothing to map.
    if (tag.find("viewBox") == std::string::npos) return {};
    const std::string attributes = withoutSizing(tag.substr(4));
    return text.substr(0, start) + "<svg width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" preserveAspectRatio=\"none\"" + attributes + text.substr(end);
}

// Fully clear pixels come out black; a scaled or rotated draw filters them into their neighbours and
// darkens every soft edge (a digit fading out turns muddy grey). They take the colour of a drawn
// neighbour instead, still fully clear.
void bleedIntoClearPixels(SDL_Surface* surface) {
    if (!surface || surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return;
    const SDL_PixelFormat* f = surface->format;
    auto* px = static_cast<Uint32*>(surface->pixels);
    const int w = surface->w, h = surface->h, pitch = surface->pitch / 4;
    std::vector<Uint32> source(px, px + size_t(pitch) * size_t(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if ((source[size_t(y * pitch + x)] & f->Amask) != 0) continue;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                const Uint32 n = source[size_t(ny * pitch + nx)];
                if ((n & f->Amask) == 0) continue;
                px[y * pitch + x] = n & ~f->Amask;
                break;
            }
        }
    }
    SDL_UnlockSurface(surface);
}

// True when no pixel of the picture lets anything through.
bool fullyOpaque(SDL_Surface* surface) {
    if (!surface || !surface->format->Amask) return surface != nullptr;
    if (surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0) return false;
    const Uint32 mask = surface->format->Amask;
    bool opaque = true;
    for (int y = 0; y < surface->h && opaque; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & mask) != mask) {
                opaque = false;
                break;
            }
        }
    }
    SDL_UnlockSurface(surface);
    return opaque;
}

SDL_Surface* rasteriseSvg(const std::filesystem::path& path, int width, int height) {
    const auto text = ReadWholeFile(path);
    if (!text) return nullptr;
    std::string stretched = stretchedSvg(*text, width, height);
    const std::string& source = stretched.empty() ? *text : stretched;
    SDL_RWops* rw = SDL_RWFromConstMem(source.data(), int(source.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    bleedIntoClearPixels(surface);
    return surface;
}

// Frames an unused rasterisation is kept.
constexpr uint64_t kKeepSprites = 600;
constexpr uint64_t kKeepTexts = 120;

enum class Kind { Sprite, Line, Trail, Light };

struct Item {
    int layer;
    int order;
    uint64_t serial;
    size_t index;
    Kind kind;
    const Component* component;
};

void addItem(std::vector<Item>& out, const Sorting& sorting, const SceneObject& o, size_t index, Kind kind,
             const Component* c) {
    out.push_back({int(sorting.layer), sorting.order, o.Serial(), index, kind, c});
}

void collectWorld(const std::vector<std::unique_ptr<SceneObject>>& list, std::vector<Item>& out) {
    for (const auto& o : list) {
        if (o->IsDestroyed() || !o->ActiveSelf()) continue;
        // UI lives under canvases and is drawn by the overlay pass.
        if (o->Get<Canvas>()) continue;
        const auto& components = o->Components();
        for (size_t i = 0; i < components.size(); ++i) {
            const Component* c = components[i].get();
            if (auto* s = c->As<const SpriteView>(); s && s->enabled) {
                // A faded-out sprite draws nothing (a lumkin gone idle, a backdrop faded away).
                if (s->color.a > 0) addItem(out, s->sorting, *o, i, Kind::Sprite, c);
            } else if (auto* l = c->As<const LineStripView>(); l && l->enabled) {
                addItem(out, l->sorting, *o, i, Kind::Line, c);
            } else if (auto* t = c->As<const TrailView>(); t && t->enabled) {
                addItem(out, t->sorting, *o, i, Kind::Trail, c);
            } else if (auto* g = c->As<const Light2D>(); g && g->enabled) {
                addItem(out, g->sorting, *o, i, Kind::Light, c);
            }
        }
        collectWorld(o->Children(), out);
    }
}

int discSegments(float radiusPx) {
    return std::clamp(int(radiusPx * 0.8f), 6, 32);
}

// The strip between two points as a quad with colours at both ends.
void segment(Mesh& mesh, Vec2 a, Vec2 b, float halfWidth, SDL_Color ca, SDL_Color cb) {
    const Vec2 n = perpendicular(normalised(b - a)) * halfWidth;
    const int v0 = mesh.Vertex(a + n, ca), v1 = mesh.Vertex(b + n, cb);
    const int v2 = mesh.Vertex(b - n, cb), v3 = mesh.Vertex(a - n, ca);
    mesh.Quad(v0, v1, v2, v3);
}

// A dash with rounded ends that stays within [a, b]; a dash shorter than the width becomes a dot.
void pill(Mesh& mesh, Vec2 a, Vec2 b, float halfWidth, SDL_Color ca, SDL_Color cb, int segments) {
    const float length = Distance(a, b);
    const Vec2 d = normalised(b - a);
    if (length <= 2.0f * halfWidth) {
        mesh.Disc((a + b) * 0.5f, length * 0.5f, ca, segments);
        return;
    }
    const Vec2 a2 = a + d * halfWidth, b2 = b - d * halfWidth;
    segment(mesh, a2, b2, halfWidth, ca, cb);
    mesh.Disc(a2, halfWidth, ca, segments);
    mesh.Disc(b2, halfWidth, cb, segments);
}

// Parts of a segment where the pattern's phase, dot(point, frequency), has a fraction below one half.
std::vector<std::pair<float, float>> dashes(Vec2 a, Vec2 b, Vec2 frequency) {
    std::vector<std::pair<float, float>> out;
    const float length = Distance(a, b);
    if (length <= 0) return out;
    const Vec2 d = (b - a) / length;
    float rate = d.x * frequency.x + d.y * frequency.y;
    // A pattern across the strand's axis would give a constant phase: space it along the strand instead.
    if (std::abs(rate) < 1e-4f * frequency.Length()) rate = frequency.Length();
    const float p0 = a.x * frequency.x + a.y * frequency.y;
    const float p1 = p0 + rate * length;
    const float lo = std::min(p0, p1), hi = std::max(p0, p1);
    constexpr int kMaxDashes = 4096;
    for (float n = std::floor(lo); n < hi && int(out.size()) < kMaxDashes; n += 1.0f) {
        const float s0 = std::max(lo, n), s1 = std::min(hi, n + 0.5f);
        if (s1 <= s0) continue;
        float t0 = (s0 - p0) / rate, t1 = (s1 - p0) / rate;
        if (t0 > t1) std::swap(t0, t1);
        out.emplace_back(std::clamp(t0, 0.0f, length), std::clamp(t1, 0.0f, length));
    }
    std::sort(out.begin(), out.end());
    return out;
}

void drawLine(SDL_Renderer* r, const LineStripView& line, const Camera& camera) {
    if (line.points.size() < 2) return;
    const Transform& t = line.Owner().transform;
    const bool world = line.useWorldSpace;
    auto toScreen = [&](Vec2 p) { return camera.WorldToScreen(world ? Vec3(p) : t.TransformPoint(Vec3(p))); };
    std::vector<Vec2> pts;
    for (const Vec3& p : line.points) pts.push_back(p.XY());
    if (const Vec4 wave = line.GetVector("_Wave"); wave.x > 0.0f && wave.y > 0.0f)
        pts = LineStripView::Wavy(pts, wave.x, wave.y);
    float total = 0;
    for (size_t i = 1; i < pts.size(); ++i) total += Distance(pts[i - 1], pts[i]);
    const float half = line.width * 0.5f;
    const Vec3 ws = world ? Vec3{1, 1, 1} : t.WorldScale();
    const float halfPx = half * (std::abs(ws.x) + std::abs(ws.y)) * 0.5f * camera.PixelsPerUnit();
    auto colourAt = [&](float s) {
        return toSdl(lerp(line.startColor, line.endColor, total > 0 ? Clamp01(s / total) : 0.0f));
    };
    const Vec4 f4 = line.GetVector("_Frequency");
    const Vec2 frequency{f4.x, f4.y};
    const bool tentative = frequency.x != 0.0f || frequency.y != 0.0f;
    // The strand's shape grown by `extra` on every side, in the colours `colour` gives along it.
    auto stroke = [&](Mesh& mesh, float extra, auto&& colour) {
        const float w = half + extra;
        const int n = discSegments(half > 0 ? halfPx * w / half : 0.0f);
        float along = 0;
        for (size_t i = 1; i < pts.size(); ++i) {
            const Vec2 a = pts[i - 1], b = pts[i];
            const float length = Distance(a, b);
            if (tentative) {
                const Vec2 d = length > 0 ? (b - a) / length : Vec2{};
                for (const auto& [s0, s1] : dashes(a, b, frequency)) {
                    pill(mesh, a + d * (s0 - extra), a + d * (s1 + extra), w, colour(along + s0), colour(along + s1),
                         n);
                }
            } else {
                if (length > 0) segment(mesh, a, b, w, colour(along), colour(along + length));
                // Round joins and caps.
                if (i == 1) mesh.Disc(a, w, colour(0), n);
                mesh.Disc(b, w, colour(along + length), n);
            }
            along += length;
        }
    };
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    Mesh mesh(toScreen);
    if (line.haloWidth > 0.0f && line.haloColor.a > 0.0f && halfPx > 0.0f) {
        // A dark rim of at least a pixel, so that the strand stands out on a bright backdrop too.
        const float extra = std::max(line.haloWidth, half / halfPx);
        const SDL_Color halo = toSdl(line.haloColor);
        stroke(mesh, extra, [&](float) { return halo; });
    }
    // The strand over its rim in the same call, drawn in order.
    stroke(mesh, 0.0f, colourAt);
    mesh.Draw(r, nullptr);
}

void drawTrail(SDL_Renderer* r, const TrailView& trail, const Camera& camera, double now) {
    std::vector<std::pair<Vec2, double>> pts;
    for (const auto& s : trail.Samples()) pts.emplace_back(s.position.XY(), s.time);
    const Vec2 head = trail.Owner().transform.Position().XY();
    if (pts.empty() || (pts.back().first - head).SqrLength() > 1e-10f) pts.emplace_back(head, now);
    if (pts.size() < 2 || trail.time <= 0) return;
    Mesh mesh([&](Vec2 p) { return camera.WorldToScreen(Vec3(p)); });
    int previousA = -1, previousB = -1;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2 p = pts[i].first;
        const Vec2 before = i > 0 ? pts[i - 1].first : p;
        const Vec2 after = i + 1 < pts.size() ? pts[i + 1].first : p;
        const Vec2 n = perpendicular(normalised(after - before));
        // 1 at the head, 0 where a sample is about to drop off.
        const float u = Clamp01(1.0f - float((now - pts[i].second) / trail.time));
        const SDL_Color c = toSdl(lerp(trail.endColor, trail.startColor, u));
        const float half = trail.width * 0.5f * u;
        const int va = mesh.Vertex(p + n * half, c), vb = mesh.Vertex(p - n * half, c);
        if (previousA >= 0) mesh.Quad(previousA, va, vb, previousB);
        previousA = va;
        previousB = vb;
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    mesh.Draw(r, nullptr);
}

// Intensity above one is drawn as further additive passes so that bright lights saturate.
template <class Fn>
void intensityPasses(float intensity, Fn&& pass) {
    float left = std::min(intensity, 4.0f);
    while (left > 1e-3f) {
        pass(std::min(left, 1.0f));
        left -= 1.0f;
    }
}

void drawPolygonLight(SDL_Renderer* r, const Light2D& light, const Camera& camera) {
    const auto& shape = light.shapePath;
    if (shape.size() < 3) return;
    const Transform& t = light.Owner().transform;
    std::vector<Vec2> pts;
    pts.reserve(shape.size());
    for (const Vec3& p : shape) pts.push_back(t.TransformPoint(p).XY());
    float area = 0;
    Vec2 centre;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2 a = pts[i], b = pts[(i + 1) % pts.size()];
        area += a.x * b.y - b.x * a.y;
        centre += a;
    }
    centre = centre / float(pts.size());
    const float outward = area >= 0 ? 1.0f : -1.0f;  // counter-clockwise polygons have their outside on the right
    const float falloff = std::max(0.0f, light.falloff);
    intensityPasses(light.intensity, [&](float k) {
        const Color c = light.color;
        const SDL_Color inner = toSdl({c.r * k, c.g * k, c.b * k, 1}, c.a);
        const SDL_Color outer{0, 0, 0, 0};
        Mesh mesh([&](Vec2 p) { return camera.WorldToScreen(Vec3(p)); });
        const int mid = mesh.Vertex(centre, inner);
        std::vector<int> rim;
        rim.reserve(pts.size());
        for (const Vec2& p : pts) rim.push_back(mesh.Vertex(p, inner));
        for (size_t i = 0; i < pts.size(); ++i) mesh.Triangle(mid, rim[i], rim[(i + 1) % pts.size()]);
        if (falloff > 0) {
            const size_t n = pts.size();
            std::vector<Vec2> normals(n);
            for (size_t i = 0; i < n; ++i) {
                const Vec2 d = normalised(pts[(i + 1) % n] - pts[i]);
                // cppcheck takes the braced Vec2 for an unused array access.
                // cppcheck-suppress constStatement
                normals[i] = Vec2{d.y, -d.x} * outward;
            }
            for (size_t i = 0; i < n; ++i) {
                const size_t j = (i + 1) % n;
                const int oa = mesh.Vertex(pts[i] + normals[i] * falloff, outer);
                const int ob = mesh.Vertex(pts[j] + normals[i] * falloff, outer);
                mesh.Quad(rim[i], rim[j], ob, oa);
                // The corner at j, between this edge's normal and the next one's.
                const Vec2 n0 = normals[i], n1 = normals[j];
                const float a0 = std::atan2(n0.y, n0.x);
                float sweep = std::atan2(n1.y, n1.x) - a0;
                while (sweep > kPi) sweep -= 2 * kPi;
                while (sweep < -kPi) sweep += 2 * kPi;
                const int steps = std::max(1, int(std::abs(sweep) / (kPi / 8)));
                int previous = ob;
                for (int s = 1; s <= steps; ++s) {
                    const float a = a0 + sweep * float(s) / float(steps);
                    const int v = mesh.Vertex(pts[j] + Vec2{std::cos(a), std::sin(a)} * falloff, outer);
                    mesh.Triangle(rim[j], previous, v);
                    previous = v;
                }
            }
        }
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_ADD);
        mesh.Draw(r, nullptr);
    });
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const Resources& resources)
    : _renderer(renderer), _resources(resources) {
    SDL_RendererInfo info;
    _software = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    IMG_Init(IMG_INIT_PNG);
    _ttfReady = TTF_Init() == 0;
    if (!_ttfReady) std::cerr << "text cannot be drawn: " << TTF_GetError() << std::endl;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, c] : _sprites) SDL_DestroyTexture(c.texture);
    for (auto& [key, c] : _texts) SDL_DestroyTexture(c.texture);
    for (auto& [key, c] : _panels) SDL_DestroyTexture(c.texture);
    for (auto& [key, c] : _scaled) SDL_DestroyTexture(c.texture);
    if (_glow) SDL_DestroyTexture(_glow);
    for (auto& kept : _backdrops) {
        if (kept.texture) SDL_DestroyTexture(kept.texture);
    }
    for (auto& [key, f] : _fonts) TTF_CloseFont(f);
    if (_ttfReady) TTF_Quit();
    IMG_Quit();
}

void SdlRenderer::ForgetKeptDrawing() {
    for (auto& kept : _backdrops) kept.ready = false;
    for (auto& [key, kept] : _panels) SDL_DestroyTexture(kept.texture);
    _panels.clear();
    for (auto& [key, kept] : _scaled) SDL_DestroyTexture(kept.texture);
    _scaled.clear();
}

int SdlRenderer::SizeBucket(int pixels) {
    if (pixels <= 8) return std::max(1, pixels);
    const double steps = std::ceil(std::log2(double(pixels)) * 8.0 - 1e-9);
    return int(std::ceil(std::exp2(steps / 8.0) - 1e-6));
}

const std::optional<std::filesystem::path>& SdlRenderer::imagePath(const std::string& name) {
    auto it = _paths.find(name);
    if (it == _paths.end()) it = _paths.emplace(name, _resources.FindImage(name)).first;
    return it->second;
}

SDL_Texture* SdlRenderer::sprite(const std::string& name, int widthPx, int heightPx, bool exact, bool* opaque,
                                 const OwnPixels** own) {
    const auto& path = imagePath(name);
    if (!path) {
        if (!_missing[name]) std::cerr << "no image " << name << std::endl;
        _missing[name] = true;
        return nullptr;
    }
    // A picture that failed to read once is not parsed again on every draw (SDL_image leaks a little
    // on each failed attempt).
    if (auto failed = _missing.find(name); failed != _missing.end() && failed->second) return nullptr;
    const bool svg = path->extension() == ".svg";
    // A bitmap has one size; an SVG is rasterised at about the size it is drawn.
    // Huge sizes (a sprite zoomed far past the screen) are drawn from a capped rasterisation.
    constexpr int kMaxRaster = 4096;
    // A picture drawn at its own size (a menu's art) is rasterised at exactly that size: scaling a
    // texture with soft, see-through edges would darken them.
    auto size = [&](int px) {
        const int clamped = std::clamp(px, 1, kMaxRaster);
        return exact ? clamped : SizeBucket(clamped);
    };
    const int w = svg ? size(widthPx) : 0;
    const int h = svg ? size(heightPx) : 0;
    const auto key = std::make_tuple(name, w, h);
    if (auto it = _sprites.find(key); it != _sprites.end()) {
        it->second.lastUsed = _frame;
        if (opaque) *opaque = it->second.opaque;
        if (own) *own = &it->second.pixels;
        return it->second.texture;
    }
    SDL_Surface* surface = nullptr;
    if (svg) {
        surface = rasteriseSvg(*path, w, h);
    } else {
        surface = IMG_Load(path->c_str());
    }
    if (!surface) {
        if (!_missing[name]) std::cerr << "cannot read image " << path->string() << ": " << IMG_GetError() << std::endl;
        _missing[name] = true;
        return nullptr;
    }
    const bool covered = fullyOpaque(surface);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    Cached kept{texture, w, h, _frame, covered, {}};
    if (texture && own && _software && _keepScaled) readSurface(kept.pixels, surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    Cached& stored = _sprites[key] = std::move(kept);
    if (opaque) *opaque = covered;
    if (own) *own = &stored.pixels;
    return texture;
}

std::pair<int, int> SdlRenderer::naturalSize(const std::string& name) {
    if (auto it = _natural.find(name); it != _natural.end()) return it->second;
    std::pair<int, int> size{0, 0};
    if (const auto& path = imagePath(name)) {
        if (SDL_Surface* s = IMG_Load(path->c_str())) {
            size = {s->w, s->h};
            SDL_FreeSurface(s);
        }
    }
    _natural[name] = size;
    return size;
}

SDL_Texture* SdlRenderer::glow() {
    if (_glow) return _glow;
    constexpr int kSize = 128;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* pixels = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (float(x) + 0.5f) / kSize * 2 - 1, dy = (float(y) + 0.5f) / kSize * 2 - 1;
            const float r2 = dx * dx + dy * dy;
            const float a = r2 >= 1 ? 0 : (1 - r2) * (1 - r2);
            pixels[y * (s->pitch / 4) + x] = (Uint32(channel(a)) << 24) | 0x00FFFFFFu;
        }
    }
    _glow = SDL_CreateTextureFromSurface(_renderer, s);
    SDL_FreeSurface(s);
    if (_glow) {
        SDL_SetTextureBlendMode(_glow, SDL_BLENDMODE_ADD);
        SDL_SetTextureScaleMode(_glow, SDL_ScaleModeLinear);
    }
    return _glow;
}

TTF_Font* SdlRenderer::font(int pixelSize, bool bold, bool italic) {
    if (!_ttfReady || _fontMissing) return nullptr;
    const auto key = std::make_tuple(pixelSize, bold, italic);
    if (auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    TTF_Font* f = OpenGameFont(_resources, pixelSize, bold, italic);
    if (!f) {
        std::cerr << "cannot open the font: " << TTF_GetError() << std::endl;
        _fontMissing = true;
        return nullptr;
    }
    _fonts[key] = f;
    return f;
}

SDL_Texture* SdlRenderer::text(const std::string& s, int pixelSize, bool bold, int wrapWidth, int align, int& w, int& h,
                               bool italic, const OwnPixels** own) {
    const auto key = std::make_tuple(s, pixelSize, bold, wrapWidth, align, italic);
    if (auto it = _texts.find(key); it != _texts.end()) {
        it->second.lastUsed = _frame;
        w = it->second.width;
        h = it->second.height;
        if (own) *own = &it->second.pixels;
        return it->second.texture;
    }
    TTF_Font* f = font(pixelSize, bold, italic);
    if (!f) return nullptr;
    TTF_SetFontWrappedAlign(f, align);
    SDL_Surface* surface = wrapWidth > 0
                               ? TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{255, 255, 255, 255}, wrapWidth)
                               : TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    ++_textRenders;
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
    w = surface->w;
    h = surface->h;
    Cached kept{texture, w, h, _frame, false, {}};
    if (texture && _software && _keepScaled) readSurface(kept.pixels, surface);
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    Cached& stored = _texts[key] = std::move(kept);
    if (own) *own = &stored.pixels;
    return texture;
}

const SdlRenderer::Shaped& SdlRenderer::shapedText(const UiText& label, int pixelSize, int width) {
    const auto key = std::make_tuple(label.text, pixelSize, label.bold, width, label.ellipsis);
    if (auto it = _shaped.find(key); it != _shaped.end()) return it->second;
    if (_shaped.size() > 2048) _shaped.clear();
    TTF_Font* f = font(pixelSize, label.bold, false);
    auto measure = [f](std::string_view t) {
        int w = 0, h = 0;
        const std::string copy(t);
        return f && TTF_SizeUTF8(f, copy.c_str(), &w, &h) == 0 ? float(w) : 0.0f;
    };
    Shaped shaped;
    if (label.ellipsis) {
        shaped.text = EllipsizeToWidth(label.text, float(width), measure);
    } else {
        BrokenText broken = BreakIntoLines(label.text, float(width), measure);
        shaped.text = std::move(broken.text);
        shaped.fits = broken.fits;
    }
    for (size_t start = 0; start <= shaped.text.size();) {
        const size_t end = std::min(shaped.text.find('\n', start), shaped.text.size());
        shaped.widest =
            std::max(shaped.widest, int(std::ceil(measure(std::string_view(shaped.text).substr(start, end - start)))));
        start = end + 1;
    }
    shaped.widest = std::max(1, shaped.widest + 1);
    return _shaped.emplace(key, std::move(shaped)).first->second;
}

void SdlRenderer::drawImage(const SceneObject& o, const UiImage& image, const UiRect& r, float alpha,
                            float canvasScale) {
    Color c = image.color;
    // A button's pictures, its own and those inside it (its icon), show its state together.
    if (const SceneObject* owner = buttonOwner(o)) {
        const UiButton* button = owner->Get<UiButton>();
        const Color tint = !IsInteractable(*owner) ? button->disabledColor
                           : button->pressed       ? button->pressedColor
                           : button->hovered       ? button->hoverColor
                                                   : button->normalColor;
        c = multiply(c, tint);
    }
    c.a *= alpha;
    if (c.a <= 0) return;
    SDL_FRect dst{r.x, r.y, r.width, r.height};
    if (image.sprite.empty()) {
        SDL_SetRenderDrawBlendMode(_renderer, channel(c.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(_renderer, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
        SDL_RenderFillRectF(_renderer, &dst);
        return;
    }
    const SDL_Color tinted{channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    auto tint = [&](SDL_Texture* texture) {
        SDL_SetTextureColorMod(texture, tinted.r, tinted.g, tinted.b);
        SDL_SetTextureAlphaMod(texture, tinted.a);
    };
    const float borderPx = image.sliceBorder * canvasScale;
    if (borderPx >= 1.0f) {
        // Nine slices of one picture rasterised with its corners at their drawn size: the corners keep
        // their shape whatever the rectangle's.
        const auto [nw, nh] = naturalSize(image.sprite);
        if (nw <= 0 || nh <= 0) return;
        const float b = std::min({borderPx, r.width * 0.5f, r.height * 0.5f});
        const float k = b / image.sliceBorder;  // texture pixels per picture unit
        const int tw = std::max(3, int(std::ceil(float(nw) * k))), th = std::max(3, int(std::ceil(float(nh) * k)));
        SDL_Texture* texture = sprite(image.sprite, tw, th);
        if (!texture) return;
        tint(texture);
        // The cache rasterises at a size bucket near the one asked for: cut by the texture's real size.
        int qw = 0, qh = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &qw, &qh);
        if (qw <= 0 || qh <= 0) return;
        // A border past the picture's middle leaves its middle a texel or two, so that nothing is skipped.
        const float tbx = std::min(image.sliceBorder * float(qw) / float(nw), std::max(0.0f, float(qw) / 2.0f - 1.0f));
        const float tby = std::min(image.sliceBorder * float(qh) / float(nh), std::max(0.0f, float(qh) / 2.0f - 1.0f));
        const float sx[4] = {0, tbx, float(qw) - tbx, float(qw)}, sy[4] = {0, tby, float(qh) - tby, float(qh)};
        // Whole pixels, so that neighbouring slices meet without a seam.
        const float dx[4] = {std::round(r.x), std::round(r.x + b), std::round(r.x + r.width - b),
                             std::round(r.x + r.width)};
        const float dy[4] = {std::round(r.y), std::round(r.y + b), std::round(r.y + r.height - b),
                             std::round(r.y + r.height)};
        auto slices = [&](float x0, float y0) {
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    const SDL_Rect src{int(sx[i]), int(sy[j]), int(sx[i + 1] - sx[i]), int(sy[j + 1] - sy[j])};
                    const SDL_FRect to{dx[i] - x0, dy[j] - y0, dx[i + 1] - dx[i], dy[j + 1] - dy[j]};
                    if (src.w <= 0 || src.h <= 0 || to.w <= 0 || to.h <= 0) continue;
                    SDL_RenderCopyF(_renderer, texture, &src, &to);
                }
            }
        };
        const OwnPixels* own = nullptr;
        if (SDL_Texture* panel = keptPanel(texture, image.sprite, qw, qh, sx, sy, dx, dy, slices, &own)) {
            copyAtOwnSize(panel, own, dx[0], dy[0], tinted);
            return;
        }
        slices(0, 0);
        return;
    }
    int tw = int(std::ceil(r.width)), th = int(std::ceil(r.height));
    SDL_Rect src{0, 0, 0, 0};
    bool cropped = false;
    if (image.Fit() != ImageFit::Stretch) {
        const auto [nw, nh] = naturalSize(image.sprite);
        if (nw > 0 && nh > 0) {
            const bool cover = image.Fit() == ImageFit::Cover;
            const Vec2 size = FitSize({float(nw), float(nh)}, {r.width, r.height}, cover);
            tw = int(std::ceil(size.x));
            th = int(std::ceil(size.y));
            if (cover) {
                // The middle of the picture, cut to the rectangle.
                src = {int((size.x - r.width) * 0.5f), int((size.y - r.height) * 0.5f), int(std::ceil(r.width)),
                       int(std::ceil(r.height))};
                cropped = true;
            } else {
                dst = {r.x + (r.width - size.x) * 0.5f, r.y + (r.height - size.y) * 0.5f, size.x, size.y};
            }
        }
    }
    bool opaque = false;
    const OwnPixels* own = nullptr;
    if (SDL_Texture* texture = sprite(image.sprite, tw, th, true, &opaque, &own)) {
        // A picture with no see-through pixel at full alpha is copied without reading the screen back.
        const bool copy = opaque && tinted.a == 255;
        // Whole pixels one to one with the texture, so that nothing is resampled.
        if (!cropped) dst = {std::round(dst.x), std::round(dst.y), float(tw), float(th)};
        int qw = 0, qh = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &qw, &qh);
        if (!cropped && !copy && qw == tw && qh == th) {
            copyAtOwnSize(texture, own, dst.x, dst.y, tinted);
            return;
        }
        tint(texture);
        if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        if (cropped) {
            // The crop was worked out for the size asked; the cache's texture may be a little larger.
            const float kx = float(qw) / float(tw), ky = float(qh) / float(th);
            src = {int(float(src.x) * kx), int(float(src.y) * ky), int(float(src.w) * kx), int(float(src.h) * ky)};
        }
        SDL_RenderCopyF(_renderer, texture, cropped ? &src : nullptr, &dst);
        if (copy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
}

SDL_Texture* SdlRenderer::keptPanel(SDL_Texture* source, const std::string& name, int qw, int qh, const float sx[4],
                                    const float sy[4], const float dx[4], const float dy[4],
                                    const std::function<void(float, float)>& slices, const OwnPixels** own) {
    // SDL's software renderer scales a blended picture into a scratch surface and blends that: the nine
    // slices scaled once into a texture of the panel's size and blended from there give the same
    // pixels, without scaling them again every frame. Elsewhere scaling is the GPU's and costs nothing.
    if (!_software || !_keepScaled) return nullptr;
    const int w = int(dx[3] - dx[0]), h = int(dy[3] - dy[0]);
    if (w <= 0 || h <= 0) return nullptr;
    // The scratch surface covers what is left of a slice inside the clip and the screen: a panel cut by
    // either is drawn slice by slice, as scaling the part left gives other pixels.
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(_renderer, &outputW, &outputH);
    SDL_Rect clip{0, 0, outputW, outputH};
    if (SDL_RenderIsClipEnabled(_renderer) == SDL_TRUE) SDL_RenderGetClipRect(_renderer, &clip);
    if (dx[0] < float(clip.x) || dy[0] < float(clip.y) || dx[3] > float(clip.x + clip.w) ||
        dy[3] > float(clip.y + clip.h) || dx[0] < 0 || dy[0] < 0 || dx[3] > float(outputW) || dy[3] > float(outputH))
        return nullptr;
    const PanelKey key{name,
                       qw,
                       qh,
                       int(sx[1]),
                       int(sx[2]),
                       int(sy[1]),
                       int(sy[2]),
                       w,
                       h,
                       int(dx[1] - dx[0]),
                       int(dx[2] - dx[0]),
                       int(dy[1] - dy[0]),
                       int(dy[2] - dy[0])};
    if (auto it = _panels.find(key); it != _panels.end()) {
        it->second.lastUsed = _frame;
        *own = &it->second.pixels;
        return it->second.texture;
    }
    std::string id = "panel " + name;
    for (int v : {qw, qh, int(sx[1]), int(sx[2]), int(sy[1]), int(sy[2]), w, h, int(dx[1] - dx[0]), int(dx[2] - dx[0]),
                  int(dy[1] - dy[0]), int(dy[2] - dy[0])}) {
        id += " " + std::to_string(v);
    }
    if (!worthKeeping(id, w, h)) return nullptr;
    // In the picture's own format: blending from another one takes another of SDL's blitters, whose
    // rounding differs.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    SDL_QueryTexture(source, &format, nullptr, nullptr, nullptr);
    SDL_Texture* panel = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!panel) return nullptr;
    SDL_Texture* before = SDL_GetRenderTarget(_renderer);
    SDL_Rect clipBefore{0, 0, 0, 0};
    const bool clipped = SDL_RenderIsClipEnabled(_renderer) == SDL_TRUE;
    if (clipped) SDL_RenderGetClipRect(_renderer, &clipBefore);
    if (SDL_SetRenderTarget(_renderer, panel) != 0) {
        SDL_DestroyTexture(panel);
        return nullptr;
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    slices(dx[0], dy[0]);
    Cached kept{panel, w, h, _frame, false, {}};
    readTarget(kept.pixels, w, h);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    SDL_SetRenderTarget(_renderer, before);
    SDL_RenderSetClipRect(_renderer, clipped ? &clipBefore : nullptr);
    SDL_SetTextureBlendMode(panel, SDL_BLENDMODE_BLEND);
    Cached& stored = _panels[key] = std::move(kept);
    *own = &stored.pixels;
    return panel;
}

bool SdlRenderer::worthKeeping(const std::string& id, int w, int h) {
    // A small picture is kept at once; a large one once it has held its size a frame, so that one
    // growing or shrinking (a dialog scaling in, a swelling glow) does not leave one of every size.
    if (int64_t(w) * h <= 64 * 64) return true;
    auto [it, fresh] = _asked.try_emplace(id, _frame);
    const bool held = !fresh && it->second + 1 >= _frame;
    it->second = _frame;
    return held;
}

SDL_Texture* SdlRenderer::keptScaled(const std::string& name, SDL_Texture* source, float fw, float fh,
                                     const OwnPixels** pixels) {
    // A copy goes to whole pixels by dropping what follows the point, position and size alike.
    if (!(fw < 65536.0f && fh < 65536.0f)) return nullptr;
    const int w = int(fw), h = int(fh);
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    int qw = 0, qh = 0;
    if (w <= 0 || h <= 0 || SDL_QueryTexture(source, &format, nullptr, &qw, &qh) != 0) return nullptr;
    if (qw == w && qh == h) return nullptr;  // drawn at its own size: nothing is scaled
    // Large pictures are few (a backdrop) and would hold much memory for little.
    if (int64_t(w) * h > 512 * 512) return nullptr;
    const ScaledKey key{name, qw, qh, w, h};
    if (auto it = _scaled.find(key); it != _scaled.end()) {
        it->second.lastUsed = _frame;
        if (pixels) *pixels = &it->second.pixels;
        return it->second.texture;
    }
    const std::string id = "sprite " + name + " " + std::to_string(qw) + " " + std::to_string(qh) + " " +
                           std::to_string(w) + " " + std::to_string(h);
    if (!worthKeeping(id, w, h)) return nullptr;
    SDL_Texture* scaled = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!scaled) return nullptr;
    SDL_Texture* before = SDL_GetRenderTarget(_renderer);
    if (SDL_SetRenderTarget(_renderer, scaled) != 0) {
        SDL_DestroyTexture(scaled);
        return nullptr;
    }
    SDL_BlendMode blendBefore = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &blendBefore);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    const SDL_FRect all{0, 0, float(w), float(h)};
    SDL_RenderCopyF(_renderer, source, nullptr, &all);
    SDL_SetTextureBlendMode(source, blendBefore);
    Cached kept{scaled, w, h, _frame, false, {}};
    if (pixels) readTarget(kept.pixels, w, h);
    SDL_SetRenderTarget(_renderer, before);
    Cached& stored = _scaled[key] = std::move(kept);
    if (pixels) *pixels = &stored.pixels;
    return scaled;
}

namespace {

// x / 255 for 0 <= x <= 255 * 255, without a division.
inline uint32_t div255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// One pixel of SDL 2's blitter from ARGB8888 with colour and alpha modulation and blending: each
// channel tinted, the colour multiplied by its alpha, then laid over what is there. m: the tint's
// b, g, r, a; alpha: the target keeps an alpha channel (else its top byte is left zero, as SDL does).
inline uint32_t blendPixel(uint32_t s, uint32_t d, const uint32_t m[4], bool alpha) {
    const uint32_t sa = div255((s >> 24) * m[3]);
    uint32_t sr = div255(((s >> 16) & 0xFF) * m[2]), sg = div255(((s >> 8) & 0xFF) * m[1]),
             sb = div255((s & 0xFF) * m[0]);
    // Times 255 changes nothing, so SDL's test for a see-through pixel is left out.
    sr = div255(sr * sa);
    sg = div255(sg * sa);
    sb = div255(sb * sa);
    const uint32_t k = 255 - sa;
    const uint32_t dr = sr + div255(k * ((d >> 16) & 0xFF)), dg = sg + div255(k * ((d >> 8) & 0xFF)),
                   db = sb + div255(k * (d & 0xFF));
    const uint32_t out = (dr << 16) | (dg << 8) | db;
    return alpha ? out | (sa + div255(k * (d >> 24))) << 24 : out;
}

// One pixel of SDL's copy with colour modulation and no blending: the alpha kept or, on a target
// without one, zero.
inline uint32_t darkenPixel(uint32_t s, uint32_t k, bool alpha) {
    const uint32_t out =
        div255(((s >> 16) & 0xFF) * k) << 16 | div255(((s >> 8) & 0xFF) * k) << 8 | div255((s & 0xFF) * k);
    return alpha ? out | (s & 0xFF000000u) : out;
}

#ifdef __SSE2__
// Four pixels at a time, their channels in 16-bit lanes, two pixels a register: no product exceeds
// 255 * 255, and x / 255 is (x * 0x8081) >> 23 for every 16-bit x.
inline __m128i div255(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(short(0x8081))), 7);
}

// blendPixel for four pixels.
class Blend4 {
public:
    Blend4(const uint32_t m[4], bool alpha)
        : _tint(_mm_set_epi16(short(m[3]), short(m[2]), short(m[1]), short(m[0]), short(m[3]), short(m[2]), short(m[1]),
                              short(m[0]))),
          _keep(_mm_set_epi16(alpha ? -1 : 0, -1, -1, -1, alpha ? -1 : 0, -1, -1, -1)) {}
    __m128i operator()(__m128i s, __m128i d) const {
        const __m128i zero = _mm_setzero_si128();
        return _mm_packus_epi16(two(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                two(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    }

private:
    __m128i two(__m128i s, __m128i d) const {
        const __m128i full = _mm_set1_epi16(255);
        const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
        const __m128i opaque = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
        const __m128i tinted = div255(_mm_mullo_epi16(s, _tint));
        const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(tinted, 0xFF), 0xFF);
        // The colour times its alpha; the alpha itself times 255, which leaves it as it is.
        const __m128i coloured = div255(_mm_mullo_epi16(tinted, _mm_or_si128(_mm_and_si128(alpha, colour), opaque)));
        const __m128i below = div255(_mm_mullo_epi16(_mm_sub_epi16(full, alpha), d));
        return _mm_and_si128(_mm_add_epi16(coloured, below), _keep);
    }
    __m128i _tint, _keep;
};

inline __m128i load4(const uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
inline void store4(uint32_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
// One to three pixels.
inline __m128i loadFew(const uint32_t* p, int n) {
    if (n == 1) return _mm_cvtsi32_si128(int(p[0]));
    const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return n == 2 ? two : _mm_unpacklo_epi64(two, _mm_cvtsi32_si128(int(p[2])));
}
inline void storeFew(uint32_t* p, int n, __m128i v) {
    if (n == 1) {
        p[0] = uint32_t(_mm_cvtsi128_si32(v));
        return;
    }
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v);
    if (n == 3) p[2] = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(v, 8)));
}
#endif

void blendRow(uint32_t* dst, const uint32_t* src, int n, const uint32_t m[4], bool alpha) {
#ifdef __SSE2__
    const Blend4 blend(m, alpha);
    if (n < 4) {
        if (n > 0) storeFew(dst, n, blend(loadFew(src, n), loadFew(dst, n)));
        return;
    }
    // The last four are worked out before any pixel is written: where they overlap the others, both
    // give the same.
    const __m128i last = blend(load4(src + n - 4), load4(dst + n - 4));
    for (int i = 0; i + 4 < n; i += 4) store4(dst + i, blend(load4(src + i), load4(dst + i)));
    store4(dst + n - 4, last);
#else
    for (int i = 0; i < n; ++i) dst[i] = blendPixel(src[i], dst[i], m, alpha);
#endif
}

void darkenRow(uint32_t* dst, const uint32_t* src, int n, uint32_t k, bool alpha) {
    int i = 0;
#ifdef __SSE2__
    const short c = short(k), a = alpha ? 255 : 0;
    const __m128i tint = _mm_set_epi16(a, c, c, c, a, c, c, c), zero = _mm_setzero_si128();
    for (; i + 4 <= n; i += 4) {
        const __m128i s = load4(src + i);
        store4(dst + i, _mm_packus_epi16(div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tint)),
                                         div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tint))));
    }
#endif
    for (; i < n; ++i) dst[i] = darkenPixel(src[i], k, alpha);
}

// Where each row of a picture starts and stops showing anything: the rest is left as it is by a blend.
void findShown(std::vector<std::pair<int, int>>& rows, const std::vector<uint32_t>& argb, int w, int h) {
    rows.assign(size_t(h), {0, 0});
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = argb.data() + size_t(y) * size_t(w);
        int first = 0, end = w;
        while (first < w && (row[first] >> 24) == 0) ++first;
        while (end > first && (row[end - 1] >> 24) == 0) --end;
        if (first < end) rows[size_t(y)] = {first, end};
    }
}

}  // namespace

bool SdlRenderer::readTarget(OwnPixels& into, int w, int h) {
    into = {};
    Uint32 format = 0;
    SDL_Texture* target = SDL_GetRenderTarget(_renderer);
    if (!target || w <= 0 || h <= 0 || SDL_QueryTexture(target, &format, nullptr, nullptr, nullptr) != 0) return false;
    // Read back in one order of channels: the blend treats every colour channel alike.
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) return false;
    into.argb.resize(size_t(w) * size_t(h));
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, into.argb.data(), w * 4) != 0) {
        into = {};
        return false;
    }
    into.width = w;
    into.height = h;
    findShown(into.shown, into.argb, w, h);
    return true;
}

bool SdlRenderer::readSurface(OwnPixels& into, SDL_Surface* surface) {
    into = {};
    if (!surface || surface->w <= 0 || surface->h <= 0) return false;
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_ABGR8888) return false;
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    const int w = surface->w, h = surface->h;
    into.argb.resize(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y) {
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        uint32_t* out = into.argb.data() + size_t(y) * size_t(w);
        for (int x = 0; x < w; ++x) {
            const uint32_t p = row[x];
            out[x] = format == SDL_PIXELFORMAT_ARGB8888 ? p : (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    into.width = w;
    into.height = h;
    findShown(into.shown, into.argb, w, h);
    return true;
}

// SDL's software renderer blends a tinted or see-through copy one pixel at a time, testing its blend
// flags at every pixel: the lumkins are hundreds of such copies a frame, a fading menu a third of the
// screen, a fading backdrop all of it. Ours do the same arithmetic (SDL 2's blitters from ARGB8888 with
// colour and alpha modulation), row by row, straight into the surface the renderer draws on.
SDL_Surface* SdlRenderer::ownSurface(SDL_Rect& clip) {
    if (!_software || !_keepScaled || SDL_GetRenderTarget(_renderer)) return nullptr;
    float scaleX = 1, scaleY = 1;
    SDL_RenderGetScale(_renderer, &scaleX, &scaleY);
    SDL_Rect viewport{};
    SDL_RenderGetViewport(_renderer, &viewport);
    if (scaleX != 1.0f || scaleY != 1.0f || viewport.x != 0 || viewport.y != 0) return nullptr;
    // What SDL has queued lies below.
    if (SDL_RenderFlush(_renderer) != 0) return nullptr;
    SDL_Surface* target = _target;
    if (!target) {
        SDL_Window* window = SDL_RenderGetWindow(_renderer);
        target = window ? SDL_GetWindowSurface(window) : nullptr;
    }
    if (!target || target->format->BytesPerPixel != 4) return nullptr;
    const Uint32 format = target->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) return nullptr;
    if (viewport.w != target->w || viewport.h != target->h) return nullptr;
    clip = {0, 0, target->w, target->h};
    if (SDL_RenderIsClipEnabled(_renderer) == SDL_TRUE) {
        SDL_Rect set{};
        SDL_RenderGetClipRect(_renderer, &set);
        if (SDL_IntersectRect(&clip, &set, &clip) != SDL_TRUE) clip = {0, 0, 0, 0};
    }
    return target;
}

bool SdlRenderer::blendOwn(const OwnPixels& pixels, float x, float y, const SDL_Color& c) {
    if (!pixels.Ok() || !(std::abs(x) < 1e6f && std::abs(y) < 1e6f)) return false;
    SDL_Rect clip{};
    SDL_Surface* target = ownSurface(clip);
    if (!target) return false;
    // The renderer places a copy at the whole pixel its position truncates to.
    const int x0 = int(x), y0 = int(y);
    const int left = std::max(0, clip.x - x0), top = std::max(0, clip.y - y0);
    const int right = std::min(pixels.width, clip.x + clip.w - x0),
              bottom = std::min(pixels.height, clip.y + clip.h - y0);
    if (left >= right || top >= bottom) return true;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    const bool alpha = target->format->format == SDL_PIXELFORMAT_ARGB8888;
    const uint32_t m[4] = {c.b, c.g, c.r, c.a};
    for (int row = top; row < bottom; ++row) {
        const auto [shownFrom, shownTo] = pixels.shown[size_t(row)];
        const int from = std::max(left, shownFrom), to = std::min(right, shownTo);
        if (from >= to) continue;
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(target->pixels) + (y0 + row) * target->pitch);
        blendRow(dst + x0 + from, pixels.argb.data() + size_t(row) * size_t(pixels.width) + from, to - from, m, alpha);
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    ++_ownCopies;
    return true;
}

bool SdlRenderer::copyDarkened(const OwnPixels& pixels, uint8_t k) {
    SDL_Rect clip{};
    SDL_Surface* target = pixels.Ok() ? ownSurface(clip) : nullptr;
    if (!target || pixels.width != target->w || pixels.height != target->h || clip.x != 0 || clip.y != 0 ||
        clip.w != target->w || clip.h != target->h)
        return false;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    const bool alpha = target->format->format == SDL_PIXELFORMAT_ARGB8888;
    for (int row = 0; row < pixels.height; ++row) {
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(target->pixels) + row * target->pitch);
        darkenRow(dst, pixels.argb.data() + size_t(row) * size_t(pixels.width), pixels.width, k, alpha);
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    ++_ownCopies;
    return true;
}

void SdlRenderer::copyAtOwnSize(SDL_Texture* texture, const OwnPixels* pixels, float x, float y, const SDL_Color& c) {
    // SDL blends a picture it need not tint with other arithmetic: only tinted ones are ours.
    const bool tinted = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint32 format = 0;
    int w = 0, h = 0;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_QueryTexture(texture, &format, nullptr, &w, &h);
    if (pixels && tinted && blend == SDL_BLENDMODE_BLEND && pixels->width == w && pixels->height == h &&
        (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888) && blendOwn(*pixels, x, y, c))
        return;
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const SDL_FRect dst{x, y, float(w), float(h)};
    SDL_RenderCopyF(_renderer, texture, nullptr, &dst);
}

void SdlRenderer::drawRichText(const UiRichText& label, const UiRect& r, float alpha, float clipTop) {
    const TextLayout& layout = label.Layout();
    for (const TextPiece& piece : layout.pieces) {
        const Color c = piece.style.color.value_or(piece.style.link >= 0 ? label.linkColor : label.color);
        float a = c.a * alpha;
        if (a <= 0) continue;
        int w = 0, h = 0;
        const OwnPixels* own = nullptr;
        SDL_Texture* texture = text(piece.text, label.LayoutPixelSize(), piece.style.bold, 0, TTF_WRAPPED_ALIGN_LEFT, w,
                                    h, piece.style.italic, &own);
        if (!texture) continue;
        const SDL_FRect dst{std::round(r.x + piece.x), std::round(r.y + piece.y), float(w), float(h)};
        if (dst.y < clipTop && h > 0) {
            // Scrolled partly under the edge above: the more is hidden, the fainter the rest.
            const float shown = std::clamp((dst.y + dst.h - clipTop) / dst.h, 0.0f, 1.0f);
            a *= shown * shown;
            if (a <= 0) continue;
        }
        copyAtOwnSize(texture, own, dst.x, dst.y, {channel(c.r), channel(c.g), channel(c.b), channel(a)});
        if (piece.style.link >= 0) {
            // Links are underlined, so they read as something to tap.
            const float thickness = std::max(1.0f, std::round(float(label.LayoutPixelSize()) / 14.0f));
            const SDL_FRect line{dst.x, dst.y + float(h) - thickness * 1.5f, piece.width, thickness};
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(_renderer, channel(c.r), channel(c.g), channel(c.b), channel(a * 0.8f));
            SDL_RenderFillRectF(_renderer, &line);
        }
    }
}

namespace {

// FNV-1a over the values that decide the picture.
struct Digest {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* data, size_t n) {
        const auto* b = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <typename T>
    void add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&value, sizeof value);
    }
    void add(const std::string& s) {
        add(s.size());
        bytes(s.data(), s.size());
    }
    void add(Color c) { add(std::array<float, 4>{c.r, c.g, c.b, c.a}); }
    void add(Vec2 v) { add(std::array<float, 2>{v.x, v.y}); }
    void add(Vec3 v) { add(std::array<float, 3>{v.x, v.y, v.z}); }
    void add(const UiRect& r) { add(std::array<float, 4>{r.x, r.y, r.width, r.height}); }
    void add(const Transform& t) {
        add(t.TransformPoint({0, 0, 0}));
        add(t.TransformPoint({1, 0, 0}));
        add(t.TransformPoint({0, 1, 0}));
    }
};

}  // namespace

uint64_t SdlRenderer::Fingerprint(const Scene& scene, const Camera& camera, double now) {
    Digest d;
    d.add(camera.screenWidth);
    d.add(camera.screenHeight);
    d.add(camera.WorldToScreen({0, 0, 0}));
    d.add(camera.WorldToScreen({1, 1, 0}));
    std::vector<Item> items;
    collectWorld(scene.Roots(), items);
    for (const Item& item : items) {
        d.add(item.layer);
        d.add(item.order);
        d.add(item.serial);
        d.add(int(item.kind));
        d.add(item.component->Owner().transform);
        switch (item.kind) {
            case Kind::Sprite: {
                const auto& v = static_cast<const SpriteView&>(*item.component);
                d.add(v.sprite);
                d.add(v.color);
                d.add(v.size);
                d.add(v.rasterScale);
                break;
            }
            case Kind::Line: {
                const auto& v = static_cast<const LineStripView&>(*item.component);
                for (const Vec3& p : v.points) d.add(p);
                d.add(v.points.size());
                d.add(v.startColor);
                d.add(v.endColor);
                d.add(v.width);
                d.add(v.haloColor);
                d.add(v.haloWidth);
                d.add(v.useWorldSpace);
                for (const auto& [name, value] : v.Vectors()) {
                    d.add(name);
                    d.add(std::array<float, 4>{value.x, value.y, value.z, value.w});
                }
                break;
            }
            case Kind::Trail: {
                const auto& v = static_cast<const TrailView&>(*item.component);
                // A trail fades with the clock while it has samples.
                if (!v.Samples().empty()) d.add(now);
                for (const auto& s : v.Samples()) {
                    d.add(s.position);
                    d.add(s.time);
                }
                d.add(v.startColor);
                d.add(v.endColor);
                d.add(v.time);
                d.add(v.width);
                break;
            }
            case Kind::Light: {
                const auto& v = static_cast<const Light2D&>(*item.component);
                d.add(int(v.shape));
                d.add(v.color);
                d.add(v.intensity);
                d.add(v.radius);
                d.add(v.falloff);
                for (const Vec3& p : v.shapePath) d.add(p);
                break;
            }
        }
    }
    for (const Canvas* canvas : CanvasesInDrawOrder(scene)) {
        d.add(canvas->Owner().Serial());
        ForEachUiObject(*canvas, camera, [&](const SceneObject& o, const UiPlacement& p, float alpha) {
            if (alpha <= 0) return;
            d.add(o.Serial());
            d.add(alpha);
            d.add(p.rect);
            d.add(p.scale);
            d.add(p.canvasScale);
            d.add(p.clipped);
            if (p.clipped) d.add(p.clip);
            if (auto* image = o.Get<UiImage>(); image && image->enabled) {
                d.add(image->sprite);
                d.add(image->color);
                d.add(int(image->Fit()));
                d.add(image->sliceBorder);
            }
            if (const SceneObject* owner = buttonOwner(o)) {
                const UiButton* button = owner->Get<UiButton>();
                d.add(button->pressed);
                d.add(button->hovered);
                d.add(IsInteractable(*owner));
                d.add(button->normalColor);
                d.add(button->pressedColor);
                d.add(button->hoverColor);
                d.add(button->disabledColor);
            }
            if (auto* label = o.Get<UiText>(); label && label->enabled) {
                d.add(label->text);
                d.add(label->fontSize);
                d.add(label->color);
                d.add(int(label->alignment));
                d.add(label->bold);
                d.add(label->shrinkToFit);
                d.add(label->ellipsis);
            }
            if (auto* rich = o.Get<UiRichText>(); rich && rich->enabled) {
                d.add(rich->Markup());
                d.add(rich->fontSize);
                d.add(rich->color);
                d.add(rich->linkColor);
                d.add(int(rich->alignment));
            }
        });
    }
    return d.h;
}

void SdlRenderer::Draw(const Scene& scene, const Camera& camera, double now) {
    ++_frame;
    drawWorld(scene, camera, now);
    drawUi(scene, camera);
    endFrame();
}

void SdlRenderer::drawWorld(const Scene& scene, const Camera& camera, double now) {
    std::vector<Item> items;
    collectWorld(scene.Roots(), items);
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::tie(a.layer, a.order, a.serial, a.index) < std::tie(b.layer, b.order, b.serial, b.index);
    });
    // Sprites in a row that share a texture and its blending go out as one call: the same triangles in
    // the same order, so the same pixels, at a fraction of the cost per sprite.
    SDL_Texture* batchTexture = nullptr;
    SDL_BlendMode batchBlend = SDL_BLENDMODE_BLEND;
    Mesh batch([](Vec2 p) { return p; });
    auto flush = [&] {
        if (!batchTexture) return;
        SDL_SetTextureBlendMode(batchTexture, batchBlend);
        batch.Draw(_renderer, batchTexture);
        // The texture is shared with the menus, which draw it blended.
        if (batchBlend != SDL_BLENDMODE_BLEND) SDL_SetTextureBlendMode(batchTexture, SDL_BLENDMODE_BLEND);
        batch.Clear();
        batchTexture = nullptr;
    };
    auto drawRange = [&](size_t from, size_t to) {
        for (size_t at = from; at < to; ++at) {
            const Item& item = items[at];
            if (item.kind != Kind::Sprite) flush();
            switch (item.kind) {
                case Kind::Sprite: {
                    const auto& view = static_cast<const SpriteView&>(*item.component);
                    if (view.sprite.empty() || view.color.a <= 0) break;
                    const Transform& t = view.Owner().transform;
                    const Vec2 h = view.size * 0.5f;
                    const Vec2 corners[4] = {{-h.x, h.y}, {h.x, h.y}, {h.x, -h.y}, {-h.x, -h.y}};
                    Vec2 screen[4];
                    for (int i = 0; i < 4; ++i) screen[i] = camera.WorldToScreen(t.TransformPoint(Vec3(corners[i])));
                    // A sprite many screens across shows nothing but a blur, and SDL's software renderer
                    // would stage it in a surface of its full size (gigabytes): it is not drawn.
                    const float kMaxDrawn = 8.0f * float(std::max(camera.screenWidth, camera.screenHeight));
                    if (!(Distance(screen[0], screen[1]) <= kMaxDrawn && Distance(screen[1], screen[2]) <= kMaxDrawn))
                        break;
                    const float k = std::clamp(view.rasterScale, 0.05f, 1.0f);
                    int wPx = int(std::ceil(Distance(screen[0], screen[1]) * k));
                    int hPx = int(std::ceil(Distance(screen[1], screen[2]) * k));
                    if (const int cap = view.maxRasterPx; cap > 0) {
                        // A glow that swells and shrinks passes through many sizes: it is rasterised at
                        // whole octaves up to the cap, so a few pictures serve every size it takes and
                        // its first flights rasterise no more than those.
                        const int longest = std::max(wPx, hPx);
                        int octave = 1;
                        while (octave < longest && octave < cap) octave *= 2;
                        const double k2 = double(std::min(octave, cap)) / std::max(1, longest);
                        wPx = std::max(1, int(std::lround(wPx * k2)));
                        hPx = std::max(1, int(std::lround(hPx * k2)));
                    }
                    if (wPx < 1 && hPx < 1) break;
                    bool opaque = false;
                    SDL_Texture* texture = sprite(view.sprite, wPx, hPx, false, &opaque);
                    if (!texture) break;
                    const SDL_Color c = toSdl(view.color);
                    // An opaque picture at full alpha covers what lies below whatever the blending: it is
                    // copied without reading the screen back (a backdrop is the whole screen).
                    const SDL_BlendMode blend = opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
                    // SDL's software renderer draws an upright quad as a scaled copy, scaling into a
                    // scratch surface on every draw; one kept at the drawn size is copied as it is.
                    // Upright and not mirrored, as the software renderer turns into a copy of the picture.
                    const bool upright = screen[0].y == screen[1].y && screen[1].x == screen[2].x &&
                                         screen[2].y == screen[3].y && screen[3].x == screen[0].x &&
                                         screen[1].x > screen[0].x && screen[3].y > screen[0].y;
                    const OwnPixels* pixels = nullptr;
                    SDL_Texture* scaled = _software && _keepScaled && upright
                                              ? keptScaled(view.sprite, texture, screen[1].x - screen[0].x,
                                                           screen[3].y - screen[0].y, &pixels)
                                              : nullptr;
                    if (scaled) {
                        flush();
                        SDL_SetTextureBlendMode(scaled, blend);
                        copyAtOwnSize(scaled, pixels, screen[0].x, screen[0].y, c);
                        break;
                    }
                    if (texture != batchTexture || blend != batchBlend) flush();
                    batchTexture = texture;
                    batchBlend = blend;
                    const Vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                    int v[4];
                    for (int i = 0; i < 4; ++i) v[i] = batch.Vertex(screen[i], c, uv[i]);
                    batch.Quad(v[0], v[1], v[2], v[3]);
                    break;
                }
                case Kind::Line:
                    drawLine(_renderer, static_cast<const LineStripView&>(*item.component), camera);
                    break;
                case Kind::Trail:
                    drawTrail(_renderer, static_cast<const TrailView&>(*item.component), camera, now);
                    break;
                case Kind::Light: {
                    const auto& light = static_cast<const Light2D&>(*item.component);
                    if (light.intensity <= 0) break;
                    if (light.shape == Light2D::Shape::Polygon) {
                        drawPolygonLight(_renderer, light, camera);
                        break;
                    }
                    SDL_Texture* texture = glow();
                    if (!texture) break;
                    const Vec2 centre = camera.WorldToScreen(light.Owner().transform.Position());
                    const float r = light.radius * camera.PixelsPerUnit();
                    // The glow kept at its drawn size, as the sprites are.
                    SDL_Texture* scaled =
                        _software && _keepScaled ? keptScaled("glow", texture, 2 * r, 2 * r) : nullptr;
                    if (scaled) SDL_SetTextureBlendMode(scaled, SDL_BLENDMODE_ADD);
                    intensityPasses(light.intensity, [&](float k) {
                        const Color c = light.color;
                        SDL_Texture* drawn = scaled ? scaled : texture;
                        int sw = 0, sh = 0;
                        if (scaled) SDL_QueryTexture(scaled, nullptr, nullptr, &sw, &sh);
                        const SDL_FRect dst{centre.x - r, centre.y - r, scaled ? float(sw) : 2 * r,
                                            scaled ? float(sh) : 2 * r};
                        SDL_SetTextureColorMod(drawn, channel(c.r * k), channel(c.g * k), channel(c.b * k));
                        SDL_SetTextureAlphaMod(drawn, channel(c.a));
                        SDL_RenderCopyF(_renderer, drawn, nullptr, &dst);
                    });
                    break;
                }
            }
        }
        flush();
    };

    // The backdrop, the sprites at the bottom of the Background layer, is the costliest drawing: pictures
    // rasterised small and scaled up over the whole screen, two of them while day and night fade. An
    // opaque one that covers the screen is drawn once at full alpha into a texture of the screen's size
    // when it has held still (but for its alpha) for a frame, and from then on copied pixel for pixel
    // at its alpha.
    size_t backdrop = 0;
    while (backdrop < items.size() && items[backdrop].kind == Kind::Sprite &&
           items[backdrop].layer == int(SortingLayer::Background) && backdrop < _backdrops.size()) {
        ++backdrop;
    }
    int outputW = 0, outputH = 0;
    SDL_GetRendererOutputSize(_renderer, &outputW, &outputH);
    const bool targets = outputW == camera.screenWidth && outputH == camera.screenHeight &&
                         SDL_RenderTargetSupported(_renderer) == SDL_TRUE;
    // The screen starts black, but for a first backdrop copied over all of it.
    bool cleared = false;
    auto clear = [&] {
        if (cleared) return;
        cleared = true;
        SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
        SDL_RenderClear(_renderer);
    };
    for (size_t i = 0; i < _backdrops.size(); ++i) {
        KeptLayer& kept = _backdrops[i];
        if (i >= backdrop || !targets) {
            kept.key = 0;
            kept.ready = false;
            if (i < backdrop) {
                clear();
                drawRange(i, i + 1);
            }
            continue;
        }
        const auto& view = static_cast<const SpriteView&>(*items[i].component);
        const Transform& t = view.Owner().transform;
        const Vec2 h = view.size * 0.5f;
        const Vec2 topLeft = camera.WorldToScreen(t.TransformPoint({-h.x, h.y, 0}));
        const Vec2 topRight = camera.WorldToScreen(t.TransformPoint({h.x, h.y, 0}));
        const Vec2 bottomRight = camera.WorldToScreen(t.TransformPoint({h.x, -h.y, 0}));
        const float k = std::clamp(view.rasterScale, 0.05f, 1.0f);
        bool opaque = false;
        SDL_Texture* texture = sprite(view.sprite, int(std::ceil(Distance(topLeft, topRight) * k)),
                                      int(std::ceil(Distance(topRight, bottomRight) * k)), false, &opaque);
        const bool covers = topLeft.y == topRight.y && topRight.x == bottomRight.x && topLeft.x <= 0.0f &&
                            topLeft.y <= 0.0f && bottomRight.x >= float(outputW) && bottomRight.y >= float(outputH);
        Digest key;
        key.add(outputW);
        key.add(outputH);
        key.add(items[i].serial);
        key.add(texture);
        key.add(topLeft);
        key.add(bottomRight);
        key.add(std::array<float, 3>{view.color.r, view.color.g, view.color.b});
        if (!texture || !opaque || !covers || key.h != kept.key) {
            // Changing, or not a plain cover of the screen: drawn straight to it.
            kept.key = texture && opaque && covers ? key.h : 0;
            kept.ready = false;
            clear();
            drawRange(i, i + 1);
            continue;
        }
        if (!kept.ready) {
            int tw = 0, th = 0;
            if (kept.texture) SDL_QueryTexture(kept.texture, nullptr, nullptr, &tw, &th);
            if (!kept.texture || tw != outputW || th != outputH) {
                if (kept.texture) SDL_DestroyTexture(kept.texture);
                kept.texture =
                    SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outputW, outputH);
                if (kept.texture) SDL_SetTextureScaleMode(kept.texture, SDL_ScaleModeNearest);
            }
            if (!kept.texture || SDL_SetRenderTarget(_renderer, kept.texture) != 0) {
                clear();
                drawRange(i, i + 1);
                continue;
            }
            SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
            SDL_RenderClear(_renderer);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            const SDL_Color c = toSdl(view.color.WithAlpha(1.0f));
            Mesh mesh([](Vec2 p) { return p; });
            const Vec2 bottomLeft = camera.WorldToScreen(t.TransformPoint({-h.x, -h.y, 0}));
            const int v0 = mesh.Vertex(topLeft, c, {0, 0}), v1 = mesh.Vertex(topRight, c, {1, 0});
            const int v2 = mesh.Vertex(bottomRight, c, {1, 1}), v3 = mesh.Vertex(bottomLeft, c, {0, 1});
            mesh.Quad(v0, v1, v2, v3);
            mesh.Draw(_renderer, texture);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            // Read back where the software renderer blends it itself.
            kept.pixels = {};
            if (_software && _keepScaled) readTarget(kept.pixels, outputW, outputH);
            SDL_SetRenderTarget(_renderer, nullptr);
            kept.ready = true;
        }
        const Uint8 alpha = channel(view.color.a);
        // The lowest picture fades over the black screen: blending it there darkens each channel by its
        // alpha, as a copy does that writes every pixel, so the screen need not be cleared first.
        const bool overBlack = i == 0 && _software && _keepScaled && alpha < 255;
        if (overBlack && !cleared && copyDarkened(kept.pixels, alpha)) {
            cleared = true;
            continue;
        }
        if (i > 0 && alpha < 255 && blendOwn(kept.pixels, 0, 0, {255, 255, 255, alpha})) continue;
        // A copy at full alpha covers the whole screen too.
        if (alpha == 255 || overBlack) {
            cleared = true;
        } else {
            clear();
        }
        SDL_SetTextureBlendMode(kept.texture, alpha == 255 || overBlack ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetTextureAlphaMod(kept.texture, overBlack ? 255 : alpha);
        SDL_SetTextureColorMod(kept.texture, overBlack ? alpha : 255, overBlack ? alpha : 255, overBlack ? alpha : 255);
        SDL_RenderCopy(_renderer, kept.texture, nullptr, nullptr);
    }
    clear();
    drawRange(backdrop, items.size());
}

void SdlRenderer::drawUi(const Scene& scene, const Camera& camera) {
    for (const Canvas* canvas : CanvasesInDrawOrder(scene)) {
        SDL_RenderSetClipRect(_renderer, nullptr);
        ForEachUiObject(*canvas, camera, [&](const SceneObject& o, const UiPlacement& p, float alpha) {
            if (alpha <= 0) return;
            float clipTop = -std::numeric_limits<float>::infinity();
            if (p.clipped) {
                const UiRect c = ScreenRectOf(p, p.clip);
                clipTop = c.y;
                const int x0 = int(std::floor(c.x)), y0 = int(std::floor(c.y));
                const SDL_Rect clip{x0, y0, int(std::ceil(c.x + c.width)) - x0, int(std::ceil(c.y + c.height)) - y0};
                if (clip.w <= 0 || clip.h <= 0) return;
                SDL_RenderSetClipRect(_renderer, &clip);
            } else {
                SDL_RenderSetClipRect(_renderer, nullptr);
            }
            const UiRect r = ScreenRectOf(p);
            if (auto* image = o.Get<UiImage>(); image && image->enabled) drawImage(o, *image, r, alpha, p.canvasScale);
            if (auto* rich = o.Get<UiRichText>(); rich && rich->enabled) drawRichText(*rich, r, alpha, clipTop);
            if (auto* label = o.Get<UiText>(); label && label->enabled && !label->text.empty()) {
                const Color c = label->color;
                const float a = c.a * alpha;
                int px = int(std::lround(label->fontSize * p.canvasScale * std::abs(p.scale.y)));
                if (px < 1 || a <= 0) return;
                const int align = label->alignment == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : label->alignment == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                         : TTF_WRAPPED_ALIGN_CENTER;
                int w = 0, h = 0;
                const int wrap = std::max(1, int(std::floor(r.width)));
                const Shaped* shaped = &shapedText(*label, px, wrap);
                const OwnPixels* own = nullptr;
                SDL_Texture* texture =
                    text(shaped->text, px, label->bold, std::max(wrap, shaped->widest) + px, align, w, h, false, &own);
                if (label->shrinkToFit) {
                    const int smallest = std::max(1, px / 2);
                    while (texture && (float(h) > r.height || !shaped->fits) && px > smallest) {
                        px = std::max(smallest, int(float(px) * 0.9f));
                        shaped = &shapedText(*label, px, wrap);
                        texture = text(shaped->text, px, label->bold, std::max(wrap, shaped->widest) + px, align, w, h,
                                       false, &own);
                    }
                }
                if (!texture) return;
                float x = r.x + (r.width - float(w)) * 0.5f;
                if (label->alignment == TextAlign::Left) x = r.x;
                if (label->alignment == TextAlign::Right) x = r.x + r.width - float(w);
                copyAtOwnSize(texture, own, std::round(x), std::round(r.y + (r.height - float(h)) * 0.5f),
                              {channel(c.r), channel(c.g), channel(c.b), channel(a)});
            }
        });
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

void SdlRenderer::endFrame() {
    // Unused rasterisations go after a while, so that animated sizes and changing texts do not pile up.
    std::erase_if(_sprites, [this](auto& e) {
        if (_frame - e.second.lastUsed <= kKeepSprites) return false;
        SDL_DestroyTexture(e.second.texture);
        return true;
    });
    std::erase_if(_asked, [this](const auto& e) { return e.second + 2 < _frame; });
    std::erase_if(_scaled, [this](auto& e) {
        if (_frame - e.second.lastUsed <= kKeepTexts) return false;
        SDL_DestroyTexture(e.second.texture);
        return true;
    });
    std::erase_if(_panels, [this](auto& e) {
        if (_frame - e.second.lastUsed <= kKeepTexts) return false;
        SDL_DestroyTexture(e.second.texture);
        return true;
    });
    std::erase_if(_texts, [this](auto& e) {
        if (_frame - e.second.lastUsed <= kKeepTexts) return false;
        SDL_DestroyTexture(e.second.texture);
        return true;
    });
}

SoftwareCanvas::SoftwareCanvas(int width, int height, const Resources& resources, bool withAlpha) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32,
                                              withAlpha ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGB888);
    if (!_surface) return;
    _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (_renderer) _draw = std::make_unique<SdlRenderer>(_renderer, resources);
    if (_draw) _draw->DrawsOn(_surface);
}

SoftwareCanvas::~SoftwareCanvas() {
    _draw.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

void SoftwareCanvas::Draw(const Scene& scene, const Camera& camera, double now) {
    if (_draw) _draw->Draw(scene, camera, now);
}

bool SoftwareCanvas::SavePng(const std::string& path, std::string* error) const {
    if (!_surface) {
        if (error) *error = "no drawing surface";
        return false;
    }
    // SDL_image does not see a write that fails late (a full disk): the picture is written beside,
    // read back whole, and only then put in place atomically, every failure reported.
    const std::string draft = path + ".draft-" + std::to_string(::getpid());
    if (IMG_SavePNG(_surface, draft.c_str()) != 0) {
        if (error) *error = IMG_GetError();
        std::remove(draft.c_str());
        return false;
    }
    const auto bytes = ReadWholeFile(draft);
    std::remove(draft.c_str());
    static const std::string kEnd("IEND\xae\x42\x60\x82", 8);
    if (!bytes || bytes->size() < kEnd.size() || bytes->compare(bytes->size() - kEnd.size(), kEnd.size(), kEnd) != 0) {
        if (error) *error = "the picture could not be written whole";
        return false;
    }
    return WriteFileAtomically(path, *bytes, error);
}

}  // namespace lumkin
