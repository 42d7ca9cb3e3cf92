#pragma once
// A data asset type with one authoritative loaded instance (the skin and shop catalogues).
// Instance() returns the cached asset, or looks through the loaded assets of type T when the
// cache is empty or its asset has been destroyed; it returns nullptr while none is loaded.
#include "engine/core/Assets.h"

namespace rb::game {

template <class T>
class SingletonScriptableObject : public DataAsset {
public:
    static T* Instance() {
        if (T* cached = cached_.Get()) return cached;
        T* found = Assets::FindFirst<T>();
        cached_ = found;
        return found;
    }

protected:
    SingletonScriptableObject() = default;

private:
    static inline WeakRef<T> cached_;
};

}  // namespace rb::game
