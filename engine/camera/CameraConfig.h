#pragma once
// Shake presets and screen-transition looks, read from content/config/camera.json. A missing or
// damaged file logs one error and leaves the built-in values in force: the presets
// "EarthquakeHard" (0.35 units, 22 Hz, 0.5 s) and "EarthquakeSoft" (0.15 units, 16 Hz, 0.4 s),
// and the looks "CircleIn"/"CircleOut" (circle wipe, 0.6 s) and "Fade" (0.4 s).
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace rb {

struct ShakePreset {
    std::string name;
    float amplitude = 0.3f;     // units of camera offset at full strength
    float frequency = 18.0f;    // Hz: how fast the offset wanders
    float duration = 0.5f;      // s: a one-shot shake's length (constant shakes ignore it)
};

enum class TransitionStyle { Fade, CircleWipe };

struct TransitionLook {
    std::string name;
    TransitionStyle style = TransitionStyle::CircleWipe;
    float duration = 0.6f;      // s of real time
    Color color = Color::black();
};

struct CameraConfigData {
    std::map<std::string, ShakePreset, std::less<>> shakes;
    std::map<std::string, TransitionLook, std::less<>> transitions;
    std::string defaultEnter = "CircleIn";
    std::string defaultExit = "CircleOut";
    float followSmoothTime = 0.15f;  // s
    float roomTransitionTime = 0.8f; // s
};

class CameraConfig {
public:
    // Loaded on first use from content/config/camera.json.
    static const CameraConfigData& Get();
    // Parses a document; false with `error` (naming the entry) when it is not usable.
    static bool Parse(const std::string& json, CameraConfigData& out, std::string& error);
    static bool LoadFile(const std::string& path, CameraConfigData& out, std::string& error);
    // Replaces the loaded values (tests, tools).
    static void Set(CameraConfigData data);

    static std::optional<ShakePreset> FindShake(std::string_view name);
    static std::optional<TransitionLook> FindTransition(std::string_view name);
};

}  // namespace rb
