/*
 * Combines the canvas groups that affect an object. EvaluateGroups climbs from the object itself
 * to the root, while ApplyGroups does one step of a downward walk; both rest on Fold.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace rb {

void CanvasGroup::SetAlpha(float value) { alpha = std::isnan(value) ? 0.0f : Mathf::Clamp01(value); }

namespace {
// Folds one object's groups into `s`; true when one of them ignores the groups above.
bool Fold(GroupState& s, const GameObject* g) {
    // The loop doesn't end at an ignoring group, so every enabled group on the same object still
    // counts.
    bool stop = false;
    for (const auto& c : g->components()) {
        auto* group = detail::CastComponent<CanvasGroup>(c.get());
        if (!group || !group->isActiveAndEnabled()) continue;
        // The field can be written without SetAlpha, so it is clamped again. Two groups at 0.5
        // give 0.25.
        s.alpha *= Mathf::Clamp01(group->alpha);
        s.interactable = s.interactable && group->interactable;
        s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
        stop = stop || group->ignoreParentGroups;
    }
    return stop;
}
}  // namespace

GroupState EvaluateGroups(const GameObject* object) {
    GroupState s;
    for (const GameObject* g = object; g; g = g->parent())
        if (Fold(s, g)) break;
    return s;
}

GroupState ApplyGroups(const GroupState& inherited, const GameObject* object) {
    GroupState own;
    bool ignoreAbove = Fold(own, object);
    if (ignoreAbove) return own;
    return {inherited.alpha * own.alpha, inherited.interactable && own.interactable,
            inherited.blocksRaycasts && own.blocksRaycasts};
}

}  // namespace rb
