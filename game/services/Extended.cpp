#include "game/services/Extended.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace rb::game {

void Extended::RemoveAllChild(GameObject* root, const std::function<bool(GameObject&)>& condition) {
    if (!root || root->ChildCount() == 0) return;
    for (int i = root->ChildCount() - 1; i >= 0; --i) {
        GameObject* child = root->GetChild(i);
        if (!child || child->IsDestroyed()) continue;
        if (!condition || condition(*child)) Destroy(child);
    }
}

bool Extended::IsInLayerMask(const GameObject* obj, uint32_t layerMask) {
    if (!obj) return false;
    const int layer = ((obj->layer() % 32) + 32) % 32;
    // Tested as an unsigned bit: read as a signed number, layer 31's bit is the sign bit and
    // would never count as "greater than 0", so layer 31 could never match.
    return (layerMask & (1u << layer)) != 0;
}

}  // namespace rb::game
