#include "game/prefabs/PickupPrefabs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/LoadContext.h"
#include "game/level/TiledMap.h"
#include "game/objects/Cage.h"
#include "game/objects/HeartItem.h"
#include "game/objects/HpItem.h"
#include "game/objects/MagnetItem.h"
#include "game/objects/SquareCoin.h"
#include "game/objects/TrySkinItem.h"
#include "game/objects/XCoinItem.h"
#include "game/prefabs/PrefabParts.h"
#include "game/prefabs/PrefabRegistry.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {
namespace {

constexpr int kPropOrder = 4;   // drawn behind the ball
constexpr int kPickupOrder = 6;
constexpr float kPickupRadius = 0.35f;     // world units: a ring coin's area, as a coin's
constexpr float kItemRadius = 0.5f;        // world units: a power-up is a little bigger than a coin
constexpr float kHaloSize = 1.6f;          // world units across
constexpr Vector3 kAdMarkerAt{0.42f, 0.42f, 0};  // from the item's centre
constexpr float kAdMarkerScale = 0.6f;
constexpr float kLentBallScale = 0.8f;     // the try-skin ball, smaller than the player's
constexpr float kSquareCoinSpeed = 2.0f;   // units/s
constexpr float kMinRingSide = 0.1f;       // world units; a ring smaller than this has no path
constexpr int kMaxRingCoins = 64;
const Color kHeartSparks{1.0f, 0.45f, 0.5f, 1.0f};
const Color kHpSparks{0.45f, 1.0f, 0.55f, 1.0f};
const Color kMagnetSparks{1.0f, 0.5f, 0.45f, 1.0f};
const Color kGoldSparks{1.0f, 0.85f, 0.3f, 1.0f};
const Color kSkinSparks{0.55f, 0.8f, 1.0f, 1.0f};

struct ItemLook {
    const char* skeleton;  // null: a plain picture
    const char* picture;   // region of the plain picture
    Color sparks;
};

SkeletonAnimation* AddSkeleton(GameObject* go, const char* skeleton, const std::string& skin, int order) {
    auto* anim = go->AddComponent<SkeletonAnimation>(skeleton, skin);
    go->AddComponent<SkeletonRenderer>()->sortingOrder = order;
    return anim;
}

// A trigger's radius from the map: above 0 and finite, else the load stops.
std::optional<float> ReadRadius(const MapObject& o, LoadContext& ctx, float fallback) {
    const float radius = ctx.GetFloat(o, "radius", fallback);
    if (!(radius > 0) || !std::isfinite(radius)) {
        ctx.Fail(o, "radius", "must be above 0");
        return std::nullopt;
    }
    return radius;
}

// The shape every power-up shares: the area and relay on the root, a halo (the body), the
// floating icon with its ad marker, the sparks and the item's own sound.
template <class Item>
Item* BuildItem(Scene& scene, GameObject* go, float radius, const ItemLook& look) {
    auto* item = go->AddComponent<Item>();
    item->collider = RoundTrigger(go, radius);
    item->mask = BallLayerMask();
    GameObject* halo = scene.CreateObject("Container", go);
    MapPicture(halo, "pickups/halo", kPickupOrder - 1, Vector2{kHaloSize, kHaloSize});
    item->container = halo;
    GameObject* icon = scene.CreateObject("Icon", go);
    item->icon = icon;
    if (look.skeleton) {
        item->skeleton = AddSkeleton(icon, look.skeleton, {}, kPickupOrder);
        item->idleAnim = "idle";
        item->triggerAnim = "trigger";
    } else if (look.picture) {
        MapPicture(icon, look.picture, kPickupOrder);
    }
    GameObject* marker = scene.CreateObject("AdsIcon", icon);
    marker->transform().SetLocalPosition(kAdMarkerAt);
    marker->transform().SetLocalScale({kAdMarkerScale, kAdMarkerScale, 1});
    MapPicture(marker, "pickups/ad_marker", kPickupOrder + 1);
    marker->SetActive(false);
    item->adsIcon = marker;
    item->effect = SparkBurst(scene, go, "Effect", look.sparks, kPickupOrder + 1);
    item->audio = MapSoundPlayer(scene, go);
    item->stay = AudioSystem::Instance().clips().Find("itemStay");
    item->move = AudioSystem::Instance().clips().Find("itemMove");
    Relay(go, "TriggerEnter");
    return item;
}

// The ring's places: the polygon's corners, or the rectangle's, or `count` places spread
// evenly along either outline (from its first corner, in the map's order).
std::vector<Vector2> RingPlaces(const MapObject& o, LoadContext& ctx, int count) {
    std::vector<Vector2> corners;
    const Vector2 centre = ctx.map().WorldCenter(o);
    if (o.shape == ObjectShape::Polygon) {
        for (Vector2 p : ctx.map().WorldPath(o)) corners.push_back(p - centre);
    } else {
        const Vector2 half = ctx.map().WorldSize(o) * 0.5f;
        corners = {{-half.x, half.y}, {half.x, half.y}, {half.x, -half.y}, {-half.x, -half.y}};
    }
    if (count <= 0) return corners;
    float perimeter = 0;
    for (size_t i = 0; i < corners.size(); ++i) perimeter += (corners[(i + 1) % corners.size()] - corners[i]).Magnitude();
    std::vector<Vector2> places;
    const float spacing = perimeter / static_cast<float>(count);
    for (int k = 0; k < count; ++k) {
        float left = spacing * static_cast<float>(k);  // still to walk from the first corner
        for (size_t edge = 0; edge < corners.size(); ++edge) {
            const Vector2 a = corners[edge], b = corners[(edge + 1) % corners.size()];
            const float length = (b - a).Magnitude();
            if (left <= length || edge + 1 == corners.size()) {
                places.push_back(length > 0 ? a + (b - a) * (std::min(left, length) / length) : a);
                break;
            }
            left -= length;
        }
    }
    return places;
}

bool RingHasSize(const std::vector<Vector2>& places) {
    float minX = places[0].x, maxX = places[0].x, minY = places[0].y, maxY = places[0].y;
    for (Vector2 p : places) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    return std::max(maxX - minX, maxY - minY) >= kMinRingSide;
}

}  // namespace

void RegisterPickupPrefabs(PrefabRegistry& registry) {
    // Every power-up: radius (world units, default 0.5). The ad ones show a play badge and cost
    // a rewarded video; without it they are free.

    // watchAd: default false; adLives: lives a watched video gives, 1..5, default 3.
    registry.Register("HeartItem", {{"radius", PropertyKind::Float}, {"watchAd", PropertyKind::Bool}, {"adLives", PropertyKind::Int}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          const int adLives = ctx.GetInt(o, "adLives", 3);
                          if (adLives < 1 || adLives > HeartItem::kMaxAdLives) {
                              ctx.Fail(o, "adLives", "must be 1 to " + std::to_string(HeartItem::kMaxAdLives));
                              return nullptr;
                          }
                          const auto radius = ReadRadius(o, ctx, kItemRadius);
                          if (!radius) return nullptr;
                          GameObject* go = PlaceObject(scene, o, ctx, "HeartItem", "Pickup");
                          auto* item = BuildItem<HeartItem>(scene, go, *radius, {"heart_item", nullptr, kHeartSparks});
                          item->watchAd = ctx.GetBool(o, "watchAd", false);
                          item->adLives = adLives;
                          return go;
                      });
    // watchAd: default false.
    registry.Register("HpItem", {{"radius", PropertyKind::Float}, {"watchAd", PropertyKind::Bool}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          const auto radius = ReadRadius(o, ctx, kItemRadius);
                          if (!radius) return nullptr;
                          GameObject* go = PlaceObject(scene, o, ctx, "HpItem", "Pickup");
                          auto* item = BuildItem<HpItem>(scene, go, *radius, {"hp_item", nullptr, kHpSparks});
                          item->watchAd = ctx.GetBool(o, "watchAd", false);
                          item->stay = item->move = nullptr;  // a hit point floats silently
                          return go;
                      });
    // watchAd: default false.
    registry.Register("MagnetItem", {{"radius", PropertyKind::Float}, {"watchAd", PropertyKind::Bool}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          const auto radius = ReadRadius(o, ctx, kItemRadius);
                          if (!radius) return nullptr;
                          GameObject* go = PlaceObject(scene, o, ctx, "MagnetItem", "Pickup");
                          auto* item = BuildItem<MagnetItem>(scene, go, *radius, {"magnet_item", nullptr, kMagnetSparks});
                          item->watchAd = ctx.GetBool(o, "watchAd", false);
                          return go;
                      });
    // isAd: default false.
    registry.Register("XCoinItem", {{"radius", PropertyKind::Float}, {"isAd", PropertyKind::Bool}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          const auto radius = ReadRadius(o, ctx, kItemRadius);
                          if (!radius) return nullptr;
                          GameObject* go = PlaceObject(scene, o, ctx, "XCoinItem", "Pickup");
                          auto* item = BuildItem<XCoinItem>(scene, go, *radius, {nullptr, "pickups/x_coin", kGoldSparks});
                          item->isAd = ctx.GetBool(o, "isAd", false);
                          return go;
                      });
    // isAd: default false. The item shows the ball in the skin it lends.
    registry.Register("TrySkinItem", {{"radius", PropertyKind::Float}, {"isAd", PropertyKind::Bool}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          const auto radius = ReadRadius(o, ctx, kItemRadius);
                          if (!radius) return nullptr;
                          GameObject* go = PlaceObject(scene, o, ctx, "TrySkinItem", "Pickup");
                          auto* item = BuildItem<TrySkinItem>(scene, go, *radius, {nullptr, nullptr, kSkinSparks});
                          GameObject* ball = scene.CreateObject("Skin", item->icon.Get());
                          ball->transform().SetLocalScale({kLentBallScale, kLentBallScale, 1});
                          item->skin = AddSkeleton(ball, "ball", {}, kPickupOrder);
                          item->isAd = ctx.GetBool(o, "isAd", false);
                          return go;
                      });
    // A ring of coins running round the object's outline: a polygon (its corners) or a
    // rectangle (its four corners). coins: that many coins spread evenly along the outline
    // instead, 1..64, default 0 (one per corner); speed: units/s, default 2; radius: each coin's,
    // world units, default 0.35.
    registry.Register("SquareCoin", {{"coins", PropertyKind::Int}, {"speed", PropertyKind::Float}, {"radius", PropertyKind::Float}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          if (o.shape != ObjectShape::Rectangle && o.shape != ObjectShape::Polygon) {
                              ctx.Fail(o, "", "needs a closed outline: draw a rectangle or a polygon");
                              return nullptr;
                          }
                          const int count = ctx.GetInt(o, "coins", 0);
                          if (count < 0 || count > kMaxRingCoins) {
                              ctx.Fail(o, "coins", "must be 0 (one per corner) to " + std::to_string(kMaxRingCoins));
                              return nullptr;
                          }
                          const float speed = ctx.GetFloat(o, "speed", kSquareCoinSpeed);
                          if (!(speed > 0)) {
                              ctx.Fail(o, "speed", "must be above 0");
                              return nullptr;
                          }
                          const std::vector<Vector2> places = RingPlaces(o, ctx, count);
                          if (places.empty()) {
                              ctx.Fail(o, "coins", "gives the ring no coins");
                              return nullptr;
                          }
                          // Coins on one spot would move as one and read as a single coin.
                          if (!RingHasSize(places)) {
                              ctx.Fail(o, "", "has no size: its coins would sit on one spot");
                              return nullptr;
                          }
                          GameObject* go = PlaceObject(scene, o, ctx, "SquareCoin", "Pickup");
                          const auto radius = ReadRadius(o, ctx, kPickupRadius);
                          if (!radius) return nullptr;
                          for (size_t i = 0; i < places.size(); ++i) {
                              GameObject* coin = scene.CreateObject("Coin" + std::to_string(i), go);
                              coin->SetLayer(go->layer());
                              coin->transform().SetLocalPosition({places[i].x, places[i].y, 0});
                              MapCoin(scene, coin, *radius);
                          }
                          go->AddComponent<SquareCoin>()->speed = speed;
                          return go;
                      });
    // The level's caged ball. The map rectangle is the area that breaks it open; the cage
    // stands on its bottom edge. Shown only on the first play of a level with a rescue skin.
    registry.Register("Cage", {}, [](Scene& scene, const MapObject& o, LoadContext& ctx) {
        GameObject* go = PlaceObject(scene, o, ctx, "Cage", "Trigger");
        auto* cage = go->AddComponent<Cage>();
        cage->collider = MapRectTrigger(go, o, ctx);
        cage->triggerLayer = BallLayerMask();
        const float floor = -ctx.map().WorldSize(o).y / 2;
        GameObject* ball = scene.CreateObject("Prisoner", go);
        ball->transform().SetLocalPosition({0, floor + 0.62f, 0});
        cage->ballImprisoned = AddSkeleton(ball, "ball", {}, kPropOrder);
        cage->startAnimation = "hurt";
        cage->rescueAnimation = "smile";
        GameObject* bars = scene.CreateObject("Bars", go);
        bars->transform().SetLocalPosition({0, floor, 0});
        cage->cageSkeleton = AddSkeleton(bars, "cage", {}, kPropOrder + 1);
        cage->cageBreakAnim = "break";
        Relay(go, "TriggerEnter");
        return go;
    });
}

}  // namespace rb::game
