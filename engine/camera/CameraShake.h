#pragma once
// Screen shake by named preset ("EarthquakeHard", "EarthquakeSoft"): one-shot shakes that die
// out over their duration, and a constant shake that runs until stopped with a fade. The offset
// is added to the camera after following, so the camera ends exactly where it would be at rest.
#include <string_view>
#include <vector>

#include "engine/camera/CameraConfig.h"
#include "engine/core/Component.h"

namespace rb {

class CameraShake final : public Component {
public:
    // The player's setting: when false, shake calls do nothing and running shakes stop.
    static bool allowShake;

    // The shake of the main camera, if it has one.
    static CameraShake* Main();

    // False (and one warning) for an unknown preset.
    bool Shake(std::string_view preset);
    void Shake(const ShakePreset& preset);
    bool ConstantShake(std::string_view preset);
    void ConstantShake(const ShakePreset& preset);
    // Fades the constant shake out over fadeSeconds (0: at once).
    void StopConstantShake(float fadeSeconds = 0);
    // Ends every shake at once.
    void StopShaking();

    bool isShaking() const;
    Vector2 Offset() const { return offset_; }

    // For the rig: advances by dt (scaled time) and returns the offset to add.
    Vector2 Step(float dt);

private:
    struct Active {
        ShakePreset preset;
        float age = 0;           // s
        bool constant = false;
        bool fading = false;     // a constant shake on its way out
        float fadeLeft = 0;      // s
        float fadeLength = 0;    // s
        float seed = 0;
    };
    std::vector<Active> shakes_;
    Vector2 offset_;
    float seedCounter_ = 0;
};

}  // namespace rb
