#pragma once
// The panel animation shared by the in-level popups: the container zooms in with the open
// sound and out with the close sound, on real time so it plays while the game is paused.
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace rb {
class GameObject;
}

namespace rb::game {

class PopupPanelAnimation {
public:
    static constexpr float kSeconds = 0.5f;  // unscaled

    // Each call kills the previous tween first, so a quick close-and-reopen starts clean.
    void Open(GameObject* container);
    void Close(GameObject* container);
    Tween tween() const { return _tween; }

private:
    Tween _tween;
};

}  // namespace rb::game
