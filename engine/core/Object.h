#pragma once
// Base of everything that can be destroyed while others still point at it.
// Other objects hold WeakRef<T>, which reads as empty once the target is destroyed.
#include <memory>
#include <string>

namespace rb {

class Object;

// Shared between an object and every WeakRef to it; the object clears it when it dies.
struct LifeToken {
    Object* object = nullptr;
};

class Object {
public:
    Object() : token_(std::make_shared<LifeToken>(LifeToken{this})) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { token_->object = nullptr; }

    const std::shared_ptr<LifeToken>& Token() const { return token_; }

protected:
    void ClearToken() { token_->object = nullptr; }

private:
    std::shared_ptr<LifeToken> token_;
};

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(std::nullptr_t) {}  // NOLINT: lets "ref = nullptr" read naturally
    WeakRef(T* target) { Reset(target); }  // NOLINT: assignment from a raw pointer is the common case

    void Reset(T* target = nullptr) {
        ptr_ = target;
        token_ = target ? static_cast<const Object*>(target)->Token() : nullptr;
    }
    WeakRef& operator=(T* target) { Reset(target); return *this; }

    T* Get() const { return token_ && token_->object ? ptr_ : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    template <class U>
    WeakRef<U> As() const { return WeakRef<U>(dynamic_cast<U*>(Get())); }

private:
    T* ptr_ = nullptr;
    std::shared_ptr<LifeToken> token_;
};

}  // namespace rb
