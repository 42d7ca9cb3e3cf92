/*
 * Registers the builder that turns a map rectangle into a solid box collider with no picture of
 * its own. Shape, area and layer are checked before the object is created, so a rejected rectangle
 * reports its failure, returns null and leaves nothing in the scene.
 */
#include "game/prefabs/TerrainPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsSettings.h"
#include "game/level/LoadContext.h"
#include "game/level/TiledMap.h"
#include "game/prefabs/PrefabRegistry.h"

namespace rb::game {

void RegisterTerrainPrefab(PrefabRegistry& registry) {
    registry.Register("Terrain", {{"friction", PropertyKind::Float}, {"layer", PropertyKind::String}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          if (o.shape != ObjectShape::Rectangle) {
                              ctx.Fail(o, "", "must be a rectangle");
                              return nullptr;
                          }
                          const Vector2 size = ctx.map().WorldSize(o);
                          // One flat side is enough to reject it: 3 by 0 fails just as 0 by 0
                          // does.
                          if (size.x <= 0 || size.y <= 0) {
                              ctx.Fail(o, "", "has no area");
                              return nullptr;
                          }
                          const std::string layerName = ctx.GetString(o, "layer", "Ground");
                          const int layer = PhysicsSettings::Global().NameToLayer(layerName);
                          // Only a negative index means an unknown name; layer 0 passes.
                          if (layer < 0) {
                              ctx.Fail(o, "layer", "names '" + layerName + "', which is no physics layer");
                              return nullptr;
                          }
                          GameObject* go = scene.CreateObject(o.name.empty() ? "Terrain" : o.name);
                          go->SetLayer(layer);
                          // The position is the rectangle's centre, so the collider needs no
                          // offset and the rotation below turns it in place.
                          go->transform().SetPosition(ctx.map().WorldCenter(o));
                          go->transform().SetEulerAngles({0, 0, TiledMap::WorldRotation(o)});
                          auto* box = go->AddComponent<BoxCollider2D>();
                          box->SetSize(size);
                          // Without the property the collider keeps the friction it was created
                          // with.
                          if (o.Find("friction")) box->SetFriction(ctx.GetFloat(o, "friction"));
                          return go;
                      });
}

}  // namespace rb::game
