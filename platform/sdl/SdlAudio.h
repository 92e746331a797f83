#pragma once
// Sound through SDL_mixer: loops on channels of their own whose volume may change every frame, and
// one-shot plays that take any free channel so that quick repeats overlap. Without a sound device the
// game carries on silent.

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/Services.h"

struct Mix_Chunk;

namespace lumkin {

class SdlAudio : public AudioOutput {
public:
    explicit SdlAudio(const Resources& resources);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void PlayOnce(const std::string& clip, float volume) override;
    int StartLoop(const std::string& clip, float volume) override;
    void SetLoopVolume(int handle, float volume) override;
    void StopLoop(int handle) override;

    // False when no device (not even the silent one) could be opened; every call is then a no-op.
    bool Open() const { return _open; }
    // The mixer channel a loop plays on, or -1; for tests.
    int LoopChannel(int handle) const {
        auto it = _loops.find(handle);
        return it == _loops.end() ? -1 : it->second;
    }
    static constexpr int kChannels = 32;

    // A clip whose file is still being made (the web page synthesises its ambient loops once the first
    // frame is up): loops started on it wait, silent, and begin when it has arrived.
    void Expect(const std::string& clip) { _expected.emplace(clip); }
    void Arrived(const std::string& clip);

private:
    Mix_Chunk* chunk(const std::string& clip);
    int freeChannel() const;

    const Resources& _resources;
    bool _subsystem = false;
    bool _open = false;
    std::map<std::string, Mix_Chunk*> _chunks;  // null: could not be read, reported once
    std::map<int, int> _loops;                  // handle -> channel
    struct Waiting {
        std::string clip;
        float volume = 0;
    };
    std::set<std::string> _expected;
    std::map<int, Waiting> _waiting;  // loops on expected clips, by handle
    int _nextHandle = 0;
};

}  // namespace lumkin
