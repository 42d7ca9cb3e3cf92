#pragma once
// What a prefab factory gets while a level map is being built: typed reads of its object's
// properties, references to other map objects and event-list wiring (both settled once every
// object exists), and one way to report a fault. The first fault wins; the load then stops.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace rb {
class GameObject;
class Scene;
class SceneEvent;
struct PersistentCall;
}

namespace rb::game {

class TiledMap;
struct MapObject;

class LoadContext {
public:
    LoadContext(Scene& scene, const TiledMap& map);
    ~LoadContext();
    LoadContext(const LoadContext&) = delete;
    LoadContext& operator=(const LoadContext&) = delete;

    Scene& scene() const { return *scene_; }
    const TiledMap& map() const { return *map_; }

    // Property reads. The registry has already checked the kinds of declared properties, so a
    // value that is absent gives the fallback. Float also reads an int property.
    std::string GetString(const MapObject& o, std::string_view property, std::string fallback = {}) const;
    int GetInt(const MapObject& o, std::string_view property, int fallback = 0) const;
    float GetFloat(const MapObject& o, std::string_view property, float fallback = 0) const;
    bool GetBool(const MapObject& o, std::string_view property, bool fallback = false) const;
    Color GetColor(const MapObject& o, std::string_view property, Color fallback = Color::white()) const;
    // A file property as a path from the map's folder; empty when absent.
    std::string GetFile(const MapObject& o, std::string_view property) const;

    // Calls bind with the object that an object property points at, after every object exists.
    // A property that is absent or 0 gives null; one naming an id that is not on the map, or an
    // object that built nothing, stops the load naming this object and property.
    void ResolveObject(const MapObject& from, std::string property, std::function<void(GameObject*)> bind);
    // Wires `event` from a string property "gate2.Active; door1.Open(true)" after every object
    // exists. A target is an object's name or its id; an argument is true/false, a number or
    // text. An unknown target or an operation the target lacks stops the load.
    // `event` must outlive the load (a field of a component the factory made).
    void BindEvent(const MapObject& from, std::string property, SceneEvent& event);
    // The same for any list of wired calls (a relay's contact events): `accepts` says whether
    // the target can take the operation.
    using CallCheck = bool (*)(const GameObject& target, std::string_view operation);
    void BindCalls(const MapObject& from, std::string property, std::vector<PersistentCall>& calls, CallCheck accepts);

    // Stops the load with "<file>: object 12 'gate2' (Lever): property 'x' <message>".
    // An empty property leaves the property part out.
    void Fail(const MapObject& object, std::string_view property, std::string_view message);
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    // "<file>: object 12 'gate2' (Lever)".
    std::string Where(const MapObject& object) const;

    // The loader's side.
    void SetBuilt(int mapId, GameObject* object);
    GameObject* Built(int mapId) const;
    // Runs the references and event bindings; false on the first fault.
    bool ResolvePending();

private:
    struct PendingRef {
        const MapObject* from;
        std::string property;
        std::function<void(GameObject*)> bind;
    };
    struct PendingEvent {
        const MapObject* from;
        std::string property;
        std::vector<PersistentCall>* calls;
        CallCheck accepts;
    };
    GameObject* FindTarget(std::string_view nameOrId) const;
    bool BindOne(const PendingEvent& pending);

    Scene* scene_;
    const TiledMap* map_;
    std::string error_;
    std::map<int, GameObject*> built_;
    std::vector<PendingRef> refs_;
    std::vector<PendingEvent> events_;
};

}  // namespace rb::game
