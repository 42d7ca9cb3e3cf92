#pragma once
// One skin on a skin board: a toggle in the board's group with the skin on a small live ball,
// a lock while the player does not own it and a mark while the ball wears it.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/SkinData.h"

namespace rb {
class GameObject;
class SkeletonAnimation;
class Toggle;
class ToggleGroup;
}  // namespace rb

namespace rb::game {

class SkinItem final : public Component {
public:
    WeakRef<Toggle> toggle;
    WeakRef<SkeletonAnimation> skinView;
    WeakRef<GameObject> locked;
    WeakRef<GameObject> selected;  // left to the layout: the toggle's own graphic
    WeakRef<GameObject> usingObj;
    // Runs with this item whenever its toggle turns on.
    std::function<void(SkinItem*)> onToggleOn;

    void Init(const SkinInfo& skinInfo, ToggleGroup* group, bool forceOpen);
    // Turns the toggle on and tells the board, even when it was already on.
    void SetSelected();
    void Unlock();
    void SetUsing(bool value);
    const std::string& GetSkinName() const { return _skinInfo.skinName; }
    const SkinInfo& GetSkinInfo() const { return _skinInfo; }

private:
    SkinInfo _skinInfo;
};

}  // namespace rb::game
