#pragma once
// Multicast event lists: assign (replaces every listener), add, remove by id, clear, invoke.
// Listeners added or removed while the list is being invoked take effect from the next call.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/OperationRegistry.h"

namespace rb {

template <class... Args>
class EventList {
public:
    using Fn = std::function<void(Args...)>;
    using Id = uint32_t;

    Id Add(Fn fn) {
        if (!fn) return 0;
        Id id = ++nextId_;
        listeners_.push_back({id, std::move(fn)});
        return id;
    }
    EventList& operator+=(Fn fn) { Add(std::move(fn)); return *this; }
    EventList& operator=(Fn fn) { Clear(); Add(std::move(fn)); return *this; }
    void Remove(Id id) {
        std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
    }
    void Clear() { listeners_.clear(); }
    bool Empty() const { return listeners_.empty(); }
    explicit operator bool() const { return !Empty(); }
    size_t Count() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        if (listeners_.empty()) return;
        auto snapshot = listeners_;
        for (auto& l : snapshot) l.fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Listener {
        Id id;
        Fn fn;
    };
    std::vector<Listener> listeners_;
    Id nextId_ = 0;
};

class GameObject;

// One data-wired call: an operation of an object in the scene, with an optional argument.
struct PersistentCall {
    WeakRef<GameObject> target;
    std::string operation;
    OpArg argument;
};

// An event list that level data can wire to other objects' named operations, plus runtime listeners.
class SceneEvent {
public:
    EventList<> listeners;
    std::vector<PersistentCall> calls;

    void AddListener(std::function<void()> fn) { listeners.Add(std::move(fn)); }
    void RemoveAllListeners() { listeners.Clear(); }
    void Invoke() const;
    bool Empty() const { return listeners.Empty() && calls.empty(); }
};

}  // namespace rb
