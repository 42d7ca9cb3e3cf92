/*
 * Turns map objects into playable props: a factory per class name reads the object's size and
 * properties, builds a small tree of scene objects under one root and hands the script component
 * pointers to the parts it drives. Factories that can refuse a map object check its values before
 * they create the root, so a refusal leaves nothing half built in the scene. Collision and trigger
 * relays then link the colliders to the script's operations by name. Factories hold no state of
 * their own, but they read the shared atlas library, audio system and physics layer names, so
 * those need their content before a level is built.
 */
#include "game/prefabs/PropPrefabs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/BuoyancyEffector2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Atlas.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/level/LoadContext.h"
#include "game/level/ObjectCollision.h"
#include "game/level/ObjectTrigger.h"
#include "game/level/TiledMap.h"
#include "game/objects/Box.h"
#include "game/objects/BrokenPlatform.h"
#include "game/objects/BrokenPlatform2.h"
#include "game/objects/Cannon.h"
#include "game/objects/Car.h"
#include "game/objects/Fan.h"
#include "game/objects/Rainbow.h"
#include "game/objects/Spring.h"
#include "game/objects/Water.h"
#include "game/prefabs/PrefabRegistry.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {
namespace {

constexpr int kBackOrder = 2;    // behind the terrain's edge pieces and the ball
// The neighbouring orders are taken too: spring coil and fan blades draw at 3, spring cap, car
// wheels and break effects at 5. Leave a gap of one on both sides when moving this value.
constexpr int kPropOrder = 4;
constexpr int kFrontOrder = 12;  // over the ball: water and wind it is inside of

// The art's own sizes, in units.
constexpr Vector2 kSpringBase{1.1f, 0.3f}, kSpringCoil{0.8f, 0.6f}, kSpringTop{1.1f, 0.3f};
constexpr Vector2 kCarBody{2.2f, 1.1f};
// Wheels are pictures without colliders, so this sets their drawn diameter (0.56) and how far they
// sit above the body's lower edge, not how the car drives.
constexpr float kCarWheelRadius = 0.28f;
constexpr float kCannonPivotHeight = 0.45f;  // the barrel's pivot above the base's foot
constexpr float kCannonSeat = 0.35f;         // units along the barrel from its pivot
constexpr float kWaterSurfaceHeight = 0.4f;
constexpr float kFanBaseHeight = 0.5f;

// Creates the parentless object a factory returns. The map's own object name wins over the default
// one. A null layer leaves the new object's layer alone, which suits roots whose colliders sit on
// children. A layer name the physics settings don't know comes back negative and is clamped to
// layer 0.
GameObject* Root(Scene& scene, const MapObject& o, const char* name, const char* layer, Vector2 at) {
    GameObject* go = scene.CreateObject(o.name.empty() ? name : o.name);
    if (layer) go->SetLayer(std::max(0, Physics2D::NameToLayer(layer)));
    go->transform().SetPosition({at.x, at.y, 0});
    return go;
}

// The rectangle's size, or the art's own when the map gives a point.
Vector2 SizeOr(const MapObject& o, LoadContext& ctx, Vector2 fallback) {
    // Width and height fall back separately: a rectangle 3 wide and 0 high with a fallback of 2 x
    // 0.5 gives 3 x 0.5.
    Vector2 s = ctx.map().WorldSize(o);
    return {s.x > 0 ? s.x : fallback.x, s.y > 0 ? s.y : fallback.y};
}

// A picture on a new child. Scenes built without art (tests, tools) get the child bare.
GameObject* Art(Scene& scene, GameObject* parent, const char* name, const char* region, int order, Vector3 at = {},
                std::optional<Vector2> size = {}, SpriteDrawMode mode = SpriteDrawMode::Stretched) {
    // The child is created before the art is looked up and is returned in each case, so callers
    // may hang colliders, children and tweens on it. What can be missing is its SpriteRenderer,
    // which is why callers that tint the picture test for the component first.
    GameObject* child = scene.CreateObject(name, parent);
    child->transform().SetLocalPosition(at);
    if (AtlasLibrary::Get().AtlasCount() == 0) return child;
    SpriteRef sprite = AtlasLibrary::Get().FindSprite(region);
    if (!sprite) return child;
    auto* r = child->AddComponent<SpriteRenderer>();
    r->sprite = std::move(sprite);
    r->sortingOrder = order;
    // Without a size the renderer keeps its own draw mode and size, and the mode argument has no
    // effect.
    if (size) {
        r->drawMode = mode;
        r->size = *size;
    }
    return child;
}

// Reuses a relay already on the object, so several operations can listen to one trigger. The
// operation is looked up by its text, so renaming it on the target means changing the string here
// as well.
void OnEnter(GameObject* relayOn, GameObject* target, const char* operation) {
    auto* relay = relayOn->GetComponent<ObjectTrigger>();
    if (!relay) relay = relayOn->AddComponent<ObjectTrigger>();
    relay->triggerEnter2DEvent.AddCall(target, operation);
}

// Gets the object's collision relay or adds one, so that repeated calls share a single relay. It
// belongs on the object that carries the collider, which may be a child of the one whose operation
// is called.
ObjectCollision* Contacts(GameObject* go) {
    auto* relay = go->GetComponent<ObjectCollision>();
    return relay ? relay : go->AddComponent<ObjectCollision>();
}

// Size and offset are in the object's local units. Most callers put the box on an unscaled object
// and pass world units; Water passes 1 x 1 and lets the child's scale stretch it.
BoxCollider2D* Box2D(GameObject* go, Vector2 size, bool trigger, Vector2 offset = {}) {
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetOffset(offset);
    box->SetTrigger(trigger);
    return box;
}

uint32_t Mask(const char* layer) {
    const int l = Physics2D::NameToLayer(layer);
    // An unknown layer yields an empty mask; shifting by a negative count would be undefined
    // behaviour. Layer 8 gives 256.
    return l < 0 ? 0u : 1u << l;
}

AudioClipRef Clip(const char* name) { return AudioSystem::Instance().clips().Find(name); }

// The source gets its clip and loop flag before SimpleAudio joins it on the same object. Callers
// that need more, such as the fan's volume, reach it through the returned component's source().
SimpleAudio* Sound(GameObject* go, const char* clip, bool loop) {
    auto* source = go->AddComponent<AudioSource>();
    source->clip = Clip(clip);
    source->loop = loop;
    return go->AddComponent<SimpleAudio>();
}

ParticleSystem* Particles(Scene& scene, GameObject* parent, const char* name, const ParticleSettings& settings,
                          int order, Vector3 at = {}) {
    GameObject* child = scene.CreateObject(name, parent);
    child->transform().SetLocalPosition(at);
    auto* fx = child->AddComponent<ParticleSystem>();
    // The settings are copied, so a caller may go on to change the returned system's bursts or
    // speeds without touching the struct it passed in or another system built from it.
    fx->settings = settings;
    fx->sortingOrder = order;
    return fx;
}

// One flag sets both looping and starting on awake: a looping cloud runs from the start, a single
// puff waits for Play(). With a rate of 0 a puff emits nothing but the bursts its caller adds. The
// colour keeps its red, green and blue to the end and fades in alpha alone, so the dust doesn't
// darken as it vanishes.
ParticleSettings Dust(Color color, float rate, bool loop) {
    ParticleSettings p;
    p.loop = loop;
    p.playOnAwake = loop;
    p.emissionRate = rate;
    p.startLifetime = {0.3f, 0.6f};
    p.startSpeed = {0.5f, 2.0f};
    p.startSize = {0.12f, 0.25f};
    p.startColor = color;
    p.gravityModifier = 0.6f;
    p.shapeAngle = 180.0f;
    p.shapeRadius = 0.4f;
    p.colorOverLifetime = {{0.0f, color}, {1.0f, Color(color.r, color.g, color.b, 0)}};
    return p;
}

// A property that must be above zero; false (and the load stops) when it is not.
bool Positive(LoadContext& ctx, const MapObject& o, const char* property, float value) {
    // Infinity passes the comparison and is stopped by isfinite; NaN already fails the comparison.
    // Neither can reach the physics as a density or mass.
    if (value > 0 && std::isfinite(value)) return true;
    ctx.Fail(o, property, "must be above 0");
    return false;
}

// Like Positive but lets zero through, for values where zero has a meaning: no drag, no delay, no
// gap under the surface.
bool NotNegative(LoadContext& ctx, const MapObject& o, const char* property, float value) {
    if (value >= 0 && std::isfinite(value)) return true;
    ctx.Fail(o, property, "must not be below 0");
    return false;
}

}  // namespace

// The list beside each class name is what the loader checks a map against, so a property newly
// read through ctx needs an entry there with the matching kind. No entry here is marked required:
// a map may leave any of them out, and the last argument of the ctx.Get call is then the value
// used. Keep that argument and the default quoted in the comment above the prefab in step.
void RegisterPropPrefabs(PrefabRegistry& registry) {
    // A spring pad standing on the bottom of its rectangle (default 1.1 x 0.5 units).
    // forceX, forceY: units/s given to the ball, default (0, 14); forceJump: default true;
    // coil: default true (false: the whole pad bobs instead of its coil stretching).
    registry.Register("Spring",
                      {{"forceX", PropertyKind::Float}, {"forceY", PropertyKind::Float},
                       {"forceJump", PropertyKind::Bool}, {"coil", PropertyKind::Bool}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          const Vector2 size = SizeOr(o, ctx, {1.1f, 0.5f});
                          const Vector2 c = ctx.map().WorldCenter(o);
                          GameObject* go = Root(scene, o, "Spring", "Ground", c);
                          Box2D(go, size, false);
                          auto* spring = go->AddComponent<Spring>();
                          spring->force = {ctx.GetFloat(o, "forceX", 0), ctx.GetFloat(o, "forceY", 14)};
                          spring->forceJump = ctx.GetBool(o, "forceJump", true);
                          GameObject* body = scene.CreateObject("Body", go);
                          // The root and its collider are centred on the rectangle while the art
                          // hangs from this child on the rectangle's bottom edge. Heights below
                          // are therefore measured up from the floor the pad stands on.
                          body->transform().SetLocalPosition({0, -size.y / 2, 0});
                          spring->obj = body;
                          // Widens the coil in proportion to the pad: a pad 2.2 wide gives 2, so
                          // the coil is drawn 1.6 wide.
                          const float sx = size.x / kSpringBase.x;
                          Art(scene, body, "Base", "props/spring_base", kPropOrder, {}, Vector2{size.x, kSpringBase.y});
                          // The coil gets what the base and half the cap leave over: a pad 1.5
                          // high leaves 1.5 - 0.3 - 0.15 = 1.05. The default 0.5 leaves just 0.05,
                          // and flatter pads would go to zero or below without the floor.
                          const float coilHeight = std::max(0.05f, size.y - kSpringBase.y - kSpringTop.y * 0.5f);
                          // It starts at 0.8 of the base's height, 0.24 up, and draws one order
                          // behind, so the base hides its lower end.
                          GameObject* coil = Art(scene, body, "Coil", "props/spring_coil", kPropOrder - 1,
                                                 {0, kSpringBase.y * 0.8f, 0}, Vector2{kSpringCoil.x * sx, coilHeight});
                          // The cap is a child of the coil, so it rides along when the coil is
                          // moved or stretched. Parented to the body it would stay behind.
                          Art(scene, coil, "Top", "props/spring_top", kPropOrder + 1, {0, coilHeight, 0},
                              Vector2{size.x, kSpringTop.y});
                          // The script gets a coil to stretch only when the map wants one.
                          // Otherwise the coil is still drawn, but the script knows just the body
                          // set above.
                          if (ctx.GetBool(o, "coil", true)) spring->spring = coil;
                          Contacts(go)->collisionEnter2DEvent.AddCall(go, "OnObjectCollision");
                          return go;
                      });

    // A pool filling its rectangle, which must have a size. deltaSurface: units from the top of
    // the buoyant box down to the surface the ball floats at, default 0.1; deltaCollider: units
    // from the drawn water's top down to the buoyant box, default 0.1; density: default 6 (the
    // ball floats with about half of it out); drag: 1/s, default 6 (it settles in about a second).
    registry.Register(
        "Water",
        {{"deltaSurface", PropertyKind::Float}, {"deltaCollider", PropertyKind::Float}, {"density", PropertyKind::Float},
         {"drag", PropertyKind::Float}},
        [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
            // The raw size is used here, without a fallback, so a point or a flat rectangle fails
            // the check below rather than making a pool of a guessed size.
            const Vector2 size = ctx.map().WorldSize(o);
            if (!Positive(ctx, o, "width", size.x) || !Positive(ctx, o, "height", size.y)) return nullptr;
            const float deltaSurface = ctx.GetFloat(o, "deltaSurface", 0.1f);
            const float deltaCollider = ctx.GetFloat(o, "deltaCollider", 0.1f);
            if (!NotNegative(ctx, o, "deltaSurface", deltaSurface) || !NotNegative(ctx, o, "deltaCollider", deltaCollider))
                return nullptr;
            // The two gaps are stacked down from the top of the drawn water, so together they must
            // be smaller than the pool's height. With the defaults they take 0.2: a pool 1 high
            // keeps 0.8 below the surface, one 0.15 high is refused.
            if (deltaSurface + deltaCollider >= size.y) {
                ctx.Fail(o, "deltaCollider", "with deltaSurface leaves no water under the surface");
                return nullptr;
            }
            const float density = ctx.GetFloat(o, "density", 6);
            const float drag = ctx.GetFloat(o, "drag", 6);
            if (!Positive(ctx, o, "density", density) || !NotNegative(ctx, o, "drag", drag)) return nullptr;
            GameObject* go = Root(scene, o, "Water", "Water", ctx.map().WorldCenter(o));
            // The collider and effector live on a child that is scaled to the pool's size and
            // carries a unit box. The pictures and the splash hang from the unscaled root instead,
            // since their sizes are already in world units and would otherwise be multiplied
            // again.
            GameObject* pool = scene.CreateObject("Pool", go);
            // The pool holds the collider, so it needs the root's layer itself.
            pool->SetLayer(go->layer());
            pool->transform().SetLocalScale({size.x, size.y, 1});
            auto* water = go->AddComponent<Water>();
            water->water = pool;
            water->collider2D = Box2D(pool, {1, 1}, true);
            auto* effect = pool->AddComponent<BuoyancyEffector2D>();
            effect->density = density;
            effect->linearDrag = drag;
            effect->angularDrag = drag;
            water->effect = effect;
            water->deltaSurface = deltaSurface;
            water->deltaCollider = deltaCollider;
            const float top = size.y / 2;
            // Leaves out the lower half of the surface strip so the two translucent pictures don't
            // overlap into a darker band. In a pool 3 high the body is 2.8 high and centred at
            // -0.1, so it reaches from -1.5 to 1.3, where a strip 0.4 high centred on 1.5 begins.
            const float bodyHeight = std::max(0.0f, size.y - kWaterSurfaceHeight * 0.5f);
            if (GameObject* deep = Art(scene, go, "Deep", "props/water_body", kFrontOrder, {0, -size.y / 2 + bodyHeight / 2, 0},
                                       Vector2{size.x, bodyHeight}))
                if (auto* r = deep->GetComponent<SpriteRenderer>()) r->color = Color(1, 1, 1, 0.75f);
            if (GameObject* surface = Art(scene, go, "Surface", "props/water_surface", kFrontOrder + 1, {0, top, 0},
                                          Vector2{size.x, kWaterSurfaceHeight}, SpriteDrawMode::Tiled))
                if (auto* r = surface->GetComponent<SpriteRenderer>()) r->color = Color(1, 1, 1, 0.85f);
            auto* splash = Particles(scene, go, "Splash", Dust(Color(0.75f, 0.9f, 1.0f, 0.9f), 0, false), kFrontOrder + 1,
                                     {0, top, 0});
            // Rate 0 and no looping mean that a Play() throws these 14 drops at once and then
            // ends.
            splash->settings.bursts = {{0, 14}};
            SimpleAudio* sound = Sound(go, "splashSound", false);
            // A splash where the ball falls in, heard and seen.
            WeakRef<ParticleSystem> fx(splash);
            // The listener is kept by the pool's relay, while the effect, the sound and the root
            // can be destroyed on their own. Weak references let it find them gone and skip that
            // part instead of using a dead pointer.
            WeakRef<SimpleAudio> audio(sound);
            WeakRef<GameObject> root(go);
            auto* relay = pool->AddComponent<ObjectTrigger>();
            relay->triggerEnter2DEvent.AddListener([fx, audio, root](Collider2D* other) {
                // Crates and cars may fall in too; without the tag test they would set off the
                // splash as well.
                if (!other || !other->gameObject()->CompareTag("Player")) return;
                ParticleSystem* p = fx.Get();
                GameObject* r = root.Get();
                if (p && r) {
                    const Vector3 at = other->transform().Position();
                    // Only x follows the ball. The height stays on the water line, as the ball's
                    // centre may be above or below it when the trigger fires.
                    p->transform().SetPosition({at.x, p->transform().Position().y, 0});
                    p->Play();
                }
                if (SimpleAudio* a = audio.Get()) a->Play();
            });
            return go;
        });

    // A fan at the bottom of its rectangle blowing a column of wind up through it (the
    // rectangle's width and height; a point gives 4 x 10). density: default 6 (lifts the ball
    // firmly); drag: 1/s, default 2.
    registry.Register(
        "Fan", {{"density", PropertyKind::Float}, {"drag", PropertyKind::Float}},
        [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
            const Vector2 size = SizeOr(o, ctx, {4, 10});
            const float density = ctx.GetFloat(o, "density", 6);
            const float drag = ctx.GetFloat(o, "drag", 2);
            if (!Positive(ctx, o, "density", density) || !NotNegative(ctx, o, "drag", drag)) return nullptr;
            const Vector2 c = ctx.map().WorldCenter(o);
            // The map's real height is asked for again because size may hold the fallback. A
            // rectangle 6 high centred at y 10 puts the fan's foot at 7. A point has height 0 and
            // is itself the foot, with the default 10 units of wind above it; using size.y here
            // would sink that fan by 5.
            const float worldHeight = ctx.map().WorldSize(o).y;
            GameObject* go = Root(scene, o, "Fan", "Trigger", {c.x, c.y - (worldHeight > 0 ? worldHeight / 2 : 0)});
            auto* fan = go->AddComponent<Fan>();
            fan->width = size.x;
            fan->height = size.y;
            fan->boxCollider2D = Box2D(go, size, true);
            auto* effector = go->AddComponent<BuoyancyEffector2D>();
            effector->density = density;
            effector->linearDrag = drag;
            effector->angularDrag = drag;
            fan->effector = effector;

            ParticleSettings haze;
            haze.emissionRate = 1.5f;
            haze.startLifetime = {1.2f, 1.6f};
            haze.startSpeed = 0;
            haze.startColor = Color(0.8f, 0.95f, 1.0f, 0.18f);
            haze.colorOverLifetime = {{0, Color(0.8f, 0.95f, 1, 0)}, {0.5f, Color(0.8f, 0.95f, 1, 0.18f)}, {1, Color(0.8f, 0.95f, 1, 0)}};
            ParticleSettings gusts;
            // Rates grow with the width so a wide column looks as dense as a narrow one: 4 units
            // give 24 gusts and 10 streaks a second. The radius follows in the same way, 1.6 for
            // that width, which keeps the particles a little inside the column's edges.
            gusts.emissionRate = size.x * 6;
            gusts.startSpeed = {6, 9};
            gusts.startSize = {0.08f, 0.16f};
            gusts.shapeAngle = 4;
            gusts.shapeRadius = size.x * 0.4f;
            gusts.startColor = Color(1, 1, 1, 0.55f);
            gusts.colorOverLifetime = {{0, Color(1, 1, 1, 0.6f)}, {1, Color(1, 1, 1, 0)}};
            // Starts as a copy of the gusts, so the angle and radius set above apply to both. Set
            // shared fields before this line; what follows is what makes the streaks slower,
            // larger and rarer.
            ParticleSettings streaks = gusts;
            streaks.emissionRate = size.x * 2.5f;
            streaks.startSpeed = {3.5f, 5};
            streaks.startSize = {0.16f, 0.26f};
            streaks.sizeOverLifetimeEnd = 0.4f;
            streaks.startColor = Color(0.9f, 0.98f, 1, 0.9f);
            streaks.colorOverLifetime = {{0, Color(1, 1, 1, 0.9f)}, {0.7f, Color(1, 1, 1, 0.6f)}, {1, Color(1, 1, 1, 0)}};
            // The haze lies behind the ball and starts at the fan's foot; the other two pass in
            // front of it and start at the top of the base.
            fan->particle1 = Particles(scene, go, "Haze", haze, kBackOrder);
            fan->particle2 = Particles(scene, go, "Gusts", gusts, kFrontOrder, {0, kFanBaseHeight, 0});
            fan->particle3 = Particles(scene, go, "Streaks", streaks, kFrontOrder, {0, kFanBaseHeight, 0});

            // The column of moving air, faintly: the player sees where the wind will carry them.
            if (GameObject* draught = Art(scene, go, "Draught", "props/wind_column", kBackOrder - 1, {0, size.y / 2, 0}, size,
                                          SpriteDrawMode::Tiled))
                if (auto* r = draught->GetComponent<SpriteRenderer>()) {
                    r->color = Color(1, 1, 1, 0.5f);
                    // The tween below has no end, so it holds the renderer weakly and does nothing
                    // once the renderer is gone.
                    WeakRef<SpriteRenderer> column(r);
                    // The strokes rise with the wind.
                    Tweens::Value(0, -1, 0.8f, [column](float offset) {
                        if (SpriteRenderer* drawn = column.Get()) {
                            // The block is fetched, changed and put back so that whatever else is
                            // set in it survives.
                            MaterialPropertyBlock block = drawn->GetPropertyBlock();
                            // The offset runs from 0 to -1 in 0.8 s. That is one whole repeat of
                            // the texture, which looks the same at both ends, so the restart
                            // doesn't show as a jump.
                            block.SetMainTextureScaleOffset({1, 1}, {0, offset});
                            drawn->SetPropertyBlock(block);
                        }
                    })
                        .SetTarget(*draught)
                        .SetEase(Ease::Linear)
                        .SetLoops(kEndlessLoops, LoopType::Restart);
                }
            Art(scene, go, "Base", "props/fan_base", kPropOrder, {}, Vector2{std::min(size.x, 1.6f), kFanBaseHeight});
            GameObject* blades = Art(scene, go, "Blades", "props/fan_blades", kPropOrder - 1, {0, kFanBaseHeight + 0.3f, 0},
                                     Vector2{0.9f, 0.9f});
            // A full turn every 0.3 s at an even pace. Each loop adds to the last, so the blades
            // keep turning one way. Art returns the child even without a picture, so there is a
            // transform to turn in scenes without art too.
            Tweens::LocalRotateZ(blades->transform(), -360, 0.3f, RotateMode::FullTurn)
                .SetRelative()
                .SetEase(Ease::Linear)
                .SetLoops(kEndlessLoops, LoopType::Incremental);
            SimpleAudio* hum = Sound(go, "platformMoving", true);
            hum->source()->volume = 0.2f;
            hum->autoPlay = true;
            hum->loop = true;
            return go;
        });

    // A rainbow lift. Its rectangle runs from the column's foot (its bottom) to the top platform's
    // highest place (its top). height: units of column under the platform before it rises,
    // default 1; haveTrigger: default true (false: a standing column with no platform);
    // speed: units/s of the rise, default 3; flowSpeed: texture repeats/s, default 0.6;
    // forceX, forceY: units/s given to the ball when it starts, default (0, 6); density:
    // default 6.
    registry.Register(
        "Rainbow",
        {{"height", PropertyKind::Float}, {"haveTrigger", PropertyKind::Bool}, {"speed", PropertyKind::Float},
         {"flowSpeed", PropertyKind::Float}, {"forceX", PropertyKind::Float}, {"forceY", PropertyKind::Float},
         {"density", PropertyKind::Float}},
        [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
            const Vector2 size = ctx.map().WorldSize(o);
            if (!Positive(ctx, o, "width", size.x)) return nullptr;
            const bool haveTrigger = ctx.GetBool(o, "haveTrigger", true);
            constexpr float kPlatformHeight = 0.4f;
            // Without a platform the column fills the rectangle by default. If the rectangle also
            // has no height, that default is 0 and the check below refuses it, so such an object
            // has to state its height.
            const float height = ctx.GetFloat(o, "height", haveTrigger ? 1.0f : size.y);
            const float speed = ctx.GetFloat(o, "speed", 3);
            const float density = ctx.GetFloat(o, "density", 6);
            if (!Positive(ctx, o, "height", height) || !Positive(ctx, o, "speed", speed) ||
                !Positive(ctx, o, "density", density))
                return nullptr;
            // The platform, 0.4 thick, starts on top of the column and must end below the
            // rectangle's top. A rectangle 5 high with height 1 leaves 5 - 1 - 0.4 = 3.6 units of
            // travel; one 1.3 high leaves none and is refused.
            if (haveTrigger && height + kPlatformHeight >= size.y) {
                ctx.Fail(o, "height", "leaves the platform no room to rise inside the rectangle");
                return nullptr;
            }
            const Vector2 c = ctx.map().WorldCenter(o);
            const float foot = c.y - size.y / 2;
            // The root stands at the column's foot, so local heights below count up from there. It
            // has no collider and is given no layer; the column and the platform get their own.
            GameObject* go = Root(scene, o, "Rainbow", nullptr, {c.x, foot});
            auto* rainbow = go->AddComponent<Rainbow>();
            rainbow->audio = Sound(go, "rainbowRise", false);
            rainbow->haveTrigger = haveTrigger;
            rainbow->width = size.x;
            rainbow->height = height;
            rainbow->speed = speed;
            rainbow->flowSpeed = ctx.GetFloat(o, "flowSpeed", 0.6f);
            rainbow->force = {ctx.GetFloat(o, "forceX", 0), ctx.GetFloat(o, "forceY", 6)};

            GameObject* column = scene.CreateObject("Column", go);
            column->SetLayer(std::max(0, Physics2D::NameToLayer("Trigger")));
            // The box is centred on its object, so half the height puts its lower edge on the
            // foot.
            column->transform().SetLocalPosition({0, height / 2, 0});
            rainbow->rainbow = column;
            rainbow->rainBowCollider = Box2D(column, {size.x, height}, true);
            auto* effector = column->AddComponent<BuoyancyEffector2D>();
            effector->density = density;
            effector->linearDrag = 2;
            rainbow->effector = effector;
            // Built by hand rather than through Art, because the column already exists with its
            // collider and the script needs the renderer. The centred pivot makes the picture
            // cover the same area as the box. Without art, rainbowRenderer is left unassigned.
            if (AtlasLibrary::Get().AtlasCount() > 0)
                if (SpriteRef sprite = AtlasLibrary::Get().FindSprite("props/rainbow_column")) {
                    auto* r = column->AddComponent<SpriteRenderer>();
                    r->sprite = std::move(sprite);
                    r->sortingOrder = kBackOrder;
                    r->drawMode = SpriteDrawMode::Tiled;
                    r->pivot = Vector2{0.5f, 0.5f};
                    r->size = {size.x, height};
                    r->color = Color(1, 1, 1, 0.85f);
                    rainbow->rainbowRenderer = r;
                }
            auto* skeleton = column->AddComponent<SkeletonAnimation>("rainbow");
            rainbow->animation = skeleton;

            GameObject* start = scene.CreateObject("Start", go);
            // Start and End mark the platform's centre, hence the half thickness: with height 1 in
            // a rectangle 5 high they sit at 1.2 and 4.8.
            start->transform().SetLocalPosition({0, height + kPlatformHeight / 2, 0});
            GameObject* end = scene.CreateObject("End", go);
            end->transform().SetLocalPosition({0, size.y - kPlatformHeight / 2, 0});
            rainbow->start = start;
            rainbow->end = end;
            GameObject* platform = Art(scene, go, "TopPlatform", "props/rainbow_platform", kPropOrder, {},
                                       Vector2{size.x + 0.3f, kPlatformHeight});
            platform->SetLayer(std::max(0, Physics2D::NameToLayer("Ground")));
            rainbow->topPlatform = platform;
            rainbow->platformBoxCollider = Box2D(platform, {size.x + 0.3f, kPlatformHeight}, false);
            if (haveTrigger) {
                // A ball entering the column starts the ride. The relay goes on the column, which
                // has the trigger box, while the operation belongs to the script on the root. A
                // column without a platform gets none of these links.
                OnEnter(column, go, "ActiveRainBow");
                // A ball that lands on the platform starts it too: the platform opens under it
                // and the column carries it up.
                Contacts(platform)->collisionEnter2DEvent.AddCall(go, "ActiveRainBow");
                // Solid once the ball has come out of it on top.
                platform->AddComponent<ObjectTrigger>()->triggerExit2DEvent.AddCall(go, "ActivePlatform");
            }
            return go;
        });

    // A platform filling its rectangle (default 2 x 0.5) that shakes when touched, breaks and
    // grows back. breakDelay: s of shaking, default 0.6; respawnDelay: s gone, default 3.
    registry.Register(
        "BrokenPlatform", {{"breakDelay", PropertyKind::Float}, {"respawnDelay", PropertyKind::Float}},
        [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
            const Vector2 size = SizeOr(o, ctx, {2, 0.5f});
            const float breakDelay = ctx.GetFloat(o, "breakDelay", 0.6f);
            const float respawnDelay = ctx.GetFloat(o, "respawnDelay", 3);
            if (!NotNegative(ctx, o, "breakDelay", breakDelay) || !NotNegative(ctx, o, "respawnDelay", respawnDelay))
                return nullptr;
            GameObject* go = Root(scene, o, "BrokenPlatform", nullptr, ctx.map().WorldCenter(o));
            auto* broken = go->AddComponent<BrokenPlatform>();
            broken->breakDelay = breakDelay;
            broken->respawnDelay = respawnDelay;
            // Collider and pieces sit on a child, while script, sounds and effects stay on the
            // root. The platform can thus be switched off as a whole and the root goes on running
            // to bring it back.
            GameObject* platform = scene.CreateObject("Platform", go);
            platform->SetLayer(std::max(0, Physics2D::NameToLayer("Ground")));
            Box2D(platform, size, false);
            broken->platform = platform;
            // The pieces share a parent of their own below the collider's object, so shaking the
            // picture doesn't move the surface the ball stands on.
            GameObject* parts = scene.CreateObject("Sprite", platform);
            broken->sprite = parts;
            // Aims at pieces about 0.6 wide, then divides the width evenly. For 2 units, 3.33
            // rounds to 3 pieces of 0.667, centred at -0.667, 0 and 0.667. A platform under 0.3
            // wide would round to none, so at least one is kept.
            const int pieces = std::max(1, static_cast<int>(std::lround(size.x / 0.6f)));
            const float pieceWidth = size.x / static_cast<float>(pieces);
            for (int i = 0; i < pieces; ++i) {
                const float x = -size.x / 2 + pieceWidth * (static_cast<float>(i) + 0.5f);
                // The extra 0.02 makes neighbours overlap slightly and hides the seams between
                // them.
                Art(scene, parts, ("Piece" + std::to_string(i)).c_str(), "props/platform_break_piece", kPropOrder,
                    {x, 0, 0}, Vector2{pieceWidth + 0.02f, size.y});
            }
            const Color stone(0.72f, 0.66f, 0.62f, 1);
            broken->breakDelayEffect = Particles(scene, go, "Crumbs", Dust(stone, 0, true), kPropOrder + 1, {0, -size.y / 2, 0});
            auto* burst = Particles(scene, go, "Burst", Dust(stone, 0, false), kPropOrder + 1);
            burst->settings.bursts = {{0, 24}};
            burst->settings.startSpeed = {2, 5};
            // Spreads the burst over the platform's whole width in place of the fixed 0.4 that
            // Dust sets.
            burst->settings.shapeRadius = size.x / 2;
            broken->breakEffect = burst;
            broken->respawnEffect = Particles(scene, go, "Sparkle", Dust(Color(1, 0.95f, 0.7f, 0.9f), 0, true), kPropOrder + 1);
            broken->audio = Sound(go, "platformBreaking", false);
            broken->platformBreakingSound = Clip("platformBreaking");
            broken->platformExplodeSound = Clip("platformExplode");
            broken->platformAppearSound = Clip("platformAppear");
            // Contacts arrive at the child that has the collider, but BreakPlatform belongs to the
            // root's script.
            Contacts(platform)->collisionEnter2DEvent.AddCall(go, "BreakPlatform");
            return go;
        });

    // A platform filling its rectangle (default 2 x 0.5) that crumbles a while after a body lands
    // on it and reappears later. stayDuration: s, default 1; hideDuration: s, default 2.
    registry.Register(
        "BrokenPlatform2", {{"stayDuration", PropertyKind::Float}, {"hideDuration", PropertyKind::Float}},
        [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
            const Vector2 size = SizeOr(o, ctx, {2, 0.5f});
            const float stayDuration = ctx.GetFloat(o, "stayDuration", 1);
            const float hideDuration = ctx.GetFloat(o, "hideDuration", 2);
            if (!NotNegative(ctx, o, "stayDuration", stayDuration) || !NotNegative(ctx, o, "hideDuration", hideDuration))
                return nullptr;
            GameObject* go = Root(scene, o, "BrokenPlatform2", "Ground", ctx.map().WorldCenter(o));
            auto* crumbling = go->AddComponent<BrokenPlatform2>();
            crumbling->stayDuration = stayDuration;
            crumbling->hideDuration = hideDuration;
            // Unlike BrokenPlatform, the collider is on the root itself, next to the script. The
            // root therefore takes the Ground layer, and the relay below is added to it.
            crumbling->collider2D = Box2D(go, size, false);
            GameObject* picture = scene.CreateObject("Skeleton", go);
            // The skeleton keeps its own size at 2 x 0.5, the default rectangle. A platform 3 x
            // 0.5 scales it by 1.5 and 1. The scale is on the picture's child, so the collider,
            // already in world units, isn't stretched with it.
            picture->transform().SetLocalScale({size.x / 2.0f, size.y / 0.5f, 1});
            crumbling->skeleton = picture->AddComponent<SkeletonAnimation>("broken_platform");
            picture->AddComponent<SkeletonRenderer>()->sortingOrder = kPropOrder;
            crumbling->audio = Sound(go, "platformBreaking", false);
            crumbling->impactSound = Clip("platformBreaking");
            crumbling->disappearSound = Clip("platformExplode");
            crumbling->appearSound = Clip("platformAppear");
            // The script follows the whole contact, from landing through standing to leaving, so
            // it needs the three events and not just the first.
            ObjectCollision* relay = Contacts(go);
            relay->collisionEnter2DEvent.AddCall(go, "OnImpact");
            relay->collisionStay2DEvent.AddCall(go, "OnStay");
            relay->collisionExit2DEvent.AddCall(go, "OnExit");
            return go;
        });

    // A crate filling its rectangle (default 1 x 1) that the ball shoves. mass: default 1;
    // canPush: default true; metal: default false (the steel crate's look).
    registry.Register(
        "Box", {{"mass", PropertyKind::Float}, {"canPush", PropertyKind::Bool}, {"metal", PropertyKind::Bool}},
        [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
            const Vector2 size = SizeOr(o, ctx, {1, 1});
            const float mass = ctx.GetFloat(o, "mass", 1);
            if (!Positive(ctx, o, "mass", mass)) return nullptr;
            GameObject* go = Root(scene, o, "Box", "Box", ctx.map().WorldCenter(o));
            auto* body = go->AddComponent<Rigidbody2D>();
            body->SetMass(mass);
            // The crate slides upright; a push above or below its centre would otherwise tip it
            // over.
            body->SetFreezeRotation(true);
            Box2D(go, size, false);
            // The metal flag picks the picture and nothing else. A heavier steel crate needs its
            // mass set in the map too.
            Art(scene, go, "Picture", ctx.GetBool(o, "metal", false) ? "props/box_metal" : "props/box_wood", kPropOrder, {},
                size);
            auto* box = go->AddComponent<Box>();
            box->rigidbody2D = body;
            box->canPush = ctx.GetBool(o, "canPush", true);
            box->audio = Sound(go, "boxSlide", true);
            return go;
        });

    // A car whose body fills its rectangle (default 2.2 x 1.1); it stands until the ball
    // touches it, and carries a ball that lands on its roof. mass: default 2.
    registry.Register(
        "Car", {{"mass", PropertyKind::Float}}, [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
            const Vector2 size = SizeOr(o, ctx, kCarBody);
            const float mass = ctx.GetFloat(o, "mass", 2);
            if (!Positive(ctx, o, "mass", mass)) return nullptr;
            GameObject* go = Root(scene, o, "Car", "Box", ctx.map().WorldCenter(o));
            auto* body = go->AddComponent<Rigidbody2D>();
            body->SetMass(mass);
            body->SetFreezeRotation(true);
            auto* box = Box2D(go, size, false);
            box->SetFriction(0.05f);  // it rolls on its wheels
            auto* car = go->AddComponent<Car>();
            car->rigidbody2D = body;
            car->audio = Sound(go, "carHorn", false);
            Art(scene, go, "Body", "props/car_body", kPropOrder, {0, -size.y / 2 + size.y * 0.2f, 0}, size);
            // Places a wheel at 0.3 of the width on either side of the centre: at -0.66 and 0.66
            // for the default car 2.2 wide. They have no collider, so the car's one box is what
            // touches the ground.
            for (float side : {-1.0f, 1.0f}) {
                GameObject* wheel = Art(scene, go, side < 0 ? "WheelBack" : "WheelFront", "props/car_wheel", kPropOrder + 1,
                                        {side * size.x * 0.3f, -size.y / 2 + kCarWheelRadius * 0.6f, 0},
                                        Vector2{kCarWheelRadius * 2, kCarWheelRadius * 2});
                (void)wheel;
            }
            return go;
        });

    // A cannon whose catch area is its rectangle (default 1.4 x 1.4), centred on the barrel's
    // pivot. startAngle: degrees counter-clockwise from pointing right, default 45;
    // attackRange: units the ball flies, default 10. Wire a rotator's event list to its
    // UpdateDirection operation to turn it while it holds the ball.
    registry.Register(
        "Cannon", {{"startAngle", PropertyKind::Float}, {"attackRange", PropertyKind::Float}},
        [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
            const Vector2 size = SizeOr(o, ctx, {1.4f, 1.4f});
            const float range = ctx.GetFloat(o, "attackRange", 10);
            if (!Positive(ctx, o, "attackRange", range)) return nullptr;
            GameObject* go = Root(scene, o, "Cannon", "Trigger", ctx.map().WorldCenter(o));
            Box2D(go, size, true);
            auto* cannon = go->AddComponent<Cannon>();
            cannon->startAngle = ctx.GetFloat(o, "startAngle", 45);
            cannon->attackRange = range;
            // Limits the script to the ball's layer. If no layer has that name the mask is 0 and
            // matches nothing.
            cannon->layerCollider = Mask("Ball");
            // Seat and aim line are children of this object, so turning it turns both. The drawn
            // cannon isn't: it hangs from the root, and its barrel is turned through the bone
            // named below.
            GameObject* barrel = scene.CreateObject("Barrel", go);
            barrel->transform().SetLocalEulerAngles({0, 0, cannon->startAngle});
            cannon->icon = barrel;
            // The skeleton's root is the base's foot; its barrel bone turns about the barrel's pivot.
            GameObject* picture = scene.CreateObject("Skeleton", go);
            picture->transform().SetLocalPosition({0, -kCannonPivotHeight, 0});
            cannon->animation = picture->AddComponent<SkeletonAnimation>("cannon");
            picture->AddComponent<SkeletonRenderer>()->sortingOrder = kPropOrder;
            cannon->barrelBone = "barrel";
            // Must equal the drop given to the picture above, so both use the same constant.
            cannon->pictureDrop = kCannonPivotHeight;
            GameObject* seat = scene.CreateObject("BallContainer", barrel);
            // Local x runs along the barrel, which points right at angle 0, so the ball rests 0.35
            // units out from the pivot at whatever angle the barrel has.
            seat->transform().SetLocalPosition({kCannonSeat, 0, 0});
            cannon->ballContainer = seat;
            // Where the shot will go, in faint dots: the player aims by looking, not by guessing.
            GameObject* aim = scene.CreateObject("Aim", barrel);
            auto* line = aim->AddComponent<LineRenderer>();
            // Points in local space turn with the barrel, so the line needs no update while the
            // cannon is rotated.
            line->useWorldSpace = false;
            line->SetPositionCount(2);
            line->SetPosition(0, {1.4f, 0, 0});
            // The range is counted from the seat, not from the pivot: 10 units of flight end the
            // line at 10.35. The line starts at 1.4, clear of the ball in its seat.
            line->SetPosition(1, {kCannonSeat + range, 0, 0});
            line->startWidth = 0.08f;
            line->endWidth = 0.02f;
            line->startColor = Color(1, 1, 1, 0.45f);
            line->endColor = Color(1, 1, 1, 0);
            line->sortingOrder = kBackOrder;
            cannon->audio = Sound(go, "cannonShot", false);
            cannon->shotSound = Clip("cannonShot");
            // The catch area is a trigger, so the ball passes into it without being stopped. Its
            // exit is reported as well, so the script hears when the ball has left.
            auto* relay = go->AddComponent<ObjectTrigger>();
            relay->triggerEnter2DEvent.AddCall(go, "OnBallTrigger");
            relay->triggerExit2DEvent.AddCall(go, "OnBallExit");
            return go;
        });
}

}  // namespace rb::game
