#pragma once
// Process-wide physics settings: gravity, solver iterations, layer names and the layer collision
// matrix. Defaults below; content/config/physics_layers.json overrides them at start-up.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace rb {

class PhysicsSettings {
public:
    static constexpr int kLayerCount = 32;

    Vector2 gravity{0.0f, -9.81f};      // units/s²
    int velocityIterations = 8;
    int positionIterations = 3;
    float defaultFriction = 0.4f;
    float defaultBounciness = 0.0f;

    // Reads the JSON file; on any error keeps the current values, logs the file and the fault,
    // and returns false.
    bool LoadFromFile(const std::string& path);
    bool LoadFromJson(std::string_view text, const std::string& sourceName);
    void ResetToDefaults();

    // Layer collision matrix; every pair collides unless told otherwise. Symmetric.
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    uint32_t CollisionMask(int layer) const { return matrix_[Index(layer)]; }

    std::string LayerToName(int layer) const { return names_[Index(layer)]; }
    // -1 for an unknown name.
    int NameToLayer(std::string_view name) const;
    void SetLayerName(int layer, std::string name);
    // Mask of the named layers; unknown names are logged and left out.
    uint32_t GetMask(std::initializer_list<std::string_view> layerNames) const;

    // Grows on every change of the matrix, so worlds know when to re-filter their contacts.
    uint64_t version() const { return version_; }

    // The settings every world uses. Loaded from content on first use.
    static PhysicsSettings& Global();

private:
    static size_t Index(int layer) { return static_cast<size_t>(((layer % kLayerCount) + kLayerCount) % kLayerCount); }
    std::array<uint32_t, kLayerCount> matrix_ = Filled();
    std::array<std::string, kLayerCount> names_{};
    uint64_t version_ = 0;
    static std::array<uint32_t, kLayerCount> Filled() {
        std::array<uint32_t, kLayerCount> m{};
        m.fill(0xFFFFFFFFu);
        return m;
    }
};

}  // namespace rb
