#pragma once
// The runtime's services. Each backend (SDL, headless) fills the same objects; controllers reach them
// through Controller::Svc() and never through a backend directly.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Errors.h"
#include "platform/Math.h"
#include "platform/TextLayout.h"

namespace lumkin {

// Frame time and the three clocks, all in seconds. Game time and frame time follow the time scale;
// unscaled time does not.
class Time {
public:
    float FrameTime() const { return _frameTime; }
    float UnscaledFrameTime() const { return _unscaledFrameTime; }
    double GameTime() const { return _gameTime; }
    double UnscaledTime() const { return _unscaledTime; }
    uint64_t FrameCount() const { return _frameCount; }
    // Milliseconds of the wall clock from an arbitrary start, for work that must yield within a frame.
    static double RealMs();
    float timeScale = 1.0f;

    // A controller whose next change is due at a moment, with nothing moving until then, says how far
    // off it is (seconds of the unscaled clock): a window idle until the next event wakes by then.
    // The soonest of a frame's calls holds; without one it is infinite.
    void WakeIn(double seconds) { _wakeIn = std::min(_wakeIn, std::max(0.0, seconds)); }
    // The same for a moment of game time: none while the game is paused.
    void WakeInGameTime(double seconds) {
        if (timeScale > 0.0f) WakeIn(seconds / double(timeScale));
    }
    double NextWakeIn() const { return _wakeIn; }

    void Advance(float unscaledDt) {
        _wakeIn = std::numeric_limits<double>::infinity();
        _unscaledFrameTime = unscaledDt;
        _frameTime = unscaledDt * timeScale;
        _gameTime += _frameTime;
        _unscaledTime += unscaledDt;
        ++_frameCount;
    }

private:
    float _frameTime = 0.0f;
    float _unscaledFrameTime = 0.0f;
    double _gameTime = 0.0;
    double _unscaledTime = 0.0;
    uint64_t _frameCount = 0;
    double _wakeIn = std::numeric_limits<double>::infinity();
};

// Uniform random numbers over closed ranges; seedable so that tests and the runner repeat.
class Random {
public:
    explicit Random(uint64_t seed = 1) : _engine(seed) {}
    void Seed(uint64_t seed) { _engine.seed(seed); }
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform over the integers min..max, both included.
    int RangeInt(int min, int max);

private:
    std::mt19937_64 _engine;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// Keys for play without a pointer. The letters are the board's bar keys; Escape and the undo keys
// have flags of their own.
enum class Key { Left, Right, Up, Down, Enter, Space, Tab, H, T, K, R };

struct KeyPress {
    Key key = Key::Left;
    bool shift = false;
};

struct Touch {
    int64_t id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position;  // screen pixels, origin top left
    // Lifted in the frame it went down: the frame still sees it begin and the next one sees it end, so
    // a tap shorter than a frame is not lost.
    bool endsNextFrame = false;
};

// Input as seen during one frame. The backend writes it before the frame and calls EndFrame after.
class Input {
public:
    std::vector<Touch> touches;
    // Touch-downs of a finger whose previous touch still ends in this frame (lifted and put down
    // again between two frames). Each begins in the first frame that no longer holds that finger, so
    // the lift is seen as an end and the touch-down as a began, never as one bare began.
    std::vector<Touch> pendingTouches;
    bool pointerHeld = false;
    bool pointerPressed = false;   // went down this frame
    bool pointerReleased = false;  // went up this frame
    Vec2 pointerPosition;          // screen pixels, origin top left
    bool pointerInWindow = true;   // false once the mouse has left the window: nothing is hovered
    float wheel = 0.0f;            // wheel notches this frame, positive when turned away from the player
    bool wheelWithCtrl = false;    // the wheel was turned with Ctrl held: a zoom, not a scroll
    bool middleHeld = false;       // the middle mouse button is down (pans a zoomed board)
    bool backPressed = false;
    // The undo and redo keys (Ctrl+Z; Ctrl+Shift+Z or Ctrl+Y) went down this frame.
    bool undoPressed = false;
    bool redoPressed = false;
    // Keys that went down this frame, in order (held arrow keys repeat).
    std::vector<KeyPress> keys;
    // Text typed this frame (UTF-8, as the system's keyboard or input method gives it), the erase key
    // (Backspace, which repeats) and the paste key (Ctrl+V), for a text field.
    std::string typedText;
    bool erasePressed = false;
    bool pastePressed = false;

    bool KeyDown(Key key) const {
        for (const KeyPress& k : keys) {
            if (k.key == key) return true;
        }
        return false;
    }

    // Clears the one-frame flags and moves touch phases on: ended touches go, a touch lifted in its
    // first frame ends, the others stand still, and pending touch-downs whose finger is free begin.
    void EndFrame();
};

// The main camera: orthographic, centred on the world origin, its aspect following the screen.
// Screen positions are pixels with the origin at the top left; the safe area is in pixels with y
// measured from the screen's bottom, as the board's fit expects.
class Camera {
public:
    float orthographicSize = 5.0f;  // half-height in world units
    int screenWidth = 540;
    int screenHeight = 960;
    // Screen pixels per point (a CSS pixel on the page, a window coordinate on the desktop): 2 on a
    // phone whose page is drawn at twice its size. What keeps text readable is measured in points.
    float pixelRatio = 1.0f;
    struct SafeArea {
        float x = 0, y = 0, width = 540, height = 960;
        bool operator==(const SafeArea&) const = default;
    } safeArea;

    float Aspect() const { return screenHeight > 0 ? float(screenWidth) / float(screenHeight) : 1.0f; }
    void SetScreenSize(int width, int height);
    Vec3 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec3 world) const;
    float PixelsPerUnit() const { return screenHeight / (2.0f * orthographicSize); }
};

// Writes and reads files of the data folder. Every write goes to a temporary file in the same folder,
// is flushed and renamed over the old one, so a crash never leaves a half-written file. A path that is
// a link keeps being one: what it points to is replaced.
// What stopped a write, in words a player can be told; error gets the system's own words for developers.
enum class WriteProblem { None, DiskFull, NotWritable, Other };
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error,
                         WriteProblem* problem = nullptr);
// Whether those writes wait until the disk holds them. Always in the game; the fuzz programs, which
// write a file for every input, turn it off.
void SetDurableWrites(bool durable);
// The bytes of a regular file of at most maxBytes; nothing for anything else (a device, a pipe, a
// folder, a file too large for what it should be).
inline constexpr size_t kMaxReadBytes = size_t(64) << 20;
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, size_t maxBytes = kMaxReadBytes);
// Whether path is a file the game is not allowed to open for reading (its permissions), as opposed to
// one that is missing, damaged or no file at all.
bool ReadIsDenied(const std::filesystem::path& path);
// Renames an unreadable file to "<name>.damaged"; an older damaged copy is kept as "<name>.damaged.N".
// Returns false if it could not.
bool SetFileAside(const std::filesystem::path& path);

// Integer and float values by key, stored as JSON in the data folder. A damaged file is set aside and
// the defaults are used; changes are written at the end of the frame in which they were made.
class Preferences {
public:
    Preferences() = default;
    // Reads the file; returns a message for the player when it had to be set aside.
    std::optional<Notice> Load(std::filesystem::path file);
    // No file at all: the values live for this session only.
    void KeepInMemory();
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    bool HasKey(const std::string& key) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void DeleteKey(const std::string& key);
    // Writes pending changes; returns false (and keeps them pending) when the write failed or saving
    // is blocked. After a failure the next try waits for a change or kRetryPause; the first failure
    // of a session fills `failure` with what to tell the player.
    bool Flush(std::optional<Notice>* failure = nullptr);
    static constexpr std::chrono::seconds kRetryPause{5};
    // Lets the next Flush try at once, as the last one before quitting should.
    void RetryNow() { _failedAt.reset(); }

private:
    std::filesystem::path _file;
    nlohmann::json _values = nlohmann::json::object();
    bool _dirty = false;
    // A damaged file that could not be set aside stays untouched for this session.
    bool _saveBlocked = false;
    std::optional<std::chrono::steady_clock::time_point> _failedAt;
    bool _changedSinceFailure = false;
    bool _toldFailure = false;
};

// Raw bytes of the application's resources, by name, from the build's content folder.
class Resources {
public:
    std::filesystem::path contentDir;
    std::optional<std::string> Read(std::string_view name) const;
    // The file behind an image name such as "Images/number-1": .svg first, then .png.
    std::optional<std::filesystem::path> FindImage(std::string_view name) const;
    std::filesystem::path PathOf(std::string_view name) const { return contentDir / std::string(name); }
    // An image's natural size (an SVG's view box, a PNG's pixels), read once from its header; none
    // when the image is missing or unreadable.
    std::optional<Vec2> ImageSize(std::string_view name) const;

private:
    mutable std::map<std::string, std::optional<Vec2>, std::less<>> _imageSizes;
};

// Localised texts from "Strings/<language>.json": {"<table>": {"<key>": "<text>"}}. Missing keys fall
// back to English, then to the key itself, so nothing shows blank.
class Localization {
public:
    // Loads English and, if different, the first language of the list that has a table.
    void Load(const Resources& resources, const std::vector<std::string>& preferredLanguages);
    const std::string& Language() const { return _language; }
    std::string Get(std::string_view table, std::string_view key) const;
    // "{0}" and "{1}"... replaced by the arguments.
    static std::string Format(std::string_view pattern, const std::vector<std::string>& args);
    // A message for the player in their language: its pattern looked up in the "Notices" table.
    std::string Text(const Notice& notice) const { return Format(Get("Notices", notice.pattern), notice.args); }

private:
    nlohmann::json _english = nlohmann::json::object();
    nlohmann::json _local = nlohmann::json::object();
    std::string _language = "en";
};

struct AnalyticsEvent {
    std::string name;
    nlohmann::json parameters;
};

// Analytics events: the latest kept in memory, and every one written as JSON lines when a log file is
// given.
class Analytics {
public:
    // At least this many of the latest events stay in memory.
    static constexpr size_t kKeptEvents = 512;
    std::filesystem::path logFile;
    void Send(std::string name, nlohmann::json parameters = nlohmann::json::object());
    const std::vector<AnalyticsEvent>& Events() const { return _events; }

private:
    std::vector<AnalyticsEvent> _events;
};

// Quitting and opening links. Only http and https addresses are opened.
class Application {
public:
    std::function<bool(const std::string&)> openUrl;  // set by the backend
    bool quitRequested = false;
    // False where there is nothing to quit to (a web page): the back key on the main menu does nothing.
    bool canQuit = true;
    // Where the first frame must come quickly (a web page): the puzzle archives are opened at start and
    // their entries checked over the frames after it, a world's all at once before its first puzzle.
    bool checkPuzzlesLater = false;
    // The mouse rests on a link: the backend shows the pointing hand.
    bool pointerOverLink = false;
    std::vector<std::string> openedLinks;
    // Run when the player leaves the game (its window loses focus or closes, the page is hidden or
    // goes away) and when they come back: what must not be lost is written on leaving, and what
    // another copy of the game saved meanwhile is read on return.
    std::vector<std::function<void()>> onLeave, onReturn;

    // The clipboard, set by the backend; every copied text is kept for tests.
    std::function<bool(const std::string&)> copyText;
    std::function<std::string()> pasteText;
    std::vector<std::string> copiedTexts;
    // Asks the system for its keyboard while a text field wants typing (on a phone or a page the
    // keyboard on the screen), set by the backend.
    std::function<void(bool)> wantText;
    // A text field is open and takes Enter and Space (the keyboard's focus ring leaves them to it).
    bool typing = false;
    // A share code the game was started with (the page's #p=CODE, --code), opened once it is up.
    std::string startCode;
    // Today's local calendar day as "YYYY-MM-DD"; a set todayOverride stands in for the clock.
    std::string todayOverride;

    void Quit() { quitRequested = true; }
    void Leave() {
        for (auto& f : onLeave) f();
    }
    void Return() {
        for (auto& f : onReturn) f();
    }
    bool OpenLink(const std::string& url);
    bool CopyText(const std::string& text);
    // The clipboard's text; without a backend's, the last text copied.
    std::string PasteText() const;
    std::string Today() const;
    // Seconds since 1970 by the clock, to date what the player makes.
    int64_t NowSeconds() const;
    // A moment of NowSeconds() as the local "YYYY-MM-DD HH:MM".
    static std::string LocalTime(int64_t seconds);
    static bool IsOpenableLink(std::string_view url);
};

// Sound output. One-shot plays overlap on free channels; loops keep a handle whose volume can change
// every frame. Clip names are resource names ("Sounds/line-on.wav").
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void PlayOnce(const std::string& clip, float volume) = 0;
    virtual int StartLoop(const std::string& clip, float volume) = 0;
    virtual void SetLoopVolume(int handle, float volume) = 0;
    virtual void StopLoop(int handle) = 0;
};

// Silent output that remembers what it was asked to play; the headless backend and tests use it.
class RecordingAudio : public AudioOutput {
public:
    struct Loop {
        std::string clip;
        float volume = 0;
        bool playing = false;
    };
    // At least this many of the latest one-shot clips are remembered.
    static constexpr size_t kKeptPlays = 512;
    std::vector<std::string> played;  // one-shot clips in order, the latest ones
    std::map<int, Loop> loops;

    void PlayOnce(const std::string& clip, float volume) override;
    int StartLoop(const std::string& clip, float volume) override;
    void SetLoopVolume(int handle, float volume) override;
    void StopLoop(int handle) override;

private:
    int _next = 0;
};

struct Services {
    Time time;
    Random random;
    Input input;
    Camera camera;
    Preferences preferences;
    Resources resources;
    Localization strings;
    // How wide text is, for rich text layout and link hits; the backend installs the real fonts'.
    std::shared_ptr<const FontMetrics> fonts = std::make_shared<ApproximateFontMetrics>();
    Analytics analytics;
    Application app;
    std::filesystem::path dataDir;
    std::unique_ptr<AudioOutput> audio = std::make_unique<RecordingAudio>();
    // Things the player must be told once (a damaged file set aside), already in the player's language:
    // whoever raises one looks it up in the "Notices" table. Shown by the alert dialog when it exists,
    // printed to stderr until then.
    std::vector<std::string> notices;
    bool headless = true;

    // Tells the player: the notice in their language, and on stderr with its detail.
    void Tell(const Notice& notice);
};

}  // namespace lumkin
