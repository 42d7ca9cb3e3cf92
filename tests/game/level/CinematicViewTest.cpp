/*
 * Plays a short camera cut-scene and checks the order of its callbacks and the camera's state
 * along the way. A view hands its target and times to the cinematic player on the camera; the
 * camera flies there, holds until another component runs the JumpNext routine, waits once more and
 * flies back. Time advances in whole frames, and the callbacks write words into a list, so both
 * order and number of calls can be compared at once.
 */
#include "game/level/CinematicView.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/camera/CameraCinematics.h"
#include "engine/camera/CameraRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace rb;
using rb::game::CinematicView;

namespace {

// Starts the view's JumpNext routine when asked, as a switch does once it has reacted.
class Caller final : public Component {};

// A camera with its rig and player at x 0, a gate at x 10 as the target, and a view with three
// different times, so that a mix-up between them would show. The members build on engine and
// scene, which must stay first.
struct CutScene {
    Engine engine{{.deterministic = true}};
    Scene* scene = &engine.scenes().CreateEmptyActiveScene("Cut");
    GameObject* cam = scene->CreateObject("Camera");
    CameraCinematics* player = nullptr;
    GameObject* gate = scene->CreateObject("Gate");
    CinematicView* view = nullptr;
    Caller* caller = scene->CreateObject("Switch")->AddComponent<Caller>();
    std::vector<std::string> heard;

    CutScene() {
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>();
        cam->AddComponent<CameraRig>();
        player = cam->AddComponent<CameraCinematics>();
        gate->transform().SetPosition({10, 2, 0});
        view = scene->CreateObject("Cinematic")->AddComponent<CinematicView>();
        view->moveTime = 0.5f;
        view->waitTime = 0.4f;
        view->moveBackTime = 0.3f;
    }
    // The callbacks hold `this`, so the CutScene has to outlive the cinematic it starts.
    void Start() {
        view->StartCinematic(
            gate, [this] { heard.push_back("start"); }, [this] { heard.push_back("reached"); },
            [this] { heard.push_back("complete"); });
    }
    // Counts sixty frames to the second. Adding 0.5 rounds to the nearest frame, so a product that
    // comes out just under a whole number does not lose one.
    void Run(double seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    float CameraX() const { return cam->transform().Position().x; }
};

TEST(CinematicViewTest, FliesHoldsUntilJumpNextThenReturnsAndCompletesOnce) {
    CutScene c;
    // A paused level: the cut-scene runs on real time.
    Time::SetTimeScale(0.0f);
    c.Start();
    // No frame has run yet: the start callback is called within StartCinematic itself.
    EXPECT_EQ(c.heard, (std::vector<std::string>{"start"}));
    // A little more than the flight's 0.5 s, so the camera has arrived.
    c.Run(0.6);
    EXPECT_EQ(c.heard, (std::vector<std::string>{"start", "reached"}));
    EXPECT_NEAR(c.CameraX(), 10.0f, 0.01f);

    c.Run(5.0);
    EXPECT_EQ(c.player->state(), CinematicState::Holding) << "without JumpNext the camera stays on the target";
    EXPECT_NEAR(c.CameraX(), 10.0f, 0.01f);

    // The routine runs on the switch, not on the view. Its wait of 0.4 s is still open after 0.3 s
    // and over after 0.5 s; the flight back takes 0.3 s from there, so another 0.4 s is enough to
    // reach Idle.
    c.caller->StartRoutine(c.view->JumpNext());
    c.Run(0.3);
    EXPECT_EQ(c.player->state(), CinematicState::Holding) << "waitTime has not passed";
    c.Run(0.2);
    EXPECT_EQ(c.player->state(), CinematicState::Returning);
    c.Run(0.4);
    EXPECT_EQ(c.player->state(), CinematicState::Idle);
    EXPECT_NEAR(c.CameraX(), 0.0f, 0.01f);
    EXPECT_EQ(c.heard, (std::vector<std::string>{"start", "reached", "complete"}));
    // The time scale is global and would leave later tests paused.
    Time::SetTimeScale(1.0f);
}

TEST(CinematicViewTest, ANewCinematicReplacesTheTargetsAndCallbacksOfTheLast) {
    CutScene c;
    int earlierCompletes = 0;
    GameObject* platform = c.scene->CreateObject("Platform");
    platform->transform().SetPosition({-6, 0, 0});
    c.view->StartCinematic(platform, {}, {}, [&] { ++earlierCompletes; });
    // Starts while the first cinematic is still under way, with no frame in between. The list must
    // hold the gate alone, not the platform and the gate.
    c.Start();
    ASSERT_EQ(c.player->targets.size(), 1u);
    EXPECT_EQ(c.player->targets[0].target.Get(), c.gate);
    // The negative hold time stands for a hold without an end of its own, which JumpNext has to
    // finish.
    EXPECT_EQ(c.player->targets[0].holdTime, -1.0f);
    EXPECT_EQ(c.player->targets[0].ease, CinematicEase::Linear);
    EXPECT_FLOAT_EQ(c.player->returnTime, c.view->moveBackTime);
    c.Run(0.6);
    c.caller->StartRoutine(c.view->JumpNext());
    // Covers the wait of 0.4 s and the return of 0.3 s.
    c.Run(1.0);
    EXPECT_EQ(earlierCompletes, 0);
    EXPECT_EQ(c.heard, (std::vector<std::string>{"start", "reached", "complete"}));
}

TEST(CinematicViewTest, CallbacksAreOptional) {
    CutScene c;
    // All three callbacks are left out, and the view still has to pass through each stage that
    // would call them.
    c.view->StartCinematic(c.gate);
    c.Run(0.6);
    c.caller->StartRoutine(c.view->JumpNext());
    c.Run(1.0);
    EXPECT_EQ(c.player->state(), CinematicState::Idle);
}

TEST(CinematicViewTest, WithoutACinematicPlayerTheCallerIsNotLeftWaiting) {
    Engine engine({.deterministic = true});
    Scene& scene = engine.scenes().CreateEmptyActiveScene("Bare");
    auto* view = scene.CreateObject("Cinematic")->AddComponent<CinematicView>();
    std::vector<std::string> heard;
    ScopedLogCapture log;
    // This scene has no camera, so there is nothing to fly. All three callbacks must still come,
    // in their usual order and before the call returns, or a caller that waits for "complete"
    // would hang.
    view->StartCinematic(
        scene.CreateObject("Gate"), [&] { heard.push_back("start"); }, [&] { heard.push_back("reached"); },
        [&] { heard.push_back("complete"); });
    EXPECT_EQ(heard, (std::vector<std::string>{"start", "reached", "complete"}));
    EXPECT_TRUE(log.Contains("no cinematic player"));
}

TEST(CinematicViewTest, TheNewestViewIsTheInstance) {
    Engine engine({.deterministic = true});
    Scene& scene = engine.scenes().CreateEmptyActiveScene("Two");
    GameObject* firstObj = scene.CreateObject("First");
    firstObj->AddComponent<CinematicView>();
    // A weak reference, because the object is destroyed during the test and a plain pointer could
    // not be asked about that.
    WeakRef<GameObject> first(firstObj);
    auto* second = scene.CreateObject("Second")->AddComponent<CinematicView>();
    // The newer view takes over as soon as it is added; the older one's object is gone after the
    // next frame.
    EXPECT_EQ(CinematicView::Instance(), second);
    engine.RunFrames(1);
    EXPECT_FALSE(first);
    Destroy(second->gameObject());
    engine.RunFrames(1);
    // Once the current view is destroyed the instance is null, not a pointer to the old object.
    EXPECT_EQ(CinematicView::Instance(), nullptr);
}

}  // namespace
