#pragma once
// The level's first revive point and its title; one per level scene, the newest wins.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Object.h"

namespace rb {
class Text;
}

namespace rb::game {

class CheckPoint;

class StartLevel final : public Component, public SingleInstance<StartLevel> {
public:
    WeakRef<CheckPoint> checkPoint;
    WeakRef<Text> levelText;

    void Awake() override { ClaimInstance(); }
    void OnDestroy() override { ReleaseInstance(); }
    // Shows the level's title and hands back where the ball starts.
    CheckPoint* Init(const std::string& levelTitle);
};

}  // namespace rb::game
