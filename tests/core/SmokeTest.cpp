/*
 * Runs one deterministic frame and checks that exactly one was counted.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

TEST(Smoke, EngineRunsAFrame) {
    rb::Engine e({.deterministic = true});
    e.scenes().CreateEmptyActiveScene();
    e.RunFrames(1);
    EXPECT_EQ(e.time().frameCount, 1u);
}
