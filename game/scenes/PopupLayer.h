#pragma once
// Builds a scene's popup owner: the popup canvas with its PopupController (its canvas is the
// shade beneath the top popup), a scene-lock canvas (off), and the scene's toast. Scene
// builders put their own popups under `root`.
namespace rb {
class Canvas;
class GameObject;
class Scene;
}  // namespace rb

namespace rb::game {

class PopupController;
class Toast;

struct PopupLayer {
    PopupController* controller = nullptr;
    GameObject* root = nullptr;  // the popup canvas' object
    Canvas* lockSceneCanvas = nullptr;
    Toast* toast = nullptr;
};

PopupLayer BuildPopupLayer(Scene& scene);

}  // namespace rb::game
