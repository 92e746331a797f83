/*
 * Keeps a copy of the saved puzzles in memory and draws it as a column of rows. Reload() reads the
 * folder into _own, and show() then lays the rows out and has fill() write each one. The row
 * buttons come back with an index into _own, which the handlers check before use. Deleting takes
 * two steps through the message bus: Delete() notes an id and asks, and the answer arrives later
 * as a yes or a no. Update() only keeps the row with the keyboard's ring in view.
 */
#include "menus/OwnPuzzlesMenuController.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "menus/DailyController.h"
#include "menus/EditorMenuController.h"
#include "menus/MenuController.h"
#include "platform/Palette.h"
#include "platform/Services.h"
#include "platform/Ui.h"
#include "platform/UiFocus.h"
#include "platform/Widgets.h"
#include "shell/MediationController.h"

namespace lumkin {

namespace {

constexpr Color kIsland = palette::WARM_LIGHT;
// The keyboard's ring lives under the widget it marks.
bool hasRing(const SceneObject& widget) {
    for (const auto& child : widget.Children()) {
        // A ring already marked destroyed can still be among the children, and does not count.
        if (child->Get<FocusRing>() && !child->IsDestroyed()) return true;
    }
    return false;
}

}  // namespace

void OwnPuzzlesMenuController::Start() {
    if (auto* bus = GetScene().FindController<MediationController>("State")) {
        // Menu changes are told for other screens too, so the folder is read again only when this
        // list is the one now open.
        bus->Subscribe(MediationController::TOPIC_MENU_CHANGED, *this, [this] {
            const auto* menu = GetScene().FindController<MenuController>("Menu");
            if (menu && menu->CurrentMenu() == Menu::Own) Reload();
        });
        // The yes topic is shared with other questions, such as the one about closing a puzzle. An
        // empty id means this answer is not for the list.
        bus->Subscribe(MediationController::TOPIC_CONFIRMATION_YES, *this, [this] {
            if (!_waitingForDelete.empty()) deleteConfirmed();
        });
        bus->Subscribe(MediationController::TOPIC_CONFIRMATION_NO, *this, [this] { _waitingForDelete.clear(); });
    }
    GetScene().SetDumpSection("ownPuzzles", *this, [this] {
        nlohmann::json rows = nlohmann::json::array();
        for (const auto& own : _own) {
            rows.push_back({{"id", own.id},
                            {"width", own.puzzle.width},
                            {"height", own.puzzle.height},
                            {"islands", own.puzzle.points.size()},
                            {"created", own.created}});
        }
        const auto* menu = GetScene().FindController<MenuController>("Menu");
        return nlohmann::json{{"open", menu && menu->CurrentMenu() == Menu::Own},
                              {"rows", rows},
                              {"scroll", List ? List->ScrollPosition() : 0.0f}};
    });
    Reload();
}

void OwnPuzzlesMenuController::Update() {
    followRing();
}

// Without a data folder the list is simply empty. Each file the loader set aside gets its own
// alert, and the puzzles that did load are still shown.
void OwnPuzzlesMenuController::Reload() {
    _own.clear();
    if (!Svc().dataDir.empty()) {
        OwnPuzzleList list = LoadOwnPuzzles(Svc().dataDir / "puzzles");
        _own = std::move(list.puzzles);
        for (const auto& name : list.setAside) {
            alert(Localization::Format(text("SetAside"), {name, (Svc().dataDir / "puzzles").string()}));
        }
    }
    show();
    if (List) List->SetScrollPosition(0.0f);
    _ringRow = -1;
}

// Rows are only added, never removed: after a delete the spare ones are hidden and wait for reuse.
// A new row is built with its place in _rows as its index, so its buttons always mean the puzzle
// at that place in _own.
void OwnPuzzlesMenuController::show() {
    if (!List || !List->content || !MakeRow) return;
    while (_rows.size() < _own.size()) _rows.push_back(MakeRow(*List->content, _rows.size()));
    for (size_t i = 0; i < _rows.size(); ++i) {
        Row& row = _rows[i];
        if (!row.root) continue;
        const bool shown = i < _own.size();
        row.root->SetActive(shown);
        if (!shown) continue;
        // With a RowStep of 400 the third row sits at -800, and three rows make the content 1200
        // high.
        if (auto* r = row.root->Get<RectTransform>()) r->anchoredPosition.y = -float(i) * RowStep;
        fill(row, _own[i]);
    }
    if (auto* r = List->content->Get<RectTransform>()) r->sizeDelta.y = float(_own.size()) * RowStep;
    if (EmptyNote) EmptyNote->SetActive(_own.empty());
}

void OwnPuzzlesMenuController::fill(Row& row, const OwnPuzzle& own) {
    const Puzzle& p = own.puzzle;
    const Localization& strings = Svc().strings;
    if (row.size) {
        row.size->text =
            Localization::Format(text(p.points.size() == 1 ? "OwnSizeOne" : "OwnSize"),
                                 {std::to_string(p.width), std::to_string(p.height), std::to_string(p.points.size())});
    }
    if (row.made) {
        // "YYYY-MM-DD HH:MM", told with the month's name.
        const std::string at = Application::LocalTime(own.created);
        std::string line;
        // Any other length leaves the line empty, so the fixed positions below are never read from
        // a shorter text.
        if (at.size() == 16) {
            // From "2031-03-07 18:05" the month is 3, which looks up "Month/3"; the day loses its
            // zero and becomes "7", and the rest from position 11 is "18:05".
            const int month = std::atoi(at.substr(5, 2).c_str());
            line = Localization::Format(text("OwnMade"),
                                        {at.substr(0, 4), strings.Get("Daily", "Month/" + std::to_string(month)),
                                         std::to_string(std::atoi(at.substr(8, 2).c_str())), at.substr(11)});
        }
        row.made->text = line;
    }
    if (!row.preview || !MakeDot) return;
    const auto* box = row.preview->Get<RectTransform>();
    const float side = box ? std::min(box->sizeDelta.x, box->sizeDelta.y) : 0.0f;
    // One cell size serves both directions, so the board keeps its shape and is centred along its
    // shorter side. A 10 by 6 puzzle in a square of 200 has cells of 20, originX 0 and originY 40,
    // so the island at (0, 0) is centred on (10, 50). The 1 keeps an empty puzzle from dividing by
    // zero.
    const float cell = side / float(std::max({p.width, p.height, 1}));
    const float originX = (side - cell * float(p.width)) / 2.0f;
    const float originY = (side - cell * float(p.height)) / 2.0f;
    while (row.dots.size() < p.points.size()) row.dots.push_back(&MakeDot(*row.preview));
    // A row is filled again with other puzzles, so dots beyond this puzzle's islands are hidden
    // and kept.
    for (size_t i = 0; i < row.dots.size(); ++i) {
        UiImage* dot = row.dots[i];
        const bool shown = i < p.points.size();
        dot->Owner().SetActive(shown);
        if (!shown) continue;
        dot->color = kIsland;
        if (auto* r = dot->Owner().Get<RectTransform>()) {
            r->anchoredPosition = {originX + (float(p.points[i].x) + 0.5f) * cell,
                                   originY + (float(p.points[i].y) + 0.5f) * cell};
            r->sizeDelta = {cell * 0.8f, cell * 0.8f};
        }
    }
}

void OwnPuzzlesMenuController::followRing() {
    // Only the rows in sight take the ring: with the ring on a row, the list scrolls so that the rows
    // before and after it are in sight too, and the arrows and Tab walk on through the whole list.
    if (!List) return;
    int ringRow = -1;
    for (size_t i = 0; i < _own.size() && i < _rows.size() && ringRow < 0; ++i) {
        for (const auto& child : _rows[i].root->Children()) {
            if (hasRing(*child)) ringRow = int(i);
        }
    }
    // The list moves only when the ring reaches another row. Scrolling on every frame would pull
    // the list back while the player moves it by other means.
    if (ringRow == _ringRow) return;
    _ringRow = ringRow;
    if (ringRow < 0) return;
    const auto* viewport = List->Owner().Get<RectTransform>();
    if (!viewport) return;
    const float height = viewport->sizeDelta.y;
    // With rows of 400, ten puzzles and the ring on row 5, the stretch to show runs from 1600 to
    // 2800. A view 1400 high at position 0 moves to 1400.
    const float top = float(std::max(0, ringRow - 1)) * RowStep;
    const float bottom = float(std::min(int(_own.size()), ringRow + 2)) * RowStep;
    float position = List->ScrollPosition();
    if (bottom - position > height) position = bottom - height;
    // This test comes last, so in a view too low for all three rows the upper edge wins: at a
    // height of 1000 the position ends at 1600, not 1800.
    if (top < position) position = top;
    List->SetScrollPosition(position);
}

void OwnPuzzlesMenuController::Edit(size_t row) {
    if (row >= _own.size()) return;
    // A copy, so that what the editor receives does not depend on _own, which a reload replaces.
    const OwnPuzzle own = _own[row];
    auto* menu = GetScene().FindController<MenuController>("Menu");
    if (!menu) return;
    // The menu opens the editor before it is looked up, since an overlay may not exist until it is
    // first opened.
    menu->MakePuzzle();
    if (auto* editor = GetScene().FindController<EditorMenuController>("Editor Menu")) editor->OpenOwn(own);
}

void OwnPuzzlesMenuController::Play(size_t row) {
    if (row >= _own.size()) return;
    if (auto* daily = GetScene().FindController<DailyController>("State")) daily->PlayOwn(_own[row].puzzle);
}

void OwnPuzzlesMenuController::Delete(size_t row) {
    if (row >= _own.size()) return;
    auto* bus = GetScene().FindController<MediationController>("State");
    if (!bus) return;
    // The id is kept rather than the row, because a reload before the answer could put another
    // puzzle at that index. It is set before the question goes out, so the answer finds it.
    _waitingForDelete = _own[row].id;
    bus->Broadcast(MediationController::TOPIC_CONFIRMATION_REQUIRED, text("DeleteQuestion"));
}

void OwnPuzzlesMenuController::deleteConfirmed() {
    // Taking the id out at once means a later yes to another question cannot delete again.
    const std::string id = std::exchange(_waitingForDelete, std::string());
    if (Svc().dataDir.empty()) return;
    if (!DeleteOwnPuzzle(Svc().dataDir / "puzzles", id)) alert(text("NotDeleted"));
    // Noted before Reload(), which scrolls to the top. The list is read again even if the delete
    // failed, so the rows show what is in the folder.
    const float position = List ? List->ScrollPosition() : 0.0f;
    Reload();
    // The rows after it move up; the list stays where the player was.
    if (List) List->SetScrollPosition(std::min(position, List->MaxScroll()));
    if (auto* editor = GetScene().FindController<EditorMenuController>("Editor Menu")) editor->OwnChanged();
}

void OwnPuzzlesMenuController::Back() {
    if (auto* menu = GetScene().FindController<MenuController>("Menu")) menu->LeaveOverlay();
}

std::string OwnPuzzlesMenuController::text(const std::string& key) const {
    return Svc().strings.Get("Editor", key);
}

void OwnPuzzlesMenuController::alert(const std::string& message) {
    if (auto* bus = GetScene().FindController<MediationController>("State")) {
        bus->Broadcast(MediationController::TOPIC_ALERT_DIALOG_OPENED, message);
    }
}

}  // namespace lumkin
