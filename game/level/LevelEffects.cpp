#include "game/level/LevelEffects.h"

#include <array>
#include <optional>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/Atlas.h"
#include "engine/render/ParticleSystem.h"
#include "game/level/CoinValueText.h"
#include "game/services/SoundManager.h"

namespace rb::game {
namespace {

constexpr int kEffectOrder = 14;  // over the ball (10) and its own bursts (12)
constexpr int kBehindOrder = 8;   // a ring the ball stands in, drawn under it

// One layer of an effect: a picture thrown out `count` times from the event's point.
struct Layer {
    const char* sprite;     // a region of the baked art; none: a soft dot
    int count;
    FloatRange speed;       // units/s
    FloatRange size;        // units
    FloatRange life;        // s
    Color color;
    float sizeAtEnd = 1.0f; // size factor when it dies
    float gravity = 0.0f;   // times the world's; below 0 rises
    float spread = 180.0f;  // degrees either side of up
    float radius = 0.0f;    // units: where in a disc it starts
    FloatRange rotation{0.0f, 360.0f};
    // Simultaneous events it must carry (a hundred coins in a second live at once this many
    // times over, at most).
    int concurrent = 8;
    bool behind = false;    // drawn under the ball
};

struct Look {
    std::array<std::optional<Layer>, LevelEffects::kMaxLayers> layers;
    const char* sound = nullptr;  // a clip of content/audio played with it; most events' cues
                                  // are played by the code that reports them
};

const Color kGold{1.0f, 0.86f, 0.3f, 1.0f};
const Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Color kHealGreen{0.55f, 1.0f, 0.65f, 1.0f};
const Color kHeartPink{1.0f, 0.45f, 0.55f, 1.0f};
const Color kHitRed{1.0f, 0.45f, 0.35f, 1.0f};
const Color kSmoke{0.85f, 0.85f, 0.9f, 0.9f};

// What each event looks like. Sizes are for a ball 1 unit across, seen on a phone.
Look LookOf(LevelEffect effect) {
    switch (effect) {
        case LevelEffect::Coin:
            return {{Layer{"fx/burst", 1, 0.0f, 0.9f, 0.25f, kGold, 1.8f, 0, 0, 0, {0, 360}, 60},
                     Layer{"fx/sparkle", 7, {1.5f, 3.2f}, {0.4f, 0.6f}, {0.35f, 0.5f}, kWhite, 0.3f, 0.3f, 180, 0.1f,
                           {0, 360}, 60}}};
        case LevelEffect::Star:
            return {{Layer{"fx/burst", 1, 0.0f, 1.4f, 0.35f, kWhite, 1.8f},
                     Layer{"fx/star_small", 10, {2.5f, 4.5f}, {0.3f, 0.45f}, {0.55f, 0.8f}, kWhite, 0.4f, 0.35f},
                     Layer{"fx/sparkle", 8, {0.8f, 2.0f}, {0.3f, 0.5f}, {0.4f, 0.6f}, kGold, 0.2f}}};
        case LevelEffect::Heal:
            return {{Layer{"fx/heal", 10, {0.6f, 1.8f}, {0.35f, 0.55f}, {0.6f, 0.9f}, kWhite, 0.5f, -0.15f, 50, 0.3f},
                     Layer{"fx/sparkle", 8, {1.0f, 2.5f}, {0.2f, 0.35f}, {0.4f, 0.6f}, kHealGreen, 0.2f}}};
        case LevelEffect::Life:
            return {{Layer{"ui/icon_heart", 6, {1.0f, 2.2f}, {0.35f, 0.5f}, {0.7f, 1.0f}, kWhite, 0.6f, -0.1f, 45, 0.3f,
                           {-15, 15}},
                     Layer{"fx/sparkle", 10, {1.5f, 3.0f}, {0.2f, 0.35f}, {0.4f, 0.6f}, kHeartPink, 0.2f}}};
        case LevelEffect::Hit:
            return {{Layer{"fx/hit", 1, 0.0f, 1.3f, 0.18f, kWhite, 1.4f},
                     Layer{"fx/star_small", 6, {3.0f, 5.0f}, {0.2f, 0.32f}, {0.35f, 0.5f}, kHitRed, 0.3f, 0.5f}}};
        case LevelEffect::Death:
            return {{Layer{"fx/burst", 1, 0.0f, 2.2f, 0.3f, kWhite, 1.5f},
                     Layer{"fx/smoke", 10, {0.8f, 2.4f}, {0.6f, 1.0f}, {0.6f, 0.9f}, kSmoke, 1.7f, -0.05f, 180, 0.2f},
                     Layer{"fx/star_small", 10, {3.0f, 5.5f}, {0.25f, 0.4f}, {0.5f, 0.8f}, kWhite, 0.3f, 0.6f}}};
        case LevelEffect::Revive:
            return {{Layer{"fx/ring", 1, 0.0f, 1.2f, 0.45f, kGold, 2.8f, 0, 0, 0, {0, 360}, 8, true},
                     Layer{"fx/sparkle", 14, {0.5f, 2.0f}, {0.25f, 0.45f}, {0.6f, 0.9f}, kGold, 0.2f, -0.2f, 180, 0.5f}}};
        case LevelEffect::CheckPoint:
            return {{Layer{"fx/star_small", 14, {2.5f, 4.5f}, {0.25f, 0.4f}, {0.7f, 1.0f}, kWhite, 0.4f, 0.5f, 35},
                     Layer{"fx/sparkle", 10, {0.6f, 1.8f}, {0.3f, 0.5f}, {0.5f, 0.8f}, kGold, 0.2f, 0, 180, 0.3f}}};
        case LevelEffect::Gate:
            return {{Layer{"fx/ring", 1, 0.0f, 1.2f, 0.6f, kWhite, 3.5f, 0, 0, 0, {0, 360}, 8, true},
                     Layer{"fx/star_small", 24, {4.0f, 7.0f}, {0.3f, 0.5f}, {1.0f, 1.4f}, kWhite, 0.5f, 0.6f, 30},
                     Layer{"fx/sparkle", 20, {1.0f, 3.0f}, {0.3f, 0.5f}, {0.7f, 1.0f}, kGold, 0.2f, 0, 180, 0.8f}},
                    "gateOpen"};
        case LevelEffect::Stomp:
            return {{Layer{"fx/hit", 1, 0.0f, 0.9f, 0.16f, kWhite, 1.4f},
                     Layer{"fx/dust", 6, {1.5f, 3.0f}, {0.35f, 0.55f}, {0.35f, 0.5f}, kWhite, 1.4f, 0, 80},
                     Layer{"fx/star_small", 5, {2.0f, 3.5f}, {0.2f, 0.3f}, {0.4f, 0.6f}, kGold, 0.3f, 0.4f, 60}},
                    "enemyStomp"};
        case LevelEffect::BossHit:
            return {{Layer{"fx/hit", 1, 0.0f, 2.0f, 0.22f, kWhite, 1.5f},
                     Layer{"fx/star_small", 12, {3.5f, 6.0f}, {0.3f, 0.45f}, {0.5f, 0.8f}, kGold, 0.3f, 0.5f},
                     Layer{"fx/smoke", 5, {0.8f, 1.8f}, {0.6f, 0.9f}, {0.5f, 0.7f}, kSmoke, 1.6f}}};
    }
    return {};
}

ParticleSettings SettingsOf(const Layer& layer) {
    ParticleSettings s;
    s.loop = false;
    s.playOnAwake = false;
    s.emissionRate = 0;
    s.duration = 0;
    s.startSpeed = layer.speed;
    s.startSize = layer.size;
    s.startLifetime = layer.life;
    s.startRotation = layer.rotation;
    s.startColor = layer.color;
    s.colorOverLifetime = {{0.0f, kWhite}, {0.7f, kWhite}, {1.0f, {1, 1, 1, 0}}};
    s.sizeOverLifetimeEnd = layer.sizeAtEnd;
    s.gravityModifier = layer.gravity;
    s.shapeAngle = layer.spread;
    s.shapeRadius = layer.radius;
    s.maxParticles = layer.count * layer.concurrent;
    return s;
}

}  // namespace

const char* LevelEffects::Name(LevelEffect effect) {
    switch (effect) {
        case LevelEffect::Coin: return "Coin";
        case LevelEffect::Star: return "Star";
        case LevelEffect::Heal: return "Heal";
        case LevelEffect::Life: return "Life";
        case LevelEffect::Hit: return "Hit";
        case LevelEffect::Death: return "Death";
        case LevelEffect::Revive: return "Revive";
        case LevelEffect::CheckPoint: return "CheckPoint";
        case LevelEffect::Gate: return "Gate";
        case LevelEffect::Stomp: return "Stomp";
        case LevelEffect::BossHit: return "BossHit";
    }
    return "?";
}

void LevelEffects::Spawn(LevelEffect effect, Vector3 at) {
    if (LevelEffects* pool = Instance()) pool->Play(effect, at);
}

void LevelEffects::Awake() {
    ClaimInstance();
    Build();
}

void LevelEffects::OnDestroy() { ReleaseInstance(); }

void LevelEffects::Build() {
    Scene* s = scene();
    if (!s) return;
    const bool art = AtlasLibrary::Get().AtlasCount() > 0;
    for (size_t e = 0; e < kLevelEffectCount; ++e) {
        const auto effect = static_cast<LevelEffect>(e);
        const Look look = LookOf(effect);
        for (size_t i = 0; i < look.layers.size(); ++i) {
            if (!look.layers[i]) continue;
            GameObject* go = s->CreateObject(std::string(Name(effect)) + std::to_string(i), gameObject());
            // Asleep while it is set up: awake, the effect would play its default settings.
            go->SetActive(false);
            auto* system = go->AddComponent<ParticleSystem>();
            system->settings = SettingsOf(*look.layers[i]);
            if (art && look.layers[i]->sprite) system->sprite = AtlasLibrary::Get().FindSprite(look.layers[i]->sprite);
            system->sortingOrder = look.layers[i]->behind ? kBehindOrder : kEffectOrder + static_cast<int>(i);
            system->Reserve();
            go->SetActive(true);
            _layers[e][i] = system;
        }
        _sounds[e] = look.sound ? AudioSystem::Instance().clips().Find(look.sound) : AudioClipRef{};
    }
    for (auto& label : _labels) {
        GameObject* go = CoinValueText::Make(*s, gameObject());
        auto* text = go->GetComponent<CoinValueText>();
        text->hideWhenDone = true;
        text->riseAndFade = false;
        go->SetActive(false);
        label = text;
    }
}

void LevelEffects::ShowValue(const std::string& label, Vector3 at) {
    // The next free label after the last one used; when all are rising, the oldest.
    size_t pick = _nextLabel;
    for (size_t i = 0; i < _labels.size(); ++i) {
        const size_t k = (_nextLabel + i) % _labels.size();
        const CoinValueText* t = _labels[k].Get();
        if (t && !t->gameObject()->activeSelf()) {
            pick = k;
            break;
        }
    }
    _nextLabel = (pick + 1) % _labels.size();
    if (CoinValueText* t = _labels[pick].Get()) t->Rise(label, at);
}

void LevelEffects::Play(LevelEffect effect, Vector3 at) {
    const size_t e = static_cast<size_t>(effect);
    ++_started[e];
    // With --verbose a run says which frame each effect started on: where to look in a replay.
    if (Log::Enabled(LogLevel::Debug))
        Log::Debug(std::string("effect ") + Name(effect) + " at frame " + std::to_string(Time::frameCount()));
    const Look look = LookOf(effect);
    for (size_t i = 0; i < kMaxLayers; ++i) {
        ParticleSystem* system = _layers[e][i].Get();
        if (!system || !look.layers[i]) continue;
        system->transform().SetPosition({at.x, at.y, 0});
        // A burst past the room left drops its extra particles rather than growing the pool.
        system->Emit(look.layers[i]->count);
    }
    if (_sounds[e])
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySfx(_sounds[e]);
}

int LevelEffects::systemCount() const {
    int n = 0;
    for (const auto& layers : _layers)
        for (const auto& l : layers) n += l.Get() ? 1 : 0;
    return n;
}

size_t LevelEffects::particleRoom() const {
    size_t n = 0;
    for (const auto& layers : _layers)
        for (const auto& l : layers)
            if (const ParticleSystem* p = l.Get()) n += p->particleCapacity();
    return n;
}

int LevelEffects::liveParticles() const {
    int n = 0;
    for (const auto& layers : _layers)
        for (const auto& l : layers)
            if (const ParticleSystem* p = l.Get()) n += p->particleCount();
    return n;
}

}  // namespace rb::game
