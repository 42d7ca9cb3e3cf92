/*
 * Each call looks up InputSystem::Current() afresh and forwards to it, so no pointer to a system
 * is kept between calls. Without one, a default value comes back; PointerEvents returns a
 * reference and so needs a static empty list that outlives the call.
 */
#include "engine/input/Input.h"

#include "engine/input/InputSystem.h"

namespace rb {

ButtonState Input::GetAction(Action action) {
    InputSystem* s = InputSystem::Current();
    return s ? s->GetAction(action) : ButtonState{};
}

const std::vector<PointerEvent>& Input::PointerEvents() {
    static const std::vector<PointerEvent> kNone;
    InputSystem* s = InputSystem::Current();
    return s ? s->PointerEvents() : kNone;
}

std::vector<PointerState> Input::Pointers() {
    InputSystem* s = InputSystem::Current();
    return s ? s->Pointers() : std::vector<PointerState>{};
}

bool Input::AnyGamepadInUse() {
    InputSystem* s = InputSystem::Current();
    return s && s->AnyGamepadInUse();
}

bool Input::FocusLostThisFrame() {
    InputSystem* s = InputSystem::Current();
    return s && s->FocusLostThisFrame();
}

}  // namespace rb
