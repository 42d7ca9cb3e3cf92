#pragma once
// Builds the player's ball: its circle body, the parts of its behaviour wired together, the
// stomp and magnet areas, its effects, skeleton and wings. Level data places it as "Ball".
#include "engine/core/Math.h"

namespace rb {
class GameObject;
class Scene;
}

namespace rb::game {

struct BallTuning;

class BallPrefab {
public:
    BallPrefab() = delete;

    // Names of the children other code looks up.
    static constexpr const char* kDisplay = "Display";
    static constexpr const char* kIcon = "Display/Icon";
    static constexpr const char* kDamageEffect = "Display/Icon/DamageEffect";
    static constexpr const char* kWings = "Wings";
    static constexpr const char* kJetpackFx = "JetpackFx";
    static constexpr const char* kAttackArea = "AttackArea";
    static constexpr const char* kMagnet = "Magnet";
    static constexpr const char* kMagnetEffect = "MagnetEffect";
    static constexpr const char* kHeartEffect = "HeartEffect";
    static constexpr const char* kDieEffect = "DieEffect";
    static constexpr const char* kGroundCheck = "GroundCheck";
    static constexpr const char* kWeaponTag = "BallWeapon";

    // The ball at a world position with the given tuning; jetpackMode for levels flown
    // throughout. The level controller is handed over later (BallController::SetLevel).
    static GameObject* Create(Scene& scene, Vector3 position, const BallTuning& tuning, bool jetpackMode = false);
    // Same, with the tuning of content/ball/ball.json.
    static GameObject* Create(Scene& scene, Vector3 position, bool jetpackMode = false);
};

}  // namespace rb::game
