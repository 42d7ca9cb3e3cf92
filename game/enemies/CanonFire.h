#pragma once
// A stationary shooter: after its first wait it fires a bullet along a fixed line (muzzle to
// end marker) every cycle, optionally only while it is on screen, until the level ends.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "game/ball/EffectTemplate.h"

namespace rb {
class SkeletonAnimation;
class Renderer;
}  // namespace rb

namespace rb::game {

class SimpleAudio;

class CanonFire final : public Component {
public:
    EffectTemplate bullet;            // makes one projectile; its contacts are its own business
    Ease bulletEase = Ease::OutQuad;
    WeakRef<SkeletonAnimation> anim;
    std::string attack = "attack";
    float attackDelay = 1.5f;         // s before each shot
    float waitTime = 0.0f;            // s before the first cycle
    float bulletSpeed = 6.0f;         // units/s
    WeakRef<GameObject> pointParent;  // child 0: the muzzle; child 1: where the flight ends
    bool hideInInvisible = true;
    WeakRef<Renderer> detectCamera;  // its being seen by a camera stands for being on screen
    WeakRef<SimpleAudio> audio;       // the shot, its preset clip
    bool _canShoot = false;

    void Start() override;
    void Update() override;
    // Fires one bullet now (the end of the attack animation calls it).
    void Shot();
    int shotsFired() const { return _shots; }

private:
    Routine ShootRoutine();
    bool LevelEnded() const;

    int _shots = 0;
};

}  // namespace rb::game
