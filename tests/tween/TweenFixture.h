#pragma once
// A deterministic engine whose frame lasts 1/64 s, so that frame counts land exactly on the
// short durations the tests use (0.25 s = 16 frames).
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace rb::test {

constexpr float kFrame = 1.0f / 64.0f;  // s

inline int Frames(float seconds) { return static_cast<int>(seconds / kFrame + 0.5f); }

class TweenTest : public ::testing::Test {
protected:
    Engine engine{{.deterministic = true, .frameTime = kFrame}};
    Scene& scene = engine.scenes().CreateEmptyActiveScene();
    TweenManager& tweens = TweenManager::Of(engine);

    GameObject* MakeObject(const char* name = "thing", Vector3 at = {}) {
        GameObject* go = scene.CreateObject(name);
        go->transform().SetLocalPosition(at);
        return go;
    }
    void Run(float seconds) { engine.RunFrames(Frames(seconds)); }
};

}  // namespace rb::test
