#pragma once
// The small rolling pet the second boss drops: it falls where it was dropped, and from its
// first touch of the ground it patrols the arena as an E1, setting off toward the ball. Its
// death tells the boss.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/enemies/E1.h"

namespace rb {
struct Collision2D;
}

namespace rb::game {

class Boss2;

class Boss2Pet1 final : public E1 {
public:
    WeakRef<Boss2> parent;
    bool isStart = false;  // it has touched the ground

    static void DeclareOperations(OperationRegistry& registry);

    // Right after the pet is made, before its start step.
    void Init(Boss2* boss, Vector3 position, WeakRef<GameObject> leftEnd, WeakRef<GameObject> rightEnd);
    void Start() override;
    void FixedUpdate() override;
    // Wired to the pet body's contacts.
    void CollisionGround(const Collision2D& coll);
    void Die() override;
    // Gone without a stomp (fallen out of the arena): counted as dead, and removed.
    void Lose();

private:
    bool _told = false;  // the boss has heard of this pet's end
    void TellParent();
};

}  // namespace rb::game
