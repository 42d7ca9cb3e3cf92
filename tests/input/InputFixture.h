#pragma once
// A deterministic engine with an input system, and a frame stepper that returns what one
// action looked like during that frame.
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace rb::test {

struct InputFixture {
    Engine engine{{.deterministic = true}};
    InputSystem input{engine};
    InputFixture() { engine.scenes().CreateEmptyActiveScene(); }
    ButtonState Frame(Action a) {
        engine.RunFrames(1);
        return input.GetAction(a);
    }
};

}  // namespace rb::test
