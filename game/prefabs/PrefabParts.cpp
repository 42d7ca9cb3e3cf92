/*
 * Builds the pieces that level-object factories are assembled from: a root placed from map data,
 * trigger areas, pictures, sounds, sparks and whole coins. A factory places its root first and
 * hangs the other parts on it. The readers of map properties report a bad value through ctx.Fail
 * and then return nothing or clear a flag, so the caller has to check before it goes on. Art is
 * optional: with no atlas loaded the pictures are skipped without an error.
 */
#include "game/prefabs/PrefabParts.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Atlas.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ball/BurstEffect.h"
#include "game/level/LoadContext.h"
#include "game/level/ObjectTrigger.h"
#include "game/level/TiledMap.h"
#include "game/objects/Coin.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {
namespace {
constexpr float kMinAreaSide = 0.1f;  // world units; a point object gets this much area
constexpr int kCoinOrder = 6;
constexpr int kSparks = 18;
constexpr float kSparkSpeed = 3.0f;   // units/s
constexpr float kSparkSize = 0.22f;   // units
constexpr float kSparkLife = 0.6f;    // s
}

GameObject* PlaceObject(Scene& scene, const MapObject& o, LoadContext& ctx, const char* defaultName, const char* layer,
                        bool turned) {
    GameObject* go = scene.CreateObject(o.name.empty() ? defaultName : o.name);
    // A negative index means an unknown layer; the clamp puts such an object on layer 0, whereas
    // the mask helpers below answer with an empty mask.
    go->SetLayer(std::max(0, Physics2D::NameToLayer(layer)));
    go->transform().SetPosition(ctx.map().WorldCenter(o));
    if (turned) go->transform().SetEulerAngles({0, 0, TiledMap::WorldRotation(o)});
    return go;
}

Collider2D* MapRectTrigger(GameObject* go, const MapObject& o, LoadContext& ctx) {
    const Vector2 size = ctx.map().WorldSize(o);
    auto* box = go->AddComponent<BoxCollider2D>();
    // Each side is clamped on its own: a 3 x 0 object gets a 3 x 0.1 area, a point gets 0.1 x 0.1.
    box->SetSize({std::max(size.x, kMinAreaSide), std::max(size.y, kMinAreaSide)});
    box->SetTrigger(true);
    return box;
}

uint32_t BallLayerMask() {
    const int layer = Physics2D::NameToLayer("Ball");
    // Layer 3 gives 1u << 3 = 8. The sign is tested first because shifting by a negative count is
    // undefined.
    return layer < 0 ? 0u : 1u << layer;
}

uint32_t LayerMask(const char* layer) {
    const int index = Physics2D::NameToLayer(layer);
    return index < 0 ? 0u : 1u << index;
}

Collider2D* RoundTrigger(GameObject* go, float radius) {
    auto* circle = go->AddComponent<CircleCollider2D>();
    circle->SetRadius(radius);
    circle->SetTrigger(true);
    return circle;
}

void Relay(GameObject* go, const char* operation) {
    // The object is its own target: an entry event raised on it is sent back to it under the name
    // in `operation`.
    go->AddComponent<ObjectTrigger>()->triggerEnter2DEvent.AddCall(go, operation);
}

GameObject* HiddenChild(Scene& scene, GameObject* parent, const char* name) {
    GameObject* child = scene.CreateObject(name, parent);
    child->SetActive(false);
    return child;
}

Coin* MapCoin(Scene& scene, GameObject* go, float radius) {
    auto* coin = go->AddComponent<Coin>();
    coin->collider = RoundTrigger(go, radius);
    coin->icon = scene.CreateObject("Icon", go);
    MapPicture(coin->icon.Get(), "props/coin", kCoinOrder);
    coin->effect = HiddenChild(scene, go, "Effect");
    // Two masks joined: with layers 3 and 5 this is 8 | 32 = 40. An unknown layer adds 0, so the
    // other one still counts.
    coin->mask = BallLayerMask() | LayerMask("BallArea");
    Relay(go, "TriggerEnter");
    return coin;
}

GameObject* SparkBurst(Scene& scene, GameObject* parent, const char* name, Color color, int order) {
    GameObject* go = HiddenChild(scene, parent, name);
    auto* ps = go->AddComponent<ParticleSystem>();
    ParticleSettings& s = ps->settings;
    s.duration = 0.05f;
    s.loop = false;
    s.playOnAwake = false;  // BurstEffect starts it when shown
    // With no steady rate, the particles come from the burst entry below alone.
    s.emissionRate = 0;
    s.bursts = {{0.0f, kSparks, 1, 0.01f}};
    // Each range runs from a fraction of its constant up to the full value: life 0.36 to 0.6 s,
    // speed 1.2 to 3 units/s, size 0.11 to 0.22 units.
    s.startLifetime = {kSparkLife * 0.6f, kSparkLife};
    s.startSpeed = {kSparkSpeed * 0.4f, kSparkSpeed};
    s.startSize = {kSparkSize * 0.5f, kSparkSize};
    s.startColor = color;
    // Both ends share the same red, green and blue, so a spark fades out through alpha without
    // changing hue.
    s.colorOverLifetime = {{0.0f, color}, {1.0f, {color.r, color.g, color.b, 0.0f}}};
    s.sizeOverLifetimeEnd = 0.2f;
    s.shapeAngle = 180.0f;
    if (AtlasLibrary::Get().AtlasCount() > 0) ps->sprite = AtlasLibrary::Get().FindSprite("fx/sparkle");
    ps->sortingOrder = order;
    go->AddComponent<BurstEffect>(BurstEffect::WhenDone::Hide);
    return go;
}

std::optional<DealtDamage> ReadDamage(LoadContext& ctx, const MapObject& o, DamageType defaultType) {
    // The default goes through text and back, so ToString and ParseDamageType must agree on it;
    // otherwise an object without the property would fail to load.
    const std::string typeName = ctx.GetString(o, "damageType", std::string(ToString(defaultType)));
    const auto type = ParseDamageType(typeName);
    if (!type) {
        ctx.Fail(o, "damageType", "names '" + typeName + "'; use Object, Water, Fire or Enemy");
        return std::nullopt;
    }
    const int damage = ctx.GetInt(o, "damage", 1);
    // Zero passes: a hazard may touch without costing hit points.
    if (damage < 0) {
        ctx.Fail(o, "damage", "is below 0");
        return std::nullopt;
    }
    return DealtDamage{*type, damage};
}

// Both early returns come before AddComponent, so a missing picture leaves no empty renderer on
// the object. Callers that use the result must allow for null.
SpriteRenderer* MapPicture(GameObject* go, const char* region, int order, std::optional<Vector2> stretchTo) {
    if (AtlasLibrary::Get().AtlasCount() == 0) return nullptr;
    SpriteRef sprite = AtlasLibrary::Get().FindSprite(region);
    if (!sprite) return nullptr;
    auto* renderer = go->AddComponent<SpriteRenderer>();
    renderer->sprite = std::move(sprite);
    renderer->sortingOrder = order;
    if (stretchTo) {
        renderer->drawMode = SpriteDrawMode::Stretched;
        renderer->size = *stretchTo;
    }
    return renderer;
}

// `ok` is only ever cleared here, never set, so the caller starts it as true and can pass one flag
// through several calls. An absent property returns a null clip and leaves the flag alone, which
// makes `ok`, not the clip, the sign of failure.
AudioClipRef MapClip(const MapObject& o, LoadContext& ctx, const char* property, bool& ok) {
    const std::string name = ctx.GetString(o, property);
    if (name.empty()) return {};
    const ClipLibrary& clips = AudioSystem::Instance().clips();
    AudioClipRef clip = clips.Find(name);
    if (!clip && clips.Count() > 0) {
        ctx.Fail(o, property, "names sound '" + name + "', which content/audio does not describe");
        ok = false;
    }
    return clip;
}

SimpleAudio* MapSoundPlayer(Scene& scene, GameObject* parent, AudioClipRef clip) {
    GameObject* go = scene.CreateObject("Sound", parent);
    // With the default argument the source starts with a null clip, as for the power-ups, which
    // keep their clips on the item.
    go->AddComponent<AudioSource>()->clip = std::move(clip);
    return go->AddComponent<SimpleAudio>();
}

}  // namespace rb::game
