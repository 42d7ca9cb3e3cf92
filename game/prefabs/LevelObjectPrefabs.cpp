/*
 * Builds the level's coins, stars, checkpoints, gates and hazards from map objects. Registration
 * stores one factory per type name, and a factory runs when the loader meets an object of that
 * type. Each one places a scene object at the middle of the map rectangle, adds the collider and
 * behaviour component, hangs any pictures and effects on it, and reads its properties through the
 * load context. Contacts reach most components through a relay that calls an operation by name, so
 * those strings must match what the component offers. A factory that returns null has rejected its
 * map object.
 */
#include "game/prefabs/LevelObjectPrefabs.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Atlas.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ball/BurstEffect.h"
#include "game/enemies/DamageToBall.h"
#include "game/level/CheckPoint.h"
#include "game/level/LoadContext.h"
#include "game/level/ObjectTrigger.h"
#include "game/level/TiledMap.h"
#include "game/objects/Coin.h"
#include "game/objects/ExitGate.h"
#include "game/objects/Star.h"
#include "game/prefabs/PrefabParts.h"
#include "game/prefabs/PrefabRegistry.h"

namespace rb::game {
namespace {

constexpr float kPickupRadius = 0.35f;    // world units, when the map gives none
constexpr float kMinAreaSide = 0.1f;      // world units; a point object gets this much area
// Higher orders draw on top: pole, gate and spikes at 4, flags at 5, pick-ups at 6, revive sparks
// at 9.
constexpr int kPropOrder = 4;             // drawn behind the ball
constexpr int kPickupOrder = 6;
constexpr Vector2 kFlagOffset{0.06f, 1.95f};  // world units from the pole's foot to the flag's corner

GameObject* PlaceAt(Scene& scene, const MapObject& o, LoadContext& ctx, const char* defaultName, const char* layer) {
    GameObject* go = scene.CreateObject(o.name.empty() ? defaultName : o.name);
    // An unknown layer name gives a negative index; it is raised to 0 so the object still lands on
    // a valid layer.
    go->SetLayer(std::max(0, Physics2D::NameToLayer(layer)));
    // The object's origin is the centre of its rectangle, so children that stand on the ground
    // must be lowered by half the height.
    go->transform().SetPosition(ctx.map().WorldCenter(o));
    return go;
}

// Bit mask holding just the ball's layer: index 8 would give 1 << 8 = 256. Without such a layer
// the mask is 0, which matches nothing, and the negative shift is avoided.
uint32_t BallMask() {
    const int layer = Physics2D::NameToLayer("Ball");
    return layer < 0 ? 0u : 1u << layer;
}

// The map object's rectangle as a trigger area, so a designer sizes it in the editor.
Collider2D* RectTrigger(GameObject* go, const MapObject& o, LoadContext& ctx) {
    Vector2 size = ctx.map().WorldSize(o);
    auto* box = go->AddComponent<BoxCollider2D>();
    // Each side is raised on its own: a flat 3 by 0 line becomes 3 by 0.1, and a point becomes 0.1
    // by 0.1.
    box->SetSize({std::max(size.x, kMinAreaSide), std::max(size.y, kMinAreaSide)});
    box->SetTrigger(true);
    return box;
}

SpriteRenderer* Picture(GameObject* go, const char* region, int order, std::optional<Vector2> stretchTo = {}) {
    return MapPicture(go, region, order, stretchTo);
}



}  // namespace

void RegisterLevelObjectPrefabs(PrefabRegistry& registry) {
    // radius: world units, default 0.35.
    registry.Register("Coin", {{"radius", PropertyKind::Float}}, [](Scene& scene, const MapObject& o, LoadContext& ctx) {
        GameObject* go = PlaceAt(scene, o, ctx, "Coin", "Pickup");
        MapCoin(scene, go, ctx.GetFloat(o, "radius", kPickupRadius));
        return go;
    });
    registry.Register("Star", {{"radius", PropertyKind::Float}}, [](Scene& scene, const MapObject& o, LoadContext& ctx) {
        GameObject* go = PlaceAt(scene, o, ctx, "Star", "Pickup");
        auto* star = go->AddComponent<Star>();
        star->collider = RoundTrigger(go, ctx.GetFloat(o, "radius", kPickupRadius));
        star->icon = scene.CreateObject("Icon", go);
        Picture(star->icon.Get(), "props/star", kPickupOrder);
        star->effect = HiddenChild(scene, go, "Effect");
        Relay(go, "TriggerEnter");
        return go;
    });
    // playSound: default true.
    registry.Register("CheckPoint", {{"playSound", PropertyKind::Bool}}, [](Scene& scene, const MapObject& o, LoadContext& ctx) {
        GameObject* go = PlaceAt(scene, o, ctx, "CheckPoint", "Trigger");
        auto* cp = go->AddComponent<CheckPoint>();
        cp->collider = RectTrigger(go, o, ctx);
        cp->playSound = ctx.GetBool(o, "playSound", true);
        // A ring of sparks where the ball comes back, so a revive is seen as one.
        GameObject* revive = HiddenChild(scene, go, "ReviveEffect");
        // The child starts hidden, so these settings are in place before the effect first plays.
        // With an emission rate of 0, all 24 sparks come from the single burst at time 0.
        auto* sparks = revive->AddComponent<ParticleSystem>();
        sparks->settings.duration = 0.05f;
        sparks->settings.loop = false;
        sparks->settings.emissionRate = 0;
        sparks->settings.bursts = {{0.0f, 24, 1, 0.01f}};
        sparks->settings.startLifetime = {0.5f, 0.8f};
        sparks->settings.startSpeed = {2.5f, 4.0f};
        sparks->settings.startSize = {0.2f, 0.35f};
        sparks->settings.startColor = {1.0f, 0.9f, 0.45f, 1.0f};
        sparks->settings.colorOverLifetime = {{0.0f, {1.0f, 0.95f, 0.6f, 1.0f}}, {1.0f, {1.0f, 0.8f, 0.3f, 0.0f}}};
        sparks->settings.shapeAngle = 180.0f;
        sparks->sortingOrder = kPropOrder + 5;
        // Hiding instead of removing keeps the child that reviveEffect points to, ready for the
        // next revive.
        revive->AddComponent<BurstEffect>(BurstEffect::WhenDone::Hide);
        cp->reviveEffect = revive;
        // The pole stands on the bottom of the area (its picture's pivot is its foot) and the
        // flag hangs from its top (the flag's pivot is its top-left corner).
        const float floor = -ctx.map().WorldSize(o).y / 2;
        // For an area 2 units tall, floor is -1: the pole's foot sits at y = -1 and the flag's
        // corner at -1 + 1.95 = 0.95.
        GameObject* pole = scene.CreateObject("Pole", go);
        pole->transform().SetLocalPosition({0, floor, 0});
        Picture(pole, "props/checkpoint_pole", kPropOrder);
        for (const bool raised : {false, true}) {
            GameObject* flag = scene.CreateObject(raised ? "FlagOn" : "FlagOff", go);
            flag->transform().SetLocalPosition({kFlagOffset.x, floor + kFlagOffset.y, 0});
            Picture(flag, raised ? "props/checkpoint_flag_on" : "props/checkpoint_flag_off", kPropOrder + 1);
            // Both flags share one spot and just one shows at a time; a new checkpoint starts with
            // FlagOff visible.
            flag->SetActive(!raised);
            (raised ? cp->flagOn : cp->flagOff) = flag;
        }
        return go;
    });
    // target: the point the ball is drawn into; default the gate's own centre.
    registry.Register("Gate", {{"target", PropertyKind::Object}}, [](Scene& scene, const MapObject& o, LoadContext& ctx) {
        GameObject* go = PlaceAt(scene, o, ctx, "Gate", "Trigger");
        auto* gate = go->AddComponent<Gate>();
        gate->collider = RectTrigger(go, o, ctx);
        gate->ballLayer = BallMask();
        // Set before the lookup below, so a gate with no target property, or one that finds
        // nothing, draws the ball to itself.
        gate->target = go;
        GameObject* frame = scene.CreateObject("Frame", go);
        frame->transform().SetLocalPosition({0, -ctx.map().WorldSize(o).y / 2, 0});  // pivot at its foot
        Picture(frame, "props/gate_frame", kPropOrder, ctx.map().WorldSize(o));
        // The lookup's callback may run after this factory has returned, so it holds a weak
        // reference and does nothing if the gate is gone by then.
        WeakRef<Gate> ref(gate);
        ctx.ResolveObject(o, "target", [ref](GameObject* target) {
            if (Gate* g = ref.Get(); g && target) g->target = target;
        });
        Relay(go, "Open");
        return go;
    });
    // damage: hit points per touch, default 1; damageType: Object (default), Water, Fire or
    // Enemy; lostLifeWhenDie: default true.
    registry.Register("DamageToBall",
                      {{"damage", PropertyKind::Int}, {"damageType", PropertyKind::String}, {"lostLifeWhenDie", PropertyKind::Bool}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          // Read before anything is placed, so a rejected value leaves no
                          // half-built hazard in the scene.
                          const auto dealt = ReadDamage(ctx, o, DamageType::Object);
                          if (!dealt) return nullptr;
                          GameObject* go = PlaceAt(scene, o, ctx, "Hazard", "Trigger");
                          RectTrigger(go, o, ctx);
                          if (auto* spikes = Picture(go, "props/spikes", kPropOrder, ctx.map().WorldSize(o)))
                              spikes->drawMode = SpriteDrawMode::Tiled;
                          auto* hazard = go->AddComponent<DamageToBall>();
                          hazard->damageType = dealt->type;
                          hazard->SetDamage(dealt->damage);
                          hazard->lostLifeWhenDie = ctx.GetBool(o, "lostLifeWhenDie", true);
                          Relay(go, "TriggerEnter");
                          // Must come after Relay, which supplies the ObjectTrigger fetched here
                          // without a null check. The enter event reports the first touch; this
                          // one keeps reporting a ball that stays on the hazard.
                          go->GetComponent<ObjectTrigger>()->triggerStay2DEvent.AddCall(go, "TriggerStay");
                          return go;
                      });
    // Maps may use either name; both lead to the Gate factory above.
    registry.AddAlias("ExitGate", "Gate");
}

}  // namespace rb::game
