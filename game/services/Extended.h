#pragma once
// Small helpers for the object tree and layer masks that many components share.
#include <cstdint>
#include <functional>

namespace rb {
class GameObject;
}

namespace rb::game {

class Extended {
public:
    Extended() = delete;

    // Destroys the children of root for which condition holds (every child when it is empty),
    // visiting from the last child to the first. Destruction is deferred to the end of the frame.
    static void RemoveAllChild(GameObject* root, const std::function<bool(GameObject&)>& condition = {});

    // True when the bit of obj's layer (modulo 32) is set in layerMask (the physics queries'
    // mask type); false for no object.
    static bool IsInLayerMask(const GameObject* obj, uint32_t layerMask);
};

}  // namespace rb::game
