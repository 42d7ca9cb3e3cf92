#pragma once
// What the player must be told about faults that happen where no popup is at hand: a save the
// disk refused, a level that could not be built while the scenes were switching. A notice waits
// until a scene's popups can show it (NoticeBoard), and is told once until its cause clears.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace rb::game {

class PlayerNotices {
public:
    // Queues `text` unless the notice `key` was told and has not cleared since.
    static void Tell(std::string_view key, std::string text);
    // The cause went away (a save went through): the next fault under `key` is told again.
    static void Clear(std::string_view key);
    // The oldest notice not shown yet.
    static std::optional<std::string> TakeNext();
    static bool HasPending();
    static void Reset();  // tests
};

// Shows the waiting notices one after the other on the scene's toast. The popup layer adds one.
class NoticeBoard : public Component {
public:
    static constexpr float kStaySeconds = 4.0f;  // a notice is read, not glanced at
    void Update() override;
};

}  // namespace rb::game
