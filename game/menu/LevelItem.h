#pragma once
// One tile of the level select: its number, passed/locked/boss faces and earned stars, and a
// play button that starts its level behind the exit transition.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/menu/LevelLaunch.h"

namespace rb {
class Button;
class GameObject;
class Text;
}  // namespace rb

namespace rb::game {

class LevelItem : public Component {
public:
    WeakRef<GameObject> levelPass;
    WeakRef<GameObject> levelNew;
    WeakRef<GameObject> levelBoss;
    WeakRef<GameObject> bossObj;
    WeakRef<GameObject> starObj;
    WeakRef<Text> levelText;
    std::vector<WeakRef<GameObject>> stars;
    WeakRef<Button> playButton;

    void Init(int32_t level, int32_t currentLevel, int32_t star, bool isBossLevel);
    void OnEnable() override;

    int32_t level() const { return _level; }
    const LevelLaunch& launch() const { return _launch; }

private:
    void Play();

    int32_t _level = 0;
    bool _hooked = false;
    LevelLaunch _launch;
};

}  // namespace rb::game
