#pragma once
// One table from a level object's class name (its Tiled "type"/"class") to the factory that
// builds it. A factory declares the properties it reads and their kinds, so the loader can stop
// a map with a "missing or mistyped property" message before the factory runs.
//
// Adding a prefab: write `void RegisterXxxPrefab(PrefabRegistry&)` beside the prefab, then add
// one line calling it to RegisterGamePrefabs() in PrefabRegistry.cpp:
//     registry.Register("Coin", {{"value", PropertyKind::Int}}, &BuildCoin);
// A renamed class keeps its old name with registry.AddAlias("OldName", "NewName").
// (Self-registering statics are avoided on purpose: rb_game is a static library and the linker
// drops files that nothing refers to.)
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace rb {
class GameObject;
class Scene;
}

namespace rb::game {

struct MapObject;
class LoadContext;

// What a prefab expects a property to hold. Float accepts a whole number too; EventList is a
// string property holding "target.Operation; other.Operation(arg)".
enum class PropertyKind { String, Int, Float, Bool, Color, Object, File, EventList };
const char* PropertyKindName(PropertyKind kind);

struct PropertySpec {
    std::string name;
    PropertyKind kind = PropertyKind::String;
    bool required = false;  // optional properties take the prefab's documented default
};

// Builds the object (and its children) for one map object; returns null after ctx.Fail(...)
// when the object cannot be made. It may create no other root objects than the one returned.
using PrefabFactory = std::function<GameObject*(Scene&, const MapObject&, LoadContext&)>;

struct PrefabInfo {
    std::string className;
    std::vector<PropertySpec> properties;
    PrefabFactory factory;

    const PropertySpec* FindProperty(std::string_view name) const;
};

class PrefabRegistry {
public:
    // False (and an error line) when the name is taken or the factory is empty.
    bool Register(std::string className, std::vector<PropertySpec> properties, PrefabFactory factory);
    // An old class name that maps onto a registered one; false when either name is wrong.
    bool AddAlias(std::string oldName, std::string className);
    // Follows aliases; null for an unknown class.
    const PrefabInfo* Find(std::string_view className) const;
    // The class an alias or a name stands for; empty when unknown.
    std::string Canonical(std::string_view className) const;

    // The game's registry, filled by RegisterGamePrefabs on first use.
    static PrefabRegistry& Game();

private:
    std::map<std::string, PrefabInfo, std::less<>> prefabs_;
    std::map<std::string, std::string, std::less<>> aliases_;
};

// Every prefab the game ships; one line per prefab kind.
void RegisterGamePrefabs(PrefabRegistry& registry);

}  // namespace rb::game
