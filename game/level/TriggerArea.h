#pragma once
// An area of the level that runs its event lists when a collider with its tag comes in or goes
// out: how a map wires "the ball reached here" to a platform, a door or a cut-scene. Several
// tagged colliders inside count as one visit: onEnter runs when the first comes in, onExit when
// the last has gone.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace rb::game {

class TriggerArea final : public Component {
public:
    std::string tag = "Player";
    SceneEvent onEnter;
    SceneEvent onExit;
    bool once = false;  // each list runs at most once per scene load

    void OnTriggerEnter2D(Collider2D* other) override;
    void OnTriggerExit2D(Collider2D* other) override;
    int inside() const { return static_cast<int>(_inside.size()); }

private:
    bool Counts(const Collider2D* other) const;
    void Prune();

    std::vector<WeakRef<Collider2D>> _inside;
    bool _entered = false, _exited = false;
};

}  // namespace rb::game
