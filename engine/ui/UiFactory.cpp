/*
 * Builds widget objects from a few arguments, each helper adding its component to the object a
 * simpler one made: buttons and toggles start from an image, images and texts from a bare
 * rectangle. An object gets its RectTransform before the component that relies on it. Callers get
 * a plain pointer back, while the object itself sits in the scene or under its parent.
 */
#include "engine/ui/UiFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace rb::ui {

Canvas* CreateCanvas(Scene& scene, std::string name, int sortingOrder, std::string sortingLayer) {
    GameObject* go = scene.CreateObject(std::move(name));
    go->AddComponent<RectTransform>();
    Canvas* c = go->AddComponent<Canvas>();
    c->sortingOrder = sortingOrder;
    c->sortingLayerName = std::move(sortingLayer);
    return c;
}

// The parent must not be null, as its scene creates the child.
GameObject* CreateRect(GameObject* parent, std::string name, Vector2 anchoredPosition, Vector2 size, Vector2 anchor) {
    GameObject* go = parent->scene()->CreateObject(std::move(name), parent);
    auto* rt = go->AddComponent<RectTransform>();
    // Both anchors at one point keep the rectangle from stretching with its parent, so sizeDelta
    // is the whole size: {200, 50} gives 200 by 50 whatever the parent measures.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->sizeDelta = size;
    rt->SetAnchoredPosition(anchoredPosition);
    return go;
}

UiImage* CreateImage(GameObject* parent, std::string name, Vector2 anchoredPosition, Vector2 size, Color color,
                   std::string sprite) {
    auto* img = CreateRect(parent, std::move(name), anchoredPosition, size)->AddComponent<UiImage>();
    img->color = color;
    img->spriteName = std::move(sprite);
    return img;
}

Text* CreateText(GameObject* parent, std::string name, Vector2 anchoredPosition, Vector2 size, std::string text,
                 int fontSize) {
    auto* t = CreateRect(parent, std::move(name), anchoredPosition, size)->AddComponent<Text>();
    t->text = std::move(text);
    t->fontSize = fontSize;
    return t;
}

Button* CreateButton(GameObject* parent, std::string name, Vector2 anchoredPosition, Vector2 size, Color color,
                     std::string sprite) {
    UiImage* img = CreateImage(parent, std::move(name), anchoredPosition, size, color, std::move(sprite));
    return img->gameObject()->AddComponent<Button>();
}

Toggle* CreateToggle(GameObject* parent, std::string name, Vector2 anchoredPosition, Vector2 size, bool isOn,
                     Color background, Color check) {
    UiImage* bg = CreateImage(parent, name, anchoredPosition, size, background);
    // The name is needed again here, so it was copied for the background, not moved. A 50 by 50
    // toggle gets a 30 by 30 mark.
    UiImage* mark = CreateImage(bg->gameObject(), name + " check", {0, 0}, size * 0.6f, check);
    // Pointers pass through the mark and land on the background, which carries the toggle.
    mark->raycastTarget = false;
    Toggle* t = bg->gameObject()->AddComponent<Toggle>();
    t->graphic = mark;
    t->SetIsOnWithoutNotify(isOn);
    return t;
}

}  // namespace rb::ui
