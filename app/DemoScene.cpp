/*
 * Builds a side-view showpiece in code: a camera, a layered landscape, coins, a hopping ball and
 * an interface with no game logic behind it. BuildDemoScene makes the camera, calls BuildWorld and
 * BuildInterface, then starts the enter transition. Sprites are looked up in AtlasLibrary during
 * the build, so the atlases must be loaded by then. Afterwards the small components animate the
 * scene from their Update calls, reading Time; DemoBall also drives the dust and reaches the shake
 * through CameraShake::Main.
 */
#include "app/DemoScene.h"

#include <cmath>
#include <vector>

#include "engine/camera/CameraRig.h"
#include "engine/camera/CameraShake.h"
#include "engine/camera/ScreenTransition.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiImage.h"

namespace rb::app {
namespace {

constexpr float kGroundY = -2.6f;     // units: top of the grass
constexpr float kBallRadius = 0.5f;   // units
constexpr float kViewHalfWidth = 6.4f;

// A sprite from the baked atlases, or a stand-in drawn here so the demo never shows holes.
SpriteRef SpriteOr(const char* region, const std::function<Image()>& draw) {
    if (SpriteRef s = AtlasLibrary::Get().FindSprite(region)) return s;
    return Sprite::FromTexture(std::make_shared<Texture>(region, draw()));
}

// Paints a shaded ball. Pixel centres are mapped to -1..1, and the colour runs from inner to outer
// with the distance from a point at (-0.4, -0.4), which puts the highlight off centre. The
// farthest rim lies about 1.57 from that point, so dividing by 1.6 uses nearly the whole blend.
Image Disc(int size, Rgba8 inner, Rgba8 outer) {
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = (x + 0.5f) / size * 2 - 1, dy = (y + 0.5f) / size * 2 - 1;
            float d = std::sqrt(dx * dx + dy * dy);
            if (d > 1) continue;
            float t = Mathf::Clamp01(std::sqrt((dx + 0.4f) * (dx + 0.4f) + (dy + 0.4f) * (dy + 0.4f)) / 1.6f);
            // The subtraction is done in int, so a darker outer colour works: 255 to 225 at t =
            // 0.5 gives 240. t is clamped, which keeps the result within a byte.
            auto mix = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * t); };
            // (1 - d) * size / 2 is the distance to the rim in pixels, so alpha ramps up over the
            // outermost pixel and smooths the edge.
            float edge = Mathf::Clamp01((1 - d) * size / 2);
            img.Set(x, y, {mix(inner.r, outer.r), mix(inner.g, outer.g), mix(inner.b, outer.b),
                           static_cast<uint8_t>(255 * edge)});
        }
    return img;
}

// The sky: a vertical gradient over the whole view, from deep blue overhead to a warm horizon.
class SkyGradient final : public Renderer {
public:
    struct Stop {
        float y;  // units
        Color color;
    };
    // Must be sorted by rising y, since Draw joins each stop to the next. The first two share a
    // colour to keep the sky flat below -1.2. Stops placed beyond -10 or 10 would also need larger
    // WorldBounds.
    std::vector<Stop> stops = {{-10, Color::FromRGBA8(255, 214, 170)}, {-1.2f, Color::FromRGBA8(255, 214, 170)},
                               {1.0f, Color::FromRGBA8(140, 200, 240)}, {3.6f, Color::FromRGBA8(58, 123, 213)},
                               {10, Color::FromRGBA8(40, 90, 190)}};
    std::optional<Rect> WorldBounds() const override { return Rect{-50, -10, 100, 20}; }
    void Draw(DrawList& list) const override {
        const Vector2 uv{0.5f, 0.5f};
        const float x0 = -50, x1 = 50;
        std::vector<Vertex2D> v;
        // Each neighbouring pair becomes one quad of two triangles, so five stops give four bands
        // and 24 vertices. Neighbours share a stop's height and colour, which leaves no seam.
        // Writing i + 1 < size also avoids unsigned wrap-around on an empty list.
        for (size_t i = 0; i + 1 < stops.size(); ++i) {
            const Stop& lo = stops[i];
            const Stop& hi = stops[i + 1];
            Vertex2D a{{x0, lo.y}, uv, lo.color}, b{{x1, lo.y}, uv, lo.color};
            Vertex2D c{{x1, hi.y}, uv, hi.color}, d{{x0, hi.y}, uv, hi.color};
            for (const Vertex2D& p : {a, b, c, a, c, d}) v.push_back(p);
        }
        list.AddTriangles(*Texture::White(), v.data(), v.size());
    }
};

// A band of rolling hills: the sum of two waves, shaded from the crest down.
class HillBand final : public Renderer {
public:
    float baseY = -1.5f, amplitude = 0.6f, wavelength = 5.0f, phase = 0;
    Color crest = Color::FromRGBA8(120, 190, 110), foot = Color::FromRGBA8(60, 130, 80);
    // The two waves together reach at most 1.35 times the amplitude above baseY, so 1.5 leaves a
    // margin. With baseY -0.6 and amplitude 0.55 the bounds end at 0.225, while the crest stays
    // below 0.15. Raising the second wave's share means raising this factor.
    std::optional<Rect> WorldBounds() const override { return Rect{-12, -8, 24, baseY + amplitude * 1.5f + 8}; }
    void Draw(DrawList& list) const override {
        std::vector<Vertex2D> tris;
        const Vector2 uv{0.5f, 0.5f};
        const float step = 0.2f, bottom = -8;
        // The second wave is lower and less than half as long, so the crests do not simply repeat
        // at every wavelength.
        auto height = [&](float x) {
            return baseY + amplitude * std::sin(x * 2 * kPi / wavelength + phase) +
                   amplitude * 0.35f * std::sin(x * 2 * kPi / (wavelength * 0.43f) + phase * 2.1f);
        };
        for (float x = -12; x < 12; x += step) {
            // The right edge is sampled at x + step, where the next strip starts, so the strips
            // meet along the crest.
            float ya = height(x), yb = height(x + step);
            Vertex2D a{{x, ya}, uv, crest}, b{{x + step, yb}, uv, crest};
            Vertex2D c{{x + step, bottom}, uv, foot}, d{{x, bottom}, uv, foot};
            for (const Vertex2D& p : {a, b, c, a, c, d}) tris.push_back(p);
        }
        list.AddTriangles(*Texture::White(), tris.data(), tris.size());
    }
};

// Moves sideways and wraps around the view: clouds.
class Drift final : public Component {
public:
    float speed = 0.2f;  // units/s
    void Update() override {
        Vector3 p = transform().Position();
        p.x += speed * Time::deltaTime();
        // Wraps at 8.4 to -8.4, two units outside the view on either side, so the jump happens out
        // of sight. Only the right edge is tested, so speed has to be positive. At 0.12 units/s a
        // full crossing takes 140 s.
        if (p.x > kViewHalfWidth + 2) p.x = -kViewHalfWidth - 2;
        transform().SetPosition(p);
    }
};

// Spins a coin about its vertical axis by squeezing its width.
class CoinSpin final : public Component {
public:
    float phase = 0;
    void Update() override {
        float t = static_cast<float>(Time::time()) * 3.0f + phase;
        // The absolute cosine makes the width shrink and grow again about once every 1.05 s. The
        // floor of 0.08 keeps an edge-on coin visible as a thin line. The scale is overwritten
        // each frame, so a size set elsewhere on this transform is lost.
        float w = std::fabs(std::cos(t));
        transform().SetLocalScale({std::max(0.08f, w), 1, 1});
        Vector3 p = transform().LocalPosition();
        // The bob is computed from the stored height rather than added to the current one, so it
        // cannot creep up or down over time.
        p.y = baseY + 0.08f * std::sin(t * 0.7f);
        transform().SetLocalPosition(p);
    }
    // Takes the resting height once, so the coin must already be in its place when Start runs.
    void Start() override { baseY = transform().LocalPosition().y; }

private:
    float baseY = 0;
};

// Rolls back and forth over the grass in hops; each landing kicks up dust and shakes the view.
class DemoBall final : public Component {
public:
    // Update uses body without a check, so it must be set before the first frame; face and dust
    // may stay null.
    GameObject* body = nullptr;
    SpriteRenderer* face = nullptr;
    ParticleSystem* dust = nullptr;
    float speed = 2.2f;        // units/s
    float hopTime = 0.9f;      // s
    float hopHeight = 1.1f;    // units

    void Update() override {
        float dt = Time::deltaTime();
        Vector3 p = transform().Position();
        p.x += direction_ * speed * dt;
        // Its run stays right of the play button, under the coins.
        if (p.x > 5.4f) direction_ = -1;
        if (p.x < 1.9f) direction_ = 1;
        hop_ += dt;
        if (hop_ >= hopTime) {
            // Subtracting the hop time keeps the remainder, so the rhythm does not depend on frame
            // length: 0.91 s carries 0.01 s into the next hop.
            hop_ -= hopTime;
            if (dust) {
                dust->transform().SetPosition({p.x, kGroundY + 0.05f, 0});
                dust->Emit(14);
            }
            if (auto* shake = CameraShake::Main()) shake->Shake("EarthquakeSoft");
        }
        // Half a sine wave per hop: the centre is at -2.1 on landing, one radius above the grass,
        // and at -1.0 halfway through, at 0.45 s.
        p.y = kGroundY + kBallRadius + hopHeight * std::sin(kPi * hop_ / hopTime);
        transform().SetPosition(p);
        // Rolling without slipping: distance over radius is the angle in radians, here 4.4 rad/s
        // or about 252 degrees per second. The minus sign turns the ball clockwise when it moves
        // right. Only the body turns, so the face stays upright and is mirrored instead.
        body->transform().Rotate(-direction_ * speed * dt / kBallRadius * kRad2Deg);
        if (face) face->flipX = direction_ < 0;
    }

private:
    float direction_ = 1;
    float hop_ = 0;
};

SpriteRenderer* AddSprite(Scene& scene, const char* name, SpriteRef sprite, Vector3 at, const char* layer, int order,
                          GameObject* parent = nullptr) {
    GameObject* go = scene.CreateObject(name, parent);
    // `at` is relative to the parent when there is one, otherwise it is a position in the scene.
    go->transform().SetLocalPosition(at);
    auto* sr = go->AddComponent<SpriteRenderer>();
    sr->sprite = std::move(sprite);
    sr->sortingLayerName = layer;
    sr->sortingOrder = order;
    return sr;
}

void BuildWorld(Scene& scene) {
    // Orders count within a sorting layer. In Background the sun is 1, clouds 2 and hills 3 and 4.
    // In the default layer ground, posts and rope stay at 2 or below, coins and sparkles take 3
    // and 4, and the ball with its face and dust takes 10 to 12. A new object should be fitted
    // into these gaps.
    scene.CreateObject("Sky")->AddComponent<SkyGradient>()->sortingLayerName = "Background";

    auto* sun = AddSprite(scene, "Sun", SpriteOr("bg/day/sun", [] { return Disc(160, {255, 250, 210, 255}, {255, 200, 90, 255}); }),
                          {3.9f, 1.9f, 0}, "Background", 1);
    sun->transform().SetLocalScale({1.3f, 1.3f, 1});

    const char* clouds[] = {"bg/day/cloud_1", "bg/day/cloud_2", "bg/day/cloud_3", "bg/day/cloud_1"};
    const Vector3 cloudAt[] = {{-4.6f, 2.5f, 0}, {-0.6f, 2.9f, 0}, {2.0f, 1.6f, 0}, {6.5f, 2.4f, 0}};
    for (int i = 0; i < 4; ++i) {
        auto* c = AddSprite(scene, "Cloud", SpriteOr(clouds[i], [] { return Disc(128, {255, 255, 255, 255}, {225, 235, 250, 255}); }),
                            cloudAt[i], "Background", 2);
        c->color = Color(1, 1, 1, 0.92f);
        // Speeds run from 0.12 to 0.27 units/s, so the clouds keep changing their spacing.
        c->gameObject()->AddComponent<Drift>()->speed = 0.12f + 0.05f * i;
    }

    struct Band {
        float baseY, amplitude, wavelength, phase;
        Color crest, foot;
        int order;
    };
    const Band bands[] = {
        {-0.6f, 0.55f, 7.0f, 0.4f, Color::FromRGBA8(150, 200, 170), Color::FromRGBA8(110, 165, 150), 3},
        {-1.4f, 0.45f, 5.0f, 2.1f, Color::FromRGBA8(118, 196, 98), Color::FromRGBA8(70, 150, 80), 4},
    };
    for (const Band& b : bands) {
        auto* h = scene.CreateObject("Hills")->AddComponent<HillBand>();
        h->baseY = b.baseY;
        h->amplitude = b.amplitude;
        h->wavelength = b.wavelength;
        h->phase = b.phase;
        h->crest = b.crest;
        h->foot = b.foot;
        h->sortingLayerName = "Background";
        h->sortingOrder = b.order;
    }

    // Ground: a tiled row of grass on a tiled fill.
    auto grassTop = SpriteOr("terrain/grass/top", [] { return Image(100, 100, Rgba8{96, 178, 70, 255}); });
    auto grassFill = SpriteOr("terrain/grass/fill", [] { return Image(100, 100, Rgba8{139, 94, 60, 255}); });
    auto* top = AddSprite(scene, "GroundTop", grassTop, {0, kGroundY - 0.5f, 0}, "Default", 0);
    top->drawMode = SpriteDrawMode::Tiled;
    top->size = {14, 1};
    auto* fill = AddSprite(scene, "GroundFill", grassFill, {0, kGroundY - 1.0f, 0}, "Default", -1);
    fill->drawMode = SpriteDrawMode::Tiled;
    // Hung from its top edge, the fill starts at -3.6, where the one-unit grass row ends, and
    // reaches down to -6.6. Both rows are 14 units wide, a little more than the 12.8 of the view.
    fill->pivot = Vector2{0.5f, 1.0f};
    fill->size = {14, 3};

    // A rope between two posts.
    auto pole = SpriteOr("props/checkpoint_pole", [] { return Image(24, 200, Rgba8{120, 80, 50, 255}); });
    for (float x : {-5.6f, -2.4f}) {
        auto* p = AddSprite(scene, "Post", pole, {x, kGroundY, 0}, "Default", 1);
        // A pivot at the foot stands the post on the grass whatever the height of its sprite.
        p->pivot = Vector2{0.5f, 0.0f};
    }
    auto* rope = scene.CreateObject("Rope")->AddComponent<LineRenderer>();
    for (int i = 0; i <= 16; ++i) {
        float t = i / 16.0f;
        float x = Mathf::LerpUnclamped(-5.6f, -2.4f, t);
        // Seventeen points trace a half sine: the ends hang at -0.75 and the middle sags to -1.25.
        rope->positions.push_back({x, kGroundY + 1.85f - 0.5f * std::sin(kPi * t), 0});
    }
    rope->SetWidth(0.06f);
    rope->SetColor(Color::FromRGBA8(110, 70, 40));
    rope->sortingOrder = 2;
    auto* bunting = scene.CreateObject("Bunting")->AddComponent<LineRenderer>();
    // Copies the finished rope, so it has to come after the loop above; the copy is then lowered
    // without moving the rope.
    bunting->positions = rope->positions;
    for (auto& p : bunting->positions) p.y -= 0.12f;
    bunting->startWidth = 0.14f;
    bunting->endWidth = 0.14f;
    bunting->startColor = Color::FromRGBA8(255, 120, 90, 220);
    bunting->endColor = Color::FromRGBA8(255, 210, 80, 220);
    bunting->sortingOrder = 1;

    // A row of coins with sparkles.
    auto coin = SpriteOr("props/coin", [] { return Disc(96, {255, 236, 120, 255}, {220, 150, 20, 255}); });
    auto sparkle = AtlasLibrary::Get().FindSprite("fx/sparkle");
    for (int i = 0; i < 5; ++i) {
        float x = 0.6f + i * 0.9f;
        auto* c = AddSprite(scene, "Coin", coin, {x, kGroundY + 2.0f + 0.35f * std::sin(i * 0.8f), 0}, "Default", 3);
        c->transform().SetLocalScale({1, 1, 1});
        c->gameObject()->AddComponent<CoinSpin>()->phase = i * 0.6f;
        GameObject* fx = scene.CreateObject("Sparkles");
        // The sparkles sit at the coin's place but are not its child, so the squeezing of CoinSpin
        // does not distort them.
        fx->transform().SetPosition(c->transform().Position());
        // Kept inactive while the particle system is added and configured, so that it is switched
        // on with its settings complete. The motes and the dust follow the same order.
        fx->SetActive(false);
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->sprite = sparkle;
        ps->settings.emissionRate = 2.5f;
        ps->settings.startLifetime = {0.5f, 0.9f};
        ps->settings.startSpeed = {0.1f, 0.4f};
        ps->settings.startSize = {0.12f, 0.28f};
        ps->settings.shapeAngle = 180;
        ps->settings.shapeRadius = 0.4f;
        ps->settings.startColor = Color::FromRGBA8(255, 250, 200);
        ps->settings.colorOverLifetime = {{0, Color(1, 1, 1, 0)}, {0.3f, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}};
        ps->sortingOrder = 4;
        ps->Emit(2);
        fx->SetActive(true);
    }

    // Warm motes drifting up through the whole view.
    GameObject* motes = scene.CreateObject("Motes");
    motes->transform().SetPosition({0, -1.5f, 0});
    motes->SetActive(false);
    auto* m = motes->AddComponent<ParticleSystem>();
    m->settings.emissionRate = 14;
    m->settings.startLifetime = {3.0f, 5.0f};
    m->settings.startSpeed = {0.15f, 0.45f};
    m->settings.startSize = {0.06f, 0.16f};
    m->settings.shapeAngle = 30;
    m->settings.shapeRadius = 6.0f;
    m->settings.maxParticles = 200;
    m->settings.startColor = Color::FromRGBA8(255, 245, 210);
    m->settings.colorOverLifetime = {{0, Color(1, 1, 1, 0)}, {0.2f, Color(1, 1, 1, 0.8f)}, {1, Color(1, 1, 1, 0)}};
    m->sortingLayerName = "Foreground";
    motes->SetActive(true);
    // 150 steps of 1/30 s make 5 s, the longest mote lifetime, so births and deaths are already in
    // balance. At 14 per second and about 4 s each that is some 56 motes, well under the cap of
    // 200.
    for (int i = 0; i < 150; ++i) m->Simulate(1.0f / 30.0f);  // start with the air already full

    // The ball.
    GameObject* ball = scene.CreateObject("Ball");
    ball->transform().SetPosition({2.4f, kGroundY + kBallRadius, 0});
    // Body and Face are both children of Ball: they share its path, but turning one leaves the
    // other alone.
    GameObject* body = scene.CreateObject("Body", ball);
    auto* bodySprite = body->AddComponent<SpriteRenderer>();
    bodySprite->sprite = SpriteOr("ball/skin/classic", [] { return Disc(128, {255, 120, 110, 255}, {200, 40, 60, 255}); });
    bodySprite->sortingOrder = 10;
    auto* face = AddSprite(scene, "Face", AtlasLibrary::Get().FindSprite("face/skin/classic"), {0, 0, 0}, "Default", 11, ball);
    GameObject* dustObject = scene.CreateObject("Dust");
    dustObject->SetActive(false);
    auto* dust = dustObject->AddComponent<ParticleSystem>();
    dust->sprite = AtlasLibrary::Get().FindSprite("fx/dust");
    dust->settings.playOnAwake = false;
    dust->settings.emissionRate = 0;
    dust->settings.startLifetime = {0.35f, 0.6f};
    dust->settings.startSpeed = {0.8f, 1.8f};
    dust->settings.startSize = {0.15f, 0.35f};
    dust->settings.shapeAngle = 75;
    dust->settings.gravityModifier = 0.15f;
    dust->settings.sizeOverLifetimeEnd = 1.8f;
    dust->settings.startColor = Color::FromRGBA8(235, 225, 200);
    dust->settings.colorOverLifetime = {{0, Color(1, 1, 1, 0.9f)}, {1, Color(1, 1, 1, 0)}};
    dust->sortingOrder = 12;
    dustObject->SetActive(true);
    // With an emission rate of zero, playing releases nothing by itself; the puffs come from
    // DemoBall's Emit call on landing.
    dust->Play();
    auto* roller = ball->AddComponent<DemoBall>();
    roller->body = body;
    roller->face = face;
    roller->dust = dust;
}

void BuildInterface(Scene& scene) {
    Canvas* canvas = ui::CreateCanvas(scene, "DemoCanvas", 0);
    GameObject* root = canvas->gameObject();

    // Title on a ribbon.
    ui::CreateImage(root, "Ribbon", {0, 250}, {560, 132}, Color::white(), "ui/ribbon");
    Text* title = ui::CreateText(root, "Title", {0, 262}, {600, 100}, "Rollbound", 72);
    title->bold = true;
    title->outline = Color::FromRGBA8(120, 40, 20);
    Text* tagline = ui::CreateText(root, "Tagline", {0, 185}, {700, 40}, "Roll, jump and stomp through the levels!", 26);
    tagline->outline = Color::FromRGBA8(40, 60, 110);

    // Coin counter, top left.
    GameObject* counter = ui::CreateImage(root, "CoinCounter", {-520, 310}, {200, 64}, Color(0, 0, 0, 0.35f),
                                          "ui/counter")->gameObject();
    ui::CreateImage(counter, "Icon", {-62, 0}, {56, 56}, Color::white(), "ui/icon_coin");
    // Fixed text, tied to no counter.
    Text* coins = ui::CreateText(counter, "Value", {22, 0}, {120, 56}, "1,250", 32);
    coins->bold = true;

    // Play button.
    Button* play = ui::CreateButton(root, "PlayButton", {0, -250}, {300, 110}, Color::white(), "ui/button_green");
    Text* label = ui::CreateText(play->gameObject(), "Label", {0, 4}, {300, 100}, "PLAY", 52);
    label->bold = true;
    label->outline = Color::FromRGBA8(30, 100, 40);
    play->onClick.AddListener([] { Log::Info("demo: play pressed"); });
}

}  // namespace

void BuildDemoScene(Scene& scene) {
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().SetPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    // The same blue as the sky's stop at 3.6, so the clear colour blends with the gradient.
    camera->backgroundColor = Color::FromRGBA8(58, 123, 213);
    // LateUpdate lets the rig run after the Update calls that move things in the frame.
    cam->AddComponent<CameraRig>()->updateMode = CameraUpdateMode::LateUpdate;
    cam->AddComponent<CameraShake>();

    BuildWorld(scene);
    BuildInterface(scene);

    auto* transition = scene.CreateObject("ScreenTransition")->AddComponent<ScreenTransition>();
    transition->StartEnter();
}

}  // namespace rb::app
