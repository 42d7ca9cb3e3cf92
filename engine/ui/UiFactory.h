#pragma once
// Shorthands for building interface trees in code (scene builders, tests, tools).
#include <string>

#include "engine/core/Math.h"

namespace rb {

class Scene;
class GameObject;
class Canvas;
class UiImage;
class Text;
class Button;
class Toggle;

namespace ui {

// A screen canvas at the root of the scene.
Canvas* CreateCanvas(Scene& scene, std::string name, int sortingOrder = 0, std::string sortingLayer = "Default");
// A child widget object with a point-anchored rectangle at anchoredPosition from the parent's
// centre (or from `anchor` of the parent).
GameObject* CreateRect(GameObject* parent, std::string name, Vector2 anchoredPosition, Vector2 size,
                       Vector2 anchor = {0.5f, 0.5f});
UiImage* CreateImage(GameObject* parent, std::string name, Vector2 anchoredPosition, Vector2 size,
                   Color color = Color::white(), std::string sprite = {});
Text* CreateText(GameObject* parent, std::string name, Vector2 anchoredPosition, Vector2 size, std::string text,
                 int fontSize = 32);
// An image with a button on it.
Button* CreateButton(GameObject* parent, std::string name, Vector2 anchoredPosition, Vector2 size,
                     Color color = Color::white(), std::string sprite = {});
// A background image with a toggle, and a check-mark image as its graphic.
Toggle* CreateToggle(GameObject* parent, std::string name, Vector2 anchoredPosition, Vector2 size, bool isOn,
                     Color background = Color::white(), Color check = Color::black());

}  // namespace ui
}  // namespace rb
