#pragma once
// The one entry point to the player's ball in a level: wires its parts together, holds the
// state of the three touch controls and turns it into movement every frame. The rules live in
// the parts; this routes input and owns the goal exit.
#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/data/GameEnums.h"

namespace rb {
class OperationRegistry;
}

namespace rb::game {

class BallAnimation;
class BallAsBullet;
class BallAttack;
class BallHealth;
class BallJetPack;
class BallMagnetic;
class BallMovement;
class IBallLevel;

class BallController final : public Component, public SingleInstance<BallController> {
public:
    BallMagnetic* magnetic = nullptr;
    BallMovement* movement = nullptr;
    BallHealth* health = nullptr;
    BallAnimation* animation = nullptr;
    BallAttack* attack = nullptr;
    BallAsBullet* bullet = nullptr;
    BallJetPack* jetpack = nullptr;
    WeakRef<GameObject> attackTransform;  // the stomp area; active while the ball can hurt enemies
    WeakRef<GameObject> heartEffect;
    bool jetpackMode = false;  // the whole level is flown with the jetpack

    static void DeclareOperations(OperationRegistry& registry);

    // The level controller (a component implementing IBallLevel). Without one the ball plays as
    // if the level were always running, which serves test and preview scenes.
    void SetLevel(Component* level);
    IBallLevel* Level() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Touch buttons.
    void MoveLeft(bool release);
    void MoveRight(bool release);
    void Jump(bool release);
    void JetpackLeft(bool release);
    void JetpackRight(bool release);
    void CancelAllMove();

    bool CanControl() const;
    bool IsDie() const;
    // damageObj: only its position is read; none counts as lying to the ball's right.
    void Damage(DamageType damageType, int damage, GameObject* damageObj, bool lostLife);
    void Revive();
    void SetForceInstant(Vector2 force);
    void CollectingCoin();
    void Collected();
    void ActiveMagnet(bool active);
    void ActiveHeartEffect();
    void SetCanDamage(bool value);
    // cannon: a component implementing IBallCannon.
    void SetOnCannon(Component* cannon, Vector2 direction, float range);
    void SetCanShoot();
    void Win(GameObject* target);

    MoveDirection touchDirection() const { return _touchDirection; }
    bool holdJump() const { return _holdJump; }

private:
    void UpdateNormal();
    void UpdateJetpack();
    void ReadKeyboardDirection(bool jetpackFlags);

    WeakRef<Component> _level;
    MoveDirection _touchDirection = MoveDirection::None;
    bool _holdJump = false;
    bool _isJetpackingLeft = false;
    bool _isJetpackingRight = false;
};

}  // namespace rb::game
