/*
 * Checks a cut-scene that stops game time while the camera goes to a door, waits and comes back.
 * CutSceneLevel wires the camera, the view and the door, and Play starts the sequence with its two
 * callbacks. The tests then step frames and look at how this freeze combines with the controller's
 * pause and resume, and at what happens when the view is destroyed midway.
 */
#include <gtest/gtest.h>

#include "engine/camera/CameraCinematics.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "game/level/CinematicView.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {
namespace {

// Owns the routine that sends the camera back, as the switched object does.
class Caller final : public Component {};

// A level with a camera that can play cut-scenes, and a door to look at.
struct CutSceneLevel {
    LevelScene s{{.withBall = false}};
    CameraRig* rig = nullptr;
    CameraCinematics* player = nullptr;
    CinematicView* view = nullptr;
    GameObject* door = nullptr;
    Component* caller = nullptr;
    int completes = 0;

    CutSceneLevel() {
        GameObject* cam = s.scene->CreateObject("Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        rig = cam->AddComponent<CameraRig>();
        // Differs from the LateUpdate mode used during the cut-scene, so a test can see the rig's
        // own mode being restored.
        rig->updateMode = CameraUpdateMode::FixedUpdate;
        player = cam->AddComponent<CameraCinematics>();
        view = s.scene->CreateObject("Cinematic")->AddComponent<CinematicView>();
        // The three times add up to 1.0 second, against which the tests pick their moments.
        view->moveTime = 0.5f;
        view->waitTime = 0.2f;
        view->moveBackTime = 0.3f;
        door = s.scene->CreateObject("Door");
        door->transform().SetPosition({8, 2, 0});
        caller = door->AddComponent<Caller>();
    }
    void Play() {
        // The first callback makes the door's component run JumpNext, which sends the camera back;
        // the second counts completions, so a repeated one would show.
        view->StartFrozenCinematic(
            door, [this] { caller->StartRoutine(view->JumpNext()); }, [this] { ++completes; });
    }
};

TEST(FrozenCinematicTest, TheGameStandsStillUntilTheCameraIsBackThenRunsAsBefore) {
    CutSceneLevel c;
    c.Play();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(c.rig->updateMode, CameraUpdateMode::LateUpdate);
    // 0.8 seconds is still inside the 1.0 second sequence; the 0.5 that follow lead past its end.
    c.s.Run(0.8);
    EXPECT_EQ(Time::timeScale(), 0.0f) << "still holding or flying back";
    c.s.Run(0.5);
    EXPECT_EQ(c.completes, 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(c.rig->updateMode, CameraUpdateMode::FixedUpdate) << "the rig's own mode comes back";
}

TEST(FrozenCinematicTest, APauseOpenedDuringTheCutSceneStaysInForceAfterIt) {
    CutSceneLevel c;
    c.Play();
    c.s.Run(0.3);
    c.s.controller->Pause();
    c.s.Run(1.5);
    // The cut-scene is over by now, so the zero time scale is the pause's alone.
    EXPECT_FALSE(c.view->freezing());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(c.s.controller->gameState, GameState::Pause);
    c.s.controller->Resume();
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(FrozenCinematicTest, APauseClosedDuringTheCutSceneLeavesTheGameFrozenUntilItEnds) {
    CutSceneLevel c;
    c.Play();
    c.s.Run(0.3);
    c.s.controller->Pause();
    c.s.Run(0.2);
    // Half a second in, the cut-scene still holds time, so resuming must not set it running yet.
    c.s.controller->Resume();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    c.s.Run(1.5);
    EXPECT_EQ(c.completes, 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(FrozenCinematicTest, LeavingTheSceneMidCutSceneLetsTimeRunAgain) {
    CutSceneLevel c;
    c.Play();
    c.s.Run(0.3);
    ASSERT_EQ(Time::timeScale(), 0.0f);
    // Completion is never reached here, so the view has to release time as it goes.
    Destroy(c.view->gameObject());
    c.s.engine.RunFrames(1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace playtest
