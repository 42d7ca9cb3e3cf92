#pragma once
// The full-screen card of the advertisement on screen, over every scene: what kind it is, its
// count-down, and the close button a rewarded video has (closing early forfeits the reward).
// It draws whatever AdManager's client reports, so both clients look the same to the player.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace rb {
class Button;
class GameObject;
class Scene;
class Text;
}  // namespace rb

namespace rb::game {

struct AdCard;

class AdCardView final : public Component {
public:
    WeakRef<GameObject> card;  // off while no ad is up
    WeakRef<Text> kindTxt, countdownTxt, closeTxt;
    WeakRef<Button> closeButton;

    // A long-lived canvas above everything, the view on it, its widgets hidden.
    static AdCardView* Build(Scene& scene);

    void Start() override;
    void Update() override;

    // The words the card shows for a state (kind, count-down, close button; empty: no button).
    struct Words {
        std::string kind, countdown, close;
    };
    static Words WordsFor(const AdCard& state);
};

}  // namespace rb::game
