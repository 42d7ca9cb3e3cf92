/*
 * Drives a ScreenTransition in a deterministic engine and judges it from outside, by its coverage
 * fraction, by the triangles it draws and by how often its two end events fire. Each test builds
 * its own TransitionScene, starts an enter or an exit, advances engine time and then reads those
 * values.
 */
#include <gtest/gtest.h>

#include "engine/camera/ScreenTransition.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"

namespace rb {
namespace {

struct TransitionScene {
    // Must stay the first member: the two initialisers below reach through it, and members are
    // built in declaration order.
    Engine engine{{.deterministic = true}};
    Scene* scene = &engine.scenes().CreateEmptyActiveScene();
    ScreenTransition* transition = scene->CreateObject("transition")->AddComponent<ScreenTransition>();
    int enterEnded = 0, exitEnded = 0;
    TransitionScene() {
        // The handlers hold this, so a TransitionScene must not be copied or moved once built.
        transition->enterEnded += [this] { ++enterEnded; };
        transition->exitEnded += [this] { ++exitEnded; };
    }
    // Draws into a fresh list each time; three indices make a triangle, so a quad counts as 2.
    size_t Triangles() {
        DrawList list;
        ScreenDrawList draw(list);
        transition->DrawScreen(draw);
        return list.indices().size() / 3;
    }
};

TEST(ScreenTransition, EnterUncoversAndEndsOnceEvenWhileTheGameIsPaused) {
    TransitionScene s;
    Time::SetTimeScale(0);
    s.transition->StartEnter();
    EXPECT_FLOAT_EQ(s.transition->Coverage(), 1.0f);
    // 0.3 s falls inside the transition and 0.7 s in total is past its end.
    s.engine.RunSeconds(0.3);
    EXPECT_GT(s.transition->Coverage(), 0.0f);
    EXPECT_LT(s.transition->Coverage(), 1.0f);
    EXPECT_GT(s.Triangles(), 2u) << "a partly open circle";
    s.engine.RunSeconds(0.4);
    EXPECT_EQ(s.enterEnded, 1);
    EXPECT_FLOAT_EQ(s.transition->Coverage(), 0.0f);
    EXPECT_EQ(s.Triangles(), 0u) << "nothing drawn once open";
    s.engine.RunSeconds(1);
    EXPECT_EQ(s.enterEnded, 1);
    EXPECT_EQ(s.exitEnded, 0);
    Time::SetTimeScale(1);
}

TEST(ScreenTransition, ExitCoversAndStaysCovered) {
    TransitionScene s;
    s.transition->exitLook = "Fade";
    s.transition->StartExit();
    s.engine.RunSeconds(1);
    EXPECT_EQ(s.exitEnded, 1);
    EXPECT_FLOAT_EQ(s.transition->Coverage(), 1.0f);
    EXPECT_EQ(s.Triangles(), 2u) << "one full-screen quad";
}

TEST(ScreenTransition, RestartingReplacesTheRunningOneAndAnUnknownLookStillEnds) {
    TransitionScene s;
    s.transition->StartExit();
    s.engine.RunSeconds(0.2);
    s.transition->StartEnter();  // the exit never ends
    s.engine.RunSeconds(1);
    EXPECT_EQ(s.exitEnded, 0);
    EXPECT_EQ(s.enterEnded, 1);

    ScopedLogCapture log;
    s.transition->enterLook = "Sparkles";
    s.transition->StartEnter();
    EXPECT_TRUE(log.Contains("Sparkles"));
    // A look that isn't known is logged by name, yet the end event still fires, so code waiting
    // for it isn't left hanging.
    s.engine.RunSeconds(1);
    EXPECT_EQ(s.enterEnded, 2);
}

}  // namespace
}  // namespace rb
