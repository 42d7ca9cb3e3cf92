#pragma once
// The ball's feel in data: content/ball/ball.json. The values here are the defaults used for
// any key the file leaves out; a file that cannot be read leaves all of them in force.
#include <string>
#include <string_view>
#include "engine/core/Math.h"

namespace rb::game {

struct BallTuning {
    // Body.
    float radius = 0.5f;            // units
    float mass = 1.0f;
    float friction = 0.6f;
    float linearDrag = 0.3f;        // 1/s
    float angularDrag = 1.5f;       // 1/s
    // Movement.
    float moveSpeed = 7.5f;         // units/s
    float acceleration = 55.0f;     // units/s²
    float decceleration = 70.0f;    // units/s²
    float deccelTime = 0.12f;       // s
    float jumpForce = 11.0f;        // units/s
    float jumpCutMultiple = 0.5f;
    float gravityScale = 2.6f;
    float fallGravityMultiple = 1.6f;
    float jumpCoyoteTime = 0.1f;    // s
    float jumpBufferTime = 0.1f;    // s
    float forcePushBox = 3.0f;
    float effectByForceTime = 0.5f; // s
    float ballRadius = 0.55f;       // units: wall/box probe offset
    // Health.
    int maxHp = 3;
    Vector2 damageForce{5.0f, 7.0f};  // units/s
    // Stomp.
    float pauseDuration = 0.1f;     // s, real time
    float timeScale = 0.2f;
    Vector2 attackForce{0.0f, 9.0f};  // units/s
    float attackRadius = 0.45f;     // units
    float magnetRadius = 3.5f;      // units
    // Cannon.
    float bulletSpeed = 18.0f;      // units/s
    // Jetpack.
    float jetpackMaxSpeed = 4.5f;   // units/s
    float jetpackForce = 50.0f;
    float jetpackMoveSpeed = 5.0f;  // units/s
    float jetpackRotationSpeed = 5.0f;
    float jetpackNormalizeRotationSpeed = 3.0f;
    float jetpackAcceleration = 30.0f;  // units/s²
    float jetpackFallGravityScale = 2.0f;

    // Reads the file over the defaults; on a fault logs the file and the key and returns false
    // (a value of the wrong type, or one out of its sane range, keeps its default).
    bool LoadFromFile(const std::string& path);
    bool LoadFromJson(std::string_view text, const std::string& sourceName);

    static std::string DefaultPath();  // content/ball/ball.json
};

}  // namespace rb::game
