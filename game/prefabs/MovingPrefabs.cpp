/*
 * Builds the level's moving machinery from map objects: ridden platforms, walkers along a path,
 * rotators, rotation holders and conveyors. A factory that finds a faulty property reports it
 * through the load context and gives back null; otherwise it creates an object carrying the
 * driving component. References to other map objects are left to callbacks handed to
 * ResolveObject, so a property may name an object that is built later. Walkers share one set-up,
 * which has to run before the target is bound, because the binding callback collects the way
 * points that the set-up created.
 */
#include "game/prefabs/MovingPrefabs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <type_traits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Ease.h"
#include "game/level/LoadContext.h"
#include "game/level/TiledMap.h"
#include "game/objects/AutoMoving.h"
#include "game/objects/AutoMovingPivotPlatform.h"
#include "game/objects/AutoRotate.h"
#include "game/objects/FixRotation.h"
#include "game/objects/MovingLoop.h"
#include "game/objects/Platform.h"
#include "game/objects/TargetLoop.h"
#include "game/objects/TriggerMoving.h"
#include "game/objects/TriggerRotate.h"
#include "game/prefabs/PrefabParts.h"
#include "game/prefabs/PrefabRegistry.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {
namespace {

// Drawing orders rise from back to front: path 2, platform 4, gear 5. Keep kGearOrder above
// kPlatformOrder, or the platform's picture covers the gear on its face.
constexpr int kPathOrder = 2;      // the drawn path lies behind the machinery
constexpr int kPlatformOrder = 4;
constexpr int kGearOrder = 5;      // on the platform's face
constexpr float kPathWidth = 0.12f;            // units
const Color kPathColor(0.15f, 0.2f, 0.25f, 0.45f);
constexpr float kRodWidth = 0.14f;             // units
const Color kRodColor = Color::FromRGBA8(84, 110, 122);
constexpr float kDefaultSpeed = 2.0f;          // units/s
constexpr float kGearSize = 0.6f;              // units across, on a moving platform
constexpr float kWheelSize = 0.45f;            // units across, under a conveyor's carrier
const Vector2 kDefaultCarrier{2.0f, 0.5f};     // units

// A solid platform the ball rides: the map rectangle's size, unscaled, centred on `at`.
GameObject* BuildPlatform(Scene& scene, const std::string& name, Vector2 size, GameObject* parent = nullptr) {
    GameObject* go = scene.CreateObject(name, parent);
    // The clamp keeps a negative index, should the name lookup give one, from reaching SetLayer;
    // layer 0 is used instead.
    go->SetLayer(std::max(0, Physics2D::NameToLayer("Ground")));
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    go->AddComponent<Platform>();
    // The picture gets a child object of its own, so fitting the art to `size` need not touch the
    // object that carries the collider and may itself be mounted elsewhere.
    GameObject* picture = scene.CreateObject("Picture", go);
    MapPicture(picture, "props/platform_move", kPlatformOrder, size);
    return go;
}

// Makes a square picture as a child of `parent`, so it travels and turns with it. `at` is in the
// parent's space: {} puts the gear on the parent's origin, {0, -0.25, 0} a quarter unit below it.
GameObject* BuildGear(Scene& scene, GameObject* parent, const char* region, float size, Vector3 at) {
    GameObject* gear = scene.CreateObject("Gear", parent);
    gear->transform().SetLocalPosition(at);
    MapPicture(gear, region, kGearOrder, Vector2{size, size});
    return gear;
}

// The path's corners, with a fault named when there are fewer than two.
std::optional<std::vector<Vector3>> PathPoints(const MapObject& o, LoadContext& ctx) {
    // Only these two shapes bring a list of corners to walk; the rest are refused before WorldPath
    // is asked for one.
    if (o.shape != ObjectShape::Polyline && o.shape != ObjectShape::Polygon) {
        ctx.Fail(o, "", "must be a polyline: its corners are the way points");
        return std::nullopt;
    }
    const std::vector<Vector2> path = ctx.map().WorldPath(o);
    // A single corner gives no stretch to travel. Past this test, callers may rely on the first
    // and last points being separate entries of the list.
    if (path.size() < 2) {
        ctx.Fail(o, "", "has " + std::to_string(path.size()) + " way point(s); a path needs at least two");
        return std::nullopt;
    }
    std::vector<Vector3> points;
    for (Vector2 p : path) points.push_back({p.x, p.y, 0});
    return points;
}

// Reads a number that has to be above zero and reports a fault otherwise. The test is written as
// `value > 0` with failure as the default, so NaN is refused too, since NaN > 0 is false. A
// caller's fallback must itself be positive.
std::optional<float> Positive(const MapObject& o, LoadContext& ctx, const char* property, float fallback) {
    const float value = ctx.GetFloat(o, property, fallback);
    if (value > 0) return value;
    ctx.Fail(o, property, "must be above 0 (it is " + std::to_string(value) + ")");
    return std::nullopt;
}

// The counterpart of Positive for values where 0 has a meaning, such as no delay. NaN fails this
// comparison as well and ends in nullopt.
std::optional<float> NotNegative(const MapObject& o, LoadContext& ctx, const char* property, float fallback) {
    const float value = ctx.GetFloat(o, property, fallback);
    if (value >= 0) return value;
    ctx.Fail(o, property, "is below 0");
    return std::nullopt;
}

// Turns an ease name into its value, with Linear as the default. Custom is refused even if
// ParseEase knows the name, because the property holds a name and nothing that could describe a
// curve.
std::optional<Ease> EaseOf(const MapObject& o, LoadContext& ctx, const char* property) {
    const std::string name = ctx.GetString(o, property, "Linear");
    const std::optional<Ease> ease = ParseEase(name);
    if (!ease || *ease == Ease::Custom) {
        ctx.Fail(o, property, "names ease '" + name + "'; use Linear, InOutSine, OutQuad and the like");
        return std::nullopt;
    }
    return ease;
}

// The way-point fields every walker shares; false after a fault.
bool SetUpWalker(Scene& scene, GameObject* go, BaseMoving& walker, const MapObject& o, LoadContext& ctx) {
    // All the checks come before the first write to `walker`, so a false result means its fields
    // are still as they were constructed.
    const auto points = PathPoints(o, ctx);
    if (!points) return false;
    const auto speed = Positive(o, ctx, "speed", kDefaultSpeed);
    if (!speed) return false;
    // The way back falls back on the speed just read: speed 3 alone gives 3 both ways, while speed
    // 3 with reserveSpeed 1 gives 3 and 1.
    const auto back = Positive(o, ctx, "reserveSpeed", *speed);
    // Each read runs only if the one before it succeeded, so a single fault is reported for the
    // object. A filled reserveCurve therefore proves that back, delay and curve are filled too,
    // which is what makes the dereferences below valid.
    const auto delay = back ? NotNegative(o, ctx, "stepStartDelay", 0) : std::nullopt;
    const auto curve = delay ? EaseOf(o, ctx, "curve") : std::nullopt;
    const auto reserveCurve = curve ? EaseOf(o, ctx, "reserveCurve") : std::nullopt;
    if (!reserveCurve) return false;
    walker.speed = *speed;
    walker.reserveSpeed = *back;
    walker.stepStartDelay = *delay;
    walker.curve = *curve;
    walker.reserveCurve = *reserveCurve;
    walker.startAtFirstPoint = ctx.GetBool(o, "startAtFirstPoint", true);
    // The way points become children named Point0, Point1 and so on, in path order, and the walker
    // is handed their parent instead of a list. The corners are world coordinates, not offsets
    // from `go`, hence SetPosition and not SetLocalPosition.
    GameObject* marks = scene.CreateObject("Points", go);
    for (size_t i = 0; i < points->size(); ++i)
        scene.CreateObject("Point" + std::to_string(i), marks)->transform().SetPosition((*points)[i]);
    walker.pointParent = marks;
    // The line gets its look here but no corners; the walker receives it through walker.line. With
    // showPath false no renderer is made and walker.line is left alone, so a walker without a line
    // is a normal case.
    if (ctx.GetBool(o, "showPath", true)) {
        auto* line = go->AddComponent<LineRenderer>();
        line->SetWidth(kPathWidth);
        line->SetColor(kPathColor);
        line->sortingOrder = kPathOrder;
        walker.line = line;
    }
    return true;
}

// The object a walker or rotator drives, once every object exists; `then` finishes the set-up.
template <class T>
void BindTarget(const MapObject& o, LoadContext& ctx, T* component, std::function<void(T&, GameObject&)> then = {}) {
    // The component may be gone by the time the reference is resolved, so the callback holds it
    // weakly and does nothing if it has vanished. Callers that pass a lambda must name T
    // themselves, as it cannot be deduced from a lambda offered for a std::function.
    WeakRef<T> ref(component);
    ctx.ResolveObject(o, "target", [ref, then = std::move(then)](GameObject* target) {
        T* c = ref.Get();
        if (!c || !target) return;
        // Stored before `then` runs, so the finishing step can already count on the component
        // having its target.
        c->target = target;
        if (then) then(*c, *target);
    });
}

// "0:1, 90:2.5": angle in degrees, then the stay before turning there in seconds.
std::optional<std::vector<RotatePoint>> ParseRotatePoints(const std::string& text) {
    // Takes one entry per round and gives up on the whole text at the first bad one, so a caller
    // never sees a partial list. "0:1, 90:2.5" yields {0, 1} and {90, 2.5}; an empty text yields
    // nullopt, not an empty list.
    std::vector<RotatePoint> out;
    size_t start = 0;
    // The test is `<=` so that a round still runs with `start` at the very end. After the comma of
    // "0:1," start is 4, equal to the size; the entry is then empty and the text is refused, where
    // `<` would let the stray comma pass.
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        std::string entry = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // An entry of blanks alone is emptied here, and the next erase then starts at npos + 1,
        // which wraps to 0 and is harmless. Only the entry's ends are trimmed: "0: 1" is still
        // refused, because from_chars skips no leading white space.
        entry.erase(0, entry.find_first_not_of(" \t"));
        entry.erase(entry.find_last_not_of(" \t") + 1);
        const size_t colon = entry.find(':');
        if (entry.empty() || colon == std::string::npos) return std::nullopt;
        RotatePoint point;
        const char* b = entry.data();
        auto [p1, e1] = std::from_chars(b, b + colon, point.degree);
        auto [p2, e2] = std::from_chars(b + colon + 1, b + entry.size(), point.stayDuration);
        // Both numbers must use up their whole part: in "90x:2" the first stops at the x, short of
        // the colon, and the entry is refused. The finiteness tests are needed because from_chars
        // also reads "inf" and "nan" into floating-point values. Degrees may be negative; a stay
        // may be 0 but not less.
        if (e1 != std::errc() || p1 != b + colon || e2 != std::errc() || p2 != b + entry.size() ||
            !std::isfinite(point.degree) || !(point.stayDuration >= 0) || !std::isfinite(point.stayDuration))
            return std::nullopt;
        out.push_back(point);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// Puts the properties shared by the walkers ahead of the caller's own in `more`. The shared part
// matches what SetUpWalker, BindTarget and the stopSound lookup read, so a property newly read
// there belongs in this list too. Of these, target is the one marked as required.
std::vector<PropertySpec> WalkerProperties(std::vector<PropertySpec> more) {
    std::vector<PropertySpec> specs = {{"target", PropertyKind::Object, true},
                                       {"speed", PropertyKind::Float},
                                       {"reserveSpeed", PropertyKind::Float},
                                       {"curve", PropertyKind::String},
                                       {"reserveCurve", PropertyKind::String},
                                       {"stepStartDelay", PropertyKind::Float},
                                       {"startAtFirstPoint", PropertyKind::Bool},
                                       {"showPath", PropertyKind::Bool},
                                       {"stopSound", PropertyKind::String}};
    specs.insert(specs.end(), more.begin(), more.end());
    return specs;
}

// Builds either automatic walker, with T choosing the component. Clips are looked up before the
// object is placed, so a faulty clip ends the build with nothing created. After that come the
// shared set-up, the flags, the sounds and the events, and the target is bound last. `withGear`
// has an effect only for the pivot platform.
template <class T>
GameObject* BuildAutoMoving(Scene& scene, const MapObject& o, LoadContext& ctx, bool withGear) {
    bool ok = true;
    AudioClipRef moving = MapClip(o, ctx, "movingSound", ok);
    // MapClip reports a fault by way of `ok`. The second lookup is skipped once the first has
    // failed, which keeps it to one message.
    AudioClipRef stop = ok ? MapClip(o, ctx, "stopSound", ok) : AudioClipRef{};
    if (!ok) return nullptr;
    GameObject* go = PlaceObject(scene, o, ctx, "AutoMoving", "Default", false);
    auto* walker = go->AddComponent<T>();
    if (!SetUpWalker(scene, go, *walker, o, ctx)) return nullptr;
    walker->onBallEnterMove = ctx.GetBool(o, "onBallEnterMove", false);
    // Waiting for the ball clears the start at once, as the editor does when it is chosen.
    walker->autoMove = walker->onBallEnterMove ? false : ctx.GetBool(o, "autoMove", true);
    walker->openEnded = ctx.GetBool(o, "openEnded", false);
    walker->movingSound = moving;
    walker->stopSound = stop;
    // One clip is enough to need a player; a silent walker gets none, and its simpleAudio keeps
    // its initial value.
    if (moving || stop) walker->simpleAudio = MapSoundPlayer(scene, go);
    ctx.BindEvent(o, "onMoveNextComplete", walker->onMoveNextComplete);
    ctx.BindEvent(o, "onStartMoving", walker->onStartMoving);
    ctx.BindEvent(o, "onMovingEvent", walker->onMovingEvent);
    ctx.BindEvent(o, "onMoveBackComplete", walker->onMoveBackComplete);
    // Runs once the target is known. The pictures are searched before the gear is added, so the
    // gear built here cannot be picked as the one to watch for. The scene is captured by reference
    // and has to outlive the resolving step.
    BindTarget<T>(o, ctx, walker, [&scene, withGear](T& w, GameObject& target) {
        // Seen first when the driven object is: its picture starts a walk that waits for sight.
        if (auto pictures = target.GetComponentsInChildren<SpriteRenderer>(); !pictures.empty())
            w.detectCamera = pictures.front()->gameObject();
        // The branch is chosen at compile time, so pivotGear is touched only in the instantiation
        // for the pivot platform. The void casts in the other branch keep the unused captures from
        // raising warnings.
        if constexpr (std::is_same_v<T, AutoMovingPivotPlatform>) {
            if (withGear) w.pivotGear = BuildGear(scene, &target, "props/gear", kGearSize, {});
        } else {
            (void)withGear;
            (void)scene;
        }
        // The Points children exist by now, as SetUpWalker ran before the binding. If the target
        // cannot be resolved this is not reached, and the walker is left without collected points.
        w.CollectPoints();
    });
    return go;
}

}  // namespace

// Registers a factory for each class of moving map object, together with the properties it reads;
// a property added to a factory has to be added to its list as well. The factories capture nothing
// and work from their arguments alone, so they can be called long after this function has
// returned.
void RegisterMovingPrefabs(PrefabRegistry& registry) {
    // A rectangle (turned as the map turns it) that carries the ball. fixedRotation: hold the
    // world angle fixedAngle (degrees) whatever turns it, default false; mount: an object it is
    // fixed to and moves and turns with (a seat on a turning arm), default none.
    registry.Register("Platform",
                      {{"fixedRotation", PropertyKind::Bool}, {"fixedAngle", PropertyKind::Float}, {"mount", PropertyKind::Object}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          const Vector2 size = ctx.map().WorldSize(o);
                          // The size goes straight into the collider and the picture, so a shape
                          // lacking width or height is turned away before anything is created.
                          if (size.x <= 0 || size.y <= 0) {
                              ctx.Fail(o, "", "must be a rectangle with a size: it is the platform's");
                              return nullptr;
                          }
                          GameObject* go = BuildPlatform(scene, o.name.empty() ? "Platform" : o.name, size);
                          go->transform().SetPosition(ctx.map().WorldCenter(o));
                          go->transform().SetEulerAngles({0, 0, TiledMap::WorldRotation(o)});
                          auto* platform = go->GetComponent<Platform>();
                          platform->fixedRotation = ctx.GetBool(o, "fixedRotation", false);
                          platform->fixedLocalEulerAngles = {0, 0, ctx.GetFloat(o, "fixedAngle", 0)};
                          // Mounting waits until the mount exists, and the platform may have been
                          // destroyed in the meantime, so it is held weakly.
                          WeakRef<GameObject> self(go);
                          ctx.ResolveObject(o, "mount", [self, &o, &ctx](GameObject* mount) {
                              GameObject* seat = self.Get();
                              if (!mount || !seat) return;
                              // Climbs from the mount to the root and refuses if the platform
                              // turns up on the way, since parenting would then close a ring. Say
                              // A is already mounted on B and B now names A as its mount: the
                              // climb visits A, then B, which is the seat itself.
                              for (GameObject* up = mount; up; up = up->parent())
                                  if (up == seat) {
                                      ctx.Fail(o, "mount", "refers to the platform itself or an object mounted on it");
                                      return;
                                  }
                              // Has to come before the rod is laid: the seat's local position,
                              // read below as the rod's far end, is relative to the mount only
                              // after this call.
                              seat->SetParent(mount, true);
                              // A rod from the mount to the seat shows what carries it.
                              GameObject* rod = seat->scene()->CreateObject("Rod", mount);
                              auto* line = rod->AddComponent<LineRenderer>();
                              line->useWorldSpace = false;
                              // Both ends are in the mount's space, so the rod swings along with
                              // it. For a seat 3 units to the right of an unturned, unscaled mount
                              // they are (0, 0, 0) and (3, 0, 0). They are written once; shifting
                              // the seat within the mount later does not move the rod's end.
                              line->positions = {{0, 0, 0}, seat->transform().LocalPosition()};
                              line->SetWidth(kRodWidth);
                              line->SetColor(kRodColor);
                              line->sortingOrder = kPathOrder;
                          });
                          return go;
                      });

    // A polyline: the way points. target: the object that walks (required); speed, reserveSpeed:
    // units/s, default 2 and speed; curve, reserveCurve: eases, default Linear; stepStartDelay:
    // s, default 0; startAtFirstPoint: default true; showPath: draw the path, default true;
    // autoMove (default true), onBallEnterMove, openEnded (default false); movingSound,
    // stopSound: clips; onMoveNextComplete, onStartMoving, onMovingEvent, onMoveBackComplete.
    const std::vector<PropertySpec> autoExtras = {{"autoMove", PropertyKind::Bool},
                                                  {"onBallEnterMove", PropertyKind::Bool},
                                                  {"openEnded", PropertyKind::Bool},
                                                  {"movingSound", PropertyKind::String},
                                                  {"onMoveNextComplete", PropertyKind::EventList},
                                                  {"onStartMoving", PropertyKind::EventList},
                                                  {"onMovingEvent", PropertyKind::EventList},
                                                  {"onMoveBackComplete", PropertyKind::EventList}};
    registry.Register("AutoMoving", WalkerProperties(autoExtras), [](Scene& scene, const MapObject& o, LoadContext& ctx) {
        return BuildAutoMoving<AutoMoving>(scene, o, ctx, false);
    });
    // As AutoMoving, with a gear on the target's face that turns as it goes (gear: default true).
    std::vector<PropertySpec> pivotExtras = autoExtras;
    // Added to a copy, so the list registered for AutoMoving stays without `gear`.
    pivotExtras.push_back({"gear", PropertyKind::Bool});
    registry.Register("AutoMovingPivotPlatform", WalkerProperties(pivotExtras),
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) {
                          // `gear` is read now and passed on as a plain bool; the gear itself can
                          // be made only in the binding callback, when there is a target to hang
                          // it on.
                          return BuildAutoMoving<AutoMovingPivotPlatform>(scene, o, ctx, ctx.GetBool(o, "gear", true));
                      });

    // A polyline: the way points, walked to the end by Active() and back by DeActive(). The
    // walker fields as AutoMoving's; useCinematic: show the first command in the level's camera
    // cut-scene, default false; gear: a turning gear on the target's face, default true.
    registry.Register("TriggerMoving",
                      WalkerProperties({{"useCinematic", PropertyKind::Bool}, {"gear", PropertyKind::Bool}}),
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          // Follows the same order as BuildAutoMoving: clip first, then the
                          // object, the shared set-up and the binding. Here `ok` can turn false
                          // through stopSound alone.
                          bool ok = true;
                          AudioClipRef stop = MapClip(o, ctx, "stopSound", ok);
                          if (!ok) return nullptr;
                          GameObject* go = PlaceObject(scene, o, ctx, "TriggerMoving", "Default", false);
                          auto* walker = go->AddComponent<TriggerMoving>();
                          if (!SetUpWalker(scene, go, *walker, o, ctx)) return nullptr;
                          walker->useCinematic = ctx.GetBool(o, "useCinematic", false);
                          walker->stopSound = stop;
                          // Made whether or not a stop sound is given, unlike in BuildAutoMoving,
                          // where a walker without clips has no player.
                          walker->simpleAudio = MapSoundPlayer(scene, go);
                          const bool gear = ctx.GetBool(o, "gear", true);
                          // The gear is parented to the target and not to `go`, which only holds
                          // the walker and its points, so it rides along with the driven object.
                          BindTarget<TriggerMoving>(o, ctx, walker, [&scene, gear](TriggerMoving& w, GameObject& target) {
                              if (gear) w.pivotGear = BuildGear(scene, &target, "props/gear", kGearSize, {});
                              w.CollectPoints();
                          });
                          return go;
                      });

    // Anywhere: turns target (required) between rotatePoints, "degrees:stay s, ..." (at least
    // two); rotateSpeed: radians/s, default 1; openEnded: back and forth, default true;
    // onMoving, onStable: event lists.
    registry.Register("AutoRotate",
                      {{"target", PropertyKind::Object, true},
                       {"rotatePoints", PropertyKind::String, true},
                       {"rotateSpeed", PropertyKind::Float},
                       {"openEnded", PropertyKind::Bool},
                       {"onMoving", PropertyKind::EventList},
                       {"onStable", PropertyKind::EventList}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          const auto points = ParseRotatePoints(ctx.GetString(o, "rotatePoints"));
                          // Unreadable text and a list that is too short share one message. "0:1"
                          // reads well but names a single stop, which leaves nothing to turn
                          // towards.
                          if (!points || points->size() < 2) {
                              ctx.Fail(o, "rotatePoints", "needs two or more 'degrees:stay' entries, like \"0:1, 90:2\"");
                              return nullptr;
                          }
                          // The speed is in radians while the stops are in degrees, so the default
                          // of 1 is about 57 degrees a second.
                          const auto speed = Positive(o, ctx, "rotateSpeed", 1.0f);
                          if (!speed) return nullptr;
                          GameObject* go = PlaceObject(scene, o, ctx, "AutoRotate", "Default", false);
                          auto* rotator = go->AddComponent<AutoRotate>();
                          rotator->rotatePoints = *points;
                          rotator->rotateSpeed = *speed;
                          rotator->openEnded = ctx.GetBool(o, "openEnded", true);
                          ctx.BindEvent(o, "onMoving", rotator->onMoving);
                          ctx.BindEvent(o, "onStable", rotator->onStable);
                          // No finishing step is passed: unlike a walker, the rotator has no
                          // points to collect, so storing the target completes it.
                          BindTarget<AutoRotate>(o, ctx, rotator);
                          return go;
                      });

    // Anywhere: turns target (required) to `end` on SwitchOn and back to `start` on SwitchOff
    // (degrees about z, default 0 and 90); speed: degrees/s, default 90; IsOn: starts at `end`,
    // default false; movingSound: a clip played while it turns.
    registry.Register("TriggerRotate",
                      {{"target", PropertyKind::Object, true},
                       {"start", PropertyKind::Float},
                       {"end", PropertyKind::Float},
                       {"speed", PropertyKind::Float},
                       {"IsOn", PropertyKind::Bool},
                       {"movingSound", PropertyKind::String}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          bool ok = true;
                          AudioClipRef moving = MapClip(o, ctx, "movingSound", ok);
                          // An empty speed stands for either fault, a bad clip or a speed that is
                          // not positive, so the one test below covers both.
                          const auto speed = ok ? Positive(o, ctx, "speed", 90.0f) : std::nullopt;
                          if (!speed) return nullptr;
                          GameObject* go = PlaceObject(scene, o, ctx, "TriggerRotate", "Default", false);
                          auto* rotator = go->AddComponent<TriggerRotate>();
                          // Neither angle is checked for range: negative values and those beyond
                          // 360 go into z as the map gives them.
                          rotator->start = {0, 0, ctx.GetFloat(o, "start", 0)};
                          rotator->end = {0, 0, ctx.GetFloat(o, "end", 90)};
                          rotator->speed = *speed;
                          rotator->IsOn = ctx.GetBool(o, "IsOn", false);
                          rotator->movingSound = moving;
                          if (moving) rotator->simpleAudio = MapSoundPlayer(scene, go);
                          BindTarget<TriggerRotate>(o, ctx, rotator);
                          return go;
                      });

    // Holds target (required) at the world angle `angle` (degrees, default 0).
    registry.Register("FixRotation", {{"target", PropertyKind::Object, true}, {"angle", PropertyKind::Float}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) {
                          GameObject* go = PlaceObject(scene, o, ctx, "FixRotation", "Default", false);
                          // Read up front so that the callback carries just a number and keeps no
                          // reference to the map object or the load context.
                          const float angle = ctx.GetFloat(o, "angle", 0);
                          // The component is added to the target itself, so the holding does not
                          // depend on `go`, which is given no component in this factory.
                          ctx.ResolveObject(o, "target", [angle](GameObject* target) {
                              if (target) target->AddComponent<FixRotation>()->fixedLocalEulerAngles = {0, 0, angle};
                          });
                          return go;
                      });

    // A polyline: a conveyor whose carriers run from its first corner to its last and jump back.
    // speed: units/s, default 2; totalTarget: carriers, evenly spaced, default 3;
    // carrierWidth, carrierHeight: units, default 2 and 0.5; showPath: default true.
    registry.Register("MovingLoop",
                      {{"speed", PropertyKind::Float},
                       {"totalTarget", PropertyKind::Int},
                       {"carrierWidth", PropertyKind::Float},
                       {"carrierHeight", PropertyKind::Float},
                       {"showPath", PropertyKind::Bool}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          // Another chain in which each read needs the one before: a filled height
                          // means that points, speed and width are filled too, so testing height
                          // alone is enough.
                          const auto points = PathPoints(o, ctx);
                          const auto speed = points ? Positive(o, ctx, "speed", kDefaultSpeed) : std::nullopt;
                          const auto width = speed ? Positive(o, ctx, "carrierWidth", kDefaultCarrier.x) : std::nullopt;
                          const auto height = width ? Positive(o, ctx, "carrierHeight", kDefaultCarrier.y) : std::nullopt;
                          if (!height) return nullptr;
                          const int total = ctx.GetInt(o, "totalTarget", 3);
                          // The upper bound limits how much one map object can create. A call of
                          // the builder below makes four objects (carrier, platform, picture,
                          // wheel), so 64 carriers come to 256.
                          if (total < 1 || total > 64) {
                              ctx.Fail(o, "totalTarget", "must lie in 1..64");
                              return nullptr;
                          }
                          GameObject* go = PlaceObject(scene, o, ctx, "MovingLoop", "Default", false);
                          auto* loop = go->AddComponent<MovingLoop>();
                          loop->pointList = *points;
                          loop->speed = *speed;
                          loop->totalTarget = total;
                          // This and the fields above are set before LayOut, which is handed only
                          // the builder; the path, the count and the parent can reach it only
                          // through the component.
                          loop->targetParent = scene.CreateObject("Carriers", go);
                          const Vector2 size{*width, *height};
                          loop->LayOut([&scene, size](GameObject& parent) {
                              GameObject* carrier = scene.CreateObject("Carrier", &parent);
                              auto* target = carrier->AddComponent<TargetLoop>();
                              target->platform = BuildPlatform(scene, "Platform", size, carrier)->GetComponent<Platform>();
                              // Centred on the carrier's lower edge: at the default height of 0.5
                              // the offset is -0.25, so a wheel 0.45 across reaches from -0.475 to
                              // -0.025.
                              target->gear = BuildGear(scene, carrier, "props/conveyor_wheel", kWheelSize, {0, -size.y / 2, 0});
                              return carrier;
                          });
                          if (ctx.GetBool(o, "showPath", true)) {
                              auto* line = go->AddComponent<LineRenderer>();
                              line->SetWidth(kPathWidth);
                              line->SetColor(kPathColor);
                              line->sortingOrder = kPathOrder;
                              // The loop is not given the line, as the walkers are, so the corners
                              // are written here directly.
                              line->positions = *points;
                          }
                          return go;
                      });
}

}  // namespace rb::game
