/*
 * Supplies shake presets, transition looks and camera timings from a JSON file laid over built-in
 * values. Get loads the file once on first use, through LoadFile and Parse, and the Find functions
 * look names up in the result. Parse fills a local copy and hands it over only when the whole
 * document is usable, so a bad entry rejects the file rather than leaving half of it applied. The
 * loaded values live in a single store that Set can replace.
 */
#include "engine/camera/CameraConfig.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/AssetFiles.h"
#include "engine/core/FileText.h"
#include "engine/core/JsonDepth.h"
#include "engine/core/JsonValue.h"
#include "engine/core/Log.h"

namespace rb {
namespace {

using Json = nlohmann::json;

// The starting point for both the store and every Parse, so a file needs to list only what it adds
// or changes. Each map key must equal the name inside its entry.
CameraConfigData BuiltIn() {
    CameraConfigData d;
    d.shakes["EarthquakeHard"] = {"EarthquakeHard", 0.35f, 22.0f, 0.5f};
    d.shakes["EarthquakeSoft"] = {"EarthquakeSoft", 0.15f, 16.0f, 0.4f};
    const Color dusk{0.05f, 0.04f, 0.12f, 1.0f};
    d.transitions["CircleIn"] = {"CircleIn", TransitionStyle::CircleWipe, 0.6f, dusk};
    d.transitions["CircleOut"] = {"CircleOut", TransitionStyle::CircleWipe, 0.6f, dusk};
    d.transitions["Fade"] = {"Fade", TransitionStyle::Fade, 0.4f, Color::black()};
    return d;
}

struct Store {
    CameraConfigData data = BuiltIn();
    bool loaded = false;
};

// Built on the first call, so code that runs during static initialisation can use it too.
Store& TheStore() {
    static Store store;
    return store;
}

// A missing key counts as success and leaves out untouched, which is how defaults survive. Zero is
// accepted; a negative number or a value that is not a number fails with where in the message.
bool NonNegative(const Json& obj, const char* key, float& out, std::string& error, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) return true;
    std::optional<float> v = JsonAs<float>(*it);
    if (!v || *v < 0) {
        error = where + ": \"" + key + "\" must be a number of at least 0";
        return false;
    }
    out = *v;
    return true;
}

}  // namespace

bool CameraConfig::Parse(const std::string& text, CameraConfigData& out, std::string& error) {
    // Checked on the raw text, so a document nested too deeply is turned away before a tree is
    // built from it.
    if (!JsonDepthWithin(text)) {
        error = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return false;
    }
    // With exceptions switched off, a syntax error comes back as a discarded value, tested on the
    // next line.
    Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    CameraConfigData d = BuiltIn();
    // A "follow" or "rooms" that is not an object is passed over and the built-in time stays,
    // whereas a "shakes" or "transitions" of the wrong type fails the document.
    if (auto f = doc.find("follow"); f != doc.end() && f->is_object())
        if (!NonNegative(*f, "smoothTime", d.followSmoothTime, error, "follow")) return false;
    if (auto r = doc.find("rooms"); r != doc.end() && r->is_object())
        if (!NonNegative(*r, "transitionTime", d.roomTransitionTime, error, "rooms")) return false;
    if (auto shakes = doc.find("shakes"); shakes != doc.end()) {
        if (!shakes->is_array()) {
            error = "\"shakes\" must be a list";
            return false;
        }
        for (size_t i = 0; i < shakes->size(); ++i) {
            const Json& s = (*shakes)[i];
            auto name = s.is_object() ? s.find("name") : s.end();
            // The is_object test must come first: for anything else name is just s.end() and can't
            // be dereferenced.
            if (!s.is_object() || name == s.end() || !name->is_string() || name->get<std::string>().empty()) {
                error = "shake #" + std::to_string(i) + " has no name";
                return false;
            }
            // Starts from the struct's defaults, not from a built-in preset of the same name. An
            // "EarthquakeHard" entry giving only amplitude 0.5 ends up with 18 Hz, not 22.
            ShakePreset p;
            p.name = name->get<std::string>();
            std::string where = "shake '" + p.name + "'";
            if (!NonNegative(s, "amplitude", p.amplitude, error, where) ||
                !NonNegative(s, "frequency", p.frequency, error, where) ||
                !NonNegative(s, "duration", p.duration, error, where))
                return false;
            // Replaces the whole entry, so of two with the same name the later one wins.
            d.shakes[p.name] = p;
        }
    }
    if (auto looks = doc.find("transitions"); looks != doc.end()) {
        if (!looks->is_array()) {
            error = "\"transitions\" must be a list";
            return false;
        }
        for (size_t i = 0; i < looks->size(); ++i) {
            const Json& t = (*looks)[i];
            auto name = t.is_object() ? t.find("name") : t.end();
            if (!t.is_object() || name == t.end() || !name->is_string() || name->get<std::string>().empty()) {
                error = "transition #" + std::to_string(i) + " has no name";
                return false;
            }
            TransitionLook look;
            look.name = name->get<std::string>();
            std::string where = "transition '" + look.name + "'";
            std::string style = JsonValueOr(t, "style", std::string("CircleWipe"));
            // The match is exact, so "fade" in lower case is refused.
            if (style == "Fade") look.style = TransitionStyle::Fade;
            else if (style == "CircleWipe") look.style = TransitionStyle::CircleWipe;
            else {
                error = where + ": unknown style '" + style + "' (Fade or CircleWipe)";
                return false;
            }
            if (!NonNegative(t, "duration", look.duration, error, where)) return false;
            if (auto c = t.find("color"); c != t.end()) {
                if (!c->is_array() || c->size() < 3 || c->size() > 4) {
                    error = where + ": \"color\" must be [r, g, b] or [r, g, b, a] in 0..1";
                    return false;
                }
                // Alpha is preset to 1, so a three-part colour is opaque: [2, 0.5, -1] is clamped
                // to 1, 0.5, 0 with alpha 1.
                float v[4] = {0, 0, 0, 1};
                for (size_t k = 0; k < c->size(); ++k) {
                    std::optional<double> part = JsonAs<double>((*c)[k]);
                    if (!part) {
                        error = where + ": \"color\" must hold numbers";
                        return false;
                    }
                    v[k] = static_cast<float>(std::clamp(*part, 0.0, 1.0));
                }
                look.color = {v[0], v[1], v[2], v[3]};
            }
            d.transitions[look.name] = look;
        }
    }
    // These names are not matched against the looks here; one without a look shows up later as an
    // empty result from FindTransition.
    d.defaultEnter = JsonValueOr(doc, "defaultEnter", d.defaultEnter);
    d.defaultExit = JsonValueOr(doc, "defaultExit", d.defaultExit);
    // The only write to out, so a failed parse leaves the caller's data as it was.
    out = std::move(d);
    return true;
}

bool CameraConfig::LoadFile(const std::string& path, CameraConfigData& out, std::string& error) {
    std::string text, readError;
    if (!ReadFileText(path, text, readError)) {
        error = "cannot open " + path + " (" + readError + ")";
        return false;
    }
    if (!Parse(text, out, error)) {
        // Puts the path before Parse's message, so the log names both the file and the entry.
        error = path + ": " + error;
        return false;
    }
    return true;
}

const CameraConfigData& CameraConfig::Get() {
    Store& s = TheStore();
    if (!s.loaded) {
        // Set before the attempt, so a missing or damaged file is tried and logged once, and later
        // calls return the built-in values without touching the disk.
        s.loaded = true;
        std::string error;
        CameraConfigData d;
        if (LoadFile(AssetFiles::ContentPath("config/camera.json"), d, error)) s.data = std::move(d);
        else Log::Error("camera config: " + error + "; using the built-in presets");
    }
    return s.data;
}

void CameraConfig::Set(CameraConfigData data) {
    Store& s = TheStore();
    s.data = std::move(data);
    // Marks the store as loaded, otherwise the first Get afterwards would read the file and could
    // overwrite these values.
    s.loaded = true;
}

// Returns a copy, so the preset stays valid after Set replaces the maps. The maps' transparent
// comparison lets a string_view be looked up without building a string.
std::optional<ShakePreset> CameraConfig::FindShake(std::string_view name) {
    const auto& shakes = Get().shakes;
    auto it = shakes.find(name);
    if (it == shakes.end()) return std::nullopt;
    return it->second;
}

// May trigger the first load through Get, like FindShake, and also returns a copy.
std::optional<TransitionLook> CameraConfig::FindTransition(std::string_view name) {
    const auto& looks = Get().transitions;
    auto it = looks.find(name);
    if (it == looks.end()) return std::nullopt;
    return it->second;
}

}  // namespace rb
