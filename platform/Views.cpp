/*
 * Computes wave points for strips, keeps the recent path of trails, tests points against collider
 * shapes and drives sound loops. The components share no state with one another. OverlapPoint
 * walks the tree of active objects and asks the enabled colliders through ContainsWorldPoint. In
 * AudioSource the loop handle ties Play, Stop and SetVolume together.
 */
#include "platform/Views.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/Services.h"

namespace lumkin {

std::vector<Vec2> LineStripView::Wavy(const std::vector<Vec2>& points, float amplitude, float wavelength) {
    // Written as negated comparisons so that NaN also returns the points unchanged.
    if (!(amplitude > 0.0f) || !(wavelength > 0.0f) || points.size() < 2) return points;
    // Eight points a wave are smooth at any size the board is drawn.
    constexpr int kPerWave = 8;
    std::vector<Vec2> out{points.front()};
    for (size_t i = 1; i < points.size(); ++i) {
        const Vec2 a = points[i - 1], b = points[i];
        const float length = Distance(a, b);
        // A repeated point has no direction; skipping it avoids a division by zero.
        if (length <= 0.0f) continue;
        const Vec2 d = (b - a) / length;
        const Vec2 n{-d.y, d.x};
        // A whole number of half waves, so that the wave ends on the line.
        const int halves = std::max(1, int(std::lround(2.0f * length / wavelength)));
        // Length 3 at wavelength 2 gives 3 half waves, so 12 steps of 0.25 each.
        const int steps = halves * kPerWave / 2;
        for (int k = 1; k <= steps; ++k) {
            const float u = float(k) / float(steps);
            const float across = amplitude * std::sin(std::numbers::pi_v<float> * float(halves) * u);
            // The sine of a multiple of pi is not exactly zero in floats, so the last step is put
            // on the line outright.
            out.push_back(a + d * (length * u) + n * (k == steps ? 0.0f : across));
        }
    }
    return out;
}

void LineStripView::SetVector(const std::string& name, Vec4 value) {
    for (auto& [key, v] : _vectors) {
        if (key == name) {
            v = value;
            return;
        }
    }
    _vectors.emplace_back(name, value);
}

Vec4 LineStripView::GetVector(const std::string& name) const {
    for (const auto& [key, v] : _vectors) {
        if (key == name) return v;
    }
    return {};
}

TrailView::TrailView() = default;
TrailView::~TrailView() = default;

void TrailView::Sample(double now) {
    const Vec3 p = Owner().transform.Position();
    // The squared limit means a move of 0.0001 units. A resting object only renews its last
    // sample, so the list does not grow and the head does not expire.
    if (_samples.empty() || (_samples.back().position - p).SqrLength() > 1e-8f) {
        _samples.push_back({p, now});
    } else {
        _samples.back().time = now;
    }
    const double oldest = now - time;
    std::erase_if(_samples, [oldest](const auto& s) { return s.time < oldest; });
}

bool Collider2D::ContainsWorldPoint(Vec2 world) const {
    const Vec3 local3 = Owner().transform.InverseTransformPoint({world.x, world.y, 0.0f});
    const Vec2 p = Vec2{local3.x, local3.y} - offset;
    switch (shape) {
        case Shape::Box:
            return std::abs(p.x) <= size.x * 0.5f && std::abs(p.y) <= size.y * 0.5f;
        case Shape::Circle:
            return p.SqrLength() <= radius * radius;
        case Shape::Polygon: {
            bool inside = false;
            // With no points the start of j wraps around, but the loop body never runs.
            for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                const Vec2 a = points[i];
                const Vec2 b = points[j];
                // Even-odd rule: each edge crossed to the right of the point flips the result. The
                // first test also rules out level edges, so the division is never by zero.
                if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
                    inside = !inside;
                }
            }
            return inside;
        }
    }
    return false;
}

namespace {
void collect(const std::vector<std::unique_ptr<SceneObject>>& list, Vec2 world, std::vector<Collider2D*>& out) {
    for (const auto& o : list) {
        // Skipping an object here skips its whole subtree.
        if (o->IsDestroyed() || !o->ActiveSelf()) continue;
        for (const auto& c : o->Components()) {
            auto* collider = c->As<Collider2D>();
            if (collider && collider->enabled && collider->ContainsWorldPoint(world)) out.push_back(collider);
        }
        collect(o->Children(), world, out);
    }
}
}  // namespace

std::vector<Collider2D*> OverlapPoint(const Scene& scene, Vec2 world) {
    std::vector<Collider2D*> out;
    collect(scene.Roots(), world, out);
    // Colliders on the same object compare equal and keep their component order.
    std::stable_sort(out.begin(), out.end(),
                     [](Collider2D* a, Collider2D* b) { return a->Owner().Serial() > b->Owner().Serial(); });
    return out;
}

AudioSource::~AudioSource() {
    // Once the handle is gone nothing here could end the loop.
    Stop();
}

void AudioSource::Play() {
    auto& audio = *GetScene().Svc().audio;
    if (loop) {
        // Handle 0 means no loop, so a repeated Play does not start a second one.
        if (_loopHandle == 0) _loopHandle = audio.StartLoop(clip, volume);
    } else {
        audio.PlayOnce(clip, volume);
    }
}

void AudioSource::Stop() {
    // Tests the handle, not the loop flag, so a loop still stops after the flag is cleared.
    if (_loopHandle != 0) {
        GetScene().Svc().audio->StopLoop(_loopHandle);
        _loopHandle = 0;
    }
}

void AudioSource::SetVolume(float v) {
    if (v == volume) return;
    volume = v;
    if (_loopHandle != 0) GetScene().Svc().audio->SetLoopVolume(_loopHandle, volume);
}

}  // namespace lumkin
