#pragma once
// Opens the pause popup when the window loses focus during play, so the level waits for the
// player instead of running on unseen (and never resumes by itself).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb::game {

class GamePlayController;

class FocusPause final : public Component {
public:
    // Unset: the level controller on this object.
    WeakRef<GamePlayController> level;

    void Update() override;
};

}  // namespace rb::game
