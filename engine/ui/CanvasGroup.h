#pragma once
// Fades and locks a whole subtree of widgets: alpha multiplies every graphic below, interactable
// false makes every button and toggle below ignore pointers (they still block what lies under
// them), and blocksRaycasts false lets pointers pass through to whatever lies beneath.
#include "engine/core/Component.h"

namespace rb {

class CanvasGroup : public Component {
public:
    float alpha = 1.0f;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;  // groups above this one have no say below it

    void SetAlpha(float value);  // clamped to 0..1, for tweens
};

// What the groups above an object say about it.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
class GameObject;
GroupState EvaluateGroups(const GameObject* object);
// The state below `object` given what its parent passes down (for walks that go downward).
GroupState ApplyGroups(const GroupState& inherited, const GameObject* object);

}  // namespace rb
