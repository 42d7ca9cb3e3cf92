#pragma once
// The ball's skeletal animation: its skin, its mood on track 0 and short extras on track 1.
// Level balls get a controller through Init; the race's balls have none.
#include <functional>
#include <string>
#include <vector>
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/GameEnums.h"

namespace rb {
class SkeletonAnimation;
}

namespace rb::game {

class BallController;

class BallAnimation final : public Component {
public:
    WeakRef<SkeletonAnimation> skeleton;
    std::string idle = "idle", die = "die", getHurt = "hurt", drowning = "drowning", revive = "revive",
                smile = "smile";
    std::vector<std::string> mix;  // extras for track 1

    // Real seconds between the start of the death animation and the hand-over.
    static constexpr float kDieHandOverSeconds = 1.0f;

    void Init(BallController* controller);
    void SetSkin(const std::string& skin);
    void PauseAnim(bool enable);
    void PlayIdle();
    void PlaySmile();
    void PlayHurt();
    void PlayDie(DamageType damageType, std::function<void()> complete);
    void PlayRevive();
    void PlayMix();

    BallController* controller() const { return _controller.Get(); }

private:
    bool IsDead() const;
    void PlayDieThenHandOver(std::function<void()> complete);
    Routine CallAfterRealtime(float seconds, std::function<void()> fn);

    WeakRef<BallController> _controller;
};

}  // namespace rb::game
