#pragma once
// Fades graphics with a toggle: `onObjects` show while it is on, `offObjects` while it is off.
// Every fade works on the graphics' cross-fade alpha, so an instant change and a timed one
// never leave a graphic stuck at a value the other cannot undo.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace rb {
class Graphic;
class Toggle;
}  // namespace rb

namespace rb::game {

class ToggleHelper : public Component {
public:
    static constexpr float kFadeDuration = 0.1f;  // s, real time

    std::vector<WeakRef<Graphic>> onObjects;
    std::vector<WeakRef<Graphic>> offObjects;

    void Awake() override;
    // duration 0: at once; otherwise a fade over `duration` seconds that ignores the time scale.
    void OnValueChange(bool value, float duration);

    Toggle* toggle() const { return _toggle.Get(); }

protected:
    // The creation step; shop tabs add their own look on top.
    virtual void Init();

private:
    void FadeTo(Graphic& graphic, float alpha, float duration);

    WeakRef<Toggle> _toggle;
    std::vector<Tween> _fades;
};

}  // namespace rb::game
