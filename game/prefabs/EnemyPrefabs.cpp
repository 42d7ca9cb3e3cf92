#include "game/prefabs/EnemyPrefabs.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Atlas.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ball/BurstEffect.h"
#include "game/enemies/B1.h"
#include "game/enemies/Bullet.h"
#include "game/enemies/CanonFire.h"
#include "game/enemies/DamageToBall.h"
#include "game/enemies/E1.h"
#include "game/enemies/E2.h"
#include "game/enemies/E4.h"
#include "game/enemies/E5.h"
#include "game/enemies/Missle.h"
#include "game/enemies/PatrolWaypoint.h"
#include "game/level/LoadContext.h"
#include "game/level/ObjectCollision.h"
#include "game/level/ObjectTrigger.h"
#include "game/level/TiledMap.h"
#include "game/objects/AutoMoving.h"
#include "game/objects/BossCoin.h"
#include "game/objects/Coin.h"
#include "game/prefabs/EnemyPrefabParts.h"
#include "game/prefabs/PrefabRegistry.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {
namespace {

constexpr int kEnemyOrder = 7;          // in front of props, behind the ball
constexpr float kHealthDepth = 0.3f;    // units: the stomp strip on an enemy's top
constexpr float kHealthLift = 1.2f;     // units: the strip's lowest edge at least this high, above
                                        // the reach of the stomp area of a ball rolling past
constexpr float kAttackShare = 0.72f;   // of the enemy's height, from its feet
constexpr float kRollerRadius = 0.42f;  // units: the turning body of a patrol
constexpr float kBossScale = 0.62f;     // the boss skeleton is drawn for a bigger screen
constexpr float kBossBodyWidth = 1.6f;  // units
constexpr float kBossBodyHeight = 1.5f; // units
constexpr int kBossBullets = 4;
constexpr float kBossBulletHeight = 0.55f;  // units above the boss's feet
const float kBossBulletAngles[kBossBullets] = {0.0f, 180.0f, 25.0f, 155.0f};  // degrees
constexpr float kBulletRadius = 0.22f;  // units
constexpr float kBulletLook = 1.5f;     // the picture's scale: a bullet must read at a glance
constexpr float kCoinRadius = 0.35f;    // units
constexpr float kPathWidth = 0.1f;      // units: the drawn path of an enemy on a path
const Color kPathColor(0.55f, 0.1f, 0.1f, 0.35f);
constexpr float kMissileRadius = 0.3f;  // units
constexpr float kMissileLook = 0.9f;    // units: the picture's length

std::optional<MoveDirection> ParseDirection(const std::string& name) {
    if (name == "Left") return MoveDirection::Left;
    if (name == "Right") return MoveDirection::Right;
    if (name == "None") return MoveDirection::None;
    return std::nullopt;
}

int LayerOf(const char* name) { return std::max(0, Physics2D::NameToLayer(name)); }

AudioClipRef Clip(const char* name) { return AudioSystem::Instance().clips().Find(name); }

// The object's foot: the middle of its rectangle's bottom edge (a point object: the point).
Vector3 Foot(const MapObject& o, LoadContext& ctx) {
    const Vector2 c = ctx.map().WorldCenter(o);
    const Vector2 size = ctx.map().WorldSize(o);
    return {c.x, c.y - size.y / 2, 0};
}

Collider2D* BoxArea(GameObject* go, Vector2 size, Vector2 offset = {}) {
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetOffset(offset);
    box->SetTrigger(true);
    return box;
}

GameObject* Burst(Scene& scene, GameObject* parent, const char* name, Color color, int count, float speed) {
    GameObject* go = scene.CreateObject(name, parent);
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ParticleSettings& s = ps->settings;
    s.duration = 0.05f;
    s.loop = false;
    s.playOnAwake = false;
    s.emissionRate = 0;
    s.bursts = {{0.0f, count, 1, 0.01f}};
    s.startLifetime = {0.35f, 0.6f};
    s.startSpeed = {speed * 0.5f, speed};
    s.startSize = {0.18f, 0.34f};
    s.startColor = color;
    s.colorOverLifetime = {{0.0f, color}, {1.0f, {color.r, color.g, color.b, 0.0f}}};
    s.sizeOverLifetimeEnd = 0.3f;
    s.shapeAngle = 180.0f;
    ps->sortingOrder = kEnemyOrder + 2;
    go->AddComponent<BurstEffect>(BurstEffect::WhenDone::Hide);
    return go;
}

SimpleAudio* Sound(Scene& scene, GameObject* parent, const char* presetClip = nullptr) {
    GameObject* go = scene.CreateObject("Audio", parent);
    auto* source = go->AddComponent<AudioSource>();
    if (presetClip) source->clip = Clip(presetClip);
    return go->AddComponent<SimpleAudio>();
}

SkeletonAnimation* Skeleton(Scene& scene, GameObject* parent, const std::string& name, float scale = 1.0f) {
    GameObject* go = scene.CreateObject("Anim", parent);
    go->transform().SetLocalScale({scale, scale, 1});
    auto* anim = go->AddComponent<SkeletonAnimation>(name);
    anim->startingAnimation = "idle";
    go->AddComponent<SkeletonRenderer>()->sortingOrder = kEnemyOrder;
    return anim;
}

// Reads the properties every enemy has; false after ctx.Fail.
bool ReadEnemy(EnemyController& e, const MapObject& o, LoadContext& ctx, int defaultHp) {
    e.maxHp = ctx.GetInt(o, "maxHp", defaultHp);
    if (e.maxHp < 1) {
        ctx.Fail(o, "maxHp", "is below 1; an enemy needs at least one hit point");
        return false;
    }
    return true;
}

// The areas, effects and sound of an enemy whose feet are at `body`'s origin: the stomp strip
// on its top, the harmful area over the rest, a burst where a stomp lands and one when it dies.
void Dress(Scene& scene, EnemyController& e, GameObject* body, Vector2 size, int damage) {
    GameObject* health = scene.CreateObject("Health", body);
    health->SetLayer(LayerOf("Character"));
    const float strip = std::max(size.y + kHealthDepth / 2, kHealthLift + kHealthDepth / 2);
    BoxArea(health, {size.x * 0.9f, kHealthDepth}, {0, 0});
    health->transform().SetLocalPosition({0, strip, 0});
    health->AddComponent<ObjectTrigger>()->triggerEnter2DEvent.AddCall(e.gameObject(), "Damage");
    e.health = health;

    GameObject* attack = scene.CreateObject("Attack", body);
    attack->SetLayer(LayerOf("Trigger"));
    BoxArea(attack, {size.x * 0.85f, size.y * kAttackShare}, {0, size.y * kAttackShare / 2});
    auto* hazard = attack->AddComponent<DamageToBall>();
    hazard->damageType = DamageType::Enemy;
    hazard->SetDamage(damage);
    attack->AddComponent<ObjectTrigger>()->triggerEnter2DEvent.AddCall(attack, "TriggerEnter");
    e.attack = attack;

    e.damageEffect = Burst(scene, e.gameObject(), "HitEffect", {1.0f, 0.95f, 0.55f, 1.0f}, 10, 3.5f);
    GameObject* dieFx = Burst(scene, body, "DieEffect", {1.0f, 1.0f, 1.0f, 0.95f}, 22, 4.5f);
    dieFx->transform().SetLocalPosition({0, size.y / 2, 0});
    e.dieEffect = dieFx;
    e.audio = Sound(scene, e.gameObject());
    e.dieAudio = Clip("enemyDie");
}

struct PatrolLook {
    const char* skeleton;
    Vector2 size;  // units
};

std::optional<PatrolLook> LookOf(const std::string& name) {
    if (name == "slime") return PatrolLook{"enemy_slime", {1.1f, 0.9f}};
    if (name == "beetle") return PatrolLook{"enemy_beetle", {1.2f, 0.8f}};
    if (name == "mushroom") return PatrolLook{"enemy_mushroom", {1.1f, 1.2f}};
    if (name == "frog") return PatrolLook{"enemy_frog", {1.1f, 0.9f}};
    if (name == "bomb") return PatrolLook{"enemy_bomb", {1.0f, 1.0f}};
    return std::nullopt;
}

// The map's look for a patrol or walker; none after ctx.Fail.
std::optional<PatrolLook> ReadLook(const MapObject& o, LoadContext& ctx, const char* fallback) {
    const std::string name = ctx.GetString(o, "look", fallback);
    const auto look = LookOf(name);
    if (!look) ctx.Fail(o, "look", "names '" + name + "'; use slime, beetle, mushroom, frog or bomb");
    return look;
}

// Hit points a touch takes from the ball; none after ctx.Fail.
std::optional<int> ReadDamage(const MapObject& o, LoadContext& ctx) {
    const int damage = ctx.GetInt(o, "damage", 1);
    if (damage >= 0) return damage;
    ctx.Fail(o, "damage", "is below 0");
    return std::nullopt;
}

// A rolling patrol (E1 or E2): the turning body on the map's foot, the picture and areas on an
// upright display that follows it, the two markers from object properties.
template <class T>
GameObject* BuildPatrol(Scene& scene, const MapObject& o, LoadContext& ctx, const char* defaultLook) {
    const auto look = ReadLook(o, ctx, defaultLook);
    if (!look) return nullptr;
    const std::string dirName = ctx.GetString(o, "direction", "Left");
    const auto dir = ParseDirection(dirName);
    if (!dir) {
        ctx.Fail(o, "direction", "names '" + dirName + "'; use Left, Right or None");
        return nullptr;
    }
    const auto damage = ReadDamage(o, ctx);
    if (!damage) return nullptr;
    GameObject* root = scene.CreateObject(o.name.empty() ? T::kClass : o.name);
    const Vector3 foot = Foot(o, ctx);
    root->transform().SetPosition(foot);
    auto* e = root->AddComponent<T>();
    if (!ReadEnemy(*e, o, ctx, 1)) return nullptr;
    e->idleDuration = ctx.GetFloat(o, "idleDuration", 1.0f);
    e->rollSpeed = ctx.GetFloat(o, "rollSpeed", 360.0f);
    e->_moveDirection = *dir;
    e->moveSound = Clip("enemyMove");

    GameObject* roller = scene.CreateObject("Body", root);
    roller->SetLayer(LayerOf("Enemy"));
    roller->transform().SetPosition({foot.x, foot.y + kRollerRadius, 0});
    auto* body = roller->AddComponent<Rigidbody2D>();
    body->SetMass(1.0f);
    auto* wheel = roller->AddComponent<CircleCollider2D>();
    wheel->SetRadius(kRollerRadius);
    wheel->SetFriction(1.0f);
    e->rigidBody = body;
    e->icon = roller;

    GameObject* display = scene.CreateObject("Display", root);
    display->transform().SetPosition(roller->transform().Position());
    GameObject* feet = scene.CreateObject("Feet", display);
    feet->transform().SetLocalPosition({0, -kRollerRadius, 0});
    e->display = display;
    e->anim = Skeleton(scene, feet, look->skeleton);
    Dress(scene, *e, feet, look->size, *damage);

    WeakRef<T> ref(e);
    for (const char* marker : {"left", "right"}) {
        const bool isLeft = std::string(marker) == "left";
        ctx.ResolveObject(o, marker, [ref, isLeft](GameObject* m) {
            if (T* t = ref.Get()) (isLeft ? t->left : t->right) = m;
        });
    }
    if (!o.properties.count("left") || !o.properties.count("right")) {
        ctx.Fail(o, o.properties.count("left") ? "right" : "left", "is missing; a patrol needs both end markers");
        return nullptr;
    }
    return root;
}

GameObject* BuildE2(Scene& scene, const MapObject& o, LoadContext& ctx) {
    GameObject* root = BuildPatrol<E2>(scene, o, ctx, "bomb");
    if (!root) return nullptr;
    auto* e = root->GetComponent<E2>();
    e->force = ctx.GetFloat(o, "force", 12.0f);
    e->distanceExploding = ctx.GetFloat(o, "distanceExploding", 2.0f);
    if (e->distanceExploding <= 0) {
        ctx.Fail(o, "distanceExploding", "must be above 0");
        return nullptr;
    }
    e->_circleCollider2D = e->icon.Get()->GetComponent<CircleCollider2D>();
    e->groundLayerMask = Physics2D::GetMask({"Ground", "Wall", "Box"});
    e->jumpSound = Clip("enemyJump");
    e->collideGroundSound = Clip("enemyLand");
    GameObject* display = e->display.Get();
    GameObject* blast = scene.CreateObject("Blast", display);
    blast->SetLayer(LayerOf("Trigger"));
    auto* circle = blast->AddComponent<CircleCollider2D>();
    circle->SetRadius(e->distanceExploding);
    circle->SetTrigger(true);
    auto* hazard = blast->AddComponent<DamageToBall>();
    hazard->damageType = DamageType::Fire;
    hazard->SetDamage(1);
    blast->AddComponent<ObjectTrigger>()->triggerEnter2DEvent.AddCall(blast, "TriggerEnter");
    blast->SetActive(false);
    e->damageExplode = blast;
    e->explodeEffect = Burst(scene, display, "Explosion", {1.0f, 0.55f, 0.15f, 1.0f}, 40, 7.0f);
    return root;
}

// An enemy on a path: the polyline's corners are where its feet go. Its own moving template
// carries it back and forth and reports each end of the path to it.
GameObject* BuildE4(Scene& scene, const MapObject& o, LoadContext& ctx) {
    if (o.shape != ObjectShape::Polyline) {
        ctx.Fail(o, "", "must be a polyline: its corners are the path the enemy's feet walk");
        return nullptr;
    }
    const std::vector<Vector2> path = ctx.map().WorldPath(o);
    if (path.size() < 2) {
        ctx.Fail(o, "", "has " + std::to_string(path.size()) + " corner(s); a path needs at least two");
        return nullptr;
    }
    const auto look = ReadLook(o, ctx, "mushroom");
    if (!look) return nullptr;
    const float speed = ctx.GetFloat(o, "speed", 2.0f);
    if (!(speed > 0)) {
        ctx.Fail(o, "speed", "must be above 0");
        return nullptr;
    }
    const float delay = ctx.GetFloat(o, "delayDuration", 1.0f);
    if (!(delay >= 0)) {
        ctx.Fail(o, "delayDuration", "is below 0");
        return nullptr;
    }
    const auto damage = ReadDamage(o, ctx);
    if (!damage) return nullptr;
    GameObject* root = scene.CreateObject(o.name.empty() ? "E4" : o.name);
    root->transform().SetPosition({path[0].x, path[0].y, 0});
    auto* e = root->AddComponent<E4>();
    if (!ReadEnemy(*e, o, ctx, 1)) return nullptr;
    e->delayDuration = delay;
    e->moving = ctx.GetBool(o, "moving", true);

    GameObject* body = scene.CreateObject("Body", root);
    e->anim = Skeleton(scene, body, look->skeleton);
    Dress(scene, *e, body, look->size, *damage);

    GameObject* walkerObj = scene.CreateObject("Path", root);
    auto* walker = walkerObj->AddComponent<AutoMoving>();
    walker->openEnded = true;
    walker->autoMove = false;
    walker->onBallEnterMove = true;  // only the enemy starts its legs
    walker->speed = walker->reserveSpeed = speed;
    walker->startAtFirstPoint = true;
    walker->target = body;
    GameObject* marks = scene.CreateObject("Points", walkerObj);
    for (size_t i = 0; i < path.size(); ++i)
        scene.CreateObject("Point" + std::to_string(i), marks)->transform().SetPosition({path[i].x, path[i].y, 0});
    walker->pointParent = marks;
    // The route drawn faintly, so a player sees where the enemy will come.
    if (ctx.GetBool(o, "showPath", true)) {
        auto* line = walkerObj->AddComponent<LineRenderer>();
        line->SetWidth(kPathWidth);
        line->SetColor(kPathColor);
        line->sortingOrder = kEnemyOrder - 2;
        walker->line = line;
    }
    WeakRef<E4> ref(e);
    auto atEnd = [ref] {
        if (E4* enemy = ref.Get()) enemy->OnMoveComplete();
    };
    walker->onMoveNextComplete.AddListener(atEnd);
    walker->onMoveBackComplete.AddListener(atEnd);
    walker->CollectPoints();
    e->moveTemplate = walker;
    return root;
}

// A missile hanging where the map puts it until its Launch operation sets it off (wire it to a
// trigger area's onEnter); it bursts at the first wall, ground or ball it meets.
GameObject* BuildMissile(Scene& scene, const MapObject& o, LoadContext& ctx) {
    const float gravity = ctx.GetFloat(o, "gravityScale", 1.0f);
    if (!(gravity >= 0)) {
        ctx.Fail(o, "gravityScale", "is below 0");
        return nullptr;
    }
    const auto damage = ReadDamage(o, ctx);
    if (!damage) return nullptr;
    const Vector2 velocity{ctx.GetFloat(o, "velocityX", 0.0f), ctx.GetFloat(o, "velocityY", 0.0f)};
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y) || !std::isfinite(gravity)) {
        ctx.Fail(o, std::isfinite(gravity) ? "velocityX" : "gravityScale", "is not a finite number");
        return nullptr;
    }
    const Vector2 c = ctx.map().WorldCenter(o);
    GameObject* go = scene.CreateObject(o.name.empty() ? "Missle" : o.name);
    go->transform().SetPosition({c.x, c.y, 0});
    go->tag = "Bullet";
    go->SetLayer(LayerOf("Bullet"));
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetKinematic(true);  // hangs still until launched
    body->SetFreezeRotation(true);
    auto* circle = go->AddComponent<CircleCollider2D>();
    circle->SetRadius(kMissileRadius);
    circle->SetTrigger(true);
    auto* missile = go->AddComponent<Missle>();
    missile->damageType = DamageType::Fire;
    missile->SetDamage(*damage);
    missile->rigidBody = body;
    missile->launchVelocity = velocity;
    missile->gravityScale = gravity;
    go->AddComponent<ObjectTrigger>()->triggerEnter2DEvent.AddCall(go, "TriggerEnter");
    if (AtlasLibrary::Get().AtlasCount() > 0) {
        // Nose first: along its launch, or down when it simply drops.
        GameObject* picture = scene.CreateObject("Picture", go);
        const float degrees = (velocity.x == 0 && velocity.y == 0)
                                  ? -90.0f
                                  : std::atan2(velocity.y, velocity.x) * 180.0f / 3.14159265f;
        picture->transform().SetLocalEulerAngles({0, 0, degrees});
        auto* sprite = picture->AddComponent<SpriteRenderer>();
        sprite->sprite = AtlasLibrary::Get().FindSprite("enemy/missile");
        sprite->sortingOrder = kEnemyOrder + 1;
        const float across = sprite->sprite ? sprite->sprite->WorldSize().x : 0.0f;
        if (across > 0) picture->transform().SetLocalScale({kMissileLook / across, kMissileLook / across, 1});
        missile->spriteRender = sprite;
    }
    missile->effect = Burst(scene, go, "Explosion", {1.0f, 0.55f, 0.15f, 1.0f}, 40, 7.0f);
    return go;
}

GameObject* BuildE5(Scene& scene, const MapObject& o, LoadContext& ctx) {
    const Vector2 c = ctx.map().WorldCenter(o);
    const Vector2 size = ctx.map().WorldSize(o);
    const float spiderSize = 0.9f;
    const float minSpan = 0.5f;
    if (size.y < minSpan) {
        ctx.Fail(o, "", "is too short for a thread; draw its rectangle from the anchor down to the lowest point");
        return nullptr;
    }
    const int damage = ctx.GetInt(o, "damage", 1);
    GameObject* root = scene.CreateObject(o.name.empty() ? "E5" : o.name);
    root->transform().SetPosition({c.x, c.y + size.y / 2, 0});
    auto* e = root->AddComponent<E5>();
    if (!ReadEnemy(*e, o, ctx, 1)) return nullptr;
    e->moving = ctx.GetBool(o, "moving", false);
    e->moveDown = ctx.GetBool(o, "moveDown", true);
    e->idleDuration = ctx.GetFloat(o, "idleDuration", 1.0f);
    e->moveSpeed = ctx.GetFloat(o, "moveSpeed", 2.0f);
    if (e->moveSpeed <= 0) {
        ctx.Fail(o, "moveSpeed", "must be above 0");
        return nullptr;
    }
    e->moveSound = Clip("enemyMove");
    GameObject* top = scene.CreateObject("Top", root);
    GameObject* down = scene.CreateObject("Down", root);
    down->transform().SetLocalPosition({0, -size.y + spiderSize / 2, 0});
    e->top = top;
    e->down = down;
    GameObject* body = scene.CreateObject("Body", root);
    // It hangs at the top of its thread, or at the bottom when its first leg goes up.
    body->transform().SetLocalPosition({0, e->moveDown ? -spiderSize : -size.y + spiderSize / 2, 0});
    e->icon = body;
    GameObject* feet = scene.CreateObject("Feet", body);
    feet->transform().SetLocalPosition({0, -spiderSize / 2, 0});
    e->anim = Skeleton(scene, feet, "enemy_spider");
    e->idle = "idle";
    e->moveAnim = "move";
    Dress(scene, *e, feet, {spiderSize, spiderSize}, damage);
    // Hanging, its top strip sits where it is, not lifted to a rolling ball's height.
    e->health.Get()->transform().SetLocalPosition({0, spiderSize, 0});
    auto* silk = root->AddComponent<LineRenderer>();
    silk->SetWidth(0.05f);
    silk->SetColor({0.92f, 0.92f, 0.95f, 0.9f});
    silk->sortingOrder = kEnemyOrder - 1;
    e->silk = silk;
    return root;
}

// A projectile's body, area, relay and picture around the hazard already on `shot`.
GameObject* DressBullet(GameObject* shot) {
    shot->tag = "Bullet";
    shot->SetLayer(LayerOf("Bullet"));
    shot->transform().SetLocalScale({kBulletLook, kBulletLook, 1});
    auto* body = shot->AddComponent<Rigidbody2D>();
    body->SetKinematic(true);
    body->SetUseFullKinematicContacts(true);
    auto* circle = shot->AddComponent<CircleCollider2D>();
    circle->SetRadius(kBulletRadius / kBulletLook);
    circle->SetTrigger(true);
    shot->GetComponent<DamageToBall>()->damageType = DamageType::Enemy;
    shot->AddComponent<ObjectTrigger>()->triggerEnter2DEvent.AddCall(shot, "TriggerEnter");
    if (AtlasLibrary::Get().AtlasCount() > 0) {
        auto* picture = shot->AddComponent<SpriteRenderer>();
        picture->sprite = AtlasLibrary::Get().FindSprite("enemy/bullet");
        picture->sortingOrder = kEnemyOrder + 1;
    }
    return shot;
}

GameObject* BuildCanon(Scene& scene, const MapObject& o, LoadContext& ctx) {
    const std::string facingName = ctx.GetString(o, "facing", "Left");
    const auto facing = ParseDirection(facingName);
    if (!facing || *facing == MoveDirection::None) {
        ctx.Fail(o, "facing", "names '" + facingName + "'; use Left or Right");
        return nullptr;
    }
    const float range = ctx.GetFloat(o, "range", 8.0f);
    const float speed = ctx.GetFloat(o, "bulletSpeed", 5.0f);
    if (range <= 0 || speed <= 0) {
        ctx.Fail(o, range <= 0 ? "range" : "bulletSpeed", "must be above 0");
        return nullptr;
    }
    const float side = *facing == MoveDirection::Left ? -1.0f : 1.0f;
    const Vector3 foot = Foot(o, ctx);
    GameObject* root = scene.CreateObject(o.name.empty() ? "CanonFire" : o.name);
    root->transform().SetPosition(foot);
    root->SetLayer(LayerOf("Ground"));
    auto* base = root->AddComponent<BoxCollider2D>();  // the ball can stand on the turret
    base->SetSize({1.0f, 0.8f});
    base->SetOffset({0, 0.4f});
    auto* cannon = root->AddComponent<CanonFire>();
    SkeletonAnimation* anim = Skeleton(scene, root, "enemy_turret");
    anim->transform().SetLocalScale({side, 1, 1});  // drawn facing right
    cannon->anim = anim;
    cannon->detectCamera = anim->GetComponent<SkeletonRenderer>();
    cannon->attackDelay = ctx.GetFloat(o, "attackDelay", 1.5f);
    cannon->waitTime = ctx.GetFloat(o, "waitTime", 0.0f);
    cannon->bulletSpeed = speed;
    cannon->hideInInvisible = ctx.GetBool(o, "hideInInvisible", true);
    cannon->audio = Sound(scene, root, "cannonShot");
    GameObject* points = scene.CreateObject("Points", root);
    GameObject* muzzle = scene.CreateObject("Muzzle", points);
    muzzle->transform().SetLocalPosition({side * 0.75f, 0.5f, 0});
    GameObject* end = scene.CreateObject("End", points);
    end->transform().SetLocalPosition({side * (0.75f + range), 0.5f, 0});
    cannon->pointParent = points;
    const int damage = ctx.GetInt(o, "damage", 1);
    cannon->bullet = EffectTemplate([damage](Scene& s) {
        GameObject* shot = s.CreateObject("Bullet");
        shot->AddComponent<Bullet>()->SetDamage(damage);
        return DressBullet(shot);
    });
    return root;
}

GameObject* BossBullet(Scene& scene, GameObject* pivot) {
    GameObject* shot = scene.CreateObject("Bullet", pivot);
    shot->AddComponent<Bullet>();  // gone at what it hits; the boss gathers its wave again
    DressBullet(shot);
    shot->SetActive(false);
    return shot;
}

GameObject* CoinBurst(Scene& scene, GameObject* parent, int count) {
    GameObject* go = scene.CreateObject("BossCoin", parent);
    go->SetActive(false);
    go->AddComponent<BossCoin>();
    const uint32_t ballMask = Physics2D::GetMask({"Ball"});
    for (int i = 0; i < count; ++i) {
        GameObject* c = scene.CreateObject("Coin" + std::to_string(i), go);
        c->SetLayer(LayerOf("Pickup"));
        c->SetActive(false);
        auto* body = c->AddComponent<Rigidbody2D>();
        body->SetFreezeRotation(true);
        auto* area = c->AddComponent<CircleCollider2D>();
        area->SetRadius(kCoinRadius);
        area->SetTrigger(true);
        GameObject* solid = scene.CreateObject("Solid", c);
        solid->SetLayer(LayerOf("Drop"));
        auto* round = solid->AddComponent<CircleCollider2D>();
        round->SetRadius(kCoinRadius * 0.8f);
        round->SetBounciness(0.3f);
        auto* coin = c->AddComponent<Coin>();
        coin->collider = area;
        coin->mask = ballMask;
        GameObject* icon = scene.CreateObject("Icon", c);
        if (AtlasLibrary::Get().AtlasCount() > 0) {
            auto* picture = icon->AddComponent<SpriteRenderer>();
            picture->sprite = AtlasLibrary::Get().FindSprite("props/coin");
            picture->sortingOrder = kEnemyOrder + 1;
        }
        coin->icon = icon;
        GameObject* fx = scene.CreateObject("Effect", c);
        fx->SetActive(false);
        coin->effect = fx;
        c->AddComponent<ObjectTrigger>()->triggerEnter2DEvent.AddCall(c, "TriggerEnter");
    }
    return go;
}

GameObject* BuildB1(Scene& scene, const MapObject& o, LoadContext& ctx) {
    const int coins = ctx.GetInt(o, "coins", 8);
    if (coins < 0) {
        ctx.Fail(o, "coins", "is below 0");
        return nullptr;
    }
    const Vector3 foot = Foot(o, ctx);
    GameObject* root = scene.CreateObject(o.name.empty() ? "B1" : o.name);
    root->transform().SetPosition(foot);
    auto* boss = root->AddComponent<B1>();
    if (!ReadEnemy(*boss, o, ctx, 3)) return nullptr;
    boss->stunDuration = ctx.GetFloat(o, "stunDuration", 3.0f);
    boss->atk1Count = static_cast<float>(ctx.GetInt(o, "atk1Count", 3));
    boss->atk2Count = static_cast<float>(ctx.GetInt(o, "atk2Count", 2));
    boss->jumpVelocity = {ctx.GetFloat(o, "jumpX", 4.0f), ctx.GetFloat(o, "jumpY", 12.0f)};
    boss->bulletSpeed = ctx.GetFloat(o, "bulletSpeed", 6.0f);
    boss->attackRange = ctx.GetFloat(o, "attackRange", 10.0f);
    if (boss->atk1Count < 1 || boss->atk2Count < 1) {
        ctx.Fail(o, boss->atk1Count < 1 ? "atk1Count" : "atk2Count", "is below 1");
        return nullptr;
    }
    if (boss->bulletSpeed <= 0 || boss->stunDuration <= 0) {
        ctx.Fail(o, boss->bulletSpeed <= 0 ? "bulletSpeed" : "stunDuration", "must be above 0");
        return nullptr;
    }
    boss->groundLayer = Physics2D::GetMask({"Ground", "Box"});
    boss->gotDamageSound = Clip("bossGotDamage");
    boss->attack1Sound = Clip("bossAttack1");
    boss->attack2Sound = Clip("bossAttack2");
    boss->stunSound = Clip("bossStun");
    boss->dieAudio = Clip("enemyDie");

    GameObject* bodyObj = scene.CreateObject("Body", root);
    bodyObj->SetLayer(LayerOf("Enemy"));
    bodyObj->transform().SetPosition({foot.x, foot.y + kBossBodyHeight / 2, 0});
    auto* body = bodyObj->AddComponent<Rigidbody2D>();
    body->SetMass(5.0f);
    body->SetFreezeRotation(true);
    body->SetGravityScale(2.0f);
    auto* box = bodyObj->AddComponent<BoxCollider2D>();
    box->SetSize({kBossBodyWidth, kBossBodyHeight});
    box->SetFriction(0.0f);
    bodyObj->AddComponent<ObjectCollision>()->collisionEnter2DEvent.AddCall(root, "OnLanding");
    boss->rigidBody = body;

    GameObject* feet = scene.CreateObject("Feet", bodyObj);
    feet->transform().SetLocalPosition({0, -kBossBodyHeight / 2, 0});
    SkeletonAnimation* anim = Skeleton(scene, feet, "boss1", kBossScale);
    anim->initialSkinName = "calm";
    anim->Rebuild();
    anim->SetAnimation(0, "idle", true);
    boss->anim = anim;
    boss->renderer = anim->GetComponent<SkeletonRenderer>();
    Dress(scene, *boss, feet, {kBossBodyWidth, kBossBodyHeight}, ctx.GetInt(o, "damage", 1));
    boss->health.Get()->SetActive(false);  // open only while the boss is stunned
    boss->attack.Get()->SetActive(false);  // harmless until it has faded in
    boss->appearEff = Burst(scene, feet, "AppearEffect", {0.85f, 0.7f, 1.0f, 1.0f}, 30, 5.0f);
    boss->appearEff.Get()->transform().SetLocalPosition({0, kBossBodyHeight / 2, 0});

    for (int i = 0; i < kBossBullets; ++i) {
        GameObject* pivot = scene.CreateObject("Throw" + std::to_string(i), feet);
        pivot->transform().SetLocalPosition({0, kBossBulletHeight, 0});
        pivot->transform().SetLocalEulerAngles({0, 0, kBossBulletAngles[i]});
        boss->bullets.emplace_back(BossBullet(scene, pivot));
    }
    boss->coin = CoinBurst(scene, root, coins)->GetComponent<BossCoin>();
    ctx.BindEvent(o, "onDefeated", boss->onDefeated);
    return root;
}

}  // namespace

void RegisterEnemyPrefabs(PrefabRegistry& registry) {
    // E1: a rolling patrol. left, right: its end markers (objects, required); look: slime
    // (default), beetle, mushroom, frog or bomb; direction: Left (default), Right or None;
    // idleDuration: s at each end, default 1; rollSpeed: degrees/s, default 360; maxHp: default
    // 1, at least 1; damage: hit points per touch, default 1.
    const std::vector<PropertySpec> patrol = {
        {"left", PropertyKind::Object},       {"right", PropertyKind::Object},   {"look", PropertyKind::String},
        {"direction", PropertyKind::String},  {"idleDuration", PropertyKind::Float}, {"rollSpeed", PropertyKind::Float},
        {"maxHp", PropertyKind::Int},         {"damage", PropertyKind::Int}};
    registry.Register("E1", patrol, [](Scene& scene, const MapObject& o, LoadContext& ctx) {
        return BuildPatrol<E1>(scene, o, ctx, "slime");
    });
    // E2: as E1 (look default bomb), and force: jump impulse, default 12; distanceExploding:
    // units, default 2.
    std::vector<PropertySpec> jumper = patrol;
    jumper.push_back({"force", PropertyKind::Float});
    jumper.push_back({"distanceExploding", PropertyKind::Float});
    registry.Register("E2", jumper, &BuildE2);
    // E4: an enemy on a path, a polyline whose corners its feet walk, back and forth with a
    // pause and a turn at each end. look: as E1's, default mushroom; speed: units/s, default 2;
    // delayDuration: s of pause, default 1; moving: default true; showPath: draw the route,
    // default true; maxHp, damage as E1.
    registry.Register("E4",
                      {{"look", PropertyKind::String}, {"speed", PropertyKind::Float}, {"delayDuration", PropertyKind::Float},
                       {"moving", PropertyKind::Bool}, {"showPath", PropertyKind::Bool}, {"maxHp", PropertyKind::Int},
                       {"damage", PropertyKind::Int}},
                      &BuildE4);
    // Missle: a missile hanging at its object's centre until its Launch operation. velocityX,
    // velocityY: units/s at launch, default 0; gravityScale: default 1, at least 0; damage:
    // hit points, default 1.
    registry.Register("Missle",
                      {{"velocityX", PropertyKind::Float}, {"velocityY", PropertyKind::Float},
                       {"gravityScale", PropertyKind::Float}, {"damage", PropertyKind::Int}},
                      &BuildMissile);
    // E5: a spider on a thread from the top of its rectangle down to its bottom. moving: default
    // false; moveDown: first leg down (default true); idleDuration: s, default 1; moveSpeed:
    // units/s, default 2; maxHp, damage as E1.
    registry.Register("E5",
                      {{"moving", PropertyKind::Bool}, {"moveDown", PropertyKind::Bool}, {"idleDuration", PropertyKind::Float},
                       {"moveSpeed", PropertyKind::Float}, {"maxHp", PropertyKind::Int}, {"damage", PropertyKind::Int}},
                      &BuildE5);
    // CanonFire: a turret standing on its rectangle's bottom. facing: Left (default) or Right;
    // range: units the bullet flies, default 8; bulletSpeed: units/s, default 5; attackDelay: s
    // before each shot, default 1.5; waitTime: s before the first, default 0; hideInInvisible:
    // shoot only on screen, default true; damage: default 1.
    registry.Register("CanonFire",
                      {{"facing", PropertyKind::String}, {"range", PropertyKind::Float}, {"bulletSpeed", PropertyKind::Float},
                       {"attackDelay", PropertyKind::Float}, {"waitTime", PropertyKind::Float},
                       {"hideInInvisible", PropertyKind::Bool}, {"damage", PropertyKind::Int}},
                      &BuildCanon);
    // PatrolWaypoint: a marker with stop hints (StopProbability 0.5, StopDuration 3 s,
    // StopDurationVariation 2 s); patrols use its position.
    registry.Register("PatrolWaypoint",
                      {{"StopProbability", PropertyKind::Float}, {"StopDuration", PropertyKind::Float},
                       {"StopDurationVariation", PropertyKind::Float}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) {
                          GameObject* go = scene.CreateObject(o.name.empty() ? "PatrolWaypoint" : o.name);
                          go->transform().SetPosition(ctx.map().WorldCenter(o));
                          auto* w = go->AddComponent<PatrolWaypoint>();
                          w->StopProbability = ctx.GetFloat(o, "StopProbability", 0.5f);
                          w->StopDuration = ctx.GetFloat(o, "StopDuration", 3.0f);
                          w->StopDurationVariation = ctx.GetFloat(o, "StopDurationVariation", 2.0f);
                          return go;
                      });
    // B1: the first boss, standing on its rectangle's bottom; a room trigger's boss. maxHp:
    // default 3; coins: dropped at its death, default 8; stunDuration: s, default 3; atk1Count,
    // atk2Count: jumps per run, default 3 and 2; jumpX, jumpY: take-off speed, units/s, default
    // 4 and 12; bulletSpeed: units/s, default 6; attackRange: units a bullet flies, default 10;
    // onDefeated: event list run once its coins are out.
    registry.Register("B1",
                      {{"maxHp", PropertyKind::Int}, {"coins", PropertyKind::Int}, {"stunDuration", PropertyKind::Float},
                       {"atk1Count", PropertyKind::Int}, {"atk2Count", PropertyKind::Int}, {"jumpX", PropertyKind::Float},
                       {"jumpY", PropertyKind::Float}, {"bulletSpeed", PropertyKind::Float},
                       {"attackRange", PropertyKind::Float}, {"damage", PropertyKind::Int},
                       {"onDefeated", PropertyKind::EventList}},
                      &BuildB1);
}

}  // namespace rb::game

namespace rb::game {

int EnemyLayer(const char* name) { return LayerOf(name); }
AudioClipRef EnemyClip(const char* name) { return Clip(name); }
SkeletonAnimation* EnemySkeleton(Scene& scene, GameObject* parent, const std::string& name, float scale) {
    return Skeleton(scene, parent, name, scale);
}
void DressEnemy(Scene& scene, EnemyController& e, GameObject* body, Vector2 size, int damage) {
    Dress(scene, e, body, size, damage);
}
GameObject* EnemyBurst(Scene& scene, GameObject* parent, const char* name, Color color, int count, float speed) {
    return Burst(scene, parent, name, color, count, speed);
}
SimpleAudio* EnemySound(Scene& scene, GameObject* parent) { return Sound(scene, parent); }
GameObject* BossCoinBurst(Scene& scene, GameObject* parent, int count) { return CoinBurst(scene, parent, count); }
bool ReadEnemyHp(EnemyController& e, const MapObject& o, LoadContext& ctx, int defaultHp) {
    return ReadEnemy(e, o, ctx, defaultHp);
}

}  // namespace rb::game
