/*
 * Builds the two boss fights, and the coins they drop, from objects drawn on the map. Each builder
 * reads and checks its properties, reports a bad one through ctx.Fail and returns nullptr;
 * otherwise it puts together the body, skeleton, stomp strip, harm area and warnings and hands
 * them to the boss component. Pets and missiles are not placed by the map: the boss holds a
 * template that makes them during the fight. Triggers and collisions come back to the components
 * as named operations. A boss's coin is linked through a callback, and RegisterBossPrefabs ties
 * the builders to their map class names.
 */
#include "game/prefabs/BossPrefabs.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Atlas.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/Boss2.h"
#include "game/enemies/Boss2Pet1.h"
#include "game/enemies/Boss2Weapon.h"
#include "game/enemies/Boss3.h"
#include "game/enemies/BossPet.h"
#include "game/enemies/DamageToBall.h"
#include "game/enemies/Missle.h"
#include "game/level/LoadContext.h"
#include "game/level/ObjectCollision.h"
#include "game/level/ObjectTrigger.h"
#include "game/level/TiledMap.h"
#include "game/objects/BossCoin.h"
#include "game/prefabs/EnemyPrefabParts.h"
#include "game/prefabs/PrefabParts.h"
#include "game/prefabs/PrefabRegistry.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {
namespace {

// Also sets how far the arena's ends are drawn in, where the stomp strip sits and how far below a
// weapon its floor lies, so changing it moves all of those.
constexpr float kBoss2Radius = 0.75f;   // units: the rolling body
constexpr float kBoss2Look = 0.6f;      // the skeleton's scale
constexpr float kBoss3Radius = 0.75f;    // units
constexpr float kBoss3Look = 0.55f;
constexpr float kBoss3Hips = 0.65f;   // units: the skeleton's root above its feet
constexpr float kBossMass = 5.0f;
// The strip starts where the body ends: over a radius of 0.75 it covers 0.75 to 1.10 units above
// the centre.
constexpr float kStripDepth = 0.35f;    // units: the stomp strip on a boss's top
constexpr float kPetRadius = 0.42f;     // units
constexpr Vector2 kPetSize{1.1f, 0.9f};
constexpr float kSpikeWidth = 0.8f;     // units
constexpr float kMarkerWidth = 1.4f;    // units: a warning on the floor
constexpr float kMarkerHeight = 0.7f;
constexpr float kMissileRadius = 0.3f;  // units
constexpr float kMissileLength = 1.1f;  // units: its picture
constexpr float kMinArenaWidth = 8.0f;  // units: room for a boss to hop and the ball to dodge
constexpr int kMinFallMarkers = 3;
constexpr int kSpikeOrder = -11;        // under the terrain: it rises out of the floor

// A hidden warning marker standing on the floor.
GameObject* FloorWarning(Scene& scene, GameObject* parent, const std::string& name, Vector3 at) {
    // `at` is a world position, even though the object has a parent. The picture is a child of its
    // own, so it can blink or hide while the marker stays active.
    GameObject* go = scene.CreateObject(name, parent);
    go->transform().SetPosition(at);
    GameObject* look = scene.CreateObject("Picture", go);
    // A bare renderer where no art is loaded (tests, tools): the blink still has its colour.
    if (!MapPicture(look, "boss/warning", kEnemySortingOrder + 1, Vector2{kMarkerWidth, kMarkerHeight}))
        look->AddComponent<SpriteRenderer>();
    // Returned hidden; a search for its renderer must therefore include inactive objects.
    go->SetActive(false);
    return go;
}

// A trigger box that hurts the ball. The relay and the DamageToBall it calls are on the same
// object, so switching that object off ends the harm. It is returned active: a caller that wants
// it idle at first hides it or its parent.
GameObject* Hazard(Scene& scene, GameObject* parent, const char* name, Vector2 size, Vector2 offset, int damage) {
    GameObject* go = scene.CreateObject(name, parent);
    go->SetLayer(EnemyLayer("Trigger"));
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetOffset(offset);
    box->SetTrigger(true);
    auto* hazard = go->AddComponent<DamageToBall>();
    hazard->damageType = DamageType::Enemy;
    hazard->SetDamage(damage);
    go->AddComponent<ObjectTrigger>()->triggerEnter2DEvent.AddCall(go, "TriggerEnter");
    return go;
}

// The stomp strip on top of a body of `radius`: a ball coming down on it reaches `operation`.
GameObject* StompStrip(Scene& scene, GameObject* parent, GameObject* boss, float radius, const char* operation) {
    GameObject* go = scene.CreateObject("Health", parent);
    go->SetLayer(EnemyLayer("Character"));
    auto* box = go->AddComponent<BoxCollider2D>();
    // 1.8 times the radius is a little narrower than the body: 1.35 units over a body 1.5 wide, so
    // a ball passing at its side misses the strip.
    box->SetSize({radius * 1.8f, kStripDepth});
    box->SetTrigger(true);
    go->transform().SetLocalPosition({0, radius + kStripDepth / 2, 0});
    // The relay calls the boss, not the strip, so `operation` must be one the boss object's
    // components offer.
    go->AddComponent<ObjectTrigger>()->triggerEnter2DEvent.AddCall(boss, operation);
    // Starts hidden, so no stomp counts until the strip is switched on through the boss's `health`
    // link.
    go->SetActive(false);
    return go;
}

// The solid circle both bosses move with, placed at a world position. The caller reaches the
// object through the returned body.
Rigidbody2D* BossBody(Scene& scene, GameObject* parent, Vector3 at, float radius, float gravity) {
    GameObject* go = scene.CreateObject("Body", parent);
    go->SetLayer(EnemyLayer("Enemy"));
    go->transform().SetPosition(at);
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetMass(kBossMass);
    // Physics may not turn the body, so the strip and harm box hung under it stay upright. A roll
    // has to be shown by turning the picture instead.
    body->SetFreezeRotation(true);
    body->SetGravityScale(gravity);
    auto* circle = go->AddComponent<CircleCollider2D>();
    circle->SetRadius(radius);
    // Without friction the body slides along floor and walls instead of being slowed or held by
    // them.
    circle->SetFriction(0.0f);
    return body;
}

// Reads the arena every boss shares and refuses what would leave no fight; false after Fail.
struct Arena {
    // World units: x of the two ends, and y of the rectangle's bottom edge, on which the boss
    // stands.
    float left = 0, right = 0, floor = 0;
};
// Only the width is checked; the rectangle's height merely helps to find the floor. A width of
// exactly 8 passes, and on failure `a` is left as it was.
bool ReadArena(const MapObject& o, LoadContext& ctx, Arena& a) {
    const Vector2 c = ctx.map().WorldCenter(o);
    const Vector2 size = ctx.map().WorldSize(o);
    if (size.x < kMinArenaWidth) {
        ctx.Fail(o, "", "is " + std::to_string(size.x) + " units wide; draw the boss's arena at least " +
                             std::to_string(static_cast<int>(kMinArenaWidth)) + " wide");
        return false;
    }
    // A rectangle centred on (20, 5) and 12 by 6 units in size gives left 14, right 26 and floor
    // 2.
    a = {c.x - size.x / 2, c.x + size.x / 2, c.y - size.y / 2};
    return true;
}

// Zero fails here and so does a NaN, since no comparison with it holds. The report is made here,
// so the caller only has to return.
bool Positive(const MapObject& o, LoadContext& ctx, const char* property, float value) {
    if (value > 0) return true;
    ctx.Fail(o, property, "must be above 0");
    return false;
}

// The same check for values where 0 has a use, such as a delay that is left out or a harmless
// touch.
bool NotNegative(const MapObject& o, LoadContext& ctx, const char* property, float value) {
    if (value >= 0) return true;
    ctx.Fail(o, property, "is below 0");
    return false;
}

// The required `coin`: a BossCoin on the map.
template <class Boss>
bool ResolveCoin(const MapObject& o, LoadContext& ctx, Boss* boss, WeakRef<BossCoin> Boss::*field) {
    // Only a missing property is refused at this point. A name that leads to the wrong kind of
    // object is reported later, from the callback. `field` is a pointer to member, which lets
    // Boss2::coin and Boss3::bossCoin share this code.
    if (!o.properties.count("coin")) {
        ctx.Fail(o, "coin", "is missing; a boss needs a BossCoin object to drop its coins");
        return false;
    }
    // The callback is written to run after this function has returned, when the coin object exists
    // whatever its place on the map. So it holds the boss weakly and has its own copy of the map
    // object. The context is kept as a plain pointer and must outlive the callback.
    WeakRef<Boss> ref(boss);
    LoadContext* c = &ctx;
    const MapObject copy = o;
    ctx.ResolveObject(o, "coin", [ref, field, c, copy](GameObject* go) {
        // No object and an object without a BossCoin end in the same report.
        BossCoin* coin = go ? go->GetComponent<BossCoin>() : nullptr;
        if (!coin) {
            c->Fail(copy, "coin", "names an object that is not a BossCoin");
            return;
        }
        // If the boss is gone by then, nothing is written.
        if (Boss* b = ref.Get()) (b->*field) = coin;
    });
    return true;
}

// The pet's origin is on the floor. Body and Display are siblings, both raised by the radius: the
// Body rolls, while the Display under the same root is not turned by it and keeps the slime
// upright.
GameObject* MakePet(Scene& scene, int damage) {
    GameObject* root = scene.CreateObject("Boss2Pet");
    auto* e = root->AddComponent<Boss2Pet1>();
    root->AddComponent<BossPet>();
    e->maxHp = 1;
    e->idleDuration = 0.6f;
    e->rollSpeed = 300.0f;
    e->moveSound = EnemyClip("enemyMove");
    GameObject* roller = scene.CreateObject("Body", root);
    roller->SetLayer(EnemyLayer("Enemy"));
    roller->transform().SetLocalPosition({0, kPetRadius, 0});
    auto* body = roller->AddComponent<Rigidbody2D>();
    // Rotation is left free here, unlike a boss's body, and the wheel has friction 1 below: it
    // needs that grip to turn its spin into movement.
    body->SetMass(1.0f);
    auto* wheel = roller->AddComponent<CircleCollider2D>();
    wheel->SetRadius(kPetRadius);
    wheel->SetFriction(1.0f);
    // The collision happens on the wheel but is handled by the pet's component, which sits on the
    // root.
    roller->AddComponent<ObjectCollision>()->collisionEnter2DEvent.AddCall(root, "CollisionGround");
    e->rigidBody = body;
    e->icon = roller;
    GameObject* display = scene.CreateObject("Display", root);
    display->transform().SetLocalPosition({0, kPetRadius, 0});
    GameObject* feet = scene.CreateObject("Feet", display);
    // Back down by the radius, to the root's height on the floor, so the skeleton stands on the
    // ground and not at the wheel's centre.
    feet->transform().SetLocalPosition({0, -kPetRadius, 0});
    e->display = display;
    e->anim = EnemySkeleton(scene, feet, "enemy_slime");
    DressEnemy(scene, *e, feet, kPetSize, damage);
    return root;
}

// Zero coins are accepted. The count is checked before anything is created, so a refusal leaves no
// object behind.
GameObject* BuildBossCoin(Scene& scene, const MapObject& o, LoadContext& ctx) {
    const int coins = ctx.GetInt(o, "coins", 8);
    if (coins < 0) {
        ctx.Fail(o, "coins", "is below 0");
        return nullptr;
    }
    GameObject* go = BossCoinBurst(scene, nullptr, coins);
    // An unnamed map object keeps the name BossCoinBurst gave it.
    if (!o.name.empty()) go->name = o.name;
    const Vector2 c = ctx.map().WorldCenter(o);
    go->transform().SetPosition({c.x, c.y, 0});
    return go;
}

// The whole numbers are checked before the boss exists. The decimal ones are read straight into
// its fields and checked there, so each default is written once, at its GetFloat call.
GameObject* BuildBoss2(Scene& scene, const MapObject& o, LoadContext& ctx) {
    Arena arena;
    if (!ReadArena(o, ctx, arena)) return nullptr;
    const int hp = ctx.GetInt(o, "hp", 3);
    if (hp < 1) {
        ctx.Fail(o, "hp", "is below 1; the boss needs at least one hit point");
        return nullptr;
    }
    const int numberPet = ctx.GetInt(o, "numberPet", 2);
    const int countAttack = ctx.GetInt(o, "countAttack", 2);
    const int weapons = ctx.GetInt(o, "weapons", 3);
    // The first entry spells out std::pair and so fixes the type of the list; the others can then
    // be plain braces. The first value below 1 ends the build, so one mistake is reported at a
    // time.
    for (auto [name, v] : {std::pair{"numberPet", numberPet}, {"countAttack", countAttack}, {"weapons", weapons}})
        if (v < 1) {
            ctx.Fail(o, name, "is below 1");
            return nullptr;
        }
    const int damage = ctx.GetInt(o, "damage", 1);
    if (!NotNegative(o, ctx, "damage", static_cast<float>(damage))) return nullptr;

    GameObject* root = scene.CreateObject(o.name.empty() ? "Boss2" : o.name);
    // The root stands in the middle of the arena floor. The ends, the body and the drop markers
    // below are set in world positions, so they do not depend on this spot.
    root->transform().SetPosition({(arena.left + arena.right) / 2, arena.floor, 0});
    auto* boss = root->AddComponent<Boss2>();
    boss->hp = hp;
    boss->numberPet = numberPet;
    boss->countAttack = countAttack;
    boss->bossMoveSpeed = ctx.GetFloat(o, "bossMoveSpeed", 6.0f);
    boss->rollSpeed = ctx.GetFloat(o, "rollSpeed", 540.0f);
    boss->jumpForce = ctx.GetFloat(o, "jumpForce", 10.0f);
    boss->stunDuration = ctx.GetFloat(o, "stunDuration", 2.0f);
    boss->idleDuration = ctx.GetFloat(o, "idleDuration", 1.0f);
    boss->spikeDuration = ctx.GetFloat(o, "spikeDuration", 2.0f);
    boss->petTimeout = ctx.GetFloat(o, "petTimeout", 20.0f);
    for (auto [name, v] : {std::pair{"bossMoveSpeed", boss->bossMoveSpeed}, {"rollSpeed", boss->rollSpeed},
                           {"jumpForce", boss->jumpForce}, {"stunDuration", boss->stunDuration},
                           {"petTimeout", boss->petTimeout}})
        if (!Positive(o, ctx, name, v)) return nullptr;
    // These two times may be 0, unlike the ones in the list above.
    if (!NotNegative(o, ctx, "idleDuration", boss->idleDuration) ||
        !NotNegative(o, ctx, "spikeDuration", boss->spikeDuration))
        return nullptr;
    if (!ResolveCoin(o, ctx, boss, &Boss2::coin)) return nullptr;
    // Boxes count as ground, so a landing on one is a landing too.
    boss->groundLayer = Physics2D::GetMask({"Ground", "Box"});
    boss->audio = EnemySound(scene, root);
    boss->gotDamageSound = EnemyClip("bossGotDamage");
    boss->landingSound = EnemyClip("bossAttack1");
    boss->rollSound = EnemyClip("bossRoll");
    boss->stunSound = EnemyClip("bossStun");
    boss->spikeSound = EnemyClip("spikeBurst");
    boss->dieSound = EnemyClip("enemyDie");

    const float r = kBoss2Radius;
    GameObject* leftEnd = scene.CreateObject("Left", root);
    // Drawn in by the radius, because the ends are meant for the body's centre. In an arena from
    // 14 to 26 they lie at 14.75 and 25.25, where the body's side just touches the edge.
    leftEnd->transform().SetPosition({arena.left + r, arena.floor, 0});
    GameObject* rightEnd = scene.CreateObject("Right", root);
    rightEnd->transform().SetPosition({arena.right - r, arena.floor, 0});
    boss->left = leftEnd;
    boss->right = rightEnd;

    // Half a unit inside the right end, at 24.75 in that arena, and one radius above the floor, so
    // the circle starts out resting on it.
    Rigidbody2D* body = BossBody(scene, root, {arena.right - r - 0.5f, arena.floor + r, 0}, r, 2.0f);
    boss->rigidBody = body;
    GameObject* bodyObj = body->gameObject();
    // The body's own rotation is frozen, so the picture hangs under an object that can be turned
    // separately.
    GameObject* spin = scene.CreateObject("Spin", bodyObj);
    SkeletonAnimation* anim = EnemySkeleton(scene, spin, "boss2", kBoss2Look);
    // Puts the skeleton on the body's centre; off it, a turn would swing the picture round in a
    // circle.
    anim->transform().SetLocalPosition({0, 0, 0});
    // The order matters: the skin name has to be set before Rebuild takes it up, and the idle loop
    // is started on the rebuilt skeleton.
    anim->initialSkinName = "calm";
    anim->Rebuild();
    anim->SetAnimation(0, "idle", true);
    boss->bossAnim = anim;
    boss->renderer = anim->GetComponent<SkeletonRenderer>();
    boss->health = StompStrip(scene, bodyObj, root, r, "DamageToBoss");
    // With a radius of 0.75 the box is 1.275 by 1.2 and its top is 0.55 above the centre. The
    // stomp strip starts at 0.75, so a ball coming straight down meets the strip before the harm.
    GameObject* harm = Hazard(scene, bodyObj, "Attack", {r * 1.7f, r * 1.6f}, {0, -0.05f}, damage);
    // Harm and strip both start off and are handed over separately, so the boss can be open to a
    // stomp without hurting the ball.
    harm->SetActive(false);
    boss->damageToBall = harm;
    boss->appearEff = EnemyBurst(scene, bodyObj, "AppearEffect", {0.7f, 0.75f, 1.0f, 1.0f}, 30, 5.0f);
    boss->damageEff = EnemyBurst(scene, bodyObj, "HitEffect", {1.0f, 0.95f, 0.55f, 1.0f}, 14, 4.0f);
    // Moved from the body's centre to its top, where a stomp lands.
    boss->damageEff.Get()->transform().SetLocalPosition({0, r, 0});

    // One marker for each pet of a drop, so the list is as long as numberPet. They are made
    // hidden, all at the arena's right end.
    for (int i = 0; i < numberPet; ++i)
        boss->warningObjs.emplace_back(FloorWarning(scene, root, "DropWarning" + std::to_string(i), {arena.right, arena.floor, 0}));
    // Each spike is a weapon object with two children, a warning and the spike itself, so one
    // weapon can be moved and switched on as a whole.
    for (int i = 0; i < weapons; ++i) {
        GameObject* w = scene.CreateObject("Spike" + std::to_string(i), root);
        auto* weapon = w->AddComponent<Boss2Weapon>();
        // The weapon is placed at the body's height; its pieces sit on the floor below that.
        GameObject* warn = FloorWarning(scene, w, "Warning", {0, 0, 0});
        // Replaces the world position FloorWarning has just set: the marker must follow the
        // weapon, 0.75 units below it.
        warn->transform().SetLocalPosition({0, -r, 0});
        // `true` includes inactive objects; the marker is still hidden here and would not be
        // searched otherwise.
        weapon->warning = warn->GetComponentInChildren<SpriteRenderer>(true);
        // The weapon's own object hides it; Prepare and Attack show and hide the picture.
        warn->SetActive(true);
        weapon->warning.Get()->gameObject()->SetActive(false);
        GameObject* spike = scene.CreateObject("Spike", w);
        // Starts one full rise below the floor, so that going up by kRise brings its foot level
        // with the floor.
        spike->transform().SetLocalPosition({0, -r - Boss2Weapon::kRise, 0});
        GameObject* look = scene.CreateObject("Picture", spike);
        MapPicture(look, "boss/b2/spike", kSpikeOrder, Vector2{kSpikeWidth, Boss2Weapon::kRise});
        // Slimmer and lower than the picture: 0.48 of 0.8 units wide, and from the foot up to 90%
        // of the rise, since its centre is at 45%. Brushing the side or the tip does no harm.
        Hazard(scene, spike, "Harm", {kSpikeWidth * 0.6f, Boss2Weapon::kRise * 0.9f}, {0, Boss2Weapon::kRise * 0.45f}, damage);
        spike->SetActive(false);
        weapon->spike = spike;
        // The whole weapon is off as well, so neither child shows until the weapon itself is
        // activated.
        w->SetActive(false);
        boss->weapons.emplace_back(weapon);
    }
    // `damage` is copied into the template, which runs during the fight, long after this
    // function's variables are gone.
    boss->petTemplate = EffectTemplate([damage](Scene& s) { return MakePet(s, damage); });
    ctx.BindEvent(o, "onDefeated", boss->onDefeated);
    return root;
}

// Makes one missile, ready to launch. Its circle is a trigger, so it reports what it meets without
// pushing it, and the relay calls TriggerEnter on the missile's own object.
GameObject* MakeMissile(Scene& scene, int damage) {
    GameObject* go = scene.CreateObject("Missile");
    go->tag = "Bullet";
    go->SetLayer(EnemyLayer("Bullet"));
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetMass(1.0f);
    body->SetFreezeRotation(true);
    auto* circle = go->AddComponent<CircleCollider2D>();
    // 0.6 units across against a picture of 1.1 by about 0.5, so the nose and tail reach past the
    // part that hits.
    circle->SetRadius(kMissileRadius);
    circle->SetTrigger(true);
    auto* missile = go->AddComponent<Missle>();
    missile->damageType = DamageType::Fire;
    missile->SetDamage(damage);
    go->AddComponent<ObjectTrigger>()->triggerEnter2DEvent.AddCall(go, "TriggerEnter");
    GameObject* look = scene.CreateObject("Picture", go);
    look->transform().SetLocalEulerAngles({0, 0, 90});  // drawn nose right; it flies up first
    missile->spriteRender = MapPicture(look, "enemy/missile", kEnemySortingOrder + 1, Vector2{kMissileLength, kMissileLength * 0.45f});
    // The explosion is a child of the missile, so it moves along with it for as long as it stays
    // attached.
    missile->effect = EnemyBurst(scene, go, "Explosion", {1.0f, 0.55f, 0.15f, 1.0f}, 36, 6.5f);
    return go;
}

// Shares the arena, coin and body steps with BuildBoss2, but its display is a sibling of the body,
// and its strip and harm area come from DressEnemy.
GameObject* BuildBoss3(Scene& scene, const MapObject& o, LoadContext& ctx) {
    Arena arena;
    if (!ReadArena(o, ctx, arena)) return nullptr;
    const int damage = ctx.GetInt(o, "damage", 1);
    if (!NotNegative(o, ctx, "damage", static_cast<float>(damage))) return nullptr;
    const int markers = ctx.GetInt(o, "markers", kMinFallMarkers);
    // The default is also the least allowed. The message below spells out the 3, so it has to
    // change together with kMinFallMarkers.
    if (markers < kMinFallMarkers) {
        ctx.Fail(o, "markers", "is below 3; each missile of a volley needs its own spot");
        return nullptr;
    }
    GameObject* root = scene.CreateObject(o.name.empty() ? "Boss3" : o.name);
    root->transform().SetPosition({(arena.left + arena.right) / 2, arena.floor, 0});
    auto* boss = root->AddComponent<Boss3>();
    if (!ReadEnemyHp(*boss, o, ctx, 3)) return nullptr;
    boss->spawnDuration = ctx.GetFloat(o, "spawnDuration", 1.5f);
    boss->delayJump = ctx.GetFloat(o, "delayJump", 0.4f);
    boss->idleToJumpTime = ctx.GetFloat(o, "idleToJumpTime", 1.0f);
    boss->jumpForce = ctx.GetFloat(o, "jumpForce", 6.0f);
    boss->maxJumpCount = ctx.GetInt(o, "maxJumpCount", 2);
    boss->delayStun = ctx.GetFloat(o, "delayStun", 1.0f);
    boss->delayAttack = ctx.GetFloat(o, "delayAttack", 0.5f);
    boss->stunTime = ctx.GetFloat(o, "stunTime", 3.0f);
    boss->fireForce = ctx.GetFloat(o, "fireForce", 22.0f);
    boss->missileRiseTimeout = ctx.GetFloat(o, "missileRiseTimeout", 2.5f);
    for (auto [name, v] : {std::pair{"spawnDuration", boss->spawnDuration}, {"jumpForce", boss->jumpForce},
                           {"stunTime", boss->stunTime}, {"fireForce", boss->fireForce},
                           {"missileRiseTimeout", boss->missileRiseTimeout}})
        if (!Positive(o, ctx, name, v)) return nullptr;
    // Delays may be 0, unlike the times and forces checked above.
    for (auto [name, v] : {std::pair{"delayJump", boss->delayJump}, {"idleToJumpTime", boss->idleToJumpTime},
                           {"delayStun", boss->delayStun}, {"delayAttack", boss->delayAttack}})
        if (!NotNegative(o, ctx, name, v)) return nullptr;
    // Zero jumps are accepted; only a negative count is refused.
    if (boss->maxJumpCount < 0) {
        ctx.Fail(o, "maxJumpCount", "is below 0");
        return nullptr;
    }
    if (!ResolveCoin(o, ctx, boss, &Boss3::bossCoin)) return nullptr;
    boss->groundLayer = Physics2D::GetMask({"Ground", "Box"});
    boss->gotDamageSound = EnemyClip("bossGotDamage");
    boss->landingSound = EnemyClip("bossAttack1");
    boss->fireSound = EnemyClip("missileLaunch");
    boss->stunSound = EnemyClip("bossStun");

    const float r = kBoss3Radius;
    Rigidbody2D* body = BossBody(scene, root, {arena.right - r - 0.5f, arena.floor + r, 0}, r, 1.5f);
    boss->rigidbody2D = body;
    // The display is not under the body, so it does not follow by itself. It starts at the same
    // place, and the boss is given both.
    GameObject* display = scene.CreateObject("Display", root);
    display->transform().SetPosition(body->transform().Position());
    boss->display = display;
    GameObject* feet = scene.CreateObject("Feet", display);
    // Down by the radius to the floor. The Facing object below then lifts the skeleton's root by
    // 0.65, so the legs reach the ground.
    feet->transform().SetLocalPosition({0, -r, 0});
    GameObject* facing = scene.CreateObject("Facing", feet);
    facing->transform().SetLocalPosition({0, kBoss3Hips, 0});  // its legs hang below the skeleton's root
    SkeletonAnimation* anim = EnemySkeleton(scene, facing, "boss3", kBoss3Look);
    anim->initialSkinName = "calm";
    anim->Rebuild();
    anim->SetAnimation(0, "idle", true);
    boss->anim = anim;
    boss->idle = "idle";
    boss->die = "die";
    // Measured from the feet, the body is a 1.5 unit square. This call has to come before the
    // lines below, which take `health` and `attack` from the boss.
    DressEnemy(scene, *boss, feet, {2 * r, 2 * r}, damage);
    boss->dieAudio = EnemyClip("enemyDie");
    // Half a strip depth above the body's top: 1.5 + 0.175 = 1.675 units over the feet, the same
    // height above the floor as the strip of Boss2.
    boss->health.Get()->transform().SetLocalPosition({0, 2 * r + kStripDepth / 2, 0});
    // Strip and harm area both start off, as they do for Boss2.
    boss->health.Get()->SetActive(false);
    boss->attack.Get()->SetActive(false);
    boss->spawnEff = EnemyBurst(scene, feet, "SpawnEffect", {1.0f, 0.8f, 0.4f, 1.0f}, 30, 5.0f);
    boss->spawnEff.Get()->transform().SetLocalPosition({0, r, 0});

    GameObject* launcher = scene.CreateObject("Launcher", root);
    // One unit above the boss's head, which is 2.5 units over the floor. It belongs to the root
    // and not to the body, so a hop does not carry it along.
    launcher->transform().SetPosition({body->transform().Position().x, arena.floor + 2 * r + 1, 0});
    boss->rocketTransform = launcher;
    GameObject* holder = scene.CreateObject("FallMarkers", root);
    const float span = arena.right - arena.left;
    for (int i = 0; i < markers; ++i) {
        // Cuts the arena into equal parts and puts a marker in the middle of each. Three markers
        // between 14 and 26 stand at 16, 20 and 24, so none lies on an edge and no two coincide.
        const float x = arena.left + span * (static_cast<float>(i) + 0.5f) / static_cast<float>(markers);
        FloorWarning(scene, holder, "Marker" + std::to_string(i), {x, arena.floor, 0});
    }
    // The boss gets the holder and not a list, so the fall spots are the holder's children;
    // anything else put under it would be mixed in with them.
    boss->rocketFallingPosition = holder;
    // `damage` is copied here too, for the same reason as with the pets.
    boss->missileTemplate = EffectTemplate([damage](Scene& s) { return MakeMissile(s, damage); });
    ctx.BindEvent(o, "onDefeated", boss->onDefeated);
    return root;
}

}  // namespace

// The property lists below give the names and kinds the map may use, while the defaults are in the
// builders, so a new property needs an entry here and a read there. The hit points are called "hp"
// for Boss2 but "maxHp" for Boss3.
void RegisterBossPrefabs(PrefabRegistry& registry) {
    // BossCoin: where a boss's coins wait, hidden, until the boss drops them. coins: default 8.
    registry.Register("BossCoin", {{"coins", PropertyKind::Int}}, &BuildBossCoin);
    // Boss2: its rectangle is the arena (ends and floor); it waits at the right end. coin: a
    // BossCoin (required); hp: default 3, at least 1; numberPet: pets per drop attack, default 2;
    // countAttack: rolls per charge, default 2; weapons: spikes, default 3; bossMoveSpeed:
    // units/s, default 6; rollSpeed: degrees/s, default 540; jumpForce: impulse per unit of
    // mass, default 10; stunDuration: s, default 2; idleDuration: s, default 1; spikeDuration:
    // s, default 2; petTimeout: s, default 20; damage: default 1; onDefeated: event list run
    // once its coins are out.
    registry.Register("Boss2",
                      {{"coin", PropertyKind::Object}, {"hp", PropertyKind::Int}, {"numberPet", PropertyKind::Int},
                       {"countAttack", PropertyKind::Int}, {"weapons", PropertyKind::Int},
                       {"bossMoveSpeed", PropertyKind::Float}, {"rollSpeed", PropertyKind::Float},
                       {"jumpForce", PropertyKind::Float}, {"stunDuration", PropertyKind::Float},
                       {"idleDuration", PropertyKind::Float}, {"spikeDuration", PropertyKind::Float},
                       {"petTimeout", PropertyKind::Float}, {"damage", PropertyKind::Int},
                       {"onDefeated", PropertyKind::EventList}},
                      &BuildBoss2);
    // Boss3: its rectangle is the arena; it waits at the right end. coin: a BossCoin (required);
    // maxHp: default 3; markers: fall spots spread over the arena, default 3, at least 3;
    // spawnDuration 1.5 s; delayJump 0.4 s; idleToJumpTime 1 s; jumpForce 6 (per unit of mass,
    // across and up); maxJumpCount 2; delayStun 1 s; delayAttack 0.5 s; stunTime 3 s; fireForce
    // 22; missileRiseTimeout 2.5 s; damage 1; onDefeated: event list run once its coins are out.
    registry.Register("Boss3",
                      {{"coin", PropertyKind::Object}, {"maxHp", PropertyKind::Int}, {"markers", PropertyKind::Int},
                       {"spawnDuration", PropertyKind::Float}, {"delayJump", PropertyKind::Float},
                       {"idleToJumpTime", PropertyKind::Float}, {"jumpForce", PropertyKind::Float},
                       {"maxJumpCount", PropertyKind::Int}, {"delayStun", PropertyKind::Float},
                       {"delayAttack", PropertyKind::Float}, {"stunTime", PropertyKind::Float},
                       {"fireForce", PropertyKind::Float}, {"missileRiseTimeout", PropertyKind::Float},
                       {"damage", PropertyKind::Int}, {"onDefeated", PropertyKind::EventList}},
                      &BuildBoss3);
}

}  // namespace rb::game
