#pragma once
// A crate the ball can shove: the ball's movement pushes it, and it scrapes while it slides.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ball/IPushable.h"

namespace rb {
class Rigidbody2D;
}

namespace rb::game {

class SimpleAudio;

class Box final : public Component, public IPushable {
public:
    static constexpr float kSoundSpeed = 1.0f;  // units/s: slower than this it is silent

    WeakRef<Rigidbody2D> rigidbody2D;
    bool canPush = true;
    bool isPlayingSound = false;
    WeakRef<SimpleAudio> audio;

    void Awake() override;
    void Update() override;
    // The box slides against the given direction at `force` units/s.
    void PushBox(MoveDirection moveDirection, float force) override;
};

}  // namespace rb::game
