/*
 * Drives two real popups through the popup layer and checks where the single shade ends up: in the
 * UI draw order, in raycasts and in rendered pixels. SetUp builds two ordinary canvases, the layer
 * and popups A and B, both closed. The tests open popups through Open and close them through
 * Close, run a frame, then compare DrawOrder, HitAt or a captured image with the expected state.
 * Rows of a table build on each other, so their order is part of the test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/PopupLayer.h"
#include "game/services/BasePopup.h"
#include "game/services/PopupController.h"

namespace rb::game::test {
namespace {

using Names = std::vector<std::string>;

// The scene's own canvases (one on the default layer's order 10, where popups used to land),
// the popup layer, and two side-by-side popups that open and close at once.
class PopupShadeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Canvas* menu = ui::CreateCanvas(scene, "MenuCanvas", 0, "Default");
        ui::CreateImage(menu->gameObject(), "Menu", {}, {1280, 720}, Color::white());
        Canvas* controls = ui::CreateCanvas(scene, "ControlsCanvas", 10, "Default");
        ui::CreateImage(controls->gameObject(), "Controls", {0, -300}, {100, 100}, Color::white());
        layer = BuildPopupLayer(scene);
        a = MakePopup("A", {-300, 0});
        b = MakePopup("B", {300, 0});
        engine.RunFrames(1);
    }
    // Only the child panel has an image, so a popup appears in DrawOrder as "PanelA", not "A".
    // Panels are 300 wide and centred 300 either side of the middle: A covers x 190 to 490 and B
    // 790 to 1090 on the 1280-wide canvas, so they never overlap. The object starts inactive,
    // which gives the tests a state with nothing up.
    BasePopup* MakePopup(const std::string& name, Vector2 at) {
        GameObject* go = ui::CreateRect(layer.root, name, {}, {1280, 720});
        go->AddComponent<Canvas>();
        go->AddComponent<CanvasGroup>();
        ui::CreateImage(go, "Panel" + name, at, {300, 300}, Color::white());
        auto* p = go->AddComponent<BasePopup>();
        p->displayType = PopupDisplayType::None;
        go->SetActive(false);
        return p;
    }
    // The object is activated before Show, because MakePopup leaves it inactive. Calling this on a
    // popup that is already up is allowed and is how the tests bring it back to the top.
    void Open(BasePopup* p) {
        p->gameObject()->SetActive(true);
        p->Show(*layer.controller);
    }
    Names DrawOrder() {
        Names out;
        for (const auto& e : UiSystem::Get(engine).GraphicsInOrder()) out.push_back(e.graphic->gameObject()->name);
        return out;
    }
    // Takes canvas points measured from a corner, unlike the centre-based positions in SetUp: A's
    // centre at -300 becomes 640 - 300 = 340. A null raycast result becomes a string, so a miss
    // shows up as a failed comparison and not a crash.
    std::string HitAt(Vector2 canvasPoint) {
        Graphic* g = UiSystem::Get(engine).Raycast(canvasPoint);
        return g ? g->gameObject()->name : "";
    }

    // The engine must be declared before the scene reference, which is initialised from it.
    Engine engine{{.deterministic = true}};
    Scene& scene = engine.scenes().CreateEmptyActiveScene();
    PopupLayer layer;
    BasePopup* a = nullptr;
    BasePopup* b = nullptr;
};

TEST_F(PopupShadeTest, ShadeSitsDirectlyBeneathTheTopPopupAndAboveEverythingElse) {
    const Vector2 overA{640 - 300, 360};  // on A's panel only
    struct Step {
        const char* name;
        BasePopup* open;
        BasePopup* close;
        Names order;
        const char* hitOnA;
    } steps[] = {
        {"nothing up", nullptr, nullptr, {"Menu", "Controls"}, "Menu"},
        {"A alone", a, nullptr, {"Menu", "Controls", "Shade", "PanelA"}, "PanelA"},
        {"B over A", b, nullptr, {"Menu", "Controls", "PanelA", "Shade", "PanelB"}, "Shade"},
        {"B closed", nullptr, b, {"Menu", "Controls", "Shade", "PanelA"}, "PanelA"},
        {"B again", b, nullptr, {"Menu", "Controls", "PanelA", "Shade", "PanelB"}, "Shade"},
        {"A shown again goes on top", a, nullptr, {"Menu", "Controls", "PanelB", "Shade", "PanelA"}, "PanelA"},
        {"A closed", nullptr, a, {"Menu", "Controls", "Shade", "PanelB"}, "Shade"},
        {"all closed", nullptr, b, {"Menu", "Controls"}, "Menu"},
    };
    // State carries over from row to row: "B closed" expects A on top only because A was opened
    // two rows earlier and is still up. The frame lets the change settle before order and hits are
    // read.
    for (const Step& s : steps) {
        if (s.open) Open(s.open);
        if (s.close) s.close->Close();
        engine.RunFrames(1);
        EXPECT_EQ(DrawOrder(), s.order) << s.name;
        EXPECT_EQ(HitAt(overA), s.hitOnA) << s.name;
    }
}

// What the renderer draws agrees: the shade darkens the menu once and the lower popup, never the top.
TEST_F(PopupShadeTest, DrawnFrameDimsEverythingButTheTopPopup) {
    auto device = RenderDevice::CreateHeadless(1280, 720);
    RenderSystem render{engine, device.get()};
    // Runs a frame before capturing, so one table row advances three frames. A failed capture
    // gives -1, which fails both the lit check and the lower bound of the dim check.
    auto brightness = [&](int x, int y) {
        engine.RunFrames(1);
        auto frame = render.Capture();
        return frame ? static_cast<int>(frame->At(x, y).r) : -1;
    };
    constexpr int kLit = 250, kDim = 130;  // white, and white under one 0.55 shade (about 115)
    // While B is closed its sample point shows the menu behind it, so bDim is true in "A alone"
    // and "B closed", where the menu is shaded.
    struct Step {
        const char* name;
        BasePopup* open;
        BasePopup* close;
        bool menuDim, aDim, bDim;  // b only counts while B is up
    } steps[] = {
        {"A alone", a, nullptr, true, false, true},
        {"B over A", b, nullptr, true, true, false},
        {"B closed", nullptr, b, true, false, true},
        {"A closed", nullptr, a, false, false, false},
    };
    for (const Step& s : steps) {
        if (s.open) Open(s.open);
        if (s.close) s.close->Close();
        auto expect = [&](int value, bool dim, const char* where) {
            if (dim) {
                EXPECT_LT(value, kDim) << s.name << " at " << where;
                // White under two shades would be about 255 x 0.45 x 0.45 = 52, below this floor,
                // while one shade gives about 115.
                EXPECT_GT(value, 60) << s.name << " at " << where << ": dimmed once, not once per popup";
            } else {
                EXPECT_GT(value, kLit) << s.name << " at " << where;
            }
        };
        expect(brightness(640, 60), s.menuDim, "menu");
        expect(brightness(340, 360), s.aDim, "A");
        expect(brightness(940, 360), s.bDim, "B");
    }
}

TEST_F(PopupShadeTest, SceneLockStaysBeneathThePopups) {
    layer.lockSceneCanvas->SetEnabled(true);
    Open(a);  // opens at once, so the lock is never released
    engine.RunFrames(1);
    EXPECT_EQ(HitAt({640 - 300, 360}), "PanelA");
    // This point lies above or below both panels, so the hit shows that the shade, not the lock,
    // takes input outside the popup.
    EXPECT_EQ(HitAt({640, 40}), "Shade");
}

TEST_F(PopupShadeTest, ShadeGoesOffWhenItsControllerIsDestroyed) {
    Open(a);
    // Destroying the root takes the open popup away with the controller. The centre point checked
    // below lies between the two panels, where a leftover shade would still catch the hit.
    scene.Destroy(layer.root);
    engine.RunFrames(1);
    EXPECT_EQ(DrawOrder(), (Names{"Menu", "Controls"}));
    EXPECT_EQ(HitAt({640, 360}), "Menu");
}

}  // namespace
}  // namespace rb::game::test
