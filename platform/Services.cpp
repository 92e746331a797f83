/*
 * Supplies the game with what lies outside the scene: random numbers, time, input, the camera,
 * files, settings, translated text, links, the clipboard and a recording audio backend. Settings,
 * resources and translations share the same file helpers, which report failure by return value.
 * Preferences are loaded once, changed in memory and written by Flush when something differs; a
 * damaged file is set aside rather than overwritten. Problems for the player travel as a Notice, a
 * pattern with arguments, and are translated when Tell prints and queues them.
 */
#include "platform/Services.h"

#include "platform/ImageInfo.h"
#include "platform/JsonInt.h"

#include <fcntl.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iostream>
#include <limits>
#include <sstream>
#include <system_error>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <unistd.h>

namespace lumkin {

float Random::Range(float min, float max) {
    // Swapped bounds are accepted, as the distribution requires them in order.
    if (max < min) std::swap(min, max);
    // nextafter makes the upper end reachable: the range is closed.
    std::uniform_real_distribution<float> dist(min, std::nextafter(max, std::numeric_limits<float>::max()));
    // Rounding can return the widened upper end itself, so the result is held to max.
    float v = dist(_engine);
    return v > max ? max : v;
}

int Random::RangeInt(int min, int max) {
    if (max < min) std::swap(min, max);
    // Both ends are included: 1 and 3 can give 1, 2 or 3.
    std::uniform_int_distribution<int> dist(min, max);
    return dist(_engine);
}

double Time::RealMs() {
    // Counts from an arbitrary point and does not jump when the system clock is changed, so only
    // differences between two readings have meaning.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void Input::EndFrame() {
    // Presses, typed text and wheel movement last one frame and are cleared here, so this must run
    // after the frame's controllers have read them.
    pointerPressed = false;
    pointerReleased = false;
    backPressed = false;
    undoPressed = false;
    redoPressed = false;
    keys.clear();
    typedText.clear();
    erasePressed = false;
    pastePressed = false;
    wheel = 0.0f;
    wheelWithCtrl = false;
    std::erase_if(touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; });
    for (auto& t : touches) {
        // A touch flagged endsNextFrame is shown as Ended for one full frame and removed by the
        // erase above at the end of it. The erase must come first, or the Ended phase would never
        // be seen.
        t.phase = t.endsNextFrame ? TouchPhase::Ended : TouchPhase::Stationary;
        t.endsNextFrame = false;
    }
    // A new touch waits while an earlier one with the same id is still listed. It enters after the
    // phases were updated, so it keeps the phase it was queued with. Of two waiting with one id,
    // the second stays for a later frame, because the first is now in the list.
    std::erase_if(pendingTouches, [this](const Touch& pending) {
        const bool fingerFree =
            std::none_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.id == pending.id; });
        if (fingerFree) touches.push_back(pending);
        return fingerFree;
    });
}

void Camera::SetScreenSize(int width, int height) {
    screenWidth = width;
    screenHeight = height;
    // Resets the safe area to the full screen, so any insets have to be applied after this call.
    safeArea = {0.0f, 0.0f, float(width), float(height)};
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    // The orthographic size is half the visible height, and the world origin is at the screen's
    // centre. Screen y grows downwards and world y upwards: at size 5 and height 600, pixel y 0
    // gives 5, 300 gives 0 and 600 gives -5. The screen size must not be zero.
    const float h = orthographicSize;
    const float wx = (screen.x / float(screenWidth) * 2.0f - 1.0f) * h * Aspect();
    const float wy = (1.0f - screen.y / float(screenHeight) * 2.0f) * h;
    return {wx, wy, 0.0f};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    // The inverse of ScreenToWorld; world z has no effect.
    const float h = orthographicSize;
    const float sx = (world.x / (h * Aspect()) + 1.0f) * 0.5f * float(screenWidth);
    const float sy = (1.0f - world.y / h) * 0.5f * float(screenHeight);
    return {sx, sy};
}

namespace {

// Atomic, so it can be switched while another thread is writing a file.
std::atomic<bool> durableWrites{true};

WriteProblem problemOf(int error) {
    // Sorts system errors by what the player can do: free some space, or change permissions. A
    // used-up quota counts as a full disk.
    switch (error) {
        case ENOSPC:
        case EDQUOT:
            return WriteProblem::DiskFull;
        case EACCES:
        case EPERM:
        case EROFS:
            return WriteProblem::NotWritable;
        default:
            return WriteProblem::Other;
    }
}

}  // namespace

void SetDurableWrites(bool durable) {
    durableWrites = durable;
}

bool WriteFileAtomically(const std::filesystem::path& link, std::string_view bytes, std::string* error,
                         WriteProblem* problem) {
    // Fills whichever outputs the caller asked for and returns false, so that each failure is a
    // single return statement.
    auto fail = [&](const std::string& what, int code) {
        if (error) *error = what + ": " + std::strerror(code);
        if (problem) *problem = problemOf(code);
        return false;
    };
    if (problem) *problem = WriteProblem::None;
    std::error_code ec;
    // An error here is not looked at: if the folder is missing, creating the temporary file below
    // fails and reports it.
    if (link.has_parent_path()) std::filesystem::create_directories(link.parent_path(), ec);
    // A file the player made a link goes on being a link: the write replaces what it points to, with
    // the temporary file beside that, so that the rename stays within one folder.
    std::filesystem::path path = link;
    // The hop limit ends a circle of links. A relative target is resolved from the link's own
    // folder: "/a/s" pointing to "../b/s" becomes "/a/../b/s". A link to a missing file ends the
    // loop at that missing name, which is then created.
    for (int hops = 0; hops < 40 && std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec)); ++hops) {
        const auto next = std::filesystem::read_symlink(path, ec);
        if (ec) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    // The process id keeps two running copies of the game from writing into the same temporary
    // file.
    const auto temp = path.string() + ".tmp-" + std::to_string(::getpid());
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return fail("cannot create " + temp, errno);
    int code = 0;
    // Keeps the first error, since later steps may fail as a result of it or change errno. A
    // failure that leaves errno at 0 is reported as a general I/O error.
    auto step = [&code](bool ok) {
        if (!ok && code == 0) code = errno != 0 ? errno : EIO;
    };
    errno = 0;
    step(std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size());
    step(std::fflush(f) == 0);
    // The flush hands the bytes to the system and the sync then puts them on the disk, so the
    // order matters. Without the sync, a power cut after the rename could leave a file with
    // missing contents.
    if (durableWrites) step(::fsync(fileno(f)) == 0);
    // Closed even after a failed step, so the handle is released; closing can also report a write
    // error of its own.
    step(std::fclose(f) == 0);
    if (code != 0) {
        // The real file has not been touched yet, so removing the temporary one leaves the
        // previous contents as they were.
        std::filesystem::remove(temp, ec);
        return fail("cannot write " + temp, code);
    }
    // Replaces the target in one step: a reader sees either the old file or the complete new one.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        // Saved first because the remove below reuses ec.
        const int renameError = ec.value();
        std::filesystem::remove(temp, ec);
        return fail("cannot replace " + path.string(), renameError);
    }
#ifdef __EMSCRIPTEN__
    // In a browser the data folder is a copy in memory of the page's storage: hand it over now.
    EM_ASM({
        if (Module.syncStorage) Module.syncStorage();
    });
#endif
    // The rename itself must reach the disk too, or a power cut could bring back the previous save.
    if (!durableWrites) return true;
    // A bare file name has no parent path, so the current folder is used.
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, size_t maxBytes) {
    // Only a regular file, through any links: a device (/dev/zero, /dev/urandom) would be read without
    // end and a named pipe would block the game until someone writes to it.
    std::error_code ec;
    // Follows links, so a link to a regular file is accepted.
    const auto status = std::filesystem::status(path, ec);
    if (ec || status.type() != std::filesystem::file_type::regular) return std::nullopt;
    // The size is checked before any memory is set aside for the contents.
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Bounded even if the file grows while it is read.
    std::string out;
    out.resize(size_t(size));
    in.read(out.data(), std::streamsize(size));
    // Fewer bytes than measured means the file shrank meanwhile. An empty file passes and gives an
    // empty string, which callers can tell from a failure.
    if (in.bad() || size_t(in.gcount()) != size_t(size)) return std::nullopt;
    // A further byte means the file grew after it was measured, so the text could be cut off.
    if (in.peek() != std::ifstream::traits_type::eof()) return std::nullopt;
    return out;
}

bool ReadIsDenied(const std::filesystem::path& path) {
    std::error_code ec;
    // A missing file or a folder counts as not denied; the question here is about permission
    // alone.
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    // Opened without blocking, in case a pipe has taken the file's place since the check above.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    return errno == EACCES || errno == EPERM;
}

bool SetFileAside(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::path aside = path.string() + ".damaged";
    // An older damaged copy may be the player's only record; it moves to the first free numbered name.
    if (std::filesystem::is_regular_file(std::filesystem::symlink_status(aside, ec))) {
        bool kept = false;
        for (int n = 1; n < 1000 && !kept; ++n) {
            const std::filesystem::path older = aside.string() + "." + std::to_string(n);
            // Links are not followed, so a dangling link also counts as a taken name. With
            // ".damaged" and ".damaged.1" present, the old ".damaged" becomes ".damaged.2" and the
            // new file takes ".damaged".
            if (std::filesystem::exists(std::filesystem::symlink_status(older, ec))) continue;
            std::filesystem::rename(aside, older, ec);
            if (ec) return false;
            kept = true;
        }
        // With every numbered name taken, refusing keeps all copies; the caller then saves nothing.
        if (!kept) return false;
    }
    std::filesystem::rename(path, aside, ec);
    return !ec;
}

std::optional<Notice> Preferences::Load(std::filesystem::path file) {
    _file = std::move(file);
    // State is reset before the file is looked at, so the early returns below leave empty settings
    // and Get calls give their fallbacks.
    _values = nlohmann::json::object();
    _dirty = false;
    _saveBlocked = false;
    _failedAt.reset();
    _toldFailure = false;
    std::error_code ec;
    // A missing file is normal on a first run and gives no notice.
    if (!std::filesystem::exists(_file, ec)) return std::nullopt;
    // Settings are a few numbers: a larger file is not ours.
    auto text = ReadWholeFile(_file, size_t(1) << 20);
    // Text that could not be read becomes a null value, which fails the object check and is
    // handled like a damaged file.
    nlohmann::json parsed = text ? ParseFileJson(*text) : nlohmann::json();
    bool sound = parsed.is_object();
    if (sound) {
        for (const auto& [key, value] : parsed.items()) {
            // One value that is not a number makes the whole file unsound; no part of it is kept.
            if (!value.is_number()) sound = false;
        }
    }
    if (sound) {
        _values = std::move(parsed);
        return std::nullopt;
    }
    if (!SetFileAside(_file)) {
        // The unreadable file is still in place, so Flush must not write over it.
        _saveBlocked = true;
        return Notice{
            "Your settings could not be read, and the file {0} could not be moved aside. They will not be "
            "saved until it is repaired or removed.",
            {_file.string()}};
    }
    return Notice{
        "Your settings could not be read and were reset. The damaged file was kept as "
        "preferences.json.damaged in the folder {0}.",
        {_file.parent_path().string()}};
}

void Preferences::KeepInMemory() {
    // With no file, Flush reports success without writing, so settings work for this session and
    // cause no failure notices.
    _file.clear();
    _values = nlohmann::json::object();
    _dirty = false;
    _saveBlocked = true;
}

// The file may have been edited by hand: a number too large for the type reads as the nearest value it
// can hold, never as an undefined conversion.
int Preferences::GetInt(const std::string& key, int fallback) const {
    auto it = _values.find(key);
    if (it == _values.end() || !it->is_number()) return fallback;
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // Unsigned goes first because the integer test below is also true for it, and a huge unsigned
    // value read as signed would turn negative. 3000000000 gives 2147483647 here.
    if (it->is_number_unsigned()) return static_cast<int>(std::min<uint64_t>(it->get<uint64_t>(), kMax));
    if (it->is_number_integer()) return static_cast<int>(std::clamp<int64_t>(it->get<int64_t>(), kMin, kMax));
    // Limited before the cast, which then drops the fraction: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<int>(std::clamp(it->get<double>(), double(kMin), double(kMax)));
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    auto it = _values.find(key);
    if (it == _values.end() || !it->is_number()) return fallback;
    constexpr double kMax = std::numeric_limits<float>::max();
    // 1e300 in the file gives the largest float rather than infinity.
    return static_cast<float>(std::clamp(it->get<double>(), -kMax, kMax));
}

bool Preferences::HasKey(const std::string& key) const {
    return _values.contains(key);
}

void Preferences::SetInt(const std::string& key, int value) {
    // Setting the value already stored leaves the settings clean, so no write follows. A number
    // stored as a float is replaced even if equal, which keeps the stored type an integer.
    if (_values.contains(key) && _values[key].is_number_integer() && _values[key].get<int>() == value) return;
    _values[key] = value;
    _dirty = true;
    _changedSinceFailure = true;
}

void Preferences::SetFloat(const std::string& key, float value) {
    if (_values.contains(key) && _values[key].is_number_float() && _values[key].get<float>() == value) return;
    _values[key] = value;
    _dirty = true;
    _changedSinceFailure = true;
}

void Preferences::DeleteKey(const std::string& key) {
    // Erasing a key that is not there changes nothing and causes no write.
    if (_values.erase(key) > 0) _dirty = _changedSinceFailure = true;
}

bool Preferences::Flush(std::optional<Notice>* failure) {
    // True means nothing is waiting to be written, or there is no file to write to; false means
    // changes are still held in memory.
    if (!_dirty || _file.empty()) return true;
    if (_saveBlocked) return false;
    // After a failed write a full or read-only folder is tried again on the next change, or after a
    // pause: never in every frame.
    const auto now = std::chrono::steady_clock::now();
    if (_failedAt && !_changedSinceFailure && now - *_failedAt < kRetryPause) return false;
    std::string error;
    WriteProblem problem = WriteProblem::None;
    if (!WriteFileAtomically(_file, _values.dump(2) + "\n", &error, &problem)) {
        // The dirty flag stays set, so the changes are kept for the next attempt. Clearing the
        // change flag makes that attempt wait for a new change or for the pause to pass.
        _failedAt = now;
        _changedSinceFailure = false;
        // The player is told once per Load, however many attempts fail.
        if (failure && !_toldFailure) {
            _toldFailure = true;
            *failure = Notice{problem == WriteProblem::DiskFull
                                  ? "Your settings could not be saved because the disk is full. They last until the "
                                    "game closes, and are saved as soon as that becomes possible."
                                  : "Your settings could not be saved in the folder {0}. They last until the game "
                                    "closes, and are saved as soon as that becomes possible.",
                              {_file.parent_path().string()},
                              error};
        }
        return false;
    }
    _failedAt.reset();
    _dirty = false;
    return true;
}

std::optional<std::string> Resources::Read(std::string_view name) const {
    // Resource names are fixed by the game; refuse anything that would leave the content folder.
    const std::filesystem::path rel{std::string(name)};
    // Joining an absolute path to the content folder would drop the folder and use that path
    // alone.
    if (rel.is_absolute()) return std::nullopt;
    // Compared part by part, so a name such as "a..b" is still accepted.
    for (const auto& part : rel) {
        if (part == "..") return std::nullopt;
    }
    return ReadWholeFile(contentDir / rel);
}

std::optional<std::filesystem::path> Resources::FindImage(std::string_view name) const {
    std::error_code ec;
    // "icon" is tried as "icon.svg", then "icon.png", then as written, so a vector image wins over
    // a bitmap of the same name. The last form serves names that already carry an extension.
    for (const char* ext : {".svg", ".png"}) {
        auto p = contentDir / (std::string(name) + ext);
        if (std::filesystem::exists(p, ec)) return p;
    }
    auto p = contentDir / std::string(name);
    if (std::filesystem::exists(p, ec) && std::filesystem::is_regular_file(p, ec)) return p;
    return std::nullopt;
}

std::optional<Vec2> Resources::ImageSize(std::string_view name) const {
    if (auto it = _imageSizes.find(name); it != _imageSizes.end()) return it->second;
    std::optional<Vec2> size;
    if (const auto path = FindImage(name)) {
        if (const auto bytes = ReadWholeFile(*path)) size = ReadImageSize(*bytes);
    }
    // Failures are remembered too, so a missing image is not searched for on each call; an image
    // added later is not noticed once its name has been asked for.
    _imageSizes.emplace(std::string(name), size);
    return size;
}

void Localization::Load(const Resources& resources, const std::vector<std::string>& preferredLanguages) {
    auto readTable = [&](const std::string& lang) -> nlohmann::json {
        auto text = resources.Read("Strings/" + lang + ".json");
        if (!text) return nullptr;
        auto json = ParseFileJson(*text);
        // A file that is not an object counts as missing, so Get can search the result without
        // checking it again.
        return json.is_object() ? json : nlohmann::json(nullptr);
    };
    // English is loaded in any case, because Get falls back to it for single keys a translation
    // lacks.
    _english = readTable("en");
    if (_english.is_null()) _english = nlohmann::json::object();
    _local = nlohmann::json::object();
    _language = "en";
    for (const auto& wanted : preferredLanguages) {
        // Keeps the part before the region: "pt-BR" and "pt_BR" both give "pt".
        std::string lang = wanted.substr(0, wanted.find_first_of("-_"));
        // Languages listed after English are not tried: with "en" then "de", the text is English.
        // The local table stays empty and Get goes through to the English one.
        if (lang == "en") break;
        auto table = readTable(lang);
        if (!table.is_null()) {
            _local = std::move(table);
            _language = lang;
            break;
        }
    }
}

std::string Localization::Get(std::string_view table, std::string_view key) const {
    // The fallback works key by key: a translation with a gap still supplies its other texts. A
    // key found in neither table is returned itself, so something visible is shown.
    for (const auto* source : {&_local, &_english}) {
        auto t = source->find(std::string(table));
        if (t == source->end() || !t->is_object()) continue;
        auto k = t->find(std::string(key));
        if (k != t->end() && k->is_string()) return k->get<std::string>();
    }
    return std::string(key);
}

void Services::Tell(const Notice& notice) {
    std::string text = strings.Text(notice);
    // The technical detail goes to the error stream only; the queued text is the translated
    // message without it.
    std::cerr << text << std::endl;
    if (!notice.detail.empty()) std::cerr << "  (" << notice.detail << ")" << std::endl;
    notices.push_back(std::move(text));
}

StartupError::StartupError(Notice notice)
    : std::runtime_error(Localization::Format(notice.pattern, notice.args)), _detail(notice.detail) {
    // Moved in the body because the initialisers above still read the pattern, the arguments and
    // the detail from it.
    _notice = std::move(notice);
}

std::string Localization::Format(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                const auto digits = pattern.substr(i + 1, close - i - 1);
                // At most three digits, so the conversion below cannot overflow. Empty braces and
                // braces around other text are copied as they are.
                bool numeric = !digits.empty() && digits.size() < 4;
                for (char c : digits) numeric = numeric && c >= '0' && c <= '9';
                if (numeric) {
                    const size_t index = std::stoul(std::string(digits));
                    // A number with no matching argument stays in the text: "{2}" with one
                    // argument is printed as "{2}".
                    if (index < args.size()) {
                        out += args[index];
                        // Continues after the closing brace. The inserted argument is not scanned,
                        // so braces inside a file name are not taken for placeholders.
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

void Analytics::Send(std::string name, nlohmann::json parameters) {
    if (!logFile.empty()) {
        // Opened for appending on each event, so the line is written out and the file closed
        // before the call returns.
        std::ofstream out(logFile, std::ios::app);
        out << nlohmann::json{{"event", name}, {"parameters", parameters}}.dump() << "\n";
    }
    // The name and parameters are moved here, so the log line above has to be built first.
    _events.push_back({std::move(name), std::move(parameters)});
    // A long session sends events without end: only the latest stay in memory.
    if (_events.size() > 2 * kKeptEvents) _events.erase(_events.begin(), _events.end() - kKeptEvents);
}

bool Application::IsOpenableLink(std::string_view url) {
    auto startsWith = [&](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    if (!startsWith("http://") && !startsWith("https://")) return false;
    for (char c : url) {
        // Refuses spaces, control characters and DEL. Without the cast, bytes from 0x80 up could
        // be negative and be refused as well.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool Application::OpenLink(const std::string& url) {
    if (!IsOpenableLink(url)) return false;
    // Recorded before the opener runs, so the list also holds links whose opening failed; refused
    // links are not in it. With no opener set, recording counts as success.
    openedLinks.push_back(url);
    return openUrl ? openUrl(url) : true;
}

bool Application::CopyText(const std::string& text) {
    copiedTexts.push_back(text);
    return copyText ? copyText(text) : true;
}

std::string Application::PasteText() const {
    // Without a platform clipboard, the last text given to CopyText is returned, so copy and paste
    // still work within the game.
    if (pasteText) return pasteText();
    return copiedTexts.empty() ? std::string() : copiedTexts.back();
}

std::string Application::Today() const {
    if (!todayOverride.empty()) return todayOverride;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[48];
    // The C library counts years from 1900 and months from 0: year 124, month 0, day 5 gives
    // "2024-01-05".
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return text;
}

int64_t Application::NowSeconds() const {
    return int64_t(std::time(nullptr));
}

std::string Application::LocalTime(int64_t seconds) {
    const auto moment = std::time_t(seconds);
    std::tm local{};
    // The conversion fails when the year does not fit its field, and the result is then an empty
    // string.
    if (!localtime_r(&moment, &local)) return "";
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                  local.tm_hour, local.tm_min);
    return text;
}

void RecordingAudio::PlayOnce(const std::string& clip, float /*volume*/) {
    played.push_back(clip);
    // Trims to the latest kKeptPlays once the list passes twice that number, so the cost of moving
    // entries is spread over many plays.
    if (played.size() > 2 * kKeptPlays) played.erase(played.begin(), played.end() - kKeptPlays);
}

int RecordingAudio::StartLoop(const std::string& clip, float volume) {
    // Handles count upwards and are not reused, so a stale one cannot reach a newer loop.
    const int handle = ++_next;
    loops[handle] = Loop{clip, volume, true};
    return handle;
}

void RecordingAudio::SetLoopVolume(int handle, float volume) {
    // An unknown handle is ignored.
    if (auto it = loops.find(handle); it != loops.end()) it->second.volume = volume;
}

void RecordingAudio::StopLoop(int handle) {
    // The entry stays, marked as not playing, so the record still shows which loops were started.
    if (auto it = loops.find(handle); it != loops.end()) it->second.playing = false;
}

}  // namespace lumkin
