/*
 * Checks how the camera rig follows its targets and how rooms limit the view. Tests move the ball
 * or change the targets, run a few frames so that the rig can update, and compare the camera's
 * position. Rooms are entered either directly on the rig or through a CameraRoomSet, which adds
 * its object's position and raises events. Tests that change the global time scale set it back to
 * 1.
 */
#include <gtest/gtest.h>

#include "CameraTestSupport.h"
#include "engine/camera/CameraRoomSet.h"
#include "engine/core/Log.h"

namespace rb {
namespace {

using test::CameraScene;

TEST(CameraFollow, SnapsWithoutSmoothingAndClosesTheGapWithIt) {
    // The argument is the smoothing time; at 0 the camera reaches the ball without any lag.
    CameraScene snap(0);
    snap.MoveBall({5, 2});
    snap.engine.RunFrames(2);
    EXPECT_EQ(snap.CameraAt(), (Vector2{5, 2}));
    EXPECT_FLOAT_EQ(snap.cameraObject->transform().Position().z, -10) << "z is kept";

    CameraScene smooth(0.2f);
    // One frame first lets the camera settle on the ball at the origin, so the lag is measured
    // from a known start.
    smooth.engine.RunFrames(1);
    smooth.MoveBall({4, 0});
    // Three frames are 0.05 s, a quarter of the smoothing time, so the camera has started to move
    // but is still far from 4.
    smooth.engine.RunFrames(3);
    float early = smooth.CameraAt().x;
    EXPECT_GT(early, 0.1f);
    EXPECT_LT(early, 3.0f) << "lags behind at first";
    smooth.engine.RunSeconds(3);
    EXPECT_NEAR(smooth.CameraAt().x, 4.0f, 1e-3f);
}

TEST(CameraFollow, CameraPlacedAfterTheRigWasAddedStaysWhereItWasPut) {
    test::CameraScene s;
    // Without targets nothing pulls the camera, so a jump back could come only from a position the
    // rig had stored when it was added.
    s.rig->ClearTargets();
    s.cameraObject->transform().SetPosition({7, -2, -10});
    s.engine.RunFrames(3);
    EXPECT_EQ(s.CameraAt(), (Vector2{7, -2}));
}

TEST(CameraFollow, CentresOnSeveralTargetsAndForgetsClearedOrDestroyedOnes) {
    CameraScene s;
    GameObject* other = s.scene->CreateObject("boss");
    other->transform().SetPosition({4, 2, 0});
    s.rig->AddTarget(other);
    s.rig->AddTarget(other);  // twice counts once
    EXPECT_EQ(s.rig->TargetCount(), 2);
    s.engine.RunFrames(2);
    // The midpoint of the ball at (0, 0) and the boss at (4, 2).
    EXPECT_EQ(s.CameraAt(), (Vector2{2, 1}));
    Destroy(other);
    s.engine.RunFrames(2);
    // The destroyed object drops out of the count without a call to the rig; the ball is what
    // remains.
    EXPECT_EQ(s.rig->TargetCount(), 1);
    EXPECT_EQ(s.CameraAt(), (Vector2{0, 0}));
    s.rig->ClearTargets();
    s.MoveBall({9, 9});
    s.engine.RunFrames(2);
    EXPECT_EQ(s.CameraAt(), (Vector2{0, 0})) << "no targets: the camera stays";
}

TEST(CameraFollow, FixedStepModeStandsStillWhileTheGameIsPausedAndFrameModeDoesNot) {
    struct Case {
        CameraUpdateMode mode;
        Vector2 expected;
    };
    // At time scale 0 no fixed steps run, so that mode leaves the camera at the origin. LateUpdate
    // still runs once a frame and takes it to the ball.
    for (const Case& c : {Case{CameraUpdateMode::FixedUpdate, {0, 0}}, Case{CameraUpdateMode::LateUpdate, {3, 0}}}) {
        CameraScene s;
        s.rig->updateMode = c.mode;
        s.engine.RunFrames(1);
        Time::SetTimeScale(0);
        s.MoveBall({3, 0});
        s.engine.RunFrames(5);
        EXPECT_EQ(s.CameraAt(), c.expected) << (c.mode == CameraUpdateMode::FixedUpdate ? "fixed" : "late");
        Time::SetTimeScale(1);
    }
}

TEST(CameraRooms, ConfineTheViewInsideTheRoom) {
    struct Case {
        const char* name;
        Rect room;
        Vector2 ball;
        Vector2 expected;
    };
    // The view reaches 6.4 units to each side of its centre and 3.6 up and down, so in a room 30
    // wide the centre stays between 6.4 and 23.6. A room 8 wide is narrower than the 12.8 of the
    // view, so the camera goes to its middle, 10 + 8 / 2 = 14, wherever the ball is.
    const Case cases[] = {
        {"inside: follows", {0, 0, 30, 10}, {15, 5}, {15, 5}},
        {"past the right wall", {0, 0, 30, 10}, {40, 5}, {30 - 6.4f, 5}},
        {"below the floor", {0, 0, 30, 10}, {10, -20}, {10, 3.6f}},
        {"corner", {0, 0, 30, 10}, {-5, 50}, {6.4f, 10 - 3.6f}},
        {"room narrower than the view stays centred", {10, 0, 8, 10}, {0, 5}, {14, 5}},
        {"room lower than the view stays centred", {0, 0, 30, 5}, {15, 9}, {15, 2.5f}},
    };
    for (const Case& c : cases) {
        CameraScene s;
        s.engine.RunFrames(1);
        // The second value is the glide time; 0 applies the limits without a glide.
        s.rig->EnterRoom({c.room, 0});
        s.MoveBall(c.ball);
        s.engine.RunFrames(2);
        Vector2 at = s.CameraAt();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f) << c.name;
    }
}

TEST(CameraRooms, EnteringGlidesOnRealTimeAndLeavingReturnsToFollowing) {
    CameraScene s;
    s.MoveBall({-10, 0});
    s.engine.RunFrames(2);
    ASSERT_EQ(s.CameraAt(), (Vector2{-10, 0}));
    Time::SetTimeScale(0);  // the level pauses as the boss room opens
    // The ball stays at -10, outside the room, so the glide runs from there to the nearest allowed
    // centre, 0 + 6.4.
    s.rig->EnterRoom({{0, -5, 20, 10}, 1.0f});
    s.engine.RunSeconds(0.5);
    float mid = s.CameraAt().x;
    EXPECT_GT(mid, -10.0f);
    EXPECT_LT(mid, 6.4f) << "half way through the glide";
    s.engine.RunSeconds(0.6);
    EXPECT_NEAR(s.CameraAt().x, 6.4f, 1e-4f);
    Time::SetTimeScale(1);
    s.rig->ExitRoom(0.5f);
    // The room is gone as soon as ExitRoom returns, while the camera still needs 0.5 s to glide
    // back.
    EXPECT_FALSE(s.rig->currentRoom());
    s.engine.RunSeconds(0.6);
    EXPECT_NEAR(s.CameraAt().x, -10.0f, 1e-4f);
}

TEST(CameraRooms, RoomSetPlacesRoomsAtItsObjectAndRefusesUnknownIndices) {
    CameraScene s;
    GameObject* arena = s.scene->CreateObject("arena");
    arena->transform().SetPosition({100, 0, 0});
    auto* set = arena->AddComponent<CameraRoomSet>();
    set->rooms.push_back({{0, 0, 20, 10}, 0});
    // Starting at -1 makes a report of room 0 distinguishable from no report.
    int entered = -1, exited = -1;
    set->roomEntered += [&](int i) { entered = i; };
    set->roomExited += [&](int i) { exited = i; };
    {
        ScopedLogCapture log;
        EXPECT_FALSE(set->EnterRoom(1));
        EXPECT_FALSE(set->EnterRoom(-1));
        EXPECT_TRUE(log.Contains("no room 1"));
    }
    EXPECT_TRUE(set->EnterRoom(0));
    EXPECT_EQ(entered, 0);
    EXPECT_EQ(set->currentRoom(), 0);
    s.engine.RunFrames(2);
    // The room's rectangle is relative to its object: its left edge lies at 100 + 0, and half the
    // view adds 6.4.
    EXPECT_NEAR(s.CameraAt().x, 106.4f, 1e-3f);
    set->ExitRoom(0);
    EXPECT_EQ(exited, 0);
    // -1 means that no room is active.
    EXPECT_EQ(set->currentRoom(), -1);
    s.engine.RunFrames(2);
    EXPECT_EQ(s.CameraAt(), (Vector2{0, 0}));
}

}  // namespace
}  // namespace rb
