/*
 * Checks the shake that is laid over the camera's followed position: one-shot presets, constant
 * shakes with a fade, the global switch and the pause. The fixture puts the camera at rest on the
 * ball, and the tests measure how far it strays from there and whether it comes back exactly.
 * Presets are looked up by name in the camera configuration.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CameraTestSupport.h"
#include "engine/core/Log.h"

namespace rb {
namespace {

struct ShakeScene : test::CameraScene {
    CameraShake* shake = cameraObject->AddComponent<CameraShake>();
    // The rest position is away from the origin, so a shake that ended by putting the camera at
    // (0, 0) would be noticed. The frame lets the camera reach the ball before anything is
    // measured.
    ShakeScene() {
        MoveBall({2, 1});
        engine.RunFrames(1);
    }
    // Largest distance from the rest position over the next `seconds`.
    float MaxOffset(double seconds) {
        float most = 0;
        // The camera is sampled after each frame, at 60 frames per second of the requested span.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            engine.RunFrames(1);
            most = std::max(most, Vector2::Distance(CameraAt(), {2, 1}));
        }
        return most;
    }
};

TEST(CameraShake, OneShotPresetsMoveTheCameraAndEndExactlyAtRest) {
    for (const char* preset : {"EarthquakeHard", "EarthquakeSoft"}) {
        ShakeScene s;
        auto p = CameraConfig::FindShake(preset);
        ASSERT_TRUE(p) << preset;
        ASSERT_TRUE(s.shake->Shake(preset));
        // Half the duration is measured here and a full duration follows below, so the shake is
        // certainly over by the last checks.
        float most = s.MaxOffset(p->duration * 0.5);
        EXPECT_GT(most, p->amplitude * 0.05f) << preset;
        // The amplitude is a limit on the distance from rest, with 0.1 % of slack for rounding.
        EXPECT_LE(most, p->amplitude * 1.001f) << preset;
        s.engine.RunSeconds(p->duration);
        EXPECT_FALSE(s.shake->isShaking()) << preset;
        EXPECT_EQ(s.CameraAt(), (Vector2{2, 1})) << preset << ": exactly at rest";
    }
}

TEST(CameraShake, ConstantShakeRunsUntilStoppedAndFadesOut) {
    struct Case {
        const char* name;
        float fade;
    };
    for (const Case& c : {Case{"fade 0.3 s", 0.3f}, Case{"at once", 0.0f}}) {
        ShakeScene s;
        ASSERT_TRUE(s.shake->ConstantShake("EarthquakeHard"));
        s.engine.RunSeconds(3);  // far past a one-shot's duration
        EXPECT_TRUE(s.shake->isShaking()) << c.name;
        EXPECT_GT(s.MaxOffset(0.2), 0.01f) << c.name;
        s.shake->StopConstantShake(c.fade);
        // Half way through a fade the shake must still run; with a fade of 0 there is no such
        // moment to check.
        if (c.fade > 0) {
            s.engine.RunSeconds(c.fade * 0.5);
            EXPECT_TRUE(s.shake->isShaking()) << c.name << ": still fading";
        }
        s.engine.RunSeconds(c.fade + 0.05);
        EXPECT_FALSE(s.shake->isShaking()) << c.name;
        EXPECT_EQ(s.CameraAt(), (Vector2{2, 1})) << c.name;
    }
}

TEST(CameraShake, ANewConstantShakeTakesOverAndALongerFadeDoesNotExtendAShorterOne) {
    ShakeScene s;
    s.shake->ConstantShake("EarthquakeHard");
    s.shake->StopConstantShake(0.2f);
    // The new shake also cancels the fade of 0.2 s that was under way; otherwise nothing would be
    // shaking a second later.
    s.shake->ConstantShake("EarthquakeSoft");  // not fading
    s.engine.RunSeconds(1);
    EXPECT_TRUE(s.shake->isShaking());
    s.shake->StopConstantShake(0.1f);
    // The fade of 0.1 s already runs, and the later request for 5 s must not prolong it, so 0.2 s
    // is enough to end it.
    s.shake->StopConstantShake(5.0f);
    s.engine.RunSeconds(0.2);
    EXPECT_FALSE(s.shake->isShaking());
}

TEST(CameraShake, SwitchedOffByTheSettingAndUnknownPresetsAreReported) {
    ShakeScene s;
    // allowShake is static and shared by all shakes, so it has to be true again before the test
    // ends.
    CameraShake::allowShake = false;
    // The result tells whether the preset is known, not whether the camera will move.
    EXPECT_TRUE(s.shake->Shake("EarthquakeHard")) << "the preset exists; the setting silences it";
    s.shake->ConstantShake("EarthquakeSoft");
    EXPECT_EQ(s.MaxOffset(0.3), 0.0f);
    CameraShake::allowShake = true;

    s.shake->ConstantShake("EarthquakeHard");
    s.engine.RunFrames(5);
    CameraShake::allowShake = false;  // turned off mid-shake
    // One frame is enough to take the offset away, without a fade.
    s.engine.RunFrames(1);
    EXPECT_EQ(s.CameraAt(), (Vector2{2, 1}));
    CameraShake::allowShake = true;

    ScopedLogCapture log;
    EXPECT_FALSE(s.shake->Shake("EarthquakeMedium"));
    EXPECT_TRUE(log.Contains("EarthquakeMedium"));
}

TEST(CameraShake, PauseHoldsTheShakeWhereItIs) {
    ShakeScene s;
    s.shake->Shake("EarthquakeHard");
    s.engine.RunFrames(3);
    Time::SetTimeScale(0);
    Vector2 held = s.CameraAt();
    s.engine.RunSeconds(2);
    // Exact equality: while time stands still the offset neither advances nor jitters, and it is
    // not dropped either.
    EXPECT_EQ(s.CameraAt(), held);
    Time::SetTimeScale(1);
    s.engine.RunSeconds(1);
    EXPECT_EQ(s.CameraAt(), (Vector2{2, 1}));
}

}  // namespace
}  // namespace rb
