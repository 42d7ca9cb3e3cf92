/*
 * Keeps the touch-button and screen-shake settings in player prefs and carries changes to the live
 * controls. A setter clamps its input, Store writes it and reports whether the value being read
 * has changed, and only then does the shared Changed event fire. Each component that has started
 * listens to that event and reapplies all settings to its buttons, reading them afresh instead of
 * receiving them with the event.
 */
#include "game/services/ControlSettings.h"

#include <algorithm>

#include "engine/camera/CameraShake.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/UiImage.h"

namespace rb::game {

using platform::PlayerPrefs;

namespace {

// A missing key gives the fallback and a stored value is pulled into range: a touch size of 500
// reads as 150.
int ReadClamped(std::string_view key, int fallback, int lo, int hi) {
    return std::clamp(PlayerPrefs::GetInt(key, fallback), lo, hi);
}

// Stores the clamped value; true when what the game reads has changed.
bool Store(std::string_view key, int value, int current) {
    // An unset key is told apart from one holding the default: choosing size 100 with nothing
    // stored writes 100 but returns false, since 100 was already being read.
    const bool stored = PlayerPrefs::HasKey(key);
    if (stored && PlayerPrefs::GetInt(key) == value) return false;
    PlayerPrefs::SetInt(key, value);
    // A bad stored value mended to what was already read changes nothing the player sees.
    return value != current;
}

}  // namespace

int ControlSettings::TouchSizePercent() {
    return ReadClamped(kTouchSizeKey, kTouchSizeDefaultPercent, kTouchSizeMinPercent, kTouchSizeMaxPercent);
}

int ControlSettings::TouchAlphaPercent() {
    return ReadClamped(kTouchAlphaKey, kTouchAlphaDefaultPercent, kTouchAlphaMinPercent, kTouchAlphaMaxPercent);
}

bool ControlSettings::ScreenShake() { return ReadClamped(kScreenShakeKey, kScreenShakeDefault ? 1 : 0, 0, 1) == 1; }

EventList<>& ControlSettings::Changed() {
    static EventList<> changed;
    return changed;
}

void ControlSettings::SetTouchSizePercent(int percent) {
    const int value = std::clamp(percent, kTouchSizeMinPercent, kTouchSizeMaxPercent);
    // The current size is read as an argument, before Store overwrites it; read later, it would
    // always equal the new value.
    if (Store(kTouchSizeKey, value, TouchSizePercent())) Changed().Invoke();
}

void ControlSettings::SetTouchAlphaPercent(int percent) {
    const int value = std::clamp(percent, kTouchAlphaMinPercent, kTouchAlphaMaxPercent);
    if (Store(kTouchAlphaKey, value, TouchAlphaPercent())) Changed().Invoke();
}

void ControlSettings::SetScreenShake(bool on) {
    const bool changed = Store(kScreenShakeKey, on ? 1 : 0, ScreenShake() ? 1 : 0);
    // Runs even when nothing changed, and before the listeners, so the camera flag is already
    // right when they are told.
    ApplyScreenShake();
    if (changed) Changed().Invoke();
}

void ControlSettings::ResetVideoSettings() {
    // The old values must be read before the writes below, or the comparison at the end would find
    // no change. Listeners hear of all three settings in a single event.
    const int size = TouchSizePercent(), alpha = TouchAlphaPercent();
    const bool shake = ScreenShake();
    // Defaults are written rather than deleted so a later change of default does not move them.
    PlayerPrefs::SetInt(kTouchSizeKey, kTouchSizeDefaultPercent);
    PlayerPrefs::SetInt(kTouchAlphaKey, kTouchAlphaDefaultPercent);
    PlayerPrefs::SetInt(kScreenShakeKey, kScreenShakeDefault ? 1 : 0);
    ApplyScreenShake();
    if (size != kTouchSizeDefaultPercent || alpha != kTouchAlphaDefaultPercent || shake != kScreenShakeDefault)
        Changed().Invoke();
}

void ControlSettings::ApplyScreenShake() { CameraShake::allowShake = ScreenShake(); }

void ControlSettings::Start() {
    WeakRef<ControlSettings> self(this);
    listener_ = Changed().Add([self] {
        if (ControlSettings* s = self.Get()) s->Apply();
    });
    // The event reports only later changes, so the present settings are applied here.
    Apply();
}

void ControlSettings::OnDestroy() {
    if (listener_ != 0) Changed().Remove(listener_);
    listener_ = 0;
}

void ControlSettings::Apply() {
    const float scale = TouchScale();
    const float alpha = TouchOpacity();
    for (const auto& ref : buttons) {
        GameObject* button = ref.Get();
        if (!button) continue;
        // The scale is set outright, not multiplied, so repeated calls do not add up; a size of
        // 150 gives 1.5 each time.
        button->transform().SetLocalScale({scale, scale, 1});
        if (auto* image = button->GetComponent<UiImage>()) image->SetAlpha(alpha);
    }
    ApplyScreenShake();
}

}  // namespace rb::game
