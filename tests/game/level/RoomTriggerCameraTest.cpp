/*
 * Checks what entering a boss arena does to the camera and the warning banner, and what the boss's
 * fall undoes. CameraArena builds the level with a camera, a room, a trigger, a boss and a banner,
 * then runs one frame so that they have started. Tests call Enter() to fire the trigger, let time
 * pass, and compare the rig's current room with the room set's, which must agree both when locked
 * and when free. Two counting components record how often the banner and the boss were set off.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraRoomSet.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/level/RoomTrigger.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

// Counts how often the warning banner is switched on.
class ShowCounter final : public Component {
public:
    int shows = 0;
    void OnEnable() override { ++shows; }
};

class CountingBoss final : public Component {
public:
    int appearances = 0;
    void BossAppear() { ++appearances; }
    // The trigger is handed the boss only as a GameObject, so the operation registered under this
    // name is what makes BossAppear reachable without knowing the class.
    static void DeclareOperations(OperationRegistry& r) { r.Add<CountingBoss>("BossAppear", &CountingBoss::BossAppear); }
};

// The level scene with a following main camera and an arena whose one room spans x 15..35.
struct CameraArena {
    LevelScene s;
    CameraRig* rig = nullptr;
    CameraRoomSet* rooms = nullptr;
    RoomTrigger* trigger = nullptr;
    ShowCounter* warningShows = nullptr;
    CountingBoss* boss = nullptr;

    CameraArena() {
        GameObject* cam = s.scene->CreateObject("Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        rig = cam->AddComponent<CameraRig>();
        rig->AddTarget(s.ballObj);
        GameObject* arena = s.scene->CreateObject("Arena");
        arena->transform().SetPosition({25, 0, 0});
        rooms = arena->AddComponent<CameraRoomSet>();
        // The bounds are relative to the arena at x 25: 25 - 10 = 15 is the left edge, and 15 + 20
        // = 35 the right.
        rooms->rooms.push_back(CameraRoom{.bounds = {-10, -2, 20, 10}, .transitionTime = 0.5f});
        trigger = arena->AddComponent<RoomTrigger>();
        trigger->room = rooms;
        boss = s.scene->CreateObject("Boss")->AddComponent<CountingBoss>();
        trigger->boss = boss->gameObject();
        GameObject* warning = s.scene->CreateObject("Warning");
        // Switched off before ShowCounter is added, so the counter starts at 0 and the first
        // OnEnable it sees is the warning itself.
        warning->SetActive(false);
        s.controller->bossWarning = warning->AddComponent<CanvasGroup>();
        warningShows = warning->AddComponent<ShowCounter>();
        s.engine.RunFrames(1);
    }
    // Calls the handler directly with the ball's collider, so the ball need not roll in and can
    // stay outside the room.
    void Enter() { trigger->OnTrigger(s.ball->GetComponent<CircleCollider2D>()); }
};

TEST(RoomTriggerCameraTest, EntryLocksTheCameraInTheRoomAndShowsTheWarningOnce) {
    CameraArena a;
    EXPECT_FALSE(a.rig->currentRoom().has_value());
    a.Enter();
    ASSERT_TRUE(a.rig->currentRoom().has_value());
    EXPECT_EQ(*a.rig->currentRoom(), a.rooms->WorldBounds(0));
    EXPECT_EQ(a.rooms->currentRoom(), 0);

    a.s.Run(1.0);
    a.Enter();  // the ball bouncing back over the entrance mid-warning
    a.s.Run(3.5);
    EXPECT_EQ(a.warningShows->shows, 1);
    EXPECT_FALSE(a.s.controller->bossWarning->gameObject()->activeSelf());
    EXPECT_EQ(a.boss->appearances, 1);

    a.Enter();  // and again after the fight has begun
    // Long enough for a whole second warning and boss entrance to play out if this entry had
    // started one.
    a.s.Run(4.0);
    EXPECT_EQ(a.warningShows->shows, 1);
    EXPECT_EQ(a.boss->appearances, 1);
    EXPECT_EQ(a.s.controller->gameState, GameState::Playing);

    // Inside the room the camera stays within it even with the ball outside.
    const Vector3 cam = a.rig->transform().Position();
    const Rect room = a.rooms->WorldBounds(0);
    EXPECT_GE(cam.x, room.x);
    EXPECT_LE(cam.x, room.x + room.width);
}

TEST(RoomTriggerCameraTest, TheBossFallingLetsTheCameraFollowTheBallAgain) {
    CameraArena a;
    a.Enter();
    a.s.Run(4.0);
    a.s.controller->SetBossHealth(0.5f);
    EXPECT_TRUE(a.rig->currentRoom().has_value());
    // No frame runs between this call and the checks: the camera must be released within
    // SetBossHealth itself.
    a.s.controller->SetBossHealth(0.0f);
    EXPECT_FALSE(a.rig->currentRoom().has_value());
    EXPECT_EQ(a.rooms->currentRoom(), -1);
}

}  // namespace
}  // namespace playtest
