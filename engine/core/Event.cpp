#include "engine/core/Event.h"

#include "engine/core/GameObject.h"

namespace rb {

void SceneEvent::Invoke() const {
    // Copy first: a call may rewire this event.
    auto wired = calls;
    for (const auto& call : wired)
        if (GameObject* target = call.target.Get(); target && !target->IsDestroyed())
            OperationRegistry::Global().Call(*target, call.operation, call.argument);
    listeners.Invoke();
}

}  // namespace rb
