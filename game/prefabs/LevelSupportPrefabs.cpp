#include "game/prefabs/LevelSupportPrefabs.h"

#include <string>

#include "engine/camera/CameraConfig.h"
#include "engine/camera/CameraRoomSet.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/ContactEvent.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Atlas.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/CheckPoint.h"
#include "game/level/CoinValueText.h"
#include "game/level/ParticleCallback.h"
#include "game/level/ParticleGold.h"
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

constexpr int kGoldCount = 30;
constexpr float kGoldMinSpeed = 7.0f;   // units/s
constexpr float kGoldMaxSpeed = 11.0f;  // units/s
constexpr int kGoldOrder = 13;          // over the ball
constexpr float kGoldCoinSize = 0.45f;  // units
// The spray's coins live long enough to fly back in from a few units away, shrinking as they land.
constexpr float kGoldLifeSeconds = 1.1f;

ParticleSettings GoldFountain(int count) {
    ParticleSettings s;
    s.loop = false;
    s.playOnAwake = false;
    s.duration = 0.1f;
    s.emissionRate = 0;
    s.bursts = {{0.0f, count, 1, 0.01f}};
    s.maxParticles = count;
    s.startLifetime = {kGoldLifeSeconds * 0.85f, kGoldLifeSeconds};
    s.startSize = {kGoldCoinSize * 0.8f, kGoldCoinSize};
    s.gravityModifier = 1.0f;
    s.shapeAngle = 45.0f;
    s.sizeOverLifetimeEnd = 0.3f;
    s.colorOverLifetime = {{0.0f, Color::white()}, {0.8f, Color::white()}, {1.0f, {1, 1, 1, 0}}};
    return s;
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

    // A point: a fountain of gold coins that sprays up and then flies to `target` (an object;
    // default itself), with the burst's and the coins' clinks. count: coins, 1..1000, default
    // 30; minSpeed, maxSpeed: units/s of the spray, default 7 and 11; playOnStart: default
    // false. Its Play operation starts it (with a number: after that many seconds).
    registry.Register("ParticleGold",
                      {{"count", PropertyKind::Int},
                       {"minSpeed", PropertyKind::Float},
                       {"maxSpeed", PropertyKind::Float},
                       {"target", PropertyKind::Object},
                       {"playOnStart", PropertyKind::Bool}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          const int count = ctx.GetInt(o, "count", kGoldCount);
                          if (count < 1 || count > ParticleGold::kBufferSize) {
                              ctx.Fail(o, "count", "must be 1 to " + std::to_string(ParticleGold::kBufferSize));
                              return nullptr;
                          }
                          const float minSpeed = ctx.GetFloat(o, "minSpeed", kGoldMinSpeed);
                          const float maxSpeed = ctx.GetFloat(o, "maxSpeed", kGoldMaxSpeed);
                          if (!NotNegative(o, ctx, "minSpeed", minSpeed)) return nullptr;
                          if (!(maxSpeed >= minSpeed)) {
                              ctx.Fail(o, "maxSpeed", "is below minSpeed");
                              return nullptr;
                          }
                          GameObject* go = PlaceObject(scene, o, ctx, "ParticleGold", "Default", false);
                          // Asleep while it is set up: awake, the effect would play its default settings.
                          go->SetActive(false);
                          auto* system = go->AddComponent<ParticleSystem>();
                          system->settings = GoldFountain(count);
                          if (AtlasLibrary::Get().AtlasCount() > 0) system->sprite = AtlasLibrary::Get().FindSprite("props/coin");
                          system->sortingOrder = kGoldOrder;
                          auto* gold = go->AddComponent<ParticleGold>();
                          gold->minSpeed = minSpeed;
                          gold->maxSpeed = maxSpeed;
                          gold->count = count;
                          gold->transformTarget = go;
                          gold->soundCoinExplosion = AudioSystem::Instance().clips().Find("coinExplosion");
                          gold->soundCoin = AudioSystem::Instance().clips().Find("coinArrive");
                          WeakRef<ParticleGold> ref(gold);
                          ctx.ResolveObject(o, "target", [ref](GameObject* target) {
                              if (ParticleGold* g = ref.Get(); g && target) g->transformTarget = target;
                          });
                          go->SetActive(true);
                          if (ctx.GetBool(o, "playOnStart", false)) gold->Play();
                          return go;
                      });

    // A helper on a map object with a particle effect (target, required): completeEvent (an
    // event list) runs each time that effect has stopped and its last particle is gone.
    registry.Register("ParticleCallback",
                      {{"target", PropertyKind::Object, true}, {"completeEvent", PropertyKind::EventList}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          GameObject* go = PlaceObject(scene, o, ctx, "ParticleCallback", "Default");
                          // The list is wired after the targets are found: the relay forwards to it.
                          auto complete = std::make_shared<SceneEvent>();
                          ctx.BindEvent(o, "completeEvent", *complete);
                          ctx.ResolveObject(o, "target", [complete, &o, &ctx](GameObject* target) {
                              if (!target) return;
                              if (!target->GetComponent<ParticleSystem>()) {
                                  ctx.Fail(o, "target", "refers to object '" + target->name + "', which has no particle effect");
                                  return;
                              }
                              target->AddComponent<ParticleCallback>()->completeEvent.AddListener([complete] { complete->Invoke(); });
                          });
                          return go;
                      });

    // A point: the floating "+value" label, hidden until its Show operation makes it rise and
    // fade from here. value: int, not below 0, default 1.
    registry.Register("CoinValueText", {{"value", PropertyKind::Int}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          const int value = ctx.GetInt(o, "value", 1);
                          if (value < 0) {
                              ctx.Fail(o, "value", "is below 0");
                              return nullptr;
                          }
                          GameObject* go = PlaceObject(scene, o, ctx, "CoinValueText", "Default", false);
                          CoinValueText* label = CoinValueText::Dress(*go);
                          label->SetValue(value);
                          label->riseAndFade = false;
                          label->hideWhenDone = true;
                          go->SetActive(false);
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
