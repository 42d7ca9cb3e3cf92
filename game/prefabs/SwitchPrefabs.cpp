#include "game/prefabs/SwitchPrefabs.h"

#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/LoadContext.h"
#include "game/level/ObjectTrigger.h"
#include "game/level/TiledMap.h"
#include "game/objects/Ice.h"
#include "game/objects/JoySwitch.h"
#include "game/objects/LaserGun.h"
#include "game/objects/LightFreezeWater.h"
#include "game/objects/LightRay.h"
#include "game/objects/StandUpSwitch.h"
#include "game/prefabs/PrefabParts.h"
#include "game/prefabs/PrefabRegistry.h"
#include "game/services/SimpleAudio.h"

namespace rb::game {
namespace {

constexpr int kBackOrder = 3;   // behind the ball (10) and the pick-ups
constexpr int kFrontOrder = 4;
constexpr int kLampOrder = 5;
constexpr int kBeamOrder = 8;   // over the terrain, under the ball

constexpr float kLeverHingeHeight = 0.3f;   // world units above the map rectangle's bottom
constexpr float kLampHeight = 0.14f;
constexpr float kPlateUpHeight = 0.12f;     // the button's foot above the rectangle's bottom
constexpr float kPlateDownHeight = 0.0f;
constexpr float kNozzle = 0.4f;             // world units from an emitter's centre to its beam

constexpr Color kLaserColor{1.0f, 0.12f, 0.2f, 0.9f};
constexpr float kLaserWidth = 0.14f;
constexpr Color kFrostColor{0.55f, 0.9f, 1.0f, 0.7f};
constexpr float kFrostWidth = 0.3f;
constexpr Color kDaylightColor{1.0f, 0.95f, 0.7f, 0.3f};
constexpr float kDaylightWidth = 0.8f;

uint32_t Layers(std::initializer_list<std::string_view> names) { return Physics2D::GetMask(names); }

// What a beam stops on: the level's solid ground, walls and boxes (ice is on the ground layer).
uint32_t BeamStops() { return Layers({"Ground", "Wall", "Box"}); }

bool PositiveDuration(LoadContext& ctx, const MapObject& o, float value) {
    if (value > 0) return true;
    ctx.Fail(o, "duration", "is " + std::to_string(value) + "; give a time above 0 s");
    return false;
}

bool PositiveLength(LoadContext& ctx, const MapObject& o, const char* property, float value) {
    if (value > 0) return true;
    ctx.Fail(o, property, "is " + std::to_string(value) + "; give a length above 0");
    return false;
}

GameObject* Child(Scene& scene, GameObject* parent, const char* name, Vector2 at = {}) {
    GameObject* child = scene.CreateObject(name, parent);
    child->transform().SetLocalPosition({at.x, at.y, 0});
    return child;
}

// A click on its own object: a finished one-shot puts its player's object to sleep.
SimpleAudio* Sound(Scene& scene, GameObject* parent, const char* clip) {
    GameObject* go = scene.CreateObject("Sound", parent);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = AudioSystem::Instance().clips().Find(clip);
    source->outputAudioMixerGroup = AudioSystem::Instance().mixer().FindGroup("Sfx");
    return go->AddComponent<SimpleAudio>();
}

// A red lamp while off and a green one while on, so the player sees what a switch did.
void StateLamp(Scene& scene, Switch& sw, GameObject* parent, Vector2 at) {
    GameObject* offLamp = Child(scene, parent, "LampOff", at);
    GameObject* onLamp = Child(scene, parent, "LampOn", at);
    MapPicture(offLamp, "devices/lamp_off", kLampOrder);
    MapPicture(onLamp, "devices/lamp_on", kLampOrder);
    offLamp->SetActive(!sw.isOn);
    onLamp->SetActive(sw.isOn);
    WeakRef<GameObject> offRef(offLamp), onRef(onLamp);
    auto show = [offRef, onRef](bool on) {
        if (GameObject* g = offRef.Get()) g->SetActive(!on);
        if (GameObject* g = onRef.Get()) g->SetActive(on);
    };
    sw.switchOn.AddListener([show] { show(true); });
    sw.switchOff.AddListener([show] { show(false); });
}

void Relay(GameObject* go, bool withExit) {
    auto* relay = go->AddComponent<ObjectTrigger>();
    relay->triggerEnter2DEvent.AddCall(go, "TriggerEnter");
    if (withExit) relay->triggerExit2DEvent.AddCall(go, "TriggerExit");
}

LineRenderer* Beam(GameObject* go, Color color, float width) {
    auto* line = go->AddComponent<LineRenderer>();
    line->SetColor(color);
    line->SetWidth(width);
    line->sortingOrder = kBeamOrder;
    return line;
}

// The common switch fields and wiring.
bool ReadSwitch(Switch& sw, const MapObject& o, LoadContext& ctx, float defaultDuration) {
    sw.duration = ctx.GetFloat(o, "duration", defaultDuration);
    if (!PositiveDuration(ctx, o, sw.duration)) return false;
    sw.isOn = ctx.GetBool(o, "isOn", false);
    sw.mask = Layers({"Ball", "Box"});
    ctx.BindEvent(o, "switchOn", sw.switchOn);
    ctx.BindEvent(o, "switchOff", sw.switchOff);
    return true;
}

const std::vector<PropertySpec> kSwitchProperties = {{"duration", PropertyKind::Float},
                                                     {"isOn", PropertyKind::Bool},
                                                     {"switchOn", PropertyKind::EventList},
                                                     {"switchOff", PropertyKind::EventList}};

std::vector<PropertySpec> With(std::vector<PropertySpec> more) {
    std::vector<PropertySpec> all = kSwitchProperties;
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

}  // namespace

void RegisterSwitchPrefabs(PrefabRegistry& registry) {
    // A lever standing on the bottom of its rectangle, which is also the area the ball pushes.
    // duration: s, default 0.3; isOn: default false; oneTime: falls over once, default false;
    // offAngle, onAngle: degrees, default 30 and -30 (pushed over from the left);
    // mirrored: default false; switchOn, switchOff: event lists.
    registry.Register(
        "JoySwitch",
        With({{"oneTime", PropertyKind::Bool},
              {"offAngle", PropertyKind::Float},
              {"onAngle", PropertyKind::Float},
              {"mirrored", PropertyKind::Bool}}),
        [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
            GameObject* go = PlaceObject(scene, o, ctx, "Lever", "Trigger");
            auto* lever = go->AddComponent<JoySwitch>();
            if (!ReadSwitch(*lever, o, ctx, 0.3f)) return nullptr;
            lever->oneTime = ctx.GetBool(o, "oneTime", false);
            lever->offAngle = ctx.GetFloat(o, "offAngle", 30.0f);
            lever->onAngle = ctx.GetFloat(o, "onAngle", -30.0f);
            if (ctx.GetBool(o, "mirrored", false)) go->transform().SetLocalScale({-1, 1, 1});
            MapRectTrigger(go, o, ctx);
            const float floor = -ctx.map().WorldSize(o).y / 2;
            GameObject* handle = Child(scene, go, "Handle", {0, floor + kLeverHingeHeight});
            MapPicture(handle, "devices/lever_handle", kBackOrder);
            lever->switchObj = handle;
            GameObject* base = Child(scene, go, "Base", {0, floor});
            MapPicture(base, "devices/lever_base", kFrontOrder);
            StateLamp(scene, *lever, go, {0, floor + kLampHeight});
            lever->simpleAudio = Sound(scene, go, "switchClick");
            WeakRef<SimpleAudio> click(lever->simpleAudio);
            auto play = [click] {
                if (SimpleAudio* a = click.Get()) a->Play();
            };
            lever->switchOn.AddListener(play);
            lever->switchOff.AddListener(play);
            Relay(go, false);
            return go;
        });
    registry.AddAlias("Lever", "JoySwitch");

    // A plate lying on the bottom of its rectangle, which is also the area a body stands in.
    // duration: s, default 0.15; isOn: default false; switchOn, switchOff: event lists.
    registry.Register("StandUpSwitch", kSwitchProperties,
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          GameObject* go = PlaceObject(scene, o, ctx, "Plate", "Trigger");
                          auto* plate = go->AddComponent<StandUpSwitch>();
                          if (!ReadSwitch(*plate, o, ctx, 0.15f)) return nullptr;
                          MapRectTrigger(go, o, ctx);
                          const float floor = -ctx.map().WorldSize(o).y / 2;
                          plate->off = Child(scene, go, "Off", {0, floor + kPlateUpHeight});
                          plate->on = Child(scene, go, "On", {0, floor + kPlateDownHeight});
                          GameObject* button = Child(scene, go, "Button", {0, floor + kPlateUpHeight});
                          MapPicture(button, "devices/plate_button", kBackOrder);
                          plate->switchObj = button;
                          GameObject* base = Child(scene, go, "Base", {0, floor - kLampHeight});
                          MapPicture(base, "devices/plate_base", kFrontOrder);
                          StateLamp(scene, *plate, go, {0, floor});
                          plate->simpleAudio = Sound(scene, go, "switchClick");
                          Relay(go, true);
                          return go;
                      });
    registry.AddAlias("PressurePlate", "StandUpSwitch");

    // A laser gun centred on the map object, shooting along its up direction (turn the object
    // in the map to aim it). isOn: default true; maxDistance: world units, default 100;
    // damage: default 1; damageType: Object, Water, Fire (default) or Enemy;
    // lostLifeWhenDie: default true.
    registry.Register("LaserGun",
                      {{"isOn", PropertyKind::Bool},
                       {"maxDistance", PropertyKind::Float},
                       {"damage", PropertyKind::Int},
                       {"damageType", PropertyKind::String},
                       {"lostLifeWhenDie", PropertyKind::Bool}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          const auto dealt = ReadDamage(ctx, o, DamageType::Fire);
                          if (!dealt) return nullptr;
                          const float reach = ctx.GetFloat(o, "maxDistance", LaserGun::kDefaultMaxDistance);
                          if (!PositiveLength(ctx, o, "maxDistance", reach)) return nullptr;
                          GameObject* go = PlaceObject(scene, o, ctx, "Laser", "Default");
                          auto* laser = go->AddComponent<LaserGun>();
                          laser->isOn = ctx.GetBool(o, "isOn", true);
                          laser->_maxDistance = reach;
                          laser->damage = dealt->damage;
                          laser->damageType = dealt->type;
                          laser->lostLifeWhenDie = ctx.GetBool(o, "lostLifeWhenDie", true);
                          laser->layerMask = BeamStops();
                          laser->damageMask = BallLayerMask();
                          laser->startPoint = Child(scene, go, "StartPoint", {0, kNozzle});
                          laser->offState = Child(scene, go, "Off");
                          GameObject* on = Child(scene, go, "On");
                          laser->onState = on;
                          laser->laserLine = Beam(on, kLaserColor, kLaserWidth);
                          GameObject* end = Child(scene, on, "End");
                          MapPicture(end, "devices/laser_spark", kBeamOrder + 1);
                          laser->end = end;
                          MapPicture(go, "devices/laser_emitter", kLampOrder);
                          laser->simpleAudio = Sound(scene, go, "laserHum");
                          return go;
                      });

    // A soft shaft of light from the map object along its up direction, for looks only.
    // maxDistance: world units, default 1000.
    registry.Register("LightRay", {{"maxDistance", PropertyKind::Float}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          const float reach = ctx.GetFloat(o, "maxDistance", LightRay::kDefaultMaxDistance);
                          if (!PositiveLength(ctx, o, "maxDistance", reach)) return nullptr;
                          GameObject* go = PlaceObject(scene, o, ctx, "LightRay", "Default");
                          auto* ray = go->AddComponent<LightRay>();
                          ray->_maxDistance = reach;
                          ray->layerMask = BeamStops();
                          ray->startPoint = go;
                          ray->laserLine = Beam(go, kDaylightColor, kDaylightWidth);
                          ray->laserLine->sortingOrder = kBackOrder - 1;
                          return go;
                      });

    // A freezing lamp centred on the map object, shining along its up direction: the ice it
    // falls on stays frozen. isOn: default false; maxDistance: world units, default 100.
    registry.Register("LightFreezeWater", {{"isOn", PropertyKind::Bool}, {"maxDistance", PropertyKind::Float}},
                      [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
                          const float reach = ctx.GetFloat(o, "maxDistance", LightFreezeWater::kDefaultMaxDistance);
                          if (!PositiveLength(ctx, o, "maxDistance", reach)) return nullptr;
                          GameObject* go = PlaceObject(scene, o, ctx, "FreezeLight", "Default");
                          auto* light = go->AddComponent<LightFreezeWater>();
                          light->isOn = ctx.GetBool(o, "isOn", false);
                          light->maxDistance = reach;
                          light->layerMask = BeamStops();
                          light->startPoint = Child(scene, go, "StartPoint", {0, kNozzle});
                          light->offState = Child(scene, go, "Off");
                          GameObject* on = Child(scene, go, "On");
                          light->onState = on;
                          light->laserLine = Beam(on, kFrostColor, kFrostWidth);
                          GameObject* end = Child(scene, on, "End");
                          MapPicture(end, "devices/frost_spark", kBeamOrder + 1);
                          light->endPoint = end;
                          MapPicture(go, "devices/light_emitter", kLampOrder);
                          return go;
                      });

    // Water that freezing light turns to ice: the map rectangle is the ice's surface.
    registry.Register("Ice", {}, [](Scene& scene, const MapObject& o, LoadContext& ctx) -> GameObject* {
        GameObject* go = PlaceObject(scene, o, ctx, "Ice", "Ground", false);
        const Vector2 size = ctx.map().WorldSize(o);
        auto* box = go->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        box->SetTrigger(true);
        auto* ice = go->AddComponent<Ice>();
        ice->collider2D = box;
        ice->blockMask = BallLayerMask() | Layers({"Box"});
        if (SpriteRenderer* sprite = MapPicture(go, "devices/ice", kLampOrder, size)) {
            sprite->drawMode = SpriteDrawMode::Tiled;
            sprite->color.a = 0;
            ice->iceRenderer = sprite;
        }
        ice->simpleAudio = Sound(scene, go, "freezeSound");
        return go;
    });
}

}  // namespace rb::game
