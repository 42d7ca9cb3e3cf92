/*
 * Declares the tree node and defines its component templates, which must be visible wherever they
 * are used. Adding a component works out at compile time which frame callbacks its type overrides,
 * then gives the object to Attach, which owns it and may wake it at once. Lookups compare
 * components through CastComponent and pass over destroyed ones, searching this object, its
 * subtree or its ancestors. The Component lookups at the end forward to the owning object.
 */
#pragma once
// A node of the scene tree: name, tag, layer, active flags, parent and children, a Transform
// and components. Owned by its parent (or its scene when it is a root).
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Transform.h"

namespace rb {

class Scene;

class GameObject final : public Object {
public:
    // Does not enter the object in any list: whoever creates it must hand it to a parent or to the
    // scene's roots.
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";

    int layer() const { return layer_; }
    void SetLayer(int layer);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool CompareTag(std::string_view t) const { return tag == t; }
    bool IsDestroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    // Position in the parent's list, or among the scene's roots when there is no parent; -1 if it
    // is not in that list.
    int SiblingIndex() const;
    // Reparents. worldPositionStays keeps the world placement; otherwise the local values are kept.
    // A null parent makes this a root of its scene.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    // Finds a descendant by a path of names ("arm/hand"), active or not.
    GameObject* Find(std::string_view path) const;

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    void Attach(std::unique_ptr<Component> component, uint8_t callbacks, uint32_t typeId);
    void RefreshActiveInHierarchy(bool parentActive);
    void MoveToScene(Scene& scene);

    Scene* scene_;
    // Not owning, and null for a root; ownership runs only downwards through children_.
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_;
    int layer_ = 0;
    mutable uint32_t treeOrder_ = 0;  // place in a walk of its scene, as last numbered by Scene::SortInTreeOrder
    bool activeSelf_ = true;
    // Cached result of activeSelf_ and the parent's own cached value. RefreshActiveInHierarchy
    // must run after either changes, or lookups and activation work from a stale state.
    bool activeInHierarchy_ = true;
    // Marks an object awaiting its release; it can still sit in its parent's list, which is why
    // Find tests this flag.
    bool destroyed_ = false;
};

namespace detail {
// Builds the mask of callbacks that T overrides. When T only inherits Update, &T::Update has the
// type of a Component member pointer; an override in T or in a class between them changes that
// type and sets the bit. A type overriding just Update and LateUpdate gets those two bits.
// Overloading one of these names in T makes its address ambiguous and fails to compile.
template <class T>
constexpr uint8_t CallbacksOf() {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kUsesFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kUsesUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kUsesLateUpdate;
    // Either visibility callback is enough, as both share one bit.
    if constexpr (!std::is_same_v<decltype(&T::OnBecameVisible), void (Component::*)()> ||
                  !std::is_same_v<decltype(&T::OnBecameInvisible), void (Component::*)()>)
        m |= kUsesVisibility;
    return m;
}
}  // namespace detail

// Creates a T, attaches it and returns a pointer the caller does not own. Operations are declared
// first, so they are known before any Awake. On a live object Awake runs inside this call, so
// fields the caller sets on the result come too late for it; values Awake needs must go through
// the constructor arguments.
template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    // Types without a static DeclareOperations skip this step at compile time.
    if constexpr (requires(OperationRegistry& r) { T::DeclareOperations(r); }) {
        OperationRegistry::DeclareOnce<T>([](OperationRegistry& r) { T::DeclareOperations(r); });
    }
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    Attach(std::move(owned), detail::CallbacksOf<T>(), detail::ComponentTypeId<T>());
    return raw;
}

// Returns the first match in the order of attachment, whether or not the object is active.
template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = detail::CastComponent<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->IsDestroyed())
            if (auto* t = detail::CastComponent<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    // Nothing below an inactive object can be active in the hierarchy, so the whole subtree is
    // skipped.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

// Lists this object's matches first, then each child's subtree in order, so parents come before
// their descendants.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children_)
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

// Starts at this object, not its parent, and ignores active state on the way up.
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
}

// Defined here because it needs the full GameObject. The owner is set in Attach, so a call from a
// component's constructor gets null.
template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}

template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

}  // namespace rb
