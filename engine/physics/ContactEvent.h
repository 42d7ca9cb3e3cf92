#pragma once
// An event list that hands a contact to its listeners: code adds functions, level data wires
// "object.Operation" calls. A wired operation that takes the contact is looked up among the
// operations component kinds declared for it (ContactOperations); any other named operation is
// called through the scene's operation registry with the call's own argument, so a relay can
// also drive plain operations such as "gate2.Active".
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/OperationRegistry.h"

namespace rb {

class Collider2D;
struct Collision2D;

// Operations that take a contact of type Arg (Collider2D* or const Collision2D&). A component
// kind declares them from its DeclareOperations, e.g.
//   ContactOperations<Collider2D*>::Global().Add<Coin>("TriggerEnter", &Coin::TriggerEnter);
template <class Arg>
class ContactOperations {
public:
    static ContactOperations& Global() {
        static ContactOperations registry;
        return registry;
    }

    template <class T>
    void Add(const std::string& name, void (T::*fn)(Arg)) {
        probes_[name].push_back([](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        ops_[name].push_back([fn](Component& c, Arg arg) {
            auto* t = detail::CastComponent<T>(&c);
            if (!t) return false;
            (t->*fn)(arg);
            return true;
        });
    }
    bool Known(std::string_view name) const { return ops_.count(std::string(name)) > 0; }
    // Whether a component of obj takes the operation (a level's wiring checks this at load).
    bool Has(const GameObject& obj, std::string_view name) const {
        auto it = ops_.find(std::string(name));
        if (it == ops_.end()) return false;
        for (const auto& c : obj.components())
            if (!c->IsDestroyed())
                for (const auto& probe : probes_.at(it->first))
                    if (probe(*c)) return true;
        return false;
    }

    // Calls the operation on the first component of obj that has it; false when none does.
    bool Call(GameObject& obj, std::string_view name, Arg arg) const {
        auto it = ops_.find(std::string(name));
        if (it == ops_.end()) return false;
        for (size_t i = 0; i < obj.components().size(); ++i) {
            Component* c = obj.components()[i].get();
            if (c->IsDestroyed()) continue;
            for (const auto& entry : it->second)
                if (entry(*c, arg)) return true;
        }
        return false;
    }

private:
    std::unordered_map<std::string, std::vector<std::function<bool(Component&, Arg)>>> ops_;
    std::unordered_map<std::string, std::vector<std::function<bool(const Component&)>>> probes_;
};

template <class Arg>
class ContactEvent {
public:
    EventList<Arg> listeners;
    std::vector<PersistentCall> calls;

    void AddListener(std::function<void(Arg)> fn) { listeners.Add(std::move(fn)); }
    void AddCall(GameObject* target, std::string operation, OpArg argument = {}) {
        calls.push_back({WeakRef<GameObject>(target), std::move(operation), std::move(argument)});
    }
    void RemoveAllListeners() { listeners.Clear(); }
    bool Empty() const { return listeners.Empty() && calls.empty(); }

    void Invoke(Arg arg) const {
        // Copy first: a call may rewire this event.
        auto wired = calls;
        for (const auto& call : wired) {
            GameObject* target = call.target.Get();
            if (!target || target->IsDestroyed()) continue;
            if (ContactOperations<Arg>::Global().Call(*target, call.operation, arg)) continue;
            OperationRegistry::Global().Call(*target, call.operation, call.argument);
        }
        listeners.Invoke(arg);
    }
};

using TriggerEvent2D = ContactEvent<Collider2D*>;
using CollisionEvent2D = ContactEvent<const Collision2D&>;

}  // namespace rb
