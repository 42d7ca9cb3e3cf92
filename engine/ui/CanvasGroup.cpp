#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace rb {

void CanvasGroup::SetAlpha(float value) { alpha = std::isnan(value) ? 0.0f : Mathf::Clamp01(value); }

GroupState EvaluateGroups(const GameObject* object) {
    GroupState s;
    for (const GameObject* g = object; g; g = g->parent()) {
        bool stop = false;
        for (CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
            if (!group->isActiveAndEnabled()) continue;
            s.alpha *= Mathf::Clamp01(group->alpha);
            s.interactable = s.interactable && group->interactable;
            s.blocksRaycasts = s.blocksRaycasts && group->blocksRaycasts;
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

}  // namespace rb
