#pragma once
// The cage holding the level's rescued ball: shown only on the first play of a level that has a
// rescue skin, broken open by the ball. Breaking it grants nothing by itself; the level offers
// the skin when it is won, and only if the cage was broken.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class Collider2D;
class OperationRegistry;
class SkeletonAnimation;
}  // namespace rb

namespace rb::game {

class Cage final : public Component {
public:
    WeakRef<SkeletonAnimation> ballImprisoned;
    std::string startAnimation, rescueAnimation;  // loop while caged / after release
    WeakRef<SkeletonAnimation> cageSkeleton;
    std::string cageBreakAnim;
    std::string trySkinName;           // the skin the caged ball wears
    WeakRef<Collider2D> collider;      // unset: the first collider of this object
    uint32_t triggerLayer = 0;

    static void DeclareOperations(OperationRegistry& registry);

    void Awake() override;
    void Start() override;
    void TriggerEnter(Collider2D* other);
    bool broken() const { return _broken; }

    // The rescue skin the catalogue gives `level`; empty when it gives none.
    static std::string RescueSkin(int level);

private:
    bool _broken = false;
};

}  // namespace rb::game
