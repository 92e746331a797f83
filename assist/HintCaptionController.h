#pragma once
// The caption that says why the hint just laid holds, on its own canvas "Hint Caption" over the board:
// a small panel clear of every number (at the bottom, under the bar or beside the board, wherever the
// board leaves room; where none is tall enough for readable text, over the board's edge where it hides
// the fewest numbers and never the hint's own), faded in, shown until the player's next move or for about six seconds,
// then faded out. While it shows, the island or line it is about pulses with a soft light.

#include <cstdint>
#include <string>
#include <vector>

#include "board/Creatures.h"
#include "platform/Math.h"
#include "platform/Scene.h"

namespace lumkin {

class DialogStateController;
class Light2D;
class PuzzleController;
class RectTransform;
class UiGroup;
class UiText;

class HintCaptionController : public HintCaptionDisplay {
public:
    // Seconds the caption stays at full strength, and its fade in and out (per second of alpha).
    static constexpr float SHOW_SECONDS = 6.0f;
    static constexpr float FADE_RATE = 2.0f;

    void Start() override;
    void Update() override;

    void Show(std::string text, std::vector<Focus> focus) override;
    bool Showing() const { return _showing; }
    const std::string& Text() const { return _text; }

private:
    void hide();
    // Puts the panel where it covers no number.
    void place();
    // The visible panel's height the caption's text needs at this width and size (the label's own
    // size unless given), in canvas units.
    float textHeight(float panelWidth, float size = 0.0f) const;
    float labelSize() const;
    void pulse(float strength);
    void dropLights();

    PuzzleController* _board = nullptr;
    const DialogStateController* _dialogs = nullptr;
    UiGroup* _group = nullptr;
    UiText* _label = nullptr;
    RectTransform* _panel = nullptr;
    SceneObject* _safeArea = nullptr;
    // The bar's row of the puzzle's name and the share link, the lowest part of the bar.
    const SceneObject* _nameRow = nullptr;
    std::string _text;
    std::vector<Focus> _focus;
    std::vector<SceneObject*> _lights;
    bool _showing = false;
    // Seconds shown at full strength (not counted while a dialog is open).
    float _shown = 0.0f;
    float _phase = 0.0f;
    // The board's count of changes when the caption came: any further one is the player's move.
    uint64_t _changesAtShow = 0;
};

}  // namespace lumkin
