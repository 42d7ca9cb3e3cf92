#pragma once
// Small pieces that the level-object factories share: placing an object where the map put it,
// the map rectangle as a trigger area, a picture from the baked art.
#include <cstdint>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "game/data/GameEnums.h"

namespace rb {
class Collider2D;
class GameObject;
class Scene;
class SpriteRenderer;
}  // namespace rb

namespace rb::game {

class Coin;
class LoadContext;
class SimpleAudio;
struct MapObject;

// A root object named after the map object (or `defaultName`) at its centre on `layer`,
// turned as the map turns it when `turned`.
GameObject* PlaceObject(Scene& scene, const MapObject& o, LoadContext& ctx, const char* defaultName, const char* layer,
                        bool turned = true);
// The map object's rectangle as a trigger area on `go`, so a designer sizes it in the editor.
Collider2D* MapRectTrigger(GameObject* go, const MapObject& o, LoadContext& ctx);
// The mask of the ball's own layer.
uint32_t BallLayerMask();
// The mask of one named physics layer; 0 when the layer is unknown.
uint32_t LayerMask(const char* layer);
// A round trigger area on `go`.
Collider2D* RoundTrigger(GameObject* go, float radius);
// Entries into the object's trigger area call `operation` on it.
void Relay(GameObject* go, const char* operation);
GameObject* HiddenChild(Scene& scene, GameObject* parent, const char* name);
// Makes `go` a coin: its round area, picture, effect and relay. The ball takes it, and so does
// the ball's magnet reach once a magnet is collected.
Coin* MapCoin(Scene& scene, GameObject* go, float radius);
// A hidden child that bursts into sparks each time it is shown, then hides again.
GameObject* SparkBurst(Scene& scene, GameObject* parent, const char* name, Color color, int order);
// What a hazard deals: the `damageType` property (Object, Water, Fire or Enemy; defaultType when
// absent) and `damage` (hit points, not below 0, default 1). None after ctx.Fail.
struct DealtDamage {
    DamageType type = DamageType::Object;
    int damage = 1;
};
std::optional<DealtDamage> ReadDamage(LoadContext& ctx, const MapObject& o, DamageType defaultType);
// A picture from the baked art; none in scenes built without art (tests, tools), so they stay
// bare rather than filling the log with missing regions.
SpriteRenderer* MapPicture(GameObject* go, const char* region, int order, std::optional<Vector2> stretchTo = {});

// A sound clip named by a string property; null when the property is absent. A name the
// game's sounds lack stops the load, unless no sounds are loaded at all (tests, tools).
// `ok` turns false on that failure.
AudioClipRef MapClip(const MapObject& o, LoadContext& ctx, const char* property, bool& ok);
// A sound player on its own child: a player that stops switches its object off.
SimpleAudio* MapSoundPlayer(Scene& scene, GameObject* parent, AudioClipRef clip = {});

}  // namespace rb::game
