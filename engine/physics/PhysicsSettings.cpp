/*
 * Keeps the shared physics settings and fills them from JSON. A load works on a copy and assigns
 * it back only after every check has passed, so a bad file changes nothing. Keys the file leaves
 * out keep their current values, while "layers" and "ignore" each replace their whole table.
 * Layers are read before ignore pairs, because the pairs are resolved through the new names. The
 * version counter moves forward on resets, successful loads and matrix edits.
 */
#include "engine/physics/PhysicsSettings.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/AssetFiles.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"

namespace rb {
namespace {

using nlohmann::json;

// Returns false in every case, so a loader can log and leave in one return statement.
bool Fail(const std::string& source, const std::string& what) {
    Log::Error("Physics settings '" + source + "': " + what + "; keeping the previous settings");
    return false;
}

// Writes out only on success. A quoted number such as "5" is a JSON string and is refused.
bool ReadFinite(const json& j, float& out) {
    if (!j.is_number()) return false;
    double v = j.get<double>();
    if (!std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

PhysicsSettings& PhysicsSettings::Global() {
    // Built once, on the first call. The defaults are set first and the load result is ignored, so
    // a missing or bad file leaves the defaults in force. The work is done on the local s because
    // calling Global() in here would re-enter the static's own initialisation.
    static PhysicsSettings settings = [] {
        PhysicsSettings s;
        s.ResetToDefaults();
        s.LoadFromFile(AssetFiles::ContentPath("config/physics_layers.json"));
        return s;
    }();
    return settings;
}

void PhysicsSettings::ResetToDefaults() {
    PhysicsSettings fresh;
    fresh.names_[0] = "Default";
    // A fresh object starts at version 0. Carrying the count on, say from 5 to 6, keeps it from
    // returning to a number that a world has already seen.
    fresh.version_ = version_ + 1;
    *this = fresh;
}

bool PhysicsSettings::LoadFromFile(const std::string& path) {
    std::string text, error;
    if (!ReadFileText(path, text, error)) return Fail(path, "cannot be opened (" + error + ")");
    return LoadFromJson(text, path);
}

bool PhysicsSettings::LoadFromJson(std::string_view text, const std::string& source) {
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // line tests.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return Fail(source, "is not valid JSON");
    if (!root.is_object()) return Fail(source, "must hold a JSON object");

    // With "gravity": [1, "x"] the copy's x is already 1 when y fails, yet *this still holds the
    // old vector.
    PhysicsSettings next = *this;
    if (auto it = root.find("gravity"); it != root.end()) {
        if (!it->is_array() || it->size() != 2 || !ReadFinite((*it)[0], next.gravity.x) ||
            !ReadFinite((*it)[1], next.gravity.y))
            return Fail(source, "\"gravity\" must be two finite numbers");
    }
    // An absent key counts as success, so false means only a present but unusable value. 8.0 is
    // refused because JSON stores it as a float. The range is checked in 64 bits before narrowing
    // to int.
    auto readIterations = [&](const char* key, int& out) {
        auto it = root.find(key);
        if (it == root.end()) return true;
        if (!it->is_number_integer() || it->get<int64_t>() < 1 || it->get<int64_t>() > 100) return false;
        out = it->get<int>();
        return true;
    };
    if (!readIterations("velocityIterations", next.velocityIterations))
        return Fail(source, "\"velocityIterations\" must be a whole number from 1 to 100");
    if (!readIterations("positionIterations", next.positionIterations))
        return Fail(source, "\"positionIterations\" must be a whole number from 1 to 100");
    for (const char* key : {"defaultFriction", "defaultBounciness"}) {
        auto it = root.find(key);
        if (it == root.end()) continue;
        // Compares text through string_view; == on the bare const char* would compare addresses.
        float& target = std::string_view(key) == "defaultFriction" ? next.defaultFriction : next.defaultBounciness;
        if (!ReadFinite(*it, target) || target < 0) return Fail(source, std::string("\"") + key + "\" must be 0 or more");
    }
    if (auto it = root.find("layers"); it != root.end()) {
        if (!it->is_object()) return Fail(source, "\"layers\" must map layer names to numbers 0-31");
        // Starts from an empty table, so even "Default" is gone unless the file lists it.
        next.names_ = {};
        for (auto& [name, number] : it->items()) {
            if (name.empty()) return Fail(source, "a layer name is empty");
            if (!number.is_number_integer() || number.get<int64_t>() < 0 || number.get<int64_t>() >= kLayerCount)
                return Fail(source, "layer \"" + name + "\" must be a whole number from 0 to 31");
            auto index = static_cast<size_t>(number.get<int>());
            // A non-empty slot means the number is taken, which works only because empty names
            // were refused above.
            if (!next.names_[index].empty())
                return Fail(source, "layers \"" + next.names_[index] + "\" and \"" + name + "\" share number " +
                                        std::to_string(index));
            next.names_[index] = name;
        }
    }
    if (auto it = root.find("ignore"); it != root.end()) {
        if (!it->is_array()) return Fail(source, "\"ignore\" must be a list of [layer, layer] pairs");
        // Every pair collides again before the list is applied, so an empty list clears all
        // earlier ignores.
        next.matrix_ = Filled();
        for (const auto& pair : *it) {
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                return Fail(source, "every \"ignore\" entry must be a pair of layer names");
            int a = next.NameToLayer(pair[0].get<std::string>());
            int b = next.NameToLayer(pair[1].get<std::string>());
            if (a < 0 || b < 0)
                return Fail(source, "\"ignore\" names an unknown layer in [" + pair[0].get<std::string>() + ", " +
                                        pair[1].get<std::string>() + "]");
            // Both rows are cleared to keep the matrix symmetric: for layers 3 and 5, row 3 loses
            // bit 5 (32) and row 5 loses bit 3 (8). A layer paired with itself clears its own bit.
            next.matrix_[Index(a)] &= ~(1u << b);
            next.matrix_[Index(b)] &= ~(1u << a);
        }
    }
    next.version_ = version_ + 1;
    *this = next;
    return true;
}

bool PhysicsSettings::GetIgnoreLayerCollision(int layerA, int layerB) const {
    // A set bit means the pair collides, so 0 means ignored. One row is enough because the matrix
    // is symmetric.
    return (matrix_[Index(layerA)] & (1u << Index(layerB))) == 0;
}

void PhysicsSettings::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    size_t a = Index(layerA), b = Index(layerB);
    if (ignore) {
        matrix_[a] &= ~(1u << b);
        matrix_[b] &= ~(1u << a);
    } else {
        matrix_[a] |= 1u << b;
        matrix_[b] |= 1u << a;
    }
    // Counts up even if the bits already had the wanted value.
    ++version_;
}

int PhysicsSettings::NameToLayer(std::string_view name) const {
    // The lowest number wins if SetLayerName gave two layers the same name. Unnamed slots are
    // skipped, so an empty name yields -1.
    for (size_t i = 0; i < names_.size(); ++i)
        if (!names_[i].empty() && names_[i] == name) return static_cast<int>(i);
    return -1;
}

// Leaves version_ alone: the matrix goes by number, so a new name changes no collision.
void PhysicsSettings::SetLayerName(int layer, std::string name) { names_[Index(layer)] = std::move(name); }

uint32_t PhysicsSettings::GetMask(std::initializer_list<std::string_view> layerNames) const {
    uint32_t mask = 0;
    for (auto name : layerNames) {
        int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warn("Layer mask names an unknown layer '" + std::string(name) + "'");
            continue;
        }
        // NameToLayer returns at most 31, so the shift stays within 32 bits; a repeated name sets
        // the same bit again.
        mask |= 1u << layer;
    }
    return mask;
}

}  // namespace rb
