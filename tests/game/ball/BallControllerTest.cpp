/*
 * Drives the ball's controller by its touch methods, by named operations and by arrow keys, then
 * checks what reaches the movement, the body and the fake level. In the touch methods the argument
 * is true for a release and false for a press. State held by the controller is often checked
 * straight after a call, while speeds and positions are read after frames of 1/60 s have run. The
 * win tests follow the hand-over from the controller to the level, with and without a sound cue to
 * wait for.
 */
#include <gtest/gtest.h>

#include "BallFixture.h"
#include "engine/core/OperationRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/services/Bgm.h"
#include "game/services/Sfx.h"
#include "game/services/SoundInGameManager.h"
#include "game/services/SoundManager.h"
#include "engine/physics/CircleCollider2D.h"

using namespace balltest;

TEST(BallController, TheNewestBallIsTheInstance) {
    BallScene s;
    s.Floor();
    s.MakeBall({0, 0.5f});
    EXPECT_EQ(BallController::Instance(), s.controller);
    s.MakeBall({2, 0.5f});
    EXPECT_EQ(BallController::Instance(), s.controller);
    // The new ball must be the instance as soon as it is made, but the old object gets one frame
    // to leave the scene before the lookup by name.
    s.engine.RunFrames(1);
    EXPECT_EQ(s.scene->Find("Ball"), s.ball) << "the earlier ball's object is gone";
}

TEST(BallController, TouchButtonsReachTheBallThroughTheirOperations) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.Settle();
    auto& ops = OperationRegistry::Global();
    ASSERT_TRUE(ops.Call(*s.ball, "MoveRight", OpArg{false}));
    s.Run(0.3);
    EXPECT_GT(s.velocity().x, 1.0f);
    ASSERT_TRUE(ops.Call(*s.ball, "MoveRight", OpArg{true}));
    EXPECT_EQ(s.controller->touchDirection(), MoveDirection::None);
    ASSERT_TRUE(ops.Call(*s.ball, "Jump", OpArg{false}));
    EXPECT_TRUE(s.controller->holdJump());
    ASSERT_TRUE(ops.Call(*s.ball, "CancelAllMove"));
    EXPECT_FALSE(s.controller->holdJump());
}

TEST(BallController, CancelAllMoveDropsHeldInput) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.Settle();
    s.controller->MoveLeft(false);
    s.controller->Jump(false);
    // No frame runs between the presses and this call, so the ball must not pick up any sideways
    // drive in the half second that follows.
    s.controller->CancelAllMove();
    s.Run(0.5);
    EXPECT_NEAR(s.velocity().x, 0.0f, 0.05f);
    EXPECT_TRUE(s.movement().isJumpButtonRelease);
}

TEST(BallController, HeldJumpHopsOnEveryLanding) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.Settle();
    s.controller->Jump(false);
    int takeOffs = 0;
    bool rising = false;
    for (int i = 0; i < BallScene::Frames(3.0); ++i) {
        s.engine.RunFrames(1);
        // Counts changes of isJumping from off to on, so a jump adds one however many frames it
        // lasts. Jump is pressed once before the loop and not released, so later take-offs come
        // from the hold.
        if (s.movement().isJumping && !rising) ++takeOffs;
        rising = s.movement().isJumping;
    }
    EXPECT_GE(takeOffs, 3);
}

TEST(BallController, WinRollsTheBallIntoTheGoalAndEndsControl) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.Settle();
    GameObject* goal = s.scene->CreateObject("Goal");
    goal->transform().SetPosition({3, 1.5f, 0});
    // A direction is held when the win comes, so the None checked below shows that Win itself
    // drops it.
    s.controller->MoveRight(false);
    s.controller->Win(goal);
    EXPECT_EQ(s.level->state, GameState::End);
    EXPECT_TRUE(s.body->isKinematic());
    EXPECT_FALSE(s.ball->GetComponent<CircleCollider2D>()->enabled());
    EXPECT_EQ(s.controller->touchDirection(), MoveDirection::None);
    s.Run(1.7);
    EXPECT_NEAR(s.position().x, 3.0f, 0.01f);
    EXPECT_NEAR(s.position().y, 1.5f, 0.01f);
    EXPECT_NEAR(s.ball->transform().LocalScale().x, 0.0f, 1e-4f);
    EXPECT_EQ(s.level->wins, 1) << "no win cue to wait for in this scene";
    s.controller->MoveLeft(false);
    s.Run(0.3);
    EXPECT_NEAR(s.position().x, 3.0f, 0.01f) << "touches no longer move the ball";
}

TEST(BallController, ABallWithoutALevelPlaysAsIfTheLevelRan) {
    BallScene s;
    s.Floor();
    s.MakeBall();
    s.controller->SetLevel(nullptr);
    s.Settle();
    EXPECT_TRUE(s.controller->CanControl());
    s.controller->MoveRight(false);
    s.Run(0.3);
    EXPECT_GT(s.velocity().x, 1.0f);
    s.health().currentHp = 1;
    s.controller->Damage(DamageType::Object, 1, nullptr, true);
    EXPECT_TRUE(s.controller->IsDie()) << "a hit with no hurting object still counts";
    // With no object to be pushed away from, the knock-back still has a direction: towards
    // negative x, here against the ball's roll to the right.
    EXPECT_LT(s.velocity().x, 0.0f);
}

TEST(BallController, ArrowKeysMirrorTheTouchButtons) {
    BallScene s;
    InputSystem input(s.engine);
    s.Floor();
    s.MakeBall();
    s.Settle();
    input.KeyDown(Key::LeftArrow);
    input.KeyDown(Key::RightArrow);
    // Key changes are read during a frame, so one has to run before the controller can be checked.
    s.engine.RunFrames(1);
    EXPECT_EQ(s.controller->touchDirection(), MoveDirection::Right) << "right is read last and wins";
    input.KeyUp(Key::LeftArrow);
    s.engine.RunFrames(1);
    EXPECT_EQ(s.controller->touchDirection(), MoveDirection::None) << "a release clears, as a touch release does";
    s.engine.RunFrames(1);
    EXPECT_EQ(s.controller->touchDirection(), MoveDirection::Right) << "the key still held takes over again";
    input.KeyDown(Key::UpArrow);
    s.engine.RunFrames(1);
    EXPECT_TRUE(s.controller->holdJump());
    input.KeyUp(Key::UpArrow);
    s.engine.RunFrames(1);
    EXPECT_FALSE(s.controller->holdJump());
}

TEST(BallController, WinHandsOverWhenTheWinCueHasPlayed) {
    BallScene s;
    platform::PlayerPrefs::DeleteKey("sfx");
    GameObject* soundObject = s.scene->CreateObject("SoundManager");
    auto* sound = soundObject->AddComponent<SoundManager>();
    GameObject* sfxTemplate = s.scene->CreateObject("SfxTemplate");
    sfxTemplate->AddComponent<AudioSource>();
    sound->sfxTemplate = sfxTemplate->AddComponent<Sfx>();
    sfxTemplate->SetActive(false);
    s.scene->CreateObject("Bgm")->AddComponent<AudioSource>()->gameObject()->AddComponent<Bgm>();
    auto* cues = s.scene->CreateObject("SoundInGame")->AddComponent<SoundInGameManager>();
    constexpr double kCueSeconds = 0.5;
    cues->win = AudioClip::Silence("win", kCueSeconds);
    // Much shorter than the win cue: at the first check, 0.4 s in, this clip is over and the win
    // cue is not, so the hand-over is shown to wait for the longer one.
    cues->ballWin = AudioClip::Silence("ballWin", 0.1);

    s.Floor();
    s.MakeBall();
    s.Settle();
    GameObject* goal = s.scene->CreateObject("Goal");
    goal->transform().SetPosition({2, 1, 0});
    s.controller->Win(goal);
    s.Run(kCueSeconds - 0.1);
    EXPECT_EQ(s.level->wins, 0) << "the cue is still playing";
    s.Run(0.2);
    EXPECT_EQ(s.level->wins, 1);
    // The preferences and the mixer are shared by the whole process, so they are closed and reset
    // for the tests that run after.
    platform::PlayerPrefs::Close();
    AudioSystem::Instance().mixer().Reset();
}
