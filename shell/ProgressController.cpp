#include "shell/ProgressController.h"

#include <nlohmann/json.hpp>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <set>
#include <stdexcept>
#include <system_error>

#include "platform/Assert.h"
#include "platform/JsonInt.h"
#include "platform/Services.h"
#include "shell/DailyPuzzle.h"
#include "shell/MediationController.h"

namespace lumkin {
namespace {

using P = PuzzleCollectionController;
namespace fs = std::filesystem;

// Bounds on a kept history as read; the board keeps far less, these only stop a hand-made file from
// costing the game time.
constexpr std::size_t kMaxKeptSteps = 4096;
constexpr std::size_t kMaxStepText = 65536;

bool isWorld(std::string_view name) {
    return std::find(P::WORLDS.begin(), P::WORLDS.end(), name) != P::WORLDS.end();
}

std::optional<Progress> fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

// What a tolerant reading finds in a file the strict parser refuses (one bad number, a NUL byte, a
// broken UTF-8 byte) or that names a key twice: every world's list of solved numbers, wherever it
// stands (lists given twice are joined), the version and the selection. Nothing when the text holds
// no version 1 or no list of any world.
std::optional<nlohmann::json> salvageProgress(std::string_view text) {
    auto skipSpace = [&](size_t& at) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r')) ++at;
    };
    // The position just after `"name" :`, for each place the name stands as a key.
    auto valuesOf = [&](std::string_view name) {
        std::vector<size_t> found;
        std::string quoted(1, '"');
        quoted.append(name).push_back('"');
        for (size_t at = text.find(quoted); at != std::string_view::npos; at = text.find(quoted, at + 1)) {
            size_t p = at + quoted.size();
            skipSpace(p);
            if (p >= text.size() || text[p] != ':') continue;
            ++p;
            skipSpace(p);
            found.push_back(p);
        }
        return found;
    };
    auto wholeNumber = [](std::string_view token) -> std::optional<int32_t> {
        while (!token.empty() &&
               (token.front() == ' ' || token.front() == '\t' || token.front() == '\n' || token.front() == '\r')) {
            token.remove_prefix(1);
        }
        while (!token.empty() &&
               (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r')) {
            token.remove_suffix(1);
        }
        const size_t dot = token.find('.');
        std::string_view digits = token.substr(0, dot);
        if (dot != std::string_view::npos && token.find_first_not_of('0', dot + 1) != std::string_view::npos) {
            return std::nullopt;
        }
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
            return std::nullopt;
        }
        return static_cast<int32_t>(std::stol(std::string(digits)));
    };

    bool versionOne = false;
    for (size_t p : valuesOf("version")) {
        const size_t end = text.find_first_of(",}", p);
        if (wholeNumber(text.substr(p, end == std::string_view::npos ? std::string_view::npos : end - p)) == 1) {
            versionOne = true;
        }
    }
    if (!versionOne) return std::nullopt;

    nlohmann::json levels = nlohmann::json::object();
    for (const auto world : P::WORLDS) {
        std::set<int32_t> solved;
        bool listed = false;
        for (size_t p : valuesOf(world)) {
            if (p >= text.size() || text[p] != '[') continue;
            listed = true;
            const size_t close = text.find(']', p);
            const std::string_view items =
                text.substr(p + 1, close == std::string_view::npos ? std::string_view::npos : close - p - 1);
            for (size_t from = 0; from <= items.size();) {
                const size_t comma = std::min(items.find(',', from), items.size());
                if (auto n = wholeNumber(items.substr(from, comma - from))) solved.insert(*n);
                from = comma + 1;
            }
        }
        if (listed) levels[std::string(world)] = std::vector<int32_t>(solved.begin(), solved.end());
    }
    if (levels.empty()) return std::nullopt;

    nlohmann::json record{{"version", 1}, {"completedLevels", std::move(levels)}};
    for (size_t p : valuesOf("selectedWorld")) {
        if (p >= text.size() || text[p] != '"') continue;
        const size_t close = text.find('"', p + 1);
        if (close == std::string_view::npos) continue;
        // Only a world's own name is taken: anything else may not even be text.
        const std::string name(text.substr(p + 1, close - p - 1));
        if (isWorld(name) && !record.contains("selectedWorld")) record["selectedWorld"] = name;
    }
    for (size_t p : valuesOf("selectedPuzzle")) {
        const size_t end = text.find_first_of(",}", p);
        auto n = wholeNumber(text.substr(p, end == std::string_view::npos ? std::string_view::npos : end - p));
        if (n && !record.contains("selectedPuzzle")) record["selectedPuzzle"] = *n;
    }
    return record;
}

}  // namespace

void ProgressController::Awake() {
    _progressPath = Svc().dataDir / "progress";
    _puzzleCollectionController = GetScene().FindController<PuzzleCollectionController>("Puzzle");
    _mediationController = GetScene().FindController<MediationController>("State");
    LUMKIN_ASSERT(_puzzleCollectionController != nullptr, "the puzzle collection is on \"Puzzle\"");
    LUMKIN_ASSERT(_mediationController != nullptr, "the bus is on \"State\"");
    _mediationController->Subscribe(MediationController::TOPIC_PUZZLE_SOLVED, *this, [this] { PuzzleSolved(); });
    _mediationController->Subscribe(MediationController::TOPIC_PUZZLE_CLOSED, *this, [this] { _outside.reset(); });
    LoadProgress();
    GetScene().SetDumpSection("progress", *this, [this] {
        nlohmann::json levels = nlohmann::json::object();
        for (const auto& [world, list] : _progress.completedLevels) levels[world] = list;
        return nlohmann::json{{"selectedWorld", SelectedWorld()},
                              {"selectedPuzzle", SelectedPuzzle()},
                              {"completedLevels", levels},
                              {"totalSolved", GetTotalSolvedCount()}};
    });
}

const std::string& ProgressController::SelectedWorld() const {
    static const std::string meadow{P::WORLD_MEADOW};
    return _progress.selectedWorld.empty() ? meadow : _progress.selectedWorld;
}

void ProgressController::SetSelectedWorld(std::string_view world) {
    selectWorld(world);
    SaveProgress();
}

void ProgressController::selectWorld(std::string_view world) {
    if (!isWorld(world)) throw std::invalid_argument("Unknown world");
    _progress.selectedWorld = std::string(world);
    _progress.selectedPuzzle = 0;
    if (auto it = _progress.completedLevels.find(world); it != _progress.completedLevels.end()) {
        for (const int32_t solved : it->second) {
            if (solved == _progress.selectedPuzzle) {
                ++_progress.selectedPuzzle;
            } else if (solved > _progress.selectedPuzzle) {
                break;
            }
        }
    }
    if (_progress.selectedPuzzle >= _puzzleCollectionController->GetPuzzleCount(world)) {
        _progress.selectedPuzzle = 0;
    }
}

void ProgressController::SelectPuzzle(std::string_view world, int puzzle) {
    if (!isWorld(world)) throw std::invalid_argument("Unknown world");
    if (puzzle < 0 || puzzle >= _puzzleCollectionController->GetPuzzleCount(world)) {
        throw std::out_of_range("No such puzzle in " + std::string(world));
    }
    _progress.selectedWorld = std::string(world);
    _progress.selectedPuzzle = puzzle;
    SaveProgress();
}

void ProgressController::PlayOutsideWorlds(std::string dailyDate, bool own) {
    _outside = std::move(dailyDate);
    _outsideOwn = own && _outside->empty();
}

std::string ProgressController::OutsideLevelName() const {
    if (!_outside) return "";
    if (!_outside->empty()) return "Daily-" + *_outside;
    return _outsideOwn ? "Own" : "Code";
}

void ProgressController::PuzzleSolved() {
    if (_outside) {
        const std::string day = *_outside;
        _outside.reset();
        auto& days = _progress.dailySolved;
        const auto at = std::lower_bound(days.begin(), days.end(), day);
        if (!day.empty() && (at == days.end() || *at != day)) {
            days.insert(at, day);
            _mediationController->Broadcast(MediationController::TOPIC_ADD_LUMKIN);
        } else {
            _mediationController->Broadcast(MediationController::TOPIC_PUZZLE_CLOSED);
        }
        SaveProgress();
        return;
    }
    _progress.board.reset();
    const std::string world = SelectedWorld();
    auto& list = _progress.completedLevels[world];
    const int32_t puzzle = _progress.selectedPuzzle;
    // The announcements go out before the list is saved: the jar reacts inside this delivery.
    if (list.empty() || list.back() < puzzle) {
        list.push_back(puzzle);
        _mediationController->Broadcast(MediationController::TOPIC_ADD_LUMKIN);
    } else {
        const auto at = std::lower_bound(list.begin(), list.end(), puzzle);
        if (*at == puzzle) {
            _mediationController->Broadcast(MediationController::TOPIC_PUZZLE_CLOSED);
        } else {
            list.insert(at, puzzle);
            _mediationController->Broadcast(MediationController::TOPIC_ADD_LUMKIN);
        }
    }
    // The menu, brought back inside that delivery, may have offered another world: its choice stands
    // and is not moved on by one (which could skip a puzzle or point past the world's last).
    if (SelectedWorld() == world && _progress.selectedPuzzle == puzzle) {
        ++_progress.selectedPuzzle;
        if (_progress.selectedPuzzle >= _puzzleCollectionController->GetPuzzleCount(world)) {
            selectWorld(P::GetNextWorld(world));
        }
    }
    SaveProgress();
}

int ProgressController::GetSolvedCount(std::string_view world) const {
    auto it = _progress.completedLevels.find(world);
    return it == _progress.completedLevels.end() ? 0 : static_cast<int>(it->second.size());
}

int ProgressController::GetTotalSolvedCount() const {
    int total = 0;
    for (const auto& [world, list] : _progress.completedLevels) total += static_cast<int>(list.size());
    return total + static_cast<int>(_progress.dailySolved.size());
}

void ProgressController::ResetProgress() {
    _progress = Progress{};
    _mediationController->Broadcast(MediationController::TOPIC_PROGRESS_RESET);
    SaveProgress(false);
}

bool ProgressController::MergeSolved(const Progress& other) {
    bool added = false;
    for (const auto& [world, theirs] : other.completedLevels) {
        const int count = _puzzleCollectionController->GetPuzzleCount(world);
        auto& ours = _progress.completedLevels[world];
        for (const int32_t puzzle : theirs) {
            if (puzzle < 0 || puzzle >= count) continue;
            const auto at = std::lower_bound(ours.begin(), ours.end(), puzzle);
            if (at != ours.end() && *at == puzzle) continue;
            ours.insert(at, puzzle);
            added = true;
        }
        if (ours.empty()) _progress.completedLevels.erase(world);
    }
    // Days solved in the other copy count as much as its worlds' puzzles (both lists are sorted).
    auto& days = _progress.dailySolved;
    for (const std::string& day : other.dailySolved) {
        const auto at = std::lower_bound(days.begin(), days.end(), day);
        if (at != days.end() && *at == day) continue;
        days.insert(at, day);
        added = true;
    }
    if (added) _mediationController->Broadcast(MediationController::TOPIC_PROGRESS_MERGED);
    return added;
}

bool ProgressController::MergeStoredText(std::string_view text) {
    int repaired = 0;
    std::string problem;
    auto stored = ReadProgressJson(text, *_puzzleCollectionController, &problem, &repaired);
    return stored && MergeSolved(*stored);
}

bool ProgressController::MergeStored() {
    if (_saveBlocked) return false;
    auto text = ReadWholeFile(_progressPath, size_t(4) << 20);
    return text && MergeStoredText(*text);
}

void ProgressController::KeepBoard(std::optional<SavedBoard> board) {
    // A puzzle outside the worlds is not continued; the world's kept board waits for it.
    if (_outside) return;
    if (board == _progress.board) return;
    _progress.board = std::move(board);
    SaveProgress();
}

std::string ProgressController::WriteProgressJson(const Progress& progress) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::object();
    for (const auto& [world, list] : progress.completedLevels) levels[world] = list;
    nlohmann::ordered_json json;
    json["version"] = FILE_VERSION;
    json["selectedWorld"] = progress.selectedWorld;
    json["selectedPuzzle"] = progress.selectedPuzzle;
    json["completedLevels"] = std::move(levels);
    if (progress.board) {
        nlohmann::ordered_json lines = nlohmann::ordered_json::array();
        for (const auto& l : progress.board->lines) lines.push_back({l.x1, l.y1, l.x2, l.y2, l.count, l.tryCount});
        json["board"] = {{"world", progress.board->world},
                         {"puzzle", progress.board->puzzle},
                         {"tryMode", progress.board->tryMode},
                         {"lines", std::move(lines)}};
        // One text a step keeps the file short and readable; an older game ignores the member.
        if (!progress.board->undo.empty() || !progress.board->redo.empty()) {
            json["board"]["history"] = {{"undo", progress.board->undo}, {"redo", progress.board->redo}};
        }
    }
    if (!progress.dailySolved.empty()) json["daily"] = {{"solvedDays", progress.dailySolved}};
    for (const auto& [key, value] : progress.otherMembers) {
        if (!json.contains(key)) json[key] = nlohmann::ordered_json::parse(value, nullptr, false);
    }
    return json.dump(2) + "\n";
}

std::optional<Progress> ProgressController::ReadProgressJson(std::string_view text,
                                                             const PuzzleCollectionController& puzzles,
                                                             std::string* error, int* repaired) {
    bool duplicateKeys = false;
    const auto json = ParseFileJson(text, 64, &duplicateKeys);
    if (json.is_discarded() || duplicateKeys) {
        // The strict reading would lose solves (all of them, or a list given twice): what a tolerant
        // reading finds is kept instead, as a repair.
        if (repaired) {
            if (auto record = salvageProgress(text)) {
                auto progress = ReadProgressJson(record->dump(), puzzles, error, repaired);
                if (progress) ++*repaired;
                return progress;
            }
        }
        return fail(error, json.is_discarded() ? "not valid JSON" : "a key is given twice");
    }
    if (!json.is_object()) return fail(error, "not a JSON object");

    auto version = json.find("version");
    if (version == json.end() || JsonWholeInt32(*version) != FILE_VERSION) {
        return fail(error, "\"version\" is missing or not " + std::to_string(FILE_VERSION));
    }

    // From here on every sound entry is kept and each unsound one dropped or mended, counted in
    // `repaired`: one bad number must not cost the player the rest.
    int fixes = 0;
    Progress progress;
    auto levels = json.find("completedLevels");
    if (levels == json.end() || !levels->is_object()) {
        ++fixes;
    } else {
        for (const auto& [name, list] : levels->items()) {
            if (!isWorld(name) || !list.is_array()) {
                ++fixes;
                continue;
            }
            const int count = puzzles.GetPuzzleCount(name);
            std::vector<int32_t> solved;
            for (const auto& item : list) {
                auto n = JsonWholeInt32(item);
                if (!n || *n < 0 || *n >= count) {
                    ++fixes;
                    continue;
                }
                solved.push_back(*n);
            }
            // Out of order or twice: nothing is lost, the list is only mended.
            const std::vector<int32_t> read = solved;
            std::sort(solved.begin(), solved.end());
            solved.erase(std::unique(solved.begin(), solved.end()), solved.end());
            if (solved != read) ++fixes;
            if (!solved.empty()) progress.completedLevels.emplace(name, std::move(solved));
        }
    }

    auto world = json.find("selectedWorld");
    if (world != json.end() && world->is_string() && world->get<std::string>().empty()) {
        // An empty name stands for the first world; it is stored under its real name from now on.
        progress.selectedWorld = std::string(P::WORLD_MEADOW);
    } else if (world != json.end() && world->is_string() && isWorld(world->get<std::string>())) {
        progress.selectedWorld = world->get<std::string>();
    } else {
        progress.selectedWorld = std::string(P::WORLD_MEADOW);
        ++fixes;
    }

    auto puzzle = json.find("selectedPuzzle");
    std::optional<int32_t> selected = puzzle == json.end() ? std::nullopt : JsonWholeInt32(*puzzle);
    if (selected && *selected >= 0 && *selected < puzzles.GetPuzzleCount(progress.selectedWorld)) {
        progress.selectedPuzzle = *selected;
    } else {
        // The world's lowest unsolved puzzle, as a choice of the world would give.
        progress.selectedPuzzle = 0;
        if (auto it = progress.completedLevels.find(progress.selectedWorld); it != progress.completedLevels.end()) {
            for (const int32_t solved : it->second) {
                if (solved != progress.selectedPuzzle) break;
                ++progress.selectedPuzzle;
            }
        }
        if (progress.selectedPuzzle >= puzzles.GetPuzzleCount(progress.selectedWorld)) progress.selectedPuzzle = 0;
        ++fixes;
    }
    // The board in play: whatever does not read as one is dropped without a word; the board checks
    // the rest against its puzzle when it lays it again.
    if (auto board = json.find("board"); board != json.end() && board->is_object()) {
        SavedBoard saved;
        auto w = board->find("world");
        auto n = board->find("puzzle");
        auto t = board->find("tryMode");
        auto lines = board->find("lines");
        bool sound = w != board->end() && w->is_string() && isWorld(w->get<std::string>()) && n != board->end() &&
                     JsonWholeInt32(*n) && t != board->end() && t->is_boolean() && lines != board->end() &&
                     lines->is_array();
        if (sound) {
            saved.world = w->get<std::string>();
            saved.puzzle = *JsonWholeInt32(*n);
            saved.tryMode = t->get<bool>();
            sound = saved.puzzle >= 0 && saved.puzzle < puzzles.GetPuzzleCount(saved.world);
            for (const auto& item : *lines) {
                if (!sound) break;
                if (!item.is_array() || item.size() != 6) {
                    sound = false;
                    break;
                }
                int32_t v[6];
                for (size_t i = 0; i < 6 && sound; ++i) {
                    const auto value = JsonWholeInt32(item[i]);
                    sound = value.has_value();
                    if (sound) v[i] = *value;
                }
                if (sound) saved.lines.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
            }
        }
        // The history is the board's own to check; one that does not read is dropped alone.
        if (auto history = board->find("history"); sound && history != board->end() && history->is_object()) {
            std::vector<std::string> steps[2];
            bool read = true;
            int side = 0;
            for (const char* key : {"undo", "redo"}) {
                auto list = history->find(key);
                if (list == history->end()) {
                    ++side;
                    continue;
                }
                read = read && list->is_array() && list->size() <= kMaxKeptSteps;
                for (const auto& item : read ? *list : nlohmann::json::array()) {
                    read = read && item.is_string() && item.get_ref<const std::string&>().size() <= kMaxStepText;
                    if (read) steps[side].push_back(item.get<std::string>());
                }
                ++side;
            }
            if (read) {
                saved.undo = std::move(steps[0]);
                saved.redo = std::move(steps[1]);
            }
        }
        if (sound) progress.board = std::move(saved);
    }
    if (auto daily = json.find("daily"); daily != json.end()) {
        auto days = daily->is_object() ? daily->find("solvedDays") : daily->end();
        if (days == daily->end() || !days->is_array()) {
            ++fixes;
        } else {
            for (const auto& item : *days) {
                if (item.is_string() && ParseDate(item.get<std::string>())) {
                    progress.dailySolved.push_back(item.get<std::string>());
                } else {
                    ++fixes;
                }
            }
            const std::vector<std::string> read = progress.dailySolved;
            std::sort(progress.dailySolved.begin(), progress.dailySolved.end());
            progress.dailySolved.erase(std::unique(progress.dailySolved.begin(), progress.dailySolved.end()),
                                       progress.dailySolved.end());
            if (read != progress.dailySolved) ++fixes;
        }
    }
    // A newer game's members go back into the file as they came.
    for (const auto& [key, value] : json.items()) {
        static const std::set<std::string> known{"version",         "selectedWorld", "selectedPuzzle",
                                                 "completedLevels", "board",         "daily"};
        if (!known.contains(key)) progress.otherMembers.emplace(key, value.dump());
    }
    if (repaired) {
        *repaired = fixes;
    } else if (fixes > 0) {
        return fail(error, "some entries are unsound");
    }
    return progress;
}

void ProgressController::LoadProgress() {
    _progress = Progress{};
    if (Svc().dataDir.empty()) {
        // No folder to keep anything in: the game has said so; progress lives for this session.
        _saveBlocked = true;
        return;
    }
    std::error_code ec;
    // A run killed in the middle of a save leaves its temporary file behind; the real file is whole.
    // Another copy of the game on the same folder may be saving right now: only a temporary file
    // whose writer is gone, or that is older than any save takes, is left over.
    for (fs::directory_iterator it(_progressPath.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!name.starts_with("progress.tmp-")) continue;
        std::error_code ignored;
        const long writer = std::strtol(name.c_str() + std::strlen("progress.tmp-"), nullptr, 10);
        const bool writerAlive = writer > 0 && writer != long(::getpid()) && ::kill(pid_t(writer), 0) == 0;
        const auto age = fs::file_time_type::clock::now() - fs::last_write_time(it->path(), ignored);
        if (!writerAlive || age > std::chrono::minutes(1)) fs::remove(it->path(), ignored);
    }
    ec.clear();
    const auto status = fs::symlink_status(_progressPath, ec);
    if (status.type() == fs::file_type::not_found) return;
    if (ec) {
        // The file may be there but cannot be looked at now; saving could replace the player's progress.
        _saveBlocked = true;
        Svc().Tell(
            {"Your progress in the folder {0} could not be checked. Nothing will be saved in this session, so "
             "that it is not overwritten.",
             {folder()},
             ec.message()});
        return;
    }

    if (ReadIsDenied(_progressPath)) {
        // Nothing says the file is damaged: it stays where it is, and no save may replace it.
        _saveBlocked = true;
        Svc().Tell(
            {"Your progress in the file {0} cannot be opened: the game is not allowed to read it. It was left "
             "as it is, and nothing will be saved over it; this session's progress lasts until the game closes.",
             {_progressPath.string()}});
        return;
    }
    std::string problem = "it cannot be read";
    // A progress file is small: anything larger (or a device, a pipe) is not one.
    if (auto text = ReadWholeFile(_progressPath, size_t(4) << 20)) {
        int repaired = 0;
        if (auto progress = ReadProgressJson(*text, *_puzzleCollectionController, &problem, &repaired)) {
            _progress = std::move(*progress);
            _stored = true;
            if (repaired == 0) return;
            // Keep what was sound, the original aside, and say so once.
            const int count = GetTotalSolvedCount();
            const std::string kept = std::to_string(count);
            // One solved puzzle reads differently from several, in both languages.
            if (SetFileAside(_progressPath)) {
                Svc().Tell({count == 1 ? "Part of your progress could not be read. 1 solved puzzle was kept; the "
                                         "original file was kept as progress.damaged in the folder {1}."
                                       : "Part of your progress could not be read. {0} solved puzzles were kept; the "
                                         "original file was kept as progress.damaged in the folder {1}.",
                            {kept, folder()}});
                SaveProgress();
            } else {
                _saveBlocked = true;
                Svc().Tell({count == 1 ? "Part of your progress could not be read. 1 solved puzzle was kept for this "
                                         "session; nothing will be saved until the file {1} is repaired or removed."
                                       : "Part of your progress could not be read. {0} solved puzzles were kept for "
                                         "this session; nothing will be saved until the file {1} is repaired or "
                                         "removed.",
                            {kept, _progressPath.string()}});
            }
            return;
        }
    }
    if (SetFileAside(_progressPath)) {
        Svc().Tell(
            {"Your progress could not be read and starts afresh. The damaged file was kept as "
             "progress.damaged in the folder {0}.",
             {folder()},
             problem});
    } else {
        _saveBlocked = true;
        Svc().Tell(
            {"Your progress could not be read, and the file {0} could not be moved aside. Nothing will be "
             "saved until it is repaired or removed.",
             {_progressPath.string()},
             problem});
    }
}

bool ProgressController::SaveProgress(bool merge) {
    if (_saveBlocked) return false;
    if (merge) MergeStored();
    std::string error;
    WriteProblem problem = WriteProblem::None;
    if (WriteFileAtomically(_progressPath, WriteProgressJson(_progress), &error, &problem)) return _stored = true;
    if (!_toldSaveFailure) {
        _toldSaveFailure = true;
        // With no save ever made there, no "last saved progress" is kept either.
        const char* pattern =
            !_stored && problem == WriteProblem::DiskFull
                ? "Your progress could not be saved because the disk is full. Nothing has been saved in the folder "
                  "{0} yet; this session's progress lasts until the game closes."
            : !_stored && problem == WriteProblem::NotWritable
                ? "Your progress could not be saved because the folder {0} cannot be written to. Nothing has been "
                  "saved there yet; this session's progress lasts until the game closes."
            : !_stored ? "Your progress could not be saved in the folder {0}. Nothing has been saved there yet; this "
                         "session's progress lasts until the game closes."
            : problem == WriteProblem::DiskFull
                ? "Your progress could not be saved because the disk is full. The last saved progress in the folder "
                  "{0} is kept."
            : problem == WriteProblem::NotWritable
                ? "Your progress could not be saved because the folder {0} cannot be written to. The last saved "
                  "progress is kept."
                : "Your progress could not be saved in the folder {0}. The last saved progress is kept.";
        Svc().Tell({pattern, {folder()}, error});
    }
    return false;
}

std::string ProgressController::folder() const {
    return _progressPath.parent_path().string();
}

}  // namespace lumkin
