/*
 * Fades a day and a night sprite and keeps them scaled to the camera's view. Start looks up the
 * sprites and the two controllers it reads; each frame Update moves _alpha towards 1 while the
 * puzzle is solved and towards 0 while it is not, and showAlpha turns that one value into both
 * opacities. UpdateImage runs when the selected world differs from the remembered one, cover alone
 * when only the aspect ratio has changed. A missing sprite or controller is skipped and the rest
 * goes on.
 */
#include "scenery/BackgroundController.h"

#include <algorithm>

#include "platform/Services.h"
#include "platform/Views.h"
#include "shell/ProgressController.h"
#include "shell/PuzzleState.h"

namespace lumkin {

namespace {

// Texture pixels a world unit, as the pictures' sizes are given.
constexpr float kPixelsPerUnit = 100.0f;

}  // namespace

const std::map<std::string, std::pair<std::string, std::string>, std::less<>> BackgroundController::PICTURES{
    {"The Meadow", {"Images/Environments/meadow-day", "Images/Environments/meadow-night"}},
    {"The Moorland", {"Images/Environments/moorland-day", "Images/Environments/moorland-night"}},
    {"The Bayou", {"Images/Environments/bayou-day", "Images/Environments/bayou-night"}},
    {"Blackwater River", {"Images/Environments/blackwater-river-day", "Images/Environments/blackwater-river-night"}},
    {"Flooded Forest", {"Images/Environments/flooded-forest-day", "Images/Environments/flooded-forest-night"}},
    {"The Swamp", {"Images/Environments/swamp-day", "Images/Environments/swamp-night"}},
    {"Dark Forest", {"Images/Environments/dark-forest-day", "Images/Environments/dark-forest-night"}},
};

void BackgroundController::Start() {
    Scene& scene = GetScene();
    _progressController = scene.FindController<ProgressController>("State");
    _puzzleState = scene.FindController<PuzzleState>(PuzzleState::OBJECT_NAME);
    if (SceneObject* day = Owner().FindChild("Day")) _dayRenderer = day->Get<SpriteView>();
    if (SceneObject* night = Owner().FindChild("Night")) _nightRenderer = night->Get<SpriteView>();
    if (_progressController) _selectedWorld = _progressController->SelectedWorld();
    UpdateImage();

    scene.SetDumpSection("background", *this, [this] {
        return nlohmann::json{{"world", _selectedWorld},
                              {"dayAlpha", _alpha},
                              {"day", _dayRenderer ? _dayRenderer->sprite : std::string()},
                              {"night", _nightRenderer ? _nightRenderer->sprite : std::string()}};
    });
}

// A world without an entry in PICTURES keeps the pictures already shown. Covering comes last
// because the factor depends on the new day picture's size.
void BackgroundController::UpdateImage() {
    if (auto it = PICTURES.find(_selectedWorld); it != PICTURES.end()) {
        if (_dayRenderer) _dayRenderer->sprite = it->second.first;
        if (_nightRenderer) _nightRenderer->sprite = it->second.second;
    }
    cover();
}

void BackgroundController::cover() {
    const Camera& camera = Svc().camera;
    // Noted before the early returns, so a missing sprite or picture size is not tried again every
    // frame, only when the aspect ratio or the world changes.
    _coveredAspect = camera.Aspect();
    if (!_dayRenderer) return;
    const auto daySize = Svc().resources.ImageSize(_dayRenderer->sprite);
    if (!daySize || daySize->x <= 0 || daySize->y <= 0) return;
    const float h = camera.orthographicSize;
    const float a = camera.Aspect();
    // The view is 2h units high and the picture y / 100, which gives h * 200 / y; the width works
    // alike. The larger factor leaves no gap: with h = 5, a = 1.6 and a 1000 by 1000 picture the
    // factors are 1.0 and 1.6, and at 1.6 the picture spans 16 by 16 units over a view of 16 by
    // 10.
    const float s = std::max(h * 200.0f / daySize->y, h * a * 200.0f / daySize->x);
    _dayRenderer->size = *daySize / kPixelsPerUnit;
    _dayRenderer->Owner().transform.localScale = {s, s, s};
    if (_nightRenderer) {
        const auto nightSize = Svc().resources.ImageSize(_nightRenderer->sprite);
        _nightRenderer->size = (nightSize ? *nightSize : *daySize) / kPixelsPerUnit;
        // The night takes the day's factor.
        _nightRenderer->Owner().transform.localScale = {s, s, s};
    }
}

void BackgroundController::showAlpha() {
    // The day goes in the first half of the fade and the night comes in the second: the sun and the
    // moon are never on screen together, nor a ghost of the day's sun on the night sky.
    const float day = std::clamp(2.0f * _alpha - 1.0f, 0.0f, 1.0f);
    // At _alpha 0.75 the day is at 0.5 and the night at 0; at 0.5 both are 0; at 0.25 the night is
    // at 0.5.
    const float night = std::clamp(1.0f - 2.0f * _alpha, 0.0f, 1.0f);
    if (_dayRenderer) _dayRenderer->color = Color{1.0f, 1.0f, 1.0f, day};
    if (_nightRenderer) _nightRenderer->color = Color{1.0f, 1.0f, 1.0f, night};
}

void BackgroundController::Update() {
    // Without a puzzle state it counts as solved, which keeps the day.
    const bool solved = !_puzzleState || _puzzleState->Solved();
    const float step = float(Svc().time.FrameTime()) / FADE_SECONDS;
    if (solved && _alpha < 1.0f) {
        // std::min lands on exactly 1.0, so the equality test below holds and the night sprite is
        // switched off once the fade is over. A fade that turns round midway goes on from the
        // current _alpha.
        _alpha = std::min(1.0f, _alpha + step);
        if (_dayRenderer) _dayRenderer->enabled = true;
        if (_alpha == 1.0f && _nightRenderer) _nightRenderer->enabled = false;
        showAlpha();
    } else if (!solved && _alpha > 0.0f) {
        _alpha = std::max(0.0f, _alpha - step);
        if (_nightRenderer) _nightRenderer->enabled = true;
        if (_alpha == 0.0f && _dayRenderer) _dayRenderer->enabled = false;
        showAlpha();
    }
    if (_progressController && _progressController->SelectedWorld() != _selectedWorld) {
        _selectedWorld = _progressController->SelectedWorld();
        UpdateImage();
    } else if (Svc().camera.Aspect() != _coveredAspect) {
        // A resized window or a turned phone: cover the new shape.
        cover();
    }
}

}  // namespace lumkin
