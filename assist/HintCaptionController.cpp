#include "assist/HintCaptionController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "board/NumberController.h"
#include "board/PuzzleController.h"
#include "platform/Palette.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/UiLayout.h"
#include "platform/Views.h"
#include "shell/DialogStateController.h"

namespace lumkin {

namespace {

// Canvas units. The panel's picture has a shadow margin of this much on every side.
constexpr float kShadow = 28.0f;
constexpr float kGap = 16.0f;
// The bar at the top of the safe area, with its own gap above it.
constexpr float kBarSpace = 106.0f;
// A band across the screen: wide enough for long sentences in three or four lines; a column beside the
// board is narrower and so taller.
constexpr float kBandWidth = 1400.0f;
constexpr float kMinBandHeight = 120.0f;
constexpr float kColumnMinWidth = 420.0f;
constexpr float kColumnMaxWidth = 900.0f;
// The text's margins inside the visible panel, and its line height in the body size.
constexpr float kTextInsetX = 28.0f;
constexpr float kTextInsetY = 20.0f;
constexpr float kLineHeight = 1.25f;
constexpr float kPulsePeriod = 1.2f;
constexpr Color kPulseColor = palette::WARM_LIGHT;

// A glyph of the body font is about half its size wide.
constexpr float kGlyphWidth = 0.52f;
constexpr float kHalfWord = 3.0f;

bool overlaps(const UiRect& r, Vec2 centre, float radius) {
    const float nx = std::clamp(centre.x, r.x, r.x + r.width);
    const float ny = std::clamp(centre.y, r.y, r.y + r.height);
    return (nx - centre.x) * (nx - centre.x) + (ny - centre.y) * (ny - centre.y) < radius * radius;
}

}  // namespace

void HintCaptionController::Start() {
    Scene& scene = GetScene();
    _board = scene.FindController<PuzzleController>("Puzzle");
    _dialogs = scene.FindController<DialogStateController>("State");
    _group = Owner().Get<UiGroup>();
    _safeArea = Owner().FindChild("SafeArea");
    _nameRow = scene.Find("Share Code Button");
    if (SceneObject* panel = Owner().FindDescendant("Hint Caption Panel")) _panel = panel->Get<RectTransform>();
    if (SceneObject* label = Owner().FindDescendant("Hint Caption Text")) _label = label->Get<UiText>();
    if (_group) _group->alpha = 0.0f;
    if (_safeArea) _safeArea->SetActive(false);
}

void HintCaptionController::Show(std::string text, std::vector<Focus> focus) {
    dropLights();
    _text = std::move(text);
    _focus = std::move(focus);
    if (_label) _label->text = _text;
    _showing = !_text.empty();
    _shown = 0.0f;
    _phase = 0.0f;
    _changesAtShow = _board ? _board->BoardChanges() : 0;
    if (!_showing) {
        hide();
        return;
    }
    // A caption that replaces one still on screen starts from where that one's fade was.
    if (_safeArea && !_safeArea->ActiveSelf()) {
        _safeArea->SetActive(true);
        if (_group) _group->alpha = 0.0f;
    }
    for (std::size_t i = 0; i < _focus.size(); ++i) {
        SceneObject& object = GetScene().Create("Hint Focus");
        auto& light = object.Add<Light2D>();
        light.color = kPulseColor;
        light.intensity = 0.0f;
        light.falloff = 0.12f;
        light.shape = _focus[i].From == _focus[i].To ? Light2D::Shape::Point : Light2D::Shape::Polygon;
        _lights.push_back(&object);
    }
    place();
    pulse(0.0f);
}

void HintCaptionController::hide() {
    _showing = false;
    dropLights();
    if (_group) _group->alpha = 0.0f;
    if (_safeArea) _safeArea->SetActive(false);
}

void HintCaptionController::dropLights() {
    for (SceneObject* light : _lights) GetScene().Destroy(*light);
    _lights.clear();
}

void HintCaptionController::Update() {
    if (!_group || !_safeArea || !_safeArea->ActiveSelf()) return;
    const float dt = float(Svc().time.FrameTime());
    // The player moved, the puzzle went or the time is up: the caption fades out.
    const bool gone = !_board || _board->Solved() || _board->BoardChanges() != _changesAtShow;
    const bool dialogOpen = _dialogs && _dialogs->IsDialogOpen();
    if (_showing && !dialogOpen && _group->alpha >= 1.0f) _shown += dt;
    if (_showing && (gone || _shown >= SHOW_SECONDS)) _showing = false;
    if (_showing) {
        _group->alpha = std::min(1.0f, _group->alpha + FADE_RATE * dt);
    } else {
        _group->alpha = std::max(0.0f, _group->alpha - FADE_RATE * dt);
        if (_group->alpha <= 0.0f) {
            hide();
            return;
        }
    }
    // Every frame: the safe area and the board may have been fitted to a new screen.
    place();
    _phase += dt;
    pulse(_group->alpha);
}

void HintCaptionController::pulse(float strength) {
    if (!_board) return;
    const Transform& board = _board->Owner().transform;
    const float scale = board.WorldScale().x;
    const float wave = 0.5f + 0.5f * std::sin(_phase * 2.0f * kPi / kPulsePeriod);
    for (std::size_t i = 0; i < _lights.size() && i < _focus.size(); ++i) {
        auto* light = _lights[i]->Get<Light2D>();
        if (!light) continue;
        light->intensity = strength * (0.15f + 0.35f * wave);
        const Focus& f = _focus[i];
        const Vec3 from = board.TransformPoint({f.From.x, f.From.y, 0.0f});
        const Vec3 to = board.TransformPoint({f.To.x, f.To.y, 0.0f});
        if (light->shape == Light2D::Shape::Point) {
            _lights[i]->transform.SetPosition(from);
            light->radius = 0.6f * scale;
            continue;
        }
        // A band along the line, as wide as a double line; the object stays at the origin, so its shape
        // points are world positions.
        const Vec3 along = to - from;
        const float length = along.Length();
        if (length <= 0.0f) continue;
        const Vec3 side = Vec3{-along.y, along.x, 0.0f} * (0.18f * scale / length);
        light->shapePath = {from + side, to + side, to - side, from - side};
    }
}

float HintCaptionController::textHeight(float panelWidth, float size) const {
    // Characters, not bytes: German umlauts take two bytes each.
    std::size_t glyphs = 0;
    for (const char c : _text) glyphs += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    // The size the scene gave the label, unless a smaller one is asked for.
    if (size <= 0.0f) size = labelSize();
    // Wrapping at word ends leaves about half a word unused on each line.
    const float perLine =
        std::max(1.0f, std::floor((panelWidth - 2.0f * kTextInsetX) / (kGlyphWidth * size)) - kHalfWord);
    const float lines = std::max(1.0f, std::ceil(float(glyphs) / perLine));
    return lines * kLineHeight * size + 2.0f * kTextInsetY;
}

float HintCaptionController::labelSize() const {
    return _label ? _label->fontSize : 44.0f;
}

void HintCaptionController::place() {
    const Camera& camera = Svc().camera;
    if (!_panel || !_safeArea || !_board) return;
    UiPlacement safe;
    if (!PlaceUi(*_safeArea, camera, safe)) return;
    const UiRect area = safe.rect;

    // The numbers in the safe area's units, each with the room its digit and lumkins take.
    const Transform& board = _board->Owner().transform;
    const float worldPerPixel = 2.0f * camera.orthographicSize / float(std::max(1, camera.screenHeight));
    const float radius = 0.55f * board.WorldScale().x / worldPerPixel / safe.canvasScale;
    std::vector<Vec2> numbers;
    float left = area.x + area.width;
    float right = area.x;
    for (const NumberController* number : _board->Numbers()) {
        const Vec3 world = board.TransformPoint({float(number->x), float(number->y), 0.0f});
        const Vec2 c = ScreenToCanvas(safe, camera.WorldToScreen(world));
        numbers.push_back({c.x - area.x, c.y - area.y});
        left = std::min(left, c.x - radius);
        right = std::max(right, c.x + radius);
    }
    left -= area.x;
    right -= area.x;
    // The island or line the hint is about, as points along it: the caption never hides these.
    std::vector<Vec2> focus;
    for (const Focus& f : _focus) {
        constexpr int kSteps = 4;
        for (int i = 0; i <= kSteps; ++i) {
            const float t = float(i) / float(kSteps);
            const Vec2 p = f.From + (f.To - f.From) * t;
            const Vec2 c = ScreenToCanvas(safe, camera.WorldToScreen(board.TransformPoint({p.x, p.y, 0.0f})));
            focus.push_back({c.x - area.x, c.y - area.y});
            if (f.From == f.To) break;
        }
    }

    // Candidates in the safe area's own units (origin bottom left), the visible panel without its
    // shadow, each as high as the text needs: a band at the bottom, one under the bar, a column beside
    // the board on either side; then the two bands giving up height, down to two lines, to fit between
    // the board and the screen's edge or the bar.
    float lowest = area.height;
    float highest = 0.0f;
    for (const Vec2 c : numbers) {
        lowest = std::min(lowest, c.y - radius);
        highest = std::max(highest, c.y + radius);
    }
    // Under the bar and its name row, wherever that row ends on this screen.
    float top = area.height - kBarSpace;
    if (_nameRow && _nameRow->ActiveInHierarchy()) {
        UiPlacement row;
        if (PlaceUi(*_nameRow, camera, row)) {
            const UiRect r = ScreenRectOf(row);
            const Vec2 bottom = ScreenToCanvas(safe, {r.x, r.y + r.height});
            top = std::min(top, bottom.y - area.y);
        }
    }
    std::vector<UiRect> candidates;
    const float bandWidth = std::min(kBandWidth, area.width - 2.0f * kGap);
    const float bandX = (area.width - bandWidth) * 0.5f;
    const float bandHeight = textHeight(bandWidth);
    candidates.push_back({bandX, kGap, bandWidth, bandHeight});
    candidates.push_back({bandX, top - kGap - bandHeight, bandWidth, bandHeight});
    const float leftWidth = std::min(kColumnMaxWidth, left - 2.0f * kGap);
    const float rightWidth = std::min(kColumnMaxWidth, area.width - right - 2.0f * kGap);
    if (leftWidth >= kColumnMinWidth) {
        candidates.push_back(
            {left - kGap - leftWidth, kGap, leftWidth, std::min(textHeight(leftWidth), top - 2.0f * kGap)});
    }
    if (rightWidth >= kColumnMinWidth) {
        candidates.push_back({right + kGap, kGap, rightWidth, std::min(textHeight(rightWidth), top - 2.0f * kGap)});
    }
    // A squeezed band still holds the text at the smallest size a player can read (the label gives up
    // size in steps of a tenth, hence the margin); a gap smaller than that is not used, and the band
    // lies over the board's edge instead.
    const float legible = MIN_TEXT_POINTS * std::max(1.0f, camera.pixelRatio) / std::max(1e-4f, safe.canvasScale);
    const float legibleHeight =
        std::min(bandHeight, std::max(kMinBandHeight, textHeight(bandWidth, std::min(labelSize(), legible * 1.12f))));
    const float below = std::clamp(lowest - 2.0f * kGap, legibleHeight, bandHeight);
    const float above = std::clamp(top - highest - 2.0f * kGap, legibleHeight, bandHeight);
    candidates.push_back({bandX, kGap, bandWidth, below});
    candidates.push_back({bandX, top - kGap - above, bandWidth, above});

    // The first that covers no number; should every one cover some, the one that covers fewest while
    // leaving the hint's own island or line in sight (the board stays playable under the panel, which
    // lets every touch through, and the caption goes at the next move).
    std::size_t best = 0;
    int fewest = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        int covered = 0;
        for (const Vec2 c : numbers) covered += overlaps(candidates[i], c, radius) ? 1 : 0;
        if (covered == 0) {
            best = i;
            break;
        }
        bool hidesFocus = false;
        for (const Vec2 c : focus) hidesFocus = hidesFocus || overlaps(candidates[i], c, radius);
        // Hiding the focus counts more than hiding every number, so it is chosen only when all do.
        const int cost = covered + (hidesFocus ? int(numbers.size()) + 1 : 0);
        if (cost < fewest) {
            fewest = cost;
            best = i;
        }
    }
    const UiRect& r = candidates[best];
    _panel->anchorMin = {0.0f, 0.0f};
    _panel->anchorMax = {0.0f, 0.0f};
    _panel->pivot = {0.0f, 0.0f};
    _panel->anchoredPosition = {r.x - kShadow, r.y - kShadow};
    _panel->sizeDelta = {r.width + 2.0f * kShadow, r.height + 2.0f * kShadow};
}

}  // namespace lumkin
