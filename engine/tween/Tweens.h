#pragma once
// Shortcuts that make tweens. Transform tweens belong to the transform's engine and take its
// GameObject as target, so they end quietly when it is destroyed. Value tweens through a
// getter and setter belong to the current engine; tie them to an object with SetTarget so a
// destroyed owner never hears from its setter again.
//
// Each returns a handle whose settings chain: Tweens::LocalMoveY(icon, 0.5f, 1).SetRelative()
//     .SetEase(Ease::InOutSine).SetLoops(kEndlessLoops, LoopType::Yoyo);
#include <functional>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"

namespace rb {

class Object;
class Transform;

namespace Tweens {

// World position.
Tween Move(Transform& t, Vector3 end, float duration);
Tween MoveX(Transform& t, float end, float duration);
Tween MoveY(Transform& t, float end, float duration);
Tween MoveZ(Transform& t, float end, float duration);
// Local position.
Tween LocalMove(Transform& t, Vector3 end, float duration);
Tween LocalMoveX(Transform& t, float end, float duration);
Tween LocalMoveY(Transform& t, float end, float duration);
Tween LocalMoveZ(Transform& t, float end, float duration);
// Euler angles in degrees, world or local.
Tween Rotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode = RotateMode::Shortest);
// Only the angle about z: the x/y angles, which mirror a 2D picture, are left as they are.
Tween RotateZ(Transform& t, float endDegrees, float duration, RotateMode mode = RotateMode::Shortest);
Tween LocalRotateZ(Transform& t, float endDegrees, float duration, RotateMode mode = RotateMode::Shortest);
// Local scale.
Tween Scale(Transform& t, Vector3 end, float duration);
Tween Scale(Transform& t, float uniformEnd, float duration);
Tween ScaleX(Transform& t, float end, float duration);
Tween ScaleY(Transform& t, float end, float duration);

// A springy offset of the local value that returns to rest: vibrato oscillations per second,
// elasticity 0 (never past rest) to 1 (as far back as forth).
Tween PunchPosition(Transform& t, Vector3 punch, float duration, float vibrato = 10, float elasticity = 1);
Tween PunchRotation(Transform& t, Vector3 punch, float duration, float vibrato = 10, float elasticity = 1);
Tween PunchScale(Transform& t, Vector3 punch, float duration, float vibrato = 10, float elasticity = 1);
// A jitter of the local value that returns to rest: vibrato shakes per second, randomness in
// degrees (0 goes straight back and forth, 180 any way), fadeOut lets the strength die away.
Tween ShakePosition(Transform& t, float duration, Vector3 strength, float vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeRotation(Transform& t, float duration, Vector3 strength, float vibrato = 10, float randomness = 90,
                    bool fadeOut = true);
Tween ShakeScale(Transform& t, float duration, Vector3 strength, float vibrato = 10, float randomness = 90,
                 bool fadeOut = true);

// Any value from its getter to end, written through its setter. T is float, int (rounded
// to the nearest whole number), Vector2, Vector3 or Color.
template <class T>
Tween To(std::function<T()> getter, std::function<void(T)> setter, std::type_identity_t<T> end, float duration);
// From a fixed start: no getter.
Tween Value(float from, float to, float duration, std::function<void(float)> setter);
Tween Int(int from, int to, float duration, std::function<void(int)> setter);
// The alpha of a colour, keeping its other channels as the getter reads them.
Tween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration);
// A fill amount (0..1) or any other plain number through getter and setter.
Tween Fill(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
// A tween of nothing but time: a timer with the usual callbacks, delay and time mode.
Tween Wait(float seconds);

Sequence NewSequence();

// Target-wide and global calls on the current engine's tweens (a transform's on its own
// engine); each returns how many tweens it touched. See TweenManager.
int KillAll(bool complete = false);
int PauseAll();
int PlayAll();
int Kill(const Object& target, bool complete = false);
int Kill(const Transform& target, bool complete = false);
int Pause(const Object& target);
int Pause(const Transform& target);
int Play(const Object& target);
int Play(const Transform& target);
int TogglePause(const Object& target);
int TogglePause(const Transform& target);
int Complete(const Object& target);
int Complete(const Transform& target);

}  // namespace Tweens
}  // namespace rb
