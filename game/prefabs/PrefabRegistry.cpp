/*
 * Keeps the table that leads from a map class name to its property specs and factory. Registration
 * fills one map of classes and one of aliases, and refuses a name that either already holds. A
 * lookup first turns an alias into its class name, then reads the class map. The shared registry
 * is built on first use by running each group's register function.
 */
#include "game/prefabs/PrefabRegistry.h"

#include "engine/core/Log.h"
#include "game/prefabs/BackgroundPrefab.h"
#include "game/prefabs/BossPrefabs.h"
#include "game/prefabs/EnemyPrefabs.h"
#include "game/prefabs/LevelObjectPrefabs.h"
#include "game/prefabs/LevelSupportPrefabs.h"
#include "game/prefabs/MarkerPrefabs.h"
#include "game/prefabs/MovingPrefabs.h"
#include "game/prefabs/PickupPrefabs.h"
#include "game/prefabs/PropPrefabs.h"
#include "game/prefabs/SwitchPrefabs.h"
#include "game/prefabs/TerrainPrefab.h"

namespace rb::game {

const char* PropertyKindName(PropertyKind kind) {
    switch (kind) {
        case PropertyKind::String: return "string";
        case PropertyKind::Int: return "int";
        case PropertyKind::Float: return "float";
        case PropertyKind::Bool: return "bool";
        case PropertyKind::Color: return "color";
        case PropertyKind::Object: return "object";
        case PropertyKind::File: return "file";
        case PropertyKind::EventList: return "event list (string)";
    }
    // Reached only by a value outside the cases; with no default label, a compiler can warn about
    // an enumerator left out.
    return "?";
}

const PropertySpec* PrefabInfo::FindProperty(std::string_view name) const {
    for (const auto& p : properties)
        if (p.name == name) return &p;
    return nullptr;
}

bool PrefabRegistry::Register(std::string className, std::vector<PropertySpec> properties, PrefabFactory factory) {
    if (className.empty() || !factory) {
        Log::Error("Prefab registry: a prefab needs a class name and a factory");
        return false;
    }
    if (prefabs_.count(className) || aliases_.count(className)) {
        Log::Error("Prefab registry: class '" + className + "' is registered twice");
        return false;
    }
    // The name is copied here because the next statement still needs it as the key.
    PrefabInfo info{className, std::move(properties), std::move(factory)};
    prefabs_.emplace(std::move(className), std::move(info));
    return true;
}

// The target must already be a registered class, not another alias, so one step always resolves a
// name: once A stands for a class, adding B for A is refused.
bool PrefabRegistry::AddAlias(std::string oldName, std::string className) {
    if (!prefabs_.count(className)) {
        Log::Error("Prefab registry: alias '" + oldName + "' names unknown class '" + className + "'");
        return false;
    }
    if (prefabs_.count(oldName) || aliases_.count(oldName)) {
        Log::Error("Prefab registry: alias '" + oldName + "' is already a class or alias");
        return false;
    }
    aliases_.emplace(std::move(oldName), std::move(className));
    return true;
}

std::string PrefabRegistry::Canonical(std::string_view className) const {
    if (prefabs_.count(className)) return std::string(className);
    if (auto it = aliases_.find(className); it != aliases_.end()) return it->second;
    return {};
}

// An unknown name becomes an empty string, which Register never accepts as a class, so the search
// misses and the result is null.
const PrefabInfo* PrefabRegistry::Find(std::string_view className) const {
    auto it = prefabs_.find(Canonical(className));
    return it == prefabs_.end() ? nullptr : &it->second;
}

PrefabRegistry& PrefabRegistry::Game() {
    // Runs once, on the first call. The register functions must use the registry passed to them:
    // calling Game() from inside this initialiser would re-enter it, which is undefined.
    static PrefabRegistry registry = [] {
        PrefabRegistry r;
        RegisterGamePrefabs(r);
        return r;
    }();
    return registry;
}

// If two groups claim one class name, the earlier call keeps it and the later one is logged and
// dropped.
void RegisterGamePrefabs(PrefabRegistry& registry) {
    RegisterMarkerPrefabs(registry);
    RegisterTerrainPrefab(registry);
    RegisterBackgroundPrefab(registry);
    RegisterLevelObjectPrefabs(registry);
    RegisterLevelSupportPrefabs(registry);
    RegisterSwitchPrefabs(registry);
    RegisterPropPrefabs(registry);
    RegisterMovingPrefabs(registry);
    RegisterPickupPrefabs(registry);
    RegisterEnemyPrefabs(registry);
    RegisterBossPrefabs(registry);
}

}  // namespace rb::game
