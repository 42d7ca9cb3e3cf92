#pragma once
// Base of all behaviour. The engine calls the virtuals below at fixed moments; the contract of
// each is written on it. Components never delete themselves or others: use Destroy().
#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace rb {

class GameObject;
class Transform;
class Scene;
class Collider2D;
struct Collision2D;
class Component;
namespace detail {
template <class T>
T* CastComponent(Component* c);
}

// Which per-step callbacks a component type overrides; found at compile time by AddComponent
// so the engine only walks components that have work to do.
enum CallbackMask : uint8_t {
    kUsesFixedUpdate = 1 << 0,
    kUsesUpdate = 1 << 1,
    kUsesLateUpdate = 1 << 2,
    kUsesVisibility = 1 << 3,  // OnBecameVisible or OnBecameInvisible
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    Scene* scene() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled, and its object is active in the hierarchy; the only state in which callbacks run.
    bool isActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    // Called once, when the component exists on an object that is active in the hierarchy
    // (at once from AddComponent, or when the object first becomes active). Runs even while
    // the component is disabled. Other components of the object may not have had theirs yet.
    virtual void Awake() {}
    // Called after Awake and every time the component becomes enabled and active.
    virtual void OnEnable() {}
    // Called when the component stops being enabled and active, and before OnDestroy.
    virtual void OnDisable() {}
    // Called once, before the first FixedUpdate or Update after the component was first enabled.
    virtual void Start() {}
    // Every fixed step (Time::fixedDeltaTime), before the physics step.
    virtual void FixedUpdate() {}
    // Every frame, after the fixed steps. Use Time::deltaTime, never the wall clock.
    virtual void Update() {}
    // Every frame, after routines and tweens; the place to follow something that moved.
    virtual void LateUpdate() {}
    // Called once at the end of the frame in which the component or its object was destroyed.
    virtual void OnDestroy() {}
    // Called by the renderer when the first renderer of this object enters or the last leaves a view.
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    // Contact callbacks, delivered after the physics step. Destroying objects inside them is safe.
    virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
    virtual void OnTriggerStay2D(Collider2D* /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionStay2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

    // Timed routines end when stopped, when this component is destroyed, or when its object
    // is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Name of the concrete type, for log lines.
    std::string TypeName() const;

    // The same lookups on this component's object (defined in GameObject.h).
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Whether this component's type overrides OnBecameVisible or OnBecameInvisible.
    bool listensToVisibility() const { return (callbacks_ & kUsesVisibility) != 0; }

private:
    friend class GameObject;
    friend class Scene;
    template <class T>
    friend T* detail::CastComponent(Component* c);
    // For the engine's own registries (renderers, cameras, screen layers): called just before
    // OnEnable and just before OnDisable, so a component is listed exactly while its callbacks
    // can run. Game code overrides OnEnable/OnDisable instead.
    virtual void OnEngineEnable() {}
    virtual void OnEngineDisable() {}

    GameObject* gameObject_ = nullptr;
    uint32_t concreteTypeId_ = 0;  // set by AddComponent; 0 means unknown
    uint8_t callbacks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable has run without a matching OnDisable
    bool destroyed_ = false;
    bool registered_ = false;     // in the scene's update lists
    bool startQueued_ = false;
    int32_t slots_[3] = {-1, -1, -1};  // index in the scene's fixed/update/late lists
};

}  // namespace rb
