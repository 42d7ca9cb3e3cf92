#pragma once
// Multicast event lists: assign (replaces every listener), add, remove by id, clear, invoke.
// Listeners added or removed while the list is being invoked take effect from the next call.
#include <cstdint>
#include <functional>
#include <memory>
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
        Mutable().push_back({id, std::move(fn)});
        return id;
    }
    EventList& operator+=(Fn fn) { Add(std::move(fn)); return *this; }
    EventList& operator=(Fn fn) { Clear(); Add(std::move(fn)); return *this; }
    void Remove(Id id) {
        if (!listeners_) return;
        std::erase_if(Mutable(), [id](const Listener& l) { return l.id == id; });
    }
    void Clear() { listeners_.reset(); }
    bool Empty() const { return Count() == 0; }
    explicit operator bool() const { return !Empty(); }
    size_t Count() const { return listeners_ ? listeners_->size() : 0; }

    void Invoke(Args... args) const {
        // Holding the list keeps it unchanged for this call: a change made by a listener copies
        // it first (copy on write), so invoking costs no copy of the listeners.
        std::shared_ptr<const std::vector<Listener>> current = listeners_;
        if (!current) return;
        for (const auto& l : *current) l.fn(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

private:
    struct Listener {
        Id id;
        Fn fn;
    };
    std::vector<Listener>& Mutable() {
        if (!listeners_) listeners_ = std::make_shared<std::vector<Listener>>();
        else if (listeners_.use_count() > 1) listeners_ = std::make_shared<std::vector<Listener>>(*listeners_);
        return *listeners_;
    }
    std::shared_ptr<std::vector<Listener>> listeners_;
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
