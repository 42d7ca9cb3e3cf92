#pragma once
// A car that stands still until the ball first touches it, then rolls as an ordinary body; a
// ball that lands on its roof rides along as its child.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class Rigidbody2D;
}

namespace rb::game {

class SimpleAudio;

class Car final : public Component {
public:
    static constexpr const char* kPlayerTag = "Player";
    static constexpr float kRideHeight = 0.6f;  // units the ball's origin must be above the car's to ride

    WeakRef<Rigidbody2D> rigidbody2D;
    WeakRef<GameObject> target;  // the ball touching it
    WeakRef<SimpleAudio> audio;  // its own clip (a horn) sounds when the ball first sets it free

    void Awake() override;
    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void OnCollisionExit2D(const Collision2D& collision) override;

private:
    bool _free = false;
};

}  // namespace rb::game
