/*
 * Takes one number from its entrance to its exit. Creatures gather along the waypoints that trace
 * the digit, the digit fades in once they are there, and from then on it cross-fades with the
 * satisfied sprite as the strand total reaches or leaves n. The setters for strands update
 * isSatisfied and switch the incoming sprite on, while Update moves the opacities and switches the
 * faded one off. When the puzzle is solved the creatures leave, and the number destroys itself
 * after the last of them.
 */
#include "board/NumberController.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>

#include "board/Creatures.h"
#include "board/LineController.h"
#include "board/PuzzleController.h"
#include "platform/Services.h"

namespace lumkin {

void NumberController::Awake() {
    // Found here rather than at the creation step: a strand may reach the number before its first frame.
    if (auto* digit = Owner().FindChild("Digit")) _digitSpriteView = digit->Get<SpriteView>();
    if (auto* satisfied = Owner().FindChild("Satisfied")) _satisfiedSpriteView = satisfied->Get<SpriteView>();
    if (auto* rim = Owner().FindChild("Digit Rim")) _digitRimView = rim->Get<SpriteView>();
    if (auto* rim = Owner().FindChild("Satisfied Rim")) _satisfiedRimView = rim->Get<SpriteView>();
    _errorMark = Owner().FindChild("Error Mark");
    _puzzleController = GetScene().FindController<PuzzleController>("Puzzle");
}

void NumberController::Start() {
    if (_digitSpriteView) _digitSpriteView->sprite = fmt::format("Images/number-{}", n);
    if (_digitRimView) _digitRimView->sprite = fmt::format("Images/number-{}-rim", n);
    if (_satisfiedRimView) _satisfiedRimView->sprite = "Images/number-satisfied-rim";
    if (!_puzzleController) _puzzleController = GetScene().FindController<PuzzleController>("Puzzle");
    // Read before InitNumberWaypoints, which sizes the digit's outline by it.
    _scale = _puzzleController ? _puzzleController->Owner().transform.WorldScale().x : 1.0f;
    _lumkinTemplate = GetScene().LoadTemplate("Prefabs/Lumkin");
    _waypointsTemplate = GetScene().LoadTemplate(fmt::format("Prefabs/Waypoints-{}", n));
    InitNumberWaypoints();
    if (_lumkinTemplate) {
        for (int i = 0; float(i) < lumkinCount; ++i) {
            SceneObject& lumkin = GetScene().Instantiate(*_lumkinTemplate, &Owner());
            lumkin.transform.localScale = {0.1f, 0.1f, 0.0f};
            if (auto* controller = lumkin.Get<NumberCreature>()) _lumkins.push_back(controller);
        }
    }
    // Needs both the waypoints and the creatures, so it follows their creation.
    SetLumkinLocations();
    takeCameraBounds();
    _stage = NumberStage::Enter;
}

// Fills _waypoints with world positions around the number. A child 0.4 from the template's middle,
// on a board scaled to 0.5, lands 0.4 * 1.5 * 0.5 = 0.3 from the number. Without a template the
// list stays empty and SetLumkinLocations gives out no targets.
void NumberController::InitNumberWaypoints() {
    _waypoints.clear();
    if (!_waypointsTemplate) return;
    // The template is only read: build it on a detached object that never joins the scene.
    SceneObject shape(GetScene(), "Waypoints", nullptr);
    _waypointsTemplate->build(shape);
    const Vec3 origin = Owner().transform.Position();
    for (const auto& child : shape.Children()) {
        _waypoints.push_back(origin + child->transform.localPosition * (1.5f * _scale));
    }
}

// The bounds are symmetric about the world's origin, where the camera is taken to be centred: a
// half height of 5 and an aspect of 0.5 give x from -2.5 to 2.5 and y from -5 to 5.
void NumberController::takeCameraBounds() {
    const Camera& camera = Svc().camera;
    const float h = camera.orthographicSize;
    const float a = camera.Aspect();
    cameraMinX = -h * a;
    cameraMaxX = h * a;
    cameraMinY = -h;
    cameraMaxY = h;
}

// remap carries a world point from the old fit to the new one. The creatures' present targets are
// moved through it rather than handed out again, because SetLumkinLocations would draw new random
// offsets and shift the creatures along the outline.
void NumberController::BoardRefitted(const std::function<Vec3(Vec3)>& remap) {
    takeCameraBounds();
    _scale = _puzzleController ? _puzzleController->Owner().transform.WorldScale().x : _scale;
    for (Vec3& w : _waypoints) w = remap(w);
    for (NumberCreature* lumkin : _lumkins) lumkin->targetPosition(remap(lumkin->TargetPosition()));
}

// Spreads the creatures evenly by distance along the outline, not by waypoint. With segments of
// length 1 and 3 and four creatures the spacing is 1; leaving out the random offset, the third
// stands at distance 2, a third of the way into the second segment.
void NumberController::SetLumkinLocations() {
    if (_waypoints.empty()) return;
    std::vector<float> lengths;
    float total = 0.0f;
    for (size_t i = 1; i < _waypoints.size(); ++i) {
        lengths.push_back(Distance(_waypoints[i - 1], _waypoints[i]));
        total += lengths.back();
    }
    const float c = lumkinCount;
    for (size_t j = 0; j < _lumkins.size(); ++j) {
        Vec3 target = _waypoints.front();
        if (!lengths.empty()) {
            // The clamp keeps the random offset from pushing a creature off either end of the
            // outline.
            const float s = Clamp(Svc().random.Range(-0.02f, 0.02f) + float(j) * (total / c), 0.0f, total);
            // The last segment is the default because at s equal to the total no running sum
            // exceeds s; the creature then stands on the last waypoint.
            size_t k = lengths.size() - 1;
            float running = 0.0f;
            for (size_t i = 0; i < lengths.size(); ++i) {
                running += lengths[i];
                if (running > s) {
                    k = i;
                    break;
                }
            }
            // A zero-length segment has no direction; its start is the point.
            const float along = lengths[k] > 0.0f ? (s - (running - lengths[k])) / lengths[k] : 0.0f;
            target = _waypoints[k] + (_waypoints[k + 1] - _waypoints[k]) * along;
        }
        _lumkins[j]->targetPosition(target);
    }
}

Color NumberController::_getColor(float alpha) const {
    return (Error ? ERROR_COLOR : COLOR).WithAlpha(alpha);
}

void NumberController::Update() {
    const float dt = Svc().time.FrameTime();
    // Overrides whatever stage the number is in, even an unfinished entrance, and the switch below
    // handles Exit in the same frame.
    if (_puzzleController && _puzzleController->Solved()) {
        if (_digitSpriteView) _digitSpriteView->color = _getColor(0.0f);
        if (_satisfiedSpriteView) _satisfiedSpriteView->color = _getColor(0.0f);
        _stage = NumberStage::Exit;
        for (auto* lumkin : _lumkins) lumkin->Owner().SetActive(true);
    }
    switch (_stage) {
        case NumberStage::Enter: {
            for (const auto* lumkin : _lumkins) {
                // Leaves Update altogether, so a change of Error waits for the error mark and the
                // rims until the creatures have arrived. A number without creatures goes straight
                // on to FadeIn.
                if (!lumkin->ReadyForFade) return;
            }
            _stage = NumberStage::FadeIn;
            for (auto* lumkin : _lumkins) lumkin->Stage = LumkinStage::FadeOut;
            break;
        }
        case NumberStage::FadeIn:
            // Rises by 2 a second, so a full fade takes half a second. The cap makes the value
            // exactly 1, which the comparison below relies on.
            _digitAlpha = std::min(1.0f, _digitAlpha + 2.0f * dt);
            if (_digitSpriteView) _digitSpriteView->color = _getColor(std::pow(_digitAlpha, 5.0f));
            if (_digitAlpha == 1.0f) _stage = NumberStage::Idle;
            break;
        case NumberStage::Idle:
            updateCrossFade(dt);
            break;
        case NumberStage::Exit:
            // Goes backwards so that erasing an entry does not shift the ones still to be visited.
            for (size_t i = _lumkins.size(); i-- > 0;) {
                NumberCreature* lumkin = _lumkins[i];
                if (lumkin->Stage != LumkinStage::Exit) continue;
                const Vec3 p = lumkin->Owner().transform.Position();
                const bool outside = p.x > cameraMaxX || p.x < cameraMinX || p.y > cameraMaxY || p.y < cameraMinY;
                // Either faded out or off the screen is enough, so a creature that flies away
                // while still visible is removed as well.
                if (lumkin->Alpha() == 0.0f || outside) {
                    GetScene().Destroy(lumkin->Owner());
                    _lumkins.erase(_lumkins.begin() + std::ptrdiff_t(i));
                }
            }
            if (_lumkins.empty()) GetScene().Destroy(Owner());
            break;
    }
    if (Error != _wasError) {
        // Changes the colour but keeps the sprite's opacity, so a cross-fade under way does not
        // jump.
        if (_satisfiedSpriteView) _satisfiedSpriteView->color = _getColor(_satisfiedSpriteView->color.a);
        // A cross beside the number tells the error without its colour.
        if (_errorMark) _errorMark->SetActive(Error);
        _wasError = Error;
    }
    updateRims();
}

// Runs after the fades because each rim copies its sprite's opacity of this frame: at 0.5 the
// halo's 0.9 becomes 0.45. Without an error the rims are switched off.
void NumberController::updateRims() {
    const auto follow = [this](SpriteView* rim, const SpriteView* sprite) {
        if (!rim) return;
        const bool shown = Error && sprite && sprite->enabled && sprite->color.a > 0.0f;
        rim->enabled = shown;
        if (shown) rim->color = LineController::HALO_COLOR.WithAlpha(LineController::HALO_COLOR.a * sprite->color.a);
    };
    follow(_digitRimView, _digitSpriteView);
    follow(_satisfiedRimView, _satisfiedSpriteView);
}

// _digitAlpha is the one state of the fade, and the satisfied sprite's opacity is derived from the
// remainder. A change of mind halfway therefore turns back from where the fade stands.
void NumberController::updateCrossFade(float dt) {
    if (isSatisfied && _digitAlpha > 0.0f) {
        _digitAlpha = std::max(0.0f, _digitAlpha - 2.0f * dt);
    } else if (!isSatisfied && _digitAlpha < 1.0f) {
        _digitAlpha = std::min(1.0f, _digitAlpha + 2.0f * dt);
    } else {
        // At rest the colours and the enabled flags are left alone.
        return;
    }
    // The fourth power keeps the two sprites from showing strongly together: halfway, each is at
    // 0.5 to the fourth, about 0.06.
    if (_digitSpriteView) _digitSpriteView->color = _getColor(std::pow(_digitAlpha, 4.0f));
    if (_satisfiedSpriteView) _satisfiedSpriteView->color = _getColor(std::pow(1.0f - _digitAlpha, 4.0f));
    // The faded sprite is switched off here and comes back through _checkSatisfied when the state
    // flips.
    if (_digitAlpha == 0.0f && _digitSpriteView) _digitSpriteView->enabled = false;
    if (_digitAlpha == 1.0f && _satisfiedSpriteView) _satisfiedSpriteView->enabled = false;
}

int NumberController::AdjacentLineCount() const {
    int total = 0;
    for (int d = 0; d < kDirectionCount; ++d) total += _adjacentLines[d] + _adjacentTryLines[d];
    return total;
}

int NumberController::GetAdjacentLineCount(Direction direction) const {
    return _adjacentLines[Index(direction)] + _adjacentTryLines[Index(direction)];
}

// Takes the new total for that side, not an increment.
void NumberController::SetAdjacentLineCount(Direction direction, int count) {
    _adjacentLines[Index(direction)] = count;
    _checkSatisfied();
}

void NumberController::SetAdjacentTryLineCount(Direction direction, int count) {
    _adjacentTryLines[Index(direction)] = count;
    _checkSatisfied();
}

void NumberController::ClearTryLines() {
    _adjacentTryLines.fill(0);
    _checkSatisfied();
}

// Moves strands from one counter to the other, so the sum, and with it isSatisfied, stays the same
// and needs no new check: 1 fixed and 1 tentative become 2 and 0.
void NumberController::FixTryLines() {
    for (int d = 0; d < kDirectionCount; ++d) {
        _adjacentLines[d] += _adjacentTryLines[d];
        _adjacentTryLines[d] = 0;
    }
}

void NumberController::_checkSatisfied() {
    const bool was = isSatisfied;
    // Needs an exact match, tentative strands included: a 3 with four strands is as unsatisfied as
    // one with two.
    isSatisfied = n == AdjacentLineCount();
    // The view cross-fades the two sprites and disables the hidden one; it only needs the incoming
    // one switched on.
    if (isSatisfied && !was && _satisfiedSpriteView) _satisfiedSpriteView->enabled = true;
    if (!isSatisfied && was && _digitSpriteView) _digitSpriteView->enabled = true;
}

}  // namespace lumkin
