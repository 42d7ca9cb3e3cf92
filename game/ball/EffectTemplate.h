#pragma once
// A one-shot effect the ball leaves behind (dust, trail puffs): a maker that builds the object,
// placed by the caller. An empty template spawns nothing.
#include <functional>
#include "engine/core/Math.h"

namespace rb {
class GameObject;
class Scene;
}

namespace rb::game {

class EffectTemplate {
public:
    using Maker = std::function<GameObject*(Scene& scene)>;
    EffectTemplate() = default;
    explicit EffectTemplate(Maker maker) : maker_(std::move(maker)) {}
    explicit operator bool() const { return static_cast<bool>(maker_); }

    // Spawns at a world position with no parent, or at a local position under parent.
    GameObject* SpawnWorld(Scene& scene, Vector3 worldPosition) const;
    GameObject* SpawnLocal(Scene& scene, GameObject* parent, Vector3 localPosition) const;

private:
    Maker maker_;
};

}  // namespace rb::game
