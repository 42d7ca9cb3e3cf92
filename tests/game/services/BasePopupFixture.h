#pragma once
// A paused-or-running scene with a popup canvas (1000x500, so slides cannot pass by using the
// reference screen), its controller, an enabled scene lock, and popups that record their
// callbacks in one shared log.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "game/services/BasePopup.h"
#include "game/services/PopupController.h"

namespace rb::game::test {

class BasePopupFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        Canvas* lockCanvas = ui::CreateCanvas(scene, "Lock");
        lock = lockCanvas;
        Canvas* canvas = ui::CreateCanvas(scene, "PopupCanvas");
        canvas->gameObject()->GetComponent<RectTransform>()->SetSize({1000, 500});
        shade = canvas;
        controller = canvas->gameObject()->AddComponent<PopupController>();
        controller->lockSceneCanvas = lockCanvas;
    }

    BasePopup* MakePopup(const std::string& name, PopupDisplayType type = PopupDisplayType::Zoom) {
        GameObject* go = ui::CreateRect(controller->gameObject(), name, {}, {400, 300});
        go->AddComponent<Canvas>();
        go->AddComponent<CanvasGroup>();
        auto* p = go->AddComponent<BasePopup>();
        p->displayType = type;
        Record(p, name);
        go->SetActive(false);
        return p;
    }
    void Record(BasePopup* p, const std::string& name) {
        p->openAction += [this, name] { log.push_back(name + " open"); };
        p->openCompleteAction += [this, name] { log.push_back(name + " openComplete"); };
        p->closeAction += [this, name] { log.push_back(name + " close"); };
        p->closeCompleteAction += [this, name] { log.push_back(name + " closeComplete"); };
    }
    // As the hubs do: activate, then show.
    void Open(BasePopup* p) {
        p->gameObject()->SetActive(true);
        p->Show(*controller);
    }
    void Run(float seconds) { engine.RunFrames(static_cast<int>(std::ceil(seconds / kFrame))); }
    // Long enough for any opening or closing animation to end.
    void RunAnimation() { Run(BasePopup::DURATION + 2 * kFrame); }
    void TapBack() {
        input.KeyDown(Key::Escape);
        engine.RunFrames(1);
        input.KeyUp(Key::Escape);
        engine.RunFrames(1);
    }
    bool LockOn() const { return lock->enabled(); }

    std::vector<std::string> log;
    Engine engine{{.deterministic = true}};
    InputSystem input{engine};
    Scene& scene = engine.scenes().CreateEmptyActiveScene();
    PopupController* controller = nullptr;
    Canvas* shade = nullptr;
    Canvas* lock = nullptr;
};

}  // namespace rb::game::test
