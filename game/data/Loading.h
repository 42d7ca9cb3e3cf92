#pragma once
// The loading screen: shows a filling bar while the next scene loads in the background and
// holds that scene back until the bar is full. Lives for the whole run (it finishes its work
// after the switch); the newest instance wins.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/InstanceSlot.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace rb {
class AsyncOperation;
class UiImage;
}  // namespace rb

namespace rb::game {

class Loading : public Component, public SingleInstance<Loading> {
public:
    // Unscaled, after the switch is allowed: a pause opened meanwhile must not keep the screen
    // up over its own popup.
    static constexpr float kHideDelaySeconds = 0.1f;

    float loadingDuration = 1.5f;  // s the bar takes to fill; content/config/loading.json
    Ease loadingCurve = Ease::OutQuad;
    WeakRef<UiImage> loadingBar;     // filled horizontally 0 -> 1
    WeakRef<UiImage> loadingBg;      // full screen
    WeakRef<UiImage> loadingBarBg;   // frame behind the bar
    WeakRef<GameObject> container;   // root of the screen, shown while loading
    std::string loadingBgSprite, loadingBarSprite, loadingBarBgSprite;
    std::string squidLoadingBgSprite, squidLoadingBarSprite, squidLoadingBarBgSprite;

    void Awake() override;
    void OnDestroy() override;

    // Shows the screen, loads sceneName behind it and switches when the bar is full; loadSquid
    // picks the mini-game look. Returns false (and changes nothing) for a scene that cannot be
    // built, or while another load is still under way.
    bool LoadScene(const std::string& sceneName, bool loadSquid);
    bool IsLoading() const { return _operation != nullptr; }

private:
    void ApplyLook(bool loadSquid);
    Routine FinishLoad();

    std::shared_ptr<AsyncOperation> _operation;
    Tween _fill;
};

}  // namespace rb::game
