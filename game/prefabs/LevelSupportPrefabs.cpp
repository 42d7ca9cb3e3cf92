#include "game/prefabs/LevelSupportPrefabs.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/level/LoadContext.h"
#include "game/level/TiledMap.h"
#include "game/level/TriggerArea.h"
#include "game/prefabs/PrefabParts.h"
#include "game/prefabs/PrefabRegistry.h"

namespace rb::game {

void RegisterLevelSupportPrefabs(PrefabRegistry& registry) {
    // A rectangle (turned as the map turns it). tag: default "Player"; onEnter, onExit: event
    // lists; once: each list runs at most once, default false.
    registry.Register("TriggerArea",
                      {{"tag", PropertyKind::String},
                       {"onEnter", PropertyKind::EventList},
                       {"onExit", PropertyKind::EventList},
                       {"once", PropertyKind::Bool}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          const std::string tag = ctx.GetString(o, "tag", "Player");
                          if (tag.empty()) {
                              ctx.Fail(o, "tag", "is empty; name the tag that sets the area off");
                              return nullptr;
                          }
                          GameObject* go = PlaceObject(scene, o, ctx, "TriggerArea", "Trigger");
                          MapRectTrigger(go, o, ctx);
                          auto* area = go->AddComponent<TriggerArea>();
                          area->tag = tag;
                          area->once = ctx.GetBool(o, "once", false);
                          ctx.BindEvent(o, "onEnter", area->onEnter);
                          ctx.BindEvent(o, "onExit", area->onExit);
                          return go;
                      });
}

}  // namespace rb::game
