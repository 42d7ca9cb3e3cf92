/*
 * Assembles the player's ball as one tree of objects: physics body, picture, trigger areas,
 * particle effects and behaviours. The shorter Create loads the tuning and passes it to the longer
 * one, which makes the children first, then the behaviours that point at them, and fills in the
 * controller's links last. Forces, times and radii come from BallTuning, while colours, particle
 * counts and draw orders are fixed here. Contacts reach the behaviours by operation name, through
 * relays on the stomp area and on the ball itself.
 */
#include "game/prefabs/BallPrefab.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/ball/BallAnimation.h"
#include "game/ball/BallAsBullet.h"
#include "game/ball/BallAttack.h"
#include "game/ball/BallController.h"
#include "game/ball/BallHealth.h"
#include "game/ball/BallJetPack.h"
#include "game/ball/BallMagnetic.h"
#include "game/ball/BallMovement.h"
#include "game/ball/BallTuning.h"
#include "game/ball/BurstEffect.h"
#include "game/ball/EffectTemplate.h"
#include "game/level/ObjectCollision.h"
#include "game/level/ObjectTrigger.h"

namespace rb::game {

namespace {

// The ball's skeleton draws at 10 and its other parts are set around it: exhaust 8, wings and
// puffs 9, damage overlay 11, kept bursts 12.
constexpr int kBallSortingOrder = 10;

// One burst of `count` particles and no steady stream. Speed, size and life are upper ends, with
// the lower ends at 50%, 60% and 70% of them: a speed of 3 gives 1.5 to 3, a life of 0.45 gives
// 0.315 to 0.45 s.
ParticleSettings PuffSettings(Color color, int count, float speed, float size, float life) {
    ParticleSettings s;
    s.duration = 0.05f;
    s.loop = false;
    s.playOnAwake = false;  // BurstEffect starts it when shown
    s.emissionRate = 0;
    s.bursts = {{0.0f, count, 1, 0.01f}};
    s.startLifetime = {life * 0.7f, life};
    s.startSpeed = {speed * 0.5f, speed};
    s.startSize = {size * 0.6f, size};
    s.startColor = color;
    // The colour stays and its alpha runs down to 0, so a particle fades out instead of vanishing
    // at the end of its life.
    s.colorOverLifetime = {{0.0f, color}, {1.0f, {color.r, color.g, color.b, 0.0f}}};
    s.sizeOverLifetimeEnd = 0.3f;
    s.shapeAngle = 80.0f;
    return s;
}

// A puff left in the level; it removes itself once its particles are gone.
EffectTemplate Puff(const char* name, Color color, int count, float speed, float size, float life) {
    // Captured by value, because the template is run after this function has returned. `name` is
    // copied as a pointer only, so it must outlive the template; the callers pass string literals.
    return EffectTemplate([=](Scene& scene) {
        GameObject* go = scene.CreateObject(name);
        // Inactive while it is put together, so its settings and its BurstEffect are in place by
        // the time it is switched on.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->settings = PuffSettings(color, count, speed, size, life);
        ps->sortingOrder = kBallSortingOrder - 1;
        go->AddComponent<BurstEffect>(BurstEffect::WhenDone::Destroy);
        go->SetActive(true);
        return go;
    });
}

// An effect the ball keeps and shows again and again; hidden until then.
GameObject* KeptBurst(Scene& scene, GameObject* parent, const char* name, ParticleSettings settings) {
    // Unlike a puff this is a child of the ball and is returned inactive; whoever holds it must
    // activate it for each showing, and it hides again instead of being destroyed.
    GameObject* go = scene.CreateObject(name, parent);
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->settings = settings;
    ps->sortingOrder = kBallSortingOrder + 2;
    go->AddComponent<BurstEffect>(BurstEffect::WhenDone::Hide);
    return go;
}

// A trigger circle, so overlaps are reported without pushing the ball. It comes back active and on
// the shared "BallArea" layer; a caller that wants it hidden or on another layer changes that
// afterwards.
GameObject* TriggerArea(Scene& scene, GameObject* parent, const char* name, float radius) {
    GameObject* go = scene.CreateObject(name, parent);
    go->SetLayer(Physics2D::NameToLayer("BallArea"));
    auto* area = go->AddComponent<CircleCollider2D>();
    area->SetRadius(radius);
    area->SetTrigger(true);
    return go;
}

}  // namespace

// The tuning lives only for this call. That is enough, since the other Create copies its values
// into the components and keeps no reference to it.
GameObject* BallPrefab::Create(Scene& scene, Vector3 position, bool jetpackMode) {
    BallTuning tuning;
    tuning.LoadFromFile(BallTuning::DefaultPath());
    return Create(scene, position, tuning, jetpackMode);
}

GameObject* BallPrefab::Create(Scene& scene, Vector3 position, const BallTuning& t, bool jetpackMode) {
    GameObject* ball = scene.CreateObject("Ball");
    ball->tag = "Player";
    ball->SetLayer(Physics2D::NameToLayer("Ball"));
    ball->transform().SetPosition(position);

    // Movement, bullet and jetpack are all given this one body below, so a change to its velocity
    // or gravity by one of them is felt by the others.
    auto* body = ball->AddComponent<Rigidbody2D>();
    body->SetMass(t.mass);
    body->SetLinearDrag(t.linearDrag);
    body->SetAngularDrag(t.angularDrag);
    // The same value goes to movement->gravityScale further down; keep the two equal, or the body
    // starts with a gravity the movement does not expect.
    body->SetGravityScale(t.gravityScale);
    auto* circle = ball->AddComponent<CircleCollider2D>();
    circle->SetRadius(t.radius);
    circle->SetFriction(t.friction);
    // First of the ball's behaviours, so each frame's input reaches the movement that frame.
    auto* controller = ball->AddComponent<BallController>();

    // Picture: the display root carries the facing, the icon the spin and the skeleton.
    GameObject* display = scene.CreateObject("Display", ball);
    // The object names make up the paths among BallPrefab's constants, such as
    // "Display/Icon/DamageEffect". Rename or move one here and its constant must change too.
    GameObject* icon = scene.CreateObject("Icon", display);
    auto* skeleton = icon->AddComponent<SkeletonAnimation>("ball");
    auto* skeletonRenderer = icon->AddComponent<SkeletonRenderer>();
    skeletonRenderer->sortingOrder = kBallSortingOrder;
    // A second "ball" skeleton laid over the first. As a child of the icon it turns and moves with
    // it, and it stays hidden until it is activated through the health behaviour's link.
    GameObject* damageEffect = scene.CreateObject("DamageEffect", icon);
    damageEffect->SetActive(false);
    auto* overlay = damageEffect->AddComponent<SkeletonAnimation>("ball", "classic");
    overlay->startingAnimation = "hurt";
    auto* overlayRenderer = damageEffect->AddComponent<SkeletonRenderer>();
    overlayRenderer->sortingOrder = kBallSortingOrder + 1;
    // Red at 55% opacity, drawn one step above the ball, so the ball's own picture still shows
    // through.
    overlayRenderer->SetColorOverride(Color{1.0f, 0.35f, 0.35f, 0.55f});

    GameObject* groundCheck = scene.CreateObject("GroundCheck", ball);

    // Stays active, unlike the magnet. If no "BallWeapon" layer is found, the check below leaves
    // it on the "BallArea" layer that TriggerArea gave it.
    GameObject* attackArea = TriggerArea(scene, ball, "AttackArea", t.attackRadius);
    attackArea->tag = kWeaponTag;
    // Its own layer, which meets only what can be stomped: on the shared ball-area layer it
    // would bounce the ball off every coin and trigger it rolls into.
    if (int weapon = Physics2D::NameToLayer("BallWeapon"); weapon >= 0) attackArea->SetLayer(weapon);
    // Shifted down by 40% of the ball's radius, so a radius of 0.5 puts its centre 0.2 units below
    // the ball's.
    attackArea->transform().SetLocalPosition({0, -t.radius * 0.4f, 0});
    // The area and its glow, made below, both start hidden and both go to BallMagnetic.
    GameObject* magnet = TriggerArea(scene, ball, "Magnet", t.magnetRadius);
    magnet->SetActive(false);

    // A steady glow instead of a burst, so PuffSettings does not fit. At 18 particles a second
    // living 0.4 to 0.7 s, about ten are alive at a time.
    ParticleSettings glow;
    glow.loop = true;
    glow.emissionRate = 18;
    glow.startLifetime = {0.4f, 0.7f};
    glow.startSpeed = {0.3f, 0.8f};
    glow.startSize = {0.25f, 0.45f};
    glow.shapeRadius = t.radius;
    glow.shapeAngle = 180.0f;
    glow.startColor = {1.0f, 0.85f, 0.3f, 0.8f};
    // Local space carries the particles along with the ball; in world space they would trail
    // behind it.
    glow.simulationSpace = ParticleSpace::Local;
    GameObject* magnetEffect = scene.CreateObject("MagnetEffect", ball);
    magnetEffect->SetActive(false);
    magnetEffect->AddComponent<ParticleSystem>()->settings = glow;

    GameObject* heartEffect = KeptBurst(scene, ball, "HeartEffect", PuffSettings({1.0f, 0.3f, 0.45f, 1.0f}, 12, 2.5f, 0.3f, 0.6f));
    ParticleSettings burst = PuffSettings({1.0f, 1.0f, 1.0f, 1.0f}, 28, 6.0f, 0.35f, 0.7f);
    // Widens the puff's 80 degrees to 180, so the burst flies out to all sides.
    burst.shapeAngle = 180.0f;
    // Runs on game time, so the burst slows down when the game's time scale does.
    burst.useUnscaledTime = false;
    GameObject* dieEffect = KeptBurst(scene, ball, "DieEffect", burst);

    // Wings and exhaust, shown only in jetpack levels.
    GameObject* wings = scene.CreateObject("Wings", ball);
    wings->SetActive(false);
    auto* wingSkeleton = wings->AddComponent<SkeletonAnimation>("wings");
    wings->AddComponent<SkeletonRenderer>()->sortingOrder = kBallSortingOrder - 1;
    GameObject* exhaust = scene.CreateObject("JetpackFx", ball);
    exhaust->SetActive(false);
    exhaust->transform().SetLocalPosition({0, -t.radius, 0});
    // Turned half round at the ball's lower edge, so the exhaust blows down, away from the ball.
    exhaust->transform().SetLocalEulerAngles({0, 0, 180});
    auto* exhaustFx = exhaust->AddComponent<ParticleSystem>();
    // Showing the object does not start the stream; BallJetPack holds the particle system for
    // that. At 40 a second, 8 to 14 particles are alive while it runs.
    exhaustFx->settings.playOnAwake = false;
    exhaustFx->settings.emissionRate = 40;
    exhaustFx->settings.startLifetime = {0.2f, 0.35f};
    exhaustFx->settings.startSpeed = {3.0f, 5.0f};
    exhaustFx->settings.startSize = {0.15f, 0.3f};
    exhaustFx->settings.startColor = {1.0f, 0.6f, 0.2f, 1.0f};
    exhaustFx->settings.colorOverLifetime = {{0.0f, {1.0f, 0.9f, 0.4f, 1.0f}}, {1.0f, {0.6f, 0.6f, 0.6f, 0.0f}}};
    exhaustFx->settings.shapeAngle = 12.0f;
    exhaustFx->sortingOrder = kBallSortingOrder - 2;

    // "Box" is in the ground mask and also has a mask of its own, so a box counts as something to
    // stand on and can still be told apart.
    const uint32_t ground = Physics2D::GetMask({"Ground", "Box"});
    const uint32_t wall = Physics2D::GetMask({"Wall"});
    const uint32_t box = Physics2D::GetMask({"Box"});

    auto* movement = ball->AddComponent<BallMovement>();
    movement->moveSpeed = t.moveSpeed;
    movement->acceleration = t.acceleration;
    movement->decceleration = t.decceleration;
    movement->deccelTime = t.deccelTime;
    movement->jumpForce = t.jumpForce;
    movement->jumpCutMultiple = t.jumpCutMultiple;
    movement->gravityScale = t.gravityScale;
    movement->fallGravityMultiple = t.fallGravityMultiple;
    movement->groundLayer = ground;
    movement->wallLayer = wall;
    movement->boxLayer = box;
    movement->groundCheckPoint = groundCheck;
    movement->ballRadius = t.ballRadius;
    movement->JumpCoyoteTime = t.jumpCoyoteTime;
    movement->jumpBufferTime = t.jumpBufferTime;
    movement->forcePushBox = t.forcePushBox;
    movement->effectByForceTime = t.effectByForceTime;
    // The counter starts at the full time, not at zero.
    movement->effectByForceCountTime = t.effectByForceTime;
    movement->icon = icon;
    movement->totalDisplay = display;
    movement->landingEffect = Puff("LandingDust", {0.92f, 0.86f, 0.74f, 0.9f}, 10, 3.0f, 0.35f, 0.45f);
    movement->moveEffect = Puff("MoveDust", {0.92f, 0.86f, 0.74f, 0.7f}, 3, 1.2f, 0.22f, 0.35f);
    movement->rigidbody2D = body;

    auto* health = ball->AddComponent<BallHealth>();
    health->maxHp = t.maxHp;
    health->currentHp = t.maxHp;
    health->damageForce = t.damageForce;
    health->damageEffect = damageEffect;
    health->icon = icon;
    health->dieEffect = dieEffect;

    auto* animation = ball->AddComponent<BallAnimation>();
    animation->skeleton = skeleton;
    animation->mix = {"mix_wink", "mix_surprised", "mix_laugh", "mix_cool", "mix_dizzy", "mix_hop", "mix_angry"};

    auto* attack = ball->AddComponent<BallAttack>();
    attack->pauseDuration = t.pauseDuration;
    attack->timeScale = t.timeScale;
    attack->attackForce = t.attackForce;
    // The trigger is on the child but its handler belongs to the ball, so a relay passes the
    // contact on. The operation is found by its text, which the compiler cannot check against a
    // renamed method.
    auto* attackRelay = attackArea->AddComponent<ObjectTrigger>();
    attackRelay->triggerEnter2DEvent.AddCall(ball, "OnAttackEnemy");

    auto* magnetic = ball->AddComponent<BallMagnetic>();
    magnetic->magnetic = magnet;
    magnetic->magnetEffect = magnetEffect;

    auto* bullet = ball->AddComponent<BallAsBullet>();
    bullet->rigidBody = body;
    bullet->collisionLayer = Physics2D::GetMask({"Ground", "Wall", "Box"});
    bullet->speed = t.bulletSpeed;
    bullet->trailEff = Puff("TrailPuff", {1.0f, 0.95f, 0.8f, 0.85f}, 4, 0.8f, 0.35f, 0.4f);
    // Sits on the ball itself, beside the solid circle whose collisions it reports.
    auto* contactRelay = ball->AddComponent<ObjectCollision>();
    contactRelay->collisionEnter2DEvent.AddCall(ball, "GroundCollision");

    auto* jetpack = ball->AddComponent<BallJetPack>();
    jetpack->maxSpeed = t.jetpackMaxSpeed;
    jetpack->jetpackForce = t.jetpackForce;
    jetpack->moveSpeed = t.jetpackMoveSpeed;
    jetpack->rotationSpeed = t.jetpackRotationSpeed;
    jetpack->normalizeRotationSpeed = t.jetpackNormalizeRotationSpeed;
    jetpack->acceleration = t.jetpackAcceleration;
    jetpack->fallGravityScale = t.jetpackFallGravityScale;
    jetpack->icon = icon;
    jetpack->jetpackFx = exhaustFx;
    jetpack->wings = wingSkeleton;
    jetpack->_rigidbody2D = body;

    // The controller was added first to run first, so its links stay unset until here. Everything
    // it points at has to exist by now, and no frame may run before this block is done.
    controller->magnetic = magnetic;
    controller->movement = movement;
    controller->health = health;
    controller->animation = animation;
    controller->attack = attack;
    controller->bullet = bullet;
    controller->jetpack = jetpack;
    controller->attackTransform = attackArea;
    controller->heartEffect = heartEffect;
    controller->jetpackMode = jetpackMode;
    return ball;
}

}  // namespace rb::game
