#pragma once
// The floating "+n" label over a collected coin. Its rise-and-fade animation ends with an event
// that calls Complete on the label's own object; a label made by Spawn plays its own.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include "engine/core/Math.h"

namespace rb {
class OperationRegistry;
class Scene;
class Text;
class TextMesh;
}  // namespace rb

namespace rb::game {

class CoinValueText final : public Component {
public:
    static constexpr float kRiseUnits = 1.0f;    // how far a spawned label floats up
    static constexpr float kRiseSeconds = 0.8f;  // and how long it takes, fading out on the way
    static constexpr float kSolidPart = 0.6f;    // share of the rise it stays fully opaque

    WeakRef<Text> coinValueText;   // unset: the first text on this object or below it
    WeakRef<TextMesh> worldText;   // a label in the world instead of on a canvas; unset: found too
    bool riseAndFade = false;      // play the built-in rise-and-fade, then Complete itself
    bool hideWhenDone = false;     // a pooled label hides at the end of its rise instead

    static void DeclareOperations(OperationRegistry& registry);
    // A world label showing `label` at `at` that rises, fades and removes itself.
    static GameObject* Spawn(Scene& scene, const std::string& label, Vector3 at);
    // A world label that rises and fades each time Rise is called; no text yet.
    static GameObject* Make(Scene& scene, GameObject* parent);
    // Makes g such a label.
    static CoinValueText* Dress(GameObject& g);
    // (Re)starts the rise at `at` showing `label`.
    void Rise(const std::string& label, Vector3 at);
    // A label placed in the level rises from where it was placed, showing its text.
    void Show();
    // What the level controller calls for each coin, making labels in `scene`.
    static std::function<void(const std::string&, Vector3)> Spawner(Scene& scene);

    void Awake() override;
    void Update() override;
    void SetValue(int32_t value);
    void SetLabel(const std::string& label);
    // Destroys target at once; no target does nothing.
    void Complete(GameObject* target);
    // The animation event's form: the label's own object.
    void CompleteSelf() { Complete(gameObject()); }

private:
    float _age = 0;  // s since the rise began
    float _startY = 0;
    Vector3 _home;  // where Dress found it: a placed label rises from there
    bool _rising = false;
};

}  // namespace rb::game
