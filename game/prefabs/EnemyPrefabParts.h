#pragma once
// The pieces every enemy's map factory builds from: its skeleton, its stomp strip and harmful
// area, its bursts and sound, a boss's coin burst and a projectile's body. Shared by the enemy
// and boss factories.
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"

namespace rb {
class GameObject;
class Scene;
class SkeletonAnimation;
}  // namespace rb

namespace rb::game {

class EnemyController;
class LoadContext;
class SimpleAudio;
struct MapObject;

constexpr int kEnemySortingOrder = 7;  // in front of props, behind the ball

int EnemyLayer(const char* name);
AudioClipRef EnemyClip(const char* name);
SkeletonAnimation* EnemySkeleton(Scene& scene, GameObject* parent, const std::string& name, float scale = 1.0f);
// The stomp strip, harmful area, hit and death bursts and sound of an enemy whose feet are at
// `body`'s origin.
void DressEnemy(Scene& scene, EnemyController& e, GameObject* body, Vector2 size, int damage);
// A hidden particle burst that hides again once it has played.
GameObject* EnemyBurst(Scene& scene, GameObject* parent, const char* name, Color color, int count, float speed);
SimpleAudio* EnemySound(Scene& scene, GameObject* parent);
// A hidden BossCoin holding `count` coins.
GameObject* BossCoinBurst(Scene& scene, GameObject* parent, int count);
// maxHp (at least 1); false after ctx.Fail.
bool ReadEnemyHp(EnemyController& e, const MapObject& o, LoadContext& ctx, int defaultHp);

}  // namespace rb::game
