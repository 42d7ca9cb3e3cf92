/*
 * Runs the maker, then places what it built; the result is null without a maker or when it builds
 * nothing.
 */
#include "game/ball/EffectTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace rb::game {

GameObject* EffectTemplate::SpawnWorld(Scene& scene, Vector3 worldPosition) const {
    if (!maker_) return nullptr;
    GameObject* go = maker_(scene);
    if (go) go->transform().SetPosition(worldPosition);
    return go;
}

GameObject* EffectTemplate::SpawnLocal(Scene& scene, GameObject* parent, Vector3 localPosition) const {
    if (!maker_) return nullptr;
    GameObject* go = maker_(scene);
    if (!go) return nullptr;
    // The parent is set first so that localPosition is applied in the parent's space.
    if (parent) go->SetParent(parent, false);
    go->transform().SetLocalPosition(localPosition);
    return go;
}

}  // namespace rb::game
