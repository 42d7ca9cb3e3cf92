/*
 * Shows a short text that floats up, fades and then removes or hides its object. Spawn makes a
 * label for one use, while Make and Dress give one that Rise or Show can start again. Starting
 * only sets flags: the next Update takes the current position as the base of the rise, so the
 * label must be placed before then. The text goes to a canvas text, a world mesh or both,
 * whichever is present.
 */
#include "game/level/CoinValueText.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/OperationRegistry.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

namespace rb::game {

void CoinValueText::DeclareOperations(OperationRegistry& registry) {
    registry.Add<CoinValueText>("Complete", &CoinValueText::CompleteSelf);
    registry.Add<CoinValueText>("Show", &CoinValueText::Show);
}

GameObject* CoinValueText::Spawn(Scene& scene, const std::string& label, Vector3 at) {
    GameObject* g = Make(scene, nullptr);
    // Placing the label after Make is early enough, since the rise reads its starting height only
    // in the first Update.
    g->transform().SetPosition(at);
    g->GetComponent<CoinValueText>()->SetLabel(label);
    return g;
}

GameObject* CoinValueText::Make(Scene& scene, GameObject* parent) {
    GameObject* g = scene.CreateObject("CoinValue", parent);
    Dress(*g);
    return g;
}

CoinValueText* CoinValueText::Dress(GameObject& label) {
    GameObject* g = &label;
    auto* mesh = g->AddComponent<TextMesh>();
    mesh->sortingLayerName = "Default";
    mesh->sortingOrder = 100;  // over the coins and the ball
    mesh->style.bold = true;
    // Coin gold on a dark edge reads over sky, grass and stone alike.
    mesh->style.color = Color::FromRGBA8(255, 221, 64);
    mesh->style.outline = Color::FromRGBA8(60, 30, 0);
    auto* value = g->AddComponent<CoinValueText>();
    value->worldText = mesh;
    value->riseAndFade = true;
    // Show goes back to this point, so an object has to stand in its place before it is dressed.
    value->_home = g->transform().Position();
    return value;
}

void CoinValueText::Show() {
    TextMesh* mesh = worldText.Get();
    Text* text = coinValueText.Get();
    // Rise writes the label anew, so the text already shown is handed back to it; the world mesh
    // goes before the canvas text.
    Rise(mesh ? mesh->text : text ? text->text : std::string(), _home);
}

void CoinValueText::Rise(const std::string& label, Vector3 at) {
    transform().SetPosition(at);
    SetLabel(label);
    riseAndFade = true;
    // Clearing _rising makes the next Update reset the age and starting height, so a call in the
    // middle of a rise begins again at the new place.
    _rising = false;
    gameObject()->SetActive(true);
}

std::function<void(const std::string&, Vector3)> CoinValueText::Spawner(Scene& scene) {
    // The returned function keeps a plain pointer to the scene and must not be called once the
    // scene is gone.
    Scene* s = &scene;
    return [s](const std::string& label, Vector3 at) { Spawn(*s, label, at); };
}

void CoinValueText::Awake() {
    if (!coinValueText) coinValueText = GetComponentInChildren<Text>(true);
    if (!worldText) worldText = GetComponentInChildren<TextMesh>(true);
}

void CoinValueText::Update() {
    if (!riseAndFade) return;
    if (!_rising) {
        _rising = true;
        _age = 0;
        _startY = transform().Position().y;
    }
    _age += Time::deltaTime();
    // Held at 1, so a long last frame ends exactly at the top and still meets the end test below.
    const float t = _age >= kRiseSeconds ? 1.0f : _age / kRiseSeconds;
    Vector3 p = transform().Position();
    // After 0.4 s t is 0.5 and the label is already 1 - 0.25 = 0.75 units up; the last quarter
    // takes the other half of the time.
    p.y = _startY + kRiseUnits * (1.0f - (1.0f - t) * (1.0f - t));  // eases out as it rises
    transform().SetPosition(p);
    if (TextMesh* mesh = worldText.Get()) {
        // Fully there for most of the rise, so it can be read; it fades only at the end.
        const float alpha = t < kSolidPart ? 1.0f : 1.0f - (t - kSolidPart) / (1.0f - kSolidPart);
        // With a solid part of 0.6, t = 0.8 gives 1 - 0.2 / 0.4 = 0.5, half faded.
        mesh->style.color.a = alpha;
        // The outline fades with the fill: alone it would leave a dark "+n" hanging in the sky.
        if (mesh->style.outline) mesh->style.outline->a = alpha;
    }
    if (t >= 1.0f) {
        riseAndFade = false;
        if (hideWhenDone) gameObject()->SetActive(false);
        else CompleteSelf();
    }
}

void CoinValueText::SetValue(int32_t value) { SetLabel("+" + std::to_string(value)); }

void CoinValueText::SetLabel(const std::string& label) {
    if (Text* text = coinValueText.Get()) text->SetText(label);
    if (TextMesh* mesh = worldText.Get()) mesh->text = label;
}

void CoinValueText::Complete(GameObject* target) {
    if (target) Destroy(target);
}

}  // namespace rb::game
