#pragma once
// The "newest instance wins" rule shared by every scene component with a static Instance.
// Derive as `class Hud : public Component, public SingleInstance<Hud>` and call ClaimInstance()
// in Awake: an earlier live instance has its object destroyed (deferred), and Instance() reads
// nullptr once the holder is gone. ReleaseInstance() empties the slot at once (e.g. in OnDestroy).
#include "engine/core/GameObject.h"

namespace rb {

void Destroy(GameObject* object);
void Destroy(Component* component);

template <class T>
class SingleInstance {
public:
    static T* Instance() { return slot_.Get(); }

protected:
    SingleInstance() = default;
    ~SingleInstance() = default;

    void ClaimInstance() {
        T* self = static_cast<T*>(this);
        T* earlier = slot_.Get();
        if (earlier && earlier != self) {
            // When the newcomer sits on the earlier one's object or below it, taking that object
            // would take the newcomer too: only the earlier component goes then.
            bool below = false;
            for (const GameObject* g = self->gameObject(); g && !below; g = g->parent()) below = g == earlier->gameObject();
            if (below) Destroy(earlier);
            else Destroy(earlier->gameObject());
        }
        slot_ = self;
    }
    void ReleaseInstance() {
        if (slot_.Get() == static_cast<T*>(this)) slot_ = nullptr;
    }

private:
    static inline WeakRef<T> slot_;
};

}  // namespace rb
