#pragma once
// Loaded data assets (catalogues and other authored data) that code finds by type.
// Whoever loads an asset owns it and calls Assets::Register; an asset leaves the registry by
// itself when it is destroyed, so a lookup never returns a dead one. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace rb {

class DataAsset : public Object {
public:
    DataAsset() = default;
    ~DataAsset() override;

    std::string name;
};

namespace Assets {
// Adding the same asset twice keeps one entry; lookups see assets in the order registered.
void Register(DataAsset* asset);
void Unregister(const DataAsset* asset);
const std::vector<DataAsset*>& Loaded();

template <class T>
T* FindFirst() {
    for (DataAsset* a : Loaded())
        if (auto* t = dynamic_cast<T*>(a)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> FindAll() {
    std::vector<T*> out;
    for (DataAsset* a : Loaded())
        if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
    return out;
}
}  // namespace Assets

}  // namespace rb
