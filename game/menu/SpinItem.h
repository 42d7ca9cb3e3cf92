#pragma once
// One slot of the menu's lucky wheel: a coin or heart icon with its amount, or a ball wearing
// the skin the slot pays.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/data/LuckySpinData.h"

namespace rb {
class SkeletonAnimation;
class Text;
}  // namespace rb

namespace rb::game {

class SpinItem final : public Component {
public:
    WeakRef<GameObject> coinObj, lifeObj;
    WeakRef<SkeletonAnimation> skin;
    WeakRef<Text> valueText;

    void Init(const SpinItemData& data);
    const SpinItemData& data() const { return _spinItemData; }

private:
    SpinItemData _spinItemData;
};

}  // namespace rb::game
