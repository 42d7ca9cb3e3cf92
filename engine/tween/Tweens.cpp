/*
 * Builds the stored state of a tween from a caller's arguments and hands it to the TweenManager
 * that will run it. Each shortcut picks a manager, fills a TweenSlot through one of the slot
 * builders, adjusts it, and moves it into Add, which returns the handle. Transform shortcuts use
 * the manager of the transform's own scene, while value tweens, timers and sequences use the
 * current engine's. With no manager to be had, makers return an empty handle and the target-wide
 * calls return 0. Nothing is animated here, as the manager advances the slots frame by frame.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSlot.h"

namespace rb::Tweens {
namespace {

// An object in a scene gets the manager of that scene's engine, which need not be the current one.
// Outside a scene it falls back to Current, so the result can be null and callers must check it.
TweenManager* ManagerOf(const Transform& t) {
    Scene* scene = t.gameObject().scene();
    return scene ? &TweenManager::Of(scene->engine()) : TweenManager::Current();
}

// Logs when there is no engine, so it serves only the calls that make something. The target-wide
// calls below ask TweenManager::Current directly and stay silent, since having nothing to kill or
// pause is no error.
TweenManager* CurrentManager() {
    TweenManager* m = TweenManager::Current();
    if (!m) Log::Error("tween: no engine is running; the tween was not made");
    return m;
}

// Negative, infinite and NaN lengths all become 0: -2 gives 0, NaN gives 0, 1.5 stays 1.5.
float SafeDuration(float seconds) { return std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f; }

// With axis -1 all three components are stored; with 0, 1 or 2 only that one is, and always in
// end[0]. MoveY to 5 arrives as axis 1 and end {0, 5, 0}, and leaves as dims 1 and end[0] = 5.
TweenSlot TransformSlot(TweenManager& m, Transform& t, TweenProperty property, int axis, Vector3 end, float duration) {
    TweenSlot s;
    s.property = property;
    s.axis = static_cast<int8_t>(axis);
    s.dims = axis < 0 ? 3 : 1;
    if (axis < 0) {
        s.end[0] = end.x;
        s.end[1] = end.y;
        s.end[2] = end.z;
    } else {
        s.end[0] = axis == 0 ? end.x : (axis == 1 ? end.y : end.z);
    }
    s.duration = SafeDuration(duration);
    // Copied when the tween is made, so a later change of defaultEase leaves existing tweens as
    // they are.
    s.ease = m.defaultEase;
    // Both pointers are raw and keep nothing alive; the token stored beside them is what tells
    // whether the target still lives.
    s.transform = &t;
    s.gameObject = &t.gameObject();
    s.token = t.gameObject().Token();
    return s;
}

Tween Make(Transform& t, TweenProperty property, int axis, Vector3 end, float duration) {
    TweenManager* m = ManagerOf(t);
    if (!m) return {};
    return m->Add(TransformSlot(*m, t, property, axis, end, duration));
}

// Shared by punch and shake, which always move the whole vector. The end stays zero because the
// motion is described by the strength in TweenExtra and returns to rest.
Tween MakeWobble(Transform& t, TweenProperty property, TweenMotion motion, Vector3 strength, float duration,
                 float vibrato, float elasticity, float randomness, bool fadeOut) {
    TweenManager* m = ManagerOf(t);
    if (!m) return {};
    TweenSlot s = TransformSlot(*m, t, property, -1, {}, duration);
    s.motion = motion;
    // Punch and shake carry their own shape; an ease only reshapes their time.
    s.ease = Ease::Linear;
    TweenExtra& x = s.Extra();
    x.strength[0] = strength.x;
    x.strength[1] = strength.y;
    x.strength[2] = strength.z;
    // Finiteness is tested before clamping because NaN compares false with everything and could
    // slip through. A vibrato of -3 becomes 0, an elasticity of 1.7 becomes 1 and a randomness of
    // 200 becomes 180.
    x.vibrato = std::isfinite(vibrato) ? std::max(0.0f, vibrato) : 0.0f;
    x.elasticity = std::isfinite(elasticity) ? Mathf::Clamp01(elasticity) : 1.0f;
    x.randomness = std::isfinite(randomness) ? Mathf::Clamp(randomness, 0.0f, 180.0f) : 0.0f;
    x.fadeOut = fadeOut;
    return m->Add(std::move(s));
}

// How each value type packs into the tween's four floats.
template <class T>
struct Pack;
// Out and In must agree on the order of components, and dims must equal the number of floats they
// touch, at most four.
template <>
struct Pack<float> {
    static constexpr int dims = 1;
    static void Out(float v, float* o) { o[0] = v; }
    static float In(const float* v) { return v[0]; }
};
template <>
struct Pack<int> {
    static constexpr int dims = 1;
    static void Out(int v, float* o) { o[0] = static_cast<float>(v); }
    // Rounds instead of truncating, so 2.9999 yields 3 and an end value is not missed by a hair.
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    static int In(const float* v) { return static_cast<int>(std::lround(v[0])); }
};
template <>
struct Pack<Vector2> {
    static constexpr int dims = 2;
    static void Out(Vector2 v, float* o) { o[0] = v.x; o[1] = v.y; }
    static Vector2 In(const float* v) { return {v[0], v[1]}; }
};
template <>
struct Pack<Vector3> {
    static constexpr int dims = 3;
    static void Out(Vector3 v, float* o) { o[0] = v.x; o[1] = v.y; o[2] = v.z; }
    static Vector3 In(const float* v) { return {v[0], v[1], v[2]}; }
};
template <>
struct Pack<Color> {
    static constexpr int dims = 4;
    static void Out(Color v, float* o) { o[0] = v.r; o[1] = v.g; o[2] = v.b; o[3] = v.a; }
    static Color In(const float* v) { return {v[0], v[1], v[2], v[3]}; }
};

// T decides the packing, the number of floats and the whole-number flag. No target is set here.
template <class T>
TweenSlot CustomSlot(TweenManager& m, std::function<void(T)> setter, T end, float duration) {
    TweenSlot s;
    s.property = TweenProperty::Custom;
    s.dims = Pack<T>::dims;
    s.isInt = std::is_same_v<T, int>;
    Pack<T>::Out(end, s.end);
    s.duration = SafeDuration(duration);
    s.ease = m.defaultEase;
    // Wrapped only when present: a lambda around an empty function would itself test as non-empty
    // and throw std::bad_function_call when called.
    if (setter) s.Extra().set = [set = std::move(setter)](const float* v) { set(Pack<T>::In(v)); };
    return s;
}

}  // namespace

// The axis number and the filled component must match, because TransformSlot reads only the
// component that the axis names.
Tween Move(Transform& t, Vector3 end, float d) { return Make(t, TweenProperty::Position, -1, end, d); }
Tween MoveX(Transform& t, float end, float d) { return Make(t, TweenProperty::Position, 0, {end, 0, 0}, d); }
Tween MoveY(Transform& t, float end, float d) { return Make(t, TweenProperty::Position, 1, {0, end, 0}, d); }
Tween MoveZ(Transform& t, float end, float d) { return Make(t, TweenProperty::Position, 2, {0, 0, end}, d); }
Tween LocalMove(Transform& t, Vector3 end, float d) { return Make(t, TweenProperty::LocalPosition, -1, end, d); }
Tween LocalMoveX(Transform& t, float end, float d) { return Make(t, TweenProperty::LocalPosition, 0, {end, 0, 0}, d); }
Tween LocalMoveY(Transform& t, float end, float d) { return Make(t, TweenProperty::LocalPosition, 1, {0, end, 0}, d); }
Tween LocalMoveZ(Transform& t, float end, float d) { return Make(t, TweenProperty::LocalPosition, 2, {0, 0, end}, d); }

Tween Rotate(Transform& t, Vector3 endEuler, float d, RotateMode mode) {
    TweenManager* m = ManagerOf(t);
    if (!m) return {};
    TweenSlot s = TransformSlot(*m, t, TweenProperty::EulerAngles, -1, endEuler, d);
    // Set before Add, since the slot is moved away there and only the handle remains.
    s.rotateMode = mode;
    return m->Add(std::move(s));
}

Tween LocalRotate(Transform& t, Vector3 endEuler, float d, RotateMode mode) {
    TweenManager* m = ManagerOf(t);
    if (!m) return {};
    TweenSlot s = TransformSlot(*m, t, TweenProperty::LocalEulerAngles, -1, endEuler, d);
    s.rotateMode = mode;
    return m->Add(std::move(s));
}

Tween RotateZ(Transform& t, float endDegrees, float d, RotateMode mode) {
    TweenManager* m = ManagerOf(t);
    if (!m) return {};
    TweenSlot s = TransformSlot(*m, t, TweenProperty::EulerAngles, 2, {0, 0, endDegrees}, d);
    s.rotateMode = mode;
    return m->Add(std::move(s));
}

Tween LocalRotateZ(Transform& t, float endDegrees, float d, RotateMode mode) {
    TweenManager* m = ManagerOf(t);
    if (!m) return {};
    TweenSlot s = TransformSlot(*m, t, TweenProperty::LocalEulerAngles, 2, {0, 0, endDegrees}, d);
    s.rotateMode = mode;
    return m->Add(std::move(s));
}

Tween Scale(Transform& t, Vector3 end, float d) { return Make(t, TweenProperty::LocalScale, -1, end, d); }
Tween Scale(Transform& t, float uniformEnd, float d) {
    return Make(t, TweenProperty::LocalScale, -1, {uniformEnd, uniformEnd, uniformEnd}, d);
}
Tween ScaleX(Transform& t, float end, float d) { return Make(t, TweenProperty::LocalScale, 0, {end, 0, 0}, d); }
Tween ScaleY(Transform& t, float end, float d) { return Make(t, TweenProperty::LocalScale, 1, {0, end, 0}, d); }

// Punches pass randomness 0, which only shakes use, and always fade out.
Tween PunchPosition(Transform& t, Vector3 punch, float d, float vibrato, float elasticity) {
    return MakeWobble(t, TweenProperty::LocalPosition, TweenMotion::Punch, punch, d, vibrato, elasticity, 0, true);
}
Tween PunchRotation(Transform& t, Vector3 punch, float d, float vibrato, float elasticity) {
    return MakeWobble(t, TweenProperty::LocalEulerAngles, TweenMotion::Punch, punch, d, vibrato, elasticity, 0, true);
}
Tween PunchScale(Transform& t, Vector3 punch, float d, float vibrato, float elasticity) {
    return MakeWobble(t, TweenProperty::LocalScale, TweenMotion::Punch, punch, d, vibrato, elasticity, 0, true);
}
// Shakes pass elasticity 1, which only punches use. Duration comes before strength here, the
// reverse of the punch calls.
Tween ShakePosition(Transform& t, float d, Vector3 strength, float vibrato, float randomness, bool fadeOut) {
    return MakeWobble(t, TweenProperty::LocalPosition, TweenMotion::Shake, strength, d, vibrato, 1, randomness, fadeOut);
}
Tween ShakeRotation(Transform& t, float d, Vector3 strength, float vibrato, float randomness, bool fadeOut) {
    return MakeWobble(t, TweenProperty::LocalEulerAngles, TweenMotion::Shake, strength, d, vibrato, 1, randomness,
                      fadeOut);
}
Tween ShakeScale(Transform& t, float d, Vector3 strength, float vibrato, float randomness, bool fadeOut) {
    return MakeWobble(t, TweenProperty::LocalScale, TweenMotion::Shake, strength, d, vibrato, 1, randomness, fadeOut);
}

// The getter is wrapped to write into the tween's floats; when it is empty none is stored.
template <class T>
Tween To(std::function<T()> getter, std::function<void(T)> setter, std::type_identity_t<T> end, float duration) {
    TweenManager* m = CurrentManager();
    if (!m) return {};
    TweenSlot s = CustomSlot<T>(*m, std::move(setter), end, duration);
    if (getter) s.Extra().get = [get = std::move(getter)](float* out) { Pack<T>::Out(get(), out); };
    return m->Add(std::move(s));
}

// The template body lives in this source file, so other sources can link only against the types
// instantiated here. A new type needs a Pack specialisation as well as a line here.
template Tween To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween To<int>(std::function<int()>, std::function<void(int)>, int, float);
template Tween To<Vector2>(std::function<Vector2()>, std::function<void(Vector2)>, Vector2, float);
template Tween To<Vector3>(std::function<Vector3()>, std::function<void(Vector3)>, Vector3, float);
template Tween To<Color>(std::function<Color()>, std::function<void(Color)>, Color, float);

Tween Value(float from, float to, float duration, std::function<void(float)> setter) {
    TweenManager* m = CurrentManager();
    if (!m) return {};
    TweenSlot s = CustomSlot<float>(*m, std::move(setter), to, duration);
    // The start goes straight into the slot, as there is no getter to read it from.
    s.from[0] = from;
    return m->Add(std::move(s));
}

Tween Int(int from, int to, float duration, std::function<void(int)> setter) {
    TweenManager* m = CurrentManager();
    if (!m) return {};
    TweenSlot s = CustomSlot<int>(*m, std::move(setter), to, duration);
    s.from[0] = static_cast<float>(from);
    return m->Add(std::move(s));
}

// Tweens alpha alone as one float. Every write reads the colour afresh and replaces only its
// alpha, so a change of red, green or blue made during the tween survives.
Tween Fade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha, float duration) {
    if (!getter || !setter) return To<float>(nullptr, nullptr, endAlpha, duration);
    // Both lambdas need the getter, so one takes this copy before the other moves the original
    // away.
    auto read = getter;
    return To<float>([read] { return read().a; },
                     [get = std::move(getter), set = std::move(setter)](float a) { set(get().WithAlpha(a)); }, endAlpha,
                     duration);
}

Tween Fill(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    return To<float>(std::move(getter), std::move(setter), end, duration);
}

// Leaves property at None and dims at 0, so there is no value to read or write, only time to pass.
Tween Wait(float seconds) {
    TweenManager* m = CurrentManager();
    if (!m) return {};
    TweenSlot s;
    s.duration = SafeDuration(seconds);
    s.ease = Ease::Linear;
    return m->Add(std::move(s));
}

Sequence NewSequence() {
    TweenManager* m = CurrentManager();
    return m ? m->NewSequence() : Sequence{};
}

int KillAll(bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->KillAll(complete) : 0;
}
int PauseAll() {
    TweenManager* m = TweenManager::Current();
    return m ? m->PauseAll() : 0;
}
int PlayAll() {
    TweenManager* m = TweenManager::Current();
    return m ? m->PlayAll() : 0;
}
// The Object overloads reach only the current engine's tweens, whereas the Transform overloads go
// to the transform's own engine. The same split holds for the pairs below.
int Kill(const Object& target, bool complete) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Kill(target, complete) : 0;
}
int Kill(const Transform& target, bool complete) {
    TweenManager* m = ManagerOf(target);
    return m ? m->Kill(target, complete) : 0;
}
int Pause(const Object& target) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Pause(target) : 0;
}
int Pause(const Transform& target) {
    TweenManager* m = ManagerOf(target);
    return m ? m->Pause(target) : 0;
}
int Play(const Object& target) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Play(target) : 0;
}
int Play(const Transform& target) {
    TweenManager* m = ManagerOf(target);
    return m ? m->Play(target) : 0;
}
int TogglePause(const Object& target) {
    TweenManager* m = TweenManager::Current();
    return m ? m->TogglePause(target) : 0;
}
int TogglePause(const Transform& target) {
    TweenManager* m = ManagerOf(target);
    return m ? m->TogglePause(target) : 0;
}
int Complete(const Object& target) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Complete(target) : 0;
}
int Complete(const Transform& target) {
    TweenManager* m = ManagerOf(target);
    return m ? m->Complete(target) : 0;
}

}  // namespace rb::Tweens
