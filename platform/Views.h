#pragma once
// What the scene draws and hears: sprite, line strip and trail views, 2D lights, colliders for the 2D
// hit test, and audio sources. These are plain data read by the renderer each frame; the game sets
// them and never draws anything itself.

#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Scene.h"

namespace lumkin {

// Drawing order: sorting layer, then order in layer, then creation order.
enum class SortingLayer : int {
    Background = 0,
    Board = 10,
    Lines = 20,
    Numbers = 30,
    Creatures = 40,
    Effects = 50,
    Jar = 60,
};

struct Sorting {
    SortingLayer layer = SortingLayer::Board;
    int order = 0;
};

// A sprite drawn centred on its object, size in the object's local units (scaled by its world scale).
class SpriteView final : public Component {
public:
    std::string sprite;  // resource name, "Images/number-1"
    Color color;
    Vec2 size{1.0f, 1.0f};
    bool enabled = true;
    // A vector picture is rasterised at this share of its drawn size and scaled up: for large soft
    // pictures (the backdrops), whose detail does not need every pixel and whose rasterising costs.
    float rasterScale = 1.0f;
    // Above 0, the most pixels a side it is rasterised at however large it is drawn, and below that it
    // is rasterised at whole octaves (a power of two a side): for a soft picture (a glow) that swells
    // far past the screen for a moment, where every new size would otherwise be rasterised afresh, each
    // costing more than a frame at a phone's pixel density.
    int maxRasterPx = 0;
    Sorting sorting;
};

// A strip through points. "_Frequency" (see SetVector) non-zero gives a tentative look: a dashed strand
// whose spacing follows the vector along the strand's axis. "_Wave" (amplitude, wavelength) with both
// above zero draws the strand as a wave, a shape that reads without its colour.
class LineStripView final : public Component {
public:
    // The points of a wave along a polyline: a sine across each segment, amplitude and wavelength in
    // the points' units, starting and ending on the line; the points as they are when either is not
    // above zero.
    static std::vector<Vec2> Wavy(const std::vector<Vec2>& points, float amplitude, float wavelength);

public:
    std::vector<Vec3> points;
    Color startColor;
    Color endColor;
    float width = 0.1f;  // in the strip's space (local units unless useWorldSpace)
    // A rim drawn under the strip, `haloWidth` wider on every side (at least a pixel); none while clear.
    Color haloColor{0, 0, 0, 0};
    float haloWidth = 0.0f;
    bool useWorldSpace = false;
    bool enabled = true;
    Sorting sorting{SortingLayer::Lines, 0};

    void SetVector(const std::string& name, Vec4 value);
    Vec4 GetVector(const std::string& name) const;
    const std::vector<std::pair<std::string, Vec4>>& Vectors() const { return _vectors; }

private:
    std::vector<std::pair<std::string, Vec4>> _vectors;
};

// A fading ribbon behind a moving object; the scene samples its world position every frame.
class TrailView final : public Component {
public:
    TrailView();
    ~TrailView() override;
    Color startColor;
    Color endColor{1, 1, 1, 0};
    float time = 0.3f;    // seconds a sample stays
    float width = 0.05f;  // world units at the head
    bool enabled = true;
    Sorting sorting{SortingLayer::Creatures, -1};

    struct TrailPoint {
        Vec3 position;
        double time = 0.0;
    };
    const std::vector<TrailPoint>& Samples() const { return _samples; }
    void Clear() { _samples.clear(); }
    // Adds the owner's world position at the given time and drops samples older than the trail.
    void Sample(double now);

private:
    std::vector<TrailPoint> _samples;
};

// A 2D light, drawn as an additive glow: a point light with a radius, or a polygon with a soft edge.
class Light2D final : public Component {
public:
    enum class Shape { Point, Polygon };
    Shape shape = Shape::Point;
    Color color;
    float intensity = 1.0f;
    float radius = 1.0f;          // point light: outer radius in world units
    float falloff = 0.1f;         // polygon light: width of the soft edge in world units
    std::vector<Vec3> shapePath;  // polygon light: points in the object's local space
    bool enabled = true;
    Sorting sorting{SortingLayer::Effects, 0};
};

// A shape for the 2D hit test, in the object's local space.
class Collider2D final : public Component {
public:
    enum class Shape { Box, Circle, Polygon };
    Shape shape = Shape::Box;
    Vec2 offset;
    Vec2 size{1.0f, 1.0f};
    float radius = 0.5f;
    std::vector<Vec2> points;
    bool enabled = true;

    bool ContainsWorldPoint(Vec2 world) const;
};

// Every enabled collider on an active object that contains the world point, topmost (newest) first.
std::vector<Collider2D*> OverlapPoint(const Scene& scene, Vec2 world);

// A sound source: a looping clip whose volume may change every frame, or one-shot plays that overlap.
class AudioSource final : public Component {
public:
    ~AudioSource() override;
    std::string clip;  // resource name, "Sounds/line-on.wav"
    float volume = 1.0f;
    bool loop = false;

    // A loop starts (or keeps playing); a one-shot source plays its clip once more on a free channel.
    void Play();
    void Stop();
    bool IsPlaying() const { return _loopHandle != 0; }
    void SetVolume(float volume);

private:
    int _loopHandle = 0;
};

}  // namespace lumkin
