#pragma once
// Casts a component to one of its bases or interfaces with the answer of dynamic_cast, looked up
// once per (concrete type, target) pair: the library's dynamic_cast compares type names with
// strcmp on every cast that misses, and component look-ups miss most of the time.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"

namespace rb {
namespace detail {

// A small number per concrete component type, handed out as AddComponent first meets the type.
uint32_t NextComponentTypeId();
template <class T>
uint32_t ComponentTypeId() {
    static const uint32_t id = NextComponentTypeId();
    return id;
}

template <class T>
T* CastComponent(Component* c) {
    using Target = std::remove_cv_t<T>;
    if (!c) return nullptr;
    if constexpr (std::is_same_v<Target, Component>) {
        return c;
    } else {
        constexpr std::ptrdiff_t kUnknown = std::numeric_limits<std::ptrdiff_t>::min();
        constexpr std::ptrdiff_t kNotA = kUnknown + 1;
        const uint32_t id = c->concreteTypeId_;
        if (id == 0) return dynamic_cast<Target*>(c);
        // Main-thread only, as every component call is.
        static std::vector<std::ptrdiff_t> offsets;
        if (id >= offsets.size()) offsets.resize(id + 1, kUnknown);
        std::ptrdiff_t& offset = offsets[id];
        if (offset == kUnknown) {
            Target* t = dynamic_cast<Target*>(c);
            // The layout of one concrete type is the same in every object of it.
            offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA;
            return t;
        }
        if (offset == kNotA) return nullptr;
        return reinterpret_cast<Target*>(reinterpret_cast<char*>(c) + offset);
    }
}

template <class T>
const T* CastComponent(const Component* c) {
    return CastComponent<T>(const_cast<Component*>(c));
}

}  // namespace detail
}  // namespace rb
