#pragma once
// The three haptic calls of the game. A rumble handler (the app sets one that drives a connected
// gamepad) plays them; without one, or when it reports no gamepad, a debug line is all there is.
// They do not read the "vibration" preference.
#include <functional>

namespace rb::game {

enum class HapticKind { Vibrate, HeavyImpact, Selection };

class Haptics {
public:
    // Returns whether a device played the effect.
    using RumbleHandler = std::function<bool(HapticKind)>;

    static void Vibrate() { Play(HapticKind::Vibrate); }
    static void HeavyImpact() { Play(HapticKind::HeavyImpact); }
    static void Selection() { Play(HapticKind::Selection); }

    static void SetRumbleHandler(RumbleHandler handler);
    static void Play(HapticKind kind);
    static const char* Name(HapticKind kind);
};

}  // namespace rb::game
