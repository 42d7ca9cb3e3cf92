#pragma once
// Small fixtures for render tests: solid-colour sprites, a scene with a camera, and a headless
// device that a test can read frames back from.
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace rb::test {

inline SpriteRef SolidSprite(Rgba8 colour, int w = 100, int h = 100, float ppu = 100.0f) {
    auto tex = std::make_shared<Texture>("solid", Image(w, h, colour));
    return Sprite::FromTexture(tex, ppu);
}

// A fresh empty folder under the system temp dir, removed with the object.
struct TempDir {
    std::filesystem::path path;
    explicit TempDir(const std::string& name) {
        path = std::filesystem::temp_directory_path() / ("rb_render_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string operator/(const std::string& file) const { return (path / file).string(); }
};

// Engine with an empty scene, a camera at the origin (3.6 half height: 100 canvas px per unit)
// and a 1280x720 headless device.
struct RenderFixture {
    Engine engine{{.deterministic = true}};
    Scene* scene = nullptr;
    Camera* camera = nullptr;
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateHeadless(1280, 720);
    std::unique_ptr<RenderSystem> system;

    RenderFixture() {
        scene = &engine.scenes().CreateEmptyActiveScene();
        GameObject* cam = scene->CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition({0, 0, -10});
        camera = cam->AddComponent<Camera>();
        camera->backgroundColor = Color::FromRGBA8(0, 0, 64);
        system = std::make_unique<RenderSystem>(engine, device.get());
    }

    SpriteRenderer* AddSprite(const std::string& name, SpriteRef sprite, Vector3 position) {
        GameObject* go = scene->CreateObject(name);
        go->transform().SetPosition(position);
        auto* sr = go->AddComponent<SpriteRenderer>();
        sr->sprite = std::move(sprite);
        return sr;
    }

    Image Frame() {
        engine.RunFrames(1);
        auto img = system->Capture();
        return img ? *img : Image();
    }
};

}  // namespace rb::test
