/*
 * Runs one screen transition at a time and draws it from a coverage value between 0 and 1.
 * StartEnter and StartExit pick the look and the starting coverage, Update moves it along and
 * raises the ended event, and DrawScreen turns it into a filled rectangle or a ring of triangles.
 * Starting either one replaces a run in progress, whose ended event is then not raised.
 */
#include "engine/camera/ScreenTransition.h"

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace rb {
namespace {

TransitionLook LookFor(const std::string& requested, bool enter) {
    const auto& cfg = CameraConfig::Get();
    const std::string& name = requested.empty() ? (enter ? cfg.defaultEnter : cfg.defaultExit) : requested;
    if (auto look = CameraConfig::FindTransition(name)) return *look;
    Log::Warn("screen transition: no look named '" + name + "', using a plain fade");
    TransitionLook fallback;
    fallback.name = name;
    fallback.style = TransitionStyle::Fade;
    return fallback;
}

}  // namespace

ScreenTransition* ScreenTransition::Main() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    // A transition in the active scene wins over one in the persistent scene.
    if (Scene* s = engine->scenes().activeScene())
        if (auto* t = s->FindObjectOfType<ScreenTransition>()) return t;
    return engine->scenes().persistentScene().FindObjectOfType<ScreenTransition>();
}

void ScreenTransition::StartEnter() {
    running_ = Running{LookFor(enterLook, true), true, 0};
    // Set at once, so a draw that comes before the next Update already shows the screen covered.
    coverage_ = 1;
}

void ScreenTransition::StartExit() {
    running_ = Running{LookFor(exitLook, false), false, 0};
    coverage_ = 0;
}

void ScreenTransition::Update() {
    if (!running_) return;
    running_->time += Time::unscaledDeltaTime();
    float d = running_->look.duration;
    // A duration of zero or less finishes on the first update and is never divided by.
    float t = d > 0 ? Mathf::Clamp01(running_->time / d) : 1.0f;
    bool enter = running_->enter;
    coverage_ = enter ? 1 - t : t;
    if (t < 1) return;
    // Cleared before the event, so a handler can start the next transition without having it wiped
    // here. The direction was copied above for the same reason.
    running_.reset();
    if (enter) enterEnded.Invoke();
    else exitEnded.Invoke();
}

void ScreenTransition::DrawScreen(ScreenDrawList& draw) {
    if (coverage_ <= 0) return;
    const float w = ScreenDrawList::kCanvasWidth, h = ScreenDrawList::kCanvasHeight;
    // Between runs the last look stays: an ended exit keeps the screen covered.
    TransitionLook look = running_ ? running_->look : LookFor(exitLook, false);
    // A full wipe has no hole left, so a rectangle will do. A fade scales the look's own alpha:
    // 0.8 at half coverage gives 0.4.
    if (look.style == TransitionStyle::Fade || coverage_ >= 1) {
        draw.FillRect({0, 0, w, h}, look.style == TransitionStyle::Fade ? look.color.WithAlpha(look.color.a * coverage_)
                                                                        : look.color);
        return;
    }
    // Circle wipe: everything outside a shrinking (or growing) circle at the centre is covered.
    const float outer = std::sqrt(w * w + h * h) / 2 + 2;
    const float radius = outer * (1 - coverage_);
    const Vector2 c{w / 2, h / 2};
    constexpr int kSegments = 72;
    std::vector<Vertex2D> tris;
    tris.reserve(kSegments * 6);
    const Vector2 uv{0.5f, 0.5f};
    // Each segment spans 5 degrees and forms a quad between the inner and outer rims, split into
    // two triangles: 72 * 6 = 432 vertices, as reserved.
    for (int i = 0; i < kSegments; ++i) {
        float a0 = 2 * kPi * i / kSegments, a1 = 2 * kPi * (i + 1) / kSegments;
        Vector2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        // The outer edge goes past the canvas corners; the device clips it to the canvas.
        Vector2 in0 = c + d0 * radius, in1 = c + d1 * radius, out0 = c + d0 * (outer * 1.5f), out1 = c + d1 * (outer * 1.5f);
        for (Vector2 p : {in0, out0, out1, in0, out1, in1}) tris.push_back({p, uv, look.color});
    }
    draw.DrawTriangles(*Texture::White(), tris.data(), tris.size());
}

}  // namespace rb
