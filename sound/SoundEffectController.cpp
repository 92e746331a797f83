/*
 * Plays the board's effects through one helper that skips a source left unset, so a scene without
 * that sound stays silent there.
 */
#include "sound/SoundEffectController.h"

namespace lumkin {

namespace {

void playOnce(AudioSource* source) {
    if (source) source->Play();
}

}  // namespace

void SoundEffectController::PlayLineOn() {
    playOnce(LineOn);
}
void SoundEffectController::PlayLineOff() {
    playOnce(LineOff);
}
void SoundEffectController::PlayLevelStart() {
    playOnce(LevelStart);
}
void SoundEffectController::PlayLevelComplete() {
    playOnce(LevelComplete);
}

}  // namespace lumkin
