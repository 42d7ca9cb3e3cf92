#pragma once
// The ball's hit points within one life: a hit costs points, knocks the ball away and makes it
// blink, invulnerable, for a second; the last point lost kills it, and when its burst is over
// the level decides on the revive.
#include <functional>
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/data/GameEnums.h"

namespace rb::game {

class BallController;

class BallHealth final : public Component {
public:
    int maxHp = 3;
    int currentHp = 3;
    Vector2 damageForce{5.0f, 7.0f};  // units/s; only the size of x is used, its sign is per hit
    WeakRef<GameObject> damageEffect; // overlay on the odd steps of the blink
    WeakRef<GameObject> icon;         // the ball's picture; hidden while dead
    WeakRef<GameObject> dieEffect;    // burst; turns itself off when it has finished
    bool isDie = false;

    static constexpr int kBlinkSteps = 16;
    static constexpr float kBlinkSeconds = 1.0f;

    void Init(BallController* controller);
    void Start() override;

    void SetInviolable(bool active) { _inviolable = active; }
    bool inviolable() const { return _inviolable; }
    void Damage(DamageType damageType, int damage, GameObject* damageObj, bool lostLife);
    void Revive();
    // Gives back hit points, never past maxHp; a dead ball stays dead.
    void Heal(int value);
    bool blinking() const { return _blink.IsActive(); }

private:
    void StartBlink();
    void Die(DamageType damageType, bool lostLife);
    void OnDeathAnimationDone(bool lostLife);
    Routine DeathWait(bool lostLife);
    void SetCanDamage(bool value);

    bool _inviolable = false;
    WeakRef<BallController> _controller;
    Tween _blink;
    RoutineHandle _deathWait;
};

}  // namespace rb::game
