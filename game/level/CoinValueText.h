#pragma once
// The floating "+n" label over a collected coin. Its rise-and-fade animation ends with an event
// that calls Complete on the label's own object.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class OperationRegistry;
class Text;
}  // namespace rb

namespace rb::game {

class CoinValueText final : public Component {
public:
    WeakRef<Text> coinValueText;  // unset: the first text on this object or below it

    static void DeclareOperations(OperationRegistry& registry);

    void Awake() override;
    void SetValue(int32_t value);
    // Destroys target at once; no target does nothing.
    void Complete(GameObject* target);
    // The animation event's form: the label's own object.
    void CompleteSelf() { Complete(gameObject()); }
};

}  // namespace rb::game
