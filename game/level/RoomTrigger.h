#pragma once
// The entrance of a boss arena: the first entry locks the camera into the arena, plays the
// warning, moves the revive point inside, and then lets the boss in (its "BossAppear"
// operation). It fires once per scene load.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class CameraRoomSet;
class OperationRegistry;
}  // namespace rb

namespace rb::game {

class CheckPoint;
class SimpleAudio;

class RoomTrigger final : public Component {
public:
    static constexpr const char* kPlayerTag = "Player";
    static constexpr const char* kBossAppear = "BossAppear";

    WeakRef<CameraRoomSet> room;
    WeakRef<Collider2D> collider2D;  // unset: the first collider of this object
    WeakRef<GameObject> boss;        // an object whose component has the BossAppear operation
    WeakRef<CheckPoint> checkPoint;  // where the ball revives during the fight
    WeakRef<SimpleAudio> audio;      // the warning sound

    static void DeclareOperations(OperationRegistry& registry);

    void Awake() override;
    void OnTrigger(Collider2D* other);
    bool fired() const { return _fired; }

private:
    bool _fired = false;
};

}  // namespace rb::game
