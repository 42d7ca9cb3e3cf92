/*
 * Compares the renderer's visibility frame by frame and switches the object off at the first
 * unseen frame after a seen one; without a renderer it warns on waking and does nothing more.
 */
#include "game/level/DestroyWhenInvisible.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace rb::game {

void DestroyWhenInvisible::Awake() {
    if (!GetComponent<Renderer>()) Log::Warn("DestroyWhenInvisible on '" + gameObject()->name + "' has no renderer; it stays on");
}

void DestroyWhenInvisible::Update() {
    const Renderer* renderer = GetComponent<Renderer>();
    if (!renderer) return;
    if (renderer->isVisible()) {
        _seen = true;
        return;
    }
    if (_seen) gameObject()->SetActive(false);
}

}  // namespace rb::game
