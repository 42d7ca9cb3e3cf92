/*
 * Checks the camera's cut-scene flight: ease to each target in turn, hold there, then return to
 * the ball. Tests queue targets, call Play, run the engine for chosen spans and compare the
 * camera's position, its zoom, the state and the recorded events. The fixture collects the
 * started, reached and finished events in one list, so their order is checked along with their
 * number.
 */
#include <gtest/gtest.h>

#include "CameraTestSupport.h"

namespace rb {
namespace {

using test::CameraScene;

struct CinematicScene : CameraScene {
    CameraCinematics* cine = cameraObject->AddComponent<CameraCinematics>();
    GameObject* gate = scene->CreateObject("gate");
    std::vector<std::string> events;
    // The listeners capture this, so the scene object must stay where it was constructed.
    CinematicScene() {
        gate->transform().SetPosition({10, 4, 0});
        cine->started += [this] { events.push_back("started"); };
        cine->targetReached += [this](int i) { events.push_back("reached " + std::to_string(i)); };
        cine->finished += [this] { events.push_back("finished"); };
    }
};

TEST(CameraCinematics, HoldOfMinusOneWaitsUntilToldThenReturnsOverTheReturnTime) {
    CinematicScene s;
    s.engine.RunFrames(1);
    Time::SetTimeScale(0);  // the cut-scene stops the game; the camera still flies
    // The arguments after the target are ease time, hold time and zoom; a hold of -1 has no end of
    // its own.
    s.cine->AddTarget(s.gate, 1.0f, -1, 1.0f, CinematicEase::Linear);
    s.cine->returnTime = 0.5f;
    s.cine->Play();
    s.engine.RunSeconds(0.5);
    EXPECT_NEAR(s.CameraAt().x, 5.0f, 0.25f) << "linear: half way after half the ease time";
    // 1.1 s in total, just past the ease time of 1 s, so the camera must sit exactly on the gate.
    s.engine.RunSeconds(0.6);
    EXPECT_EQ(s.CameraAt(), (Vector2{10, 4}));
    s.engine.RunSeconds(30);
    EXPECT_EQ(s.cine->state(), CinematicState::Holding);
    EXPECT_EQ(s.CameraAt(), (Vector2{10, 4})) << "still holding";
    EXPECT_EQ(s.events, (std::vector<std::string>{"started", "reached 0"}));

    s.cine->GoToNextTarget();
    // The state changes within the call, before another frame runs.
    EXPECT_EQ(s.cine->state(), CinematicState::Returning);
    s.engine.RunSeconds(0.25);
    Vector2 mid = s.CameraAt();
    // The bounds are loose on purpose: the camera must be on its way, but the curve of the return
    // is not fixed here.
    EXPECT_GT(mid.x, 0.5f);
    EXPECT_LT(mid.x, 9.5f);
    s.engine.RunSeconds(0.3);
    EXPECT_EQ(s.cine->state(), CinematicState::Idle);
    EXPECT_EQ(s.CameraAt(), (Vector2{0, 0})) << "back on the ball";
    EXPECT_EQ(s.events, (std::vector<std::string>{"started", "reached 0", "finished"}));
    Time::SetTimeScale(1);
}

TEST(CameraCinematics, TimedHoldsVisitEveryTargetWithItsZoomAndFinishOnce) {
    CinematicScene s;
    GameObject* lever = s.scene->CreateObject("lever");
    lever->transform().SetPosition({-6, 0, 0});
    s.cine->AddTarget(s.gate, 0.2f, 0.3f, 2.0f);
    s.cine->AddTarget(lever, 0.2f, 0.3f, 1.0f);
    s.cine->returnTime = 0.2f;
    s.cine->Play();
    // 0.35 s falls inside the first hold, from 0.2 to 0.5 s. The next check, at 0.85 s, falls
    // inside the second, from 0.7 to 1.0 s, and the return is over by 1.2 s.
    s.engine.RunSeconds(0.35);
    EXPECT_EQ(s.CameraAt(), (Vector2{10, 4}));
    EXPECT_FLOAT_EQ(s.camera->zoom, 2.0f);
    s.engine.RunSeconds(0.5);
    EXPECT_EQ(s.CameraAt(), (Vector2{-6, 0}));
    EXPECT_FLOAT_EQ(s.camera->zoom, 1.0f);
    s.engine.RunSeconds(1.0);
    EXPECT_EQ(s.events, (std::vector<std::string>{"started", "reached 0", "reached 1", "finished"}));
    EXPECT_EQ(s.CameraAt(), (Vector2{0, 0}));
}

TEST(CameraCinematics, TheWayBackFollowsABallThatMovedAndAGoneTargetIsShownWhereItWas) {
    CinematicScene s;
    s.cine->AddTarget(s.gate, 0.1f, -1);
    s.cine->returnTime = 0.2f;
    s.cine->Play();
    s.engine.RunSeconds(0.2);
    // The target goes away during the endless hold, so the camera has to rely on the position it
    // last had.
    Destroy(s.gate);
    s.engine.RunSeconds(0.2);
    EXPECT_EQ(s.CameraAt(), (Vector2{10, 4})) << "the target is gone, the view stays";
    // The ball moves before the return starts, and the camera must end at its new place, not where
    // the flight began.
    s.MoveBall({3, -1});
    s.cine->GoToNextTarget();
    s.engine.RunSeconds(0.5);
    EXPECT_EQ(s.CameraAt(), (Vector2{3, -1}));
}

TEST(CameraCinematics, PlayWithNoTargetsAndNextWhileIdleDoNothing) {
    CinematicScene s;
    s.cine->Play();
    s.cine->GoToNextTarget();
    s.engine.RunFrames(3);
    EXPECT_FALSE(s.cine->isPlaying());
    EXPECT_TRUE(s.events.empty());
}

TEST(CameraCinematics, FinishedListenerMayStartTheNextCinematic) {
    CinematicScene s;
    s.cine->AddTarget(s.gate, 0.1f, 0.1f);
    s.cine->returnTime = 0.1f;
    int plays = 0;
    s.cine->finished += [&] {
        // Play is called from inside the finished event, so the state must already allow a new
        // start by then. The second finish raises plays to 2 and ends the chain.
        if (++plays < 2) s.cine->Play();
    };
    s.cine->Play();
    // Each run takes 0.1 s each for ease, hold and return, so two fit easily into 2 s.
    s.engine.RunSeconds(2);
    EXPECT_EQ(plays, 2);
    EXPECT_FALSE(s.cine->isPlaying());
    EXPECT_EQ(s.CameraAt(), (Vector2{0, 0}));
}

}  // namespace
}  // namespace rb
