#pragma once
// The three haptic calls of the game. A rumble handler (the app sets one that drives a connected
// gamepad) plays them; without one, or when it reports no gamepad, a debug line is all there is.
// With the player's "vibration" preference off, none of them reaches the handler.
#include <functional>
#include <string_view>

namespace rb::game {

enum class HapticKind { Vibrate, HeavyImpact, Selection };

class Haptics {
public:
    // Returns whether a device played the effect.
    using RumbleHandler = std::function<bool(HapticKind)>;

    // The stored switch (an integer preference, as the sound switches): 0 on, -1 off.
    static constexpr std::string_view kVibrationKey = "vibration";
    static constexpr int kVibrationOn = 0;
    static constexpr int kVibrationOff = -1;
    static bool IsOn();

    static void Vibrate() { Play(HapticKind::Vibrate); }
    static void HeavyImpact() { Play(HapticKind::HeavyImpact); }
    static void Selection() { Play(HapticKind::Selection); }

    static void SetRumbleHandler(RumbleHandler handler);
    static void Play(HapticKind kind);
    static const char* Name(HapticKind kind);
};

}  // namespace rb::game
