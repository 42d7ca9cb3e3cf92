#pragma once
// What the ball asks of the level it plays in: the play state, the HUD's hit points, and the
// hand-over on death and at the goal. The level controller implements it; tests use a fake.
#include "game/data/GameEnums.h"

namespace rb::game {

class IBallLevel {
public:
    virtual ~IBallLevel() = default;
    virtual GameState GetGameState() const = 0;
    virtual void SetGameState(GameState state) = 0;
    virtual int LevelNumber() const = 0;
    // The hit points left after a hit; may be 0 or below.
    virtual void BallDamaged(int currentHp) = 0;
    virtual void PauseWhenBallDie() = 0;
    // The death burst is over: revive at the checkpoint or offer a revive.
    virtual void BallDie(bool lostLife) = 0;
    // The ball has rolled out through the goal.
    virtual void Win() = 0;
};

}  // namespace rb::game
