/*
 * Keeps two sets of graphics in step with a toggle. Init subscribes to it and replays its current
 * state, and each change ends the running fades and starts new ones towards the opposite alphas.
 */
#include "game/menu/ToggleHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace rb::game {

void ToggleHelper::Awake() { Init(); }

void ToggleHelper::Init() {
    _toggle = gameObject()->GetComponent<Toggle>();
    if (!_toggle) {
        Log::Warn("ToggleHelper on '" + gameObject()->name + "': no toggle on the object; nothing to follow");
        return;
    }
    _toggle->onValueChanged += [this](bool value) { OnValueChange(value, kFadeDuration); };
    // Every listener, not only ours, learns the starting state.
    _toggle->onValueChanged.Invoke(_toggle->isOn());
}

void ToggleHelper::FadeTo(Graphic& graphic, float alpha, float duration) {
    if (duration == 0.0f) {
        // Applied directly, with no tween to keep, so a later change has nothing to kill.
        graphic.crossFadeAlpha = alpha;
        return;
    }
    // The graphic may be destroyed during the fade, so the setter checks a weak reference.
    WeakRef<Graphic> target = &graphic;
    _fades.push_back(Tweens::Value(graphic.crossFadeAlpha, alpha, duration,
                                   [target](float a) {
                                       if (target) target->crossFadeAlpha = a;
                                   })
                         .SetTarget(graphic)
                         .SetUpdate(true));
}

void ToggleHelper::OnValueChange(bool value, float duration) {
    // A newer state wins over a fade still under way.
    for (Tween& t : _fades) t.Kill();
    // Fades start from the alpha reached so far: a graphic caught at 0.4 goes on from 0.4, without
    // a jump.
    _fades.clear();
    for (const auto& g : onObjects)
        if (g) FadeTo(*g, value ? 1.0f : 0.0f, duration);
    for (const auto& g : offObjects)
        if (g) FadeTo(*g, value ? 0.0f : 1.0f, duration);
}

}  // namespace rb::game
