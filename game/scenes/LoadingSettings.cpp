/*
 * Turns the loading screen's JSON into a LoadingSettings value and copies that value onto a
 * Loading. FromFile reads the text and hands it to FromText, which starts from the struct's
 * defaults and overwrites a field only after its new value has passed a check, so one bad entry
 * leaves the others in force. Problems end in a warning rather than an error for the caller, who
 * gets a usable object either way.
 */
#include "game/scenes/LoadingSettings.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/AssetFiles.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"
#include "game/data/Loading.h"

namespace rb::game {

namespace {
using Json = nlohmann::json;
constexpr std::size_t kMaxFileBytes = 64 * 1024;  // a settings file, never more

// An absent key is silent, since leaving a sprite out is a valid way to keep the default. A key
// that is present but empty or not a string is logged, with the name still held in out.
void ReadSprite(const Json& sprites, const char* key, std::string& out, const std::string& source) {
    auto it = sprites.find(key);
    if (it == sprites.end()) return;
    if (it->is_string() && !it->get<std::string>().empty())
        out = it->get<std::string>();
    else
        Log::Warn(source + ": sprites." + key + " is not a sprite name; keeping \"" + out + "\"");
}
}  // namespace

std::string LoadingSettings::DefaultPath() {
    return AssetFiles::ContentPath("config/loading.json");
}

LoadingSettings LoadingSettings::FromFile(const std::string& path) {
    std::string text, error;
    if (!ReadFileText(path, text, error, kMaxFileBytes)) {
        // Only an error text that begins with "larger" is reported as the size limit; other errors
        // are quoted as they came.
        Log::Warn(path + ": " + (error.rfind("larger", 0) == 0 ? std::string("larger than 64 KiB") : "cannot be read (" + error + ")") +
                  "; the loading screen keeps its defaults");
        return {};
    }
    return FromText(text, path);
}

LoadingSettings LoadingSettings::FromText(const std::string& json, const std::string& source) {
    LoadingSettings s;
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test catches together with valid JSON that is not an object, such as an array.
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Warn(source + ": not a JSON object; the loading screen keeps its defaults");
        return s;
    }
    if (auto it = root.find("loadingDurationSeconds"); it != root.end()) {
        // A value that is not a number becomes -1 and so fails the same range test as a number out
        // of range: 0 and 60 are accepted, 75 and "2" are not.
        double v = it->is_number() ? it->get<double>() : -1.0;
        if (std::isfinite(v) && v >= 0.0 && v <= 60.0)
            s.loadingDurationSeconds = static_cast<float>(v);
        else
            Log::Warn(source + ": loadingDurationSeconds must be a number of seconds from 0 to 60; keeping 1.5");
    }
    if (auto it = root.find("loadingCurve"); it != root.end()) {
        std::optional<Ease> ease = it->is_string() ? ParseEase(it->get<std::string>()) : std::nullopt;
        // Custom is refused even when the parser knows the name, because the file has no field
        // that could describe such a curve.
        if (ease && *ease != Ease::Custom)
            s.loadingCurve = *ease;
        else
            Log::Warn(source + ": loadingCurve is not an ease name; keeping OutQuad");
    }
    if (auto it = root.find("sprites"); it != root.end() && it->is_object()) {
        ReadSprite(*it, "background", s.background, source);
        ReadSprite(*it, "bar", s.bar, source);
        ReadSprite(*it, "barFrame", s.barFrame, source);
        ReadSprite(*it, "squidBackground", s.squidBackground, source);
        ReadSprite(*it, "squidBar", s.squidBar, source);
        ReadSprite(*it, "squidBarFrame", s.squidBarFrame, source);
    }
    return s;
}

void LoadingSettings::ApplyTo(Loading& l) const {
    l.loadingDuration = loadingDurationSeconds;
    l.loadingCurve = loadingCurve;
    l.loadingBgSprite = background;
    l.loadingBarSprite = bar;
    l.loadingBarBgSprite = barFrame;
    l.squidLoadingBgSprite = squidBackground;
    l.squidLoadingBarSprite = squidBar;
    l.squidLoadingBarBgSprite = squidBarFrame;
}

}  // namespace rb::game
