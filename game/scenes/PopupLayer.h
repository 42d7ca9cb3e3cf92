#pragma once
// Builds a scene's popup owner: the popup canvas with its PopupController, the shade that dims
// beneath the top popup (shown only while one is up), a scene-lock canvas (off), and the
// scene's toast. Scene builders put their own popups under `root`.
namespace rb {
class Canvas;
class GameObject;
class Scene;
class UiImage;
}  // namespace rb

namespace rb::game {

class PopupController;
class Toast;

struct PopupLayer {
    PopupController* controller = nullptr;
    GameObject* root = nullptr;  // the popup canvas' object
    Canvas* lockSceneCanvas = nullptr;
    UiImage* shade = nullptr;  // full screen, takes the touches meant for what lies beneath
    Toast* toast = nullptr;
};

PopupLayer BuildPopupLayer(Scene& scene);

}  // namespace rb::game
