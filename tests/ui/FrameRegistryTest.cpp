// The frame takes its renderers, cameras and canvases from the engine's registries: one that is
// disabled, deactivated or destroyed must neither be reached by the frame nor stay listed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderRegistry.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"

namespace rb {
namespace {

// Notes when the frame draws it.
class ProbeRenderer final : public Renderer {
public:
    // Must point at a flag before the first frame runs, since Draw writes through it without a
    // null check.
    bool* drawn = nullptr;
    // Centres a square of side 1 on the object, so a probe at the origin has its corner at (-0.5,
    // -0.5).
    std::optional<Rect> WorldBounds() const override {
        Vector3 p = transform().Position();
        return Rect{p.x - 0.5f, p.y - 0.5f, 1, 1};
    }
    void Draw(DrawList&) const override { *drawn = true; }
};

class ProbeCanvas final : public Canvas {
public:
    bool* drawn = nullptr;
    void DrawScreen(ScreenDrawList& draw) override {
        *drawn = true;
        // The base call keeps the canvas's own drawing going, so apart from the flag the probe
        // behaves as an ordinary canvas.
        Canvas::DrawScreen(draw);
    }
};

enum class Kind { Renderer, Camera, Canvas };
enum class Death { DisableComponent, DeactivateObject, DeactivateParent, DestroyComponent, DestroyObject, DestroyParent };

struct Case {
    Kind kind;
    Death death;
    const char* name;
};

struct RegistryScene {
    // Members are built in this order and torn down in reverse. The scene and the system need the
    // engine, and the system needs the device too, so both have to stand above it.
    Engine engine{{.deterministic = true}};
    Scene* scene = &engine.scenes().CreateEmptyActiveScene();
    std::unique_ptr<RenderDevice> device = RenderDevice::CreateHeadless(320, 180);
    RenderSystem system{engine, device.get()};
    Camera* fallback = nullptr;  // an untagged camera that stays, so the frame always draws
    GameObject* parent = nullptr;
    GameObject* object = nullptr;
    Kind kind;
    Component* probe = nullptr;
    // The probe as each list holds it, taken while it lives: compared, never read, once freed.
    const void* asRenderer = nullptr;
    const void* asCamera = nullptr;
    const void* asLayer = nullptr;
    const void* asCanvas = nullptr;
    bool drawn = false;

    explicit RegistryScene(Kind k) : kind(k) {
        fallback = scene->CreateObject("fallback camera")->AddComponent<Camera>();
        parent = scene->CreateObject("parent");
        object = scene->CreateObject("probe", parent);
        // Matters to the camera case: the tag makes the probe, and not the untagged fallback, the
        // answer of Camera::Main().
        object->tag = "MainCamera";
        if (kind == Kind::Renderer) {
            auto* r = object->AddComponent<ProbeRenderer>();
            r->drawn = &drawn;
            probe = r;
            // Cast to the list's element type before it becomes a void pointer: a base part may
            // sit at another address than the whole object, and Listed compares bare addresses.
            asRenderer = static_cast<Renderer*>(r);
        } else if (kind == Kind::Camera) {
            auto* c = object->AddComponent<Camera>();
            probe = c;
            asCamera = c;
        } else {
            auto* c = object->AddComponent<ProbeCanvas>();
            c->drawn = &drawn;
            probe = c;
            asCanvas = static_cast<Canvas*>(c);
            // A canvas is also listed as a ScreenLayer, whose address may differ from that of its
            // Canvas part, so each list gets a pointer of its own.
            asLayer = static_cast<ScreenLayer*>(c);
        }
    }

    // Whether the last frame reached the probe: drew it, or looked through it.
    bool Reached() {
        // Cleared first, so that a true can come from this frame alone. Each call moves the engine
        // on by one frame, which is also what lets a pending destruction finish.
        drawn = false;
        engine.RunFrames(1);
        if (kind == Kind::Camera) return Camera::Main() == asCamera;
        return drawn;
    }

    // Runs no frame, so it shows the lists just as the previous step left them.
    bool Listed() {
        RenderRegistry& r = RenderRegistry::Get(engine);
        auto holds = [](const auto& items, const void* p) {
            for (const auto* item : items)
                if (item == p) return true;
            return false;
        };
        if (kind == Kind::Renderer) return holds(r.renderers.Items(), asRenderer);
        if (kind == Kind::Camera) return holds(r.cameras.Items(), asCamera);
        // A hit in either list counts, so a dead canvas has to be gone from both.
        return holds(UiSystem::Get(engine).CanvasesInOrder(), asCanvas) || holds(r.screenLayers.Items(), asLayer);
    }

    void Kill(Death death) {
        switch (death) {
            case Death::DisableComponent: probe->SetEnabled(false); break;
            case Death::DeactivateObject: object->SetActive(false); break;
            case Death::DeactivateParent: parent->SetActive(false); break;
            case Death::DestroyComponent: Destroy(probe); break;
            case Death::DestroyObject: Destroy(object); break;
            case Death::DestroyParent: Destroy(parent); break;
        }
    }

    // Undoes the same switch that Kill threw; the three destroying deaths match no branch and
    // leave things as they are.
    void Revive(Death death) {
        if (death == Death::DisableComponent) probe->SetEnabled(true);
        if (death == Death::DeactivateObject) object->SetActive(true);
        if (death == Death::DeactivateParent) parent->SetActive(true);
    }
};

bool Destroys(Death d) { return d == Death::DestroyComponent || d == Death::DestroyObject || d == Death::DestroyParent; }

// Goes through the 18 pairs of kind and death. Each pair gets a fresh engine and scene, so nothing
// left in a registry by one death can show up in the next.
TEST(FrameRegistry, WhatIsDisabledOrDestroyedIsNeverReachedNorListed) {
    const Kind kinds[] = {Kind::Renderer, Kind::Camera, Kind::Canvas};
    const char* kindNames[] = {"renderer", "camera", "canvas"};
    const Death deaths[] = {Death::DisableComponent, Death::DeactivateObject, Death::DeactivateParent,
                            Death::DestroyComponent, Death::DestroyObject,    Death::DestroyParent};
    const char* deathNames[] = {"disabled", "object deactivated", "parent deactivated",
                                "component destroyed", "object destroyed", "parent destroyed"};
    // The bounds 3 and 6 are the lengths of the arrays above; a new kind or death needs its value,
    // its name and a larger bound.
    for (int k = 0; k < 3; ++k)
        for (int d = 0; d < 6; ++d) {
            const std::string what = std::string(kindNames[k]) + ", " + deathNames[d];
            RegistryScene s(kinds[k]);
            // Proves the probe works before it is killed. If it were never reached at all, the
            // checks for absence below would pass without meaning anything, hence an assertion
            // that stops the test.
            ASSERT_TRUE(s.Reached()) << what << ": the live one is reached";
            ASSERT_TRUE(s.Listed()) << what;
            s.Kill(deaths[d]);
            // A destroyed component lives to the end of its frame, as the life cycle says; a
            // destroyed object is left out at once.
            const bool reachedAsItDied = s.Reached();
            if (deaths[d] != Death::DestroyComponent) {
                EXPECT_FALSE(reachedAsItDied) << what << ": reached in the frame it died";
            }
            // Comes after the frame run above, so even a component destroyed on its own has met
            // its end and must be off the lists.
            EXPECT_FALSE(s.Listed()) << what << ": still listed";
            EXPECT_FALSE(s.Reached()) << what << ": reached a frame later";
            // Past this point the probe, its object or its parent may be freed, so Revive must not
            // touch them.
            if (Destroys(deaths[d])) continue;
            s.Revive(deaths[d]);
            EXPECT_TRUE(s.Reached()) << what << ": not reached once enabled again";
            EXPECT_TRUE(s.Listed()) << what << ": not listed once enabled again";
        }
}

TEST(FrameRegistry, ListsKeepTreeOrderWhateverTheOrderOfEnabling) {
    // Renderers with the same sort key draw in tree order: a later sibling over an earlier one.
    Engine engine{{.deterministic = true}};
    Scene& scene = engine.scenes().CreateEmptyActiveScene();
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b");
    GameObject* a1 = scene.CreateObject("a1", a);
    bool drawn = false;
    // Added in the reverse of tree order on purpose: a list that merely appended would read rb,
    // ra1, ra.
    auto* rb = b->AddComponent<ProbeRenderer>();
    auto* ra1 = a1->AddComponent<ProbeRenderer>();
    auto* ra = a->AddComponent<ProbeRenderer>();
    for (auto* r : {rb, ra1, ra}) r->drawn = &drawn;
    RenderRegistry& registry = RenderRegistry::Get(engine);
    EXPECT_EQ(registry.renderers.Items(), (std::vector<Renderer*>{ra, ra1, rb}));
    // Leaving and rejoining the list must not send ra to the end, which a plain append would do.
    ra->SetEnabled(false);
    ra->SetEnabled(true);
    EXPECT_EQ(registry.renderers.Items(), (std::vector<Renderer*>{ra, ra1, rb})) << "enabled again, same place";
    // No component is switched on or off here, so the list has to follow the change of parent by
    // itself. The walk is now a, b, a1, which puts ra1 last.
    a1->SetParent(b);
    EXPECT_EQ(registry.renderers.Items(), (std::vector<Renderer*>{ra, rb, ra1})) << "moved under b";
}

}  // namespace
}  // namespace rb
