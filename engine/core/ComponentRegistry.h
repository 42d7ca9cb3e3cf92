#pragma once
// The enabled components of one kind, kept by the engine module that serves them instead of
// searched for every frame. Components join as they become enabled and active and leave as they
// stop (disabled, deactivated or destroyed), so a dead entry is never read. Items() gives them in
// the order a walk of the scenes would (Scene::SortInTreeOrder), sorted again only after one
// joined or an object took another place in the tree.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Scene.h"

namespace rb {

template <class T>
class ComponentRegistry {
public:
    // Callers pair Add and Remove (the engine's enable and disable calls do).
    void Add(T* c) {
        items_.push_back(c);
        sorted_ = false;
    }
    void Remove(T* c) {
        // Newest first: what leaves soonest after joining is usually near the end.
        auto it = std::find(items_.rbegin(), items_.rend(), c);
        if (it != items_.rend()) items_.erase(std::next(it).base());
    }
    bool Contains(const T* c) const { return std::find(items_.begin(), items_.end(), c) != items_.end(); }
    size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }

    const std::vector<T*>& Items() {
        if (!sorted_ || version_ != Scene::TreeVersion()) {
            std::vector<Component*> all(items_.begin(), items_.end());
            Scene::SortInTreeOrder(all);
            for (size_t i = 0; i < all.size(); ++i) items_[i] = static_cast<T*>(all[i]);
            sorted_ = true;
            version_ = Scene::TreeVersion();
        }
        return items_;
    }

private:
    std::vector<T*> items_;
    bool sorted_ = true;
    uint64_t version_ = 0;
};

}  // namespace rb
