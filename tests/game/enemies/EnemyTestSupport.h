#pragma once
// A bare enemy in a small level scene: its health strip above its origin, its harmful area
// around it, a skeleton, and a stomp area to hit it with.
#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/enemies/EnemyController.h"
#include "tests/game/level/GamePlayControllerFixture.h"

namespace playtest {

template <class T>
struct EnemySetup {
    T* enemy = nullptr;
    GameObject* health = nullptr;
    GameObject* attack = nullptr;
    GameObject* dieEffect = nullptr;
    SkeletonAnimation* anim = nullptr;
};

template <class T>
EnemySetup<T> MakeEnemy(LevelScene& s, Vector3 at, const std::string& skeleton = "enemy_slime", int maxHp = 1) {
    EnemySetup<T> e;
    GameObject* root = s.scene->CreateObject("Enemy");
    root->transform().SetPosition(at);
    e.enemy = root->template AddComponent<T>();
    e.health = s.scene->CreateObject("Health", root);
    e.health->transform().SetLocalPosition({0, 1, 0});
    e.attack = s.scene->CreateObject("Attack", root);
    e.dieEffect = s.scene->CreateObject("DieEffect", root);
    e.dieEffect->SetActive(false);
    GameObject* body = s.scene->CreateObject("Anim", root);
    e.anim = body->template AddComponent<SkeletonAnimation>(skeleton);
    e.enemy->health = e.health;
    e.enemy->attack = e.attack;
    e.enemy->dieEffect = e.dieEffect;
    e.enemy->anim = e.anim;
    e.enemy->maxHp = maxHp;
    return e;
}

// The ball's stomp area (or another collider) at a point; a trigger so it pushes nothing.
inline Collider2D* Stomper(LevelScene& s, Vector3 at, const std::string& tag = "BallWeapon") {
    return s.Body("Weapon", at, "BallWeapon", tag)->GetComponent<CircleCollider2D>();
}

}  // namespace playtest
