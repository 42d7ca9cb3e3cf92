/*
 * Fills a BallTuning from a JSON object, writing over the values it already holds. The file step
 * passes its text on to the JSON step, where a small reader checks each key against a range before
 * it touches the field. A missing key passes silently, while a bad one is logged and clears the
 * reader's shared flag; neither stops the keys that follow. A false return can therefore come with
 * some of the new values already in place.
 */
#include "game/ball/BallTuning.h"

#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/AssetFiles.h"
#include "engine/core/FileText.h"
#include "engine/core/Log.h"

namespace rb::game {

namespace {

// Passed to ReadFileText as the size limit: 65536 bytes.
constexpr size_t kMaxFileBytes = 64 * 1024;

// Holds references only, so the document and the source name must outlive it. Once ok is false
// nothing sets it back.
struct Reader {
    const nlohmann::json& doc;
    const std::string& source;
    bool ok = true;

    // The type test comes first because get on a non-number would throw. NaN would slip past both
    // range comparisons, so finiteness has its own test. For jumpCutMultiple, with a range of 0 to
    // 1, a value of 1 is stored and 1.2 is logged and dropped.
    void Float(const char* key, float& out, float lo, float hi) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < lo || it->get<double>() > hi) {
            Log::Warn(source + ": \"" + key + "\" must be a number from " + std::to_string(lo) + " to " +
                      std::to_string(hi) + "; the default stays");
            ok = false;
            return;
        }
        out = it->get<float>();
    }
    // A value written as 3.0 is a floating-point number in JSON terms and is refused. The range is
    // tested in 64 bits, before the cast could cut the value short.
    void Int(const char* key, int& out, int lo, int hi) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        if (!it->is_number_integer() || it->get<int64_t>() < lo || it->get<int64_t>() > hi) {
            Log::Warn(source + ": \"" + key + "\" must be a whole number from " + std::to_string(lo) + " to " +
                      std::to_string(hi) + "; the default stays");
            ok = false;
            return;
        }
        out = static_cast<int>(it->get<int64_t>());
    }
    // Both parts share one range and are taken or refused together: [5, 120] for damageForce fails
    // on the 120, so the old x stays as well.
    void Vec(const char* key, Vector2& out, float lo, float hi) {
        auto it = doc.find(key);
        if (it == doc.end()) return;
        bool good = it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number();
        if (good) {
            double x = (*it)[0].get<double>(), y = (*it)[1].get<double>();
            good = std::isfinite(x) && std::isfinite(y) && x >= lo && x <= hi && y >= lo && y <= hi;
        }
        if (!good) {
            Log::Warn(source + ": \"" + key + "\" must be [x, y] with each from " + std::to_string(lo) + " to " +
                      std::to_string(hi) + "; the default stays");
            ok = false;
            return;
        }
        out = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
};

}  // namespace

std::string BallTuning::DefaultPath() { return AssetFiles::ContentPath("ball/ball.json"); }

bool BallTuning::LoadFromFile(const std::string& path) {
    std::string text, error;
    if (!ReadFileText(path, text, error, kMaxFileBytes)) {
        Log::Warn(path + ": " + error + "; the ball keeps its built-in tuning");
        return false;
    }
    return LoadFromJson(text, path);
}

bool BallTuning::LoadFromJson(std::string_view text, const std::string& sourceName) {
    // The false turns exceptions off, so a syntax error comes back as a discarded value and is
    // caught by the test below.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        Log::Warn(sourceName + ": not a JSON object; the ball keeps its built-in tuning");
        return false;
    }
    Reader r{doc, sourceName};
    // Each key is judged alone: radius and ballRadius, for one, are not compared with each other.
    r.Float("radius", radius, 0.05f, 5.0f);
    r.Float("mass", mass, 0.01f, 100.0f);
    r.Float("friction", friction, 0.0f, 10.0f);
    r.Float("linearDrag", linearDrag, 0.0f, 100.0f);
    r.Float("angularDrag", angularDrag, 0.0f, 100.0f);
    r.Float("moveSpeed", moveSpeed, 0.0f, 100.0f);
    r.Float("acceleration", acceleration, 0.0f, 1000.0f);
    r.Float("decceleration", decceleration, 0.0f, 1000.0f);
    r.Float("deccelTime", deccelTime, 0.0f, 10.0f);
    r.Float("jumpForce", jumpForce, 0.0f, 100.0f);
    r.Float("jumpCutMultiple", jumpCutMultiple, 0.0f, 1.0f);
    r.Float("gravityScale", gravityScale, 0.0f, 20.0f);
    r.Float("fallGravityMultiple", fallGravityMultiple, 0.0f, 20.0f);
    // Key lookup is case-sensitive and this key starts with a capital J, unlike the field. A key
    // spelled jumpCoyoteTime would count as absent, with no warning.
    r.Float("JumpCoyoteTime", jumpCoyoteTime, 0.0f, 2.0f);
    r.Float("jumpBufferTime", jumpBufferTime, 0.0f, 2.0f);
    r.Float("forcePushBox", forcePushBox, 0.0f, 1000.0f);
    r.Float("effectByForceTime", effectByForceTime, 0.0f, 10.0f);
    r.Float("ballRadius", ballRadius, 0.0f, 5.0f);
    r.Int("maxHp", maxHp, 1, 100);
    r.Vec("damageForce", damageForce, -100.0f, 100.0f);
    r.Float("pauseDuration", pauseDuration, 0.0f, 5.0f);
    r.Float("timeScale", timeScale, 0.0f, 1.0f);
    r.Vec("attackForce", attackForce, -100.0f, 100.0f);
    r.Float("attackRadius", attackRadius, 0.01f, 5.0f);
    r.Float("magnetRadius", magnetRadius, 0.01f, 50.0f);
    r.Float("bulletSpeed", bulletSpeed, 0.1f, 200.0f);
    r.Float("jetpackMaxSpeed", jetpackMaxSpeed, 0.0f, 100.0f);
    r.Float("jetpackForce", jetpackForce, 0.0f, 1000.0f);
    r.Float("jetpackMoveSpeed", jetpackMoveSpeed, 0.0f, 100.0f);
    r.Float("jetpackRotationSpeed", jetpackRotationSpeed, 0.0f, 100.0f);
    r.Float("jetpackNormalizeRotationSpeed", jetpackNormalizeRotationSpeed, 0.0f, 100.0f);
    r.Float("jetpackAcceleration", jetpackAcceleration, 0.0f, 1000.0f);
    r.Float("jetpackFallGravityScale", jetpackFallGravityScale, 0.0f, 20.0f);
    return r.ok;
}

}  // namespace rb::game
