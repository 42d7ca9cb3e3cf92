#include "game/prefabs/LevelSupportPrefabs.h"

#include <string>

#include "engine/camera/CameraConfig.h"
#include "engine/camera/CameraRoomSet.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ContactEvent.h"
#include "game/level/CheckPoint.h"
#include "game/level/CinematicView.h"
#include "game/level/DestroyWhenInvisible.h"
#include "game/level/FollowCharacter.h"
#include "game/level/LoadContext.h"
#include "game/level/ObjectCollision.h"
#include "game/level/ObjectTrigger.h"
#include "game/level/ResetOnBallRevive.h"
#include "game/level/RoomTrigger.h"
#include "game/level/ShakeScreenHelper.h"
#include "game/level/TiledMap.h"
#include "game/level/TriggerArea.h"
#include "game/prefabs/PrefabParts.h"
#include "game/prefabs/PrefabRegistry.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {
namespace {

template <class Arg>
bool TakesContact(const GameObject& target, std::string_view operation) {
    return ContactOperations<Arg>::Global().Has(target, operation) || OperationRegistry::Global().Has(target, operation);
}

// A helper that rides on another map object: the component goes onto `target` once every object
// exists; the helper's own object stays behind as an empty marker.
template <class T>
GameObject* AttachToTarget(Scene& scene, const MapObject& o, LoadContext& ctx, const char* name,
                           std::function<void(T&, GameObject& target)> setup = {}) {
    GameObject* go = PlaceObject(scene, o, ctx, name, "Default");
    ctx.ResolveObject(o, "target", [setup = std::move(setup)](GameObject* target) {
        if (!target) return;
        T* component = target->AddComponent<T>();
        if (setup) setup(*component, *target);
    });
    return go;
}

bool NotNegative(const MapObject& o, LoadContext& ctx, const char* property, float value) {
    if (value >= 0) return true;
    ctx.Fail(o, property, "is below 0");
    return false;
}

bool KnownShake(const MapObject& o, LoadContext& ctx, const char* property, const std::string& preset) {
    if (CameraConfig::FindShake(preset)) return true;
    ctx.Fail(o, property, "names shake '" + preset + "', which content/config/camera.json does not define");
    return false;
}

}  // namespace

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

    // A rectangle: the relay's area. triggerEnter2DEvent, triggerStay2DEvent, triggerExit2DEvent:
    // event lists; an operation that takes the collider gets it.
    registry.Register("ObjectTrigger",
                      {{"triggerEnter2DEvent", PropertyKind::EventList},
                       {"triggerStay2DEvent", PropertyKind::EventList},
                       {"triggerExit2DEvent", PropertyKind::EventList}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) {
                          GameObject* go = PlaceObject(scene, o, ctx, "ObjectTrigger", "Trigger");
                          MapRectTrigger(go, o, ctx);
                          auto* relay = go->AddComponent<ObjectTrigger>();
                          ctx.BindCalls(o, "triggerEnter2DEvent", relay->triggerEnter2DEvent.calls, &TakesContact<Collider2D*>);
                          ctx.BindCalls(o, "triggerStay2DEvent", relay->triggerStay2DEvent.calls, &TakesContact<Collider2D*>);
                          ctx.BindCalls(o, "triggerExit2DEvent", relay->triggerExit2DEvent.calls, &TakesContact<Collider2D*>);
                          return go;
                      });

    // A rectangle of solid ground that relays its contacts. collisionEnter2DEvent,
    // collisionStay2DEvent, collisionExit2DEvent: event lists.
    registry.Register("ObjectCollision",
                      {{"collisionEnter2DEvent", PropertyKind::EventList},
                       {"collisionStay2DEvent", PropertyKind::EventList},
                       {"collisionExit2DEvent", PropertyKind::EventList}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) {
                          GameObject* go = PlaceObject(scene, o, ctx, "ObjectCollision", "Ground");
                          MapRectTrigger(go, o, ctx)->SetTrigger(false);
                          auto* relay = go->AddComponent<ObjectCollision>();
                          using C = const Collision2D&;
                          ctx.BindCalls(o, "collisionEnter2DEvent", relay->collisionEnter2DEvent.calls, &TakesContact<C>);
                          ctx.BindCalls(o, "collisionStay2DEvent", relay->collisionStay2DEvent.calls, &TakesContact<C>);
                          ctx.BindCalls(o, "collisionExit2DEvent", relay->collisionExit2DEvent.calls, &TakesContact<C>);
                          return go;
                      });

    // A rectangle: the boss arena, whose bounds the camera keeps to once the ball is inside it.
    // boss: object with a BossAppear operation, optional; checkPoint: a CheckPoint, optional;
    // sound: the warning's clip, optional; transitionTime: s for the camera to glide in,
    // default the camera's own.
    registry.Register("RoomTrigger",
                      {{"boss", PropertyKind::Object},
                       {"checkPoint", PropertyKind::Object},
                       {"sound", PropertyKind::String},
                       {"transitionTime", PropertyKind::Float}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          bool ok = true;
                          AudioClipRef clip = MapClip(o, ctx, "sound", ok);
                          if (!ok) return nullptr;
                          GameObject* go = PlaceObject(scene, o, ctx, "RoomTrigger", "Trigger", false);
                          const Vector2 size = ctx.map().WorldSize(o);
                          auto* rooms = go->AddComponent<CameraRoomSet>();
                          rooms->rooms.push_back({{-size.x / 2, -size.y / 2, size.x, size.y},
                                                  ctx.GetFloat(o, "transitionTime", -1.0f)});
                          auto* trigger = go->AddComponent<RoomTrigger>();
                          trigger->collider2D = MapRectTrigger(go, o, ctx);
                          trigger->room = rooms;
                          if (clip) trigger->audio = MapSoundPlayer(scene, go, clip);
                          go->AddComponent<ObjectTrigger>()->triggerEnter2DEvent.AddCall(go, "OnTrigger");
                          WeakRef<RoomTrigger> ref(trigger);
                          ctx.ResolveObject(o, "boss", [ref, &o, &ctx](GameObject* boss) {
                              if (!boss) return;
                              if (!OperationRegistry::Global().Has(*boss, RoomTrigger::kBossAppear)) {
                                  ctx.Fail(o, "boss", "refers to object '" + boss->name + "', which is not a boss");
                                  return;
                              }
                              if (RoomTrigger* t = ref.Get()) t->boss = boss;
                          });
                          ctx.ResolveObject(o, "checkPoint", [ref, &o, &ctx](GameObject* target) {
                              if (!target) return;
                              auto* checkPoint = target->GetComponent<CheckPoint>();
                              if (!checkPoint) {
                                  ctx.Fail(o, "checkPoint", "refers to object '" + target->name + "', which is not a CheckPoint");
                                  return;
                              }
                              if (RoomTrigger* t = ref.Get()) t->checkPoint = checkPoint;
                          });
                          return go;
                      });

    // Anywhere on the map, once per level: the camera cut-scene. moveTime, waitTime,
    // moveBackTime: s, default 1 each.
    registry.Register("CinematicView",
                      {{"moveTime", PropertyKind::Float}, {"waitTime", PropertyKind::Float}, {"moveBackTime", PropertyKind::Float}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          CinematicView defaults;
                          const float moveTime = ctx.GetFloat(o, "moveTime", defaults.moveTime);
                          const float waitTime = ctx.GetFloat(o, "waitTime", defaults.waitTime);
                          const float moveBackTime = ctx.GetFloat(o, "moveBackTime", defaults.moveBackTime);
                          if (!NotNegative(o, ctx, "moveTime", moveTime) || !NotNegative(o, ctx, "waitTime", waitTime) ||
                              !NotNegative(o, ctx, "moveBackTime", moveBackTime))
                              return nullptr;
                          GameObject* go = PlaceObject(scene, o, ctx, "CinematicView", "Default");
                          auto* view = go->AddComponent<CinematicView>();
                          view->moveTime = moveTime;
                          view->waitTime = waitTime;
                          view->moveBackTime = moveBackTime;
                          return go;
                      });

    // A point: shakes the camera when its Shake or ConstantShake operation is called while the
    // ball is near. shakePreset: default EarthquakeHard; constantShakePreset: EarthquakeSoft.
    registry.Register("ShakeScreenHelper",
                      {{"shakePreset", PropertyKind::String}, {"constantShakePreset", PropertyKind::String}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          ShakeScreenHelper defaults;
                          const std::string shake = ctx.GetString(o, "shakePreset", defaults.shakePreset);
                          const std::string constant = ctx.GetString(o, "constantShakePreset", defaults.constantShakePreset);
                          if (!KnownShake(o, ctx, "shakePreset", shake) ||
                              !KnownShake(o, ctx, "constantShakePreset", constant))
                              return nullptr;
                          GameObject* go = PlaceObject(scene, o, ctx, "ShakeScreenHelper", "Default");
                          auto* helper = go->AddComponent<ShakeScreenHelper>();
                          helper->shakePreset = shake;
                          helper->constantShakePreset = constant;
                          return go;
                      });

    // target: the object put back where it started whenever the ball revives (required).
    registry.Register("ResetOnBallRevive", {{"target", PropertyKind::Object, true}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) {
                          return AttachToTarget<ResetOnBallRevive>(scene, o, ctx, "ResetOnBallRevive");
                      });

    // target: the object switched off once no camera sees it any more (required).
    registry.Register("DestroyWhenInvisible", {{"target", PropertyKind::Object, true}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) {
                          return AttachToTarget<DestroyWhenInvisible>(scene, o, ctx, "DestroyWhenInvisible");
                      });

    // target: the object that follows (required); followTransform: the object it follows
    // (required); offsetX, offsetY: units from the followed object, default 0.
    registry.Register("FollowCharacter",
                      {{"target", PropertyKind::Object, true},
                       {"followTransform", PropertyKind::Object, true},
                       {"offsetX", PropertyKind::Float},
                       {"offsetY", PropertyKind::Float}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) {
                          const Vector2 offset{ctx.GetFloat(o, "offsetX"), ctx.GetFloat(o, "offsetY")};
                          auto followed = std::make_shared<WeakRef<GameObject>>();
                          ctx.ResolveObject(o, "followTransform", [followed](GameObject* g) { *followed = g; });
                          return AttachToTarget<FollowCharacter>(scene, o, ctx, "FollowCharacter",
                                                                 [followed, offset](FollowCharacter& f, GameObject&) {
                                                                     f.followTransform = *followed;
                                                                     f.offset = offset;
                                                                 });
                      });
}

}  // namespace rb::game
