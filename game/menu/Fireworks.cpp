/*
 * Builds short bursts of UI images and lets tweens do the rest. MakeFirework puts a flash and a
 * ring of sparks under one root, starts their tweens and returns at once; the end of the flash's
 * growth destroys the root. PlayFireworks is a coroutine that waits a random time, asks the given
 * maker for a burst and moves it to a random spot, up to kCount times.
 */
#include "game/menu/Fireworks.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

namespace rb::game {

namespace {

constexpr int kColours = 5;  // fx/firework_1 .. _5

// InCubic keeps the picture bright and drops late: halfway through, 0.5 cubed is 0.125, so alpha
// is still 0.875. The weak reference covers a graphic destroyed before its tween ends.
void FadeOut(Graphic& g, const FireworkLook& look) {
    WeakRef<Graphic> target(&g);
    Tweens::Value(1.0f, 0.0f, look.seconds,
                  [target](float a) {
                      if (Graphic* graphic = target.Get()) graphic->crossFadeAlpha = a;
                  })
        .SetEase(Ease::InCubic)
        .SetTarget(g)
        .SetUpdate(look.unscaledTime);
}

UiImage* Picture(GameObject* parent, const char* name, float size, const std::string& sprite) {
    UiImage* image = ui::CreateImage(parent, name, {}, {size, size}, Color::white(), sprite);
    // Decoration must not catch clicks meant for the UI behind it.
    image->raycastTarget = false;
    return image;
}

}  // namespace

GameObject* MakeFirework(GameObject& parent, const FireworkLook& look) {
    GameObject* root = ui::CreateRect(&parent, "Firework", {}, {0, 0});
    const std::string colour = "fx/firework_" + std::to_string(Random::Range(1, kColours + 1));
    UiImage* flash = Picture(root, "Flash", look.flashSize, colour);
    Transform& ft = flash->gameObject()->transform();
    ft.SetLocalScale(Vector3{0.25f, 0.25f, 1});
    FadeOut(*flash, look);
    WeakRef<GameObject> self(root);
    // The flash, the fades and the spark moves all last look.seconds, so the root goes as the
    // sparks arrive and fade out.
    Tweens::Scale(ft, 1.2f, look.seconds)
        .SetEase(Ease::OutQuad)
        .SetUpdate(look.unscaledTime)
        .OnComplete([self] {
            if (GameObject* go = self.Get()) Destroy(go);
        });
    const float turn = Random::Range(0.0f, 1.0f);  // so two bursts do not look stamped
    for (int i = 0; i < look.sparks; ++i) {
        UiImage* spark = Picture(root, "Spark", look.sparkSize, "fx/firework_spark");
        // turn shifts the ring by up to one gap: 8 sparks with turn 0.5 start at 22.5 degrees and
        // follow every 45.
        const float angle = 2.0f * kPi * (static_cast<float>(i) + turn) / static_cast<float>(look.sparks);
        const Vector3 end{std::cos(angle) * look.sparkReach, std::sin(angle) * look.sparkReach, 0};
        Tweens::LocalMove(spark->gameObject()->transform(), end, look.seconds)
            .SetEase(Ease::OutCubic)
            .SetUpdate(look.unscaledTime);
        FadeOut(*spark, look);
    }
    return root;
}

// Parameters are taken by value because the coroutine runs on after the call; references could
// dangle across a wait.
Routine PlayFireworks(WeakRef<GameObject> parent, FireworkMaker make, float canvasUnitsPerUnit) {
    for (int i = 0; i < Fireworks::kCount; ++i) {
        co_await WaitForSeconds(Random::Range(Fireworks::kMinWaitSeconds, Fireworks::kMaxWaitSeconds));
        GameObject* owner = parent.Get();
        // A missing maker or parent skips this burst only; the remaining waits still run.
        if (!make || !owner) continue;
        GameObject* burst = make(*owner);
        if (!burst) continue;
        const float x = Random::Range(Fireworks::kMinX, Fireworks::kMaxX) * canvasUnitsPerUnit;
        const float y = Random::Range(Fireworks::kMinY, Fireworks::kMaxY) * canvasUnitsPerUnit;
        burst->transform().SetLocalPosition(Vector3{x, y, 0});
    }
}

}  // namespace rb::game
