/*
 * Slides a tab's face between two heights as its toggle changes, while Init places it at once
 * without a tween.
 */
#include "game/menu/ShopMenuToggle.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Toggle.h"

namespace rb::game {

void ShopMenuToggle::Init() {
    Toggle* t = tab.Get();
    if (!t) {
        Log::Warn("ShopMenuToggle on '" + gameObject()->name + "': no tab toggle set; it stays as it is");
        return;
    }
    t->onValueChanged += [this](bool on) { OnTab(on); };
    if (GameObject* g = target.Get()) g->transform().SetLocalPosition({0, t->isOn() ? yOn : yOff, 0});
    OnValueChange(t->isOn(), 0);
}

void ShopMenuToggle::OnTab(bool on) {
    GameObject* g = target.Get();
    // A sink still under way has to stop here: its OnComplete would otherwise show the off
    // pictures on a tab that has just been chosen again.
    _move.Kill();
    if (on) OnValueChange(true, 0);
    if (!g) {
        if (!on) OnValueChange(false, 0);
        return;
    }
    _move = Tweens::LocalMoveY(g->transform(), on ? yOn : yOff, duration)
                .SetEase(Ease::InOutSine)
                .SetUpdate(true)
                .SetTarget(*g);
    if (!on) _move.OnComplete([this] { OnValueChange(false, 0); });
}

}  // namespace rb::game
