#pragma once
// A scene with a main camera carrying a rig (and its optional parts) and a target to follow.
#include "engine/camera/CameraCinematics.h"
#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraShake.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace rb::test {

struct CameraScene {
    Engine engine{{.deterministic = true}};
    Scene* scene = &engine.scenes().CreateEmptyActiveScene();
    GameObject* cameraObject = scene->CreateObject("Main Camera");
    Camera* camera = nullptr;
    CameraRig* rig = nullptr;
    GameObject* ball = scene->CreateObject("ball");

    explicit CameraScene(float smoothTime = 0) {
        cameraObject->tag = "MainCamera";
        cameraObject->transform().SetPosition({0, 0, -10});
        camera = cameraObject->AddComponent<Camera>();  // half view 6.4 x 3.6
        rig = cameraObject->AddComponent<CameraRig>();
        rig->smoothTime = smoothTime;
        rig->AddTarget(ball);
    }
    Vector2 CameraAt() const { return Vector2(cameraObject->transform().Position()); }
    void MoveBall(Vector2 p) { ball->transform().SetPosition({p.x, p.y, 0}); }
};

}  // namespace rb::test
