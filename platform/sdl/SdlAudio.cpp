/*
 * Plays clips through SDL_mixer on a fixed pool of channels and keeps loops addressable by handle.
 * The constructor picks a driver and opens the device; after that a sound passes through the chunk
 * cache and then the search for a free channel. A loop on an expected clip is parked in _waiting
 * until Arrived moves it to _loops under the same handle. A sound with no readable clip or no free
 * channel is dropped without telling the caller.
 */
#include "platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <vector>

namespace lumkin {

namespace {

// Rounds to the mixer's integer scale, which ends at 128: 0.3 gives 38.4 and so 38.
int mixVolume(float v) {
    return int(std::lround(Clamp01(v) * MIX_MAX_VOLUME));
}

bool openDevice() {
    return Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) == 0;
}

}  // namespace

SdlAudio::SdlAudio(const Resources& resources) : _resources(resources) {
    std::string failure;
    // A null driver leaves the hint alone. If the device does not open, the subsystem is shut down
    // again so that the next attempt initialises it afresh.
    auto tryDriver = [&](const char* driver) {
        if (driver) SDL_SetHint(SDL_HINT_AUDIODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            failure = SDL_GetError();
            return false;
        }
        if (openDevice()) return true;
        failure = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    };
    const char* chosen = SDL_getenv("SDL_AUDIODRIVER");
    if (chosen && *chosen) {
        _open = tryDriver(nullptr);
    } else {
        // SDL's own order, except that ALSA (and sndio, which goes through it) is left out where the
        // machine has no sound card at all: it cannot open anything there and only fills the terminal
        // with its complaints.
        std::error_code ec;
        const bool soundCards = std::filesystem::exists("/dev/snd", ec);
        std::vector<std::string> drivers;
        for (int i = 0; i < SDL_GetNumAudioDrivers(); ++i) drivers.emplace_back(SDL_GetAudioDriver(i));
        for (const std::string& d : drivers) {
            // The dummy and disk drivers can open without anything being heard, which would end
            // the search before a real device is tried.
            if (d == "dummy" || d == "disk" || ((d == "alsa" || d == "sndio") && !soundCards)) continue;
            if ((_open = tryDriver(d.c_str()))) break;
        }
    }
    if (!_open) {
        // No sound device (a server, a container): the dummy driver keeps the mixer's clock running.
        std::cerr << "no sound device" << (failure.empty() ? "" : " (" + failure + ")") << "; playing silently"
                  << std::endl;
        _open = tryDriver("dummy");
    }
    _subsystem = _open;
    if (_open) Mix_AllocateChannels(kChannels);
}

SdlAudio::~SdlAudio() {
    if (_open) {
        // Playback stops before the chunks it reads are freed, and the mixer closes before the
        // subsystem beneath it.
        Mix_HaltChannel(-1);
        for (auto& [name, c] : _chunks) {
            if (c) Mix_FreeChunk(c);
        }
        Mix_CloseAudio();
    }
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::string& clip) {
    if (auto it = _chunks.find(clip); it != _chunks.end()) return it->second;
    const auto path = _resources.PathOf(clip);
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) std::cerr << "cannot read sound " << clip << ": " << Mix_GetError() << std::endl;
    _chunks[clip] = c;
    return c;
}

// A loop's channel counts as taken even if the mixer reports it idle, so its handle cannot end up
// steering another sound. With loops on 0 and 1 and a one-shot on 2, the result is 3.
int SdlAudio::freeChannel() const {
    for (int i = 0; i < kChannels; ++i) {
        bool reserved = false;
        for (const auto& [handle, channel] : _loops) reserved = reserved || channel == i;
        if (!reserved && !Mix_Playing(i)) return i;
    }
    return -1;
}

void SdlAudio::PlayOnce(const std::string& clip, float volume) {
    if (!_open) return;
    Mix_Chunk* c = chunk(clip);
    const int channel = c ? freeChannel() : -1;
    if (channel < 0) return;
    // The volume is set before the play starts, so the first samples are already at that level.
    Mix_Volume(channel, mixVolume(volume));
    Mix_PlayChannel(channel, c, 0);
}

int SdlAudio::StartLoop(const std::string& clip, float volume) {
    // The handle is issued before anything can fail; if no loop starts, later calls with it find
    // no entry and do nothing.
    const int handle = ++_nextHandle;
    if (!_open) return handle;
    if (_expected.contains(clip)) {
        _waiting[handle] = {clip, volume};
        return handle;
    }
    Mix_Chunk* c = chunk(clip);
    const int channel = c ? freeChannel() : -1;
    if (channel < 0) return handle;
    Mix_Volume(channel, mixVolume(volume));
    if (Mix_PlayChannel(channel, c, -1) >= 0) _loops[handle] = channel;
    return handle;
}

void SdlAudio::Arrived(const std::string& clip) {
    if (_expected.erase(clip) == 0 || !_open) return;
    for (auto it = _waiting.begin(); it != _waiting.end();) {
        if (it->second.clip != clip) {
            ++it;
            continue;
        }
        Mix_Chunk* c = chunk(clip);
        const int channel = c ? freeChannel() : -1;
        if (channel >= 0) {
            Mix_Volume(channel, mixVolume(it->second.volume));
            if (Mix_PlayChannel(channel, c, -1) >= 0) _loops[it->first] = channel;
        }
        // The entry goes whether or not the loop could start, so a loop that found no channel
        // stays silent.
        it = _waiting.erase(it);
    }
}

void SdlAudio::SetLoopVolume(int handle, float volume) {
    if (auto it = _loops.find(handle); it != _loops.end()) Mix_Volume(it->second, mixVolume(volume));
    if (auto it = _waiting.find(handle); it != _waiting.end()) it->second.volume = volume;
}

void SdlAudio::StopLoop(int handle) {
    // Forgetting a waiting loop keeps Arrived from starting it after it was stopped.
    _waiting.erase(handle);
    if (auto it = _loops.find(handle); it != _loops.end()) {
        Mix_HaltChannel(it->second);
        _loops.erase(it);
    }
}

}  // namespace lumkin
