/*
 * Runs one held scene load at a time behind a screen with a bar. LoadScene checks the request,
 * dresses the screen, starts a load that may not activate yet and starts a tween on the bar; the
 * tween's end starts FinishLoad, which lets the new scene in and then hides the screen. _operation
 * is the busy mark: it is set while a load is held back and cleared once activation is allowed.
 */
#include "game/data/Loading.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiImage.h"

namespace rb::game {

void Loading::Awake() { ClaimInstance(); }

void Loading::OnDestroy() {
    _fill.Kill();
    // A held load would otherwise block every later scene change.
    if (_operation) _operation->allowSceneActivation = true;
    _operation.reset();
    ReleaseInstance();
}

void Loading::ApplyLook(bool loadSquid) {
    auto set = [](const WeakRef<UiImage>& ref, const std::string& sprite, bool nativeSize) {
        UiImage* image = ref.Get();
        if (!image) return;
        image->spriteName = sprite;
        // Comes after the sprite change, since the native size is that of the current sprite.
        if (nativeSize) image->SetNativeSize();
    };
    set(loadingBg, loadSquid ? squidLoadingBgSprite : loadingBgSprite, false);
    set(loadingBar, loadSquid ? squidLoadingBarSprite : loadingBarSprite, true);
    set(loadingBarBg, loadSquid ? squidLoadingBarBgSprite : loadingBarBgSprite, true);
}

bool Loading::LoadScene(const std::string& sceneName, bool loadSquid) {
    if (_operation) {
        Log::Warn("Loading: '" + sceneName + "' asked for while '" + _operation->sceneName() +
                  "' is still loading; the first load goes on");
        return false;
    }
    SceneManager& scenes = scene()->engine().scenes();
    if (!scenes.CanBuild(sceneName)) {
        Log::Error("Loading: no scene named '" + sceneName + "'; staying where we are");
        return false;
    }
    UiImage* bar = loadingBar.Get();
    if (bar) bar->fillMethod = FillMethod::Horizontal;
    ApplyLook(loadSquid);
    if (bar) bar->SetFillAmount(0.0f);
    if (GameObject* c = container.Get()) c->SetActive(true);

    _operation = scenes.LoadSceneAsync(sceneName);
    // Holds the loaded scene back until FinishLoad, or OnDestroy if this object goes first, sets
    // the flag to true.
    _operation->allowSceneActivation = false;

    // A negative, infinite or NaN duration becomes 0, so the bar never waits on a time that cannot
    // end; 1.5 stays 1.5.
    float seconds = std::isfinite(loadingDuration) && loadingDuration > 0.0f ? loadingDuration : 0.0f;
    // The tween's callbacks hold weak references, because the bar or this component may be
    // destroyed before the tween ends.
    WeakRef<UiImage> barRef = loadingBar;
    WeakRef<Loading> self(this);
    // Unscaled, so a screen opened while the game is paused still fills.
    _fill = Tweens::Value(0.0f, 1.0f, seconds, [barRef](float v) {
                if (UiImage* b = barRef.Get()) b->SetFillAmount(v);
            })
                .SetTarget(*gameObject())
                .SetEase(loadingCurve)
                .SetUpdate(true)
                .OnComplete([self] {
                    if (Loading* l = self.Get()) l->StartRoutine(l->FinishLoad());
                });
    return true;
}

Routine Loading::FinishLoad() {
    _fill = {};
    if (_operation) _operation->allowSceneActivation = true;
    _operation.reset();
    co_await WaitForSecondsRealtime(kHideDelaySeconds);
    if (GameObject* c = container.Get()) c->SetActive(false);
}

}  // namespace rb::game
