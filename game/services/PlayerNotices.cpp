/*
 * Carries texts from anywhere in the program to the current scene's toast through one static
 * queue, which outlives scenes. Tell queues a text once per key, and NoticeBoard takes one out
 * whenever the toast is free. Nothing is locked, so calls must not overlap between threads.
 */
#include "game/services/PlayerNotices.h"

#include <deque>
#include <set>

#include "game/services/PopupController.h"
#include "game/services/Toast.h"

namespace rb::game {
namespace {

struct Board {
    std::deque<std::string> pending;
    std::set<std::string, std::less<>> told;
};
Board& TheBoard() {
    static Board board;
    return board;
}

}  // namespace

void PlayerNotices::Tell(std::string_view key, std::string text) {
    Board& b = TheBoard();
    if (!b.told.emplace(key).second) return;
    b.pending.push_back(std::move(text));
}

void PlayerNotices::Clear(std::string_view key) {
    Board& b = TheBoard();
    // Forgets only the key; a text already queued under it is still shown.
    if (auto it = b.told.find(key); it != b.told.end()) b.told.erase(it);
}

std::optional<std::string> PlayerNotices::TakeNext() {
    Board& b = TheBoard();
    if (b.pending.empty()) return std::nullopt;
    std::string text = std::move(b.pending.front());
    b.pending.pop_front();
    return text;
}

bool PlayerNotices::HasPending() { return !TheBoard().pending.empty(); }

void PlayerNotices::Reset() { TheBoard() = Board{}; }

void NoticeBoard::Update() {
    if (!PlayerNotices::HasPending()) return;
    PopupController* popups = PopupController::Instance();
    Toast* toast = popups ? popups->toast.Get() : nullptr;
    // The text is taken only after this check, since one taken while the toast was busy would be
    // lost.
    if (!toast || toast->IsShowing()) return;  // one at a time, each for its full stay
    if (auto text = PlayerNotices::TakeNext()) popups->ShowToast(*text, kStaySeconds);
}

}  // namespace rb::game
