#pragma once
// A deterministic engine, an input system and an empty scene, plus pointer shorthands that
// run the frame in which the events are routed.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

namespace rb::test {

struct UiFixture {
    std::vector<std::string> log;  // what the widgets reported, in order; outlives the scene
    Engine engine{{.deterministic = true}};
    InputSystem input{engine};
    Scene& scene = engine.scenes().CreateEmptyActiveScene();

    UiSystem& ui() { return UiSystem::Get(engine); }

    void Down(int64_t id, Vector2 p) { input.PointerDown(id, p, id != kMousePointerId); engine.RunFrames(1); }
    void Move(int64_t id, Vector2 p) { input.PointerMove(id, p, id != kMousePointerId); engine.RunFrames(1); }
    void Up(int64_t id, Vector2 p) { input.PointerUp(id, p, id != kMousePointerId); engine.RunFrames(1); }
    void Tap(Vector2 p, int64_t id = 1) {
        input.PointerDown(id, p, id != kMousePointerId);
        input.PointerUp(id, p, id != kMousePointerId);
        engine.RunFrames(1);
    }
    // A button that logs its clicks as "<name> click".
    Button* LoggingButton(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
        Button* b = ui::CreateButton(parent, name, pos, size);
        b->onClick.AddListener([this, name] { log.push_back(name + " click"); });
        return b;
    }
};

}  // namespace rb::test
